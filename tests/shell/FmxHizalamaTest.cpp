#include "shell/FmxHizalama.h"

#include "fixtures/QtUygulamasi.h"
#include "fixtures/QtYazdir.h"
#include "shell/FmxKontroller.h"
#include "shell/NavBarKurallari.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace nuvra {
namespace {

using test::QtUygulamasi;

QWidget* Cocuk(QWidget* AEbeveyn, const char* AAd, TFmxAlign AAlign, QSize ABoy, QMargins AMargin = {}) {
    auto* w = new QWidget(AEbeveyn);
    w->setObjectName(QString::fromLatin1(AAd));
    w->resize(ABoy);
    FmxHizalamaAyarla(w, AAlign, AMargin);
    return w;
}

class FmxHizalamaTest : public ::testing::Test {
protected:
    void SetUp() override { QtUygulamasi::Hazirla(); }
};

// A parent with one child of each kind, created in an order that puts Client before the edges.
TEST_F(FmxHizalamaTest, KurallarBoyutDegisinceVeGorunurlukleYenidenUygulanir) {
    auto ebeveyn = std::make_unique<QWidget>();
    ebeveyn->resize(200, 120);
    QWidget* ust = Cocuk(ebeveyn.get(), "ust", TFmxAlign::Top, {50, 20}, {1, 2, 3, 4});
    QWidget* istemci = Cocuk(ebeveyn.get(), "istemci", TFmxAlign::Client, {5, 5}, {5, 5, 5, 5});
    QWidget* sol = Cocuk(ebeveyn.get(), "sol", TFmxAlign::Left, {30, 5});
    QWidget* alt = Cocuk(ebeveyn.get(), "alt", TFmxAlign::Bottom, {5, 10}, {0, 0, 0, 2});
    QWidget* gizli = Cocuk(ebeveyn.get(), "gizli", TFmxAlign::Top, {5, 50});
    gizli->hide();
    QWidget* icerik = Cocuk(ebeveyn.get(), "icerik", TFmxAlign::Contents, {5, 5}, {10, 10, 10, 10});
    QWidget* orta = Cocuk(ebeveyn.get(), "orta", TFmxAlign::Center, {20, 10});
    QWidget* serbest = new QWidget(ebeveyn.get());
    serbest->setGeometry(7, 7, 5, 5);
    const QRect gizliOnce = gizli->geometry();
    ebeveyn->show();

    struct Beklenen {
        QWidget* Kontrol;
        QRect Geometri;
    };
    auto denetle = [](std::initializer_list<Beklenen> AListe) {
        for (const Beklenen& b : AListe) {
            SCOPED_TRACE(b.Kontrol->objectName().toStdString());
            EXPECT_EQ(b.Kontrol->geometry(), b.Geometri);
        }
    };

    {
        SCOPED_TRACE("200 x 120");
        // Top consumes 2 + 20 + 4; Left then takes the full remaining height; Bottom what is left of
        // the width; Client, Center: the rest (30..200 x 26..108).
        denetle({{ust, {1, 2, 196, 20}},
                 {sol, {0, 26, 30, 94}},
                 {alt, {30, 108, 170, 10}},
                 {istemci, {35, 31, 160, 72}},
                 {icerik, {10, 10, 180, 100}},
                 {orta, {105, 62, 20, 10}},
                 {serbest, {7, 7, 5, 5}},
                 {gizli, gizliOnce}});
    }

    ebeveyn->resize(300, 150);
    {
        SCOPED_TRACE("300 x 150");
        denetle({{ust, {1, 2, 296, 20}},
                 {sol, {0, 26, 30, 124}},
                 {alt, {30, 138, 270, 10}},
                 {istemci, {35, 31, 260, 102}},
                 {icerik, {10, 10, 280, 130}},
                 {orta, {155, 77, 20, 10}},
                 {serbest, {7, 7, 5, 5}}});
    }

    gizli->show();
    {
        SCOPED_TRACE("gizli gorundu");
        // Placed in its turn: after Left and Bottom took their share.
        denetle({{gizli, {30, 26, 270, 50}}, {istemci, {35, 81, 260, 52}}, {sol, {0, 26, 30, 124}}});
    }

    ust->hide();
    {
        SCOPED_TRACE("ust gizlendi");
        denetle({{sol, {0, 0, 30, 150}}, {gizli, {30, 0, 270, 50}}, {istemci, {35, 55, 260, 78}}});
    }

    alt->resize(alt->width(), 30);
    FmxMarginAyarla(sol, {0, 0, 10, 0});
    {
        SCOPED_TRACE("alt buyudu, sola margin");
        denetle({{alt, {40, 118, 260, 30}}, {gizli, {40, 0, 260, 50}}, {istemci, {45, 55, 250, 58}}});
    }

    // Raising the Left child lets the others go first; it now only gets what Top leaves.
    sol->raise();
    {
        SCOPED_TRACE("sol one alindi");
        denetle({{gizli, {0, 0, 300, 50}}, {alt, {0, 118, 300, 30}}, {sol, {0, 50, 30, 68}}});
    }
}

TEST_F(FmxHizalamaTest, GizliAgactaFmxHizalaAltAgaciHemenYerlestirir) {
    auto ebeveyn = std::make_unique<QWidget>(); // never shown: no resize events arrive
    ebeveyn->resize(100, 100);
    QWidget* kap = Cocuk(ebeveyn.get(), "kap", TFmxAlign::Client, {1, 1});
    QWidget* torun = Cocuk(kap, "torun", TFmxAlign::Bottom, {1, 10});
    ASSERT_EQ(kap->geometry(), QRect(0, 0, 100, 100));
    ASSERT_EQ(torun->geometry(), QRect(0, 90, 100, 10));

    ebeveyn->resize(200, 60);
    FmxHizala(ebeveyn.get());
    EXPECT_EQ(kap->geometry(), QRect(0, 0, 200, 60));
    EXPECT_EQ(torun->geometry(), QRect(0, 50, 200, 10));

    // A deleted child gives its space back.
    auto* ust = Cocuk(kap, "ust", TFmxAlign::Top, {1, 20});
    auto* doldur = Cocuk(kap, "doldur", TFmxAlign::Client, {1, 1});
    EXPECT_EQ(doldur->geometry(), QRect(0, 20, 200, 30));
    delete ust;
    EXPECT_EQ(doldur->geometry(), QRect(0, 0, 200, 50));
}

TEST(FmxHizalamaHesapla, DolanEbeveyndeKalanAlanTersineDonmez) {
    const QRect alan(0, 0, 100, 100);
    const QList<TFmxHizalamaOgesi> ogeler = {
        {TFmxAlign::Top, {}, {0, 0, 10, 60}, false},
        {TFmxAlign::Top, {}, {0, 0, 10, 60}, false},
        {TFmxAlign::Right, {}, {0, 0, 30, 10}, false},
        {TFmxAlign::Client, {}, {0, 0, 10, 10}, false},
    };
    const QList<QRect> sonuc = FmxHizalamaHesapla(alan, alan, ogeler);
    EXPECT_EQ(sonuc[0], QRect(0, 0, 100, 60));
    EXPECT_EQ(sonuc[1], QRect(0, 60, 100, 60));
    EXPECT_EQ(sonuc[2], QRect(70, 100, 30, 0));
    EXPECT_EQ(sonuc[3], QRect(0, 100, 70, 0));

    // Padding (the parent's contents margins) shrinks all but Contents.
    const QList<TFmxHizalamaOgesi> dolgulu = {{TFmxAlign::Client, {}, {}, false},
                                              {TFmxAlign::Contents, {}, {}, false}};
    const QList<QRect> s2 = FmxHizalamaHesapla(alan, alan.adjusted(5, 6, -7, -8), dolgulu);
    EXPECT_EQ(s2[0], QRect(5, 6, 88, 86));
    EXPECT_EQ(s2[1], alan);
}

// The main window's skeleton in miniature: base, bar and content, profile circle and regions.
TEST_F(FmxHizalamaTest, FormunIskeleti) {
    auto form = std::make_unique<QWidget>();
    form->resize(374, 920);
    auto* taban = new TFmxDikdortgen(QStringLiteral("TabanRect"), form.get());
    taban->hide();
    FmxAlignAyarla(taban, TFmxAlign::Client);
    auto* navBar = new TFmxDikdortgen(QStringLiteral("navBar"), taban);
    navBar->resize(374, 46);
    FmxAlignAyarla(navBar, TFmxAlign::Top);
    auto* profilFoto = new TFmxDaire(QStringLiteral("profilFoto"), navBar);
    profilFoto->resize(32, 32);
    FmxHizalamaAyarla(profilFoto, TFmxAlign::Left, {0, 7, 0, 7});
    auto* harf = new TFmxEtiket(QStringLiteral("lblProfilHarf"), profilFoto);
    FmxAlignAyarla(harf, TFmxAlign::Contents);
    auto* bolgeler = new TFmxKatman(QStringLiteral("navBolgeler"), navBar);
    FmxAlignAyarla(bolgeler, TFmxAlign::Client);
    auto* icerik = new TFmxKatman(QStringLiteral("icerikLA"), taban);
    FmxAlignAyarla(icerik, TFmxAlign::Client);
    auto* kulu = new TFmxKatman(QStringLiteral("nuvrakulu"), icerik);
    kulu->hide();
    FmxAlignAyarla(kulu, TFmxAlign::Client);

    // While the base is hidden it is placed by hand, as the window's layout step does, and the tree
    // below it by the explicit call.
    taban->setGeometry(0, 0, 374, 920);
    FmxHizala(form.get());
    EXPECT_EQ(taban->geometry(), QRect(0, 0, 374, 920));
    EXPECT_EQ(navBar->geometry(), QRect(0, 0, 374, 46));
    EXPECT_EQ(icerik->geometry(), QRect(0, 46, 374, 874));
    EXPECT_EQ(profilFoto->geometry(), QRect(0, 7, 32, 32));
    EXPECT_EQ(harf->geometry(), QRect(0, 0, 32, 32));
    EXPECT_EQ(bolgeler->geometry(), QRect(32, 0, 342, 46));
    // The regions then come out at the designed 114 each.
    EXPECT_DOUBLE_EQ(NavbarBolgeOlculeri(form->width(), bolgeler->width()).BolgeGenislik, 114.0);

    // Shown and resized: the whole chain follows by itself.
    form->show();
    taban->show();
    kulu->show();
    form->resize(420, 800);
    EXPECT_TRUE(QtUygulamasi::Bekle([&] { return taban->size() == QSize(420, 800); }));
    EXPECT_EQ(navBar->geometry(), QRect(0, 0, 420, 46));
    EXPECT_EQ(icerik->geometry(), QRect(0, 46, 420, 754));
    EXPECT_EQ(kulu->geometry(), QRect(0, 0, 420, 754));
    EXPECT_EQ(bolgeler->geometry(), QRect(32, 0, 388, 46));
    EXPECT_EQ(profilFoto->geometry(), QRect(0, 7, 32, 32));
}

} // namespace
} // namespace nuvra
