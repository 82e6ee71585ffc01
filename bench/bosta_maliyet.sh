#!/usr/bin/env bash
# Idle cost of a signed-in Nuvra: builds what is missing, starts the local ecosystem and Nuvra against it
# (isolated home, loopback only, as "./nuvra.sh run" does), signed in through the ecosystem's sign-in
# route, lets it idle, then reports the CPU time of all the program's processes (web engine included) and
# the probe requests each endpoint received, beside what the probe schedules predict.
#
#   bench/bosta_maliyet.sh            120 s window after 30 s of warm-up
#   BOSTA_SURE=300 BOSTA_ISINMA=60 bench/bosta_maliyet.sh
#   BOSTA_DERLE=0 bench/bosta_maliyet.sh    (no build step)
#
# Everything of the run lives in $YAPI/bench_bosta (home, ecosystem state and log, snapshots, sonuc.json).
set -euo pipefail

KOK="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
YAPI="${NUVRA_YAPI_KLASORU:-$KOK/build}"
SURE="${BOSTA_SURE:-120}"
ISINMA="${BOSTA_ISINMA:-30}"
CALISMA="$YAPI/bench_bosta"
OLCUM="$KOK/bench/bosta_maliyet_olcum.py"
ALAN="nuvra.localhost"

hata() { echo "bosta_maliyet: $*" >&2; exit 1; }

# The tools this script needs beyond the build's own packages (those are nuvra.sh's business).
araclari_kur() {
    local eksik=() arac paket
    for arac in python3:python3 curl:curl certutil:libnss3-tools xvfb-run:xvfb; do
        paket="${arac#*:}"
        command -v "${arac%%:*}" >/dev/null 2>&1 || eksik+=("$paket")
    done
    [ ${#eksik[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Eksik araclar kuruluyor: ${eksik[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${eksik[@]}"
}

derle() {
    [ "${BOSTA_DERLE:-1}" = "0" ] && return 0
    if [ ! -f "$YAPI/build.ninja" ]; then
        cmake -S "$KOK" -B "$YAPI" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$YAPI" -j "${BOSTA_IS:-8}" --target Nuvra nuvra_devserver
}

EKOSISTEM_PID=""
NUVRA_PID=""
durdur() {
    if [ -n "$NUVRA_PID" ] && kill -0 "$NUVRA_PID" 2>/dev/null; then
        kill -TERM -- "-$NUVRA_PID" 2>/dev/null || kill -TERM "$NUVRA_PID" 2>/dev/null || true
        wait "$NUVRA_PID" 2>/dev/null || true
    fi
    if [ -n "$EKOSISTEM_PID" ] && kill -0 "$EKOSISTEM_PID" 2>/dev/null; then
        kill -TERM "$EKOSISTEM_PID" 2>/dev/null || true
        wait "$EKOSISTEM_PID" 2>/dev/null || true
    fi
    NUVRA_PID=""
    EKOSISTEM_PID=""
}
trap durdur EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

araclari_kur
derle
[ -x "$YAPI/bin/Nuvra" ] && [ -x "$YAPI/bin/nuvra_devserver" ] || hata "$YAPI/bin/Nuvra veya nuvra_devserver yok"

# A fresh home each run; the ecosystem's state (its CA) is kept between runs.
rm -rf "$CALISMA/ev" "$CALISMA/olcum"
EV="$CALISMA/ev"
mkdir -p "$EV/.local/share" "$EV/.config/Nuvra" "$EV/Documents" "$EV/Downloads" "$EV/tmp" "$EV/run" \
    "$CALISMA/ekosistem" "$CALISMA/olcum"
chmod 700 "$EV/run" "$CALISMA/ekosistem"

# --- the ecosystem on a free port
HAZIR="$CALISMA/ekosistem/hazir.txt"
SUNUCU_LOG="$CALISMA/ekosistem/sunucu.log"
rm -f "$HAZIR"
"$YAPI/bin/nuvra_devserver" --alan "$ALAN" --port 0 --durum "$CALISMA/ekosistem/durum" >"$HAZIR" 2>"$SUNUCU_LOG" &
EKOSISTEM_PID=$!
for _ in $(seq 1 300); do
    grep -q '^HAZIR ' "$HAZIR" 2>/dev/null && break
    kill -0 "$EKOSISTEM_PID" 2>/dev/null || { cat "$SUNUCU_LOG" >&2; hata "yerel ekosistem baslamadi"; }
    sleep 0.1
done
grep -q '^HAZIR ' "$HAZIR" || { cat "$SUNUCU_LOG" >&2; hata "yerel ekosistem 30 sn icinde hazir olmadi"; }
PORT="$(sed -n 's/^HAZIR port=\([0-9]*\) ca=.*/\1/p' "$HAZIR")"
CA="$(sed -n 's/^HAZIR port=[0-9]* ca=//p' "$HAZIR")"
KIM="kim.$ALAN:$PORT"
M="m.$ALAN:$PORT"
KONTROL="https://kontrol.$ALAN:$PORT"
kontrol() { curl -sS --fail --cacert "$CA" "$@"; }

# --- the isolated home: NSS trust for the engine, settings for libcurl, a signed-in prefs file
export HOME="$EV" XDG_DATA_HOME="$EV/.local/share" XDG_CONFIG_HOME="$EV/.config" TMPDIR="$EV/tmp"
export XDG_RUNTIME_DIR="$EV/run" NUVRA_YALNIZ_YEREL=1
mkdir -p "$EV/.pki/nssdb"
certutil -N -d "sql:$EV/.pki/nssdb" --empty-password
certutil -d "sql:$EV/.pki/nssdb" -A -t "C,," -n nuvra-dev -i "$CA"
export NUVRA_AYAR_DOSYASI="$CALISMA/nuvra_ayar.ini"
cat >"$NUVRA_AYAR_DOSYASI" <<INI
[sunucu]
ev_sunucusu=$M
yoklama_204_birincil=https://$KIM/generate_204
yoklama_204_ikincil=https://$M/generate_204
ca_dosyasi=$CA
INI

# Signed in as the demo user through the identity stand-in. The tokens go straight into the prefs file
# (plain values, as an older file holds them; the program reads them) and are never printed.
PREFS="$EV/.config/Nuvra/nuvram_prefs.ini"
umask 077
curl -sS --fail --cacert "$CA" -H 'Content-Type: application/json' \
    -d '{"kullanici":"demo","sifre":"demo"}' "https://$KIM/api/giris" |
    M="$M" python3 -c '
import json, os, sys
j = json.load(sys.stdin)
print("[nuvram_auth]")
print("pellan_access_token=" + j["access_token"])
print("pellan_refresh_token=" + j["refresh_token"])
print("homeserver=" + os.environ["M"])' >"$PREFS" || hata "giris olmadi (sunucu logu: $SUNUCU_LOG)"
umask 022

# --- Nuvra, in a process group of its own (xvfb-run and Xvfb with it when there is no display)
echo "Yerel ekosistem https://$KIM/ (log $SUNUCU_LOG); Nuvra baslatiliyor (log $YAPI/bin/logs/Nuvra.log)"
set -m
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1366x768x24" "$YAPI/bin/Nuvra" >"$CALISMA/olcum/nuvra.out" 2>&1 &
else
    "$YAPI/bin/Nuvra" >"$CALISMA/olcum/nuvra.out" 2>&1 &
fi
NUVRA_PID=$!
set +m

bekle() { # seconds; fails when the program ended meanwhile
    local i
    for ((i = 0; i < $1; i++)); do
        sleep 1
        kill -0 "$NUVRA_PID" 2>/dev/null || { tail -20 "$CALISMA/olcum/nuvra.out" >&2; hata "Nuvra erken bitti"; }
    done
}

echo "Isinma: $ISINMA sn (sayfalar yuklenir, giris uygulanir)"
bekle "$ISINMA"
kontrol -X POST "$KONTROL/sayaclar/sifirla" >/dev/null
python3 "$OLCUM" anlik "$NUVRA_PID" "$NUVRA_PID" >"$CALISMA/olcum/ilk.json"
echo "Olcum: $SURE sn bosta"
bekle "$SURE"
python3 "$OLCUM" anlik "$NUVRA_PID" "$NUVRA_PID" >"$CALISMA/olcum/son.json"
kontrol "$KONTROL/sayaclar" >"$CALISMA/olcum/sayaclar.json"

python3 "$OLCUM" rapor "$CALISMA/olcum/ilk.json" "$CALISMA/olcum/son.json" "$CALISMA/olcum/sayaclar.json" \
    "$SURE" "$KIM" "$M" "$CALISMA/sonuc.json"
