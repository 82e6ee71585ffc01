// The badges over the real navigation bar with a fake window: texts, sizes and visibility by count and
// sign-in, case-insensitive sources, counts set from another thread, placement beside the labels and
// hamburgers, and the sum as the unread count in the title and the tray picture.

#include "shell/Rozetler.h"

#include "fixtures/GeciciLog.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SanalZaman.h"
#include "shell/FmxKontroller.h"
#include "shell/NavBar.h"
#include "shell/OkunmamisSimgesi.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

class TSahteBarPenceresi final : public INavBarPenceresi {
public:
    int AktifTab() const override { return 0; }
    bool NavBarGirisVar() const override { return Giris; }
    int NavBarIstemciGenisligi() const override { return 374; }
    void NavBarBetikCalistir(int, const QString&, std::function<void(const QString&)>) override {}
    void NavBarGorunumuYenile(int) override {}
    void NavBarSekmeGoster(int) override {}
    void NavBarMenuAc() override {}
    bool Giris = true;
};

class Rozetler : public ::testing::Test {
protected:
    void SetUp() override {
        QtUygulamasi::Hazirla();
        FUst = std::make_unique<QWidget>();
        FUst->resize(374, 46);
        FBar = std::make_unique<TNavBar>(FPencere, FUst.get());
        FBar->navBolgeler->setGeometry(32, 0, 342, 46);
        FBar->NavbarBolgeBoyutla();
        FRozet = std::make_unique<TRozetler>(*FBar, FPencere);
        FRozet->ToplamDegisti = [this](int AToplam) { FToplamlar.push_back(AToplam); };
    }
    void Goster(const QString& AKaynak, int ASayi) {
        FRozet->RozetGoster(AKaynak, ASayi);
        FSaat->KuyruguCalistir();
    }
    int Say(const QString& AParca) const { return FLog.Satirlar().filter(AParca).size(); }

    SanalZamanKapsami FSaat;
    TGeciciLog FLog;
    TSahteBarPenceresi FPencere;
    std::unique_ptr<QWidget> FUst;
    std::unique_ptr<TNavBar> FBar;
    std::unique_ptr<TRozetler> FRozet;
    std::vector<int> FToplamlar;
};

TEST_F(Rozetler, TextWidthAndVisibilityFollowTheCount) {
    struct TDurum {
        int Sayi;
        const char* Metin; // empty: hidden
    } const durumlar[] = {{0, ""}, {1, "1"}, {99, "99"}, {100, "99+"}, {150, "99+"}, {-3, ""}};
    for (const TDurum& d : durumlar) {
        Goster(u"mesaj"_s, d.Sayi);
        TFmxDikdortgen* kutu = FRozet->FRozetKutu[1];
        ASSERT_NE(kutu, nullptr);
        const QString beklenen = QString::fromLatin1(d.Metin);
        EXPECT_EQ(kutu->isHidden(), beklenen.isEmpty()) << d.Sayi;
        EXPECT_EQ(FRozet->Sayi(1), std::max(0, d.Sayi));
        if (beklenen.isEmpty())
            continue;
        EXPECT_EQ(FRozet->FRozetYazi[1]->Metin(), beklenen);
        const double olculen = QFontMetricsF(FRozet->FRozetYazi[1]->font()).horizontalAdvance(beklenen);
        EXPECT_EQ(kutu->width(), std::max(15, static_cast<int>(std::ceil(olculen + 8)))) << d.Sayi;
        EXPECT_EQ(kutu->height(), 14);
        EXPECT_EQ(kutu->y(), 3);
    }
    EXPECT_EQ(Say(u"[OT658-ROZET] mesaj=0"_s), 2) << "0 and -3 are both stored as 0";
    EXPECT_EQ(Say(u"[OT658-ROZET] mesaj=150"_s), 1);
}

TEST_F(Rozetler, BadgesAreNamedShapesUnderTheirRegions) {
    FRozet->RozetKur();
    const std::pair<TFmxKatman*, QString> bolgeler[] = {
        {FBar->bolgeNuvra, u"Nuvra"_s}, {FBar->bolgeNuvram, u"Nuvram"_s}, {FBar->bolgeNuvras, u"Nuvras"_s}};
    for (int i = 0; i < 3; ++i) {
        TFmxDikdortgen* k = FRozet->FRozetKutu[i];
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->parentWidget(), bolgeler[i].first);
        EXPECT_EQ(k->objectName(), u"rozetKutu"_s + bolgeler[i].second);
        EXPECT_EQ(FRozet->FRozetYazi[i]->objectName(), u"rozetYazi"_s + bolgeler[i].second);
        EXPECT_EQ(k->DolguRengi(), 0xFFC8102Eu);
        EXPECT_EQ(k->CizgiRengi(), 0xFF141414u);
        EXPECT_DOUBLE_EQ(k->CizgiKalinligi(), 1.5);
        EXPECT_DOUBLE_EQ(k->KoseYaricapi(), 7);
        EXPECT_FALSE(k->Tiklanabilir());
        EXPECT_TRUE(k->isHidden());
        EXPECT_EQ(FRozet->FRozetYazi[i]->YaziRengi(), 0xFFFFFFFFu);
    }
    FRozet->RozetKur(); // once only
    EXPECT_EQ(FBar->bolgeNuvra->findChildren<TFmxDikdortgen*>(u"rozetKutuNuvra"_s).size(), 1);
}

TEST_F(Rozetler, SignedOutTheMessagingAndSocialCountsAreKeptButNotShown) {
    FPencere.Giris = false;
    Goster(u"Mesaj"_s, 4); // any case
    Goster(u"SOSYAL"_s, 2);
    Goster(u"nuvra"_s, 1);
    EXPECT_TRUE(FRozet->FRozetKutu[1]->isHidden());
    EXPECT_TRUE(FRozet->FRozetKutu[2]->isHidden());
    EXPECT_FALSE(FRozet->FRozetKutu[0]->isHidden());
    EXPECT_EQ(FRozet->Toplam(), 1);

    FPencere.Giris = true;
    FRozet->RozetGorunurlukTazele(); // the bar is redrawn after sign-in
    EXPECT_FALSE(FRozet->FRozetKutu[1]->isHidden());
    EXPECT_EQ(FRozet->FRozetYazi[1]->Metin(), u"4"_s);
    EXPECT_FALSE(FRozet->FRozetKutu[2]->isHidden());
    EXPECT_EQ(FRozet->Toplam(), 7);
    EXPECT_EQ(FToplamlar, (std::vector<int>{1, 7}));
}

TEST_F(Rozetler, AnUnknownSourceIsIgnoredWithOneLine) {
    Goster(u"ana"_s, 5);
    EXPECT_EQ(Say(u"[OT658-ROZET] bilinmeyen kaynak yoksayildi: ana"_s), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FRozet->Sayi(i), 0);
    EXPECT_TRUE(FToplamlar.empty());
}

TEST_F(Rozetler, ACountFromAnotherThreadIsDrawnOnTheMainThread) {
    std::thread([this] { FRozet->RozetGoster(u"sosyal"_s, 12); }).join();
    EXPECT_EQ(FRozet->Sayi(2), 12);
    EXPECT_EQ(FRozet->FRozetKutu[2], nullptr) << "nothing is drawn off the main thread";
    FSaat->KuyruguCalistir();
    ASSERT_NE(FRozet->FRozetKutu[2], nullptr);
    EXPECT_FALSE(FRozet->FRozetKutu[2]->isHidden());

    // A redraw queued before the badges are gone does nothing afterwards.
    FRozet->RozetGoster(u"sosyal"_s, 3);
    FRozet.reset();
    FSaat->KuyruguCalistir();
}

TEST_F(Rozetler, PlacementBesideTheLabelTextAndLeftOfAVisibleHamburger) {
    struct TDurum {
        TRozetYeri Yer;
        int Genislik;
        double X;
    } const durumlar[] = {
        // just past the centred text, overlapping by 3: 4 + (64 + 40) / 2 - 3
        {{4, 64, 40, false, 0, 0, 114}, 15, 53},
        // unmeasured text counts as 0.72 of the label; longer text at most the label
        {{4, 64, 0, false, 0, 0, 114}, 15, 4 + (64 + 0.72 * 64) / 2 - 3},
        {{4, 64, 90, false, 0, 0, 114}, 15, 4 + 64 - 3},
        // a visible hamburger pushes it left of its middle - 10: 60 + 23 - 10 - 20
        {{4, 64, 40, true, 60, 46, 114}, 20, 53},
        {{4, 64, 60, true, 60, 46, 114}, 20, 53},
        // the region's right edge, then never below 0
        {{4, 64, 60, false, 0, 0, 70}, 20, 50},
        {{0, 10, 10, false, 0, 0, 12}, 20, 0},
    };
    for (const TDurum& d : durumlar)
        EXPECT_DOUBLE_EQ(RozetX(d.Yer, d.Genislik), d.X)
            << d.Yer.MetinGenisligi << " " << d.Yer.BolgeGenisligi;

    // On the bar: the home badge ends left of the middle of the home hamburger.
    Goster(u"nuvra"_s, 100);
    const TFmxDikdortgen* k = FRozet->FRozetKutu[0];
    EXPECT_LE(k->x() + k->width(), FBar->hamNuvra->x() + FBar->hamNuvra->width() / 2 - 10 + 1);
    EXPECT_GE(k->x(), FBar->lblLogoNuvra->x() + FBar->lblLogoNuvra->width() / 2);
}

TEST(OkunmamisSayi, TitleAndTrayPictureCarryTheSum) {
    QtUygulamasi::Hazirla();
    EXPECT_EQ(OkunmamisBasligi(u"Nuvra"_s, 0), u"Nuvra"_s);
    EXPECT_EQ(OkunmamisBasligi(u"Nuvra"_s, 7), u"Nuvra (7)"_s);
    EXPECT_EQ(OkunmamisBasligi(u"Nuvra"_s, 250), u"Nuvra (99+)"_s);

    // The count's disc sits at the top right in a colour the icon does not use (yellow), its digits dark;
    // without a count that corner stays the square's black. At a tray's 22 px the digit still covers a good
    // part of the disc.
    const QImage bos = OkunmamisSimgeResmi(0, 64);
    const QImage dolu = OkunmamisSimgeResmi(5, 64);
    EXPECT_EQ(QColor(bos.pixel(54, 10)).rgb() & 0xFFFFFF, 0x141414u);
    EXPECT_EQ(QColor(dolu.pixel(54, 10)).rgb() & 0xFFFFFF, 0xFFD600u);
    for (const int boyut : {22, 64}) {
        const QImage k = OkunmamisSimgeResmi(7, boyut);
        const double d = boyut * 0.7;
        int koyu = 0, sari = 0;
        for (int y = 0; y < int(d); ++y)
            for (int x = boyut - int(d); x < boyut; ++x) {
                const QRgb c = k.pixel(x, y) & 0xFFFFFF;
                koyu += c == 0x141414u && std::hypot(x - (boyut - d / 2), y - d / 2) < d * 0.35;
                sari += c == 0xFFD600u;
            }
        EXPECT_GT(koyu, d * d * 0.03) << "digit too small at " << boyut;
        EXPECT_GT(sari, d * d * 0.2) << boyut;
    }

    // Offscreen there is no tray host: the icon waits for one, the title alone carries the count.
    QWidget pencere;
    TOkunmamisSimgesi s(
        pencere, [] {}, [] {});
    EXPECT_FALSE(s.TepsiGorunur());
    s.Guncelle(3);
    EXPECT_EQ(pencere.windowTitle(), u"Nuvra (3)"_s);
    s.Guncelle(0);
    EXPECT_EQ(pencere.windowTitle(), u"Nuvra"_s);
}

} // namespace
} // namespace nuvra::test
