#!/usr/bin/env bash
# Nuvra's developer entry: "./nuvra.sh run" starts Nuvra, "./nuvra.sh test" runs every test.
# Both install the Debian packages that are missing, then configure and build incrementally.
set -euo pipefail

KOK="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
YAPI="${NUVRA_YAPI_KLASORU:-$KOK/build}"
# The local ecosystem's port; another one lets two checkouts run side by side (0: any free port).
PORT="${NUVRA_EKOSISTEM_PORTU:-8443}"
# What "run" starts and where its isolated home and the ecosystem's state live; tests point these elsewhere
# (with NUVRA_DERLE=0, which skips installing and building).
PROGRAM="${NUVRA_PROGRAMI:-$YAPI/bin/Nuvra}"
CALISMA="${NUVRA_CALISMA_KLASORU:-$YAPI/calistir}"

PAKETLER=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin
    libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsecret-1-dev gnome-keyring libnss3-tools xvfb xauth dbus curl fonts-dejavu-core fonts-noto-color-emoji
    openbox xdotool x11-utils imagemagick trayer
    qt6-svg-dev qt6-wayland weston desktop-file-utils appstream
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

# With "hatali" (the test command) every compiler warning fails the build.
derle() {
    if [ "${1:-}" = hatali ]; then
        cmake -S "$KOK" -B "$YAPI" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUVRA_UYARILAR_HATA=ON >/dev/null
    elif [ ! -f "$YAPI/build.ninja" ]; then
        cmake -S "$KOK" -B "$YAPI" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$YAPI" -j "$(nproc)"
}

# An isolated home folder under the build tree: nothing of the user's own profile is touched,
# and the program talks to loopback only.
yalitilmis_ortam() {
    local ev="$CALISMA/ev"
    mkdir -p "$ev/.local/share" "$ev/.config" "$ev/Documents" "$ev/Downloads" "$ev/tmp" "$ev/run"
    chmod 700 "$ev/run"
    export HOME="$ev" XDG_DATA_HOME="$ev/.local/share" XDG_CONFIG_HOME="$ev/.config" TMPDIR="$ev/tmp"
    export XDG_RUNTIME_DIR="$ev/run"
    export NUVRA_YALNIZ_YEREL=1
}

# The local web ecosystem (build/bin/nuvra_devserver) on port $PORT (8443) of 127.0.0.1, state (its CA, keys and
# token secret) kept in $CALISMA/ekosistem. It and the program are stopped when this script ends,
# however it ends (the program's end, Ctrl-C, a TERM).
EKOSISTEM_PID=""
EKOSISTEM_EK=()
EKOSISTEM_CA=""
NUVRA_PID=""

# The running copy names its process id here ("pid=<n>"); a copy that restarts itself names the new copy
# before it ends, so the copy that took over is found here too.
pid_dosyasi() { echo "$XDG_RUNTIME_DIR/nuvra-tek-kopya.pid"; }

# The process id of a live copy of this run's program named in the pid file, else nothing. A process that
# merely reuses a stale id does not count: its command line must start with the program.
yasayan_kopya() {
    local p
    p="$(sed -n 's/^pid=\([0-9][0-9]*\)$/\1/p' "$(pid_dosyasi)" 2>/dev/null | head -n 1)"
    [ -n "$p" ] && kill -0 "$p" 2>/dev/null || return 0
    # The restart's waiter (sh -c ... <program>) becomes the program with the same id.
    tr '\0' '\n' <"/proc/$p/cmdline" 2>/dev/null | grep -Fxq "$PROGRAM" && echo "$p"
    return 0
}

# Runs the program and, after it ends, follows each copy that a restart put in its place, until none is
# left. Returns the first copy's exit code when nothing followed it, else 0.
nuvrayi_izle() {
    local rc=0 pid sonraki onceki
    # A copy that already ran before this one (another run's) is no restart of ours.
    onceki="$(yasayan_kopya)"
    "$PROGRAM" &
    pid=$!
    wait "$pid" || rc=$?
    # An update hands over to its installer script, which starts the new copy a moment later and removes
    # itself once that copy has started (or the old one is back): the run lasts while the script does.
    local betik i
    for i in $(seq 1 1200); do
        betik="$(find "$(dirname "$PROGRAM")" -maxdepth 4 -name nuvram_update.sh 2>/dev/null | head -n 1)"
        [ -n "$betik" ] || break
        sleep 0.1
    done
    while sonraki="$(yasayan_kopya)"; [ -n "$sonraki" ] && [ "$sonraki" != "$pid" ] && [ "$sonraki" != "$onceki" ]; do
        echo "Nuvra yeniden baslatildi (pid $sonraki), izleniyor"
        pid="$sonraki"
        rc=0
        while kill -0 "$pid" 2>/dev/null; do sleep 0.5; done
    done
    return "$rc"
}

durdur() {
    # The running copy (the first or one that a restart started) is asked first and given 30 s, so that it
    # ends in order while its display still exists. Then the process group of the run (see
    # bekleyerek_calistir): xvfb-run, Xvfb and the web engine's processes end with it.
    local kopya=""
    [ -n "${XDG_RUNTIME_DIR:-}" ] && kopya="$(yasayan_kopya)"
    if [ -n "$kopya" ]; then
        kill -TERM "$kopya" 2>/dev/null || true
        local i
        for i in $(seq 1 300); do
            kill -0 "$kopya" 2>/dev/null || break
            sleep 0.1
        done
    fi
    if [ -n "$NUVRA_PID" ] && kill -0 "$NUVRA_PID" 2>/dev/null; then
        kill -TERM -- "-$NUVRA_PID" 2>/dev/null || kill -TERM "$NUVRA_PID" 2>/dev/null || true
    fi
    if [ -n "$NUVRA_PID" ]; then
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
    local durum="$CALISMA/ekosistem"
    mkdir -p "$durum"
    local hazir="$durum/hazir.txt" log="$durum/sunucu.log"
    rm -f "$hazir"
    trap durdur EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    "$YAPI/bin/nuvra_devserver" --port "$PORT" --durum "$durum" "${EKOSISTEM_EK[@]}" >"$hazir" 2>"$log" &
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
    PORT="$(sed -n 's/^HAZIR port=\([0-9]*\) .*/\1/p' "$hazir")"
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
        export NUVRA_AYAR_DOSYASI="$CALISMA/nuvra_ayar.ini"
        cat > "$NUVRA_AYAR_DOSYASI" <<INI
[sunucu]
ev_sunucusu=m.nuvra.localhost:$PORT
yoklama_204_birincil=https://kim.nuvra.localhost:$PORT/generate_204
yoklama_204_ikincil=https://m.nuvra.localhost:$PORT/generate_204
ca_dosyasi=$EKOSISTEM_CA
guncelleme_imza_anahtari=$(cat "$CALISMA/ekosistem/guncelleme_imza_anahtari")
INI
    else
        echo "NUVRA_AYAR_DOSYASI=$NUVRA_AYAR_DOSYASI kullaniliyor (ca_dosyasi=$EKOSISTEM_CA gerekebilir)"
    fi
}

# With NUVRA_DEMO_GIRIS=1 the run starts signed in as the demo user: the identity stand-in's sign-in route
# hands out the tokens, which go into the prefs file as plain values (as an older file holds them; the
# program protects them at its first start). They are never printed.
demo_girisi() {
    local prefs="$XDG_CONFIG_HOME/Nuvra/nuvram_prefs.ini" cevap at rt
    mkdir -p "$(dirname "$prefs")"
    cevap="$(curl -sS --fail --cacert "$EKOSISTEM_CA" -H 'Content-Type: application/json' \
        -d '{"kullanici":"demo","sifre":"demo"}' "https://kim.nuvra.localhost:$PORT/api/giris")" || {
        echo "Demo girisi olmadi" >&2
        return 1
    }
    at="$(printf '%s' "$cevap" | sed -n 's/.*"access_token" *: *"\([^"]*\)".*/\1/p')"
    rt="$(printf '%s' "$cevap" | sed -n 's/.*"refresh_token" *: *"\([^"]*\)".*/\1/p')"
    [ -n "$at" ] || { echo "Demo girisi: jeton yok" >&2; return 1; }
    (umask 077 && printf '[nuvram_auth]\npellan_access_token=%s\npellan_refresh_token=%s\nhomeserver=%s\n' \
        "$at" "$rt" "m.nuvra.localhost:$PORT" >"$prefs")
    echo "Demo kullanicisi olarak giris yapildi"
}

# One run per work folder and port: a second one would start a second ecosystem on the same port, overwrite
# its log and, at its end, stop the first run's program. The lock is held by this script and what it starts.
calistirma_kilidi() {
    mkdir -p "$CALISMA"
    exec 9>>"$CALISMA/calistir.kilit"
    if ! flock -n 9; then
        echo "Nuvra calistirilmadi: $CALISMA klasorunde baska bir calistirma suruyor (pid $(cat "$CALISMA/calistir.pid" 2>/dev/null || echo '?'))" >&2
        exit 1
    fi
    echo "$$" >"$CALISMA/calistir.pid"
    if [ "$PORT" != 0 ] && (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then
        local sahibi
        sahibi="$(ss -ltnpH "sport = :$PORT" 2>/dev/null | sed -n 's/.*users:((\("[^"]*",pid=[0-9]*\).*/\1/p' | head -n 1)"
        echo "Nuvra calistirilmadi: port $PORT kullanimda${sahibi:+ ($sahibi)}; NUVRA_EKOSISTEM_PORTU ile baska bir port secin" >&2
        exit 1
    fi
}

# With NUVRA_EKOSISTEM_SURUM=V the local ecosystem offers a real build of these sources that reports version V
# (built once in $YAPI-surum-V, signed with the ecosystem's key), and the program runs from a copy of its
# folder in $CALISMA/program: an update replaces that copy, never the build tree's own program.
surum_demosu_hazirla() {
    local v="$NUVRA_EKOSISTEM_SURUM"
    case "$v" in
        '' | .* | *. | *..* | *[!0-9.]*) echo "NUVRA_EKOSISTEM_SURUM yalniz rakam ve nokta olmali: $v" >&2; exit 2 ;;
    esac
    local yapi="$YAPI-surum-$v" kopya="$CALISMA/program"
    if [ ! -f "$yapi/build.ninja" ]; then
        cmake -S "$KOK" -B "$yapi" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUVRA_SURUM_DEGISTIR="$v"
    fi
    cmake --build "$yapi" -j "$(nproc)" --target Nuvra
    EKOSISTEM_EK=(--surum "$v" --guncelleme-programi "$yapi/bin/Nuvra")
    rm -rf "$kopya"
    mkdir -p "$kopya"
    cp -a "$YAPI/bin/Nuvra" "$YAPI/bin/cef" "$kopya/"
    PROGRAM="$kopya/Nuvra"
    echo "Guncelleme denemesi: yerel ekosistem v$v sunuyor; program kopyasi $kopya (surum $("$PROGRAM" --surum))"
}

calistir() {
    [ -n "${NUVRA_EKOSISTEM_SURUM:-}" ] && surum_demosu_hazirla
    yalitilmis_ortam
    calistirma_kilidi
    ekosistemi_baslat
    ekosisteme_guven
    [ "${NUVRA_DEMO_GIRIS:-0}" = 1 ] && demo_girisi
    echo "Nuvra: log $(dirname "$PROGRAM")/logs/Nuvra.log, veri $XDG_DATA_HOME/Nuvra"
    local rc=0
    # The run lasts while a copy of this run's program lives: a copy that restarted itself is followed (see
    # nuvrayi_izle), inside the virtual display when there is one, so the display outlives the first copy.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
        echo "Ekran yok: Nuvra sanal bir ekranda (Xvfb) calisiyor."
        bekleyerek_calistir xvfb-run -a -s "-screen 0 1366x768x24" \
            bash -c "$(declare -f pid_dosyasi yasayan_kopya nuvrayi_izle); PROGRAM=\"\$0\"; nuvrayi_izle" \
            "$PROGRAM" || rc=$?
    else
        bekleyerek_calistir nuvrayi_izle || rc=$?
    fi
    exit "$rc"
}

# A PNG screenshot of the running window on a 1366 x 768 virtual screen without panels. The window is
# taken once it shows more than the black background (the bar and the splash word), within 60 s. With
# NUVRA_PENCERE_YONETICISI=1 a window manager (openbox) frames the window and the whole screen is taken.
ekran_goruntusu() {
    local wm="${NUVRA_PENCERE_YONETICISI:-0}"
    local varsayilan="$KOK/docs/ekran.png"
    [ "$wm" = 1 ] && varsayilan="$KOK/docs/ekran_pencere_yoneticisi.png"
    local hedef="${1:-$varsayilan}"
    paketleri_kur
    derle
    yalitilmis_ortam
    ekosistemi_baslat
    ekosisteme_guven
    mkdir -p "$(dirname "$hedef")"
    hedef="$(cd "$(dirname "$hedef")" && pwd)/$(basename "$hedef")"
    NUVRA_PROGRAM="$YAPI/bin/Nuvra" NUVRA_HEDEF="$hedef" NUVRA_WM="$wm" xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
        if [ "$NUVRA_WM" = 1 ]; then
            openbox >/dev/null 2>&1 & wm=$!
            for _ in $(seq 1 100); do
                xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
                sleep 0.1
            done
        fi
        "$NUVRA_PROGRAM" & pid=$!
        gecici="$TMPDIR/ekran_$$.png"
        for _ in $(seq 1 120); do
            sleep 0.5
            kill -0 "$pid" 2>/dev/null || { echo "Nuvra erken bitti" >&2; exit 1; }
            pencere=$(xdotool search --onlyvisible --pid "$pid" --name "^Nuvra( \\([0-9+]+\\))?$" 2>/dev/null | head -1)
            [ -n "$pencere" ] || continue
            import -window "$pencere" "$gecici" 2>/dev/null || continue
            renk=$(identify -format "%k" "$gecici" 2>/dev/null || echo 0)
            if [ "$renk" -gt 40 ]; then
                sleep 2
                if [ "$NUVRA_WM" = 1 ]; then
                    import -window root "$NUVRA_HEDEF"
                else
                    pencere=$(xdotool search --onlyvisible --pid "$pid" --name "^Nuvra( \\([0-9+]+\\))?$" | head -1)
                    import -window "$pencere" "$NUVRA_HEDEF"
                fi
                kill "$pid"; wait "$pid" 2>/dev/null || true
                [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
                echo "ekran goruntusu: $NUVRA_HEDEF"
                exit 0
            fi
        done
        kill "$pid" 2>/dev/null || true
        [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
        echo "pencere 60 sn icinde cizilmedi" >&2
        exit 1'
}

# The open native menu (the built program on a virtual screen, opened by a real click on the home hamburger)
# and the bar with badges (the window over fake engines), as docs/menu.png and docs/rozetler.png.
menu_ekranlari() {
    paketleri_kur
    derle
    NUVRA_EKRAN_KLASORU="$KOK/docs" NUVRA_YALNIZ_YEREL=1 QT_QPA_PLATFORM=offscreen "$YAPI/bin/nuvra_tests" \
        --gtest_filter='GercekGirdi.TheHomeHamburgerOpensTheNativeMenuAndEscapeClosesIt:MenuPencere.RozetYaz*'
    echo "ekran goruntuleri: $KOK/docs/menu.png $KOK/docs/rozetler.png"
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
            -DNUVRA_FUZZ=ON -DNUVRA_SANITIZE=ON -DBUILD_TESTING=OFF -DNUVRA_BENCH=OFF -DNUVRA_UYARILAR_HATA=OFF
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

# The side-by-side cost of Nuvra and a bare Qt WebEngine window (bench/olc.py): alternated runs against the
# local ecosystem on a free port, one table, plots in docs/. NUVRA_OLC_TUR and NUVRA_OLC_BOSTA_SN shorten it.
olc_calistir() {
    PAKETLER+=(python3 python3-matplotlib)
    paketleri_kur
    if [ ! -f "$YAPI/build.ninja" ]; then
        cmake -S "$KOK" -B "$YAPI" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$YAPI" -j "$(nproc)" --target Nuvra nuvra_devserver ciplak_pencere kopru_gidis_donus log_olcum
    # Debian's interpreter: the plotting package belongs to it, not to another python3 first on PATH.
    local py=/usr/bin/python3
    [ -x "$py" ] || py=python3
    NUVRA_YAPI_KLASORU="$YAPI" "$py" "$KOK/bench/olc.py"
}

# The per-user install: "kur" installs the build into ~/.local (program folder ~/.local/lib/nuvra, launcher
# ~/.local/bin/nuvra, desktop entry, icons and metainfo under ~/.local/share) and keeps the list of what it
# laid down beside the program; "kaldir" removes exactly those files, the program's logs and caches beside it,
# and the folders left empty. The accounts' own data (hesaplar/) stays unless it is empty.
kullaniciya_kur() {
    local KULLANICI_KOKU="${NUVRA_KULLANICI_KOKU:-$HOME/.local}"
    if [ "${NUVRA_DERLE:-1}" != 0 ]; then
        paketleri_kur
        derle
    fi
    cmake --install "$YAPI" --prefix "$KULLANICI_KOKU" >/dev/null
    cp "$YAPI/install_manifest.txt" "$KULLANICI_KOKU/lib/nuvra/kurulum_listesi.txt"
    command -v update-desktop-database >/dev/null && update-desktop-database -q "$KULLANICI_KOKU/share/applications" || true
    echo "Nuvra kuruldu: $KULLANICI_KOKU/bin/nuvra (program $KULLANICI_KOKU/lib/nuvra, loglar $KULLANICI_KOKU/lib/nuvra/logs)"
}

kullanicidan_kaldir() {
    local KULLANICI_KOKU="${NUVRA_KULLANICI_KOKU:-$HOME/.local}"
    local program="$KULLANICI_KOKU/lib/nuvra" liste="$KULLANICI_KOKU/lib/nuvra/kurulum_listesi.txt" f
    if [ ! -f "$liste" ]; then
        echo "Kullanici kurulumu yok: $liste bulunamadi" >&2
        exit 1
    fi
    # The list's last line has no line end.
    while IFS= read -r f || [ -n "$f" ]; do
        [ -n "$f" ] && rm -f -- "$f"
    done <"$liste"
    rm -f -- "$liste"
    rm -rf -- "$program/cef" "$program/logs" "$program/cache"
    rmdir -- "$program/hesaplar" 2>/dev/null || true
    rmdir -- "$program" 2>/dev/null || echo "Hesap verisi birakildi: $program/hesaplar"
    command -v update-desktop-database >/dev/null && update-desktop-database -q "$KULLANICI_KOKU/share/applications" || true
    echo "Nuvra kaldirildi ($KULLANICI_KOKU)"
}

# The Debian package build/paket/nuvra_<version>_amd64.deb: a Release build of its own (build/paket-yapi) with
# Debian's build flags and the package marker, packed by CPack (library dependencies from dpkg-shlibdeps); the
# desktop entry and the metainfo inside it are validated.
paket_yap() {
    PAKETLER+=(dpkg-dev file desktop-file-utils appstream)
    paketleri_kur
    local pyapi="$YAPI/paket-yapi" cikti="$YAPI/paket"
    if [ ! -f "$pyapi/build.ninja" ]; then
        CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
            CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
            LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
            cmake -S "$KOK" -B "$pyapi" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
            -DNUVRA_PAKET=ON -DBUILD_TESTING=OFF -DNUVRA_BENCH=OFF
    fi
    cmake --build "$pyapi" -j "${NUVRA_ISLER:-$(nproc)}"
    mkdir -p "$cikti"
    (cd "$pyapi" && cpack -G DEB -B "$cikti" >/dev/null)
    rm -rf "$cikti/_CPack_Packages"
    local deb
    deb="$(ls -t "$cikti"/nuvra_*_amd64.deb | head -1)"
    local acik
    acik="$(mktemp -d)"
    dpkg-deb -x "$deb" "$acik"
    desktop-file-validate "$acik/usr/share/applications/com.nuvrabiz.Nuvra.desktop"
    appstreamcli validate --no-net "$acik/usr/share/metainfo/com.nuvrabiz.Nuvra.metainfo.xml" >/dev/null
    rm -rf "$acik"
    echo "paket: $deb"
}

case "${1:-}" in
    run)
        if [ "${NUVRA_DERLE:-1}" != 0 ]; then
            paketleri_kur
            derle
        fi
        calistir
        ;;
    test) paketleri_kur; derle hatali; testleri_calistir ;;
    ekran) ekran_goruntusu "${2:-}" ;;
    ekran-menu) menu_ekranlari ;;
    fuzz) fuzz_calistir "${2:-600}" ;;
    olc) olc_calistir ;;
    kur) kullaniciya_kur ;;
    kaldir) kullanicidan_kaldir ;;
    paket) paket_yap ;;
    *) echo "kullanim: $0 run | test | kur | kaldir | paket | ekran [dosya.png] | ekran-menu | fuzz [saniye] | olc" >&2; exit 2 ;;
esac
