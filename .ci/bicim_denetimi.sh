#!/usr/bin/env bash
# Fails when a tracked C++ file is not formatted as .clang-format says (nothing is changed).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 50 clang-format --dry-run -Werror
