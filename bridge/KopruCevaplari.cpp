/*
 * Builds the JSON text of a reply and the script that hands it to the page. A reply is put
 * together from fixed text, with its values passed through JsonMetinAscii, which brings its own
 * quotes. KopruCevapBetigi then escapes the finished JSON once more as a string argument, so the
 * page receives text that it still has to parse.
 */
#include "bridge/KopruCevaplari.h"

#include "base/JsKacis.h"

namespace nuvra {

namespace KopruCevap {

QString Hata(const QString& AMesaj, const QString& AOnek) {
    return QStringLiteral("{\"ok\":false,\"hata\":") + JsonMetinAscii(AOnek + AMesaj) + QLatin1Char('}');
}

QString SadeHata(const QString& AMesaj, const QString& AOnek) {
    return QStringLiteral("{\"hata\":") + JsonMetinAscii(AOnek + AMesaj) + QLatin1Char('}');
}

// AAd enters the text unescaped, so it must be a plain literal without quotes or backslashes, as
// in Deger("path", p).
QString Deger(const char* AAd, const QString& ADeger) {
    return QStringLiteral("{\"ok\":true,\"") + QLatin1String(AAd) + QStringLiteral("\":") +
           JsonMetinAscii(ADeger) + QLatin1Char('}');
}

QString PaylasimSonucu(const QString& ASonuc) {
    if (ASonuc.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("{\"ok\":true,\"sonuc\":\"OK\"}");
    return Hata(ASonuc);
}

} // namespace KopruCevap

QString KopruCevapBetigi(const QString& ACbId, const QString& AJson) {
    return QStringLiteral("try { if(typeof window.qzCevap==='function') window.qzCevap(") +
           JsonMetinAscii(ACbId) + QStringLiteral(", ") + JsonMetinAscii(AJson) +
           QStringLiteral("); } catch(e){ console.error('[qzCevap]', e); }");
}

QString BelgeyeKopruCevapBetigi(const QString& AKoken, const QString& ACbId, const QString& AJson) {
    return QStringLiteral("if (self.origin === ") + JsonMetinAscii(AKoken) + QStringLiteral(") { ") +
           KopruCevapBetigi(ACbId, AJson) + QStringLiteral(" }");
}

} // namespace nuvra
