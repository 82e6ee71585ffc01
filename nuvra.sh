#!/usr/bin/env bash
# Nuvra's developer entry: "./nuvra.sh run" starts Nuvra, "./nuvra.sh test" runs every test.
# Both install the Debian packages that are missing, then configure and build incrementally.
set -euo pipefail

KOK="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
YAPI="${NUVRA_YAPI_KLASORU:-$KOK/build}"
# The local ecosystem's port; another one lets two checkouts run side by side.
PORT="${NUVRA_EKOSISTEM_PORTU:-8443}"

PAKETLER=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin
    libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsecret-1-dev gnome-keyring libnss3-tools xvfb xauth dbus fonts-dejavu-core fonts-noto-color-emoji
)

paketleri_kur() {
    local eksik=()
    for p in "${PAKETLER[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            eksik+=("$p")
        fi
    done
    [ ${#eksik[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Eksik paketler kuruluyor: ${eksik[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${eksik[@]}"
}

derle() {
    if [ ! -f "$YAPI/build.ninja" ]; then
        cmake -S "$KOK" -B "$YAPI" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$YAPI" -j "$(nproc)"
}

# An isolated home folder under the build tree: nothing of the user's own profile is touched,
# and the program talks to loopback only.
yalitilmis_ortam() {
    local ev="$YAPI/calistir/ev"
    mkdir -p "$ev/.local/share" "$ev/.config" "$ev/Documents" "$ev/Downloads" "$ev/tmp" "$ev/run"
    chmod 700 "$ev/run"
    export HOME="$ev" XDG_DATA_HOME="$ev/.local/share" XDG_CONFIG_HOME="$ev/.config" TMPDIR="$ev/tmp"
    export XDG_RUNTIME_DIR="$ev/run"
    export NUVRA_YALNIZ_YEREL=1
}

# The local web ecosystem (build/bin/nuvra_devserver) on port $PORT (8443) of 127.0.0.1, state (its CA, keys and
# token secret) kept in $YAPI/calistir/ekosistem. It and the program are stopped when this script ends,
# however it ends (the program's end, Ctrl-C, a TERM).
EKOSISTEM_PID=""
EKOSISTEM_CA=""
NUVRA_PID=""

durdur() {
    # The program runs in a process group of its own (see bekleyerek_calistir): xvfb-run, Xvfb and the
    # web engine's processes end with it.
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

# Runs a command in the background, in a process group of its own, and waits for it, so that a signal to
# this script is handled at once (a foreground child would delay the traps until it ends). Returns the
# command's exit code.
bekleyerek_calistir() {
    set -m
    "$@" &
    NUVRA_PID=$!
    set +m
    local rc=0
    wait "$NUVRA_PID" || rc=$?
    NUVRA_PID=""
    return "$rc"
}

ekosistemi_baslat() {
    local durum="$YAPI/calistir/ekosistem"
    mkdir -p "$durum"
    local hazir="$durum/hazir.txt" log="$durum/sunucu.log"
    rm -f "$hazir"
    trap durdur EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    "$YAPI/bin/nuvra_devserver" --port "$PORT" --durum "$durum" >"$hazir" 2>"$log" &
    EKOSISTEM_PID=$!
    # Its one ready line, within 30 s.
    local i
    for i in $(seq 1 300); do
        grep -q '^HAZIR ' "$hazir" 2>/dev/null && break
        if ! kill -0 "$EKOSISTEM_PID" 2>/dev/null; then
            echo "Yerel ekosistem baslamadi (port $PORT dolu olabilir):" >&2
            cat "$log" >&2
            exit 1
        fi
        sleep 0.1
    done
    if ! grep -q '^HAZIR ' "$hazir"; then
        echo "Yerel ekosistem 30 sn icinde hazir olmadi:" >&2
        cat "$log" >&2
        exit 1
    fi
    EKOSISTEM_CA="$(sed -n 's/^HAZIR port=[0-9]* ca=//p' "$hazir")"
    echo "Yerel ekosistem: https://kim.nuvra.localhost:$PORT/ (giris: demo / demo), log $log"
}

# The web engine trusts the ecosystem's CA through the NSS database of the isolated home; libcurl through
# ca_dosyasi in the settings file.
ekosisteme_guven() {
    local db="$HOME/.pki/nssdb"
    mkdir -p "$db"
    [ -f "$db/cert9.db" ] || certutil -N -d "sql:$db" --empty-password
    # A CA made anew (state folder removed) replaces the old one under the same name.
    certutil -d "sql:$db" -D -n nuvra-dev >/dev/null 2>&1 || true
    certutil -d "sql:$db" -A -t "C,," -n nuvra-dev -i "$EKOSISTEM_CA"
    if [ -z "${NUVRA_AYAR_DOSYASI:-}" ]; then
        export NUVRA_AYAR_DOSYASI="$YAPI/calistir/nuvra_ayar.ini"
        cat > "$NUVRA_AYAR_DOSYASI" <<INI
[sunucu]
ev_sunucusu=m.nuvra.localhost:$PORT
yoklama_204_birincil=https://kim.nuvra.localhost:$PORT/generate_204
yoklama_204_ikincil=https://m.nuvra.localhost:$PORT/generate_204
ca_dosyasi=$EKOSISTEM_CA
INI
    else
        echo "NUVRA_AYAR_DOSYASI=$NUVRA_AYAR_DOSYASI kullaniliyor (ca_dosyasi=$EKOSISTEM_CA gerekebilir)"
    fi
}

calistir() {
    yalitilmis_ortam
    ekosistemi_baslat
    ekosisteme_guven
    echo "Nuvra: log $YAPI/bin/logs/Nuvra.log, veri $XDG_DATA_HOME/Nuvra"
    local rc=0
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "Ekran yok: Nuvra sanal bir ekranda (Xvfb) calisiyor."
        bekleyerek_calistir xvfb-run -a -s "-screen 0 1366x768x24" "$YAPI/bin/Nuvra" || rc=$?
    else
        bekleyerek_calistir "$YAPI/bin/Nuvra" || rc=$?
    fi
    exit "$rc"
}

# A PNG screenshot of the running window on a 1366 x 768 virtual screen without panels. The window is
# taken once it shows more than the black background (the bar and the splash word), within 60 s.
ekran_goruntusu() {
    local hedef="${1:-$KOK/docs/ekran.png}"
    PAKETLER+=(imagemagick x11-utils)
    paketleri_kur
    derle
    yalitilmis_ortam
    ekosistemi_baslat
    ekosisteme_guven
    mkdir -p "$(dirname "$hedef")"
    hedef="$(cd "$(dirname "$hedef")" && pwd)/$(basename "$hedef")"
    NUVRA_PROGRAM="$YAPI/bin/Nuvra" NUVRA_HEDEF="$hedef" xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
        "$NUVRA_PROGRAM" & pid=$!
        gecici="$TMPDIR/ekran_$$.png"
        for _ in $(seq 1 120); do
            sleep 0.5
            kill -0 "$pid" 2>/dev/null || { echo "Nuvra erken bitti" >&2; exit 1; }
            pencere=$(xwininfo -root -tree 2>/dev/null | awk "/\"Nuvra\"/ {print \$1; exit}")
            [ -n "$pencere" ] || continue
            import -window "$pencere" "$gecici" 2>/dev/null || continue
            renk=$(identify -format "%k" "$gecici" 2>/dev/null || echo 0)
            if [ "$renk" -gt 40 ]; then
                sleep 2
                import -window "$pencere" "$NUVRA_HEDEF"
                kill "$pid"; wait "$pid" 2>/dev/null || true
                echo "ekran goruntusu: $NUVRA_HEDEF"
                exit 0
            fi
        done
        kill "$pid" 2>/dev/null || true
        echo "pencere 60 sn icinde cizilmedi" >&2
        exit 1'
}

testleri_calistir() {
    cd "$YAPI"
    NUVRA_YALNIZ_YEREL=1 QT_QPA_PLATFORM=offscreen \
        ctest --output-on-failure --timeout 600 -j "$(nproc)"
}

# libFuzzer targets (fuzz/) under ASan + UBSan, built with clang into a build folder of their own; never part
# of the test command. Each target runs for the given seconds (default 600), at most NUVRA_FUZZ_ISLER (6) at
# once, on a working corpus in the build folder that starts from the committed seeds (fuzz/korpus/<name>).
# Findings (the input and its report) land in build-fuzz/bulgular; the exit code is 1 when there is one.
fuzz_calistir() {
    local sure="${1:-600}"
    local isler="${NUVRA_FUZZ_ISLER:-6}"
    local fyapi="${NUVRA_FUZZ_YAPI_KLASORU:-$KOK/build-fuzz}"
    PAKETLER+=(clang libclang-rt-14-dev llvm)
    paketleri_kur
    if [ ! -f "$fyapi/build.ninja" ]; then
        CC=clang CXX=clang++ cmake -S "$KOK" -B "$fyapi" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DNUVRA_FUZZ=ON -DNUVRA_SANITIZE=ON -DBUILD_TESTING=OFF -DNUVRA_BENCH=OFF
    fi
    cmake --build "$fyapi" -j "$isler" --target nuvra_fuzz
    local bulgular="$fyapi/bulgular" kayitlar="$fyapi/kayitlar"
    mkdir -p "$bulgular" "$kayitlar"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:symbolize=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
    local hedefler=() h
    for h in "$fyapi"/fuzz/fuzz_*; do
        [ -f "$h" ] && [ -x "$h" ] || continue
        # NUVRA_FUZZ_HEDEFLER="ini jwt" runs only those.
        if [ -n "${NUVRA_FUZZ_HEDEFLER:-}" ] && [[ " $NUVRA_FUZZ_HEDEFLER " != *" ${h##*/fuzz_} "* ]]; then
            continue
        fi
        hedefler+=("$h")
    done
    echo "${#hedefler[@]} hedef, her biri $sure sn, ayni anda en fazla $isler"
    local calisan=0
    for h in "${hedefler[@]}"; do
        local ad="${h##*/fuzz_}"
        mkdir -p "$fyapi/korpus/$ad"
        # The first folder is the working corpus (new inputs go there), the second the committed seeds.
        "$h" -max_total_time="$sure" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$bulgular/$ad-" "$fyapi/korpus/$ad" "$KOK/fuzz/korpus/$ad" \
            >"$kayitlar/$ad.log" 2>&1 &
        calisan=$((calisan + 1))
        if [ "$calisan" -ge "$isler" ]; then
            wait -n || true
            calisan=$((calisan - 1))
        fi
    done
    wait || true
    local sonuc=0
    for h in "${hedefler[@]}"; do
        local ad="${h##*/fuzz_}" log="$kayitlar/${h##*/fuzz_}.log"
        local kosu
        kosu="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
        if grep -qE '^(==[0-9]+==ERROR|SUMMARY: |FUZZ IHLAL)|runtime error' "$log"; then
            echo "BULGU  $ad: ${kosu:-?} calistirma; $(grep -m1 -E 'FUZZ IHLAL|ERROR|runtime error' "$log")"
            echo "       kayit $log, girdi $(ls "$bulgular/$ad-"* 2>/dev/null | head -1)"
            sonuc=1
        else
            echo "temiz  $ad: ${kosu:-?} calistirma"
        fi
    done
    return "$sonuc"
}

case "${1:-}" in
    run) paketleri_kur; derle; calistir ;;
    test) paketleri_kur; derle; testleri_calistir ;;
    ekran) ekran_goruntusu "${2:-}" ;;
    fuzz) fuzz_calistir "${2:-600}" ;;
    *) echo "kullanim: $0 run | test | ekran [dosya.png] | fuzz [saniye]" >&2; exit 2 ;;
esac
