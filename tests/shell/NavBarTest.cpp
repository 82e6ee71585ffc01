// The navigation bar without a window: a fake window records which scripts go to which tab's view, what
// is reloaded and which tab is shown. The controls under their design names, colours and sizes by the
// bar's rules, the hamburgers and the page's sidebar answer, the clicks, and the profile photo from a real
// HTTPS server on loopback.

#include "shell/NavBar.h"

#include "app/YerlesikAyarlar.h"
#include "bridge/SayfaBetikleri.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SanalZaman.h"
#include "fixtures/TestSunucusu.h"
#include "shell/FmxKontroller.h"
#include "shell/NavBarKurallari.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// Stands in for the window: state comes from plain fields, and each request is written to Adimlar
// with its tab number. That makes it visible when a script goes to the wrong tab's view.
class TSahteNavBarPenceresi final : public INavBarPenceresi {
public:
    int AktifTab() const override { return Tab; }
    bool NavBarGirisVar() const override { return Giris; }
    int NavBarIstemciGenisligi() const override { return Genislik; }
    void NavBarBetikCalistir(int ATab, const QString& ABetik,
                             std::function<void(const QString&)> ACevap) override {
        Adimlar << u"Betik %1 "_s.arg(ATab) + ABetik;
        // Answers are kept and not given at once, so a test can change the tab or destroy the bar
        // before replying. Scripts sent without a callback add nothing here, so an index counts
        // only the questions.
        if (ACevap)
            Cevaplar.push_back(std::move(ACevap));
    }
    void NavBarGorunumuYenile(int ATab) override { Adimlar << u"Yenile %1"_s.arg(ATab); }
    void NavBarSekmeGoster(int ATab) override {
        Adimlar << u"Goster %1"_s.arg(ATab);
        // The fake really switches, so a second tap on the same button meets an active tab and
        // must reload.
        Tab = ATab;
    }
    void NavBarMenuAc() override { Adimlar << u"MenuAc"_s; }
    int Tab = 0;
    bool Giris = false;
    int Genislik = 396;
    QStringList Adimlar;
    std::vector<std::function<void(const QString&)>> Cevaplar;
};

class NavBar : public ::testing::Test {
protected:
    void SetUp() override {
        QtUygulamasi::Hazirla();
        FUst = std::make_unique<QWidget>();
        FUst->resize(FPencere.Genislik, 752);
        FBar = std::make_unique<TNavBar>(FPencere, FUst.get());
    }
    // The bar goes before the widget that its controls are placed in. A test may have destroyed
    // the bar already; resetting an empty pointer does nothing.
    void TearDown() override {
        FBar.reset();
        FUst.reset();
    }
    // Sends both events directly to the widget's centre, so the result can be checked at once.
    // There is no null check: callers must pass a control that exists.
    static void Tikla(QWidget* AW) {
        const QPointF yer(AW->width() / 2.0, AW->height() / 2.0);
        QMouseEvent bas(QEvent::MouseButtonPress, yer, AW->mapToGlobal(yer), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QMouseEvent birak(QEvent::MouseButtonRelease, yer, AW->mapToGlobal(yer), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(AW, &bas);
        QCoreApplication::sendEvent(AW, &birak);
    }
    // Matches by substring and counts from the start of the test, so a repeated action raises the
    // number.
    int Say(const QString& AParca) const { return FLog.Satirlar().filter(AParca).size(); }

    SanalZamanKapsami FSaat;
    TGeciciLog FLog;
    TSahteNavBarPenceresi FPencere;
    std::unique_ptr<QWidget> FUst;
    std::unique_ptr<TNavBar> FBar;
};

TEST_F(NavBar, ControlsKeepTheirDesignNamesAndTheTrianglesAreDrawn) {
    TNavBar& b = *FBar;
    EXPECT_EQ(b.navBar->parentWidget(), FUst.get());
    // The object names are compared with the member names, so renaming a control on one side only
    // fails here.
    const std::pair<QWidget*, const char*> adlar[] = {
        {b.navBar, "navBar"},
        {b.profilFoto, "profilFoto"},
        {b.lblProfilHarf, "lblProfilHarf"},
        {b.navBolgeler, "navBolgeler"},
        {b.bolgeNuvra, "bolgeNuvra"},
        {b.lblLogoNuvra, "lblLogoNuvra"},
        {b.hamNuvra, "hamNuvra"},
        {b.pathHamburger, "pathHamburger"},
        {b.bolgeNuvram, "bolgeNuvram"},
        {b.lblHarfM, "lblHarfM"},
        {b.hamNuvram, "hamNuvram"},
        {b.pathHamNuvram, "pathHamNuvram"},
        {b.bolgeNuvras, "bolgeNuvras"},
        {b.lblHarfS, "lblHarfS"},
        {b.hamNuvras, "hamNuvras"},
        {b.pathHamNuvras, "pathHamNuvras"},
    };
    for (const auto& [w, ad] : adlar) {
        // ASSERT and not EXPECT, since the next line dereferences the pointer.
        ASSERT_NE(w, nullptr) << ad;
        EXPECT_EQ(w->objectName(), QString::fromLatin1(ad));
    }
    EXPECT_EQ(b.navBar->DolguRengi(), 0xFF141414u);
    EXPECT_EQ(b.lblLogoNuvra->Metin(), u"Nuvra"_s);
    EXPECT_EQ(b.lblHarfM->Metin(), u"Mesaj"_s);
    EXPECT_EQ(b.lblHarfS->Metin(), u"Sosyal"_s);
    EXPECT_EQ(b.lblProfilHarf->Metin(), u"?"_s);
    b.NavbarSvgInit();
    // The path runs from (5,8) to (19,8) to (12,17) and closes; y grows downwards, so the tip
    // points down. All three hamburgers share it.
    for (TFmxYol* y : {b.pathHamburger, b.pathHamNuvram, b.pathHamNuvras})
        EXPECT_EQ(y->Veri(), u"M5 8 L19 8 L12 17 Z"_s);
    EXPECT_EQ(Say(u"[OT452b-NAVBAR] SVG path init OK (3 bolge DOLU asagi-ucgen)"_s), 1);
}

TEST_F(NavBar, ColoursFollowTheActiveTabAndTheSignIn) {
    // Goes through all six combinations on one bar, so a control that is not repainted keeps an
    // earlier colour and fails whenever the rule gives another.
    for (const bool giris : {false, true})
        for (const int tab : {0, 1, 2}) {
            FPencere.Tab = tab;
            FPencere.Giris = giris;
            FBar->NavbarAktifGoster();
            // The expected values come from the rule function itself. The check is therefore that
            // each colour reaches the right control, not which colour it is.
            const TNavbarRenkleri r = NavbarRenkleri(tab, giris);
            EXPECT_EQ(FBar->profilFoto->CizgiRengi(), r.ProfilFotoCizgi) << tab << giris;
            EXPECT_EQ(FBar->lblLogoNuvra->YaziRengi(), r.LblLogoNuvra);
            EXPECT_EQ(FBar->pathHamburger->DolguRengi(), r.PathHamburger);
            EXPECT_EQ(FBar->lblHarfM->YaziRengi(), r.LblHarfM);
            EXPECT_EQ(FBar->pathHamNuvram->DolguRengi(), r.PathHamNuvram);
            EXPECT_EQ(FBar->lblHarfS->YaziRengi(), r.LblHarfS);
            EXPECT_EQ(FBar->pathHamNuvras->DolguRengi(), r.PathHamNuvras);
        }
}

TEST_F(NavBar, RegionsAreSizedByTheClientWidth) {
    for (const int genislik : {320, 396, 500}) {
        FPencere.Genislik = genislik;
        // The regions' container is placed by hand: it starts at 32 and takes the rest, so a
        // client width of 320 leaves 288. Both widths go into the rule function below and must
        // match this geometry.
        FBar->navBolgeler->setGeometry(32, 0, genislik - 32, 46);
        FBar->NavbarBolgeBoyutla();
        const TNavbarBolgeOlculeri o = NavbarBolgeOlculeri(genislik, genislik - 32);
        const TFmxKatman* bolgeler[] = {FBar->bolgeNuvra, FBar->bolgeNuvram, FBar->bolgeNuvras};
        const TFmxEtiket* etiketler[] = {FBar->lblLogoNuvra, FBar->lblHarfM, FBar->lblHarfS};
        const TFmxKatman* hamlar[] = {FBar->hamNuvra, FBar->hamNuvram, FBar->hamNuvras};
        // Each region has its own x and width. Label and hamburger are placed relative to their
        // region, so the same numbers hold in all three.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bolgeler[i]->geometry(), QRect(o.BolgeXTam[i], 0, o.BolgeGenislikTam[i], 46))
                << genislik;
            EXPECT_EQ(etiketler[i]->geometry(), QRect(o.EtiketSol, 0, o.EtiketGenislik, 46));
            EXPECT_EQ(etiketler[i]->YaziBoyutu(), o.YaziBoyutu);
            EXPECT_EQ(hamlar[i]->geometry(), QRect(o.HamburgerXTam, 0, o.HamburgerGenislik, 46));
        }
    }
}

TEST_F(NavBar, TheActiveTabsHamburgerAndTheSidebarAnswerOfItsPage) {
    // The width is still the default 396, for which the bar decides alone and shows only the
    // active tab's hamburger.
    FPencere.Tab = 1;
    FBar->NavbarHamburgerGuncelle();
    EXPECT_TRUE(FBar->hamNuvra->isHidden());
    EXPECT_FALSE(FBar->hamNuvram->isHidden());
    EXPECT_TRUE(FBar->hamNuvras->isHidden());
    EXPECT_TRUE(FPencere.Adimlar.isEmpty()) << "a narrow window asks no page";

    // In a wide window the page may show its own sidebar, so the active tab's page is asked and
    // the hamburger follows the answer.
    FPencere.Genislik = 1000;
    FBar->NavbarHamburgerGuncelle();
    ASSERT_EQ(FPencere.Adimlar, QStringList{u"Betik 1 "_s + SidebarYoklamaBetigi()});
    ASSERT_EQ(FPencere.Cevaplar.size(), 1u);
    // The answer arrives as JSON text, with its quotes: "1" hides the hamburger and "0" brings it
    // back. The stored callback can be run twice because it holds no one-time state.
    FPencere.Cevaplar[0](u"\"1\""_s);
    EXPECT_TRUE(FBar->hamNuvram->isHidden());
    FPencere.Cevaplar[0](u"\"0\""_s);
    EXPECT_FALSE(FBar->hamNuvram->isHidden());

    // An answer for a tab no longer active, or after the bar is gone, does nothing.
    FBar->NavbarHamburgerGuncelle();
    // The question was asked for tab 1, so its answer must be dropped once tab 2 is active;
    // otherwise a late reply would hide tab 1's hamburger.
    FPencere.Tab = 2;
    FPencere.Cevaplar[1](u"\"1\""_s);
    EXPECT_FALSE(FBar->hamNuvram->isHidden());
    // Tab 1 is active again, so the check for a changed tab cannot be what stops this answer. The
    // callback has to notice by itself that the bar is gone before it touches any control.
    FPencere.Tab = 1;
    FBar.reset();
    FPencere.Cevaplar[1](u"\"1\""_s);
}

TEST_F(NavBar, TabButtonsNeedSignInForMessagingAndSocialAndReloadTheActiveTab) {
    FUst->show();
    Tikla(FBar->lblHarfM); // signed out
    Tikla(FBar->lblHarfS);
    // Signed out, neither tap switches the tab; each only runs the sign-in notice in view 0.
    EXPECT_EQ(FPencere.Adimlar, (QStringList{u"Betik 0 "_s + GirisGerekToastBetigi(),
                                             u"Betik 0 "_s + GirisGerekToastBetigi()}));
    EXPECT_EQ(Say(u"[OT494-GATE] pasif bolge tiklandi -> giris gerek (navigasyon iptal)"_s), 2);

    FPencere.Adimlar.clear();
    // The home button needs no sign-in. Tab 0 is already shown, so the tap reloads it and does not
    // switch.
    Tikla(FBar->lblLogoNuvra); // already active
    EXPECT_EQ(FPencere.Adimlar, QStringList{u"Yenile 0"_s});
    EXPECT_EQ(Say(u"[OT439-BTN-NUVRA] zaten aktif -> Reload"_s), 1);

    FPencere.Giris = true;
    FPencere.Adimlar.clear();
    Tikla(FBar->lblHarfM);
    Tikla(FBar->lblHarfM);
    Tikla(FBar->lblHarfS);
    Tikla(FBar->lblLogoNuvra);
    // The two taps on messaging give a switch and then a reload, since the first made tab 1
    // active. The other two each change the tab.
    EXPECT_EQ(FPencere.Adimlar, (QStringList{u"Goster 1"_s, u"Yenile 1"_s, u"Goster 2"_s, u"Goster 0"_s}));
}

TEST_F(NavBar, HamburgerAndProfileClicks) {
    FUst->show();
    for (const int tab : {0, 1, 2}) {
        FPencere.Tab = tab;
        // Only the home tab opens the native menu. On the other two the tap is passed to the page
        // as a script, in the view of that same tab.
        Tikla(tab == 0 ? FBar->hamNuvra : tab == 1 ? FBar->hamNuvram : FBar->hamNuvras);
    }
    EXPECT_EQ(FPencere.Adimlar, (QStringList{u"MenuAc"_s, u"Betik 1 "_s + SayfaMenuBetigi(),
                                             u"Betik 2 "_s + SayfaMenuBetigi()}));
    for (const int tab : {0, 1, 2})
        EXPECT_EQ(Say(u"[OT507-HAMBURGER] menu acildi (FAktifTab=%1)"_s.arg(tab)), 1);

    FPencere.Adimlar.clear();
    Tikla(FBar->profilFoto);
    // The home view is shown before the profile script runs in it, whichever tab was active; here
    // it was tab 2. The fake is signed out, so the photo needs no sign-in.
    EXPECT_EQ(FPencere.Adimlar, (QStringList{u"Goster 0"_s, u"Betik 0 "_s + ProfilAcBetigi()}));
    EXPECT_EQ(Say(u"[OT437b-PROFIL] profil foto tiklandi -> Nuvra anasayfa"_s), 1);
}

TEST_F(NavBar, ProfilePhotoIsFetchedOnceForTheSameUrlEvenAfterAFailure) {
    TTestSunucusu sunucu;
    // Separate counters for the good and the missing picture, atomic because the server counts on
    // its own threads.
    std::atomic<int> foto{0}, eksik{0};
    QByteArray png;
    {
        QImage resim(24, 24, QImage::Format_RGB32);
        // Every pixel depends on its place, so the PNG does not shrink to almost nothing; its size
        // is checked below. The largest x * 10 is 230 and fits a colour channel, while x * y
        // reaches 529 and is wrapped.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                resim.setPixel(x, y, qRgb(x * 10, y * 10, (x * y) % 255));
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        resim.save(&b, "PNG");
    }
    ASSERT_GT(png.size(), 100);
    sunucu.Sunucu().Get("/foto.png", [&](const httplib::Request&, httplib::Response& AYanit) {
        ++foto;
        AYanit.set_content(png.toStdString(), "image/png");
    });
    sunucu.Sunucu().Get("/yok.png", [&](const httplib::Request&, httplib::Response& AYanit) {
        ++eksik;
        AYanit.status = 404;
    });
    ASSERT_TRUE(sunucu.Baslat()) << sunucu.Hata().toStdString();
    TOrtamKoru koru({"NUVRA_AYAR_DOSYASI"});
    const QString ayar = FLog.Klasor().Yol("nuvra_ayar.ini");
    {
        QFile f(ayar);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The picture is fetched over HTTPS, so the client must be told of the test server's CA
        // before the settings are loaded.
        f.write("[sunucu]\nca_dosyasi=" + sunucu.CaDosyasi().toUtf8() + "\n");
    }
    qputenv("NUVRA_AYAR_DOSYASI", ayar.toUtf8());
    YerlesikAyarlariYukle(FLog.Klasor().Yol("prog"));

    FPencere.Giris = true; // a photo is shown only while someone is signed in
    FBar->NavbarFotoYukle(sunucu.Url(u"/foto.png"_s));
    // The download ends later than the call, so the test waits until the picture is on the
    // control. The letter behind it must then be hidden.
    ASSERT_TRUE(FSaat->BekleVeCalistir([&] { return FBar->profilFoto->ResimVarMi(); }));
    EXPECT_TRUE(FBar->lblProfilHarf->isHidden());
    // Neither the same address nor an empty one may cause a request, and the picture already shown
    // stays.
    FBar->NavbarFotoYukle(sunucu.Url(u"/foto.png"_s));
    FBar->NavbarFotoYukle(QString());
    EXPECT_EQ(foto.load(), 1);

    const QString yok = sunucu.Url(u"/yok.png"_s);
    FBar->NavbarFotoYukle(yok);
    ASSERT_TRUE(
        QtUygulamasi::Bekle([&] { return Say(u"[OT437b-NAVBAR-FOTO] indirme fail status=404"_s) == 1; }));
    // A failed address is remembered like a good one, so repeated calls do not ask the server
    // again for a picture it does not have.
    FBar->NavbarFotoYukle(yok);
    EXPECT_EQ(eksik.load(), 1);
    EXPECT_EQ(Say(u"[OT437b-NAVBAR-FOTO] foto basildi"_s), 1);

    // Signed out meanwhile: a picture that arrives then is not shown, and the letter comes back empty.
    FBar->ProfilTemizle();
    EXPECT_FALSE(FBar->profilFoto->ResimVarMi());
    EXPECT_FALSE(FBar->lblProfilHarf->isHidden());
    EXPECT_TRUE(FBar->lblProfilHarf->Metin().isEmpty());
    FPencere.Giris = false;
    // The added query makes this a new address, so the same-address rule does not stop it, while
    // the server still answers by the path /foto.png. The download thus succeeds, and only the
    // sign-in state keeps the picture off the bar.
    FBar->NavbarFotoYukle(sunucu.Url(u"/foto.png?sonra"_s));
    EXPECT_TRUE(FSaat->BekleVeCalistir(
        [&] { return Say(u"[OT437b-NAVBAR-FOTO] oturum kapali, foto gosterilmedi"_s) == 1; }));
    EXPECT_FALSE(FBar->profilFoto->ResimVarMi());

    // Plain HTTP is refused: the picture's URL may carry the access token.
    FBar->NavbarFotoYukle(u"http://127.0.0.1:1/foto.png"_s);
    ASSERT_TRUE(
        QtUygulamasi::Bekle([&] { return Say(u"[OT437b-NAVBAR-FOTO] indirme fail (resp nil)"_s) == 1; }));
}

} // namespace
} // namespace nuvra::test
