#include "session/EvSunucusu.h"

namespace nuvra {

QString EvSunucusuHostKismi(const QString& AHomeServer) {
    QString c = AHomeServer.toLower();
    if (c.startsWith(QLatin1String("https://")))
        c.remove(0, 8);
    else if (c.startsWith(QLatin1String("http://")))
        c.remove(0, 7);
    const qsizetype bolu = c.indexOf(QLatin1Char('/'));
    if (bolu >= 0)
        c.truncate(bolu);
    return c;
}

} // namespace nuvra
