// The main window's part of render-crash recovery and the socket-staleness restart: the operation names
// the rest of the window uses, forwarded to the objects in health/.

#include "shell/u_nuvra_webform.h"

namespace nuvra {

void Tf_nuvra_webform::WebViewProcessFailedBagla(TTMSFNCWebBrowser* AWb) {
    FRenderKurtarma.WebViewProcessFailedBagla(AWb);
}

void Tf_nuvra_webform::SoketCurumesiTazele(const QString& AImzaSn) {
    FSoketTazeleyici.SoketCurumesiTazele(AImzaSn);
}

} // namespace nuvra
