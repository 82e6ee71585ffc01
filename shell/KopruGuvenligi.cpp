/*
 * Sorts frame sources and navigation targets, judging web addresses by their parsed parts.
 * KopruKaynagiDegerlendir accepts a data: text and those web origins that DisLinkMi does not call
 * external; WebviewNavigateHedefi returns a target only after WebAdresi has passed it.
 */
#include "shell/KopruGuvenligi.h"

#include "shell/BaslangicUrlleri.h"

#include <QUrl>

namespace nuvra {

TKopruKaynagi KopruKaynagiDegerlendir(const QString& AKaynak) {
    TKopruKaynagi k;
    const QString kaynak = AKaynak.trimmed();
    if (kaynak.isEmpty()) {
        k.Koken = QStringLiteral("(bos)");
        return k;
    }
    if (kaynak.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        k.Koken = QStringLiteral("data:");
        k.Kabul = true;
        return k;
    }
    const QUrl url(kaynak, QUrl::StrictMode);
    const QString sema = url.scheme().toLower();
    if (url.isValid() && (sema == QLatin1String("http") || sema == QLatin1String("https")) &&
        !url.host().isEmpty()) {
        // The host as the URL parser reads it: user-info and the path cannot dress a foreign host up
        // as one of ours for the text-based host test.
        k.Koken =
            url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                .toString(QUrl::FullyEncoded);
        k.Kabul = !DisLinkMi(k.Koken + QLatin1Char('/'));
        return k;
    }
    if (kaynak == QLatin1String("null"))
        k.Koken = QStringLiteral("null");
    else if (!sema.isEmpty() && url.isValid())
        k.Koken = sema + QLatin1Char(':');
    else
        k.Koken = QStringLiteral("(gecersiz)");
    return k;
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
        // An absolute target is checked for form only and may name another host than the chat
        // origin; user-info, a missing host or a scheme such as ftp gives nullopt.
        if (!WebAdresi(QUrl(AHedef, QUrl::StrictMode)))
            return std::nullopt;
        return AHedef;
    }
    const QUrl koken(ASohbetKokeni, QUrl::StrictMode);
    const QString hedef = ASohbetKokeni + AHedef;
    const QUrl url(hedef, QUrl::StrictMode);
    // port() is -1 when none is written. With an origin that names no port, the target ":8443/x"
    // parses to port 8443 against -1 and is refused.
    if (!WebAdresi(koken) || !WebAdresi(url) || url.host() != koken.host() || url.port() != koken.port() ||
        url.scheme().toLower() != koken.scheme().toLower())
        return std::nullopt;
    return hedef;
}

} // namespace nuvra
