// The drawing watchdog against a fake window on virtual time: three views on the fake engine whose frame
// probes answer as each case says; the fake window records the recoveries it is asked for.

#include "health/BekciOrtami.h"

#include <QRegularExpression>

namespace nuvra::test {
namespace {

class Cizim : public BekciOrtami {
protected:
    void SetUp() override {
        BekciOrtami::SetUp();
        for (int i = 0; i < 3; ++i)
            M(i).Yanitlayici = [this, i](const QString& AScript) -> std::optional<QString> {
                if (AScript.contains(u"window._ot660Raf"_s))
                    return FCizim[i];
                return u"null"_s;
            };
    }
    int CagriSay(const QString& ACagri) const { return static_cast<int>(FPencere.Cagrilar.count(ACagri)); }

    // The probes' answers per view; std::nullopt holds the probe.
    std::array<std::optional<QString>, 3> FCizim{u"\"kuruldu\""_s, u"\"kuruldu\""_s, u"\"kuruldu\""_s};
    TCizimBekcisi FBekci{FPencere};
};

TEST_F(Cizim, DrawingAnswersOfAPass) {
    const struct {
        std::array<QString, 3> Cevaplar;
        bool Olu;
        QString Olcum;
    } turlar[] = {
        {{u"\"kuruldu\""_s, u"\"hidden|9000\""_s, u"\"visible|6000\""_s},
         false,
         u"0:kuruldu 1:hidden|9000 2:visible|6000 "_s},
        {{u"\"visible|12\""_s, u"\"visible|6001\""_s, u"\"hata\""_s},
         true,
         u"0:visible|12 1:visible|6001 2:hata "_s},
        {{u"\"kuruldu\""_s, u"\"kuruldu\""_s, u"\"kuruldu\""_s}, false, u"0:kuruldu 1:kuruldu 2:kuruldu "_s},
    };
    int tur = 0;
    for (const auto& t : turlar) {
        SCOPED_TRACE(t.Olcum.toStdString());
        for (int i = 0; i < 3; ++i)
            FCizim[i] = t.Cevaplar[i];
        const int bas = Satirlar().size();
        FBekci.Tik();
        ++tur;
        EXPECT_EQ(FBekci.Tur(), tur);
        EXPECT_EQ(FBekci.Olu(), t.Olu);
        EXPECT_EQ(FBekci.SonOlcum(), t.Olcum);
        EXPECT_EQ(Say(Satirlar().mid(bas),
                      u"WARN - [OT660-CIZIM] webview#1 GORUNUR ama rAF 6001 ms sessiz -> CIZMIYOR"_s),
                  t.Olu ? 1 : 0);
        EXPECT_EQ(Say(Satirlar().mid(bas), u"CIZMIYOR"_s), t.Olu ? 1 : 0);
    }
    // Each tick logs the answers of the pass before it.
    const QStringList satirlar = Satirlar();
    EXPECT_EQ(Say(satirlar, u"WARN - [OT660-CIZIM] tur=1 onplan=True strike=0 son=[]"_s), 1);
    EXPECT_EQ(Say(satirlar, u"WARN - [OT660-CIZIM] tur=2 onplan=True strike=0 son=[0:kuruldu 1:hidden|9000 "
                            u"2:visible|6000 ]"_s),
              1);
    EXPECT_EQ(
        LogSay(
            u"WARN - [OT660-CIZIM] tur=3 onplan=True strike=1 son=[0:visible|12 1:visible|6001 2:hata ]"_s),
        1);
    // A pass without a stalled view ends the strikes.
    FBekci.Tik();
    EXPECT_EQ(
        LogSay(u"WARN - [OT660-CIZIM] tur=4 onplan=True strike=0 son=[0:kuruldu 1:kuruldu 2:kuruldu ]"_s), 1);
    // Every pass keeps the views visible.
    EXPECT_EQ(CagriSay(u"Gorunurluk cizim-bekci"_s), 4);
}

TEST_F(Cizim, AnswersOfAnOlderPassAreIgnored) {
    FCizim[2] = std::nullopt;
    FBekci.Tik(); // pass 1: the social view's probe is held
    FBekci.Tik(); // pass 2: its new probe waits behind the held one
    M(2).ScriptiTamamla(u"\"visible|9000\""_s);
    EXPECT_FALSE(FBekci.Olu());
    EXPECT_EQ(FBekci.SonOlcum(), u"0:kuruldu 1:kuruldu "_s);
    EXPECT_EQ(LogSay(u"CIZMIYOR"_s), 0);
    // The probe of the current pass counts.
    M(2).ScriptiTamamla(u"\"visible|9000\""_s);
    EXPECT_TRUE(FBekci.Olu());
    EXPECT_EQ(FBekci.SonOlcum(), u"0:kuruldu 1:kuruldu 2:visible|9000 "_s);
    EXPECT_EQ(LogSay(u"WARN - [OT660-CIZIM] webview#2 GORUNUR ama rAF 9000 ms sessiz -> CIZMIYOR"_s), 1);
}

TEST_F(Cizim, LeavingTheForegroundResetsTheStrikes) {
    // Passes in the background between two strikes and the next one.
    for (int arkaTurlar : {0, 1}) {
        SCOPED_TRACE(arkaTurlar);
        TCizimBekcisi b(FPencere);
        const int reload = ReloadSay(1);
        const int bas = Satirlar().size();
        FCizim = {u"\"visible|9000\""_s, u"\"visible|9000\""_s, u"\"visible|9000\""_s};
        for (int n = 0; n < 3; ++n)
            b.Tik();
        ASSERT_EQ(b.Strike(), 2);
        FPencere.Onde = false; // as the window does when the application becomes inactive
        b.ArkaPlanaGecti();
        EXPECT_EQ(b.Strike(), 0);
        for (int n = 0; n < arkaTurlar; ++n) {
            const int once = Satirlar().size();
            b.Tik();
            EXPECT_EQ(Say(Satirlar().mid(once), u"onplan=False strike=0 son=[0:visible|9000 "_s), 1);
        }
        FPencere.Onde = true;
        b.Tik();
        EXPECT_EQ(b.Strike(), 1);
        b.Tik();
        EXPECT_EQ(b.Strike(), 2);
        EXPECT_EQ(Say(Satirlar().mid(bas), u"CIZIM DURDU"_s), 0);
        EXPECT_EQ(ReloadSay(1) - reload, 0);
        b.Tik(); // the third strike in a row recovers
        EXPECT_EQ(Say(Satirlar().mid(bas), u"CIZIM DURDU"_s), 1);
        EXPECT_EQ(ReloadSay(1) - reload, 1);
    }
}

TEST_F(Cizim, RecoveryAfterThreeStalledPassesAtMostEveryTenMinutes) {
    FCizim = {u"\"visible|100\""_s, u"\"visible|7000\""_s, u"\"hidden|100\""_s};
    const int bas = Satirlar().size();
    FBekci.Baslat();
    ASSERT_TRUE(FSaat->IlerletKadar([&] { return ReloadSay(1) == 1; }, 60000));
    const std::uint64_t ilk = FSaat->Simdi();
    EXPECT_EQ(FBekci.Tur(), 4); // pass 1 measures; 2, 3 and 4 strike
    EXPECT_EQ(FBekci.Strike(), 0);
    const QStringList kurtarma =
        Satirlar().mid(bas).filter(QRegularExpression(u"\\[OT660-CIZIM\\] (⚠|kurtarma)"_s));
    EXPECT_EQ(kurtarma,
              (QStringList{u"WARN - [OT660-CIZIM] ⚠ CIZIM DURDU -> kurtarma uygulaniyor"_s,
                           u"WARN - [OT660-CIZIM] kurtarma uygulandi (Visible+boyut+Invalidate+Reload)"_s}));
    // Stage 1 asks the window for visible views and a fresh layout, stage 2 reloads the messaging view.
    const QStringList asama1 = {u"Gorunurluk OT660-cizim-kurtarma"_s, u"Yerlesim OT660-cizim-kurtarma"_s};
    const qsizetype i = FPencere.Cagrilar.indexOf(asama1[0]);
    ASSERT_GE(i, 0);
    EXPECT_EQ(FPencere.Cagrilar.mid(i, 3), asama1 + QStringList{u"Gorunurluk cizim-bekci"_s});
    for (int g : {0, 2})
        EXPECT_EQ(ReloadSay(g), 0);

    // Three more stalled passes within the ten minutes: skipped, and the count starts again.
    ASSERT_TRUE(FSaat->IlerletKadar(
        [&] { return LogSay(u"WARN - [OT660-CIZIM] kurtarma cooldown icinde -> atlandi"_s) == 1; }, 60000));
    EXPECT_EQ(FBekci.Tur(), 7);
    EXPECT_EQ(FBekci.Strike(), 0);
    EXPECT_EQ(ReloadSay(1), 1);
    EXPECT_EQ(CagriSay(asama1[1]), 1);
    FSaat->Ilerlet(5000);
    EXPECT_EQ(FBekci.Strike(), 1);

    // Once ten minutes have passed, the next third strike recovers again.
    ASSERT_TRUE(FSaat->IlerletKadar([&] { return ReloadSay(1) == 2; }, 700000));
    EXPECT_GE(FSaat->Simdi() - ilk, 600000u);
    EXPECT_LT(FSaat->Simdi() - ilk, 600000u + 3 * 5000u);
    EXPECT_EQ(LogSay(u"CIZIM DURDU"_s), 2);
    EXPECT_EQ(CagriSay(asama1[1]), 2);
}

TEST_F(Cizim, TwoPassesWithTheNativeAreaInvisibleForceTheParentChain) {
    const struct {
        const char* Ad;
        std::vector<std::pair<bool, bool>> Turlar; // per pass: the area is hidden, in the foreground
        bool Zorlandi;
        int SonStrike;
    } durumlar[] = {
        {"one pass", {{true, true}}, false, 1},
        {"two passes", {{true, true}, {true, true}}, true, 0},
        {"visible in between", {{true, true}, {false, true}, {true, true}}, false, 1},
        {"background in between", {{true, true}, {true, false}, {true, true}}, false, 1},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        TCizimBekcisi b(FPencere);
        FPencere.Cagrilar.clear();
        int strike = 0;
        for (const auto& [gizli, onPlan] : d.Turlar) {
            FPencere.NativeGizli = gizli;
            FPencere.Onde = onPlan;
            const int once = Satirlar().size();
            b.Tik();
            strike = gizli && onPlan ? strike + 1 : 0;
            const QStringList satirlar = Satirlar().mid(once).filter(u"NATIVE gorunmez"_s);
            if (strike > 0)
                EXPECT_EQ(
                    satirlar,
                    QStringList{u"WARN - [OT666-TABAN] bekci: NATIVE gorunmez (strike=%1)"_s.arg(strike)});
            else
                EXPECT_TRUE(satirlar.isEmpty());
        }
        FPencere.Onde = true;
        EXPECT_EQ(b.NativeStrike(), d.SonStrike);
        EXPECT_EQ(CagriSay(u"Zorla OT666-bekci-native-kurtarma"_s), d.Zorlandi ? 1 : 0);
    }
}

TEST_F(Cizim, SocialSplashIsCheckedOnlyInTheForegroundOnTheSocialTab) {
    const struct {
        const char* Ad;
        int Tab;
        bool OnPlanda;
        bool Yoklandi;
    } durumlar[] = {
        {"social tab", 2, true, true},
        {"messaging tab", 1, true, false},
        {"social tab in the background", 2, false, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        FPencere.Sekme = d.Tab;
        FPencere.Onde = d.OnPlanda;
        FPencere.Cagrilar.clear();
        FBekci.Tik();
        EXPECT_EQ(CagriSay(u"Splash bekci 4"_s), d.Yoklandi ? 1 : 0);
        EXPECT_EQ(CagriSay(u"SplashSifirla"_s), d.Yoklandi ? 0 : 1);
    }
}

} // namespace
} // namespace nuvra::test
