#pragma once
// What the bridge object and the session commands need from the main window, as an interface: the bridge
// lives below the shell, and tests answer it with a small fake instead of a window with three web views.
// The main window registers itself on creation and removes itself on destruction.
//
// Thread rules: main thread only, like the window itself.

#include <QString>

namespace nuvra {

class IKopruPenceresi {
public:
    virtual ~IKopruPenceresi() = default;

    // Reply channel to the pages: window.qzCevap(cb, json) in all three views.
    virtual void JSCevapGonder(const QString& ACbId, const QString& AJson) = 0;
    // Runs a script in all three views.
    virtual void JSCalistirPublic(const QString& ACode) = 0;
    // Tab-showing operations with the page's parameter JSON text.
    virtual void nuvram_goster(const QString& AParamJson) = 0;
    virtual void nuvras_goster(const QString& AParamJson) = 0;
    virtual void nuvra_goster(const QString& AParamJson) = 0;
    // Profile state in the navigation bar: the letter label and the stroke of the profile circle.
    virtual void ProfilDurumUygula(const QString& AHarf, bool ALogin) = 0;
    virtual void NavbarFotoYukle(const QString& AFotoUrl) = 0;
    // The native update card: a download is running, its progress, its end.
    virtual bool GuncelleIndirmeAktif() const = 0;
    virtual void GuncelleIndirmeAktifAyarla(bool AAktif) = 0;
    virtual void GuncellemeProgressGuncelle(int AProgress, const QString& AStatus) = 0;
    virtual void GuncellemeProgressBitti(bool ABasarili, const QString& AStatus) = 0;
};

// The registered main window, nullptr while there is none.
IKopruPenceresi* AnaPencere();
void AnaPencereAyarla(IKopruPenceresi* APencere);

} // namespace nuvra
