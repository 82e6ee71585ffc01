/*
 * Checks how TZamanlayici starts, restarts and stops on top of whichever clock is installed. Most
 * tests use a fixture that installs a virtual clock, so ticks fire inside Ilerlet and their number
 * is exact. The last test installs a clock that merely stores the ticks handed to it and ignores
 * stops, so that outdated ticks can be called by hand. In both cases the clock is in place before
 * a timer is created.
 */
#include "fixtures/SanalZaman.h"
#include "platform/Zaman.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using nuvra::platform::Adim;
using nuvra::platform::TZamanlayici;
using nuvra::platform::ZamanlayiciNo;

namespace {

class TZamanlayiciTest : public ::testing::Test {
protected:
    nuvra::test::SanalZamanKapsami FSaat{0};
    int FSayi = 0;
    Adim Say() {
        return [this] { ++FSayi; };
    }
};

TEST_F(TZamanlayiciTest, DisablingAndEnablingAgainRestartsTheInterval) {
    TZamanlayici t(100, Say());
    t.SetEnabled(true);
    FSaat->Ilerlet(60);
    t.SetEnabled(false);
    t.SetEnabled(true);
    FSaat->Ilerlet(60); // 120 ms since the first start, 60 since the restart
    EXPECT_EQ(FSayi, 0);
    FSaat->Ilerlet(40);
    EXPECT_EQ(FSayi, 1);
}

TEST_F(TZamanlayiciTest, EnablingAnEnabledTimerDoesNotPostponeIt) {
    TZamanlayici t(100, Say());
    t.SetEnabled(true);
    FSaat->Ilerlet(60);
    // Keeps the first start: the tick comes at 100, that is 60 + 40. A restart here would move it
    // to 160.
    t.SetEnabled(true);
    FSaat->Ilerlet(40);
    EXPECT_EQ(FSayi, 1);
}

TEST_F(TZamanlayiciTest, ChangingTheIntervalOfARunningTimerRestartsIt) {
    TZamanlayici t(100, Say());
    t.SetEnabled(true);
    FSaat->Ilerlet(90);
    // Restarts at 90 with the new interval, so the ticks come at 140, 190 and 240.
    t.SetInterval(50);
    FSaat->Ilerlet(49);
    EXPECT_EQ(FSayi, 0);
    FSaat->Ilerlet(1);
    EXPECT_EQ(FSayi, 1);
    FSaat->Ilerlet(100);
    EXPECT_EQ(FSayi, 3);
    EXPECT_EQ(t.Interval(), 50u);
}

TEST_F(TZamanlayiciTest, OneShotDisablesItselfAndCanBeEnabledAgainFromItsHandler) {
    TZamanlayici t(600, {}, true);
    t.SetOnTimer([&] {
        // The timer is already disabled when its handler runs, which is why enabling it there
        // starts a new round. The rounds end at 600, 1200 and 1800.
        EXPECT_FALSE(t.Enabled());
        if (++FSayi < 3)
            t.SetEnabled(true);
    });
    t.SetEnabled(true);
    FSaat->Ilerlet(10'000);
    EXPECT_EQ(FSayi, 3);
    EXPECT_FALSE(t.Enabled());
    EXPECT_EQ(FSaat->BekleyenOlaySayisi(), 0u);
}

TEST_F(TZamanlayiciTest, DisablingInsideItsOwnTickStopsIt) {
    TZamanlayici t(10, {});
    t.SetOnTimer([&] {
        ++FSayi;
        t.SetEnabled(false);
    });
    t.SetEnabled(true);
    FSaat->Ilerlet(100);
    EXPECT_EQ(FSayi, 1);
    EXPECT_EQ(FSaat->BekleyenOlaySayisi(), 0u);
}

TEST_F(TZamanlayiciTest, DestroyingItInsideItsOwnTickIsSafe) {
    auto t = std::make_unique<TZamanlayici>(10, Adim{});
    // Set after construction because the handler needs the pointer that owns the timer.
    t->SetOnTimer([&] {
        ++FSayi;
        // Destroys the timer while its tick is still running, so the counter is raised first and
        // the handler touches nothing afterwards.
        t.reset();
    });
    t->SetEnabled(true);
    FSaat->Ilerlet(100);
    EXPECT_EQ(FSayi, 1);
    EXPECT_EQ(FSaat->BekleyenOlaySayisi(), 0u);
}

TEST_F(TZamanlayiciTest, DestructionStopsTheTimerAndAnIntervalOfZeroNeverFires) {
    {
        TZamanlayici t(10, Say());
        t.SetEnabled(true);
        EXPECT_EQ(FSaat->BekleyenOlaySayisi(), 1u);
    }
    EXPECT_EQ(FSaat->BekleyenOlaySayisi(), 0u);

    TZamanlayici sifir(0, Say());
    sifir.SetEnabled(true);
    // Enabled reports what was asked for, even though an interval of zero produces no ticks.
    EXPECT_TRUE(sifir.Enabled());
    FSaat->Ilerlet(1000);
    EXPECT_EQ(FSayi, 0);
}

// A clock that hands out every tick later, as a queued event loop may after the timer was stopped.
class GecikenSaat : public nuvra::platform::IZaman {
public:
    std::uint64_t Tick64() override { return 0; }
    void AnaKuyruk(Adim) override {}
    void AnaSenkron(Adim) override {}
    ZamanlayiciNo TekSeferlik(std::uint32_t, Adim A) override { return Sakla(std::move(A)); }
    ZamanlayiciNo Periyodik(std::uint32_t, Adim A) override { return Sakla(std::move(A)); }
    // Ignores the stop, so a stored tick can still be called after its timer was stopped.
    void Durdur(ZamanlayiciNo) override {}
    void Gecikmeli(std::uint32_t, Adim) override {}
    std::vector<Adim> FTikler;

private:
    ZamanlayiciNo Sakla(Adim A) {
        FTikler.push_back(std::move(A));
        // The size after the push serves as the number: the first timer gets 1, and 0 is not
        // handed out.
        return FTikler.size();
    }
};

TEST(TZamanlayiciGecikenTik, ATickArrivingAfterStopRestartOrDestructionDoesNothing) {
    GecikenSaat saat;
    nuvra::platform::ZamanAyarla(&saat);
    // Uninstalls the clock even when a failed ASSERT leaves the test early. Declared after the
    // clock, it is destroyed before it.
    struct TGeriAl {
        ~TGeriAl() { nuvra::platform::ZamanAyarla(nullptr); }
    } geriAl;
    int sayi = 0;
    {
        TZamanlayici t(10, [&] { ++sayi; });
        t.SetEnabled(true);
        t.SetEnabled(false);
        t.SetEnabled(true); // a new timer: the first one's tick is stale
        ASSERT_EQ(saat.FTikler.size(), 2u);
        saat.FTikler[0]();
        EXPECT_EQ(sayi, 0);
        saat.FTikler[1]();
        EXPECT_EQ(sayi, 1);
    }
    saat.FTikler[1](); // the owner is gone
    EXPECT_EQ(sayi, 1);
}

} // namespace
