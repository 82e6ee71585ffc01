#!/usr/bin/env bash
# The per-user install as a user makes it: "./nuvra.sh kur" into the ~/.local of an isolated home, the desktop
# entry and the metainfo valid, the launcher starting the program (offscreen, loopback only) with its files
# beside the program, then "./nuvra.sh kaldir" leaving none of the installed files behind.
# kullanici_kurulumu.sh <source root> <build folder>
set -euo pipefail
# shellcheck source=../fixtures/betik_yardimcilari.sh
. "$(dirname "${BASH_SOURCE[0]}")/../fixtures/betik_yardimcilari.sh"
KOK="$1"
YAPI="$2"
ev="$(mktemp -d)"
pid=""
bitir() {
    set +e
    surec_durdur "$pid"
    rm -rf "$ev"
}
trap bitir EXIT
hata() { echo "HATA: $*" >&2; exit 1; }

mkdir -p "$ev/run" "$ev/tmp" && chmod 700 "$ev/run"
export HOME="$ev" XDG_DATA_HOME="$ev/.local/share" XDG_CONFIG_HOME="$ev/.config" XDG_STATE_HOME="$ev/.local/state"
export XDG_CACHE_HOME="$ev/.cache" XDG_RUNTIME_DIR="$ev/run" TMPDIR="$ev/tmp" NUVRA_YALNIZ_YEREL=1 QT_QPA_PLATFORM=offscreen
unset NUVRA_AYAR_DOSYASI

NUVRA_DERLE=0 NUVRA_YAPI_KLASORU="$YAPI" "$KOK/nuvra.sh" kur
l="$ev/.local"
for f in bin/nuvra lib/nuvra/Nuvra lib/nuvra/cef/nuvra_cef_alt lib/nuvra/cef/libcef.so \
    share/applications/com.nuvrabiz.Nuvra.desktop share/metainfo/com.nuvrabiz.Nuvra.metainfo.xml \
    share/icons/hicolor/scalable/apps/com.nuvrabiz.Nuvra.svg share/icons/hicolor/48x48/apps/com.nuvrabiz.Nuvra.png; do
    [ -e "$l/$f" ] || hata "$f missing after kur"
done
[ ! -e "$l/lib/nuvra/nuvra_paket_kurulumu" ] || hata "per-user install carries the package marker"
desktop-file-validate "$l/share/applications/com.nuvrabiz.Nuvra.desktop"
grep -qx "Exec=$l/bin/nuvra %u" "$l/share/applications/com.nuvrabiz.Nuvra.desktop" || hata "Exec does not name the launcher"
grep -qx "MimeType=x-scheme-handler/nuvram;" "$l/share/applications/com.nuvrabiz.Nuvra.desktop" || hata "no link scheme"
appstreamcli validate --no-net "$l/share/metainfo/com.nuvrabiz.Nuvra.metainfo.xml" >/dev/null

# The launcher starts the program; its folder is the user's, so its log is beside it.
"$l/bin/nuvra" >"$ev/cikti.txt" 2>&1 &
pid=$!
log="$l/lib/nuvra/logs/Nuvra.log"
for _ in $(seq 1 600); do
    grep -q "ana pencere acildi" "$log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || { cat "$ev/cikti.txt" >&2; hata "the program ended early"; }
    sleep 0.1
done
grep -q "ana pencere acildi" "$log" || hata "no window within 60 s"
grep -q "\[SABIT\] klasorler: program yaninda, program=$l/lib/nuvra" "$log" || hata "the log does not name the folders"
[ ! -e "$ev/.local/state/Nuvra" ] || hata "a log under XDG_STATE_HOME although the folder is the user's"
kill -TERM "$pid"
wait "$pid" || true
pid=""

NUVRA_YAPI_KLASORU="$YAPI" "$KOK/nuvra.sh" kaldir
# What stays is the user's own data (the web profile and the like under ~/.local/share/Nuvra).
kalan="$(cd "$l" && find . \( -type f -o -type l \) | grep -v -e '^./share/applications/mimeinfo.cache$' -e '^./share/Nuvra/' || true)"
[ -z "$kalan" ] || hata "left behind after kaldir: $kalan"
[ ! -e "$l/lib/nuvra" ] || hata "the program folder is still there"
echo "kullanici kurulumu: kur, baslatma, kaldir tamam"
