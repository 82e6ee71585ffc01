#pragma once
// The script runners the shell uses to reach its pages: one script in all three views, or in the view a
// source text names. The result is not awaited; scripts whose result matters go to the view directly with
// a completion. Nothing runs before the window's first content has loaded: such scripts are lost, not
// queued. A view that does not show an ecosystem page (a foreign or loopback page, the program's own local
// page) is skipped: these are events for the ecosystem's pages. Replies to a command go their own road
// (bridge/CevapAdresi.h).
//
// Thread rules: main thread only; workers queue to the main thread first.

#include <QString>

namespace nuvra {

class TTMSFNCWebBrowser;

struct TJsHedefleri {
    TTMSFNCWebBrowser* Nuvra = nullptr;  // home (tab 0)
    TTMSFNCWebBrowser* Nuvram = nullptr; // messaging (tab 1)
    TTMSFNCWebBrowser* Nuvras = nullptr; // social (tab 2)
};

// Messaging, then social, then home, each only when it exists and only once AYuklendi is set. A failure in
// one view is logged and the next view is still served.
void JsCalistir(const TJsHedefleri& AHedefler, bool AYuklendi, const QString& ACode);

// "nuvras" picks the social view, "nuvra" the home view, anything else the messaging view (case-insensitive).
TTMSFNCWebBrowser* JsKaynakHedefi(const TJsHedefleri& AHedefler, const QString& AKaynak);
void JsCalistirKaynak(const TJsHedefleri& AHedefler, const QString& AKaynak, const QString& AJsCode);

} // namespace nuvra
