#pragma once
// The native menu: a full-window overlay opened from the home tab's hamburger, with a header (title, close
// label), the fixed items, a section of featured links from the identity server (shell/OneCikanlar.h), a
// close button and a footer with the version. Most items hand their work to the home page
// (WebAksiyonCalistir); the account-deletion item shows only while someone is signed in. Escape closes it.
//
// Thread rules: main thread. The featured-links fetch runs on a worker and comes back through the time
// seam, and not at all once the menu is gone.

#include <QString>

#include <functional>
#include <memory>

class QScrollArea;
class QWidget;

namespace nuvra {

class TFmxDikdortgen;
class TFmxEtiket;
class TFmxKatman;

// What the menu needs of the window.
class INativeMenuPenceresi {
public:
    virtual ~INativeMenuPenceresi() = default;
    virtual bool MenuGirisVar() const = 0;
    virtual int MenuAktifTab() const = 0;
    // The base under the menu (the bar and the pages), hidden while the menu is open.
    virtual void MenuTabanGoster(bool AGorunur) = 0;
    // The overlay was shown or hidden: the window's visibility guards follow it.
    virtual void MenuKaplamaDegisti(bool AGorunur) = 0;
    virtual void MenuSekmeGec(int ATab) = 0;
    virtual bool MenuEvGorunumuVar() const = 0;
    virtual void MenuEvBetikCalistir(const QString& ABetik) = 0;
    virtual void MenuAktifGorunumuYenile() = 0;
    // The home view shows the home app's own start page, which checks for updates itself.
    virtual bool MenuEvGuncellemeSayfasi() const = 0;
    // The bridge object (the messaging view's): whether it exists, its version, its operations.
    virtual bool MenuKopruVar() const = 0;
    virtual QString MenuKopruSurumu() = 0;
    virtual void MenuDisLinkAc(const QString& AUrl) = 0;
    // The one sign-out (session/OturumKapatma.h) by road AYol.
    virtual void MenuOturumuKapat(const QString& AYol) = 0;
    // Asks once, before the account is deleted; AYanit(true) only for "Evet".
    virtual void MenuHesapSilSor(std::function<void(bool AEvet)> AYanit) = 0;
    // The update card's checking state and its end.
    virtual void MenuGuncellemeKontrolBasladi() = 0;
    virtual void MenuGuncellemeKontrolBitti(bool ABasarili, const QString& AMesaj) = 0;
};

class TNativeMenu {
public:
    // AForm: the window the overlay fills. AAnaSite: the ecosystem's main web site (the last fixed item,
    // and the address featured links may not repeat). AOneCikanAdresi: the featured-links document; empty
    // fetches nothing.
    TNativeMenu(INativeMenuPenceresi& APencere, QWidget* AForm, QString AAnaSite, QString AOneCikanAdresi);
    ~TNativeMenu();
    TNativeMenu(const TNativeMenu&) = delete;
    TNativeMenu& operator=(const TNativeMenu&) = delete;

    void NativeMenuKur();
    void NativeMenuAc();
    void NativeMenuKapat(bool ATabanGoster);
    void NativeMenuBoyutla() {}
    bool Acik() const;

    void OneCikanlariYukle();
    void OneCikanRender(const QString& AJson);
    void WebAksiyonCalistir(const QString& AAksiyon, const QString& ALoginUyari);
    static bool PlaydenKuruldu() { return false; }

    // Starts the program's update check; unset (or without the bridge object) the card is told the check
    // could not start.
    std::function<void()> GuncellemeKontrolu;

    void mnKapatClick();
    void mnIzinlerClick();
    void mnSayfayiYenileClick();
    void mnUygulamaGuncelleClick();
    void mnCikisClick();
    void mnHesapSilClick();
    void mnKavrelClick();
    void mnOneCikanClick(TFmxKatman* AOge);

    TFmxKatman* NativeMenuItemEkle(QWidget* AParent, const QString& AIkon, const QString& AMetin,
                                   std::function<void()> AHandler, bool ATehlike);
    void NativeMenuAyracEkle(QWidget* AParent, const QString& ABaslik);

    // The controls (owned by the form; nullptr until built).
    TFmxDikdortgen* FMenuKaranti = nullptr;
    TFmxDikdortgen*& FMenuPanel = FMenuKaranti;
    QScrollArea* FMenuScroll = nullptr;
    TFmxKatman* FMenuIcerik = nullptr; // the scroll box's contents
    TFmxEtiket* FMenuBaslikLbl = nullptr;
    TFmxEtiket* FMenuVersiyonLbl = nullptr;
    TFmxKatman* FMenuItemHesapSil = nullptr;
    TFmxKatman* FMenuItemCikis = nullptr; // shown, like the deletion item, only while signed in
    bool FMenuKuruldu = false;
    float FMenuItemY = 0;
    bool FOneCikanYuklendi = false;

private:
    void IcerikYuksekliginiTazele();

    INativeMenuPenceresi& FPencere;
    QWidget* FForm;
    QString FAnaSite;
    QString FOneCikanAdresi;
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
