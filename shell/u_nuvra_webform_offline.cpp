// The main window's offline, error and security screens.

#include "shell/u_nuvra_webform.h"

namespace nuvra {

// Placeholders until the screens land.
void Tf_nuvra_webform::OfflineEkranGoster(TTMSFNCWebBrowser*, const QString&, bool) {}
void Tf_nuvra_webform::OfflineWatchdogBaslat(TTMSFNCWebBrowser*, const QString&) {}
void Tf_nuvra_webform::SunucuUlasimKontrolAsync(TTMSFNCWebBrowser*, const QString&) {}
void Tf_nuvra_webform::OfflineRetry(const QString&) {}
void Tf_nuvra_webform::OfflineKurtarmaYokla() {}
bool Tf_nuvra_webform::HataEkraniUrluMu(const QString& AUrl) {
    const QString u = AUrl.trimmed().toLower();
    return u.isEmpty() || u.startsWith(QLatin1String("data:")) || u.startsWith(QLatin1String("about:")) ||
           u.startsWith(QLatin1String("edge:"));
}
void Tf_nuvra_webform::SunucuHataKontrol(TTMSFNCWebBrowser*, const QString&) {}
void Tf_nuvra_webform::GuvenlikKontrolAsync(TTMSFNCWebBrowser*, const QString&) {}
void Tf_nuvra_webform::WebBrowserOnError(QObject*, const TTMSFNCWebBrowserError&) {}
void Tf_nuvra_webform::SayfaSonrasiKontroller(int, TTMSFNCWebBrowser*, const QString&) {}
void Tf_nuvra_webform::SosyalBosSayfaKontrolu(const QString&) {}

} // namespace nuvra
