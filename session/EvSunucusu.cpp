/*
 * Cuts scheme and path off a home-server name by plain text tests, so a port stays in the result;
 * one function folds case first, while the other keeps it and therefore recognises only a
 * lower-case scheme.
 */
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

QString EvSunucusuHostu(const QString& AHomeServer) {
    QString h = AHomeServer;
    if (h.startsWith(QLatin1String("https://")))
        h = h.mid(8);
    else if (h.startsWith(QLatin1String("http://")))
        h = h.mid(7);
    const qsizetype egik = h.indexOf(QLatin1Char('/'));
    return egik >= 0 ? h.left(egik) : h;
}

} // namespace nuvra
