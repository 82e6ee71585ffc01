/*
 * Checks the bar's rules as plain functions, with no widget, window or event loop. Tables feed
 * tab, sign-in state, widths or JSON text into a rule and compare the returned struct or flag with
 * literals, and SCOPED_TRACE names the failing row. The functions are called independently of one
 * another, so the order of the tests does not matter. The widget tests compare real controls with
 * these same functions, which makes these literals the reference for sizes and colours.
 */
#include "shell/NavBarKurallari.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

// Whole-pixel regions come from rounding the edges and subtracting, so they leave no gap: 298 / 3
// gives edges 0, 99.33, 198.67, 298, hence 0, 99, 199 and widths 99, 100, 99. The hamburger starts
// at label left + label width + overlap, 2 + 58 - 13 = 47. In an 88-pixel region 47 + 42 passes
// the edge, so it moves to 88 - 42 = 46; in an 80-pixel one the limit 2 + 58 - 42 / 2 = 39 beats
// 80 - 42 = 38.
TEST(NavbarBolgeOlculeri, IstemciGenisligineGoreTablo) {
    struct {
        const char* Ad;
        int Istemci, Bolgeler;
        double R;
        std::array<int, 3> XTam, GenislikTam;
        int Etiket, Yazi, Ham, Bindirme, Sol;
        double HamX;
        int HamXTam;
    } const durumlar[] = {
        // The regions' container is the bar minus the 32-pixel profile circle.
        {"330", 330, 298, 298 / 3.0, {0, 99, 199}, {99, 100, 99}, 58, 13, 42, -13, 2, 47, 47},
        {"374 (as designed)", 374, 342, 114, {0, 114, 228}, {114, 114, 114}, 64, 15, 46, -14, 4, 54, 54},
        {"420", 420, 388, 388 / 3.0, {0, 129, 259}, {129, 130, 129}, 72, 18, 48, -15, 6, 63, 63},
        {"genislik yok: istemci - 40",
         374,
         0,
         334 / 3.0,
         {0, 111, 223},
         {111, 112, 111},
         64,
         15,
         46,
         -14,
         4,
         54,
         54},
        {"negatif genislik", 330, -5, 290 / 3.0, {0, 97, 193}, {97, 96, 97}, 58, 13, 42, -13, 2, 47, 47},
        // x + hamburger width > r: pulled back inside the region.
        {"sigmayan hamburger", 330, 264, 88, {0, 88, 176}, {88, 88, 88}, 58, 13, 42, -13, 2, 46, 46},
        {"kesirli geri cekme",
         374,
         280,
         280 / 3.0,
         {0, 93, 187},
         {93, 94, 93},
         64,
         15,
         46,
         -14,
         4,
         280 / 3.0 - 46,
         47},
        // ... but never further left than half the hamburger over the label's end.
        {"alt sinir", 330, 240, 80, {0, 80, 160}, {80, 80, 80}, 58, 13, 42, -13, 2, 39, 39},
        {"alt sinir genis", 420, 300, 100, {0, 100, 200}, {100, 100, 100}, 72, 18, 48, -15, 6, 54, 54},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        const TNavbarBolgeOlculeri o = NavbarBolgeOlculeri(d.Istemci, d.Bolgeler);
        EXPECT_DOUBLE_EQ(o.BolgeGenislik, d.R);
        EXPECT_DOUBLE_EQ(o.BolgeX[0], 0);
        EXPECT_DOUBLE_EQ(o.BolgeX[1], d.R);
        EXPECT_DOUBLE_EQ(o.BolgeX[2], 2 * d.R);
        EXPECT_EQ(o.BolgeXTam, d.XTam);
        EXPECT_EQ(o.BolgeGenislikTam, d.GenislikTam);
        EXPECT_EQ(o.EtiketGenislik, d.Etiket);
        EXPECT_EQ(o.YaziBoyutu, d.Yazi);
        EXPECT_EQ(o.HamburgerGenislik, d.Ham);
        EXPECT_EQ(o.Bindirme, d.Bindirme);
        EXPECT_EQ(o.EtiketSol, d.Sol);
        EXPECT_DOUBLE_EQ(o.HamburgerX, d.HamX);
        EXPECT_EQ(o.HamburgerXTam, d.HamXTam);
    }
}

// The client width picks the size row, and the regions' width stays at 300 to show it has no part
// in that. The wider rows begin exactly at 340 and 410.
TEST(NavbarBolgeOlculeri, SatirSinirlari) {
    EXPECT_EQ(NavbarBolgeOlculeri(339, 300).EtiketGenislik, 58);
    EXPECT_EQ(NavbarBolgeOlculeri(340, 300).EtiketGenislik, 64);
    EXPECT_EQ(NavbarBolgeOlculeri(409, 300).EtiketGenislik, 64);
    EXPECT_EQ(NavbarBolgeOlculeri(410, 300).EtiketGenislik, 72);
}

// Signed out, the messaging and social letters and their hamburgers take the bar's own colour on
// all three tabs, so they vanish into the background. Tab -1 stands for no active tab: nothing is
// red, and the rest keeps its inactive colours.
TEST(NavbarRenkleri, AktifSekmeVeOturumTablosu) {
    constexpr quint32 K = kNavKirmizi, B = kNavBeyaz, G = kNavGri, C = kNavBarRengi, P = kNavProfilCizgi;
    struct {
        int Tab;
        bool Login;
        TNavbarRenkleri R; // profile, logo, hamburger, M, hamM, S, hamS
    } const durumlar[] = {
        {0, true, {K, K, K, B, G, B, G}},  {1, true, {P, B, G, K, K, B, G}},
        {2, true, {P, B, G, B, G, K, K}},  {0, false, {K, K, K, C, C, C, C}},
        {1, false, {P, B, G, C, C, C, C}}, {2, false, {P, B, G, C, C, C, C}},
        {-1, true, {P, B, G, B, G, B, G}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(testing::Message() << "tab " << d.Tab << " login " << d.Login);
        const TNavbarRenkleri r = NavbarRenkleri(d.Tab, d.Login);
        EXPECT_EQ(r.ProfilFotoCizgi, d.R.ProfilFotoCizgi);
        EXPECT_EQ(r.LblLogoNuvra, d.R.LblLogoNuvra);
        EXPECT_EQ(r.PathHamburger, d.R.PathHamburger);
        EXPECT_EQ(r.LblHarfM, d.R.LblHarfM);
        EXPECT_EQ(r.PathHamNuvram, d.R.PathHamNuvram);
        EXPECT_EQ(r.LblHarfS, d.R.LblHarfS);
        EXPECT_EQ(r.PathHamNuvras, d.R.PathHamNuvras);
    }
}

// A tab outside 0 to 2 hides all three hamburgers instead of falling back to one of them.
TEST(NavbarHamburger, YalnizAktifSekmeninkiVeKenarCubuguYoklamasi) {
    using G = std::array<bool, 3>;
    EXPECT_EQ(HamburgerGorunurlukleri(0), (G{true, false, false}));
    EXPECT_EQ(HamburgerGorunurlukleri(1), (G{false, true, false}));
    EXPECT_EQ(HamburgerGorunurlukleri(2), (G{false, false, true}));
    EXPECT_EQ(HamburgerGorunurlukleri(3), (G{false, false, false}));
    EXPECT_EQ(HamburgerGorunurlukleri(-1), (G{false, false, false}));

    // The limit is strict: at 900 pixels the page is not asked, at 901 it is.
    EXPECT_FALSE(SidebarYoklamasiGerekir(374));
    EXPECT_FALSE(SidebarYoklamasiGerekir(900));
    EXPECT_TRUE(SidebarYoklamasiGerekir(901));

    // The answer is accepted bare or still wrapped in JSON quotes. Anything but 1 leaves the
    // hamburger visible, so a page that gives no usable answer does not take the menu away.
    EXPECT_TRUE(SidebarCevabiHamburgeriGizler(QStringLiteral("1")));
    EXPECT_TRUE(SidebarCevabiHamburgeriGizler(QStringLiteral("\"1\"")));
    EXPECT_FALSE(SidebarCevabiHamburgeriGizler(QStringLiteral("0")));
    EXPECT_FALSE(SidebarCevabiHamburgeriGizler(QString()));
}

// Sign-in is decided before the active tab, and the home button needs none. The result carries the
// button's own tab even when sign-in is missing, as with Nuvram at 0 giving GirisGerek and 1. A
// log line comes with a reload and is empty for the other actions.
TEST(TabButonKarari, ButonSekmeVeOturumTablosu) {
    using E = TTabButonEylemi;
    using T = TTabButonu;
    struct {
        T Buton;
        int Aktif;
        bool Login;
        E Eylem;
        int Tab;
        const char* Log;
    } const durumlar[] = {
        {T::Nuvra, 1, false, E::Goster, 0, ""},
        {T::Nuvra, 2, true, E::Goster, 0, ""},
        {T::Nuvra, 0, false, E::Reload, 0, "[OT439-BTN-NUVRA] zaten aktif -> Reload"},
        {T::Nuvra, 0, true, E::Reload, 0, "[OT439-BTN-NUVRA] zaten aktif -> Reload"},
        {T::Nuvram, 0, false, E::GirisGerek, 1, ""},
        {T::Nuvram, 1, false, E::GirisGerek, 1, ""}, // sign-in is checked first
        {T::Nuvram, 1, true, E::Reload, 1, "[OT439-BTN-NUVRAM] zaten aktif -> Reload"},
        {T::Nuvram, 0, true, E::Goster, 1, ""},
        {T::Nuvram, 2, true, E::Goster, 1, ""},
        {T::Nuvras, 0, false, E::GirisGerek, 2, ""},
        {T::Nuvras, 2, false, E::GirisGerek, 2, ""},
        {T::Nuvras, 2, true, E::Reload, 2, "[OT439-BTN-NUVRAS] zaten aktif -> Reload"},
        {T::Nuvras, 1, true, E::Goster, 2, ""},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(testing::Message() << "buton " << static_cast<int>(d.Buton) << " aktif " << d.Aktif
                                        << " login " << d.Login);
        const TTabButonKarari k = TabButonKarari(d.Buton, d.Aktif, d.Login);
        EXPECT_EQ(k.Eylem, d.Eylem);
        EXPECT_EQ(k.Tab, d.Tab);
        EXPECT_EQ(Utf8(k.LogSatiri), d.Log);
    }
    // The labels end in a space so that the error text can follow directly.
    EXPECT_EQ(Utf8(TabButonHataEtiketi(T::Nuvra)), "[OT439-BTN-NUVRA] ");
    EXPECT_EQ(Utf8(TabButonHataEtiketi(T::Nuvram)), "[OT439-BTN-NUVRAM] ");
    EXPECT_EQ(Utf8(TabButonHataEtiketi(T::Nuvras)), "[OT439-BTN-NUVRAS] ");
}

// A key counts when it appears with both quotes, wherever it stands in the text. So "aksiyonlar"
// fails because no quote follows aksiyon, and "oda_id yok" fails the same way, while a value that
// is exactly "oda_id" passes for tab 2. Tabs without a key list, here 3 and -1, give false for any
// of these texts.
TEST(ParametreAksiyonIceriyor, SekmeAnahtarlari) {
    struct {
        int Tab;
        const char* Json;
        bool Beklenen;
    } const durumlar[] = {
        {0, "", false},
        {0, R"({"aksiyon":"profil"})", true},
        {0, R"({"hedef":"ayarlar"})", true},
        {0, R"({"oda_id":"42"})", false}, // not a home-tab key
        {0, R"({"aksiyonlar":[1]})", false},
        {0, R"({aksiyon:1})", false},        // without its quotes
        {0, R"({"mesaj":"aksiyon"})", true}, // a plain substring test: a value spelt like a key counts
        {1, R"({"oda_id":"42"})", true},
        {1, R"({"user_id":7})", true},
        {1, R"({"mesaj_id":7})", true},
        {1, R"({"aksiyon":"yeni"})", true},
        {1, R"({"hedef":"x"})", false},
        {1, R"({"not":"oda_id yok"})", false},
        {1, R"({"not":"user_idler"})", false},
        {2, R"({"paylasim_id":"9"})", true},
        {2, R"({"x":"oda_id"})", true},
        {2, R"({"paylasim":"9"})", false},
        {3, R"({"aksiyon":"x"})", false},
        {-1, R"({"aksiyon":"x"})", false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(testing::Message() << "tab " << d.Tab << " " << d.Json);
        EXPECT_EQ(ParametreAksiyonIceriyor(d.Tab, QString::fromUtf8(d.Json)), d.Beklenen);
    }
}

} // namespace
} // namespace nuvra
