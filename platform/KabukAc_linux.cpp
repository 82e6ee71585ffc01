/*
 * Passes a URL to the installed opener or, when none is set, to QDesktopServices; UrlAciciAyarla
 * swaps the single process-wide opener that UrlAc consults.
 */
#include "platform/KabukAc.h"

#include <QDesktopServices>

namespace nuvra::platform {

namespace {
TUrlAcici& Acici() {
    static TUrlAcici acici;
    return acici;
}
} // namespace

bool UrlAc(const QUrl& AUrl) {
    if (const TUrlAcici& a = Acici())
        return a(AUrl);
    return QDesktopServices::openUrl(AUrl);
}

TUrlAcici UrlAciciAyarla(TUrlAcici AAcici) {
    TUrlAcici onceki = std::move(Acici());
    Acici() = std::move(AAcici);
    return onceki;
}

} // namespace nuvra::platform
