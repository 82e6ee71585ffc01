#pragma once
// The back strip: a red bar at the top of the content area, shown while the active tab shows a guest page
// (a page that is not its app's own), with one tap back to the tab's start page. Made the first time it is
// needed.
//
// Thread rules: main thread only.

#include <QString>

class QWidget;

namespace nuvra {

class TFmxDikdortgen;
class TFmxEtiket;

// What the strip needs of the window.
class IGeriSeritPenceresi {
public:
    virtual ~IGeriSeritPenceresi() = default;
    virtual int SeritAktifTab() const = 0;
    // The tab's last navigated URL, and forgetting it.
    virtual QString SeritGezinenUrl(int ATab) const = 0;
    virtual void SeritGezinenUrlTemizle(int ATab) = 0;
    virtual bool SeritMisafirSayfaMi(int ATab, const QString& AUrl) const = 0;
    // The strip's visibility changed: the views are laid out again.
    virtual void SeritGorunurlukUygula() = 0;
    // Loads the tab's start page (messaging, social or home).
    virtual void SeritBaslangicaGit(int ATab) = 0;
};

// "←  Mesajlara dön" on tab 1, "←  Sosyal'e dön" on tab 2, "←  Nuvra'ya dön" otherwise.
QString GeriSeritMetni(int ATab);

class TGeriSerit {
public:
    // AIcerik: the content area (icerikLA) the strip goes on top of.
    TGeriSerit(IGeriSeritPenceresi& APencere, QWidget* AIcerik);

    void GeriSeritTazele();
    void GeriSeritTikla();
    bool Gorunur() const;

    // nullptr until first needed.
    TFmxDikdortgen* FGeriSerit = nullptr;
    TFmxEtiket* FGeriSeritYazi = nullptr;

private:
    void Kur();

    IGeriSeritPenceresi& FPencere;
    QWidget* FIcerik;
};

} // namespace nuvra
