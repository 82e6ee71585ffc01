#!/usr/bin/env bash
# Nuvra under a Wayland compositor: Debian's weston with its headless backend (pixman, so that it really
# draws, no animations), the program on the Wayland platform from a copy in a temporary program folder, started
# by the run command (isolated home, loopback only, the local ecosystem). Shown: the program runs there, the compositor sees its window with the application id
# (weston's protocol log records xdg_toplevel.set_app_id), the right-edge placement is skipped with its one
# log line, and a screenshot of the compositor's output shows the window drawn.
# weston_duman_testi.sh <source root> <build folder> [screenshot.png]
set -euo pipefail
# shellcheck source=../fixtures/betik_yardimcilari.sh
. "$(dirname "${BASH_SOURCE[0]}")/../fixtures/betik_yardimcilari.sh"
KOK="$(realpath "$1")"
YAPI="$(realpath "$2")"
HEDEF="${3:-}"
gecici="$(mktemp -d)"
WESTON_PID=""
NUVRA_PID=""
bitir() {
    set +e
    surec_durdur "$NUVRA_PID"
    surec_durdur "$WESTON_PID"
    rm -rf "$gecici"
}
trap bitir EXIT
HAZIR_SATIRI="[OT352-NUVRA-NAVCOMP] URL=https://kim.nuvra.localhost"
hata() {
    echo "HATA: $*" >&2
    tail -20 "$gecici/weston.log" "$gecici/nuvra.txt" 2>/dev/null | sed 's/^/  /' >&2
    exit 1
}

wrun="$gecici/wrun"
mkdir -p "$wrun" "$gecici/prog"
chmod 700 "$wrun"
cp "$YAPI/bin/Nuvra" "$gecici/prog/Nuvra"
printf '[shell]\nanimation=none\nstartup-animation=none\nfocus-animation=none\n' >"$gecici/weston.ini"
XDG_RUNTIME_DIR="$wrun" weston --backend=headless-backend.so --use-pixman --width=1366 --height=768 \
    --socket=nuvra-wl --idle-time=0 --config="$gecici/weston.ini" --debug --logger-scopes=log,proto \
    --log="$gecici/weston.log" >/dev/null 2>&1 &
WESTON_PID=$!
for _ in $(seq 1 300); do [ -S "$wrun/nuvra-wl" ] && break; sleep 0.1; done
[ -S "$wrun/nuvra-wl" ] || hata "weston did not start"

# A Wayland session as a desktop gives it: no X display, no platform named; Qt picks Wayland itself.
unset DISPLAY NUVRA_AYAR_DOSYASI QT_QPA_PLATFORM
WAYLAND_DISPLAY="$wrun/nuvra-wl" XDG_SESSION_TYPE=wayland NUVRA_DERLE=0 \
    NUVRA_YAPI_KLASORU="$YAPI" NUVRA_PROGRAMI="$gecici/prog/Nuvra" NUVRA_CALISMA_KLASORU="$gecici/calistir" \
    NUVRA_EKOSISTEM_PORTU=0 "$KOK/nuvra.sh" run >"$gecici/nuvra.txt" 2>&1 &
NUVRA_PID=$!
log="$gecici/prog/logs/Nuvra.log"
# The home page of the local ecosystem loaded in the window.
for _ in $(seq 1 600); do
    grep -q "ana pencere acildi" "$log" 2>/dev/null && grep -qF "$HAZIR_SATIRI" "$log" &&
        grep -q 'set_app_id("com.nuvrabiz.Nuvra")' "$gecici/weston.log" && break
    kill -0 "$NUVRA_PID" 2>/dev/null || hata "Nuvra ended early"
    sleep 0.1
done
grep -q "ana pencere acildi" "$log" || hata "no window within 60 s"
grep -qF "$HAZIR_SATIRI" "$log" || hata "the home page did not load within 60 s"
grep -q 'set_app_id("com.nuvrabiz.Nuvra")' "$gecici/weston.log" || hata "the compositor saw no application id"
grep -q "pencereyi dizgec yerlestiriyor (wayland): sag kenar yerlesimi atlandi" "$log" || hata "no placement line"
[ "$(grep -c "OT745-PENCERE" "$log")" = 1 ] || hata "the placement is logged more than once"

# The compositor's output, once two pictures half a second apart are the same (the page has drawn).
cd "$gecici"
onceki=""
resim=""
for i in $(seq 1 60); do
    rm -f wayland-screenshot-*.png
    XDG_RUNTIME_DIR="$wrun" WAYLAND_DISPLAY=nuvra-wl weston-screenshooter >/dev/null 2>&1 || hata "weston-screenshooter"
    yeni="$(ls wayland-screenshot-*.png 2>/dev/null | head -1)"
    [ -n "$yeni" ] || hata "no screenshot"
    mv "$yeni" "resim$i.png"
    if [ -n "$onceki" ] && cmp -s "$onceki" "resim$i.png"; then
        resim="resim$i.png"
        break
    fi
    onceki="resim$i.png"
    sleep 0.5
done
[ -n "$resim" ] || hata "the output did not settle within 30 s"
if [ -n "$HEDEF" ]; then
    cp "$resim" "$HEDEF"
    echo "ekran goruntusu: $HEDEF"
fi
echo "weston: pencere com.nuvrabiz.Nuvra kimligiyle acildi"
