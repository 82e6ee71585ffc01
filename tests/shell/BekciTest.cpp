// The main window's blank-document and drawing watchdogs over fake engines on virtual time.

#include "shell/SahteMotorluPencere.h"

#include <QGuiApplication>

namespace nuvra {

struct TBekciTestErisimi {
    static void Yokla(Tf_nuvra_webform& AW, int AIdx) { AW.BosDokYokla(AIdx, AW.BekciGorunumu(AIdx)); }
    static void Karar(Tf_nuvra_webform& AW) { AW.BosDokKararVer(); }
    static void CizimTiki(Tf_nuvra_webform& AW) { AW.cizimBekci_tTimer(); }
    static std::int32_t& Sayac(Tf_nuvra_webform& AW, int AIdx) { return AW.FBosDokSayac[AIdx]; }
    static std::int32_t& Cevapsiz(Tf_nuvra_webform& AW, int AIdx) { return AW.FBosDokCevapsiz[AIdx]; }
    static std::uint32_t SonCevap(Tf_nuvra_webform& AW, int AIdx) { return AW.FBosDokSonCevapTick[AIdx]; }
    static std::int32_t HizliTik(Tf_nuvra_webform& AW) { return AW.FBosDokHizliTik; }
    static std::int32_t Tur(Tf_nuvra_webform& AW) { return AW.FCizimTur; }
    static bool Olu(Tf_nuvra_webform& AW) { return AW.FCizimOlu; }
    static std::int32_t Strike(Tf_nuvra_webform& AW) { return AW.FCizimStrike; }
    static const QString& SonOlcum(Tf_nuvra_webform& AW) { return AW.FCizimSonOlcum; }
    static bool OnPlanda(Tf_nuvra_webform& AW) { return AW.FOnPlanda; }
    static int NativeStrike(Tf_nuvra_webform& AW) { return AW.FTabanNativeStrike; }
    static int SplashStrike(Tf_nuvra_webform& AW) { return AW.FOturum->SplashStrike(); }
    static void SplashYokla(Tf_nuvra_webform& AW) { AW.NuvrasSplashKontrol(QStringLiteral("bekci"), 4); }
};

namespace test {
namespace {

using E = TBekciTestErisimi;

class Bekci : public SahteMotorluPencere {
protected:
    // A started window whose watchdog timers are stopped (tests drive or restart the one they look at);
    // the server monitor's tick, which also drives the blank-document watchdog, is kept out of the counts.
    std::unique_ptr<Tf_nuvra_webform> Ac() {
        auto f = Baslat();
        f->sunucuIzle_t->SetEnabled(false);
        f->bosDokHizli_t->SetEnabled(false);
        f->cizimBekci_t->SetEnabled(false);
        for (int i = 0; i < 3; ++i)
            M(Wb(*f, i)).Yanitlayici = [this, i](const QString& AScript) -> std::optional<QString> {
                if (AScript.contains(u"'QZ_GIZLI'"_s))
                    return FBos[i];
                if (AScript.contains(u"window._ot660Raf"_s))
                    return FCizim[i];
                if (AScript.contains(u"_nuvraSplashS"_s))
                    return FSplash;
                return u"null"_s;
            };
        return f;
    }
    static TTMSFNCWebBrowser* Wb(Tf_nuvra_webform& AF, int AIdx) {
        return std::array{AF.wb_nuvra, AF.wb_nuvram, AF.wb_nuvras}[AIdx];
    }
    static int ReloadSay(TTMSFNCWebBrowser* AWb) { return M(AWb).Islemler().count(u"Reload"_s); }
    static int BosProbeSay(TTMSFNCWebBrowser* AWb) { return ScriptSay(AWb, u"'QZ_GIZLI'"_s); }
    static void OnPlan(bool AEvet) {
        emit qGuiApp->applicationStateChanged(AEvet ? Qt::ApplicationActive : Qt::ApplicationInactive);
    }
    QStringList Satirlar() const { return FLog.Satirlar(); }
    int LogSay(const QString& AParca) const { return Say(Satirlar(), AParca); }
    // Three blank answers in a row from view AIdx.
    void UcBos(Tf_nuvra_webform& AF, int AIdx) {
        FBos[AIdx] = u"\"QZ_BOS\""_s;
        for (int n = 0; n < 3; ++n)
            E::Yokla(AF, AIdx);
        FBos[AIdx] = u"\"QZ_DOLU\""_s;
    }

    // The probes' answers per view; std::nullopt holds the probe (an unanswering renderer).
    std::array<std::optional<QString>, 3> FBos{u"\"QZ_DOLU\""_s, u"\"QZ_DOLU\""_s, u"\"QZ_DOLU\""_s};
    std::array<std::optional<QString>, 3> FCizim{u"\"kuruldu\""_s, u"\"kuruldu\""_s, u"\"kuruldu\""_s};
    std::optional<QString> FSplash = u"0"_s;
};

// ---- blank-document watchdog ----

TEST_F(Bekci, AnswersMoveTheBlankCounter) {
    auto f = Ac();
    FBos[1] = std::nullopt;
    E::Yokla(*f, 1);
    E::Yokla(*f, 1);
    EXPECT_EQ(E::Cevapsiz(*f, 1), 2);
    EXPECT_EQ(E::SonCevap(*f, 1), 0u);

    FSaat->Ilerlet(700);
    M(f->wb_nuvram).ScriptiTamamla(u"\"QZ_BOS\""_s); // the first probe answers: the second is handed down
    EXPECT_EQ(E::Cevapsiz(*f, 1), 0);
    EXPECT_EQ(E::SonCevap(*f, 1), static_cast<std::uint32_t>(FSaat->Simdi()));
    EXPECT_EQ(E::Sayac(*f, 1), 1);
    M(f->wb_nuvram).ScriptiTamamla(u""_s); // a failed script counts as blank
    EXPECT_EQ(E::Sayac(*f, 1), 2);
    M(f->wb_nuvram).ScriptiTamamla(); // nothing held any more
    EXPECT_EQ(E::Sayac(*f, 1), 2);

    // A background document is not blank, whatever its body holds; nor is one with content.
    for (const QString& saglam : {u"\"QZ_GIZLI\""_s, u"\"QZ_DOLU\""_s}) {
        FBos[1] = u"\"QZ_BOS\""_s;
        E::Yokla(*f, 1);
        EXPECT_GE(E::Sayac(*f, 1), 1);
        FBos[1] = saglam;
        E::Yokla(*f, 1);
        EXPECT_EQ(E::Sayac(*f, 1), 0) << saglam.toStdString();
    }
}

TEST_F(Bekci, ThreeBlankAnswersReloadAtTheNextDecisionOutsideTheCooldowns) {
    const struct {
        const char* Ad;
        int IlkGorunum; // reloaded first, then view 1 shows three blanks after AraMs
        std::uint32_t AraMs;
        bool Reload;
        bool AtlandiSatiri;
    } durumlar[] = {
        {"another view 29999 ms ago", 0, 29999, false, true},
        {"another view 30000 ms ago", 0, 30000, true, false},
        {"this view 299999 ms ago", 1, 299999, false, false},
        {"this view 300000 ms ago", 1, 300000, true, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        auto f = Ac();
        const int bas = Satirlar().size();
        UcBos(*f, d.IlkGorunum);
        E::Karar(*f);
        EXPECT_EQ(ReloadSay(Wb(*f, d.IlkGorunum)), 1);
        EXPECT_EQ(Satirlar().mid(bas).filter(u"[OT644-BOSDOK]"_s),
                  QStringList{u"WARN - [OT644-BOSDOK] webview#%1 -> Reload  (sebep: ACIK-BOS x3)"_s.arg(
                      d.IlkGorunum)});
        EXPECT_EQ(E::Sayac(*f, d.IlkGorunum), 0);

        FSaat->Ilerlet(d.AraMs);
        UcBos(*f, 1);
        const int once = Satirlar().size();
        E::Karar(*f);
        EXPECT_EQ(ReloadSay(f->wb_nuvram), (d.IlkGorunum == 1 ? 1 : 0) + (d.Reload ? 1 : 0));
        EXPECT_EQ(Say(Satirlar().mid(once),
                      u"WARN - [OT644-BOSDOK] webview#1 reload ATLANDI (genel cooldown - toplu "
                      u"reload yasagi)"_s),
                  d.AtlandiSatiri ? 1 : 0);
        EXPECT_EQ(Say(Satirlar().mid(once), u"[OT644-BOSDOK]"_s), d.Reload || d.AtlandiSatiri ? 1 : 0);
        EXPECT_EQ(E::Sayac(*f, 1), d.Reload ? 0 : 3);
        if (!d.Reload) {
            // The counters were left alone: the next decision after the cooldown reloads.
            FSaat->Ilerlet(1);
            E::Karar(*f);
            EXPECT_EQ(ReloadSay(f->wb_nuvram), d.IlkGorunum == 1 ? 2 : 1);
            EXPECT_EQ(E::Sayac(*f, 1), 0);
        }
    }
}

TEST_F(Bekci, SilentViewIsReloadedOnlyWithASiblingWitness) {
    // The fast timer drives the rounds: decide, then probe views 0, 1, 2.
    const struct {
        const char* Ad;
        std::array<bool, 3> Cevaplar; // which views answer their probes
        int Reloadlanan;
        int ReloadTiki;
        QString ReloadSatiri;
        QString MesgulSatiri;
    } durumlar[] = {
        {"home answers",
         {true, false, true},
         1,
         14,
         u"WARN - [OT644-BOSDOK] webview#1 -> Reload  (sebep: SESSIZ x10 + kardes SAHIT (render ayakta))"_s,
         {}},
        {"nobody answers",
         {false, false, false},
         0,
         34,
         u"WARN - [OT644-BOSDOK] webview#0 -> Reload  (sebep: SAHITSIZ-UZADI x30 (yalniz aktif sekme))"_s,
         u"WARN - [OT644-BOSDOK] MESGUL: webview#0 x10 sessiz ama KARDES SAHIT YOK -> render doygun kabul "
         u"edildi, "
         u"reload ERTELENDI"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        auto f = Ac();
        ASSERT_EQ(f->AktifTab(), 0);
        for (int i = 0; i < 3; ++i)
            FBos[i] = d.Cevaplar[i] ? std::optional<QString>(u"\"QZ_DOLU\""_s) : std::nullopt;
        const int bas = Satirlar().size();
        f->bosDokHizli_t->SetEnabled(true);
        auto reloadlar = [&] {
            return ReloadSay(f->wb_nuvra) + ReloadSay(f->wb_nuvram) + ReloadSay(f->wb_nuvras);
        };
        ASSERT_TRUE(FSaat->IlerletKadar([&] { return reloadlar() > 0; }, 200000));
        EXPECT_EQ(E::HizliTik(*f), d.ReloadTiki);
        EXPECT_EQ(ReloadSay(Wb(*f, d.Reloadlanan)), 1);
        const QStringList satirlar = Satirlar().mid(bas);
        EXPECT_EQ(Say(satirlar, d.ReloadSatiri), 1);
        if (!d.MesgulSatiri.isEmpty()) {
            EXPECT_EQ(Say(satirlar, d.MesgulSatiri), 1);
            EXPECT_EQ(Say(satirlar, u"MESGUL: webview#0 x29 "_s), 1); // every decision until the 30th
        } else {
            EXPECT_EQ(Say(satirlar, u"MESGUL"_s), 0);
        }
        // To the end of the fast phase nothing else is reloaded: the other silent views are not active.
        ASSERT_TRUE(FSaat->IlerletKadar([&] { return !f->bosDokHizli_t->Enabled(); }, 200000));
        EXPECT_EQ(reloadlar(), 1);
    }
}

TEST_F(Bekci, FastTimerProbesFromItsFourthTickAndStopsAfterItsFortyFirst) {
    auto f = Ac();
    f->bosDokHizli_t->SetEnabled(true);
    ASSERT_TRUE(FSaat->IlerletKadar([&] { return E::HizliTik(*f) == 3; }, 10000));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BosProbeSay(Wb(*f, i)), 0);
    ASSERT_TRUE(FSaat->IlerletKadar([&] { return E::HizliTik(*f) == 4; }, 10000));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BosProbeSay(Wb(*f, i)), 1);
    ASSERT_TRUE(FSaat->IlerletKadar([&] { return E::HizliTik(*f) == 41; }, 100000));
    EXPECT_FALSE(f->bosDokHizli_t->Enabled());
    FSaat->Ilerlet(200000);
    EXPECT_EQ(E::HizliTik(*f), 41);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BosProbeSay(Wb(*f, i)), 37);
}

// ---- drawing watchdog ----

TEST_F(Bekci, DrawingAnswersOfAPass) {
    auto f = Ac();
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
        E::CizimTiki(*f);
        ++tur;
        EXPECT_EQ(E::Tur(*f), tur);
        EXPECT_EQ(E::Olu(*f), t.Olu);
        EXPECT_EQ(E::SonOlcum(*f), t.Olcum);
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
    E::CizimTiki(*f);
    EXPECT_EQ(
        LogSay(u"WARN - [OT660-CIZIM] tur=4 onplan=True strike=0 son=[0:kuruldu 1:kuruldu 2:kuruldu ]"_s), 1);
}

TEST_F(Bekci, AnswersOfAnOlderPassAreIgnored) {
    auto f = Ac();
    FCizim[2] = std::nullopt;
    E::CizimTiki(*f); // pass 1: the social view's probe is held
    E::CizimTiki(*f); // pass 2: its new probe waits behind the held one
    M(f->wb_nuvras).ScriptiTamamla(u"\"visible|9000\""_s);
    EXPECT_FALSE(E::Olu(*f));
    EXPECT_EQ(E::SonOlcum(*f), u"0:kuruldu 1:kuruldu "_s);
    EXPECT_EQ(LogSay(u"CIZMIYOR"_s), 0);
    // The probe of the current pass counts.
    M(f->wb_nuvras).ScriptiTamamla(u"\"visible|9000\""_s);
    EXPECT_TRUE(E::Olu(*f));
    EXPECT_EQ(E::SonOlcum(*f), u"0:kuruldu 1:kuruldu 2:visible|9000 "_s);
    EXPECT_EQ(LogSay(u"WARN - [OT660-CIZIM] webview#2 GORUNUR ama rAF 9000 ms sessiz -> CIZMIYOR"_s), 1);
}

TEST_F(Bekci, LeavingTheForegroundResetsTheStrikes) {
    // Passes in the background between two strikes and the next one.
    for (int arkaTurlar : {0, 1}) {
        SCOPED_TRACE(arkaTurlar);
        auto f = Ac();
        const int bas = Satirlar().size();
        FCizim = {u"\"visible|9000\""_s, u"\"visible|9000\""_s, u"\"visible|9000\""_s};
        for (int n = 0; n < 3; ++n)
            E::CizimTiki(*f);
        ASSERT_EQ(E::Strike(*f), 2);
        OnPlan(false);
        EXPECT_FALSE(E::OnPlanda(*f));
        EXPECT_EQ(E::Strike(*f), 0);
        for (int n = 0; n < arkaTurlar; ++n) {
            const int once = Satirlar().size();
            E::CizimTiki(*f);
            EXPECT_EQ(Say(Satirlar().mid(once), u"onplan=False strike=0 son=[0:visible|9000 "_s), 1);
        }
        OnPlan(true);
        EXPECT_TRUE(E::OnPlanda(*f));
        E::CizimTiki(*f);
        EXPECT_EQ(E::Strike(*f), 1);
        E::CizimTiki(*f);
        EXPECT_EQ(E::Strike(*f), 2);
        EXPECT_EQ(Say(Satirlar().mid(bas), u"CIZIM DURDU"_s), 0);
        EXPECT_EQ(ReloadSay(f->wb_nuvram), 0);
        E::CizimTiki(*f); // the third strike in a row recovers
        EXPECT_EQ(Say(Satirlar().mid(bas), u"CIZIM DURDU"_s), 1);
        EXPECT_EQ(ReloadSay(f->wb_nuvram), 1);
    }
}

TEST_F(Bekci, RecoveryAfterThreeStalledPassesAtMostEveryTenMinutes) {
    auto f = Ac();
    FCizim = {u"\"visible|100\""_s, u"\"visible|7000\""_s, u"\"hidden|100\""_s};
    const int bas = Satirlar().size();
    f->cizimBekci_t->SetEnabled(true);
    ASSERT_TRUE(FSaat->IlerletKadar([&] { return ReloadSay(f->wb_nuvram) == 1; }, 60000));
    const std::uint64_t ilk = FSaat->Simdi();
    EXPECT_EQ(E::Tur(*f), 4); // pass 1 measures; 2, 3 and 4 strike
    EXPECT_EQ(E::Strike(*f), 0);
    QStringList kurtarma = Satirlar().mid(bas).filter(
        QRegularExpression(u"\\[OT660-CIZIM\\] (⚠|kurtarma)|\\[OT437b-SIZE/OT660-cizim"_s));
    EXPECT_EQ(kurtarma,
              (QStringList{u"WARN - [OT660-CIZIM] ⚠ CIZIM DURDU -> kurtarma uygulaniyor"_s,
                           u"INFO - [OT437b-SIZE/OT660-cizim-kurtarma] navBar Top H=46 + icerikLA Client"_s,
                           u"WARN - [OT660-CIZIM] kurtarma uygulandi (Visible+boyut+Invalidate+Reload)"_s}));
    for (int i : {0, 2})
        EXPECT_EQ(ReloadSay(Wb(*f, i)), 0);

    // Three more stalled passes within the ten minutes: skipped, and the count starts again.
    ASSERT_TRUE(FSaat->IlerletKadar(
        [&] { return LogSay(u"WARN - [OT660-CIZIM] kurtarma cooldown icinde -> atlandi"_s) == 1; }, 60000));
    EXPECT_EQ(E::Tur(*f), 7);
    EXPECT_EQ(E::Strike(*f), 0);
    EXPECT_EQ(ReloadSay(f->wb_nuvram), 1);
    FSaat->Ilerlet(5000);
    EXPECT_EQ(E::Strike(*f), 1);

    // Once ten minutes have passed, the next third strike recovers again.
    ASSERT_TRUE(FSaat->IlerletKadar([&] { return ReloadSay(f->wb_nuvram) == 2; }, 700000));
    EXPECT_GE(FSaat->Simdi() - ilk, 600000u);
    EXPECT_LT(FSaat->Simdi() - ilk, 600000u + 3 * 5000u);
    EXPECT_EQ(LogSay(u"CIZIM DURDU"_s), 2);
}

TEST_F(Bekci, TwoPassesWithTheNativeAreaInvisibleForceTheParentChain) {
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
        auto f = Ac();
        const int bas = Satirlar().size();
        int strike = 0;
        for (const auto& [gizli, onPlan] : d.Turlar) {
            f->TabanRect->setVisible(!gizli);
            OnPlan(onPlan);
            const int once = Satirlar().size();
            E::CizimTiki(*f);
            strike = gizli && onPlan ? strike + 1 : 0;
            const QStringList satirlar = Satirlar().mid(once).filter(u"NATIVE gorunmez"_s);
            if (strike > 0)
                EXPECT_EQ(
                    satirlar,
                    QStringList{u"WARN - [OT666-TABAN] bekci: NATIVE gorunmez (strike=%1)"_s.arg(strike)});
            else
                EXPECT_TRUE(satirlar.isEmpty());
        }
        OnPlan(true);
        EXPECT_EQ(E::NativeStrike(*f), d.SonStrike);
        EXPECT_EQ(f->TabanRect->isVisible(), d.Zorlandi);
        EXPECT_EQ(Say(Satirlar().mid(bas), u"WARN - [OT666-TABAN] boot emniyet: parent zinciri ZORLANDI "
                                           u"(OT666-bekci-native-kurtarma)"_s),
                  d.Zorlandi ? 1 : 0);
    }
}

TEST_F(Bekci, SocialSplashIsCheckedOnlyInTheForegroundOnTheSocialTab) {
    MatrixGlobal().PellanAccessToken = u"jwt"_s;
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
        auto f = Ac();
        M(f->wb_nuvras).GezinmeTamam(kSplash); // the social view is on its way to its content
        FSaat->Ilerlet(20000);
        f->TabGec(d.Tab);
        OnPlan(d.OnPlanda);
        FSplash = u"1"_s; // still on the splash page
        E::SplashYokla(*f); // two positive probes so far
        E::SplashYokla(*f);
        ASSERT_EQ(E::SplashStrike(*f), 2);
        const int probe = ScriptSay(f->wb_nuvras, u"_nuvraSplashS"_s);
        const int bas = Satirlar().size();
        E::CizimTiki(*f);
        EXPECT_EQ(ScriptSay(f->wb_nuvras, u"_nuvraSplashS"_s), probe + (d.Yoklandi ? 1 : 0));
        EXPECT_EQ(E::SplashStrike(*f), d.Yoklandi ? 3 : 0);
        EXPECT_EQ(Say(Satirlar().mid(bas),
                      u"WARN - [OT667-SPLASH] NuvraS hala SPLASH iceriginde (strike=3/4, bekci)"_s),
                  d.Yoklandi ? 1 : 0);
        OnPlan(true);
    }
}

} // namespace
} // namespace test
} // namespace nuvra
