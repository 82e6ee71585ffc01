/*
 * Sorts a URL by parsing it with WebAdresiOku, admitting only web addresses on the ecosystem's
 * hosts, and then looking at the host's first label and, for identity pages, also at the server
 * and the path. The overloads without settings pass in the built-in ones.
 */
#include "shell/SayfaSiniflari.h"

#include "app/YerlesikAyarlar.h"

#include <QUrl>

namespace nuvra {

bool KimlikUrlMi(const QString& AUrl, const TEkosistemTanimi& ATanim, const QString& AKimlikSunucusu) {
    const TWebAdresi a = WebAdresiOku(AUrl);
    if (!a.Web() || !EkosistemHostuMu(a, ATanim))
        return false;
    if (a.Host.startsWith(QLatin1String("kim.")))
        return true;
    const TWebAdresi kimlik = WebAdresiOku(QStringLiteral("https://") + AKimlikSunucusu + QLatin1Char('/'));
    // Host and port must both match: with the server "x:8443", a page of x on another port goes on
    // to the path test.
    if (kimlik.Gecerli && kimlik.Host == a.Host && kimlik.EtkinPort() == a.EtkinPort())
        return true;
    // The path as the browser would request it: "\" reads as "/".
    QString u = AUrl.toLower();
    u.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return u.contains(QStringLiteral("/oauth/")) || u.contains(QStringLiteral("/discover/"));
}

bool KimlikUrlMi(const QString& AUrl) {
    const TYerlesikAyarlar& a = YerlesikAyarlar();
    return KimlikUrlMi(AUrl, TEkosistemTanimi::Ayarlardan(a), a.KimlikSunucusu);
}

int KendiUygulamaSekmesi(const QString& AUrl, const TEkosistemTanimi& ATanim) {
    const TWebAdresi a = WebAdresiOku(AUrl.trimmed());
    // The scheme is tested apart from Web(), ignoring case, so a plain http page of these hosts
    // gives -1.
    if (!a.Web() || QUrl(AUrl.trimmed()).scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        !EkosistemHostuMu(a, ATanim))
        return -1;
    const QString host = a.Host.toLower();
    if (host.startsWith(QLatin1String("t.")))
        return 1;
    if (host.startsWith(QLatin1String("s.")))
        return 2;
    if (host.startsWith(QLatin1String("kim.")))
        return 0;
    return -1;
}

int KendiUygulamaSekmesi(const QString& AUrl) {
    return KendiUygulamaSekmesi(AUrl, TEkosistemTanimi::Ayarlardan(YerlesikAyarlar()));
}

} // namespace nuvra
