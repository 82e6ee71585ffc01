#pragma once
// The order in which the main window's three web views come up: the start step (a timer of the window),
// the initialisation of each view (its cache folder, its bridge object, its handlers, its splash page) and
// what each completed load sets off (the start URLs after the splash, the page environment, the checks
// after a load). It owns the start-up state: which splash has been shown, whether the messaging view has
// loaded once, the parameter waiting for the social page. It works with the window it belongs to.
//
// Thread rules: main thread; delayed steps it queues do nothing once it is gone.

#include <QSet>
#include <QString>

#include <memory>

namespace nuvra {

class TTMSFNCWebBrowser;
class Tf_nuvra_webform;

class TBaslangicKoreografisi {
public:
    explicit TBaslangicKoreografisi(Tf_nuvra_webform& APencere);
    ~TBaslangicKoreografisi();
    TBaslangicKoreografisi(const TBaslangicKoreografisi&) = delete;
    TBaslangicKoreografisi& operator=(const TBaslangicKoreografisi&) = delete;

    // The start step, run once by the window's start timer.
    void BaslatAdimi();
    // The views' initialisations (the messaging view starts the social one).
    void MesajlasmaBaslat();
    void SosyalBaslat();
    void AnasayfaBaslat();
    // A completed load of a view.
    // ABasarili: the load succeeded (a failed one completes with the engine's own error page).
    void MesajlasmaTamamlandi(const QString& AUrl, bool ABasarili);
    void SosyalTamamlandi(const QString& AUrl);
    void AnasayfaTamamlandi(const QString& AUrl, bool ABasarili);

    // The start URLs: the messaging app (navigated when online, else the offline screen), the social and
    // the home app.
    void UrlAyarla();
    void NuvrasBaslangicUrlAyarla();
    void NuvraBaslangicUrlAyarla();
    // The messaging start URL last built (it carries tokens: never log it as it stands).
    const QString& BaslangicURL() const { return FBaslangicURL; }

    // The messaging view has completed its first load (its splash); replies wait for it.
    bool Yuklendi() const { return FYuklendi; }
    bool SosyalSplashGosterildi() const { return FNuvrasSplashGosterildi; }
    // A parameter for the social page, handed to it once its own page has loaded.
    void SosyalParametresiBekle(const QString& AParamJson) { FNuvrasBekleyenParam = AParamJson; }

private:
    void GorunumuBaslat(TTMSFNCWebBrowser* AWb);
    void IsleyicileriBagla(TTMSFNCWebBrowser* AWb, int ATab);
    void KopruIsleyicileriniBagla(TTMSFNCWebBrowser* AWb, int ATab);
    // A home page of the identity app names the home server the other two apps use.
    void KimlikdenEvSunucusuOgren(const QString& AUrl);

    Tf_nuvra_webform& FPencere;
    bool FYuklendi = false;
    bool FNuvrasSplashGosterildi = false;
    bool FNuvraSplashGosterildi = false;
    bool FNuvrasBosReloadDenendi = false;
    QString FNuvrasBekleyenParam;
    QString FBaslangicURL;
    QSet<TTMSFNCWebBrowser*> FBaslatilanGorunumler;
    // Lowered on destruction so that delayed steps do nothing afterwards.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
