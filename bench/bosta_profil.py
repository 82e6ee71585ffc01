#!/usr/bin/env python3
"""Where an idle Nuvra (or the bare baseline) spends its wake-ups: per thread of every process of the program,
CPU and context switches per second over an idle window, against the local ecosystem, offscreen, in a fresh
isolated home (the same set-up as bench/olc.py).

  bench/bosta_profil.py [nuvra|nuvra_giris|ciplak] [window s] [--perf] [--strace]

  --perf    perf record -g of the main process and the render processes over the window
            (<build>/olc/profil_<program>.perf.data; read it with perf report -i ...)
  --strace  strace -c -f of the main process over the window (system calls by count)
  BOSTA_PROFIL_ISINMA  s of warm-up after the three pages loaded (default 10)

It prints, per process kind and thread name, % of a core and switches per second, most wake-ups first.
"""
import collections
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import olc  # noqa: E402


def is_parcaciklari(kok):
    """(pid, tid) -> (kind, process name, thread name, ns on a CPU, switches)."""
    agac = olc.surec_agaci(kok)
    turler = {p: olc.tur(p) for p in agac}
    sonuc = {}
    for p, alan in agac.items():
        t = turler[p]
        if t == "motor_diger" and turler.get(int(alan[1])) == "motor_diger" and \
                "--type=zygote" in (olc.oku(f"/proc/{p}/cmdline") or ""):
            t = "render"
        try:
            gorevler = os.listdir(f"/proc/{p}/task")
        except OSError:
            continue
        for g in gorevler:
            stat = olc.oku(f"/proc/{p}/task/{g}/stat")
            durum = olc.oku(f"/proc/{p}/task/{g}/status")
            zaman = olc.oku(f"/proc/{p}/task/{g}/schedstat")
            if not stat or not durum or not zaman:
                continue
            ad = stat[stat.index("(") + 1:stat.rindex(")")]
            if int(g) == p and t == "ana":
                ad += " (ana iplik)"
            gecis = sum(int(s.split()[1]) for s in durum.splitlines()
                        if s.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
            # schedstat: ns on a CPU, ns waiting, time slices; finer than the clock ticks of stat.
            sonuc[(p, int(g))] = (t, ad, int(zaman.split()[0]), gecis)
    return sonuc


def baslat(eko, ad):
    """Starts the program in a session of its own; returns (process, wait until its three pages loaded)."""
    ortam = olc.ev_hazirla(eko, ad)
    log = olc.LogTakipcisi(os.path.join(olc.BIN, "logs", "Nuvra.log"))
    if ad.startswith("nuvra"):
        komut = [os.path.join(olc.BIN, "Nuvra")]
    else:
        komut = [os.path.join(olc.BIN, "ciplak_pencere")] + olc.baslangic_sayfalari(eko)
    cikti_yolu = os.path.join(olc.CALISMA, f"profil_{ad}.out")
    surec = subprocess.Popen(komut, env=ortam, stdout=open(cikti_yolu, "w"), stderr=subprocess.STDOUT,
                             start_new_session=True)
    izler = olc.NUVRA_SAYFALARI if ad == "nuvra_giris" else olc.NUVRA_SAYFALARI_GIRISSIZ
    return surec, lambda: yuklenmesini_bekle(surec, ad, log, cikti_yolu, izler)


def yuklenmesini_bekle(surec, ad, log, cikti_yolu, izler):
    gorulen = set()
    son = time.monotonic() + 90
    while time.monotonic() < son:
        time.sleep(0.1)
        if surec.poll() is not None:
            olc.hata(f"{ad} erken bitti (cikti: {cikti_yolu})")
        if ad.startswith("nuvra"):
            for satir in log.yeni_satirlar():
                gorulen |= {k for k, iz in izler.items() if iz in satir}
            if len(gorulen) == len(izler):
                return
        elif "UC_SAYFA_YUKLENDI" in (olc.oku(cikti_yolu) or ""):
            return
    olc.hata(f"{ad}: uc sayfa 90 sn icinde yuklenmedi")


def main():
    arg = [a for a in sys.argv[1:] if not a.startswith("--")]
    ad = arg[0] if arg else "nuvra"
    pencere = int(arg[1]) if len(arg) > 1 else 30
    os.makedirs(olc.CALISMA, exist_ok=True)
    eko = olc.Ekosistem()
    surec = None
    izleyiciler = []
    try:
        surec, bekle = baslat(eko, ad)
        bekle()
        time.sleep(int(os.environ.get("BOSTA_PROFIL_ISINMA", "10")))
        kok = surec.pid
        ilk = is_parcaciklari(kok)
        pidler = sorted({p for (p, _), v in ilk.items() if v[0] in ("ana", "render")})
        if "--perf" in sys.argv:
            veri = os.path.join(olc.CALISMA, f"profil_{ad}.perf.data")
            izleyiciler.append(subprocess.Popen(
                ["perf", "record", "-g", "-o", veri, "-p", ",".join(map(str, pidler)), "--", "sleep",
                 str(pencere)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        if "--strace" in sys.argv:
            izleyiciler.append(subprocess.Popen(
                ["strace", "-c", "-f", "-o", os.path.join(olc.CALISMA, f"profil_{ad}.strace"), "-p", str(kok)],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        bas = time.monotonic()
        time.sleep(pencere)
        son = is_parcaciklari(kok)
        sure = time.monotonic() - bas
    finally:
        for i in izleyiciler:
            if i.poll() is None:
                i.send_signal(signal.SIGINT)
            i.wait()
        if surec:
            olc.surec_bitir(surec)
        eko.durdur()

    # Which view each render process serves, as the program's log names it ("render sureci pid=N (wb_...)").
    gorunum = {}
    for satir in (olc.oku(os.path.join(olc.BIN, "logs", "Nuvra.log")) or "").splitlines():
        if "render sureci pid=" in satir:
            parca = satir.split("render sureci pid=")[1].split()
            gorunum[int(parca[0])] = parca[1].strip("()") if len(parca) > 1 else "?"
    toplam = collections.defaultdict(lambda: [0.0, 0.0, 0])
    tur_toplam = collections.defaultdict(lambda: [0.0, 0.0])
    for anahtar, (t, isim, tik, gecis) in son.items():
        o = ilk.get(anahtar)
        if o and o[1] != isim:
            o = None
        dt = (tik - (o[2] if o else 0)) * 100.0 / 1e9 / sure
        dg = (gecis - (o[3] if o else 0)) / sure
        if t == "render" and anahtar[0] in gorunum:
            isim = f"{isim} [{gorunum[anahtar[0]]}]"
        satir = toplam[(t, isim)]
        satir[0] += dt
        satir[1] += dg
        satir[2] += 1
        tur_toplam[t][0] += dt
        tur_toplam[t][1] += dg
    print(f"{ad}: {sure:.0f} sn bosta")
    print(f"{'tur':12} {'is parcacigi':28} {'adet':>4} {'%cekirdek':>10} {'gecis/sn':>9}")
    for (t, isim), (c, g, n) in sorted(toplam.items(), key=lambda x: -x[1][1]):
        if g >= 0.05 or c >= 0.001:
            print(f"{t:12} {isim:28} {n:4} {c:10.3f} {g:9.2f}")
    print("toplam:", ", ".join(f"{t} %{c:.3f} {g:.1f}/sn" for t, (c, g) in sorted(tur_toplam.items())))


if __name__ == "__main__":
    main()
