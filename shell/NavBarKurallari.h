#pragma once
// The navigation bar's rules, free of widgets: how its three regions are sized, how it is coloured for
// the active tab, which hamburger shows, what a tab button does, and when parameters handed to a tab
// carry an action for its page. The main window applies them to its controls.
//
// Tabs: 0 home ("Nuvra"), 1 messaging ("Mesaj"), 2 social ("Sosyal"). Pure functions; no application
// object needed.

#include <QString>

#include <array>

namespace nuvra {

inline constexpr quint32 kNavKirmizi = 0xFFC8102E;
inline constexpr quint32 kNavBeyaz = 0xFFFFFFFF;
inline constexpr quint32 kNavGri = 0xFF888888;
inline constexpr quint32 kNavBarRengi = 0xFF141414;
inline constexpr quint32 kNavProfilCizgi = 0xFF555555;

// ---- Region sizes ----

struct TNavbarBolgeOlculeri {
    // As the bar's own arithmetic has them (fractional).
    double BolgeGenislik = 0;       // r = W / 3
    std::array<double, 3> BolgeX{}; // 0, r, 2r
    double HamburgerX = 0;          // inside each region
    // From the size table of the client width.
    int EtiketGenislik = 0;
    int YaziBoyutu = 0;
    int HamburgerGenislik = 0;
    int Bindirme = 0; // overlap of the hamburger onto the label (negative)
    int EtiketSol = 0;
    // Whole pixels for widget geometry: each x rounded to the nearest (halves to even), each region as
    // wide as the gap to the next rounded x, so the three regions tile W without gaps.
    std::array<int, 3> BolgeXTam{};
    std::array<int, 3> BolgeGenislikTam{};
    int HamburgerXTam = 0;
};

// AClientWidth: the window's client width (picks the size row: below 340, 340 to below 410, 410 and
// more). ANavBolgelerWidth: width of the regions' container; when it is 0 or less, client width - 40.
// Hamburger x = label left + label width + overlap; if x + hamburger width > r then x = r - hamburger
// width; if label left + label width - hamburger width / 2 > x then x = that value.
TNavbarBolgeOlculeri NavbarBolgeOlculeri(int AClientWidth, int ANavBolgelerWidth);

// ---- Colours ----

struct TNavbarRenkleri {
    quint32 ProfilFotoCizgi = 0; // profilFoto stroke
    quint32 LblLogoNuvra = 0;    // text colours and path fills
    quint32 PathHamburger = 0;
    quint32 LblHarfM = 0;
    quint32 PathHamNuvram = 0;
    quint32 LblHarfS = 0;
    quint32 PathHamNuvras = 0;
};

// Red for the active tab's label, hamburger (and the profile ring on tab 0), white labels and grey
// hamburgers otherwise; signed out, the messaging and social regions take the bar's colour and look empty.
TNavbarRenkleri NavbarRenkleri(int AAktifTab, bool ALoginVar);

// ---- Hamburgers ----

// Visibility of hamNuvra, hamNuvram, hamNuvras (by tab index): only the active tab's; none for a tab
// outside 0..2.
std::array<bool, 3> HamburgerGorunurlukleri(int AAktifTab);
// Whether the active page is asked if it shows its own main menu (wide windows only: more than 900).
bool SidebarYoklamasiGerekir(int AClientWidth);
// The page's answer: the active hamburger hides when it contains "1".
bool SidebarCevabiHamburgeriGizler(const QString& ACevap);

// ---- Tab buttons ----

enum class TTabButonu { Nuvra, Nuvram, Nuvras };

enum class TTabButonEylemi {
    Goster,     // call the tab's *_goster operation with empty parameters
    Reload,     // write LogSatiri, then reload the tab's web view (no switch)
    GirisGerek, // GirisGerekToast; no switch
};

struct TTabButonKarari {
    TTabButonEylemi Eylem = TTabButonEylemi::Goster;
    int Tab = 0;       // the button's tab: shown or reloaded
    QString LogSatiri; // Reload only: "[OT439-BTN-NUVRA] zaten aktif -> Reload" and its siblings
};

// The home tab needs no sign-in; the other two do, and sign-in is checked before anything else.
TTabButonKarari TabButonKarari(TTabButonu AButon, int AAktifTab, bool ALoginVar);
// The tag of the handler's error lines: "[OT439-BTN-NUVRA] ", "[OT439-BTN-NUVRAM] ", "[OT439-BTN-NUVRAS] ".
QString TabButonHataEtiketi(TTabButonu AButon);

// ---- Parameters that carry an action ----

// True when AParamJson is not empty and contains one of the tab's keys with their double quotes, as a
// plain substring (so a value spelt like a key counts as well): tab 0 "aksiyon", "hedef"; tabs 1 and 2
// "aksiyon", "oda_id", "user_id", "mesaj_id", "paylasim_id". Any other tab: false.
bool ParametreAksiyonIceriyor(int ATab, const QString& AParamJson);

} // namespace nuvra
