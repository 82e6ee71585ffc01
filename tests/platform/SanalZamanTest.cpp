// The virtual clock is what every timing test below it stands on, so its ordering rules are pinned here.

#include "fixtures/SanalZaman.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using nuvra::test::SanalZaman;

namespace {

// One callback that ran: its label and the virtual time at that moment. The defaulted equality
// lets whole vectors be compared, so one check covers order, times and missing or extra runs.
struct TOlayKaydi {
    std::string Ad;
    std::uint64_t An;
    bool operator==(const TOlayKaydi&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. A failed comparison then prints entries such as P@20.
void PrintTo(const TOlayKaydi& A, std::ostream* AOs) {
    *AOs << A.Ad << "@" << A.An;
}

class SanalZamanTest : public ::testing::Test {
protected:
    SanalZaman FSaat{0};
    std::vector<TOlayKaydi> FKayit;

    // The label is copied into the step, but the time is read when the step runs, so a record
    // shows when it fired and not when it was scheduled. The step holds a pointer to the fixture
    // and must not run after it is gone.
    nuvra::platform::Adim Kaydet(std::string AAd) {
        return [this, AAd] { FKayit.push_back({AAd, FSaat.Simdi()}); };
    }
};

TEST_F(SanalZamanTest, RunsDueEventsInTimeOrderAndTiesInCreationOrder) {
    FSaat.TekSeferlik(30, Kaydet("A"));
    FSaat.Periyodik(20, Kaydet("P"));
    FSaat.TekSeferlik(30, Kaydet("B"));
    // A delayed step shares the tie order with the timers: A, B and D are all due at 30 and run as
    // they were created.
    FSaat.Gecikmeli(30, Kaydet("D"));
    FSaat.TekSeferlik(0, Kaydet("Z"));

    // The end of the advance is included: P fires at 20, 40 and 60, which leaves 80 as its next
    // moment. Z, due at 0, runs although the clock already stands there.
    FSaat.Ilerlet(60);

    const std::vector<TOlayKaydi> beklenen{{"Z", 0},  {"P", 20}, {"A", 30}, {"B", 30},
                                           {"D", 30}, {"P", 40}, {"P", 60}};
    EXPECT_EQ(FKayit, beklenen);
    EXPECT_EQ(FSaat.Simdi(), 60u);
    EXPECT_EQ(FSaat.BekleyenOlaySayisi(), 1u); // only the periodic timer is left
    EXPECT_EQ(FSaat.SonrakiOlay(), std::optional<std::uint64_t>(80));
}

TEST_F(SanalZamanTest, PeriodicTimerFirstFiresAfterOneIntervalThenRepeats) {
    int sayi = 0;
    FSaat.Periyodik(100, [&] { ++sayi; });
    FSaat.Ilerlet(99);
    EXPECT_EQ(sayi, 0);
    FSaat.Ilerlet(1);
    EXPECT_EQ(sayi, 1);
    // The clock goes from 100 to 1100, so ticks at 200, 300 and so on up to 1100 add ten to the
    // first one.
    FSaat.Ilerlet(1000);
    EXPECT_EQ(sayi, 11);
}

TEST_F(SanalZamanTest, StopInsideCallbackEndsTheTimer) {
    int sayi = 0;
    // Captured by reference, because the number is known only once Periyodik returns. The callback
    // first runs inside Ilerlet, when it has been assigned.
    nuvra::platform::ZamanlayiciNo no = 0;
    no = FSaat.Periyodik(10, [&] {
        if (++sayi == 3)
            FSaat.Durdur(no);
    });
    FSaat.Ilerlet(1000);
    EXPECT_EQ(sayi, 3);
    EXPECT_EQ(FSaat.BekleyenOlaySayisi(), 0u);
}

TEST_F(SanalZamanTest, StepStoppingAnotherTimerDueAtTheSameMomentPreventsIt) {
    nuvra::platform::ZamanlayiciNo ikinci = 0;
    // Created before the timer it stops, so that it wins the tie at 10. With the order reversed
    // the other step would already have run.
    FSaat.TekSeferlik(10, [&] {
        FKayit.push_back({"ilk", FSaat.Simdi()});
        FSaat.Durdur(ikinci);
    });
    ikinci = FSaat.TekSeferlik(10, Kaydet("ikinci"));
    FSaat.Ilerlet(20);
    EXPECT_EQ(FKayit, (std::vector<TOlayKaydi>{{"ilk", 10}}));
}

TEST_F(SanalZamanTest, StepsQueuedByATimerRunBeforeLaterTimersAndNewTimersFireInTheSameAdvance) {
    FSaat.TekSeferlik(10, [&] {
        FKayit.push_back({"t10", FSaat.Simdi()});
        // This step takes its turn while the clock still reads 10, ahead of the timer due at 11.
        FSaat.AnaKuyruk(Kaydet("kuyruk"));
        // The delay counts from the moment of the callback, not from the target of the advance: 10
        // + 5 = 15, which is still within 20.
        FSaat.TekSeferlik(5, Kaydet("yeni"));
    });
    FSaat.TekSeferlik(11, Kaydet("t11"));
    FSaat.Ilerlet(20);
    const std::vector<TOlayKaydi> beklenen{{"t10", 10}, {"kuyruk", 10}, {"t11", 11}, {"yeni", 15}};
    EXPECT_EQ(FKayit, beklenen);
}

TEST_F(SanalZamanTest, RunningTheQueueDoesNotMoveTimeNorFireTimers) {
    FSaat.TekSeferlik(0, Kaydet("zamanlayici"));
    FSaat.AnaKuyruk([&] {
        FKayit.push_back({"a", FSaat.Simdi()});
        FSaat.AnaKuyruk(Kaydet("b")); // queued from a queued step: runs in the same call
    });
    // The result counts the steps run, including the one queued meanwhile. The timer due at 0
    // stays pending, since draining the queue is not an advance.
    EXPECT_EQ(FSaat.KuyruguCalistir(), 2u);
    EXPECT_EQ(FKayit, (std::vector<TOlayKaydi>{{"a", 0}, {"b", 0}}));
    EXPECT_EQ(FSaat.BekleyenOlaySayisi(), 1u);
    EXPECT_EQ(FSaat.Bekleyenleri(), 0u);
}

TEST_F(SanalZamanTest, AdvanceUntilStopsAtTheMomentTheConditionHolds) {
    int sayi = 0;
    FSaat.Periyodik(250, [&] { ++sayi; });
    // The fourth tick comes at 4 * 250 = 1000, and the clock stays there instead of going on to
    // the limit.
    EXPECT_TRUE(FSaat.IlerletKadar([&] { return sayi == 4; }, 10'000));
    EXPECT_EQ(FSaat.Simdi(), 1000u);
    // The limit is relative to the current time: a condition that never holds uses up all 100,
    // from 1000 to 1100.
    EXPECT_FALSE(FSaat.IlerletKadar([] { return false; }, 100));
    EXPECT_EQ(FSaat.Simdi(), 1100u);
}

TEST(SanalZamanSarma, TickDifferencesSurviveThe32BitWrap) {
    // Starts 0x1000 ticks before the 32-bit counter wraps. The timer below is due 0x1800 later, at
    // 0x1'0000'0800, so it has to be ordered by the full 64-bit time.
    SanalZaman saat(0xFFFF'F000u);
    const std::uint32_t bas = saat.Tick32();
    bool atesledi = false;
    saat.TekSeferlik(0x1800, [&] { atesledi = true; });

    saat.Ilerlet(0x17FF);
    EXPECT_FALSE(atesledi);
    saat.Ilerlet(1);
    EXPECT_TRUE(atesledi);
    // The advances add up to 0x17FF + 1 + 0x800 = 0x2000, which leaves the 32-bit counter at
    // 0x1000.
    saat.Ilerlet(0x800);

    const std::uint32_t son = saat.Tick32();
    EXPECT_LT(son, bas);                                       // the counter wrapped ...
    EXPECT_EQ(static_cast<std::uint32_t>(son - bas), 0x2000u); // ... and the difference did not
    EXPECT_EQ(saat.Tick64(), 0x1'0000'1000u);
}

TEST(SanalZamanIplik, AnaSenkronFromAWorkerRunsOnTheTestThreadBeforeItReturns) {
    SanalZaman saat;
    const auto testIpligi = std::this_thread::get_id();
    std::thread::id calistigiIplik;
    int deger = 0;
    // Stays -1 until the worker is past AnaSenkron. It is atomic because the test thread polls it
    // while the worker writes; the plain variables above rely on AnaSenkron returning only after
    // its step has run.
    std::atomic<int> isciGordu{-1};

    std::thread isci([&] {
        saat.AnaSenkron([&] {
            calistigiIplik = std::this_thread::get_id();
            deger = 42;
        });
        isciGordu = deger;
    });
    // The worker is blocked until this thread runs its step, so the queue must be served before
    // the join; joining first would deadlock.
    EXPECT_TRUE(saat.BekleVeCalistir([&] { return isciGordu.load() != -1; }));
    isci.join();

    EXPECT_EQ(calistigiIplik, testIpligi);
    EXPECT_EQ(isciGordu.load(), 42);
}

TEST(SanalZamanIplik, AnaSenkronOnTheTestThreadRunsAtOnce) {
    SanalZaman saat;
    bool calisti = false;
    saat.AnaSenkron([&] { calisti = true; });
    EXPECT_TRUE(calisti);
    EXPECT_EQ(saat.KuyrukUzunlugu(), 0u);
}

TEST(SanalZamanIplik, QueuedStepsFromManyWorkersAllRunOnTheTestThread) {
    SanalZaman saat;
    const auto testIpligi = std::this_thread::get_id();
    // A plain int is enough because the increments happen while this thread drains the queue, not
    // on the workers that queue them.
    int sayi = 0;
    bool hepsiTestIpliginde = true;
    std::vector<std::thread> isciler;
    for (int i = 0; i < 4; ++i)
        isciler.emplace_back([&] {
            for (int j = 0; j < 200; ++j)
                saat.AnaKuyruk([&] {
                    ++sayi;
                    hepsiTestIpliginde = hepsiTestIpliginde && std::this_thread::get_id() == testIpligi;
                });
        });
    // Joining first makes sure that all 4 * 200 steps are queued before the single drain counts
    // them.
    for (auto& t : isciler)
        t.join();
    EXPECT_EQ(saat.KuyruguCalistir(), 800u);
    EXPECT_EQ(sayi, 800);
    EXPECT_TRUE(hepsiTestIpliginde);
}

TEST(SanalZamanIplik, DelayFromAWorkerWaitsForVirtualTime) {
    SanalZaman saat(0);
    std::atomic<bool> calisti{false};
    // Joined before time moves, so the delay is registered at 0 and falls due at exactly 2000.
    std::thread([&] { saat.Gecikmeli(2000, [&] { calisti = true; }); }).join();
    saat.Ilerlet(1999);
    EXPECT_FALSE(calisti.load());
    saat.Ilerlet(1);
    EXPECT_TRUE(calisti.load());
}

TEST(SanalZamanIplik, HeldWorkersWaitForTheTestAndRunInTheOrderStarted) {
    SanalZaman saat;
    saat.IscileriTut(true);
    std::vector<int> sira;
    saat.Isci([&] {
        sira.push_back(1);
        saat.Isci([&] { sira.push_back(3); }); // started by a worker: held as well
    });
    saat.Isci([&] { sira.push_back(2); });
    EXPECT_TRUE(sira.empty());
    // Only two so far: the nested worker does not exist until the first one runs. It then goes
    // behind the second, which gives the order 1, 2, 3.
    EXPECT_EQ(saat.TutulanIsciSayisi(), 2u);
    EXPECT_EQ(saat.IscileriCalistir(), 3u);
    EXPECT_EQ(sira, (std::vector<int>{1, 2, 3}));

    saat.Isci([&] { sira.push_back(4); });
    // Drops the held worker without running it, so there is nothing left to run below and the list
    // keeps its three entries.
    saat.IscileriBirak(); // a worker that never comes back
    EXPECT_FALSE(saat.IsciCalistir());
    EXPECT_EQ(sira.size(), 3u);
}

TEST(SanalZamanIplik, WorkersThatAreNotHeldRunOnARealThread) {
    SanalZaman saat;
    const auto testIpligi = std::this_thread::get_id();
    std::atomic<bool> baskaIplikte{false};
    // Not atomic, unlike the flag above: it is set by a queued step and read by the condition,
    // both on the test thread.
    bool geriDondu = false;
    saat.Isci([&] {
        baskaIplikte = std::this_thread::get_id() != testIpligi;
        saat.AnaKuyruk([&] { geriDondu = true; });
    });
    ASSERT_TRUE(saat.BekleVeCalistir([&] { return geriDondu; }));
    EXPECT_TRUE(baskaIplikte.load());
}

TEST(SanalZamanIplik, DestroyingTheClockReleasesABlockedWorkerWithoutRunningItsStep) {
    // The flags and the thread are declared outside the clock's scope because the worker still
    // uses them after the clock is destroyed.
    std::atomic<bool> calisti{false};
    std::atomic<bool> dondu{false};
    std::thread isci;
    {
        SanalZaman saat;
        isci = std::thread([&] {
            saat.AnaSenkron([&] { calisti = true; });
            dondu = true;
        });
        // The worker's step must be queued before the clock goes, or the test proves nothing; the queue is
        // watched, not run.
        const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (saat.KuyrukUzunlugu() == 0 && std::chrono::steady_clock::now() < son)
            std::this_thread::yield();
        EXPECT_EQ(saat.KuyrukUzunlugu(), 1u);
    }
    // Returns only if the clock's destructor let the blocked call go; otherwise the test would
    // hang here.
    isci.join();
    EXPECT_TRUE(dondu.load());
    EXPECT_FALSE(calisti.load());
}

TEST(SanalZamanHata, AStepThatThrowsIsRecordedAndDoesNotStopTheOthers) {
    SanalZaman saat(0);
    saat.HatalariBekle(true);
    bool sonraki = false;
    saat.TekSeferlik(10, [] { throw std::runtime_error("kirik adim"); });
    // Due at the same moment but created later, so it runs after the throwing step and shows that
    // the advance went on.
    saat.TekSeferlik(10, [&] { sonraki = true; });
    saat.Ilerlet(10);
    EXPECT_TRUE(sonraki);
    EXPECT_EQ(saat.Hatalar(), QStringList{QStringLiteral("kirik adim")});
}

TEST(SanalZamanKurulum, InstalledClockIsTheSeamUntilItGoes) {
    auto& gercek = nuvra::platform::Zaman();
    {
        nuvra::test::SanalZamanKapsami kapsam(5);
        EXPECT_EQ(&nuvra::platform::Zaman(), &*kapsam);
        EXPECT_EQ(nuvra::platform::Zaman().Tick64(), 5u);
    }
    EXPECT_EQ(&nuvra::platform::Zaman(), &gercek);
    {
        // Deleted by hand, without ZamanAyarla(nullptr), so that only the destructor can put the
        // former clock back.
        auto* saat = new SanalZaman(7);
        nuvra::platform::ZamanAyarla(saat);
        delete saat; // a forgotten uninstall must not leave a dangling seam
        EXPECT_EQ(&nuvra::platform::Zaman(), &gercek);
    }
}

} // namespace
