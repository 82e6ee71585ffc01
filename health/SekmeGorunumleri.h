#pragma once
// What a watchdog of the three tabs needs of the window: the view of a tab and the tab's last URL. The
// window implements it; the watchdogs in this folder never see the window itself.

#include "engines/WebBrowser.h"

#include <QString>

namespace nuvra {

class ISekmeGorunumleri {
public:
    virtual ~ISekmeGorunumleri() = default;
    // ATab: 0 home, 1 messaging, 2 social. Null while the view does not exist.
    virtual TTMSFNCWebBrowser* SekmeGorunumu(int ATab) const = 0;
    // The last ordinary URL the tab navigated to (it carries tokens: log it only through UrlLogFormu).
    virtual QString SekmeSonUrl(int ATab) const = 0;
};

// The tab of a view: 1 messaging, 2 social, 0 for anything else (the home tab answers for unknown senders).
inline int GorunumunSekmesi(const ISekmeGorunumleri& ASekmeler, const QObject* AGorunum) {
    for (int i = 1; i < 3; ++i)
        if (AGorunum && AGorunum == ASekmeler.SekmeGorunumu(i))
            return i;
    return 0;
}

} // namespace nuvra
