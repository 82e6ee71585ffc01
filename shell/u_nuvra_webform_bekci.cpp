// The main window's blank-document and drawing watchdogs.

#include "shell/u_nuvra_webform.h"

namespace nuvra {

// Placeholders until the watchdogs land.
void Tf_nuvra_webform::BosDokYokla(int, TTMSFNCWebBrowser*) {}
void Tf_nuvra_webform::BosDokKararVer() {}
void Tf_nuvra_webform::bosDokHizli_tTimer() {}
void Tf_nuvra_webform::cizimBekci_tTimer() {}
void Tf_nuvra_webform::CizimYokla(int, TTMSFNCWebBrowser*) {}
void Tf_nuvra_webform::CizimKurtar() {}

} // namespace nuvra
