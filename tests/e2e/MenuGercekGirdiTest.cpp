// The native menu and the badges of the built program on a virtual desktop, driven by real input (xdotool
// through XTEST): the home hamburger opens the menu with its featured links from the local identity server,
// Escape closes it. With NUVRA_EKRAN_KLASORU set, the open menu is saved there as menu.png
// (./nuvra.sh ekran-menu).

#include "fixtures/ProgramOturumu.h"
#include "fixtures/SanalMasaustu.h"
#include "shell/NavBarKurallari.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace nuvra::test {
namespace {

constexpr QRgb kKirmizi = 0xC8102E;     // the menu's close button
constexpr QRgb kGirisKutusu = 0x0B0D10; // the home page's input fields
constexpr int kProfilGenisligi = 32;    // the profile picture left of the regions

bool MenuAcik(const QImage& A) {
    // The red close button across the bottom of the window.
    for (const QRect& r : RenkAlanlari(A, kKirmizi, QSize(200, 40)))
        if (r.bottom() > A.height() - 80)
            return true;
    return false;
}

bool GirisFormuVar(const QImage& A) {
    return RenkAlanlari(A, kGirisKutusu, QSize(150, 25)).size() == 2;
}

// The centre of region ATab's label or hamburger in a window AGenislik wide.
QPoint BolgeNoktasi(int AGenislik, int ATab, bool AHamburger) {
    const TNavbarBolgeOlculeri o = NavbarBolgeOlculeri(AGenislik, AGenislik - kProfilGenisligi);
    const int x =
        kProfilGenisligi + o.BolgeXTam[ATab] +
        (AHamburger ? o.HamburgerXTam + o.HamburgerGenislik / 2 : o.EtiketSol + o.EtiketGenislik / 2);
    return {x, 23};
}

TEST(GercekGirdi, TheHomeHamburgerOpensTheNativeMenuAndEscapeClosesIt) {
    TSanalMasaustu m(/*APencereYoneticisi=*/false);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    QImage g;
    ASSERT_TRUE(p.GoruntuBekle(GirisFormuVar, &g)) << p.LogSonu();
    // The featured links come from the local identity server: three of its four are active.
    EXPECT_FALSE(p.SatirBekle(u"[OT508-ONECIKAN] 3 dinamik marka eklendi"_s).isEmpty()) << p.LogSonu();

    const int once = p.SatirSayisi();
    ASSERT_TRUE(p.Tikla(BolgeNoktasi(g.width(), 0, true)));
    EXPECT_FALSE(
        p.SatirBekle(u"[OT500-MENU] menu acildi (TabanRect gizlendi -> menuRect goruldu)"_s, once).isEmpty())
        << p.LogSonu();
    ASSERT_TRUE(p.GoruntuBekle(MenuAcik, &g)) << p.LogSonu();
    EXPECT_FALSE(GirisFormuVar(g)) << "the menu covers the page";
    EXPECT_TRUE(p.LogdaVar(u"[OT500g-MENU] login-aware: login=False"_s, once));
    EXPECT_TRUE(EkranKaydet(g, u"menu.png"_s));

    ASSERT_TRUE(m.Tus(u"Escape"_s));
    ASSERT_TRUE(p.GoruntuBekle([](const QImage& A) { return !MenuAcik(A) && GirisFormuVar(A); }))
        << p.LogSonu();
}

} // namespace
} // namespace nuvra::test
