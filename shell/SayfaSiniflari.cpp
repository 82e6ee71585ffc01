#include "shell/SayfaSiniflari.h"

namespace nuvra {

bool KimlikUrlMi(const QString& AUrl) {
    const QString u = AUrl.toLower();
    return u.contains(QStringLiteral("://kim.")) || u.contains(QStringLiteral("//kim.")) ||
           u.contains(QStringLiteral("/oauth/")) || u.contains(QStringLiteral("/discover/"));
}

} // namespace nuvra
