// The real clock against a real Qt event loop. Waits are for conditions with generous bounds; durations are
// only checked from below (a timer must not fire early).

#include "fixtures/GeciciLog.h"
#include "fixtures/QtUygulamasi.h"
#include "platform/Zaman.h"

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using nuvra::platform::Zaman;
using nuvra::test::QtUygulamasi;

namespace {

// Every test starts on the real clock with Qt ready, and the test body runs on the thread whose
// event loop serves queued steps and timers.
class GercekZamanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Zaman() is reached globally, so a clock set by an earlier test in the same process would
        // otherwise still serve here.
        nuvra::platform::ZamanAyarla(nullptr);
        QtUygulamasi::Hazirla();
    }
    // Taken while the fixture is constructed, on the thread that also runs the test body.
    const std::thread::id FAnaIplik = std::this_thread::get_id();
};

TEST_F(GercekZamanTest, TicksAreMonotonicAndTheNarrowFormIsTheLowBits) {
    const std::uint64_t a = Zaman().Tick64();
    const std::uint32_t k = Zaman().Tick32();
    const std::uint64_t b = Zaman().Tick64();
    EXPECT_LE(a, b);
    // Unsigned subtraction keeps this right when the low 32 bits wrap between the readings: with a
    // = 0xFFFFFFFE, k = 1 and b = 0x100000003 it compares 3 with 5, where comparing k with a
    // directly would fail.
    EXPECT_LE(static_cast<std::uint32_t>(k - static_cast<std::uint32_t>(a)),
              static_cast<std::uint32_t>(b - a));
}

TEST_F(GercekZamanTest, AStepQueuedFromAWorkerRunsOnTheMainThread) {
    std::atomic<bool> calisti{false};
    std::thread::id iplik;
    std::thread([&] {
        Zaman().AnaKuyruk([&] {
            iplik = std::this_thread::get_id();
            calisti = true;
        });
    }).join();
    // The worker has been joined, but this thread has not yet returned to its event loop, so a
    // queued step cannot have run.
    EXPECT_FALSE(calisti.load()); // queued, not run on the worker
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return calisti.load(); }));
    EXPECT_EQ(iplik, FAnaIplik);
}

TEST_F(GercekZamanTest, AWorkerRunsOffTheMainThreadAndAnExceptionInItIsLoggedNotFatal) {
    nuvra::test::TGeciciLog log;
    std::atomic<bool> bitti{false};
    std::thread::id iplik;
    Zaman().Isci([] { throw std::runtime_error("isci patladi"); });
    Zaman().Isci([&] {
        iplik = std::this_thread::get_id();
        bitti = true;
    });
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return bitti.load(); }));
    EXPECT_NE(iplik, FAnaIplik);
    // Waited for separately, because the two jobs may finish in either order and bitti says
    // nothing about the throwing one.
    EXPECT_TRUE(QtUygulamasi::Bekle([&] {
        return !log.Satirlar().filter(QStringLiteral("[ZAMAN] isci hatasi: isci patladi")).isEmpty();
    }));
}

TEST_F(GercekZamanTest, AnaSenkronFromAWorkerReturnsAfterTheMainThreadRanTheStep) {
    std::thread::id iplik;
    int deger = 0;
    // -1 means the worker has not come back yet; 0 would mean that AnaSenkron returned before the
    // step had set deger.
    std::atomic<int> isciGordu{-1};
    std::thread isci([&] {
        Zaman().AnaSenkron([&] {
            iplik = std::this_thread::get_id();
            deger = 7;
        });
        isciGordu = deger;
    });
    // This thread must handle events while the worker is blocked: joining first would deadlock, as
    // the step needs this thread to run.
    const bool bitti = QtUygulamasi::Bekle([&] { return isciGordu.load() != -1; });
    // Joined before the ASSERT, which leaves the test on failure: destroying a joinable
    // std::thread ends the program.
    isci.join();
    ASSERT_TRUE(bitti);
    EXPECT_EQ(isciGordu.load(), 7);
    EXPECT_EQ(iplik, FAnaIplik);
}

TEST_F(GercekZamanTest, AnaSenkronOnTheMainThreadRunsAtOnce) {
    bool calisti = false;
    Zaman().AnaSenkron([&] { calisti = true; });
    EXPECT_TRUE(calisti);
}

TEST_F(GercekZamanTest, OneShotFiresOnceNotEarlyAndAStoppedOneNeverFires) {
    int sayi = 0;
    bool durdurulanCalisti = false;
    const std::uint64_t bas = Zaman().Tick64();
    std::uint64_t an = 0;
    Zaman().TekSeferlik(20, [&] {
        ++sayi;
        an = Zaman().Tick64();
    });
    // Stopped before the event loop gets a chance to run, so the 10 ms timer must not fire at all.
    Zaman().Durdur(Zaman().TekSeferlik(10, [&] { durdurulanCalisti = true; }));
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return sayi == 1; }));
    EXPECT_GE(an - bas, 15u);

    // A later marker shows that nothing else came in the meantime.
    bool isaret = false;
    Zaman().TekSeferlik(40, [&] { isaret = true; });
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return isaret; }));
    EXPECT_EQ(sayi, 1);
    EXPECT_FALSE(durdurulanCalisti);
}

TEST_F(GercekZamanTest, PeriodicTimerRepeatsUntilStoppedInsideItsOwnCallback) {
    int sayi = 0;
    // Declared first and captured by reference, since the callback needs the number that Periyodik
    // returns only after taking the callback.
    nuvra::platform::ZamanlayiciNo no = 0;
    no = Zaman().Periyodik(5, [&] {
        if (++sayi == 3)
            Zaman().Durdur(no);
    });
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return sayi == 3; }));
    bool isaret = false;
    // Ten periods of 5 ms: a timer still running would raise sayi above 3.
    Zaman().TekSeferlik(50, [&] { isaret = true; });
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return isaret; }));
    EXPECT_EQ(sayi, 3);
}

TEST_F(GercekZamanTest, DelayedStepRunsOnTheMainThreadAfterItsSleep) {
    std::atomic<bool> calisti{false};
    std::thread::id iplik;
    std::uint64_t an = 0;
    const std::uint64_t bas = Zaman().Tick64();
    std::thread([&] {
        Zaman().Gecikmeli(20, [&] {
            iplik = std::this_thread::get_id();
            an = Zaman().Tick64();
            calisti = true;
        });
    }).join();
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return calisti.load(); }));
    EXPECT_EQ(iplik, FAnaIplik);
    EXPECT_GE(an - bas, 20u);
}

// Linux keeps one directory per thread of the process here.
int IplikSayisi() {
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A delayed step is a main-thread timer: fifty long delays, asked for from the main thread and from a worker,
// start no thread that could wake up after the program (and its log) is gone; short ones still run in order.
TEST_F(GercekZamanTest, DelayedStepsStartNoThreadAndRunInTheOrderOfTheirTimes) {
    const int once = IplikSayisi();
    // 86400000 ms is 24 * 60 * 60 * 1000, one day.
    for (int i = 0; i < 25; ++i)
        Zaman().Gecikmeli(86400000, [] { ADD_FAILURE() << "a day-long delay ran"; });
    std::thread([] {
        for (int i = 0; i < 25; ++i)
            Zaman().Gecikmeli(86400000, [] { ADD_FAILURE() << "a day-long delay ran"; });
    }).join();
    std::vector<int> sira;
    Zaman().Gecikmeli(40, [&] { sira.push_back(2); });
    // Asked for second but due first, so {1, 2} shows the order of times, not of requests.
    std::thread([&] { Zaman().Gecikmeli(10, [&] { sira.push_back(1); }); }).join();
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return sira.size() == 2; }));
    EXPECT_EQ(sira, (std::vector<int>{1, 2}));
    // Threads of the engine or the pool may come and go meanwhile; fifty sleepers would not go unseen.
    EXPECT_LT(IplikSayisi() - once, 10);
}

TEST_F(GercekZamanTest, FormTimerRunsOnTheRealClock) {
    int sayi = 0;
    nuvra::platform::TZamanlayici t(5, [&] { ++sayi; });
    t.SetEnabled(true);
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return sayi >= 2; }));
    t.SetEnabled(false);
    // The callback runs on this thread, so no tick can slip in between the stop and this copy.
    const int durdugunda = sayi;
    bool isaret = false;
    Zaman().TekSeferlik(30, [&] { isaret = true; });
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return isaret; }));
    EXPECT_EQ(sayi, durdugunda);
}

} // namespace
