// The main window's render-crash recovery and socket-staleness restart.

#include "shell/u_nuvra_webform.h"

namespace nuvra {

// Placeholders until the recovery lands.
void Tf_nuvra_webform::WebViewProcessFailedBagla(TTMSFNCWebBrowser*) {}
void Tf_nuvra_webform::WebBrowserProcessFailed(QObject*, TTMSFNCWebBrowserProcessFailedParams&) {}
void Tf_nuvra_webform::RenderCokmeKurtar(TTMSFNCWebBrowser*, const QString&) {}
void Tf_nuvra_webform::SoketCurumesiTazele(const QString&) {}

} // namespace nuvra
