/*
 * Checks the shape of a host with a pattern first and the size of its port second.
 */
#include "base/HostKurali.h"

#include <QRegularExpression>

namespace nuvra {

bool GecerliHost(const QString& AHost) {
    static const QRegularExpression kalip(QStringLiteral(R"(^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)"
                                                         R"((\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*)"
                                                         R"((:[0-9]{1,5})?$)"));
    if (!kalip.match(AHost).hasMatch())
        return false;
    const qsizetype iki = AHost.indexOf(QLatin1Char(':'));
    // The pattern allows five digits, so "a:70000" gets this far and is refused here; five digits
    // always fit an int.
    return iki < 0 || AHost.mid(iki + 1).toInt() <= 65535;
}

} // namespace nuvra
