// The main window's connectivity probes and server monitor over fake engines on virtual time: probe
// workers are held and answered by a scripted prober, notifications go to a recording centre.

#include "fixtures/QtYazdir.h"
#include "fixtures/SahteYoklayici.h"
#include "health/SunucuIzleme.h"
#include "shell/SahteMotorluPencere.h"

#include <stdexcept>

namespace nuvra {

namespace test {
// Records what is presented; refuses everything while Reddet holds.
class TKayitliMerkez final : public platform::IBildirimMerkezi {
public:
    bool Sun(const platform::TYerelBildirim& ABildirim) override {
        if (Reddet)
            throw std::runtime_error("merkez reddetti");
        Gelenler.push_back(ABildirim);
        return true;
    }
    QStringList Adlar() const {
        QStringList s;
        for (const auto& b : Gelenler)
            s << b.Ad;
        return s;
    }
    std::vector<platform::TYerelBildirim> Gelenler;
    bool Reddet = false;
};
} // namespace test

struct TSaglikTestErisimi {
    static bool InternetVarMi(Tf_nuvra_webform& AW) { return AW.InternetVarMi(); }
    static const TNetDurumu& Net(const Tf_nuvra_webform& AW) { return *AW.FNetDurumu; }
    static void Tik(Tf_nuvra_webform& AW) { AW.sunucuIzle_tTimer(); }
    static void DamgaOku(Tf_nuvra_webform& AW) { AW.JsTemasDamgaOku(); }
    static bool Taze(Tf_nuvra_webform& AW, std::int64_t& AYas) { return AW.JsTemasTazeMi(AYas); }
    static void Kontrol(Tf_nuvra_webform& AW) { AW.SunucuIzleKontrol(); }
    static void Bildir(Tf_nuvra_webform& AW, const QString& ABaslik, const QString& AMetin, int AId) {
        AW.SunucuDownBildir(ABaslik, AMetin, AId);
    }
    static test::TKayitliMerkez& MerkezKur(Tf_nuvra_webform& AW) {
        auto m = std::make_unique<test::TKayitliMerkez>();
        test::TKayitliMerkez& r = *m;
        AW.FBildirimler->MerkezAyarla(std::move(m));
        return r;
    }
};

namespace test {
namespace {

using E = TSaglikTestErisimi;

const QString kHost = u"m.nuvra.localhost"_s;
const QString kSurumUrl = u"https://m.nuvra.localhost/_matrix/client/versions"_s;

class Saglik : public SahteMotorluPencere {
protected:
    void SetUp() override {
        SahteMotorluPencere::SetUp();
        FYoklayici.Kur();
        FSaat->IscileriTut(true);
        // The stamp's answer comes later, as from a real page: the test completes it.
        FKapsam.Servis().Yanitlayici = [](const QString& AScript) -> std::optional<QString> {
            if (AScript == JsTemasDamgaBetigi())
                return std::nullopt;
            return u"null"_s;
        };
    }
    // A window whose timers stay still, so that the test alone decides when the monitor runs.
    std::unique_ptr<Tf_nuvra_webform> SessizBaslat() {
        auto f = Baslat();
        f->net_t->SetEnabled(false);
        f->sunucuIzle_t->SetEnabled(false);
        FSaat->IscileriBirak(); // the first internet pass: not this test's subject
        return f;
    }
    // The internet and the server as the next probe finds them.
    void Dunya(bool AInternet, bool ASunucu) {
        FYoklayici.Ayarla(Yoklama204Birincil(), AInternet);
        FYoklayici.Ayarla(Yoklama204Ikincil(), AInternet);
        FYoklayici.Ayarla(kSurumUrl, ASunucu);
    }
    // One monitoring step with its probe run to the end and its notification delivered.
    void Yokla(Tf_nuvra_webform& AW) {
        E::Kontrol(AW);
        FSaat->IscileriCalistir();
        FSaat->KuyruguCalistir();
    }
    QStringList Satirlar(const QString& AEtiket) const {
        return FLog.Satirlar().filter(AEtiket);
    }

    TSahteYoklayici FYoklayici;
};

TEST_F(Saglik, TheFirstInternetPassStartsWithTheWindowAndTheTimerRefreshesIt) {
    FYoklayici.VarsayilanAyarla(false);
    auto f = Baslat();
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
    EXPECT_TRUE(FYoklayici.Yoklananlar().isEmpty());
    EXPECT_TRUE(E::InternetVarMi(*f)); // not measured yet: optimistic

    FSaat->IscileriCalistir();
    EXPECT_EQ(E::Net(*f).FNetSonDurum.load(), 2);
    EXPECT_FALSE(E::InternetVarMi(*f));
    FSaat->IscileriCalistir();

    FYoklayici.VarsayilanAyarla(true);
    FSaat->Ilerlet(5000); // net_t
    EXPECT_EQ(FSaat->IscileriCalistir(), 1u);
    EXPECT_EQ(E::Net(*f).FNetSonDurum.load(), 1);
    EXPECT_TRUE(E::InternetVarMi(*f));
}

TEST_F(Saglik, AFreshStampSkipsTwoTicksInARowAndNeverAThird) {
    MatrixGlobal().HomeServer = kHost;
    auto f = Baslat();
    f->net_t->SetEnabled(false);
    FSaat->IscileriBirak();
    // Each tick reads the stamp; the page answers after the tick's decision, 1 s old, and 50 ms later (the
    // ticks run 50 ms into the steps): 19950 ms + 1000 ms old at the next tick.
    for (int i = 0; i < 5; ++i) {
        FSaat->Ilerlet(20000);
        FSaat->IscileriCalistir();
        ASSERT_TRUE(M(f->wb_nuvram).ScriptiTamamla(u"\"1000\""_s)) << i;
    }
    EXPECT_EQ(ScriptSay(f->wb_nuvram, JsTemasDamgaBetigi()), 5);
    const QStringList beklenen = {
        u"WARN - [OT674-YOKLAMA] YAPILIYOR js-temas damgasi YOK (guvenli taraf) atildi=1 atlandi=0"_s,
        u"WARN - [OT674-YOKLAMA] ATLANDI (sunucu kanitli ayakta) js-temas-yas=20950 ms esik=30000 ardisik-atlama=1/2 atildi=1 atlandi=1"_s,
        u"WARN - [OT674-YOKLAMA] ATLANDI (sunucu kanitli ayakta) js-temas-yas=20950 ms esik=30000 ardisik-atlama=2/2 atildi=1 atlandi=2"_s,
        u"WARN - [OT674-YOKLAMA] YAPILIYOR js-temas-yas=20950 ms (esik=30000) atildi=2 atlandi=2"_s,
        u"WARN - [OT674-YOKLAMA] ATLANDI (sunucu kanitli ayakta) js-temas-yas=20950 ms esik=30000 ardisik-atlama=1/2 atildi=2 atlandi=3"_s,
    };
    EXPECT_EQ(Satirlar(u"[OT674-YOKLAMA]"_s).join(u'\n').toStdString(), beklenen.join(u'\n').toStdString());
    EXPECT_EQ(FYoklayici.Yoklananlar().filter(kSurumUrl).size(), 2);
}

TEST_F(Saglik, AStampReadingAgesAndAnUnusableAnswerKeepsThePreviousOne) {
    auto f = SessizBaslat();
    std::int64_t yas = 0;
    EXPECT_FALSE(E::Taze(*f, yas));
    EXPECT_EQ(yas, -1);

    E::DamgaOku(*f);
    ASSERT_TRUE(M(f->wb_nuvram).ScriptiTamamla(u"\"10000\""_s));
    FSaat->Ilerlet(25000);
    EXPECT_FALSE(E::Taze(*f, yas));
    EXPECT_EQ(yas, 35000); // read 25 s ago, 10 s old then

    for (const QString& cevap : {u"\"YOK\""_s, u"-3"_s, QString()}) {
        E::DamgaOku(*f);
        ASSERT_TRUE(M(f->wb_nuvram).ScriptiTamamla(cevap));
    }
    EXPECT_FALSE(E::Taze(*f, yas));
    EXPECT_EQ(yas, 35000);

    E::DamgaOku(*f);
    ASSERT_TRUE(M(f->wb_nuvram).ScriptiTamamla(u"'500'"_s));
    EXPECT_TRUE(E::Taze(*f, yas));
    EXPECT_EQ(yas, 500);
}

TEST_F(Saglik, TheMonitorRunsOnlyForASignedInUserAndOneProbeAtATime) {
    auto f = SessizBaslat();
    E::DamgaOku(*f);
    ASSERT_TRUE(M(f->wb_nuvram).ScriptiTamamla(u"100"_s)); // a fresh stamp
    for (const QString& hs : {QString(), u"   "_s}) {
        MatrixGlobal().HomeServer = hs;
        E::Kontrol(*f);
    }
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
    EXPECT_TRUE(FYoklayici.Yoklananlar().isEmpty());
    EXPECT_TRUE(Satirlar(u"[OT674-YOKLAMA]"_s).isEmpty());

    MatrixGlobal().HomeServer = kHost; // the flag was released: the next step runs
    E::Kontrol(*f);
    EXPECT_EQ(Satirlar(u"[OT674-YOKLAMA] ATLANDI"_s).size(), 1);

    // A probe is running: further steps do nothing until it ends.
    FSaat->Ilerlet(30000); // the stamp is stale now
    E::Kontrol(*f);
    E::Kontrol(*f);
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
    EXPECT_EQ(Satirlar(u"[OT674-YOKLAMA] YAPILIYOR"_s).size(), 1);
    FSaat->IscileriCalistir();
    E::Kontrol(*f);
    EXPECT_EQ(Satirlar(u"[OT674-YOKLAMA] YAPILIYOR"_s).size(), 2);
}

TEST_F(Saglik, EverySpellingOfTheHomeServerProbesTheSameUrl) {
    auto f = SessizBaslat();
    const QString a = Yoklama204Birincil() + u" 2500"_s;
    const QString b = Yoklama204Ikincil() + u" 2500"_s;
    const QString s = kSurumUrl + u" 6000"_s;
    struct TDurum {
        QString HomeServer;
        bool Birincil;
        QStringList Yoklananlar;
    };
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
        FYoklayici.Temizle();
        Yokla(*f);
        EXPECT_EQ(FYoklayici.Yoklananlar(), d.Yoklananlar);
    }
}

// A run of probes: what the world was, what the monitor logged, which notification it showed.
struct TAdim {
    bool Internet;
    bool Sunucu;
    QStringList Satirlar; // the step's server-monitor lines, "%U" for the probe URL
    QString Bildirim;     // the name of the notification shown, if any
    std::uint32_t SureMs = 0;
};

class SaglikSirasi : public Saglik {
protected:
    void Calistir(const std::vector<TAdim>& AAdimlar) {
        MatrixGlobal().HomeServer = kHost;
        auto f = SessizBaslat();
        TKayitliMerkez& merkez = E::MerkezKur(*f);
        std::uint32_t sure = 0;
        FYoklayici.Kanca(kSurumUrl, [&] { FSaat->Ilerlet(sure); });
        int n = 0;
        for (const TAdim& a : AAdimlar) {
            SCOPED_TRACE(++n);
            Dunya(a.Internet, a.Sunucu);
            sure = a.SureMs;
            const qsizetype onceki = Satirlar(u"[OT673-SUNUCU-IZLE]"_s).size();
            const size_t bildirimler = merkez.Gelenler.size();
            Yokla(*f);
            QStringList beklenen;
            for (const QString& s : a.Satirlar)
                beklenen << u"WARN - [OT673-SUNUCU-IZLE] "_s + QString(s).replace(u"%U"_s, kSurumUrl);
            EXPECT_EQ(Satirlar(u"[OT673-SUNUCU-IZLE]"_s).mid(onceki), beklenen);
            if (a.Bildirim.isEmpty()) {
                EXPECT_EQ(merkez.Gelenler.size(), bildirimler);
            } else {
                ASSERT_EQ(merkez.Gelenler.size(), bildirimler + 1);
                EXPECT_EQ(merkez.Gelenler.back().Ad, a.Bildirim);
                EXPECT_TRUE(merkez.Gelenler.back().Ses);
            }
        }
        FGelenler = merkez.Gelenler;
    }
    std::vector<platform::TYerelBildirim> FGelenler;
};

TEST_F(SaglikSirasi, ThreeFailuresNotifyOnceAndASuccessTellsTheServerIsBack) {
    Calistir({
        {true, false, {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=1/3 bildirildi=False"_s}, {}},
        {true, false, {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=2/3 bildirildi=False"_s}, {}},
        {true, false,
         {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=3/3 bildirildi=False"_s,
          u"BILDIRIM TETIKLENDI url=%U son-sure=0 ms internetVar=True sayac=3"_s},
         u"sunucu_izle_9201"_s},
        {true, false, {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=4/3 bildirildi=True"_s}, {}},
        // Without internet the count restarts, but the server is not back yet.
        {false, false, {}, {}},
        {true, false, {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=1/3 bildirildi=True"_s}, {}},
        {true, true, {u"TOPARLANDI url=%U sure=0 ms"_s, u"sayac SIFIRLANDI (onceki=1) url=%U sure=0 ms"_s},
         u"sunucu_izle_9202"_s},
        {true, true, {}, {}},
        {true, false, {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=1/3 bildirildi=False"_s}, {}},
    });
    ASSERT_EQ(FGelenler.size(), 2u);
    EXPECT_EQ(FGelenler[0].Baslik, u"⚠️ Sunucuya ulaşılamıyor"_s);
    EXPECT_EQ(FGelenler[0].Metin, u"NuvraM sunucusuna (m.nuvra.localhost) bağlanılamıyor — sunucu geçici çökmüş olabilir. "
                                  u"İnternetin çalışıyor."_s);
    EXPECT_EQ(FGelenler[1].Baslik, u"🟢 Sunucu geri geldi"_s);
    EXPECT_EQ(FGelenler[1].Metin, u"NuvraM sunucusuna tekrar bağlanıldı."_s);
    const QStringList log = Satirlar(u"[OT521f]"_s);
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], u"INFO - [OT521f] yerel bildirim: "_s + FGelenler[0].Baslik + u" - "_s + FGelenler[0].Metin);
}

TEST_F(SaglikSirasi, AnOutageOfTheNetworkRestartsTheCountAndASlowAnswerCountsAsUp) {
    Calistir({
        {true, false, {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=1/3 bildirildi=False"_s}, {}},
        {true, false, {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=2/3 bildirildi=False"_s}, {}},
        {false, false, {}, {}},
        {true, false, {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=1/3 bildirildi=False"_s}, {}},
        {true, false, {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=2/3 bildirildi=False"_s}, {}},
        {true, true,
         {u"yoklama YAVAS ama BASARILI url=%U sure=3000 ms (eski 2500ms butcesi bunu DOWN sayardi)"_s,
          u"sayac SIFIRLANDI (onceki=2) url=%U sure=3000 ms"_s},
         {}, 3000},
        {true, false, {u"yoklama BASARISIZ url=%U sure=0 ms timeout=6000 internetVar=True sayac=1/3 bildirildi=False"_s}, {}},
    });
    EXPECT_TRUE(FGelenler.empty());
}

TEST_F(Saglik, ARefusedNotificationIsLoggedAndOneForAClosedWindowIsDropped) {
    MatrixGlobal().HomeServer = kHost;
    auto f = SessizBaslat();
    TKayitliMerkez& merkez = E::MerkezKur(*f);
    merkez.Reddet = true;
    E::Bildir(*f, u"b"_s, u"m"_s, 9201);
    const QStringList hata = Satirlar(u"[OT521f]"_s);
    ASSERT_EQ(hata.size(), 1);
    EXPECT_TRUE(hata[0].startsWith(u"ERROR - "_s));
    EXPECT_TRUE(hata[0].endsWith(u" [OT521f] bildirim HATA: merkez reddetti"_s)) << hata[0].toStdString();

    // The third failure's notification is on its way when the window goes.
    Dunya(true, false);
    for (int i = 0; i < 3; ++i) {
        E::Kontrol(*f);
        FSaat->IscileriCalistir();
    }
    ASSERT_GE(FSaat->KuyrukUzunlugu(), 1u);
    f.reset();
    FSaat->KuyruguCalistir();
    EXPECT_EQ(Satirlar(u"[OT521f]"_s).size(), 1);
}

} // namespace
} // namespace test
} // namespace nuvra
