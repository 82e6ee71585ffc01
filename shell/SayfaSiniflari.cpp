#include "shell/SayfaSiniflari.h"

#include "app/YerlesikAyarlar.h"

namespace nuvra {

bool KimlikUrlMi(const QString& AUrl, const TEkosistemTanimi& ATanim, const QString& AKimlikSunucusu) {
    const TWebAdresi a = WebAdresiOku(AUrl);
    if (!a.Web() || !EkosistemHostuMu(a, ATanim))
        return false;
    if (a.Host.startsWith(QLatin1String("kim.")))
        return true;
    const TWebAdresi kimlik = WebAdresiOku(QStringLiteral("https://") + AKimlikSunucusu + QLatin1Char('/'));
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

} // namespace nuvra
