#include "health/SoketTazeleme.h"

namespace nuvra {

QString SoketTazeleYoklamaUrl(const QString& AHomeServer, const QString& AVarsayilanHost) {
    QString sunucu = AHomeServer.trimmed();
    if (sunucu.isEmpty())
        sunucu = QStringLiteral("https://") + AVarsayilanHost.trimmed();
    if (!sunucu.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        sunucu = QStringLiteral("https://") + sunucu;
    while (sunucu.endsWith(QLatin1Char('/')))
        sunucu.chop(1);
    return sunucu + QStringLiteral("/_matrix/client/versions");
}

} // namespace nuvra
