#pragma once
// The on-screen keyboard as the pages report it (klavye_durum_degisti, klavye_kapat): on opening, the
// content height left above the keyboard goes to the pages as a CSS variable; on closing, the bar and the
// content area are laid out again and the pages are told. The identity pages lay out their own forms and
// are left alone. The command's text is read by bridge/KlavyeDurumu.h.
//
// Thread rules: main thread.

#include <QRect>
#include <QString>

namespace nuvra {

// What the keyboard needs of the window.
class ISayfaKlavyesiPenceresi {
public:
    virtual ~ISayfaKlavyesiPenceresi() = default;
    virtual bool PellanSayfasiMi() const = 0;
    virtual QString AktifWebUrlAl() const = 0;
    virtual QString KlavyeNuvraSonUrl() const = 0; // the home tab's last URL
    virtual void TabControlBoyutAyarla(const QString& AKaynak) = 0;
    // Runs ACode in the three views once the window has loaded.
    virtual void JsCalistir(const QString& ACode) = 0;
    virtual void SosyalGorunumdeCalistir(const QString& ACode) = 0;
    // The navigation bar on top (46 px), the content area below it, over the window's whole size.
    virtual void BarVeIcerikDiz() = 0;
    virtual double KlavyeEkranOlcegi() const = 0; // the window's device pixel ratio (<= 0.1: unknown)
    virtual int KlavyePencereYuksekligi() const = 0;
    virtual int KlavyeEkranYuksekligi() const = 0; // 0 when the window has no screen
};

class TSayfaKlavyesi {
public:
    explicit TSayfaKlavyesi(ISayfaKlavyesiPenceresi& APencere) : FPencere(APencere) {}

    // ABounds: the keyboard's rectangle in device pixels (its height as the page reported it).
    void Gosterildi(const QRect& ABounds);
    void Gizlendi();
    // The page asked the keyboard to close: the layout is reset, the pages told, and Gizlendi runs.
    void KapatGuvenli(const QString& AKaynak);

private:
    // True (and one log line) when an identity page is shown.
    bool PellanSayfasindaAtla(const QString& AYon);
    void BetigiUygula(const QString& ABetik);

    ISayfaKlavyesiPenceresi& FPencere;
};

} // namespace nuvra
