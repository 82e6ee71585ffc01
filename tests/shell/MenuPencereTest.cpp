// The window's wiring of the native menu, the badges and the back strip, over fake engines on virtual time:
// the home hamburger opens the menu over the pages, an item reaches the home view, rozet_yaz's seam draws a
// badge and titles the window, a guest page shows the strip and its tap goes back.

#include "bridge/KopruPenceresi.h"
#include "services/uNuvraToast.h"
#include "session/uMatrixGlobal.h"
#include "shell/MenuBetikleri.h"
#include "shell/SahteMotorluPencere.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

namespace nuvra::test {
namespace {

using MenuPencere = SahteMotorluPencere;

void Tikla(QWidget* AW) {
    ASSERT_NE(AW, nullptr);
    const QPointF yer(AW->width() / 2.0, AW->height() / 2.0);
    QMouseEvent bas(QEvent::MouseButtonPress, yer, AW->mapToGlobal(yer), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QMouseEvent birak(QEvent::MouseButtonRelease, yer, AW->mapToGlobal(yer), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(AW, &bas);
    QCoreApplication::sendEvent(AW, &birak);
}

TEST_F(MenuPencere, TheHomeHamburgerOpensTheMenuOverThePagesAndAnItemReachesTheHomeView) {
    auto f = Baslat();
    EXPECT_EQ(Say(FLog.Satirlar(), u"[OT500-MENU] FormCreate native tam-ekran menu kuruldu"_s), 1);
    ASSERT_EQ(f->AktifTab(), 0);
    Tikla(f->hamNuvra);
    ASSERT_TRUE(f->FMenu->Acik());
    EXPECT_TRUE(f->TabanRect->isHidden());
    EXPECT_TRUE(f->FMenuKarantiGorunur);
    EXPECT_FALSE(f->NativeGorunmezMi()) << "the open menu suspends the visibility guard";
    EXPECT_EQ(f->FMenu->FMenuKaranti->geometry(), f->rect());

    QWidget* izinler = nullptr;
    for (TFmxEtiket* e : f->FMenu->FMenuIcerik->findChildren<TFmxEtiket*>(u"menuOgeMetin"_s))
        if (e->Metin() == u"İzinler"_s)
            izinler = e->parentWidget();
    Tikla(izinler);
    EXPECT_FALSE(f->FMenu->Acik());
    EXPECT_FALSE(f->TabanRect->isHidden());
    EXPECT_FALSE(f->FMenuKarantiGorunur);
    EXPECT_EQ(ScriptSay(f->wb_nuvra,
                        WebAksiyonBetigi(u"izinler"_s, u"İzinler ana sayfada açılır. Lütfen giriş yapın."_s)),
              1);
}

TEST_F(MenuPencere, RozetYazDrawsTheBadgeAndTitlesTheWindowWithTheSum) {
    auto f = Baslat();
    IKopruPenceresi& kopru = *f;
    kopru.RozetGoster(u"nuvra"_s, 3);
    kopru.RozetGoster(u"mesaj"_s, 5); // signed out: kept, not shown
    FSaat->KuyruguCalistir();
    TFmxDikdortgen* ev = f->bolgeNuvra->findChild<TFmxDikdortgen*>(u"rozetKutuNuvra"_s);
    TFmxDikdortgen* mesaj = f->bolgeNuvram->findChild<TFmxDikdortgen*>(u"rozetKutuNuvram"_s);
    ASSERT_NE(ev, nullptr);
    ASSERT_NE(mesaj, nullptr);
    EXPECT_FALSE(ev->isHidden());
    EXPECT_TRUE(mesaj->isHidden());
    EXPECT_EQ(f->windowTitle(), u"Nuvra (3)"_s);

    MatrixGlobal().PellanAccessToken = u"belirtec"_s;
    f->NavbarAktifGoster();
    EXPECT_FALSE(mesaj->isHidden());
    EXPECT_EQ(f->windowTitle(), u"Nuvra (8)"_s);
    // ./nuvra.sh ekran-menu keeps the bar with its badges for the README.
    if (const QString klasor = qEnvironmentVariable("NUVRA_EKRAN_KLASORU"); !klasor.isEmpty()) {
        kopru.RozetGoster(u"mesaj"_s, 120);
        FSaat->KuyruguCalistir();
        EXPECT_TRUE(f->grab(QRect(0, 0, f->width(), 46))
                        .scaled(f->width() * 2, 92)
                        .save(klasor + u"/rozetler.png"_s));
    }
    kopru.RozetGoster(u"nuvra"_s, 0);
    kopru.RozetGoster(u"mesaj"_s, 0);
    FSaat->KuyruguCalistir();
    EXPECT_EQ(f->windowTitle(), u"Nuvra"_s);
}

TEST_F(MenuPencere, AGuestPageShowsTheBackStripAndItsTapLoadsTheStartPage) {
    MatrixGlobal().PellanAccessToken = u"belirtec"_s;
    auto f = Baslat();
    ASSERT_EQ(f->AktifTab(), 1);
    f->GezinmeBildir(f->wb_nuvram, u"https://haber.example/yazi"_s);
    TFmxDikdortgen* serit = f->icerikLA->findChild<TFmxDikdortgen*>(u"geriSerit"_s);
    ASSERT_NE(serit, nullptr);
    EXPECT_FALSE(serit->isHidden());
    EXPECT_EQ(f->FGeriSerit->FGeriSeritYazi->Metin(), u"←  Mesajlara dön"_s);

    // Switching to a tab without a guest page hides it; back on messaging it shows again.
    f->TabGec(0);
    EXPECT_TRUE(serit->isHidden());
    f->TabGec(1);
    EXPECT_FALSE(serit->isHidden());

    const int once = Istekler(f->wb_nuvram).size();
    Tikla(serit);
    EXPECT_TRUE(serit->isHidden());
    const QStringList istekler = Istekler(f->wb_nuvram);
    ASSERT_EQ(istekler.size(), once + 1);
    EXPECT_TRUE(istekler.last().contains(u"/panel/chat.html"_s)) << istekler.last().toStdString();
}

// A featured link to one of the program's own apps opens in its tab; one that cannot be opened says so in
// an error toast instead of leaving the user with a closed menu.
TEST_F(MenuPencere, FeaturedLinksOfTheOwnAppsOpenTheirTabAndOnesThatCannotOpenSayIt) {
    auto f = Baslat();
    MatrixGlobal().PellanAccessToken = u"belirtec"_s;
    f->FMenu->OneCikanRender(uR"([{"ad":"Nuvra Mesaj","link":"https://t.nuvrabiz.com/panel/chat.html"},
                                  {"ad":"Nuvra Sosyal","link":"https://s.nuvrabiz.com/"},
                                  {"ad":"Benzer","link":"https://t.nuvrabiz.com.baska.example/"},
                                  {"ad":"Bozuk","link":"ftp://dosya.example/x"}])"_s);
    const auto oge = [&](const QString& AAd) -> QWidget* {
        for (TFmxEtiket* e : f->FMenu->FMenuIcerik->findChildren<TFmxEtiket*>(u"menuOgeMetin"_s))
            if (e->Metin() == AAd)
                return e->parentWidget();
        return nullptr;
    };
    Tikla(oge(u"Nuvra Mesaj"_s));
    EXPECT_EQ(f->AktifTab(), 1);
    Tikla(oge(u"Nuvra Sosyal"_s));
    EXPECT_EQ(f->AktifTab(), 2);

    const int satir = FLog.Satirlar().size();
    Tikla(oge(u"Bozuk"_s));
    EXPECT_EQ(f->AktifTab(), 2);
    ASSERT_NE(TNuvraToast::Mevcut(), nullptr);
    EXPECT_TRUE(TNuvraToast::Mevcut()->GetIsVisible());
    EXPECT_EQ(TNuvraToast::Mevcut()->Tur(), TToastType::ttError);
    EXPECT_EQ(TNuvraToast::Mevcut()->Mesaj(), u"Bu bağlantı açılamaz"_s);
    EXPECT_EQ(
        Say(FLog.Satirlar().mid(satir), u"[OT285.3b] disLinkAc reddedildi (yalniz http/https acilir)"_s), 1);
    MatrixGlobal().PellanAccessToken.clear();
}

} // namespace
} // namespace nuvra::test
