#include "base/UrlLogFormu.h"

namespace nuvra {

namespace {

bool SemaKarakteri(QChar AC, bool AIlk) {
    const char16_t k = AC.unicode();
    const bool harf = (k >= u'a' && k <= u'z') || (k >= u'A' && k <= u'Z');
    if (AIlk)
        return harf;
    return harf || (k >= u'0' && k <= u'9') || k == u'+' || k == u'-' || k == u'.';
}

// Index where the authority begins ("scheme://" or a scheme-relative "//"), or -1 when there is none.
qsizetype YetkiBasi(const QString& AUrl) {
    if (AUrl.startsWith(QLatin1String("//")))
        return 2;
    qsizetype i = 0;
    while (i < AUrl.size() && SemaKarakteri(AUrl[i], i == 0))
        ++i;
    if (i > 0 && AUrl.mid(i, 3) == QLatin1String("://"))
        return i + 3;
    return -1;
}

} // namespace

QString UrlLogFormu(const QString& AUrl) {
    QString url = AUrl.trimmed();
    if (url.startsWith(QLatin1String("qzbridge:"), Qt::CaseInsensitive))
        return QStringLiteral("qzbridge://\u2026");
    // A data: URL's body is the page itself (the program's own pages carry return URLs with tokens):
    // only its media type is written.
    if (url.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        const qsizetype virgul = url.indexOf(u',');
        url = (virgul >= 0 ? url.left(virgul + 1) : url.left(5)) + QStringLiteral("\u2026");
    }

    for (const QChar kesici : {QChar(u'?'), QChar(u'#')}) {
        const qsizetype i = url.indexOf(kesici);
        if (i >= 0)
            url.truncate(i);
    }

    const qsizetype bas = YetkiBasi(url);
    if (bas >= 0) {
        qsizetype son = bas;
        while (son < url.size() && url[son] != u'/' && url[son] != u'\\')
            ++son;
        // The last "@" ends the user-info: a password may itself contain an unescaped "@".
        const qsizetype at = url.lastIndexOf(u'@', son - 1);
        if (at >= bas)
            url.remove(bas, at - bas + 1);
    }

    QString sonuc;
    sonuc.reserve(url.size());
    for (const QChar c : url) {
        const char16_t k = c.unicode();
        if (k < 32 || k == 127)
            sonuc += QStringLiteral("%%1").arg(static_cast<int>(k), 2, 16, QLatin1Char('0')).toUpper();
        else
            sonuc += c;
    }
    return sonuc;
}

} // namespace nuvra
