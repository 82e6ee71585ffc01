/*
 * Prepares the parts of an account-settings request: the base address, the JSON body, a client
 * carrying the token and the content type. Nothing is sent here.
 */
#include "bridge/HesapAyarlari.h"

#include "base/HostKurali.h"
#include "base/JsKacis.h"
#include "session/EvSunucusu.h"

namespace nuvra {

QString AyarTabanUrl(const QString& AHomeServer, const QString& AVarsayilanHost) {
    // Only an empty server name falls back to the default host; a name that yields an invalid host
    // gives an empty result, not the default.
    const QString host = AHomeServer.isEmpty() ? AVarsayilanHost : EvSunucusuHostKismi(AHomeServer);
    if (!GecerliHost(host))
        return {};
    return QStringLiteral("https://") + host + QStringLiteral("/nuvram/ayar");
}

QByteArray AyarYazGovdesi(const QString& AAnahtar, const QString& ADeger) {
    // JsonMetinAscii adds the quotes, so key a and value 1 give {"anahtar":"a","deger":"1"}: the
    // value goes out as a JSON string even when it looks like a number.
    const QString metin = QStringLiteral("{\"anahtar\":") + JsonMetinAscii(AAnahtar) +
                          QStringLiteral(",\"deger\":") + JsonMetinAscii(ADeger) + QLatin1Char('}');
    return metin.toUtf8();
}

THttpIstemci AyarIstemcisi(const QString& AAccessToken) {
    THttpIstemci istemci;
    istemci.Ayarlar().BaglantiZamanAsimiMs = 5000;
    istemci.Ayarlar().YanitZamanAsimiMs = 10000;
    // The access token travels with every request: never in the clear, not after a redirect either.
    istemci.Ayarlar().YalnizHttps = true;
    istemci.Ayarlar().Basliklar.push_back(
        {QStringLiteral("Authorization"), QStringLiteral("Bearer ") + AAccessToken});
    return istemci;
}

THttpBasliklar AyarJsonBasligi() {
    return {{QStringLiteral("Content-Type"), QStringLiteral("application/json; charset=utf-8")}};
}

} // namespace nuvra
