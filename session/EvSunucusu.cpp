#include "session/EvSunucusu.h"

#include <QRegularExpression>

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

bool GecerliEvSunucusuHostu(const QString& AHost) {
    static const QRegularExpression kalip(QStringLiteral(R"(^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)"
                                                         R"((\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*)"
                                                         R"((:[0-9]{1,5})?$)"));
    if (!kalip.match(AHost).hasMatch())
        return false;
    const qsizetype iki = AHost.indexOf(QLatin1Char(':'));
    return iki < 0 || AHost.mid(iki + 1).toInt() <= 65535;
}

} // namespace nuvra
