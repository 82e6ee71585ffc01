#!/usr/bin/env bash
# clang-tidy (.clang-tidy) over the C++ sources changed since a base revision, in parallel:
#   .ci/tidy_degisenler.sh [base revision, default HEAD~1] [build folder with compile_commands.json, default build]
# A changed header is checked through the sources of its folder that include it.
# NUVRA_TIDY_ISLER sets how many run at once (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
taban="${1:-HEAD~1}"
yapi="${2:-build}"
if ! git rev-parse --verify --quiet "$taban^{commit}" >/dev/null; then
    echo "clang-tidy: taban surum yok ($taban), denetim atlandi"
    exit 0
fi
klasorler='^(base|platform|services|session|engines|bridge|health|shell|app|subprocess|devserver)/'
mapfile -t degisen < <(git diff --name-only --diff-filter=d "$taban" -- '*.cpp' '*.h' | grep -E "$klasorler" || true)
declare -A secili=()
for d in "${degisen[@]}"; do
    case "$d" in
    *.cpp) secili["$d"]=1 ;;
    *.h)
        while IFS= read -r k; do secili["$k"]=1; done < <(grep -lF "#include \"$d\"" "$(dirname "$d")"/*.cpp 2>/dev/null || true)
        ;;
    esac
done
if [ ${#secili[@]} -eq 0 ]; then
    echo "clang-tidy: $taban sonrasi degisen kaynak yok"
    exit 0
fi
echo "clang-tidy: ${#secili[@]} dosya ($taban sonrasi)"
printf '%s\n' "${!secili[@]}" | sort | xargs -P "${NUVRA_TIDY_ISLER:-$(nproc)}" -n 1 clang-tidy -p "$yapi" --quiet --extra-arg=-Wno-everything
