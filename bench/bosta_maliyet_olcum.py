#!/usr/bin/env python3
"""The measuring half of bosta_maliyet.sh (no third-party modules).

  anlik <root pid> <process group>   CPU times of every process of the program, as JSON on stdout
  rapor <first> <last> <counters> <window s> <kim host> <m host> <result.json>
                                     the report: CPU per kind of process, probe requests per endpoint
                                     beside the numbers the schedules predict

The program's processes are the root's descendants and every member of its process group (the web
engine's processes included, whatever process started them). Times are user + system, in clock ticks;
the times of children that ended and were reaped by a program process are in that process's cutime and
cstime and are counted too.
"""
import json
import os
import sys

TIK = os.sysconf("SC_CLK_TCK")
YARDIMCI = {"xvfb-run", "sh", "bash", "dash", "xauth", "timeout"}


def tum_surecler():
    surecler = {}
    for ad in os.listdir("/proc"):
        if not ad.isdigit():
            continue
        try:
            with open(f"/proc/{ad}/stat") as f:
                metin = f.read()
        except OSError:
            continue
        komut = metin[metin.index("(") + 1:metin.rindex(")")]
        alan = metin[metin.rindex(")") + 2:].split()
        # After the command: state, ppid, pgrp, ... utime (14th field), stime, cutime, cstime.
        surecler[int(ad)] = {
            "komut": komut,
            "ppid": int(alan[1]),
            "grup": int(alan[2]),
            "kendi": int(alan[11]) + int(alan[12]),
            "cocuk": int(alan[13]) + int(alan[14]),
        }
    return surecler


def tur(komut):
    if komut == "Xvfb":
        return "xvfb"
    if komut in YARDIMCI:
        return "yardimci"
    if komut == "Nuvra":
        return "nuvra"
    if komut.startswith("QtWebEngine") or komut.startswith("nuvra_cef_alt"):
        return "motor"
    return "diger"  # what the program started besides (dbus-launch ...): its cost too


def anlik(kok, grup):
    surecler = tum_surecler()
    secilen = {p for p, s in surecler.items() if s["grup"] == grup}
    secilen.add(kok)
    degisti = True
    while degisti:
        degisti = False
        for p, s in surecler.items():
            if p not in secilen and s["ppid"] in secilen:
                secilen.add(p)
                degisti = True
    return {str(p): surecler[p] for p in sorted(secilen) if p in surecler}


def sayi(sayaclar, host, yol, yontem):
    return sayaclar.get(host, {}).get(yol, {}).get(yontem, 0)


def rapor(ilk_yol, son_yol, sayac_yol, pencere, kim, m, sonuc_yol):
    with open(ilk_yol) as f:
        ilk = json.load(f)
    with open(son_yol) as f:
        son = json.load(f)
    with open(sayac_yol) as f:
        sayaclar = json.load(f)["sayaclar"]

    # Per process: the growth over the window; a process born inside it counts from zero.
    cpu = {"nuvra": 0, "motor": 0, "diger": 0, "xvfb": 0, "yardimci": 0}
    adet = {k: 0 for k in cpu}
    for p, s in son.items():
        onceki = ilk.get(p)
        if onceki and onceki["komut"] != s["komut"]:
            onceki = None  # the id was reused
        artis = s["kendi"] + s["cocuk"] - ((onceki["kendi"] + onceki["cocuk"]) if onceki else 0)
        cpu[tur(s["komut"])] += max(0, artis)
        adet[tur(s["komut"])] += 1
    # A process that ended inside the window and was reaped by a program process left its whole time in
    # that parent's cutime: the part from before the window is taken off again.
    biten = [p for p in ilk if p not in son]
    for p in biten:
        ebeveyn = son.get(str(ilk[p]["ppid"]))
        if ebeveyn:
            cpu[tur(ebeveyn["komut"])] -= ilk[p]["kendi"] + ilk[p]["cocuk"]
    cpu = {k: max(0, v) for k, v in cpu.items()}
    saniye = {k: v / TIK for k, v in cpu.items()}
    program = saniye["nuvra"] + saniye["motor"] + saniye["diger"]

    # The schedules: an internet pass every 5 s (primary 204 once while it answers, then the identity
    # endpoint once); the server monitor every 20 s, skipped twice of three while the page's stamp is
    # fresh, each probe one primary 204 and one versions HEAD; the offline recovery poll only while an
    # offline page is shown (none here).
    gecis = pencere // 5
    izleme_taze = pencere // 60
    izleme_bayat = pencere // 20
    satirlar = [
        ("birincil 204", "kim", "/generate_204", "HEAD", gecis + izleme_taze,
         f"{gecis} gecis (5 sn) + {izleme_taze} sunucu izleme"),
        ("ikincil 204", "m", "/generate_204", "HEAD", 0, "yalniz birincil yanit vermezse"),
        ("kimlik ucu", "kim", "/.well-known/openid-configuration", "HEAD", gecis, f"{gecis} gecis (5 sn)"),
        ("sunucu izleme", "m", "/_matrix/client/versions", "HEAD", izleme_taze,
         f"20 sn'de bir, taze damgada 3'te 1 (damga bayatsa {izleme_bayat})"),
    ]
    host_adi = {"kim": kim, "m": m}

    print()
    print(f"Bosta maliyet: {pencere} sn pencere")
    print(f"  CPU (kullanici + sistem, pencere icinde):")
    print(f"    Nuvra ana sureci          {saniye['nuvra']:8.2f} sn   ({adet['nuvra']} surec)")
    print(f"    web motoru surecleri      {saniye['motor']:8.2f} sn   ({adet['motor']} surec)")
    if adet["diger"]:
        print(f"    programin diger surecleri {saniye['diger']:8.2f} sn   ({adet['diger']} surec: "
              f"{', '.join(sorted({s['komut'] for s in son.values() if tur(s['komut']) == 'diger'}))})")
    print(f"    program toplami           {program:8.2f} sn   = bir cekirdegin %{100 * program / pencere:.2f}'i")
    print(f"    Xvfb (ayri, sanal ekran)  {saniye['xvfb']:8.2f} sn")
    if biten:
        print(f"    pencere icinde biten surec: {len(biten)}")
    print()
    print("  Yoklama istekleri (sayilan / beklenen, +-1: zamanlayicilarin evresi):")
    sonuc_satirlari = []
    for ad, host, yol, yontem, beklenen, aciklama in satirlar:
        n = sayi(sayaclar, host, yol, yontem)
        url = f"https://{host_adi[host]}{yol}"
        print(f"    {ad:14} {yontem} {url:70} {n:4} / {beklenen:<4} {aciklama}")
        sonuc_satirlari.append({"ad": ad, "yontem": yontem, "url": url, "sayilan": n, "beklenen": beklenen})
    if not any(s["sayilan"] for s in sonuc_satirlari):
        print("    (hic yoklama gelmedi: programda saglik bekcileri calismiyor mu?)")
    print()
    print("  Sayfalarin kendi istekleri (programin yoklamasi degil):")
    print(f"    mesaj sayfasi canlilik  GET https://{m}/_matrix/client/versions  "
          f"{sayi(sayaclar, 'm', '/_matrix/client/versions', 'GET')}")
    bilinen = {(h, y, yo) for _, h, y, yo, _, _ in satirlar} | {("m", "/_matrix/client/versions", "GET")}
    diger = [(h, y, yo, n) for h, yollar in sayaclar.items() for y, yontemler in yollar.items()
             for yo, n in yontemler.items() if (h, y, yo) not in bilinen]
    if diger:
        print("  Diger istekler:")
        for h, y, yo, n in sorted(diger):
            print(f"    {yo:7} {h:4} {y:60} {n}")

    with open(sonuc_yol, "w") as f:
        json.dump({"pencere_sn": pencere,
                   "cpu_sn": {"nuvra": saniye["nuvra"], "motor": saniye["motor"], "diger": saniye["diger"],
                              "program": program, "xvfb": saniye["xvfb"]},
                   "surec_sayisi": adet, "yoklamalar": sonuc_satirlari, "sayaclar": sayaclar}, f, indent=1)
    print()
    print(f"  Sonuc dosyasi: {sonuc_yol}")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "anlik":
        json.dump(anlik(int(sys.argv[2]), int(sys.argv[3])), sys.stdout)
    elif len(sys.argv) == 9 and sys.argv[1] == "rapor":
        rapor(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), sys.argv[6], sys.argv[7], sys.argv[8])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
