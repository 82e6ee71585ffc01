/*
 * Turns plain inputs such as widths, tab numbers and sign-in state into the measures, colours and
 * decisions of a three-region bar. No function keeps state between calls, so they can be called in
 * any order. The tab number ties them together: a button's enum value is its tab number, and it
 * also picks the log tag.
 */
#include "shell/NavBarKurallari.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace nuvra {

namespace {

int Yuvarla(double A) {
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(std::clamp(A, -1e9, 1e9)));
}

// Indexed by the value of TTabButonu, so the order here must follow the order of that enum.
const char* const kButonEtiketleri[] = {"[OT439-BTN-NUVRA]", "[OT439-BTN-NUVRAM]", "[OT439-BTN-NUVRAS]"};

int ButonTab(TTabButonu AButon) {
    return static_cast<int>(AButon);
}

} // namespace

TNavbarBolgeOlculeri NavbarBolgeOlculeri(int AClientWidth, int ANavBolgelerWidth) {
    TNavbarBolgeOlculeri o;
    const int w = ANavBolgelerWidth > 0 ? ANavBolgelerWidth : AClientWidth - 40;
    const double r = w / 3.0;
    o.BolgeGenislik = r;
    for (int i = 0; i < 3; ++i)
        o.BolgeX[i] = i * r;

    if (AClientWidth < 340) {
        o.EtiketGenislik = 58;
        o.YaziBoyutu = 13;
        o.HamburgerGenislik = 42;
        o.Bindirme = -13;
        o.EtiketSol = 2;
    } else if (AClientWidth < 410) {
        o.EtiketGenislik = 64;
        o.YaziBoyutu = 15;
        o.HamburgerGenislik = 46;
        o.Bindirme = -14;
        o.EtiketSol = 4;
    } else {
        o.EtiketGenislik = 72;
        o.YaziBoyutu = 18;
        o.HamburgerGenislik = 48;
        o.Bindirme = -15;
        o.EtiketSol = 6;
    }

    // At client width 400 with no container width, w is 360 and r is 120; x is 4 + 64 - 14 = 54,
    // and its right end at 100 fits.
    double x = o.EtiketSol + o.EtiketGenislik + o.Bindirme;
    if (x + o.HamburgerGenislik > r)
        x = r - o.HamburgerGenislik;
    // This lower bound is applied last and beats the right edge. At client width 260, r is 73.3:
    // the fit pulls x from 47 to 31.3, then the bound lifts it to 39, so half of the hamburger at
    // most covers the label.
    const double enAz = o.EtiketSol + o.EtiketGenislik - o.HamburgerGenislik / 2.0;
    if (enAz > x)
        x = enAz;
    o.HamburgerX = x;

    for (int i = 0; i < 3; ++i) {
        o.BolgeXTam[i] = Yuvarla(o.BolgeX[i]);
        // The width is the difference of two rounded edges, not a rounded r, or pixels would be
        // lost. For W = 100 the edges 0, 33, 67, 100 give widths 33, 34 and 33.
        o.BolgeGenislikTam[i] = Yuvarla((i + 1) * r) - o.BolgeXTam[i];
    }
    o.HamburgerXTam = Yuvarla(x);
    return o;
}

TNavbarRenkleri NavbarRenkleri(int AAktifTab, bool ALoginVar) {
    TNavbarRenkleri r;
    r.ProfilFotoCizgi = AAktifTab == 0 ? kNavKirmizi : kNavProfilCizgi;
    r.LblLogoNuvra = AAktifTab == 0 ? kNavKirmizi : kNavBeyaz;
    r.PathHamburger = AAktifTab == 0 ? kNavKirmizi : kNavGri;
    if (ALoginVar) {
        r.LblHarfM = AAktifTab == 1 ? kNavKirmizi : kNavBeyaz;
        r.PathHamNuvram = AAktifTab == 1 ? kNavKirmizi : kNavGri;
        r.LblHarfS = AAktifTab == 2 ? kNavKirmizi : kNavBeyaz;
        r.PathHamNuvras = AAktifTab == 2 ? kNavKirmizi : kNavGri;
    } else {
        r.LblHarfM = r.PathHamNuvram = r.LblHarfS = r.PathHamNuvras = kNavBarRengi;
    }
    return r;
}

std::array<bool, 3> HamburgerGorunurlukleri(int AAktifTab) {
    return {AAktifTab == 0, AAktifTab == 1, AAktifTab == 2};
}

bool SidebarYoklamasiGerekir(int AClientWidth) {
    return AClientWidth > 900;
}

bool SidebarCevabiHamburgeriGizler(const QString& ACevap) {
    return ACevap.contains(u'1');
}

TTabButonKarari TabButonKarari(TTabButonu AButon, int AAktifTab, bool ALoginVar) {
    const int tab = ButonTab(AButon);
    // Signed out, a press on tab 1 asks for sign-in even when tab 1 is the active one, so this
    // test must stay ahead of the reload test.
    if (AButon != TTabButonu::Nuvra && !ALoginVar)
        return {TTabButonEylemi::GirisGerek, tab, QString()};
    if (AAktifTab == tab)
        return {TTabButonEylemi::Reload, tab,
                QString::fromLatin1(kButonEtiketleri[tab]) + QStringLiteral(" zaten aktif -> Reload")};
    return {TTabButonEylemi::Goster, tab, QString()};
}

QString TabButonHataEtiketi(TTabButonu AButon) {
    return QString::fromLatin1(kButonEtiketleri[ButonTab(AButon)]) + u' ';
}

bool ParametreAksiyonIceriyor(int ATab, const QString& AParamJson) {
    // The quotes belong to the keys, so a longer name such as "hedef_no" does not match.
    // {"oda_id":5} is an action for tab 1 but not for tab 0.
    static const QStringList kEvAnahtarlari = {QStringLiteral("\"aksiyon\""), QStringLiteral("\"hedef\"")};
    static const QStringList kUygulamaAnahtarlari = {
        QStringLiteral("\"aksiyon\""), QStringLiteral("\"oda_id\""), QStringLiteral("\"user_id\""),
        QStringLiteral("\"mesaj_id\""), QStringLiteral("\"paylasim_id\"")};
    if (AParamJson.isEmpty() || ATab < 0 || ATab > 2)
        return false;
    const QStringList& anahtarlar = ATab == 0 ? kEvAnahtarlari : kUygulamaAnahtarlari;
    return std::any_of(anahtarlar.begin(), anahtarlar.end(),
                       [&](const QString& AAnahtar) { return AParamJson.contains(AAnahtar); });
}

} // namespace nuvra
