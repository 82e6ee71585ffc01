// Placing a real widget on the offscreen platform (one screen of 800 x 600, a frame of 2 px once shown) on
// virtual time: the first placement, the placement once more by the frame, the frame poll and its end, and
// the cases that leave the window alone. (That a frame given in steps places the window again unless the
// user moved it needs a window manager: tests/e2e.)

#include "shell/PencereYerlestirici.h"

#include "fixtures/GeciciLog.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/QtYazdir.h"
#include "fixtures/SanalZaman.h"
#include "shell/PencereYerlesimi.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

class PencereYerlestirici : public ::testing::Test {
protected:
    void SetUp() override {
        QtUygulamasi::Hazirla();
        FPencere = std::make_unique<QWidget>();
        FYerlestirici = std::make_unique<TPencereYerlestirici>(*FPencere);
    }
    void TearDown() override {
        FYerlestirici.reset();
        FPencere.reset();
    }
    // What the pure calculation gives for the widget's screen and AFrame.
    TPencereYerlesimi Beklenen(const QMargins& ACerceve = {}) const {
        QScreen* ekran = FPencere->screen() ? FPencere->screen() : QGuiApplication::primaryScreen();
        return PencereYerlesimiHesapla(CalismaAlaniRect(ekran->availableGeometry()), ekran->size(), ACerceve);
    }
    QMargins Cerceve() const {
        const QRect ic = FPencere->geometry(), dis = FPencere->frameGeometry();
        return QMargins(ic.left() - dis.left(), ic.top() - dis.top(), dis.right() - ic.right(),
                        dis.bottom() - ic.bottom());
    }
    // Shows the widget placed without a frame and waits until the platform reports its frame.
    QMargins GosterVeCerceveBekle() {
        FYerlestirici->Yerlestir();
        FPencere->show();
        FYerlestirici->Gosterildi();
        EXPECT_TRUE(QtUygulamasi::Bekle([&] { return !Cerceve().isNull(); })) << "no frame on this platform";
        return Cerceve();
    }
    QStringList Satirlar() const { return FLog.Satirlar().filter(u"[OT745-PENCERE]"_s); }

    SanalZamanKapsami FSaat;
    TGeciciLog FLog;
    std::unique_ptr<QWidget> FPencere;
    std::unique_ptr<TPencereYerlestirici> FYerlestirici;
};

TEST_F(PencereYerlestirici, FirstWithoutAFrameThenOnceMoreByTheFrame) {
    FPencere->showMaximized();
    FPencere->hide();
    FYerlestirici->Yerlestir();
    EXPECT_EQ(FPencere->windowState(), Qt::WindowNoState) << "a placement without a frame unmaximises";
    EXPECT_EQ(FPencere->geometry(), Beklenen().Geometri());
    EXPECT_EQ(FYerlestirici->SonYerlesimLogu(), Beklenen().LogSatiri);

    FPencere->show();
    FYerlestirici->Gosterildi();
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return !Cerceve().isNull(); }));
    const QMargins cerceve = Cerceve();
    FYerlestirici->CerceveyeGoreYerlestir();
    EXPECT_EQ(FPencere->geometry(), Beklenen().Geometri()) << "queued, not placed inside the event";
    FSaat->KuyruguCalistir();
    EXPECT_EQ(FPencere->geometry(), Beklenen(cerceve).Geometri());
    EXPECT_TRUE(FYerlestirici->SonYerlesimLogu().contains(u" cerceve=("_s));
    EXPECT_EQ(Satirlar(),
              (QStringList{u"INFO - "_s + Beklenen().LogSatiri, u"INFO - "_s + Beklenen(cerceve).LogSatiri}));

    // The same frame again places nothing more.
    FYerlestirici->CerceveyeGoreYerlestir();
    FSaat->KuyruguCalistir();
    EXPECT_EQ(Satirlar().size(), 2);
}

TEST_F(PencereYerlestirici, ThePollAsksFourTimesASecondFor30Seconds) {
    GosterVeCerceveBekle();
    ASSERT_TRUE(FYerlestirici->CerceveYoklaniyor());
    FSaat->Ilerlet(249);
    EXPECT_FALSE(FYerlestirici->CerceveyeGoreYerlesti());
    FSaat->Ilerlet(1);
    EXPECT_TRUE(FYerlestirici->CerceveyeGoreYerlesti()) << "the poll's first ask found the frame";
    EXPECT_EQ(Satirlar().size(), 2);
    FSaat->Ilerlet(30'000 - 250 - 1);
    EXPECT_TRUE(FYerlestirici->CerceveYoklaniyor());
    EXPECT_EQ(FYerlestirici->CerceveYoklamaSayisi(), 119);
    FSaat->Ilerlet(1);
    EXPECT_FALSE(FYerlestirici->CerceveYoklaniyor());
    EXPECT_EQ(FYerlestirici->CerceveYoklamaSayisi(), 120);
    EXPECT_EQ(Satirlar().size(), 2) << "an unchanged frame is placed once";
    // Placed by its frame: showing again starts no poll.
    FPencere->hide();
    FPencere->show();
    FYerlestirici->Gosterildi();
    EXPECT_FALSE(FYerlestirici->CerceveYoklaniyor());
}

TEST_F(PencereYerlestirici, AHiddenMaximisedOrUnframedWindowIsLeftAlone) {
    FYerlestirici->CerceveyeGoreYerlestir(); // never shown
    GosterVeCerceveBekle();
    FPencere->showMaximized();
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return FPencere->windowState() == Qt::WindowMaximized; }));
    FYerlestirici->CerceveyeGoreYerlestir();
    FSaat->KuyruguCalistir();
    EXPECT_FALSE(FYerlestirici->CerceveyeGoreYerlesti());
    EXPECT_EQ(Satirlar().size(), 1);

    QWidget rahat;
    rahat.setWindowFlag(Qt::FramelessWindowHint);
    TPencereYerlestirici y(rahat);
    rahat.show();
    y.CerceveyeGoreYerlestir();
    FSaat->KuyruguCalistir();
    EXPECT_FALSE(y.CerceveyeGoreYerlesti());
}

TEST_F(PencereYerlestirici, TheEndDropsAQueuedPlacement) {
    QWidget ikinci;
    auto y = std::make_unique<TPencereYerlestirici>(ikinci);
    ikinci.show();
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return ikinci.frameGeometry() != ikinci.geometry(); }));
    y->CerceveyeGoreYerlestir();
    ASSERT_TRUE(y->CerceveyeGoreYerlesti());
    y.reset();
    FSaat->KuyruguCalistir();
    EXPECT_TRUE(Satirlar().isEmpty());
}

} // namespace
} // namespace nuvra::test
