// The offline page and the error-text script through the web browser control on both of the program's
// Chromium engines, offscreen: the URL an own page completes under, the way its retry reaches the
// before-navigate hook, and the engine's real network error page being replaced.

#include "base/Utf8.h"
#include "bridge/KopruGuvenligi.h"
#include "bridge/KopruZarfi.h"
#include "engines/CefCekirdek.h"
#include "engines/u_nuvra_web_cef.h"
#include "engines/VarsayilanMotor.h"
#include "fixtures/MotorTesti.h"
#include "fixtures/TestCefProfili.h"
#include "fixtures/TestWebProfili.h"
#include "health/HataSayfasiBetikleri.h"
#include "health/OfflineEkranlari.h"
#include "health/OfflineSayfasi.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

class OfflineMotorda : public TMotorTesti, public ::testing::WithParamInterface<const char*> {
protected:
    bool Cef() const { return QLatin1String(GetParam()) == QLatin1String("cef"); }

    void SetUp() override {
        TMotorTesti::SetUp();
        if (Cef()) {
            TestCefDurumuAyarla(u"/opt/nuvra/cef/nuvra_cef_alt"_s);
            TTMSFNCWebBrowserPlatformServices::Current()->AddPlatformService(
                std::make_shared<TNuvraCefServis>());
        } else {
            TestWebProfiliHazirla();
            VarsayilanWebMotorunuKaydet();
        }
        // As the shell does: a bridge URL never loads.
        FIptal = [](const QString& AUrl) { return KopruKomutBaslangici(AUrl).has_value(); };
        Kur();
        ASSERT_TRUE(Baslat());
    }
    void TearDown() override {
        FPencere.reset();
        if (Cef()) {
            EXPECT_TRUE(Bekle([] { return TNuvraCefCekirdek::Cekirdekler().empty(); }));
            TMotorTesti::TearDown();
            CefSurecDurumuAyarla(TCefSurecDurumu());
            return;
        }
        TMotorTesti::TearDown();
    }
    // The first bridge URL the hook saw.
    std::optional<QString> KopruUrlsi() const {
        for (const QString& u : FOnceGezinme)
            if (KopruKomutBaslangici(u))
                return u;
        return std::nullopt;
    }
};

TEST_P(OfflineMotorda, OwnPageCompletesUnderAnOwnScreenUrlAndItsRetryReachesTheHook) {
    ASSERT_TRUE(
        Yukle(OfflineSayfasiHtml(OfflineMetni(false, 1), u"nuvram"_s, u"https://t.nuvra.localhost"_s)));
    const QString tamam = FTamamlanan.back().Url;
    EXPECT_TRUE(tamam.startsWith(u"data:text/html"_s)) << Y(tamam);
    EXPECT_TRUE(HataEkraniUrluMu(tamam)) << Y(tamam);
    EXPECT_EQ(Y(Calistir(u"document.querySelector('.bas').textContent"_s)),
              Y(u"\"Sunucuya ulasilamiyor\""_s));

    Calistir(u"td(); 1"_s);
    ASSERT_TRUE(Bekle([&] { return KopruUrlsi().has_value(); }));
    const QString url = *KopruUrlsi();
    EXPECT_TRUE(url.startsWith(u"https://t.nuvra.localhost/__qz/?p="_s)) << Y(url);
    EXPECT_EQ(Y(KopruKomutMetni(url).value_or(QString())),
              Y(uR"({"cmd":"offline_retry","params":"nuvram"})"_s));
    // The command comes from the program's own page in this view, as the engine names the document: the
    // dispatcher accepts commands from it, and from no other data: document.
    const QString kaynak = FGezinmeKaynaklari.at(FOnceGezinme.indexOf(url));
    const QString belge = kaynak.isEmpty() ? FWb->GetURL() : kaynak;
    const auto kendi = [&](const QString& AUrl) { return FWb->KendiBelgesiMi(AUrl); };
    EXPECT_TRUE(KopruKaynagiDegerlendir(belge, kendi).Kabul) << Y(belge.left(120));
    EXPECT_FALSE(KopruKaynagiDegerlendir(belge).Kabul) << "without the view, no data: page is the program's";
    EXPECT_FALSE(KopruKaynagiDegerlendir(u"data:text/html,%3Cp%3Ebaska"_s, kendi).Kabul);
    EXPECT_TRUE(FWb->GetURL().startsWith(u"data:text/html"_s)) << "the page stays";
}

TEST_P(OfflineMotorda, EnginesNetworkErrorPageIsReplacedWithOfflineGoster) {
    const QString olu = u"http://127.0.0.1:"_s + QString::number(KapaliPort()) + u"/panel/"_s;
    FWb->Navigate(olu);
    ASSERT_TRUE(Bekle([&] { return !FTamamlanan.empty(); }));
    ASSERT_FALSE(FTamamlanan.back().Basarili);
    Calistir(SunucuHataBetigi(u"nuvra"_s, u"https://nuvra.localhost"_s) + u"1"_s);
    ASSERT_TRUE(Bekle([&] { return KopruUrlsi().has_value(); })) << Y(FOnceGezinme);
    const QString url = *KopruUrlsi();
    // Chromium's error page has an opaque origin: the fall-back origin serves.
    EXPECT_TRUE(url.startsWith(u"https://nuvra.localhost/__qz/?p="_s)) << Y(url);
    EXPECT_EQ(Y(KopruKomutMetni(url).value_or(QString())),
              Y(uR"({"cmd":"offline_goster","params":"nuvra"})"_s));
}

INSTANTIATE_TEST_SUITE_P(Motorlar, OfflineMotorda, ::testing::Values("varsayilan", "cef"),
                         [](const auto& ABilgi) { return std::string(ABilgi.param); });

} // namespace
} // namespace nuvra::test
