#!/usr/bin/env bash
# The Debian package on a fresh Debian 12: a root made by debootstrap (kept as a base in the build folder and
# copied afresh for every run), "apt-get install ./nuvra_<v>_amd64.deb" with its dependencies from the mirror of
# this machine's apt sources, "nuvra" started as an ordinary user with an isolated home (offscreen, loopback
# only) against the local ecosystem (run on this machine; the chroot shares its loopback) and signed in; its
# log under $XDG_STATE_HOME/Nuvra/logs with mode 0600, nothing written under the program folder or the
# temporary folder; "apt-get remove" removing every installed file. Needs root; takes minutes (the first run
# also makes the base). Not part of the default test run.
#
# temiz_debian_kurulumu.sh <deb> [build folder]
set -euo pipefail
# shellcheck source=../fixtures/betik_yardimcilari.sh
. "$(dirname "${BASH_SOURCE[0]}")/../fixtures/betik_yardimcilari.sh"
DEB="$(realpath "$1")"
YAPI="$(realpath "${2:-$(dirname "$DEB")/..}")"
TABAN="${NUVRA_DEBIAN_TABANI:-$YAPI/debian12-taban}"
[ "$(id -u)" -eq 0 ] || { echo "root gerekir (chroot, mount)" >&2; exit 2; }

adim() { echo "== $*"; }
hata() { echo "HATA: $*" >&2; exit 1; }

# The mirror this machine's apt uses for Debian itself.
ayna() {
    local u
    u="$(grep -hE '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' | grep -v security | head -1)"
    [ -n "$u" ] || u="$(grep -hE '^deb ' /etc/apt/sources.list 2>/dev/null | awk '{print $2}' | head -1)"
    echo "${u:-http://deb.debian.org/debian}"
}

if [ ! -d "$TABAN" ]; then
    adim "debootstrap bookworm ($(ayna)) -> $TABAN"
    rm -rf "$TABAN.tmp"
    debootstrap --variant=minbase bookworm "$TABAN.tmp" "$(ayna)" >"$YAPI/debootstrap.log" 2>&1 ||
        { tail -20 "$YAPI/debootstrap.log" >&2; hata "debootstrap"; }
    mv "$TABAN.tmp" "$TABAN"
fi

KOK="$(mktemp -d "$YAPI/debian12-kok.XXXXXX")"
EKOSISTEM_PID=""
NUVRA_PID=""
temizle() {
    set +e
    surec_durdur "$NUVRA_PID"
    surec_durdur "$EKOSISTEM_PID"
    for m in dev/shm dev/pts dev proc sys; do
        mountpoint -q "$KOK/$m" && umount -l "$KOK/$m"
    done
    rm -rf --one-file-system "$KOK"
}
trap temizle EXIT

adim "fresh root $KOK"
cp -a "$TABAN/." "$KOK/"
mount -t proc proc "$KOK/proc"
mount -t sysfs sys "$KOK/sys"
mount --bind /dev "$KOK/dev"
mount --bind /dev/pts "$KOK/dev/pts"
mount -t tmpfs -o mode=1777 shm "$KOK/dev/shm"
cp /etc/resolv.conf "$KOK/etc/resolv.conf"
echo "deb $(ayna) bookworm main" >"$KOK/etc/apt/sources.list"
mkdir -p "$KOK/root/paket"
cp "$DEB" "$KOK/root/paket/"
ic() { chroot "$KOK" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

adim "apt-get install ./$(basename "$DEB")"
ic apt-get update -qq
# A fresh system as a user has it: the package's Recommends come along (the keyring, the notifications).
ic apt-get install -y -qq "/root/paket/$(basename "$DEB")" >"$YAPI/debian12-kurulum.log" 2>&1 ||
    { tail -30 "$YAPI/debian12-kurulum.log" >&2; hata "apt-get install"; }
ic dpkg -L nuvra >"$YAPI/debian12-dosyalar.txt"
ic test -x /usr/bin/nuvra || hata "no /usr/bin/nuvra"
ic test -f /usr/lib/nuvra/nuvra_paket_kurulumu || hata "no package marker"
ic find /usr/lib/nuvra /tmp -xdev | sort >"$KOK/root/once.txt"

adim "the local ecosystem on loopback"
durum="$(mktemp -d)"
"$YAPI/bin/nuvra_devserver" --port 0 --durum "$durum" >"$durum/hazir.txt" 2>"$durum/sunucu.log" &
EKOSISTEM_PID=$!
for _ in $(seq 1 300); do grep -q '^HAZIR ' "$durum/hazir.txt" && break; sleep 0.1; done
grep -q '^HAZIR ' "$durum/hazir.txt" || hata "ecosystem not ready"
PORT="$(sed -n 's/^HAZIR port=\([0-9]*\) .*/\1/p' "$durum/hazir.txt")"
CA="$(sed -n 's/^HAZIR port=[0-9]* ca=//p' "$durum/hazir.txt")"

adim "an ordinary user with an isolated home, signed in as the demo user"
ic useradd -m -u 4242 -s /bin/sh kullanici
EV="/home/kullanici"
mkdir -p "$KOK$EV/.pki/nssdb" "$KOK$EV/run" "$KOK$EV/.config/Nuvra"
cp "$CA" "$KOK$EV/ca.pem"
certutil -N -d "sql:$KOK$EV/.pki/nssdb" --empty-password
certutil -d "sql:$KOK$EV/.pki/nssdb" -A -t "C,," -n nuvra-dev -i "$CA"
cat >"$KOK$EV/nuvra_ayar.ini" <<INI
[sunucu]
ev_sunucusu=m.nuvra.localhost:$PORT
yoklama_204_birincil=https://kim.nuvra.localhost:$PORT/generate_204
yoklama_204_ikincil=https://m.nuvra.localhost:$PORT/generate_204
ca_dosyasi=$EV/ca.pem
INI
cevap="$(curl -sS --fail --cacert "$CA" -H 'Content-Type: application/json' \
    -d '{"kullanici":"demo","sifre":"demo"}' "https://kim.nuvra.localhost:$PORT/api/giris")"
at="$(printf '%s' "$cevap" | sed -n 's/.*"access_token" *: *"\([^"]*\)".*/\1/p')"
rt="$(printf '%s' "$cevap" | sed -n 's/.*"refresh_token" *: *"\([^"]*\)".*/\1/p')"
[ -n "$at" ] || hata "demo sign-in gave no token"
printf '[nuvram_auth]\npellan_access_token=%s\npellan_refresh_token=%s\nhomeserver=%s\n' "$at" "$rt" \
    "m.nuvra.localhost:$PORT" >"$KOK$EV/.config/Nuvra/nuvram_prefs.ini"
chmod 700 "$KOK$EV/run"
chmod 600 "$KOK$EV/.config/Nuvra/nuvram_prefs.ini"
chroot "$KOK" chown -R kullanici:kullanici "$EV"

adim "nuvra as the user"
chroot --userspec=4242:4242 "$KOK" env -i PATH=/usr/bin:/bin HOME="$EV" USER=kullanici LOGNAME=kullanici \
    XDG_RUNTIME_DIR="$EV/run" QT_QPA_PLATFORM=offscreen NUVRA_YALNIZ_YEREL=1 NUVRA_AYAR_DOSYASI="$EV/nuvra_ayar.ini" \
    nuvra >"$YAPI/debian12-nuvra-cikti.txt" 2>&1 &
NUVRA_PID=$!
LOG="$KOK$EV/.local/state/Nuvra/logs/Nuvra.log"
for _ in $(seq 1 1200); do
    grep -q "login VAR (Pellan)" "$LOG" 2>/dev/null && break
    kill -0 "$NUVRA_PID" 2>/dev/null || { tail -20 "$YAPI/debian12-nuvra-cikti.txt" >&2; hata "nuvra ended early"; }
    sleep 0.1
done
cp "$LOG" "$YAPI/debian12-Nuvra.log" 2>/dev/null || true
grep -q "ana pencere acildi" "$LOG" || hata "no window (log $YAPI/debian12-Nuvra.log)"
grep -q "login VAR (Pellan)" "$LOG" || hata "not signed in within 120 s"
grep -q "\[SABIT\] klasorler: XDG" "$LOG" || hata "the log does not name the XDG folders"
# The signed-in pages came from the ecosystem.
for _ in $(seq 1 300); do grep -q "t.nuvra.localhost" "$durum/sunucu.log" && break; sleep 0.1; done
grep -q "t.nuvra.localhost" "$durum/sunucu.log" || hata "the messaging app was never asked for"
# The modes are checked here and reported at the end, so that the steps after them are shown as well.
EKSIK=""
mod="$(stat -c %a "$LOG")"
[ "$mod" = 600 ] || EKSIK="$EKSIK; log mode $mod, not 600"
kmod="$(stat -c %a "$(dirname "$LOG")")"
[ "$kmod" = 700 ] || EKSIK="$EKSIK; log folder mode $kmod, not 700"
kill -TERM "$NUVRA_PID"
wait "$NUVRA_PID" || true
NUVRA_PID=""
ic find /usr/lib/nuvra /tmp -xdev | sort >"$KOK/root/sonra.txt"
if ! diff "$KOK/root/once.txt" "$KOK/root/sonra.txt" >"$YAPI/debian12-fark.txt"; then
    cat "$YAPI/debian12-fark.txt" >&2
    hata "written under the program folder or the temporary folder"
fi

adim "apt-get remove nuvra"
ic apt-get remove -y -qq nuvra >>"$YAPI/debian12-kurulum.log" 2>&1
kalan=""
while IFS= read -r f; do
    [ -z "$f" ] && continue
    if [ -e "$KOK$f" ] || [ -L "$KOK$f" ]; then
        [ -d "$KOK$f" ] && [ ! -L "$KOK$f" ] && continue
        kalan="$kalan $f"
    fi
done <"$YAPI/debian12-dosyalar.txt"
[ -z "$kalan" ] || hata "left after remove:$kalan"
[ ! -e "$KOK/usr/lib/nuvra" ] || hata "/usr/lib/nuvra still there"
[ -d "$KOK$EV/.local/state/Nuvra" ] || hata "the user's own data went too"
[ -z "$EKSIK" ] || hata "${EKSIK#; }"
echo "temiz Debian 12: kurulum, giris, XDG loglari (0600), kaldirma tamam"
