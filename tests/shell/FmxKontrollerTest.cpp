/*
 * Checks custom controls from outside, by the pixels they paint and the clicks they report. The
 * drawing tests render a control that is not shown into a transparent image, then compare single
 * pixels or the bounds of the painted area. The click tests share a fixture that builds a tree of
 * overlapping controls in a shown window and sends press and release events to its native window,
 * so Qt itself picks the receiver. Counters on the controls and the window then show where each
 * click ended up.
 */
#include "shell/FmxKontroller.h"

#include "fixtures/QtUygulamasi.h"
#include "fixtures/QtYazdir.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace nuvra {
namespace {

using test::QtUygulamasi;

// The control drawn alone on a transparent image.
QImage Ciz(QWidget& AKontrol) {
    QImage resim(AKontrol.size(), QImage::Format_ARGB32_Premultiplied);
    resim.fill(Qt::transparent);
    // DrawWindowBackground is left out of the flags, so pixels the control does not paint keep
    // alpha 0; the corner and bounds checks depend on that.
    AKontrol.render(&resim, QPoint(), QRegion(), QWidget::DrawChildren);
    // Undoing the premultiplication lets a partly covered pixel be compared with its pen colour:
    // at alpha 224 a channel of 85 is stored as 75 until converted.
    return resim.convertToFormat(QImage::Format_ARGB32);
}

QRgb Piksel(const QImage& AResim, int AX, int AY) {
    return AResim.pixel(AX, AY);
}

// An edge pixel of a curve: the colour within a few steps, nearly opaque.
::testing::AssertionResult KenarRengi(QRgb APiksel, QRgb ABeklenen) {
    const bool yakin = qAbs(qRed(APiksel) - qRed(ABeklenen)) <= 3 &&
                       qAbs(qGreen(APiksel) - qGreen(ABeklenen)) <= 3 &&
                       qAbs(qBlue(APiksel) - qBlue(ABeklenen)) <= 3 && qAlpha(APiksel) >= 224;
    if (yakin)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QColor::fromRgba(APiksel).name(QColor::HexArgb).toStdString();
}

// Bounds of the pixels that are at least AEnAzAlfa opaque (by default: touched at all).
QRect BoyaliAlan(const QImage& AResim, int AEnAzAlfa = 1) {
    // A default QRect is null and uniting it with the first hit yields just that pixel, so an
    // image without hits returns an empty rectangle.
    QRect alan;
    for (int y = 0; y < AResim.height(); ++y)
        for (int x = 0; x < AResim.width(); ++x)
            if (qAlpha(AResim.pixel(x, y)) >= AEnAzAlfa)
                alan |= QRect(x, y, 1, 1);
    return alan;
}

class FmxKontrollerTest : public ::testing::Test {
protected:
    void SetUp() override { QtUygulamasi::Hazirla(); }
};

TEST_F(FmxKontrollerTest, DikdortgenDolguVeYalnizSecilenKenar) {
    TFmxDikdortgen bar(QStringLiteral("navBar"));
    EXPECT_EQ(bar.objectName(), QStringLiteral("navBar"));
    bar.resize(100, 46);
    bar.SetDolguRengi(0xFF141414);
    bar.SetCizgi(0xFF262626, 1);
    bar.SetKenarlar(TFmxKenar::Alt);
    QImage r = Ciz(bar);
    EXPECT_EQ(Piksel(r, 50, 20), 0xFF141414u);
    // Height 46 makes 45 the last row; fill in row 44 and stroke in row 45 together pin the line
    // to one pixel.
    EXPECT_EQ(Piksel(r, 50, 44), 0xFF141414u);
    EXPECT_EQ(Piksel(r, 50, 45), 0xFF262626u); // the bottom line, inside the bounds
    EXPECT_EQ(Piksel(r, 0, 45), 0xFF262626u);  // across the whole width
    EXPECT_EQ(Piksel(r, 99, 20), Piksel(r, 0, 20)) << "no side line on the right only";
    EXPECT_NE(Piksel(r, 99, 20), 0xFF262626u);

    bar.SetCizgiYok();
    r = Ciz(bar);
    EXPECT_EQ(Piksel(r, 50, 45), 0xFF141414u);
    EXPECT_EQ(Piksel(r, 0, 0), 0xFF141414u) << "without a stroke the fill reaches the edges";

    TFmxDikdortgen rozet(QStringLiteral("rozetKutuNuvra"));
    rozet.resize(14, 14);
    rozet.SetDolguRengi(0xFFC8102E);
    rozet.SetCizgiYok();
    rozet.SetKoseYaricapi(7);
    r = Ciz(rozet);
    EXPECT_EQ(qAlpha(Piksel(r, 0, 0)), 0) << "rounded corner";
    EXPECT_EQ(Piksel(r, 7, 7), 0xFFC8102Eu);
}

TEST_F(FmxKontrollerTest, DaireRenkVeResimDolgusu) {
    TFmxDaire foto(QStringLiteral("profilFoto"));
    foto.resize(40, 32); // wider than high: the circle stays round, centred
    foto.SetDolguRengi(0xFF2A2A2A);
    foto.SetCizgi(0xFF555555, 1.5);
    QImage r = Ciz(foto);
    EXPECT_EQ(Piksel(r, 20, 16), 0xFF2A2A2Au);
    EXPECT_EQ(qAlpha(Piksel(r, 3, 16)), 0) << "outside the circle";
    EXPECT_TRUE(KenarRengi(Piksel(r, 20, 0), 0xFF555555)) << "the ring at the top";
    // The diameter is the smaller side, 32, leaving (40 - 32) / 2 = 4 columns free on each side. A
    // pixel counts here as soon as it is touched, so the stroke must stay within the circle too.
    EXPECT_EQ(BoyaliAlan(r), QRect(4, 0, 32, 32));

    EXPECT_FALSE(foto.ResimVarMi());
    QImage yesil(3, 3, QImage::Format_ARGB32);
    yesil.fill(0xFF00FF00);
    foto.SetResim(yesil);
    EXPECT_TRUE(foto.ResimVarMi());
    r = Ciz(foto);
    EXPECT_EQ(Piksel(r, 20, 16), 0xFF00FF00u);
    EXPECT_EQ(Piksel(r, 10, 16), 0xFF00FF00u) << "stretched over the whole circle";
    // This pixel lies inside the circle's 32 x 32 bounding square but about 20.5 from its centre,
    // against a radius of 16, so a picture painted without clipping would show here.
    EXPECT_EQ(qAlpha(Piksel(r, 5, 1)), 0) << "clipped to the circle";
    EXPECT_TRUE(KenarRengi(Piksel(r, 20, 0), 0xFF555555));

    foto.SetResim(QImage());
    EXPECT_FALSE(foto.ResimVarMi());
    EXPECT_EQ(Piksel(Ciz(foto), 20, 16), 0xFF2A2A2Au);
}

TEST_F(FmxKontrollerTest, EtiketMetniOrtalarVeRengiyleCizer) {
    TFmxEtiket etiket(QStringLiteral("lblLogoNuvra"));
    etiket.resize(120, 46);
    etiket.SetMetin(QStringLiteral("Nuvra"));
    etiket.SetYaziBoyutu(18);
    etiket.SetYaziRengi(0xFFC8102E);
    EXPECT_EQ(etiket.font().pixelSize(), 18);
    EXPECT_EQ(etiket.font().family(), QWidget().font().family()) << "only the family comes from the style";

    const QImage r = Ciz(etiket);
    const QRect alan = BoyaliAlan(r, 128);
    ASSERT_FALSE(alan.isEmpty());
    EXPECT_NEAR(alan.left(), r.width() - 1 - alan.right(), 2) << "centred horizontally";
    EXPECT_NEAR(alan.top(), r.height() - 1 - alan.bottom(), 4) << "centred vertically";
    EXPECT_GT(alan.width(), 20);
    bool kirmizi = false;
    for (int y = alan.top(); y <= alan.bottom() && !kirmizi; ++y)
        for (int x = alan.left(); x <= alan.right() && !kirmizi; ++x)
            kirmizi = Piksel(r, x, y) == 0xFFC8102Eu;
    EXPECT_TRUE(kirmizi);

    etiket.SetYatayHizalama(Qt::AlignLeft);
    EXPECT_LE(BoyaliAlan(Ciz(etiket), 128).left(), 3);
}

TEST_F(FmxKontrollerTest, YolUcgeniSigdirirVeOrtalar) {
    TFmxYol yol(QStringLiteral("pathHamburger"));
    EXPECT_TRUE(yol.SetVeri(QStringLiteral("M5 8 L19 8 L12 17 Z")));
    EXPECT_EQ(yol.Yol().boundingRect(), QRectF(5, 8, 14, 9));
    const QPolygonF ucgen = yol.Yol().toFillPolygon();
    // Z adds the start point again as a fourth entry; the assertion also guards the indexing
    // below.
    ASSERT_EQ(ucgen.size(), 4);
    EXPECT_EQ(ucgen[0], QPointF(5, 8));
    EXPECT_EQ(ucgen[1], QPointF(19, 8));
    EXPECT_EQ(ucgen[2], QPointF(12, 17));
    EXPECT_FALSE(yol.Tiklanabilir());

    yol.resize(20, 20);
    yol.SetDolguRengi(0xFF888888);
    const QImage r = Ciz(yol);
    // 14 x 9 scaled by 20/14 keeps its aspect: 20 wide, about 12.9 high, centred (y 3.6 to 16.4).
    EXPECT_EQ(BoyaliAlan(r), QRect(0, 3, 20, 14));
    EXPECT_EQ(Piksel(r, 10, 5), 0xFF888888u);
    EXPECT_EQ(Piksel(r, 10, 13), 0xFF888888u) << "towards the tip";
    // At y 14.5 the triangle has narrowed to about 8.5..11.5, so column 2 is clear although it
    // lies within the painted bounds.
    EXPECT_EQ(qAlpha(Piksel(r, 2, 14)), 0) << "beside the tip";
    EXPECT_EQ(qAlpha(Piksel(r, 10, 1)), 0) << "above";
}

// Counts a control's clicks.
struct TSayac {
    explicit TSayac(TFmxKontrol* AKontrol) {
        // The connection lasts as long as the control and captures this, so a counter must stay at
        // its address while clicks can still arrive.
        QObject::connect(AKontrol, &TFmxKontrol::Tiklandi, AKontrol, [this] { ++Adet; });
    }
    int Adet = 0;
};

// A window whose own area records the clicks that reach it.
class TKayitliPencere : public QWidget {
public:
    int Basma = 0;

protected:
    void mousePressEvent(QMouseEvent* AOlay) override {
        ++Basma;
        AOlay->accept();
    }
};

class FmxTiklamaTest : public FmxKontrollerTest {
protected:
    void SetUp() override {
        FmxKontrollerTest::SetUp();
        FPencere = std::make_unique<TKayitliPencere>();
        FPencere->resize(200, 100);
        FBolge = new TFmxKatman(QStringLiteral("bolgeNuvra"), FPencere.get());
        FBolge->setGeometry(0, 0, 200, 100);
        FEtiket = new TFmxEtiket(QStringLiteral("lblLogoNuvra"), FBolge);
        FEtiket->setGeometry(10, 10, 80, 30);
        FEtiket->SetTiklanabilir(true);
        FRozet = new TFmxDikdortgen(QStringLiteral("rozetKutuNuvra"), FBolge);
        // Columns 60 to 79 overlap the label's 10 to 89, and as the later sibling the badge is
        // stacked above it.
        FRozet->setGeometry(60, 10, 20, 20);
        FRozet->SetTiklanabilir(false);
        FHam = new TFmxKatman(QStringLiteral("hamNuvra"), FBolge);
        FHam->setGeometry(100, 0, 50, 50);
        FHam->SetTiklanabilir(true);
        FYol = new TFmxYol(QStringLiteral("pathHamburger"), FHam);
        FYol->setGeometry(15, 15, 20, 20);
        FPencere->show();
        // Tikla dereferences windowHandle(), which is null until the native window exists; a
        // failed assertion here keeps the test body from running.
        ASSERT_TRUE(QtUygulamasi::Bekle([&] { return FPencere->windowHandle() && FPencere->isVisible(); }));
    }

    // Press at APress and release at ABirak (window coordinates), through the window as a user would.
    void Tikla(QPoint ABas, QPoint ABirak, Qt::MouseButton ADugme = Qt::LeftButton) {
        QWindow* pencere = FPencere->windowHandle();
        QMouseEvent bas(QEvent::MouseButtonPress, ABas, FPencere->mapToGlobal(ABas), ADugme, ADugme,
                        Qt::NoModifier);
        // Sent to the QWindow rather than to a widget, so that Qt looks up the child under the
        // point and honours WA_TransparentForMouseEvents. Delivery is synchronous, so the counters
        // can be read as soon as Tikla returns.
        QCoreApplication::sendEvent(pencere, &bas);
        QMouseEvent birak(QEvent::MouseButtonRelease, ABirak, FPencere->mapToGlobal(ABirak), ADugme,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pencere, &birak);
    }
    void Tikla(QPoint A) { Tikla(A, A); }

    // Owns the tree: Qt parents delete their children, so the pointers below are valid only while
    // this window lives.
    std::unique_ptr<TKayitliPencere> FPencere;
    TFmxKatman* FBolge = nullptr;
    TFmxEtiket* FEtiket = nullptr;
    TFmxDikdortgen* FRozet = nullptr;
    TFmxKatman* FHam = nullptr;
    TFmxYol* FYol = nullptr;
};

TEST_F(FmxTiklamaTest, TiklanamayanKontrolTiklamayiAltindakineBirakir) {
    TSayac etiket(FEtiket);
    TSayac ham(FHam);
    TSayac rozet(FRozet);
    TSayac bolge(FBolge);

    Tikla({20, 20});
    EXPECT_EQ(etiket.Adet, 1);
    Tikla({70, 20}); // on the badge, which lies over the label
    EXPECT_EQ(etiket.Adet, 2);
    EXPECT_EQ(rozet.Adet, 0);
    Tikla({125, 25}); // on the path inside the hamburger
    EXPECT_EQ(ham.Adet, 1);
    Tikla({180, 80}); // on the region's own area: on to the window
    EXPECT_EQ(FPencere->Basma, 1);
    EXPECT_EQ(bolge.Adet, 0);

    EXPECT_TRUE(FRozet->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(FYol->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The attribute would hide the children from the mouse along with the region, so it must stay
    // off while the label or the hamburger is clickable and is expected only once both are off.
    EXPECT_FALSE(FBolge->testAttribute(Qt::WA_TransparentForMouseEvents)) << "its children still take clicks";
    FEtiket->SetTiklanabilir(false);
    FHam->SetTiklanabilir(false);
    EXPECT_TRUE(FBolge->testAttribute(Qt::WA_TransparentForMouseEvents));
    Tikla({20, 20});
    EXPECT_EQ(etiket.Adet, 2);
    EXPECT_EQ(FPencere->Basma, 2);

    // A new hit-testable child makes the region reachable again.
    auto* yeni = new TFmxDikdortgen(QStringLiteral("yeni"), FBolge);
    // No SetTiklanabilir call was made, so a rectangle takes clicks by default, unlike the path.
    // Adding and deleting it must both update the region at once, without the event loop running.
    EXPECT_FALSE(FBolge->testAttribute(Qt::WA_TransparentForMouseEvents));
    delete yeni;
    EXPECT_TRUE(FBolge->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(FmxTiklamaTest, YalnizSolDugmeVeIcerdeBirakma) {
    TSayac etiket(FEtiket);
    Tikla({20, 20}, {20, 20}, Qt::RightButton);
    EXPECT_EQ(etiket.Adet, 0);
    // Qt delivers the release to the widget that took the press, even outside it, so the position
    // decides: the label covers x 10 to 89 and y 10 to 39, which excludes (150, 80) and includes
    // (85, 35).
    Tikla({20, 20}, {150, 80}); // released outside
    EXPECT_EQ(etiket.Adet, 0);
    Tikla({20, 20}, {85, 35}); // moved, but released inside
    EXPECT_EQ(etiket.Adet, 1);
}

} // namespace
} // namespace nuvra
