// The main window's part of the offline, error and security screens: the operation names the rest of the
// window uses, forwarded to the screens' object, and what that object needs of the window.

#include "shell/u_nuvra_webform.h"

namespace nuvra {

// ---- forwarders ----

void Tf_nuvra_webform::OfflineEkranGoster(TTMSFNCWebBrowser* AWb, const QString& ASonUrl,
                                          bool AGuvenlikHatasi) {
    FOfflineEkranlari.OfflineEkranGoster(AWb, ASonUrl, AGuvenlikHatasi);
}

void Tf_nuvra_webform::OfflineWatchdogBaslat(TTMSFNCWebBrowser* AWb, const QString& ASonUrl) {
    FOfflineEkranlari.OfflineWatchdogBaslat(AWb, ASonUrl);
}

void Tf_nuvra_webform::SunucuUlasimKontrolAsync(TTMSFNCWebBrowser* AWb, const QString& AUrl) {
    FOfflineEkranlari.SunucuUlasimKontrolAsync(AWb, AUrl);
}

void Tf_nuvra_webform::OfflineRetry(const QString& AHedef) {
    FOfflineEkranlari.OfflineRetry(AHedef);
}

void Tf_nuvra_webform::OfflineKurtarmaYokla() {
    FOfflineEkranlari.OfflineKurtarmaYokla();
}

void Tf_nuvra_webform::WebBrowserOnError(QObject* Sender, const TTMSFNCWebBrowserError& AError) {
    FOfflineEkranlari.WebBrowserOnError(Sender, AError);
}

void Tf_nuvra_webform::SayfaSonrasiKontroller(int ATab, TTMSFNCWebBrowser* AWb, const QString& AUrl) {
    FOfflineEkranlari.SayfaSonrasiKontroller(ATab, AWb, AUrl);
}

void Tf_nuvra_webform::SosyalBosSayfaKontrolu(const QString&) {
    FOfflineEkranlari.SosyalBosSayfaKontrolu();
}

// ---- IOfflinePenceresi ----

bool Tf_nuvra_webform::BaglantiVarMi() {
    return InternetVarMi();
}

bool Tf_nuvra_webform::BaglantiVarMiOnbellekten() {
    return InternetVarMiHizli();
}

std::shared_ptr<TNetDurumu> Tf_nuvra_webform::NetDurumu() {
    return FNetDurumu;
}

void Tf_nuvra_webform::EvBaslangicinaDon() {
    NuvraBaslangicUrlAyarla();
}

} // namespace nuvra
