#!/usr/bin/env python3
"""Tests of the side-by-side runner's measuring parts (bench/olc.py) on real processes, and of the bare
baseline program on a real page served on loopback.

    olc_test.py <build/bin/ciplak_pencere>
"""
import http.server
import os
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
import olc  # noqa: E402

CIPLAK = None


class CpuFarki(unittest.TestCase):
    def test_growth_per_kind(self):
        durumlar = [
            # (first snapshot, last snapshot, expected per kind)
            ({1: ("ana", 10)}, {1: ("ana", 15)}, {"ana": 5}),
            # born inside the window: counts from zero
            ({1: ("ana", 10)}, {1: ("ana", 10), 2: ("render", 7)}, {"render": 7}),
            # an id reused by a process of another kind: the new one counts from zero
            ({3: ("render", 100)}, {3: ("gpu", 4)}, {"gpu": 4}),
            # ended inside the window: nothing negative
            ({1: ("ana", 10), 4: ("render", 50)}, {1: ("ana", 10)}, {}),
        ]
        for ilk, son, beklenen in durumlar:
            with self.subTest(ilk=ilk, son=son):
                sonuc = olc.tur_farki(ilk, son, 1.0)
                for t, v in sonuc.items():
                    self.assertEqual(v, beklenen.get(t, 0), t)


class SurecAgaci(unittest.TestCase):
    def test_tree_holds_grandchildren_in_and_outside_the_group_and_nothing_else(self):
        # The root starts a grandchild in its own group and one in a new session (as the engine's zygote
        # does not, but a helper could): both belong to the run; a process beside the run does not.
        kok = subprocess.Popen(["sh", "-c", "sleep 30 & setsid sleep 30 & wait"], start_new_session=True)
        yabanci = subprocess.Popen(["sleep", "30"])
        try:
            son = time.monotonic() + 20
            while time.monotonic() < son and len(olc.surec_agaci(kok.pid)) < 3:
                time.sleep(0.05)
            agac = olc.surec_agaci(kok.pid)
            self.assertEqual(len(agac), 3, agac.keys())
            self.assertIn(kok.pid, agac)
            self.assertNotIn(yabanci.pid, agac)
            self.assertNotIn(os.getpid(), agac)
            self.assertGreater(olc.pss_kb(kok.pid), 0)
            bellek = olc.bellek_anlik(kok.pid)
            self.assertEqual(sum(t["adet"] for t in bellek.values()), 3)
            self.assertGreater(olc.bellek_toplami(bellek, "uss"), 0)
            self.assertGreater(olc.baglam_gecisleri(kok.pid), 0)
        finally:
            for p in olc.surec_agaci(kok.pid):
                try:
                    os.kill(p, 15)
                except ProcessLookupError:
                    pass
            yabanci.kill()
            kok.wait()
            yabanci.wait()

# A process outside the run holding 40 MB that the run's two processes share with it (copy-on-write after
# fork); it prints the run's root and waits for its standard input to close.
PAYLASAN = """
import os, sys, time
m = bytearray(40 << 20)
for i in range(0, len(m), 4096):
    m[i] = 1
kok = os.fork()
if kok == 0:
    if os.fork() == 0:
        time.sleep(60)
        os._exit(0)
    time.sleep(60)
    os._exit(0)
print(kok, flush=True)
sys.stdin.read()
"""


class Bellek(unittest.TestCase):
    def test_pages_shared_inside_count_once_and_pages_shared_outside_count_whole(self):
        if os.geteuid() != 0:
            self.skipTest("the pagemap gives frame numbers to root only")
        disari = subprocess.Popen([sys.executable, "-c", PAYLASAN], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True)
        try:
            kok = int(disari.stdout.readline())
            son = time.monotonic() + 20
            while time.monotonic() < son and len(olc.surec_agaci(kok)) < 2:
                time.sleep(0.05)
            bellek = olc.bellek_anlik(kok)
            self.assertEqual(sum(t["adet"] for t in bellek.values()), 2)
            yalniz = olc.bellek_toplami(bellek, "yalniz") / 1024
            pss = olc.bellek_toplami(bellek, "pss") / 1024
            uss = olc.bellek_toplami(bellek, "uss") / 1024
            # Alone, the run holds the 40 MB once (and the interpreter, shared by its two processes, once).
            self.assertGreaterEqual(yalniz, 40)
            self.assertLess(yalniz, 40 + 25)
            # The kernel gives a third of the shared pages to the process outside.
            self.assertLess(pss, yalniz - 10)
            # Nothing of the 40 MB is private to either process.
            self.assertLess(uss, 20)
        finally:
            for p in list(olc.surec_agaci(disari.pid)):
                if p != disari.pid:
                    try:
                        os.kill(p, 15)
                    except ProcessLookupError:
                        pass
            disari.stdin.close()
            disari.wait()
            disari.stdout.close()


class Sayfa(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        govde = b"<!DOCTYPE html><html><body>ciplak</body></html>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(govde)))
        self.end_headers()
        self.wfile.write(govde)

    def log_message(self, *_):
        pass


class CiplakPencere(unittest.TestCase):
    def calistir(self, urller):
        ortam = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        surec = subprocess.Popen([CIPLAK] + urller, env=ortam, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                 text=True)
        try:
            satir = surec.stdout.readline()  # the first line the program prints is its marker
        finally:
            surec.kill()
            surec.wait()
        return satir.strip()

    def test_marker_after_the_three_pages_and_failure_marker(self):
        sunucu = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Sayfa)
        threading.Thread(target=sunucu.serve_forever, daemon=True).start()
        try:
            kok = f"http://127.0.0.1:{sunucu.server_address[1]}"
            satir = self.calistir([kok + "/a", kok + "/b", kok + "/c"])
            self.assertRegex(satir, r"^UC_SAYFA_YUKLENDI ms=\d+$")
            self.assertGreater(int(satir.split("=")[1]), 0)
            # A port where nothing listens: the third page fails to load.
            bos = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Sayfa)
            kapali = bos.server_address[1]
            bos.server_close()
            self.assertEqual(self.calistir([kok + "/a", kok + "/b", f"http://127.0.0.1:{kapali}/"]),
                             "UC_SAYFA_HATA")
        finally:
            sunucu.shutdown()


if __name__ == "__main__":
    CIPLAK = sys.argv.pop(1)
    unittest.main()
