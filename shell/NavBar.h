#pragma once
// The navigation bar on top of the main window: the profile picture, one region per web app with its name
// (the tab button) and its hamburger. It builds its controls under the window's base, sizes and colours
// them, decides what a click does (shell/NavBarKurallari.h holds the rules) and loads the profile photo.
// The controls keep their design names; the window reaches them by those names.
//
// Thread rules: main thread. The photo download runs on a worker that reaches the bar only through the
// time seam's synchronous call, and not at all once the bar is gone.

#include <QString>

#include <functional>
#include <memory>

class QImage;
class QWidget;

namespace nuvra {

class TFmxDikdortgen;
class TFmxDaire;
class TFmxEtiket;
class TFmxKatman;
class TFmxYol;

// What the bar needs of the window.
class INavBarPenceresi {
public:
    virtual ~INavBarPenceresi() = default;
    virtual int AktifTab() const = 0; // 0 home, 1 messaging, 2 social
    virtual bool NavBarGirisVar() const = 0;
    virtual int NavBarIstemciGenisligi() const = 0;
    // Runs ABetik in the view of ATab (0 home, 1 messaging, 2 social); ACevap, if given, gets its result.
    virtual void NavBarBetikCalistir(int ATab, const QString& ABetik,
                                     std::function<void(const QString&)> ACevap = {}) = 0;
    virtual void NavBarGorunumuYenile(int ATab) = 0;
    // Shows the tab without parameters (nuvra_goster, nuvram_goster, nuvras_goster).
    virtual void NavBarSekmeGoster(int ATab) = 0;
    // The home tab's hamburger: the native menu.
    virtual void NavBarMenuAc() = 0;
};

class TNavBar {
public:
    // Builds the controls under AUst (the window's base), in the design's order.
    TNavBar(INavBarPenceresi& APencere, QWidget* AUst);
    ~TNavBar();
    TNavBar(const TNavBar&) = delete;
    TNavBar& operator=(const TNavBar&) = delete;

    void NavbarSvgInit();
    void NavbarAktifGoster();
    void NavbarBolgeBoyutla();
    void NavbarHamburgerGuncelle();
    // Downloads the picture at AFotoUrl (HTTPS only) and shows it in place of the initial; the same URL is
    // never fetched twice, even after a failure.
    void NavbarFotoYukle(const QString& AFotoUrl);
    void FotoUygula(const QImage& AResim);
    // Signed out: no letter, no photo (a photo still on its way is dropped).
    void ProfilTemizle();

    void TabButonuTikla(int ATab);
    void GirisGerekToast();
    void btnHamburgerClick();
    void profilFotoClick();

    // The controls, by their design names (owned by their parents).
    TFmxDikdortgen* navBar = nullptr;
    TFmxDaire* profilFoto = nullptr;
    TFmxEtiket* lblProfilHarf = nullptr;
    TFmxKatman* navBolgeler = nullptr;
    TFmxKatman* bolgeNuvra = nullptr;
    TFmxEtiket* lblLogoNuvra = nullptr;
    TFmxKatman* hamNuvra = nullptr;
    TFmxYol* pathHamburger = nullptr;
    TFmxKatman* bolgeNuvram = nullptr;
    TFmxEtiket* lblHarfM = nullptr;
    TFmxKatman* hamNuvram = nullptr;
    TFmxYol* pathHamNuvram = nullptr;
    TFmxKatman* bolgeNuvras = nullptr;
    TFmxEtiket* lblHarfS = nullptr;
    TFmxKatman* hamNuvras = nullptr;
    TFmxYol* pathHamNuvras = nullptr;

private:
    void KontrolleriKur(QWidget* AUst);

    INavBarPenceresi& FPencere;
    QString FSonProfilFotoUrl;
    // Lowered on destruction so that a photo or a script answer arriving later does nothing.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
