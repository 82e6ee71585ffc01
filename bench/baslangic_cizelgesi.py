#!/usr/bin/env python3
"""Start-up only: time from process start to the three pages loaded, Nuvra (signed out and signed in) beside
the bare baseline, alternated in the same run, with a timeline of one Nuvra start.

It uses the side-by-side runner's parts (bench/olc.py: the local ecosystem, the fresh homes, the log markers
of the three views), but polls far more often than the runner does (every 2 ms), so the time a marker line
is seen is close to the time it was written. Every new log line gets the ms since process start at which it
was seen; --cizelge prints those of the last run of each Nuvra kind (the log itself has only seconds).

    bench/baslangic_cizelgesi.py [--tur N] [--cizelge] [--strace] [--onceki PROGRAM]

  --tur N      runs of each program (default 5)
  --cizelge    print the timeline of the last run of each Nuvra kind
  --strace     run the last Nuvra start of each kind under strace -f -tt (file in build/olc/)
  --onceki P   also run another build of the program (a copy in build/bin, e.g. of an earlier commit),
               signed out and signed in, in the same rounds ("onceki", "onceki_giris")
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import olc  # noqa: E402

YOKLAMA_SN = 0.002


def kosu(eko, ad, sira, strace=False, onceki=None):
    girisli = ad.endswith("_giris")
    ortam = olc.ev_hazirla(eko, "nuvra_giris" if girisli else "nuvra")
    cikti_yolu = os.path.join(olc.CALISMA, f"bas_{ad}_{sira}.out")
    program = onceki if ad.startswith("onceki") else os.path.join(olc.BIN, "Nuvra")
    # The log is named after the program file.
    log_yolu = os.path.join(os.path.dirname(program), "logs",
                            os.path.splitext(os.path.basename(program))[0] + ".log")
    izler = olc.NUVRA_SAYFALARI if girisli else olc.NUVRA_SAYFALARI_GIRISSIZ
    nuvra_mi = not ad.startswith("ciplak")
    if nuvra_mi:
        komut = [program]
        if strace:
            komut = ["strace", "-f", "-tt", "-o", os.path.join(olc.CALISMA, f"bas_{ad}.strace")] + komut
    else:
        komut = [os.path.join(olc.BIN, "ciplak_pencere")] + olc.baslangic_sayfalari(eko)
    log = olc.LogTakipcisi(log_yolu)
    cikti = open(cikti_yolu, "w")
    surec = subprocess.Popen(komut, env=ortam, stdout=cikti, stderr=subprocess.STDOUT, start_new_session=True)
    pid = surec.pid
    satirlar = []  # (ms since start, line)
    yuklendi_ms = None
    gorulen = set()
    try:
        son = time.monotonic() + 90
        while time.monotonic() < son and yuklendi_ms is None:
            time.sleep(YOKLAMA_SN)
            if surec.poll() is not None:
                olc.hata(f"{ad} erken bitti (cikti: {cikti_yolu})")
            if nuvra_mi:
                parcalar = log.yeni_satirlar()
                if not parcalar:
                    continue
                an = olc.baslangictan_beri_ms(pid)
                for s in parcalar:
                    satirlar.append((an, s))
                    gorulen |= {k for k, iz in izler.items() if iz in s}
                if len(gorulen) == 3:
                    yuklendi_ms = an
            else:
                metin = olc.oku(cikti_yolu) or ""
                if "UC_SAYFA_HATA" in metin:
                    olc.hata(f"ciplak pencere bir sayfayi yukleyemedi (cikti: {cikti_yolu})")
                for s in metin.splitlines():
                    if s.startswith("UC_SAYFA_YUKLENDI ms="):
                        yuklendi_ms = float(s.split("=")[1])
        if yuklendi_ms is None:
            olc.hata(f"{ad}: uc sayfa 90 sn icinde yuklenmedi (gorulen: {sorted(gorulen)})")
    finally:
        olc.surec_bitir(surec)
    return yuklendi_ms, satirlar


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--tur", type=int, default=5)
    p.add_argument("--cizelge", action="store_true")
    p.add_argument("--strace", action="store_true")
    p.add_argument("--onceki")
    a = p.parse_args()
    os.makedirs(olc.CALISMA, exist_ok=True)
    programlar = olc.PROGRAMLAR + (("onceki", "onceki_giris") if a.onceki else ())
    eko = olc.Ekosistem()
    sonuc = {ad: [] for ad in programlar}
    cizelge = {}
    try:
        for tur in range(a.tur):
            sira = programlar if tur % 2 == 0 else tuple(reversed(programlar))
            for ad in sira:
                ms, satirlar = kosu(eko, ad, tur, onceki=a.onceki)
                sonuc[ad].append(ms)
                if satirlar:
                    cizelge[ad] = satirlar
                print(f"tur {tur + 1} {ad:12s} {ms:7.0f} ms", flush=True)
        if a.strace:
            for ad in ("nuvra", "nuvra_giris"):
                ms, satirlar = kosu(eko, ad, "strace", strace=True)
                print(f"strace {ad:12s} {ms:7.0f} ms (strace altinda)")
    finally:
        eko.durdur()
    taban = statistics.median(sonuc["ciplak"])
    print(f"\n{'program':12s} {'medyan':>8s} {'en az':>7s} {'en cok':>7s} {'oran':>6s}")
    for ad in programlar:
        d = sonuc[ad]
        m = statistics.median(d)
        print(f"{ad:12s} {m:8.0f} {min(d):7.0f} {max(d):7.0f} {m / taban:6.2f}")
    if a.cizelge:
        for ad in ("nuvra", "nuvra_giris"):
            print(f"\n--- {ad}: ms since process start at which each log line was seen")
            for ms, s in cizelge.get(ad, []):
                print(f"{ms:7.0f}  {s[:150]}")


if __name__ == "__main__":
    main()
