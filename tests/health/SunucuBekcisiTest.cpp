// The connectivity state and the server monitor against a fake window on virtual time: probe workers are
// held and answered by a scripted prober, notifications go to the fake window.

#include "fixtures/QtYazdir.h"
#include "fixtures/SahteYoklayici.h"
#include "health/BaglantiDurumu.h"
#include "health/BekciOrtami.h"
#include "health/NetKontrol.h"

namespace nuvra::test {
namespace {

const QString kHost = u"m.nuvra.localhost"_s;
// The scripted prober finds its answers by URL, so this must match, character for character, what
// the monitor builds from kHost.
const QString kSurumUrl = u"https://m.nuvra.localhost/_matrix/client/versions"_s;

class Baglanti : public BekciOrtami {
protected:
    void SetUp() override {
        BekciOrtami::SetUp();
        FYoklayici.Kur();
    }
    TSahteYoklayici FYoklayici;
};

// Starting the state only hands over a held worker: nothing is probed until that worker runs, and
// until then the quick question answers yes. Each measurement then stores 2 for no internet or 1
// for internet, and the quick question follows the stored value.
TEST_F(Baglanti, TheFirstPassStartsWithTheTimerAndTheTimerRefreshesIt) {
    FYoklayici.VarsayilanAyarla(false);
    TBaglantiDurumu b;
    b.Baslat();
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
    EXPECT_TRUE(FYoklayici.Yoklananlar().isEmpty());
    EXPECT_TRUE(b.InternetVarMiHizli()); // not measured yet: optimistic

    FSaat->IscileriCalistir();
    EXPECT_EQ(b.Durum()->FNetSonDurum.load(), 2);
    EXPECT_FALSE(b.InternetVarMiHizli());
    // Runs any worker still held, so that the single one counted after the clock moves can only
    // come from the timer.
    FSaat->IscileriCalistir();

    FYoklayici.VarsayilanAyarla(true);
    FSaat->Ilerlet(5000); // net_t
    EXPECT_EQ(FSaat->IscileriCalistir(), 1u);
    EXPECT_EQ(b.Durum()->FNetSonDurum.load(), 1);
    EXPECT_TRUE(b.InternetVarMiHizli());
}

class Sunucu : public Baglanti {
protected:
    void SetUp() override {
        Baglanti::SetUp();
        MatrixGlobal().PellanAccessToken = u"pellan-erisim"_s; // signed in
    }
    // The internet and the server as the next probe finds them.
    void Dunya(bool AInternet, bool ASunucu) {
        FYoklayici.Ayarla(Yoklama204Birincil(), AInternet);
        FYoklayici.Ayarla(Yoklama204Ikincil(), AInternet);
        FYoklayici.Ayarla(kSurumUrl, ASunucu);
    }
    // One monitoring step with its probe run to the end and its notification delivered.
    void Yokla(TSunucuBekcisi& AB) {
        AB.SunucuIzleKontrol();
        FSaat->IscileriCalistir();
        FSaat->KuyruguCalistir();
    }
    // The page's stamp answered at once.
    void DamgaVer(TSunucuBekcisi& AB, const QString& ACevap) {
        AB.JsTemasDamgaOku();
        ASSERT_TRUE(M(1).ScriptiTamamla(ACevap));
    }
    QStringList Satirlar(const QString& AEtiket) const { return FLog.Satirlar().filter(AEtiket); }

    // The window belongs to a base class, so it is built before the monitor that refers to it and
    // destroyed after it.
    TSunucuBekcisi FBekci{FPencere};
};

// A stamp younger than 30000 ms proves the server is up and saves a probe, but only twice in a
// row: the next tick probes even though the stamp is still fresh, and the run of skips starts
// over.
TEST_F(Sunucu, AFreshStampSkipsTwoTicksInARowAndNeverAThird) {
    MatrixGlobal().HomeServer = kHost;
    FBekci.Baslat();
    // Moves the loop off the timer's rhythm: the ticks fall at 20000, 40000 and so on after the
    // start, the steps end at 20050, 40050. Each answer therefore arrives after the tick that
    // asked for it and serves the next one.
    FSaat->Ilerlet(50);
    // Each tick reads the stamp; the page answers after the tick's decision, 1 s old, and 50 ms later (the
    // ticks run 50 ms into the steps): 19950 ms + 1000 ms old at the next tick.
    for (int i = 0; i < 5; ++i) {
        FSaat->Ilerlet(20000);
        // Ends the probe of a tick that started one; left held, it would block the probes of later
        // ticks, as only one may run at a time.
        FSaat->IscileriCalistir();
        ASSERT_TRUE(M(1).ScriptiTamamla(u"\"1000\""_s)) << i;
    }
    // The stamp is asked for on all five ticks, whether they probe or skip, and only in the
    // messaging view.
    EXPECT_EQ(ScriptSay(1, JsTemasDamgaBetigi()), 5);
    EXPECT_EQ(ScriptSay(0, JsTemasDamgaBetigi()) + ScriptSay(2, JsTemasDamgaBetigi()), 0);
    // Tick 1 has no reading yet and probes. Ticks 2 and 3 skip at age 20950, ticks 4 and 5 see the
    // same age, but 4 probes because the limit of two is used up, and 5 skips again as 1/2. That
    // leaves two probes done and three skipped.
    const QStringList beklenen = {
        u"WARN - [OT674-YOKLAMA] YAPILIYOR js-temas damgasi YOK (guvenli taraf) atildi=1 atlandi=0"_s,
        u"WARN - [OT674-YOKLAMA] ATLANDI (sunucu kanitli ayakta) js-temas-yas=20950 ms esik=30000 ardisik-atlama=1/2 atildi=1 atlandi=1"_s,
        u"WARN - [OT674-YOKLAMA] ATLANDI (sunucu kanitli ayakta) js-temas-yas=20950 ms esik=30000 ardisik-atlama=2/2 atildi=1 atlandi=2"_s,
        u"WARN - [OT674-YOKLAMA] YAPILIYOR js-temas-yas=20950 ms (esik=30000) atildi=2 atlandi=2"_s,
        u"WARN - [OT674-YOKLAMA] ATLANDI (sunucu kanitli ayakta) js-temas-yas=20950 ms esik=30000 ardisik-atlama=1/2 atildi=2 atlandi=3"_s,
    };
    EXPECT_EQ(Satirlar(u"[OT674-YOKLAMA]"_s).join(u'\n').toStdString(), beklenen.join(u'\n').toStdString());
    EXPECT_EQ(FYoklayici.Yoklananlar().filter(kSurumUrl).size(), 2);
    // Every tick hands on to the other watchdogs' steps.
    EXPECT_EQ(FPencere.Cagrilar, QStringList(5, u"YavasTikSonrasi"_s));
}

TEST_F(Sunucu, AStampReadingAgesAndAnUnusableAnswerKeepsThePreviousOne) {
    std::int64_t yas = 0;
    // Without a reading the age comes back as -1, overwriting the caller's 0: the out value is set
    // even when the answer is false.
    EXPECT_FALSE(FBekci.JsTemasTazeMi(yas));
    EXPECT_EQ(yas, -1);

    DamgaVer(FBekci, u"\"10000\""_s);
    FSaat->Ilerlet(25000);
    EXPECT_FALSE(FBekci.JsTemasTazeMi(yas));
    EXPECT_EQ(yas, 35000); // read 25 s ago, 10 s old then

    // A word, a negative number and an empty answer are all dropped without touching the stored
    // age or the time it was read. The clock stands still here, so the age stays 35000; had the
    // reading been cleared it would be -1.
    for (const QString& cevap : {u"\"YOK\""_s, u"-3"_s, QString()})
        DamgaVer(FBekci, cevap);
    EXPECT_FALSE(FBekci.JsTemasTazeMi(yas));
    EXPECT_EQ(yas, 35000);

    // A usable answer replaces both the age and its reading time, so the 25 s that had passed no
    // longer count.
    DamgaVer(FBekci, u"'500'"_s);
    EXPECT_TRUE(FBekci.JsTemasTazeMi(yas));
    EXPECT_EQ(yas, 500);
}

TEST_F(Sunucu, WithoutAMessagingViewThereIsNoReadingAndAnAnswerAfterTheEndIsDropped) {
    // With no messaging view the reading ends before any script is sent.
    FPencere.Gorunumler[1] = nullptr;
    FBekci.JsTemasDamgaOku();
    EXPECT_EQ(ScriptSay(1, JsTemasDamgaBetigi()), 0);

    FPencere.Gorunumler[1] = FGorunumler[1].get();
    auto b = std::make_unique<TSunucuBekcisi>(FPencere);
    b->JsTemasDamgaOku();
    // The monitor goes while its script is still pending. The engine completes the script all the
    // same, so the callback has to notice that its owner is gone instead of using it.
    b.reset();
    EXPECT_TRUE(M(1).ScriptiTamamla(u"100"_s)); // reaches nothing
}

TEST_F(Sunucu, TheMonitorRunsOnlyForASignedInUserAndOneProbeAtATime) {
    DamgaVer(FBekci, u"100"_s); // a fresh stamp
    // No home server, or one that a signed-out page taught (nobody holds an identity token): nothing.
    const struct {
        QString HomeServer;
        QString Pellan;
    } bos[] = {{QString(), u"pellan-erisim"_s}, {u"   "_s, u"pellan-erisim"_s}, {kHost, QString()}};
    for (const auto& d : bos) {
        MatrixGlobal().HomeServer = d.HomeServer;
        MatrixGlobal().PellanAccessToken = d.Pellan;
        FBekci.SunucuIzleKontrol();
    }
    MatrixGlobal().PellanAccessToken = u"pellan-erisim"_s;
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
    EXPECT_TRUE(FYoklayici.Yoklananlar().isEmpty());
    EXPECT_TRUE(Satirlar(u"[OT674-YOKLAMA]"_s).isEmpty());

    MatrixGlobal().HomeServer = kHost; // the flag was released: the next step runs
    FBekci.SunucuIzleKontrol();
    EXPECT_EQ(Satirlar(u"[OT674-YOKLAMA] ATLANDI"_s).size(), 1);

    // A probe is running: further steps do nothing until it ends.
    FSaat->Ilerlet(30000); // the stamp is stale now
    FBekci.SunucuIzleKontrol();
    FBekci.SunucuIzleKontrol();
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
    EXPECT_EQ(Satirlar(u"[OT674-YOKLAMA] YAPILIYOR"_s).size(), 1);
    FSaat->IscileriCalistir();
    FBekci.SunucuIzleKontrol();
    EXPECT_EQ(Satirlar(u"[OT674-YOKLAMA] YAPILIYOR"_s).size(), 2);
}

TEST_F(Sunucu, EverySpellingOfTheHomeServerProbesTheSameUrl) {
    // The prober records each call as the URL, a space and the timeout: 2500 ms for the internet
    // endpoints, 6000 ms for the server itself.
    const QString a = Yoklama204Birincil() + u" 2500"_s;
    const QString b = Yoklama204Ikincil() + u" 2500"_s;
    const QString s = kSurumUrl + u" 6000"_s;
    struct TDurum {
        QString HomeServer;
        bool Birincil;
        QStringList Yoklananlar;
    };
    // Scheme in any case, surrounding blanks and repeated trailing slashes all lead to the same
    // URL, and the internet is tested before the server. In the last row the primary endpoint
    // fails, so the secondary is asked as well.
    const TDurum durumlar[] = {
        {kHost, true, {a, s}},
        {u"HTTPS://m.nuvra.localhost/"_s, true, {a, s}},
        {u"http://m.nuvra.localhost//"_s, true, {a, s}},
        {u" https://m.nuvra.localhost "_s, false, {a, b, s}},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.HomeServer.toStdString());
        MatrixGlobal().HomeServer = d.HomeServer;
        FYoklayici.Ayarla(Yoklama204Birincil(), d.Birincil);
        // Empties the record of the previous row but keeps the answers, so it may follow the
        // Ayarla call above.
        FYoklayici.Temizle();
        Yokla(FBekci);
        EXPECT_EQ(FYoklayici.Yoklananlar(), d.Yoklananlar);
    }
}

// A run of probes: what the world was, what the monitor logged, which notification it showed.
struct TAdim {
    bool Internet;
    bool Sunucu;
    QStringList Satirlar; // the step's server-monitor lines, "%U" for the probe URL
    QString Bildirim;     // the name of the notification shown, if any
    // How long the server probe takes on the virtual clock; it shows up as "sure" in the log
    // lines.
    std::uint32_t SureMs = 0;
};

class SunucuSirasi : public Sunucu {
protected:
    void Calistir(const std::vector<TAdim>& AAdimlar) {
        MatrixGlobal().HomeServer = kHost;
        std::uint32_t sure = 0;
        // The hook runs inside the server probe and moves the clock there, which the monitor
        // measures as the probe's duration. It captures sure by reference, so one hook serves all
        // steps with the value each of them sets.
        FYoklayici.Kanca(kSurumUrl, [&] { FSaat->Ilerlet(sure); });
        int n = 0;
        for (const TAdim& a : AAdimlar) {
            SCOPED_TRACE(++n);
            Dunya(a.Internet, a.Sunucu);
            sure = a.SureMs;
            // Log and notifications pile up over the run, so their sizes are noted first and only
            // what this step added is compared.
            const qsizetype onceki = Satirlar(u"[OT673-SUNUCU-IZLE]"_s).size();
            const size_t bildirimler = FPencere.Bildirimler.size();
            Yokla(FBekci);
            QStringList beklenen;
            for (const QString& s : a.Satirlar)
                beklenen << u"WARN - [OT673-SUNUCU-IZLE] "_s + QString(s).replace(u"%U"_s, kSurumUrl);
            EXPECT_EQ(Satirlar(u"[OT673-SUNUCU-IZLE]"_s).mid(onceki), beklenen);
            if (a.Bildirim.isEmpty()) {
                EXPECT_EQ(FPencere.Bildirimler.size(), bildirimler);
            } else {
                // Has to be an ASSERT: with no notification there would be no last element for the
                // checks that follow.
                ASSERT_EQ(FPencere.Bildirimler.size(), bildirimler + 1);
                EXPECT_EQ(FPencere.Bildirimler.back().Ad, a.Bildirim);
                EXPECT_TRUE(FPencere.Bildirimler.back().Ses);
            }
        }
        // The hook refers to the local sure, which ends with this function, so it is taken out
        // here.
        FYoklayici.Kanca(kSurumUrl, {});
    }
};

// Two pieces of state are told apart: the failure count and the mark that the outage was notified.
// The third failure notifies, the fourth only counts because the mark is set. The offline step
// clears the count, from 4 back to 1 at the next failure, but keeps the mark, so the later success
// still announces the return and clears both.
TEST_F(SunucuSirasi, ThreeFailuresNotifyOnceAndASuccessTellsTheServerIsBack) {
    Calistir({
        {true,
         false,
         {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=1/3 bildirildi=False"_s},
         {}},
        {true,
         false,
         {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=2/3 bildirildi=False"_s},
         {}},
        {true,
         false,
         {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=3/3 bildirildi=False"_s,
          u"BILDIRIM TETIKLENDI url=%U son-sure=0 ms internetVar=True sayac=3"_s},
         u"sunucu_izle_9201"_s},
        {true,
         false,
         {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=4/3 bildirildi=True"_s},
         {}},
        // Without internet the count restarts, but the server is not back yet.
        {false, false, {}, {}},
        {true,
         false,
         {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=1/3 bildirildi=True"_s},
         {}},
        {true,
         true,
         {u"TOPARLANDI url=%U sure=0 ms"_s, u"sayac SIFIRLANDI (onceki=1) url=%U sure=0 ms"_s},
         u"sunucu_izle_9202"_s},
        {true, true, {}, {}},
        {true,
         false,
         {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=1/3 bildirildi=False"_s},
         {}},
    });
    const auto& gelenler = FPencere.Bildirimler;
    ASSERT_EQ(gelenler.size(), 2u);
    EXPECT_EQ(gelenler[0].Baslik, u"⚠️ Sunucuya ulaşılamıyor"_s);
    EXPECT_EQ(gelenler[0].Metin,
              u"NuvraM sunucusuna (m.nuvra.localhost) bağlanılamıyor — sunucu geçici çökmüş olabilir. "
              u"İnternetin çalışıyor."_s);
    EXPECT_EQ(gelenler[1].Baslik, u"🟢 Sunucu geri geldi"_s);
    EXPECT_EQ(gelenler[1].Metin, u"NuvraM sunucusuna tekrar bağlanıldı."_s);
    const QStringList log = Satirlar(u"[OT521f]"_s);
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0],
              u"INFO - [OT521f] yerel bildirim: "_s + gelenler[0].Baslik + u" - "_s + gelenler[0].Metin);
}

// Four failures do not notify, since the offline step splits them into two runs of two and the
// limit is three in a row. The 3000 ms answer is within the 6000 ms timeout, so it resets the
// count from 2; with no outage notified there is no recovery message either.
TEST_F(SunucuSirasi, AnOutageOfTheNetworkRestartsTheCountAndASlowAnswerCountsAsUp) {
    Calistir({
        {true,
         false,
         {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=1/3 bildirildi=False"_s},
         {}},
        {true,
         false,
         {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=2/3 bildirildi=False"_s},
         {}},
        {false, false, {}, {}},
        {true,
         false,
         {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=1/3 bildirildi=False"_s},
         {}},
        {true,
         false,
         {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=2/3 bildirildi=False"_s},
         {}},
        {true,
         true,
         {u"yoklama YAVAS ama BASARILI url=%U sure=3000 ms (eski 2500ms butcesi bunu DOWN sayardi)"_s,
          u"sayac SIFIRLANDI (onceki=2) url=%U sure=3000 ms"_s},
         {},
         3000},
        {true,
         false,
         {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=1/3 bildirildi=False"_s},
         {}},
    });
    EXPECT_TRUE(FPencere.Bildirimler.empty());
}

TEST_F(Sunucu, ARefusedNotificationIsLoggedAndOneForAnEndedMonitorIsDropped) {
    MatrixGlobal().HomeServer = kHost;
    // A monitor of its own, since the test has to end it halfway through; FBekci lives as long as
    // the fixture.
    auto b = std::make_unique<TSunucuBekcisi>(FPencere);
    FPencere.BildirimiReddet = true;
    b->SunucuDownBildir(u"b"_s, u"m"_s, 9201);
    const QStringList hata = Satirlar(u"[OT521f]"_s);
    ASSERT_EQ(hata.size(), 1);
    EXPECT_TRUE(hata[0].startsWith(u"ERROR - "_s));
    EXPECT_TRUE(hata[0].endsWith(u" [OT521f] bildirim HATA: merkez reddetti"_s)) << hata[0].toStdString();

    // The third failure's notification is on its way when the monitor (with its window) goes.
    FPencere.BildirimiReddet = false;
    Dunya(true, false);
    // Unlike Yokla this leaves the queue alone, so the third failure's notification is still
    // waiting when the monitor is destroyed.
    for (int i = 0; i < 3; ++i) {
        b->SunucuIzleKontrol();
        FSaat->IscileriCalistir();
    }
    ASSERT_GE(FSaat->KuyrukUzunlugu(), 1u);
    b.reset();
    FSaat->KuyruguCalistir();
    // The one line is the refusal logged earlier: the dropped notification reaches neither the log
    // nor the window.
    EXPECT_EQ(Satirlar(u"[OT521f]"_s).size(), 1);
    EXPECT_TRUE(FPencere.Bildirimler.empty());
}

// The server stops for 70 s and comes back; the messaging page is a fake whose stamp is the last time it
// reached the server. The monitor's 20 s ticks on virtual time decide whether the view is reloaded, and
// when it gives up for the offline screen.
TEST_F(Sunucu, AMessagingPageThatStaysSilentAfterTheServersReturnIsReloadedThenGivenUp) {
    using enum TYoklamaSonucu;
    constexpr std::uint64_t kDonus = 70000; // the server answers again from here on
    const struct {
        const char* Ad;
        std::function<TYoklamaSonucu(std::uint64_t)> Sunucu; // the server as the probe finds it at a time
        bool SayfaDoner; // the page reaches its server again once it has been reloaded
        bool SayfaAcik;  // the messaging view shows the app (not the offline page)
        bool Girisli;
        int Yenileme, Offline, Geldi;
    } durumlar[] = {
        {"silent page: five reloads a minute apart, then the offline screen",
         [](std::uint64_t t) { return t < kDonus ? ysOlu : ysCanli; }, false, true, true, 5, 1, 0},
        {"the first reload brings it back", [](std::uint64_t t) { return t < kDonus ? ysOlu : ysCanli; },
         true, true, true, 1, 0, 1},
        {"the server's front answers 502 after the return",
         [](std::uint64_t t) { return t < kDonus           ? ysOlu
                                      : t < kDonus + 40000 ? ysCanli
                                                           : ysSunucuHatasi; },
         true, true, true, 5, 1, 0},
        {"the server is gone again: nothing to reload against",
         [](std::uint64_t t) { return t < kDonus           ? ysOlu
                                      : t < kDonus + 40000 ? ysCanli
                                                           : ysOlu; }, true,
         true, true, 0, 0, 0},
        {"the view shows the offline page", [](std::uint64_t t) { return t < kDonus ? ysOlu : ysCanli; },
         false, false, true, 0, 0, 0},
        {"signed out: no monitor, no return", [](std::uint64_t t) { return t < kDonus ? ysOlu : ysCanli; },
         false, true, false, 0, 0, 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        FPencere.Cagrilar.clear();
        FPencere.MesajAcik = d.SayfaAcik;
        MatrixGlobal().HomeServer = kHost;
        MatrixGlobal().PellanAccessToken = d.Girisli ? u"pellan-erisim"_s : QString();
        const std::uint64_t bas = FSaat->Simdi();
        std::int64_t sonTemas = -1; // the page's stamp (virtual ms), -1 while it has none
        bool yenilendi = false;
        M(1).Yanitlayici = [&](const QString& AScript) -> std::optional<QString> {
            if (AScript != JsTemasDamgaBetigi())
                return std::nullopt;
            return sonTemas < 0
                       ? u"\"YOK\""_s
                       : u"\""_s + QString::number(static_cast<std::int64_t>(FSaat->Simdi()) - sonTemas) +
                             u"\""_s;
        };
        const int bas0 = FLog.Satirlar().size();
        TSunucuBekcisi bekci(FPencere);
        bekci.Baslat();
        std::vector<std::uint64_t> yenilemeler;
        for (int tik = 0; tik < 30; ++tik) {                      // ten minutes
            const std::uint64_t t = FSaat->Simdi() - bas + 20000; // the time of this round's tick
            Dunya(true, true);
            FYoklayici.Ayarla(kSurumUrl, d.Sunucu(t));
            if (d.Sunucu(t) == ysCanli && (d.SayfaDoner ? yenilendi : false))
                sonTemas = static_cast<std::int64_t>(FSaat->Simdi());
            FSaat->Ilerlet(20000);
            FSaat->IscileriCalistir();
            FSaat->KuyruguCalistir();
            const qsizetype n = FPencere.Cagrilar.count(u"MesajYenile"_s);
            if (n > static_cast<qsizetype>(yenilemeler.size())) {
                yenilemeler.push_back(FSaat->Simdi() - bas);
                yenilendi = true;
            }
        }
        M(1).Yanitlayici = nullptr;
        const QStringList satirlar = FLog.Satirlar().mid(bas0).filter(u"[OT675-MESAJ-KURTAR]"_s);
        const std::string hepsi = satirlar.join(u'\n').toStdString();
        EXPECT_EQ(static_cast<int>(yenilemeler.size()), d.Yenileme) << hepsi;
        EXPECT_EQ(FPencere.Cagrilar.count(u"MesajOffline"_s), d.Offline) << hepsi;
        EXPECT_EQ(Say(satirlar, u"-> wb_nuvram Reload deneme="_s), d.Yenileme) << hepsi;
        EXPECT_EQ(Say(satirlar, u"5 Reload sonrasi mesaj sayfasi hala sessiz"_s), d.Offline) << hepsi;
        EXPECT_EQ(Say(satirlar, u"-> izleme bitti"_s), d.Geldi) << hepsi;
        // The return is seen at the tick after it (80 s); the first reload a minute later, then one a minute.
        for (std::size_t i = 0; i < yenilemeler.size(); ++i)
            EXPECT_EQ(yenilemeler[i], 140000u + 60000u * i) << i;
        if (!yenilemeler.empty()) {
            EXPECT_EQ(Say(satirlar, u"Reload deneme=1/5"_s), 1) << hepsi;
        }
        // The notices of the monitor are as ever: down once, back once (signed in only).
        EXPECT_EQ(Say(FLog.Satirlar().mid(bas0), u"[OT673-SUNUCU-IZLE] TOPARLANDI"_s), d.Girisli ? 1 : 0);
    }
}

} // namespace
} // namespace nuvra::test
