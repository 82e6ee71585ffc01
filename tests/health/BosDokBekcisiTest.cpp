// The blank-document watchdog against a fake window on virtual time: three views on the fake engine whose
// probes answer as each case says.

#include "health/BekciOrtami.h"

namespace nuvra::test {
namespace {

class BosDok : public BekciOrtami {
protected:
    void SetUp() override {
        BekciOrtami::SetUp();
        for (int i = 0; i < 3; ++i)
            M(i).Yanitlayici = [this, i](const QString& AScript) -> std::optional<QString> {
                if (AScript.contains(u"'QZ_GIZLI'"_s))
                    return FBos[i];
                return u"null"_s;
            };
    }
    void Yokla(TBosDokBekcisi& AB, int AIdx) { AB.BosDokYokla(AIdx, FPencere.Gorunum(AIdx)); }
    // Three blank answers in a row from view AIdx.
    void UcBos(TBosDokBekcisi& AB, int AIdx) {
        FBos[AIdx] = u"\"QZ_BOS\""_s;
        for (int n = 0; n < 3; ++n)
            Yokla(AB, AIdx);
        FBos[AIdx] = u"\"QZ_DOLU\""_s;
    }
    int BosProbeSay(int AIdx) const { return ScriptSay(AIdx, u"'QZ_GIZLI'"_s); }
    int Reloadlar() const { return ReloadSay(0) + ReloadSay(1) + ReloadSay(2); }

    // The probes' answers per view; std::nullopt holds the probe (an unanswering renderer).
    std::array<std::optional<QString>, 3> FBos{u"\"QZ_DOLU\""_s, u"\"QZ_DOLU\""_s, u"\"QZ_DOLU\""_s};
};

TEST_F(BosDok, AnswersMoveTheBlankCounter) {
    TBosDokBekcisi b(FPencere);
    FBos[1] = std::nullopt;
    Yokla(b, 1);
    Yokla(b, 1);
    EXPECT_EQ(b.Cevapsiz(1), 2);
    EXPECT_EQ(b.SonCevapTick(1), 0u);

    FSaat->Ilerlet(700);
    M(1).ScriptiTamamla(u"\"QZ_BOS\""_s); // the first probe answers: the second is handed down
    EXPECT_EQ(b.Cevapsiz(1), 0);
    EXPECT_EQ(b.SonCevapTick(1), static_cast<std::uint32_t>(FSaat->Simdi()));
    EXPECT_EQ(b.Sayac(1), 1);
    // The engine gives up on the second probe at its answer limit: an empty completion is no answer,
    // neither a blank one nor a sign of life.
    const std::uint32_t sonCevap = b.SonCevapTick(1);
    Yokla(b, 1);
    FSaat->Ilerlet(kBetikCevapSiniriMs);
    M(1).ScriptiTamamla(u""_s);
    EXPECT_EQ(b.Sayac(1), 1);
    EXPECT_EQ(b.Cevapsiz(1), 1);
    EXPECT_EQ(b.SonCevapTick(1), sonCevap);
    M(1).ScriptiTamamla(u"\"QZ_BOS\""_s); // the page's own catch: visible and failed counts as blank
    EXPECT_EQ(b.Sayac(1), 2);
    EXPECT_FALSE(M(1).ScriptiTamamla()); // nothing held any more

    // A background document is not blank, whatever its body holds; nor is one with content.
    for (const QString& saglam : {u"\"QZ_GIZLI\""_s, u"\"QZ_DOLU\""_s}) {
        FBos[1] = u"\"QZ_BOS\""_s;
        Yokla(b, 1);
        EXPECT_GE(b.Sayac(1), 1);
        FBos[1] = saglam;
        Yokla(b, 1);
        EXPECT_EQ(b.Sayac(1), 0) << saglam.toStdString();
    }
    // No view, or an index out of range, is no probe.
    FPencere.Gorunumler[2] = nullptr;
    Yokla(b, 2);
    b.BosDokYokla(3, FGorunumler[0].get());
    EXPECT_EQ(b.Cevapsiz(2), 0);
    EXPECT_EQ(BosProbeSay(0), 0);
}

TEST_F(BosDok, ThreeBlankAnswersReloadAtTheNextDecisionOutsideTheCooldowns) {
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
        TBosDokBekcisi b(FPencere);
        const int ilkReload = ReloadSay(d.IlkGorunum);
        const int mesajReload = ReloadSay(1);
        const int bas = Satirlar().size();
        UcBos(b, d.IlkGorunum);
        b.BosDokKararVer();
        EXPECT_EQ(ReloadSay(d.IlkGorunum) - ilkReload, 1);
        EXPECT_EQ(Satirlar().mid(bas).filter(u"[OT644-BOSDOK]"_s),
                  QStringList{u"WARN - [OT644-BOSDOK] webview#%1 -> Reload  (sebep: ACIK-BOS x3)"_s.arg(
                      d.IlkGorunum)});
        EXPECT_EQ(b.Sayac(d.IlkGorunum), 0);

        FSaat->Ilerlet(d.AraMs);
        UcBos(b, 1);
        const int once = Satirlar().size();
        b.BosDokKararVer();
        EXPECT_EQ(ReloadSay(1) - mesajReload, (d.IlkGorunum == 1 ? 1 : 0) + (d.Reload ? 1 : 0));
        EXPECT_EQ(Say(Satirlar().mid(once),
                      u"WARN - [OT644-BOSDOK] webview#1 reload ATLANDI (genel cooldown - toplu "
                      u"reload yasagi)"_s),
                  d.AtlandiSatiri ? 1 : 0);
        EXPECT_EQ(Say(Satirlar().mid(once), u"[OT644-BOSDOK]"_s), d.Reload || d.AtlandiSatiri ? 1 : 0);
        EXPECT_EQ(b.Sayac(1), d.Reload ? 0 : 3);
        if (!d.Reload) {
            // The counters were left alone: the next decision after the cooldown reloads.
            FSaat->Ilerlet(1);
            b.BosDokKararVer();
            EXPECT_EQ(ReloadSay(1) - mesajReload, d.IlkGorunum == 1 ? 2 : 1);
            EXPECT_EQ(b.Sayac(1), 0);
        }
    }
}

TEST_F(BosDok, SilentViewIsReloadedOnlyWithASiblingWitness) {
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
        TBosDokBekcisi b(FPencere);
        ASSERT_EQ(FPencere.AktifSekme(), 0);
        for (int i = 0; i < 3; ++i)
            FBos[i] = d.Cevaplar[i] ? std::optional<QString>(u"\"QZ_DOLU\""_s) : std::nullopt;
        const int bas = Satirlar().size();
        const int onceki = Reloadlar();
        const int oncekiGorunum = ReloadSay(d.Reloadlanan);
        b.Baslat();
        ASSERT_TRUE(FSaat->IlerletKadar([&] { return Reloadlar() > onceki; }, 200000));
        EXPECT_EQ(b.HizliTikSayisi(), d.ReloadTiki);
        EXPECT_EQ(ReloadSay(d.Reloadlanan) - oncekiGorunum, 1);
        const QStringList satirlar = Satirlar().mid(bas);
        EXPECT_EQ(Say(satirlar, d.ReloadSatiri), 1);
        if (!d.MesgulSatiri.isEmpty()) {
            EXPECT_EQ(Say(satirlar, d.MesgulSatiri), 1);
            EXPECT_EQ(Say(satirlar, u"MESGUL: webview#0 x29 "_s), 1); // every decision until the 30th
        } else {
            EXPECT_EQ(Say(satirlar, u"MESGUL"_s), 0);
        }
        // To the end of the fast phase nothing else is reloaded: the other silent views are not active.
        ASSERT_TRUE(FSaat->IlerletKadar([&] { return !b.Zamanlayici()->Enabled(); }, 200000));
        EXPECT_EQ(Reloadlar() - onceki, 1);
    }
}

TEST_F(BosDok, EngineGivingUpOnUnansweredProbesIsSilenceNotBlankNorWitness) {
    // Silent views hold every probe; the engine completes each one empty when its answer limit is up (the
    // control hands a view one script at a time, so one such completion a minute). Five minutes of the fast
    // phase and then the slow tick: those completions must count neither as blank answers (no ACIK-BOS) nor
    // as a witness for the siblings; the silence rules decide.
    const struct {
        const char* Ad;
        std::array<bool, 3> Cevaplar; // which views answer their probes
        int AktifSekme;
        QString Reload; // the one reload of those five minutes
    } durumlar[] = {
        {"nobody answers: only the active tab after thirty",
         {false, false, false},
         1,
         u"webview#1 -> Reload  (sebep: SAHITSIZ-UZADI x30 (yalniz aktif sekme))"_s},
        {"the others answer: the silent one has a witness",
         {false, true, true},
         0,
         u"webview#0 -> Reload  (sebep: SESSIZ x10 + kardes SAHIT (render ayakta))"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        for (int i = 0; i < 3; ++i)
            FBos[i] = d.Cevaplar[i] ? std::optional<QString>(u"\"QZ_DOLU\""_s) : std::nullopt;
        FPencere.Sekme = d.AktifSekme;
        TBosDokBekcisi b(FPencere);
        const int bas = Satirlar().size();
        std::array<std::uint64_t, 3> verildi{}; // when the script now held by each view was handed over
        std::array<int, 3> verilen{};
        b.Baslat();
        for (int adim = 1; adim <= 600; ++adim) { // 300 s in steps of 500 ms
            FSaat->Ilerlet(500);
            if (adim % 40 == 0 && !b.Zamanlayici()->Enabled())
                b.YavasTik(); // the server monitor's 20 s tick
            for (int i = 0; i < 3; ++i) {
                const int n = static_cast<int>(M(i).ScriptMetinleri().size());
                if (n != verilen[i]) {
                    verilen[i] = n;
                    verildi[i] = FSaat->Simdi();
                }
                if (M(i).BekleyenScriptSayisi() > 0 && FSaat->Simdi() - verildi[i] >= kBetikCevapSiniriMs)
                    M(i).ScriptiTamamla(u""_s);
            }
        }
        const QStringList satirlar = Satirlar().mid(bas).filter(u"[OT644-BOSDOK]"_s);
        const std::string hepsi = satirlar.join(u'\n').toStdString();
        EXPECT_EQ(Say(satirlar, u"ACIK-BOS"_s), 0) << hepsi;
        EXPECT_EQ(Say(satirlar, u"-> Reload"_s), 1) << hepsi;
        EXPECT_EQ(Say(satirlar, d.Reload), 1) << hepsi;
        if (!d.Cevaplar[2]) {
            EXPECT_GT(Say(satirlar, u"MESGUL: webview#0"_s), 0);
        }
        for (int i = 0; i < 3; ++i)
            while (M(i).ScriptiTamamla(u""_s)) {
            }
    }
}

TEST_F(BosDok, FastTimerProbesFromItsFourthTickAndStopsAfterItsFortyFirst) {
    TBosDokBekcisi b(FPencere);
    b.Baslat();
    ASSERT_TRUE(FSaat->IlerletKadar([&] { return b.HizliTikSayisi() == 3; }, 10000));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BosProbeSay(i), 0);
    ASSERT_TRUE(FSaat->IlerletKadar([&] { return b.HizliTikSayisi() == 4; }, 10000));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BosProbeSay(i), 1);
    ASSERT_TRUE(FSaat->IlerletKadar([&] { return b.HizliTikSayisi() == 41; }, 100000));
    EXPECT_FALSE(b.Zamanlayici()->Enabled());
    FSaat->Ilerlet(200000);
    EXPECT_EQ(b.HizliTikSayisi(), 41);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BosProbeSay(i), 37);
}

TEST_F(BosDok, TheSlowTickDecidesThenProbesEveryView) {
    TBosDokBekcisi b(FPencere);
    UcBos(b, 2);
    const int reload = ReloadSay(2);
    b.YavasTik();
    EXPECT_EQ(ReloadSay(2) - reload, 1);
    EXPECT_EQ(LogSay(u"WARN - [OT644-BOSDOK] webview#2 -> Reload  (sebep: ACIK-BOS x3)"_s), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BosProbeSay(i), i == 2 ? 4 : 1);
}

} // namespace
} // namespace nuvra::test
