// The window's wiring of the health watchdogs, through the real window on the fake engine: its timers
// reach the watchdogs, and what the watchdogs ask of it reaches its views and controls.

#include "health/SunucuIzleme.h"
#include "shell/SahteMotorluPencere.h"

#include <QGuiApplication>

namespace nuvra::test {
namespace {

class PencereBekcileri : public SahteMotorluPencere {
protected:
    static std::array<TTMSFNCWebBrowser*, 3> Gorunumler(Tf_nuvra_webform& AF) {
        return {AF.wb_nuvra, AF.wb_nuvram, AF.wb_nuvras};
    }
    static void OnPlan(bool AEvet) {
        emit qGuiApp->applicationStateChanged(AEvet ? Qt::ApplicationActive : Qt::ApplicationInactive);
    }
    int LogSay(const QString& AParca) const { return Say(FLog.Satirlar(), AParca); }
};

TEST_F(PencereBekcileri, TheWindowsTimersDriveTheWatchdogs) {
    auto f = Baslat();
    // The first internet pass, before any view navigates, and the native menu's featured-links fetch.
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 2u);
    const std::pair<platform::TZamanlayici*, std::uint32_t> zamanlayicilar[] = {
        {f->net_t, 5000u}, {f->sunucuIzle_t, 20000u}, {f->bosDokHizli_t, 2000u}, {f->cizimBekci_t, 5000u}};
    for (const auto& [t, ms] : zamanlayicilar) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->Enabled());
        EXPECT_EQ(t->Interval(), ms);
    }
    FSaat->Ilerlet(20000 - 50); // 20 s after the window was made
    FSaat->IscileriBirak();
    EXPECT_EQ(ScriptSay(f->wb_nuvram, JsTemasDamgaBetigi()), 1); // the server monitor's slow tick
    EXPECT_EQ(ScriptSay(f->wb_nuvra, JsTemasDamgaBetigi()) + ScriptSay(f->wb_nuvras, JsTemasDamgaBetigi()),
              0);
    for (TTMSFNCWebBrowser* wb : Gorunumler(*f)) {
        // The fast blank-document ticks 4 to 10 and the slow tick each probe once; five-second passes.
        EXPECT_EQ(ScriptSay(wb, u"'QZ_GIZLI'"_s), 8) << wb->objectName().toStdString();
        EXPECT_EQ(ScriptSay(wb, u"window._ot660Raf"_s), 4) << wb->objectName().toStdString();
    }
    EXPECT_EQ(LogSay(u"[OT660-CIZIM] tur=4 "_s), 1);

    // Gone with the window: no tick runs afterwards.
    const int satir = FLog.Satirlar().size();
    f.reset();
    FSaat->Ilerlet(60000);
    EXPECT_EQ(Say(FLog.Satirlar().mid(satir), u"[OT660-CIZIM]"_s), 0);
    EXPECT_EQ(Say(FLog.Satirlar().mid(satir), u"[OT674-YOKLAMA]"_s), 0);
}

TEST_F(PencereBekcileri, TheDrawingWatchdogFollowsTheApplicationStateAndRecoversTheWindow) {
    FKapsam.Servis().Yanitlayici = [](const QString& AScript) -> std::optional<QString> {
        if (AScript.contains(u"window._ot660Raf"_s))
            return u"\"visible|9000\""_s;
        return u"null"_s;
    };
    auto f = Baslat();
    f->sunucuIzle_t->SetEnabled(false);
    f->bosDokHizli_t->SetEnabled(false);
    FSaat->Ilerlet(15000 - 50); // three passes: the second and third strike
    EXPECT_EQ(LogSay(u"WARN - [OT660-CIZIM] tur=3 onplan=True strike=2 "_s), 1);

    OnPlan(false); // the strikes end with the foreground
    FSaat->Ilerlet(5000);
    EXPECT_EQ(LogSay(u"WARN - [OT660-CIZIM] tur=4 onplan=False strike=0 "_s), 1);
    OnPlan(true);
    FSaat->Ilerlet(5000);
    EXPECT_EQ(LogSay(u"WARN - [OT660-CIZIM] tur=5 onplan=True strike=1 "_s), 1);
    EXPECT_EQ(M(f->wb_nuvram).Islemler().count(u"Reload"_s), 0);

    // The native area hidden for two passes: the window shows its chain of parents again.
    f->TabanRect->setVisible(false);
    FSaat->Ilerlet(10000);
    EXPECT_EQ(
        LogSay(u"WARN - [OT666-TABAN] boot emniyet: parent zinciri ZORLANDI (OT666-bekci-native-kurtarma)"_s),
        1);
    EXPECT_TRUE(f->TabanRect->isVisible());
    // Meanwhile the third strike recovered the window: its layout applied again, the messaging view reloaded.
    EXPECT_EQ(LogSay(u"INFO - [OT437b-SIZE/OT660-cizim-kurtarma] navBar Top H=46 + icerikLA Client"_s), 1);
    EXPECT_EQ(M(f->wb_nuvram).Islemler().count(u"Reload"_s), 1);
    EXPECT_EQ(M(f->wb_nuvra).Islemler().count(u"Reload"_s), 0);
}

} // namespace
} // namespace nuvra::test
