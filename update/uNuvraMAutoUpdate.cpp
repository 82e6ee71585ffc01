#include "update/uNuvraMAutoUpdate.h"

#include <QStringList>

#include <algorithm>

namespace nuvra {

QString UpdatePlatformKey(TUpdatePlatform APlatform) {
    switch (APlatform) {
    case TUpdatePlatform::upWindows:
        return QStringLiteral("windows");
    case TUpdatePlatform::upLinux:
        return QStringLiteral("linux");
    case TUpdatePlatform::upAndroid:
        return QStringLiteral("android");
    case TUpdatePlatform::upIOS:
        return QStringLiteral("ios");
    case TUpdatePlatform::upMacOS:
        return QStringLiteral("macos");
    }
    return QStringLiteral("unknown");
}

int CompareVersions(const QString& A, const QString& B) {
    const QStringList a = A.split(QLatin1Char('.'));
    const QStringList b = B.split(QLatin1Char('.'));
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // A missing or non-numeric part counts as 0.
        const qlonglong x = i < a.size() ? a[i].trimmed().toLongLong() : 0;
        const qlonglong y = i < b.size() ? b[i].trimmed().toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace nuvra
