// The native menu and the badges of the built program on a virtual desktop, driven by real input (xdotool
// through XTEST): the home hamburger opens the menu with its featured links from the local identity server,
// Escape closes it. With NUVRA_EKRAN_KLASORU set, the open menu is saved there as menu.png
// (./nuvra.sh ekran-menu).

#include "fixtures/KabukEkrani.h"
#include "fixtures/ProgramOturumu.h"
#include "fixtures/SanalMasaustu.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace nuvra::test {
namespace {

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
