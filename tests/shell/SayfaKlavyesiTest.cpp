// The keyboard the pages report, without a window: a fake window records what is laid out and which
// scripts go where; the content height above the keyboard by the scale, the identity pages left alone,
// and the closing on request.

#include "shell/SayfaKlavyesi.h"

#include "bridge/SayfaBetikleri.h"
#include "fixtures/GeciciLog.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

class TSahteKlavyePenceresi final : public ISayfaKlavyesiPenceresi {
public:
    bool PellanSayfasiMi() const override { return Pellan; }
    QString AktifWebUrlAl() const override { return AktifUrl; }
    QString KlavyeNuvraSonUrl() const override { return SonUrl; }
    void TabControlBoyutAyarla(const QString& AKaynak) override { Adimlar << u"Boyut "_s + AKaynak; }
    void JsCalistir(const QString& ACode) override { Adimlar << u"Js "_s + ACode; }
    void SosyalGorunumdeCalistir(const QString& ACode) override { Adimlar << u"Sosyal "_s + ACode; }
    void BarVeIcerikDiz() override { Adimlar << u"Diz"_s; }
    double KlavyeEkranOlcegi() const override { return Olcek; }
    int KlavyePencereYuksekligi() const override { return Yukseklik; }
    int KlavyeEkranYuksekligi() const override { return Ekran; }

    bool Pellan = false;
    QString AktifUrl, SonUrl;
    double Olcek = 1.0;
    int Yukseklik = 752, Ekran = 768;
    QStringList Adimlar;
};

class SayfaKlavyesi : public ::testing::Test {
protected:
    QStringList Satirlar(const QString& AParca) const { return FLog.Satirlar().filter(AParca); }
    TGeciciLog FLog;
    TSahteKlavyePenceresi FPencere;
    TSayfaKlavyesi FKlavye{FPencere};
};

TEST_F(SayfaKlavyesi, TheContentAboveTheKeyboardGoesToThePagesByTheScale) {
    struct TDurum {
        double Olcek;
        int Yukseklik, Ekran, Klavye;
        int IcerikH;
    } const durumlar[] = {
        {1.0, 752, 768, 300, 468},                             // the taller of window and screen
        {1.0, 900, 768, 300, 600},  {2.0, 752, 768, 300, 234}, // 768 / 2 - 300 / 2
        {0.05, 752, 768, 300, 468},                            // an unknown scale counts as 1
        {1.0, 752, 0, 700, 200},                               // never below 200
    };
    for (const TDurum& d : durumlar) {
        FPencere.Adimlar.clear();
        FPencere.Olcek = d.Olcek;
        FPencere.Yukseklik = d.Yukseklik;
        FPencere.Ekran = d.Ekran;
        FKlavye.Gosterildi(QRect(0, 0, 396, d.Klavye));
        const QString betik = KlavyeAcikBetigi(d.IcerikH);
        EXPECT_EQ(FPencere.Adimlar, (QStringList{u"Diz"_s, u"Js "_s + betik, u"Sosyal "_s + betik}))
            << d.Olcek << ' ' << d.Yukseklik << ' ' << d.Klavye;
    }
    EXPECT_EQ(Satirlar(u"[OT316_KALICI-KLAVYE-AC] FMX Bounds.Height(ham): 300"_s).size(), 4);
    EXPECT_EQ(Satirlar(u"[TODO-MSW] klavye yuksekligi olculmedi"_s).size(), 5);
    EXPECT_EQ(Satirlar(u"[OT316_KALICI-KLAVYE-AC] olcek="_s).size(), 5);
}

TEST_F(SayfaKlavyesi, AnIdentityPageIsLeftAloneAndItsUrlLoggedWithoutItsQuery) {
    FPencere.Pellan = true;
    FPencere.AktifUrl = u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html?t=gizli"_s;
    FPencere.SonUrl = FPencere.AktifUrl;
    FKlavye.Gosterildi(QRect(0, 0, 396, 300));
    FKlavye.Gizlendi();
    EXPECT_TRUE(FPencere.Adimlar.isEmpty());
    EXPECT_EQ(
        Satirlar(u"[OT437+OT337h] Pellan/discover aktif - klavye Shown TabControl resize ATLANDI: "_s).size(),
        1);
    EXPECT_EQ(Satirlar(u"[OT437+OT337h] Pellan/discover aktif - klavye Hidden TabControl resize ATLANDI: "_s)
                  .size(),
              1);
    EXPECT_TRUE(Satirlar(u"gizli"_s).isEmpty());
    EXPECT_TRUE(Satirlar(u"[TODO-MSW]"_s).isEmpty());
}

TEST_F(SayfaKlavyesi, HiddenAndClosedOnRequest) {
    FKlavye.Gizlendi();
    EXPECT_EQ(FPencere.Adimlar,
              (QStringList{u"Diz"_s, u"Js "_s + KlavyeKapaliBetigi(), u"Sosyal "_s + KlavyeKapaliBetigi()}));
    EXPECT_EQ(Satirlar(u"[OT437b-KLAVYE-KAP] navBar(46)+icerikLA Client H=752"_s).size(), 1);

    FPencere.Adimlar.clear();
    FKlavye.KapatGuvenli(u"nuvram"_s);
    EXPECT_EQ(FPencere.Adimlar,
              (QStringList{u"Boyut KlavyeKapatGuvenli"_s, u"Js "_s + KlavyeKapatBetigi(), u"Diz"_s,
                           u"Js "_s + KlavyeKapaliBetigi(), u"Sosyal "_s + KlavyeKapaliBetigi()}));
    const QStringList log = FLog.Satirlar();
    const auto yer = [&](const QString& AParca) {
        for (int i = 0; i < log.size(); ++i)
            if (log[i].contains(AParca))
                return i;
        return -1;
    };
    EXPECT_GE(yer(u"[OT290-KLAVYE-KAPAT] kaynak=nuvram"_s), 0);
    EXPECT_LT(yer(u"[OT290-KLAVYE-KAPAT] kaynak=nuvram"_s),
              yer(u"[OT316r-KLAVYE-KAPAT] FormVirtualKeyboardHidden manuel tetiklenir"_s));
    EXPECT_EQ(Satirlar(u"[OT316_KALICI-KLAVYE-KAP] Klavye gizlendi"_s).size(), 2);
}

// A failing layout of the closing is logged and the rest still runs.
TEST_F(SayfaKlavyesi, AFailingResetIsLoggedAndTheCloseGoesOn) {
    class TBozuk final : public ISayfaKlavyesiPenceresi {
    public:
        bool PellanSayfasiMi() const override { return false; }
        QString AktifWebUrlAl() const override { return {}; }
        QString KlavyeNuvraSonUrl() const override { return {}; }
        void TabControlBoyutAyarla(const QString&) override { throw std::runtime_error("bozuk"); }
        void JsCalistir(const QString&) override { ++Js; }
        void SosyalGorunumdeCalistir(const QString&) override {}
        void BarVeIcerikDiz() override { throw std::runtime_error("diz bozuk"); }
        double KlavyeEkranOlcegi() const override { return 1; }
        int KlavyePencereYuksekligi() const override { return 1; }
        int KlavyeEkranYuksekligi() const override { return 1; }
        int Js = 0;
    } bozuk;
    TSayfaKlavyesi k(bozuk);
    k.KapatGuvenli(u"x"_s);
    EXPECT_EQ(bozuk.Js, 1);
    EXPECT_EQ(Satirlar(u"WARN - [OT316-KLAVYE-KAPAT] TabControl reset hata: bozuk"_s).size(), 1);
    EXPECT_EQ(Satirlar(u"WARN - [OT316_KALICI-KLAVYE-KAP] hata: diz bozuk"_s).size(), 1);
}

} // namespace
} // namespace nuvra::test
