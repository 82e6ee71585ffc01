#include "engines/u_nuvra_web_cef.h"

namespace nuvra {

std::unique_ptr<ITMSFNCCustomWebBrowser> TNuvraCefServis::DoCreateWebBrowser(TTMSFNCWebBrowser& AValue) {
    // The Chromium engine object comes with the Chromium adapter.
    return nullptr;
}

} // namespace nuvra

namespace nuvra {

void CefTarayicilariniKapat() {}

} // namespace nuvra
