/*
 * Checks the pure arithmetic that places the window in a screen's work area, and the test of
 * whether a remembered rectangle can still be used. Tables feed edges, screen sizes and frame
 * margins to the calculation and compare the rectangle and the log line it returns; no widget is
 * made. Further tests cover the step before it, which turns a QRect into edges, and the later
 * decision to restore a kept rectangle. The tests share no state, so their order does not matter.
 */
#include "shell/PencereYerlesimi.h"

#include "base/Utf8.h"
#include "fixtures/QtYazdir.h"

#include <gtest/gtest.h>

#include <optional>

namespace nuvra {
namespace {

// The window hangs at the top right, 8 px from the edges: on 1366x728, x = 1366 - 8 - 396 = 962
// and the height is 728 - 16 = 712. The height is held between 400 and 780 and the width does not
// go below 320, so a small area is overflowed. There the left edge wins: 300 - 8 - 320 = -28
// becomes 0.
TEST(PencereYerlesimi, CalismaAlaniTablosu) {
    struct {
        const char* Ad;
        // Edges, not a size: the third and fourth numbers are right and bottom. No value, zero
        // width or a bottom above the top makes the calculation use the screen size from (0,0)
        // instead.
        std::optional<TCalismaAlani> Alan;
        QSize Ekran;
        QRect Pencere;
        const char* Log;
    } const durumlar[] = {
        {"1366x728",
         TCalismaAlani{0, 0, 1366, 728},
         {1366, 768},
         {962, 8, 396, 712},
         "[OT745-PENCERE] calisma=(0,0,1366,728) pencere=396x712 @(962,8)"},
        {"1366x768",
         TCalismaAlani{0, 0, 1366, 768},
         {1366, 768},
         {962, 8, 396, 752},
         "[OT745-PENCERE] calisma=(0,0,1366,768) pencere=396x752 @(962,8)"},
        {"kucuk: en az 320x400, sola dayanir",
         TCalismaAlani{0, 0, 300, 350},
         {300, 350},
         {0, 8, 320, 400},
         "[OT745-PENCERE] calisma=(0,0,300,350) pencere=320x400 @(0,8)"},
        {"buyuk: en cok 396x780",
         TCalismaAlani{0, 0, 1920, 1040},
         {1920, 1080},
         {1516, 8, 396, 780},
         "[OT745-PENCERE] calisma=(0,0,1920,1040) pencere=396x780 @(1516,8)"},
        {"ikinci ekran",
         TCalismaAlani{1920, 0, 3840, 1080},
         {1920, 1080},
         {3436, 8, 396, 780},
         "[OT745-PENCERE] calisma=(1920,0,3840,1080) pencere=396x780 @(3436,8)"},
        {"ustte 32 piksel panel",
         TCalismaAlani{0, 32, 1366, 768},
         {1366, 768},
         {962, 40, 396, 720},
         "[OT745-PENCERE] calisma=(0,32,1366,768) pencere=396x720 @(962,40)"},
        {"dar ikinci ekran: sol kenarda kalir",
         TCalismaAlani{1920, 0, 2220, 600},
         {300, 600},
         {1920, 8, 320, 584},
         "[OT745-PENCERE] calisma=(1920,0,2220,600) pencere=320x584 @(1920,8)"},
        {"kesirli kenarlar yuvarlanir",
         TCalismaAlani{0.4, 23.5, 1365.6, 767.5},
         {1366, 768},
         {962, 32, 396, 728},
         "[OT745-PENCERE] calisma=(0,24,1366,768) pencere=396x728 @(962,32)"},
        {"okunamadi",
         std::nullopt,
         {1280, 720},
         {876, 8, 396, 704},
         "[OT745-PENCERE] calisma=(0,0,1280,720) pencere=396x704 @(876,8)"},
        {"genislik sifir",
         TCalismaAlani{100, 0, 100, 700},
         {1280, 720},
         {876, 8, 396, 704},
         "[OT745-PENCERE] calisma=(0,0,1280,720) pencere=396x704 @(876,8)"},
        {"yukseklik ters",
         TCalismaAlani{0, 700, 1366, 10},
         {1280, 720},
         {876, 8, 396, 704},
         "[OT745-PENCERE] calisma=(0,0,1280,720) pencere=396x704 @(876,8)"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        const TPencereYerlesimi y = PencereYerlesimiHesapla(d.Alan, d.Ekran);
        EXPECT_EQ(y.Geometri(), d.Pencere);
        // The log shows the area really used, after rounding or fallback: a top of 23.5 is logged
        // as 24, and the window's y is 24 + 8 = 32.
        EXPECT_EQ(Utf8(y.LogSatiri), d.Log);
    }
}

// Under a window manager the frame, title bar included, keeps 8 px from the work area's edges; the window
// is what the frame leaves.
TEST(PencereYerlesimi, CerceveCalismaAlanininIcindeKalir) {
    struct {
        const char* Ad;
        TCalismaAlani Alan;
        // Left, top, right, bottom. Negative margins count as 0, and the log then has no frame
        // part.
        QMargins Cerceve;
        QRect Pencere;
        // The window grown by its margins. For openbox the frame is 396 + 1 + 1 = 398 wide, so it
        // starts at 1366 - 8 - 398 = 960 and the window at 961; the height left is 768 - 16 - 25 =
        // 727.
        QRect CerceveGeometri;
        const char* Log;
    } const durumlar[] = {
        {"openbox 1366x768",
         {0, 0, 1366, 768},
         {1, 20, 1, 5},
         {961, 28, 396, 727},
         {960, 8, 398, 752},
         "[OT745-PENCERE] calisma=(0,0,1366,768) pencere=396x727 @(961,28) cerceve=(1,20,1,5)"},
        {"buyuk ekran: pencere tam boy, cerceve disinda",
         {0, 0, 1920, 1040},
         {4, 30, 4, 4},
         {1512, 38, 396, 780},
         {1508, 8, 404, 814},
         "[OT745-PENCERE] calisma=(0,0,1920,1040) pencere=396x780 @(1512,38) cerceve=(4,30,4,4)"},
        {"ustte panel",
         {0, 32, 1366, 768},
         {1, 20, 1, 5},
         {961, 60, 396, 695},
         {960, 40, 398, 720},
         "[OT745-PENCERE] calisma=(0,32,1366,768) pencere=396x695 @(961,60) cerceve=(1,20,1,5)"},
        {"eksi pay cerceve sayilmaz",
         {0, 0, 1366, 768},
         {-5, -20, 0, 0},
         {962, 8, 396, 752},
         {962, 8, 396, 752},
         "[OT745-PENCERE] calisma=(0,0,1366,768) pencere=396x752 @(962,8)"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        // The screen size can stay empty because each row's work area is usable.
        const TPencereYerlesimi y = PencereYerlesimiHesapla(d.Alan, {}, d.Cerceve);
        EXPECT_EQ(y.Geometri(), d.Pencere);
        EXPECT_EQ(y.CerceveGeometri(), d.CerceveGeometri);
        EXPECT_EQ(Utf8(y.LogSatiri), d.Log);
    }
}

TEST(PencereYerlesimi, EkranAlaniKenarlaraCevrilir) {
    // QRect::right() is one short of the edge; the placement wants the edge itself.
    const TCalismaAlani a = CalismaAlaniRect(QRect(1920, 32, 1366, 736));
    EXPECT_EQ(a.L, 1920);
    EXPECT_EQ(a.T, 32);
    // 1920 + 1366; QRect::right() would give 3285 and move the window one pixel left.
    EXPECT_EQ(a.R, 3286);
    EXPECT_EQ(a.B, 768);
    EXPECT_EQ(PencereYerlesimiHesapla(a, {}).Geometri(), QRect(2882, 40, 396, 720));
}

// The rows tie the answer to the rectangle's centre: x = 1200 + 198 = 1398 lies past 1366, so it
// needs the second screen. A top above the screens is refused even with the centre inside, as the
// title bar would be out of reach.
TEST(PencereYerlesimi, AKeptRectangleIsGivenBackOnlyOnAScreenThatExists) {
    const QList<QRect> ikiEkran = {QRect(0, 0, 1366, 768), QRect(1366, 0, 1920, 1080)};
    struct {
        const char* Ad;
        QRect Geometri;
        QList<QRect> Ekranlar;
        bool Beklenen;
    } const durumlar[] = {
        {"ilk ekranda", {765, 70, 496, 600}, ikiEkran, true},
        {"ikinci ekranda", {2000, 100, 396, 780}, ikiEkran, true},
        {"ikinci ekran gitti", {2000, 100, 396, 780}, {QRect(0, 0, 1366, 768)}, false},
        {"iki ekranin arasinda, ortasi ikincide", {1200, 50, 396, 600}, ikiEkran, true},
        {"baslik ustte disarida", {500, -40, 396, 600}, ikiEkran, false},
        {"cogu disarida, ortasi disarida", {1200, 500, 396, 700}, {QRect(0, 0, 1366, 768)}, false},
        {"bos", {}, ikiEkran, false},
        {"ekran yok", {10, 10, 100, 100}, {}, false},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(GeometriEkrandaMi(d.Geometri, d.Ekranlar), d.Beklenen) << d.Ad;
}

} // namespace
} // namespace nuvra
