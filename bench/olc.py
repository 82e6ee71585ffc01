#!/usr/bin/env python3
"""The side-by-side runner behind "./nuvra.sh olc": Nuvra beside the bare baseline (build/bin/ciplak_pencere,
three QWebEngineViews in one named profile on the same start pages), alternated, against the local ecosystem
(nuvra_devserver on a free port, loopback only), offscreen.

Per run it measures: ms from process start to the three pages loaded (Nuvra: its log lines of the three
views' final pages; baseline: its printed marker), memory of the process tree at 20 s and at the end of the
idle window per process kind (number of processes; the PSS the tree would have alone on the machine, which
does not move with other programs, see bellek_anlik; private memory; the kernel's PSS), CPU of every process over the window by kind, context switches per second (every
thread), and the ecosystem's requests per endpoint (/sayaclar). Then it runs bench/kopru_gidis_donus and
bench/log_olcum, prints one table (median, spread min-max, ratio) and writes docs/olc_*.png and
<build>/olc/sonuc.json.

  NUVRA_OLC_TUR         runs of each program (default 5)
  NUVRA_OLC_BOSTA_SN    idle window in s after the pages loaded (default 120)
  NUVRA_OLC_GIRISLI=0   no signed-in runs of Nuvra (by default each round runs Nuvra signed out, Nuvra
                        signed in as the demo user, and the baseline)
  NUVRA_OLC_KOPRU_TUR   bridge round trips per road and engine (default 1000)
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import time

KOK = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
YAPI = os.environ.get("NUVRA_YAPI_KLASORU", os.path.join(KOK, "build"))
BIN = os.path.join(YAPI, "bin")
CALISMA = os.path.join(YAPI, "olc")
DOCS = os.path.join(KOK, "docs")
TUR = int(os.environ.get("NUVRA_OLC_TUR", "5"))
BOSTA = int(os.environ.get("NUVRA_OLC_BOSTA_SN", "120"))
GIRISLI = os.environ.get("NUVRA_OLC_GIRISLI", "1") != "0"
KOPRU_TUR = int(os.environ.get("NUVRA_OLC_KOPRU_TUR", "1000"))
# The roads bench/kopru_gidis_donus measures: the two bridge URL forms, the posted message, the bridge object.
KOPRU_YOLLARI = ("url", "qzbridge", "mesaj", "nesne")
ALAN = "nuvra.localhost"
TIK = os.sysconf("SC_CLK_TCK")
PSS_ANI = 20  # s after the pages loaded
# The final page of each Nuvra view, as its log names it. Signed out, the messaging and social views keep
# their splash page (waiting for a sign-in): its navigation counts there.
NUVRA_SAYFALARI = {
    "anasayfa": "[OT352-NUVRA-NAVCOMP] URL=https://",
    "mesaj": "NuvramNavCompleteUrl=https://",
    "sosyal": "[OT290.8-NUVRAS-NAVCOMP] URL=https://",
}
NUVRA_SAYFALARI_GIRISSIZ = dict(NUVRA_SAYFALARI, mesaj="NuvramNavCompleteUrl=",
                                sosyal="[OT290.8-NUVRAS-NAVCOMP] URL=")
PROGRAMLAR = ("nuvra", "nuvra_giris", "ciplak")


def hata(metin):
    sys.exit(f"olc: {metin}")


# ---------------------------------------------------------------- processes

def oku(yol):
    try:
        with open(yol, "rb") as f:
            return f.read().decode(errors="replace")
    except OSError:
        return None


def surec_agaci(kok):
    """pid -> (ppid, pgrp) of the root's descendants and its process group."""
    hepsi = {}
    for ad in os.listdir("/proc"):
        if ad.isdigit():
            metin = oku(f"/proc/{ad}/stat")
            if metin:
                alan = metin[metin.rindex(")") + 2:].split()
                hepsi[int(ad)] = (int(alan[1]), int(alan[2]), alan)
    secilen = {p for p, s in hepsi.items() if s[1] == kok} | ({kok} if kok in hepsi else set())
    degisti = True
    while degisti:
        degisti = False
        for p, s in hepsi.items():
            if p not in secilen and s[0] in secilen:
                secilen.add(p)
                degisti = True
    return {p: hepsi[p][2] for p in secilen}


def tur(pid):
    komut = (oku(f"/proc/{pid}/cmdline") or "").split("\0")
    ad = os.path.basename(komut[0]) if komut else ""
    if ad in ("Nuvra", "ciplak_pencere"):
        return "ana"
    if "QtWebEngine" in ad or ad == "nuvra_cef_alt":  # the program starts the engine under its own name
        tip = next((k[len("--type="):] for k in komut if k.startswith("--type=")), "")
        return {"renderer": "render", "gpu-process": "gpu"}.get(tip, "motor_diger")
    return "diger"


def cpu_anlik(kok):
    """pid -> (kind, ticks of the process and its reaped children)."""
    agac = surec_agaci(kok)
    turler = {p: tur(p) for p in agac}
    sonuc = {}
    for p, alan in agac.items():
        t = turler[p]
        # The render processes are forked from a zygote and keep its command line.
        if t == "motor_diger" and turler.get(int(alan[1])) == "motor_diger" and \
                "--type=zygote" in (oku(f"/proc/{p}/cmdline") or ""):
            t = "render"
        sonuc[p] = (t, sum(int(x) for x in alan[11:15]))
    return sonuc


def surec_turleri(kok):
    """pid -> kind of every process of the tree; the render processes are forked from a zygote and keep its
    command line."""
    agac = surec_agaci(kok)
    turler = {p: tur(p) for p in agac}
    for p, alan in agac.items():
        if turler[p] == "motor_diger" and turler.get(int(alan[1])) == "motor_diger" and \
                "--type=zygote" in (oku(f"/proc/{p}/cmdline") or ""):
            turler[p] = "render"
    return agac, turler


def pss_kb(kok):
    toplam = 0
    for p in surec_agaci(kok):
        toplam += smaps_ozeti(p).get("Pss", 0)
    return toplam


def smaps_ozeti(pid):
    """The kB fields of a process's smaps_rollup."""
    sonuc = {}
    for satir in (oku(f"/proc/{pid}/smaps_rollup") or "").splitlines():
        parca = satir.split()
        if len(parca) == 3 and parca[2] == "kB":
            sonuc[parca[0].rstrip(":")] = int(parca[1])
    return sonuc


SAYFA_KB = os.sysconf("SC_PAGE_SIZE") // 1024


def yerlesik_cerceveler(pid):
    """The physical frames (PFN) of a process's resident pages, one entry per mapping of a page; None when
    the pagemap gives no frame numbers (it needs root)."""
    import array
    cerceveler = []
    try:
        with open(f"/proc/{pid}/smaps", "rb") as f:
            smaps = f.read().decode(errors="replace").splitlines()
        pagemap = open(f"/proc/{pid}/pagemap", "rb")
    except OSError:
        return []
    with pagemap:
        alan = None
        for satir in smaps:
            if satir[:1] in "0123456789abcdef" and "-" in satir.split(" ", 1)[0]:
                bas, son = (int(x, 16) for x in satir.split(" ", 1)[0].split("-"))
                alan = (bas, son)
            elif satir.startswith("Rss:") and alan and int(satir.split()[1]) > 0:
                bas, son = alan
                pagemap.seek(bas // 4096 * 8)
                girdiler = array.array("Q")
                try:
                    girdiler.frombytes(pagemap.read((son - bas) // 4096 * 8))
                except (OSError, ValueError):
                    continue
                # bit 63: present; bits 0-54: the frame (zero for a reader without CAP_SYS_ADMIN)
                cerceveler.extend(g & ((1 << 55) - 1) for g in girdiler if g >> 63)
    if cerceveler and not any(cerceveler):
        return None
    return cerceveler


def bellek_anlik(kok):
    """Memory of the tree per process kind: {kind: {"adet", "pss", "uss", "yalniz"}} in kB.

    pss    the kernel's PSS: a page shared with n processes counts 1/n in each, also processes of other
           programs on the machine (every other Qt WebEngine process shares the engine library's pages), so
           it moves with what else runs;
    uss    private memory (Private_Clean + Private_Dirty): pages no other process maps;
    yalniz PSS with this tree alone on the machine: a page counts 1/n among the n mappings of the tree only
           (from the pagemap's frame numbers; the sum over the tree is its distinct resident pages). It does
           not depend on other programs; None without root."""
    agac, turler = surec_turleri(kok)
    sonuc = {}
    cerceve = {}
    sayi = {}
    for p in agac:
        o = smaps_ozeti(p)
        if not o:
            continue
        t = sonuc.setdefault(turler[p], {"adet": 0, "pss": 0, "uss": 0, "yalniz": 0.0})
        t["adet"] += 1
        t["pss"] += o.get("Pss", 0)
        t["uss"] += o.get("Private_Clean", 0) + o.get("Private_Dirty", 0)
        c = yerlesik_cerceveler(p)
        if c is None:
            cerceve = None
        elif cerceve is not None:
            cerceve[p] = c
            for f in c:
                sayi[f] = sayi.get(f, 0) + 1
    for t in sonuc.values():
        t["yalniz"] = None if cerceve is None else 0.0
    if cerceve is not None:
        for p, c in cerceve.items():
            sonuc[turler[p]]["yalniz"] += sum(1.0 / sayi[f] for f in c) * SAYFA_KB
    return sonuc


def baglam_gecisleri(kok):
    toplam = 0
    for p in surec_agaci(kok):
        try:
            gorevler = os.listdir(f"/proc/{p}/task")
        except OSError:
            continue
        for t in gorevler:
            for satir in (oku(f"/proc/{p}/task/{t}/status") or "").splitlines():
                if satir.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    toplam += int(satir.split()[1])
    return toplam


def baslangictan_beri_ms(pid):
    metin = oku(f"/proc/{pid}/stat")
    baslangic = int(metin[metin.rindex(")") + 2:].split()[19]) / TIK
    return (time.clock_gettime(time.CLOCK_BOOTTIME) - baslangic) * 1000


class LogTakipcisi:
    """The lines a program appends to its log from now on. The program rotates its log when it starts: a new
    file is read from its beginning, and a log missing for that moment gives no lines."""

    def __init__(self, yol):
        self.yol, self.dugum, self.konum, self.artik = yol, 0, 0, ""
        try:
            durum = os.stat(yol)
            self.dugum, self.konum = durum.st_ino, durum.st_size
        except FileNotFoundError:
            pass

    def yeni_satirlar(self):
        try:
            with open(self.yol, "rb") as f:
                durum = os.fstat(f.fileno())
                if durum.st_ino != self.dugum or durum.st_size < self.konum:
                    self.dugum, self.konum, self.artik = durum.st_ino, 0, ""
                f.seek(self.konum)
                ek = f.read()
        except FileNotFoundError:
            return []
        self.konum += len(ek)
        parcalar = (self.artik + ek.decode(errors="replace")).split("\n")
        self.artik = parcalar.pop()  # a line still being written
        return parcalar


def surec_bitir(surec):
    """TERM to the program's whole session (its engine processes too), KILL after 20 s."""
    try:
        os.killpg(surec.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        surec.wait(timeout=20)
    except subprocess.TimeoutExpired:
        os.killpg(surec.pid, signal.SIGKILL)
        surec.wait()


# ---------------------------------------------------------------- the ecosystem

class Ekosistem:
    def __init__(self):
        klasor = os.path.join(CALISMA, "ekosistem")
        os.makedirs(klasor, mode=0o700, exist_ok=True)
        self.hazir = os.path.join(klasor, "hazir.txt")
        self.surec = subprocess.Popen(
            [os.path.join(BIN, "nuvra_devserver"), "--alan", ALAN, "--port", "0", "--durum",
             os.path.join(klasor, "durum")],
            stdout=open(self.hazir, "w"), stderr=open(os.path.join(klasor, "sunucu.log"), "w"))
        for _ in range(300):
            metin = oku(self.hazir) or ""
            if metin.startswith("HAZIR "):
                break
            if self.surec.poll() is not None:
                hata("yerel ekosistem baslamadi")
            time.sleep(0.1)
        else:
            hata("yerel ekosistem 30 sn icinde hazir olmadi")
        satir = metin.split("\n")[0]
        self.port = int(satir.split("port=")[1].split()[0])
        self.ca = satir.split("ca=")[1].strip()
        self.kim = f"kim.{ALAN}:{self.port}"
        self.m = f"m.{ALAN}:{self.port}"

    def istek(self, url, veri=None, yontem=None):
        # curl resolves *.localhost to loopback itself; the resolver of this machine may not.
        komut = ["curl", "-sS", "--fail", "--max-time", "10", "--cacert", self.ca, url]
        if yontem:
            komut += ["-X", yontem]
        if veri is not None:
            komut += ["-H", "Content-Type: application/json", "--data-binary", "@-"]
        return subprocess.run(komut, input=veri or b"", capture_output=True, check=True).stdout

    def kontrol(self, yol, yontem="GET"):
        return self.istek(f"https://kontrol.{ALAN}:{self.port}{yol}", None, None if yontem == "GET" else yontem)

    def durdur(self):
        self.surec.terminate()
        self.surec.wait()


def ev_hazirla(eko, ad):
    """A fresh isolated home trusting the ecosystem's CA; returns the environment of a run."""
    ev = os.path.join(CALISMA, "ev_" + ad)
    shutil.rmtree(ev, ignore_errors=True)
    for k in (".local/share", ".config/Nuvra", "Documents", "Downloads", "tmp", "run", ".pki/nssdb"):
        os.makedirs(os.path.join(ev, k), exist_ok=True)
    os.chmod(os.path.join(ev, "run"), 0o700)
    nss = "sql:" + os.path.join(ev, ".pki/nssdb")
    subprocess.run(["certutil", "-N", "-d", nss, "--empty-password"], check=True)
    subprocess.run(["certutil", "-d", nss, "-A", "-t", "C,,", "-n", "nuvra-dev", "-i", eko.ca], check=True)
    ayar = os.path.join(ev, "nuvra_ayar.ini")
    with open(ayar, "w") as f:
        f.write(f"[sunucu]\nev_sunucusu={eko.m}\nyoklama_204_birincil=https://{eko.kim}/generate_204\n"
                f"yoklama_204_ikincil=https://{eko.m}/generate_204\nca_dosyasi={eko.ca}\n")
    if ad == "nuvra_giris":
        j = json.loads(eko.istek(f"https://{eko.kim}/api/giris", b'{"kullanici":"demo","sifre":"demo"}'))
        yol = os.path.join(ev, ".config/Nuvra/nuvram_prefs.ini")
        with open(os.open(yol, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as f:
            f.write(f"[nuvram_auth]\npellan_access_token={j['access_token']}\n"
                    f"pellan_refresh_token={j['refresh_token']}\nhomeserver={eko.m}\n")
    ortam = dict(os.environ, HOME=ev, XDG_DATA_HOME=ev + "/.local/share", XDG_CONFIG_HOME=ev + "/.config",
                 TMPDIR=ev + "/tmp", XDG_RUNTIME_DIR=ev + "/run", NUVRA_YALNIZ_YEREL="1",
                 NUVRA_AYAR_DOSYASI=ayar, QT_QPA_PLATFORM="offscreen")
    ortam.pop("DISPLAY", None)
    ortam.pop("WAYLAND_DISPLAY", None)
    return ortam


def baslangic_sayfalari(eko):
    p = eko.port
    return [f"https://kim.{ALAN}:{p}/x/x2kimlik/web/panel/nuvra_anasayfa.html?embed=apk",
            f"https://t.{ALAN}:{p}/panel/chat.html",
            f"https://s.{ALAN}:{p}/x/xnuvras/web/panel/?embed=apk"]


# ---------------------------------------------------------------- one run

def kosu(eko, ad, sira):
    ortam = ev_hazirla(eko, ad)
    cikti_yolu = os.path.join(CALISMA, f"{ad}_{sira}.out")
    log = LogTakipcisi(os.path.join(BIN, "logs", "Nuvra.log"))
    izler = NUVRA_SAYFALARI if ad == "nuvra_giris" else NUVRA_SAYFALARI_GIRISSIZ
    if ad.startswith("nuvra"):
        komut = [os.path.join(BIN, "Nuvra")]
    else:
        komut = [os.path.join(BIN, "ciplak_pencere")] + baslangic_sayfalari(eko)
    cikti = open(cikti_yolu, "w")
    surec = subprocess.Popen(komut, env=ortam, stdout=cikti, stderr=subprocess.STDOUT, start_new_session=True)
    pid = surec.pid
    yuklendi_ms = None
    gorulen = set()
    try:
        son = time.monotonic() + 90
        while time.monotonic() < son and yuklendi_ms is None:
            time.sleep(0.004)
            if surec.poll() is not None:
                hata(f"{ad} erken bitti (cikti: {cikti_yolu})")
            if ad.startswith("nuvra"):
                # The log is polled every few ms: the bare window stamps its own time.
                for satir in log.yeni_satirlar():
                    gorulen |= {k for k, iz in izler.items() if iz in satir}
                if len(gorulen) == 3:
                    yuklendi_ms = baslangictan_beri_ms(pid)
            else:
                metin = oku(cikti_yolu) or ""
                if "UC_SAYFA_HATA" in metin:
                    hata(f"ciplak pencere bir sayfayi yukleyemedi (cikti: {cikti_yolu})")
                for satir in metin.splitlines():
                    if satir.startswith("UC_SAYFA_YUKLENDI ms="):
                        yuklendi_ms = float(satir.split("=")[1])
        if yuklendi_ms is None:
            hata(f"{ad}: uc sayfa 90 sn icinde yuklenmedi (gorulen: {sorted(gorulen)})")

        eko.kontrol("/sayaclar/sifirla", "POST")
        bas = time.monotonic()
        ilk_cpu = onceki = cpu_anlik(pid)
        ilk_bg = baglam_gecisleri(pid)
        seri = []  # per second: {kind: % of a core}
        bellek20 = None
        for saniye in range(1, BOSTA + 1):
            time.sleep(max(0.0, bas + saniye - time.monotonic()))
            simdi = cpu_anlik(pid)
            seri.append(tur_farki(onceki, simdi, 100.0 / TIK))
            onceki = simdi
            if saniye == PSS_ANI:
                bellek20 = bellek_anlik(pid)
        sure = time.monotonic() - bas
        son_bg = baglam_gecisleri(pid)
        bellek_son = bellek_anlik(pid)
        toplam = tur_farki(ilk_cpu, onceki, 100.0 / TIK / sure)
        sayaclar = json.loads(eko.kontrol("/sayaclar"))["sayaclar"]
    finally:
        surec_bitir(surec)
    bellek20 = bellek20 or bellek_son
    return {"program": ad, "yukleme_ms": yuklendi_ms, "bellek20": bellek20, "bellek_son": bellek_son,
            "pss20_mb": bellek_toplami(bellek20, "pss") / 1024, "pss_son_mb": bellek_toplami(bellek_son, "pss") / 1024,
            "cpu_yuzde": toplam, "cpu_toplam": sum(toplam.values()),
            "baglam_sn": (son_bg - ilk_bg) / sure, "seri": seri,
            "istek_dk": {f"{yo} {h} {y}": n * 60 / sure for h, yollar in sayaclar.items()
                         for y, yontemler in yollar.items() for yo, n in yontemler.items()}}


def bellek_toplami(bellek, alan):
    """The tree's total of one memory field in kB (None when a kind lacks it)."""
    degerler = [t[alan] for t in bellek.values()]
    return None if any(d is None for d in degerler) else sum(degerler)


def tur_farki(ilk, son, carpan):
    """CPU growth per kind between two snapshots; a process born between them counts from zero."""
    sonuc = {"ana": 0.0, "render": 0.0, "gpu": 0.0, "motor_diger": 0.0, "diger": 0.0}
    for p, (t, tik) in son.items():
        onceki = ilk.get(p)
        sonuc[t] += max(0, tik - (onceki[1] if onceki and onceki[0] == t else 0)) * carpan
    return sonuc


# ---------------------------------------------------------------- the existing benchmarks

def kopru():
    yol = os.path.join(CALISMA, "kopru_sureler.txt")
    if os.path.exists(yol):
        os.remove(yol)
    cikti = subprocess.run([os.path.join(BIN, "kopru_gidis_donus"), str(KOPRU_TUR)], capture_output=True,
                           text=True, env=dict(os.environ, NUVRA_KOPRU_SURELER=yol, QT_QPA_PLATFORM="offscreen",
                                               NUVRA_YALNIZ_YEREL="1"), timeout=900)
    sureler = {}
    for satir in (oku(yol) or "").splitlines():
        parca = satir.split()
        if len(parca) > 2:
            sureler[f"{parca[0]} {parca[1]}"] = [float(x) for x in parca[2:]]
    if not sureler:
        print(cikti.stdout + cikti.stderr, file=sys.stderr)
    return sureler


def log_olcum():
    cikti = subprocess.run([os.path.join(BIN, "log_olcum"), "--benchmark_format=json",
                            "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                           capture_output=True, text=True, timeout=600, cwd=CALISMA)
    sonuc = {}
    for b in json.loads(cikti.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            sonuc[b["run_name"]] = b["real_time"] * {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    return sonuc


# ---------------------------------------------------------------- table and plots

def yuzde(liste, q):
    s = sorted(liste)
    return s[min(len(s) - 1, int(round(q * (len(s) - 1))))]


def tablo(kosular, kopru_sureleri, log):
    satirlar = []
    programlar = [p for p in PROGRAMLAR if any(k["program"] == p for k in kosular)]

    def ozet(degerler):
        return f"{statistics.median(degerler):9.2f} ({min(degerler):.2f}-{max(degerler):.2f})" if degerler \
            else f"{'-':>9}"

    def ekle(ad, f, birim):
        degerler = {p: [f(k) for k in kosular if k["program"] == p] for p in programlar}
        taban = statistics.median(degerler["ciplak"]) if degerler.get("ciplak") else 0
        oranlar = []
        for p in programlar[:-1]:
            oranlar.append(f"{statistics.median(degerler[p]) / taban:6.2f}x" if taban and degerler[p]
                           else f"{'-':>7}")
        satirlar.append(f"{ad:34} " + " ".join(f"{ozet(degerler[p]):>24}" for p in programlar) + " " +
                        " ".join(oranlar) + f"  {birim}")

    satirlar.append(f"Nuvra / ciplak pencere: {TUR} kosu her biri, {BOSTA} sn bosta, offscreen; "
                    "ortanca (en kucuk-en buyuk), oran = Nuvra / ciplak")
    satirlar.append(f"{'olcu':34} " + " ".join(f"{p:>24}" for p in programlar) + " " +
                    " ".join(f"{'/'.join((p[:7], 'cip')):>7}" for p in programlar[:-1]))
    ekle("uc sayfa yuklendi", lambda k: k["yukleme_ms"], "ms")
    # Memory: the kernel's PSS moves with the other Qt WebEngine processes on the machine (they share the
    # engine library's pages); private memory and the PSS of the tree alone do not.
    for anahtar, ani in (("bellek20", PSS_ANI), ("bellek_son", BOSTA)):
        for alan, etiket in (("yalniz", "PSS yalniz"), ("uss", "USS"), ("pss", "PSS cekirdek")):
            if any(bellek_toplami(k[anahtar], alan) is None for k in kosular):
                continue
            ekle(f"toplam {etiket} {ani} sn", lambda k, a=anahtar, f=alan: bellek_toplami(k[a], f) / 1024, "MB")
    bellek_turleri = sorted({t for k in kosular for t in k["bellek_son"]})
    ekle("  surec sayisi", lambda k: sum(t["adet"] for t in k["bellek_son"].values()), "adet")
    for t in bellek_turleri:
        ekle(f"  {t} surec", lambda k, t=t: k["bellek_son"].get(t, {}).get("adet", 0), "adet")
        for alan, etiket in (("yalniz", "PSS yalniz"), ("uss", "USS")):
            if any(k["bellek_son"].get(t, {}).get(alan, 0) is None for k in kosular):
                continue
            ekle(f"  {t} {etiket} {BOSTA} sn",
                 lambda k, t=t, a=alan: (k["bellek_son"].get(t, {}).get(a) or 0) / 1024, "MB")
    ekle("bosta CPU, tum surecler", lambda k: k["cpu_toplam"], "% cekirdek")
    for t in ("ana", "render", "gpu", "motor_diger", "diger"):
        ekle(f"  bosta CPU, {t}", lambda k, t=t: k["cpu_yuzde"][t], "% cekirdek")
    ekle("baglam gecisi", lambda k: k["baglam_sn"], "/sn")
    for u in sorted({u for k in kosular for u in k["istek_dk"]}):
        ekle(f"  {u.replace(ALAN, '')}"[:34], lambda k, u=u: k["istek_dk"].get(u, 0), "istek/dk")
    # Every road of every engine beside that engine's runJavaScript floor from the same run; a road the run
    # found missing on an engine has no samples and is named as such.
    for motor in sorted({a.split()[0] for a in kopru_sureleri}):
        t = kopru_sureleri.get(f"{motor} taban")
        if not t:
            continue
        satirlar.append(f"{'kopru tabani ' + motor:34} ortanca {statistics.median(t):.3f} ms, "
                        f"p99 {yuzde(t, 0.99):.3f} ms  runJavaScript gidis-donus")
        for yol in KOPRU_YOLLARI:
            k = kopru_sureleri.get(f"{motor} {yol}")
            if not k:
                satirlar.append(f"{'  kopru ' + motor + ' ' + yol:34} yok")
                continue
            satirlar.append(f"{'  kopru ' + motor + ' ' + yol:34} ortanca {statistics.median(k):.3f} ms "
                            f"({statistics.median(k) / statistics.median(t):.2f}x), "
                            f"p99 {yuzde(k, 0.99):.3f} ms ({yuzde(k, 0.99) / yuzde(t, 0.99):.2f}x)  "
                            f"yol / taban")
    for adet in ("1", "8"):
        satir, taban = log.get(f"BM_LogSatiri/real_time/threads:{adet}"), \
            log.get(f"BM_CiplakAcYazKapat/real_time/threads:{adet}")
        if satir and taban:
            satirlar.append(f"{'log satiri, ' + adet + ' is parcacigi':34} {satir:.2f} us / taban {taban:.2f} us "
                            f"({satir / taban:.2f}x)")
    print()
    for satir in satirlar:
        print(satir)
    return satirlar


def cizimler(kosular, kopru_sureleri):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("matplotlib yok: cizimler atlandi (python3-matplotlib)", file=sys.stderr)
        return
    os.makedirs(DOCS, exist_ok=True)
    renk = {"nuvra": "tab:red", "nuvra_giris": "tab:orange", "ciplak": "tab:blue"}

    fig, eksenler = plt.subplots(1, 4, figsize=(16, 4), sharey=True)
    for eksen, t in zip(eksenler, ("ana", "render", "gpu", "motor_diger")):
        for ad in PROGRAMLAR:
            seriler = [[s[t] for s in k["seri"]] for k in kosular if k["program"] == ad]
            if seriler:
                ort = [statistics.median(x) for x in zip(*seriler)]
                eksen.plot(range(1, len(ort) + 1), ort, color=renk[ad], label=ad)
        eksen.set_title(f"CPU: {t}")
        eksen.set_xlabel("bosta sn")
    eksenler[0].set_ylabel("% cekirdek (kosularin ortancasi)")
    eksenler[0].legend()
    fig.tight_layout()
    fig.savefig(os.path.join(DOCS, "olc_cpu.png"), dpi=80)
    plt.close(fig)

    alanlar = [(a, e) for a, e in (("yalniz", "PSS yalniz"), ("uss", "USS"), ("pss", "PSS cekirdek"))
               if all(bellek_toplami(k["bellek_son"], a) is not None for k in kosular)]
    fig, eksen = plt.subplots(figsize=(3 * len(alanlar) + 2, 4))
    for i, (alan, etiket) in enumerate(alanlar):
        for j, ad in enumerate(PROGRAMLAR):
            for m, anahtar in enumerate(("bellek20", "bellek_son")):
                degerler = [bellek_toplami(k[anahtar], alan) / 1024 for k in kosular if k["program"] == ad]
                eksen.scatter([i * 8 + j * 2 + m] * len(degerler), degerler, color=renk[ad],
                              marker="o" if m else "x",
                              label=f"{ad} {PSS_ANI if m == 0 else BOSTA} sn" if i == 0 else None)
    eksen.set_xticks([i * 8 + 2.5 for i in range(len(alanlar))], [e for _, e in alanlar])
    eksen.set_ylabel("MB, tum surecler")
    eksen.legend(fontsize=7)
    fig.tight_layout()
    fig.savefig(os.path.join(DOCS, "olc_bellek.png"), dpi=80)
    plt.close(fig)

    if kopru_sureleri:
        motorlar = sorted({a.split()[0] for a in kopru_sureleri})
        fig, eksenler = plt.subplots(1, len(motorlar), figsize=(5 * len(motorlar), 4), sharey=True, squeeze=False)
        for eksen, motor in zip(eksenler[0], motorlar):
            adlar = [y for y in ("taban",) + KOPRU_YOLLARI if f"{motor} {y}" in kopru_sureleri]
            eksen.boxplot([kopru_sureleri[f"{motor} {y}"] for y in adlar], labels=adlar, showfliers=True)
            eksen.set_yscale("log")
            eksen.set_title(f"kopru gidis-donus: {motor}")
            eksen.tick_params(axis="x", rotation=20)
        eksenler[0][0].set_ylabel("gidis-donus ms (taban: runJavaScript)")
        fig.tight_layout()
        fig.savefig(os.path.join(DOCS, "olc_kopru.png"), dpi=80)
        plt.close(fig)


def main():
    # A TERM ends the runner through its clean-up (the program under test and the ecosystem stop too).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    for ad in ("Nuvra", "ciplak_pencere", "nuvra_devserver", "kopru_gidis_donus", "log_olcum"):
        if not os.access(os.path.join(BIN, ad), os.X_OK):
            hata(f"{BIN}/{ad} yok")
    os.makedirs(CALISMA, exist_ok=True)
    eko = Ekosistem()
    kosular = []
    try:
        for sira in range(TUR):
            # Alternated, and which goes first alternates too, so a drift of the machine's load hits both.
            sirali = [p for p in PROGRAMLAR if GIRISLI or p != "nuvra_giris"]
            for ad in (sirali if sira % 2 == 0 else sirali[::-1]):
                k = kosu(eko, ad, sira)
                print(f"kosu {sira + 1}/{TUR} {ad:6}: yukleme {k['yukleme_ms']:.0f} ms, PSS {k['pss_son_mb']:.0f} MB, "
                      f"USS {bellek_toplami(k['bellek_son'], 'uss') / 1024:.0f} MB, "
                      f"CPU %{k['cpu_toplam']:.2f}, {k['baglam_sn']:.0f} gecis/sn", flush=True)
                kosular.append(k)
    finally:
        eko.durdur()
    kopru_sureleri = kopru()
    log = log_olcum()
    satirlar = tablo(kosular, kopru_sureleri, log)
    cizimler(kosular, kopru_sureleri)
    with open(os.path.join(CALISMA, "sonuc.json"), "w") as f:
        json.dump({"tur": TUR, "bosta_sn": BOSTA, "girisli": GIRISLI, "kosular": kosular, "log_us": log,
                   "tablo": satirlar}, f, indent=1)
    print(f"\nsonuc: {CALISMA}/sonuc.json, cizimler: {DOCS}/olc_cpu.png olc_bellek.png olc_kopru.png")


if __name__ == "__main__":
    main()
