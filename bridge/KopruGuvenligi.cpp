/*
 * Decides which documents may drive the bridge or receive secrets, and where a navigation command
 * may lead. A source is trimmed, parsed and sorted by scheme: data: documents are judged by the
 * caller's callback, web origins by the ecosystem's hosts, and the rest stays refused with a label
 * for the log. The shorter overloads feed the built-in settings into the full ones, so each rule
 * is written once. Navigation targets take a separate path through QUrl.
 */
#include "bridge/KopruGuvenligi.h"

#include <QUrl>

namespace nuvra {

TKopruKaynagi KopruKaynagiDegerlendir(const QString& AKaynak, const TKendiBelgesiSorusu& AKendiBelgesi,
                                      const TEkosistemTanimi& ATanim) {
    TKopruKaynagi k;
    const QString kaynak = AKaynak.trimmed();
    if (kaynak.isEmpty()) {
        k.Koken = QStringLiteral("(bos)");
        return k;
    }
    const TWebAdresi a = WebAdresiOku(kaynak);
    if (a.Sema == QLatin1String("data")) {
        // The callback is tested before the call because invoking an empty std::function throws;
        // the one-argument overload passes {} and so refuses here.
        k.Kabul = AKendiBelgesi && AKendiBelgesi(kaynak);
        k.Koken = k.Kabul ? QStringLiteral("data:") : QStringLiteral("data: (programin sayfasi degil)");
        return k;
    }
    if (a.Web()) {
        // The origin as the browser reads it: user-info, escapes and the path cannot dress a foreign host up
        // as one of ours.
        k.Koken = a.Koken();
        k.Kabul = EkosistemHostuMu(a, ATanim);
        return k;
    }
    if (kaynak == QLatin1String("null"))
        k.Koken = QStringLiteral("null");
    else if (!a.Sema.isEmpty())
        k.Koken = a.Sema + QLatin1Char(':');
    else
        k.Koken = QStringLiteral("(gecersiz)");
    return k;
}

TKopruKaynagi KopruKaynagiDegerlendir(const QString& AKaynak, const TKendiBelgesiSorusu& AKendiBelgesi) {
    return KopruKaynagiDegerlendir(AKaynak, AKendiBelgesi, TEkosistemTanimi::Yerlesik());
}

TKopruKaynagi KopruKaynagiDegerlendir(const QString& AKaynak) {
    return KopruKaynagiDegerlendir(AKaynak, {}, TEkosistemTanimi::Yerlesik());
}

bool GizliBilgiAlabilir(const QString& ABelgeUrl, const TEkosistemTanimi& ATanim) {
    return EkosistemUrlsiMi(ABelgeUrl, ATanim);
}

bool GizliBilgiAlabilir(const QString& ABelgeUrl) {
    return GizliBilgiAlabilir(ABelgeUrl, TEkosistemTanimi::Yerlesik());
}

namespace {
bool WebAdresi(const QUrl& AUrl) {
    const QString sema = AUrl.scheme().toLower();
    return AUrl.isValid() && (sema == QLatin1String("http") || sema == QLatin1String("https")) &&
           !AUrl.host().isEmpty() && AUrl.userInfo().isEmpty();
}
} // namespace

std::optional<QString> WebviewNavigateHedefi(const QString& AHedef, const QString& ASohbetKokeni) {
    if (AHedef.contains(QLatin1String("://"))) {
        if (!WebAdresi(QUrl(AHedef, QUrl::StrictMode)))
            return std::nullopt;
        return AHedef;
    }
    const QUrl koken(ASohbetKokeni, QUrl::StrictMode);
    const QString hedef = ASohbetKokeni + AHedef;
    const QUrl url(hedef, QUrl::StrictMode);
    // The comparison works on the joined text after parsing. With origin host a, "@b/x" turns a
    // into user-info and b into the host, ":81" changes the port and "c/x" makes the host ac; all
    // three give nullopt, while "/x" passes.
    if (!WebAdresi(koken) || !WebAdresi(url) || url.host() != koken.host() || url.port() != koken.port() ||
        url.scheme().toLower() != koken.scheme().toLower())
        return std::nullopt;
    return hedef;
}

} // namespace nuvra
