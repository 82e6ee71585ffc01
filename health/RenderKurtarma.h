#pragma once
// Render-crash recovery of the three views: a view whose render process died shows a local page that
// reopens its last URL after 2.5 s, unless the crashes come in a loop. Main thread.

#include "health/SekmeGorunumleri.h"

#include <cstdint>

namespace nuvra {

class TRenderKurtarma {
public:
    explicit TRenderKurtarma(ISekmeGorunumleri& ASekmeler) : FSekmeler(ASekmeler) {}

    // Sends AWb's process failures to WebBrowserProcessFailed.
    void WebViewProcessFailedBagla(TTMSFNCWebBrowser* AWb);
    // A failure of a view of the tabs (any other sender is ignored); only render failures are recovered.
    void WebBrowserProcessFailed(QObject* ASender, TTMSFNCWebBrowserProcessFailedParams& AParams);
    // Shows the recovery page in AWb, which reopens ASonUrl (the chat page when it is empty).
    void RenderCokmeKurtar(TTMSFNCWebBrowser* AWb, const QString& ASonUrl);

    // A second recovery page within this many milliseconds of the previous one is a crash loop.
    static constexpr std::uint32_t kRenderKurtarDonguMs = 15000;

private:
    ISekmeGorunumleri& FSekmeler;
    std::uint32_t FRenderKurtarSonTick = 0; // when the last recovery page was shown (0 = never)
};

} // namespace nuvra
