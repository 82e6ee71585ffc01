/*
 * Takes a link apart from left to right and stops at the first part that does not fit, returning a
 * short reason instead of a room. The room id is percent-decoded only after the raw text has been
 * checked for further URL parts.
 */
#include "shell/MesajBaglantisi.h"

#include "base/UygulamaKimligi.h"

#include <QRegularExpression>
#include <QUrl>

namespace nuvra {

namespace {
TMesajBaglantisi Red(const QString& ANeden) {
    return {false, {}, ANeden};
}
} // namespace

TMesajBaglantisi MesajBaglantisiCoz(const QString& ALink) {
    if (ALink.size() > 1024)
        return Red(QStringLiteral("cok uzun"));
    // A missing colon, or one at the very start, leaves the scheme empty and is reported as "yok".
    const qsizetype iki = ALink.indexOf(QLatin1Char(':'));
    const QString sema = iki > 0 ? ALink.left(iki) : QString();
    if (sema.compare(QLatin1String(kMesajBaglantiSemasi), Qt::CaseInsensitive) != 0)
        return Red(QStringLiteral("sema ") + (sema.isEmpty() ? QStringLiteral("yok") : sema.left(20)));
    const QString onek = QStringLiteral("://oda/");
    if (ALink.mid(iki, onek.size()).compare(onek, Qt::CaseInsensitive) != 0)
        return Red(QStringLiteral("bicim"));
    const QString ham = ALink.mid(iki + onek.size());
    // An encoded slash ("%2F") gets past this test, but the pattern below refuses it once decoded.
    if (ham.contains(QLatin1Char('/')) || ham.contains(QLatin1Char('?')) || ham.contains(QLatin1Char('#')))
        return Red(QStringLiteral("bicim"));
    const QString oda = QUrl::fromPercentEncoding(ham.toUtf8());
    static const QRegularExpression kOda(
        QStringLiteral("^![A-Za-z0-9._=\\-+]+:[A-Za-z0-9.\\-]+(:[0-9]{1,5})?$"));
    if (oda.size() > 255 || !kOda.match(oda).hasMatch())
        return Red(QStringLiteral("oda kimligi"));
    return {true, oda, {}};
}

QStringList BaglantiArgumanlari(const QStringList& AArgumanlar) {
    static const QRegularExpression kSema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    QStringList sonuc;
    // One letter before the colon is enough, so a drive path like "C:\a" is listed too;
    // MesajBaglantisiCoz refuses it by its scheme.
    for (const QString& a : AArgumanlar)
        if (!a.startsWith(QLatin1String("--")) &&
            (a.contains(QLatin1String("://")) || kSema.match(a).hasMatch()))
            sonuc << a;
    return sonuc;
}

} // namespace nuvra
