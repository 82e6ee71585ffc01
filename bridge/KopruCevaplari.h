#pragma once
// What the shell answers to a page command, and the script that delivers the answer. Pure functions that
// never throw (apart from running out of memory); no QApplication needed.
//
// Every value a reply carries (an error text, a token, a path, a result) is written as a JSON string
// literal in pure ASCII (JsonMetinAscii), the escaping of the reply channel.

#include <QString>

namespace nuvra::KopruCevap {

// Fixed replies, character for character.
inline const QString Tamam = QStringLiteral("{\"ok\":true}");
inline const QString Olmadi = QStringLiteral("{\"ok\":false}");
inline const QString KopruNesnesiYok = QStringLiteral("{\"ok\":false,\"hata\":\"FNativeBridge nil\"}");
inline const QString IzinKopruNesnesiYok = QStringLiteral("{\"hata\":\"FNativeBridge nil\"}");
inline const QString FcmKopruNesnesiYok =
    QStringLiteral("{\"ok\":false,\"hata\":\"FNativeBridge nil veya cb yok\"}");
inline const QString FcmTokenBos =
    QStringLiteral("{\"ok\":false,\"hata\":\"fcm_token bos - boot sonrasi henuz gelmedi olabilir\"}");
inline const QString MasaustuKopruYok = QStringLiteral("{\"ok\":false,\"hata\":\"kopru yok\"}");
inline const QString MasaustuBagli = QStringLiteral("{\"ok\":true,\"bagli\":true}");
inline const QString MasaustuBagliDegil =
    QStringLiteral("{\"ok\":false,\"bagli\":false,\"hata\":\"kabuk bagli degil\"}");
inline const QString MasaustuIletilemedi =
    QStringLiteral("{\"ok\":false,\"hata\":\"satir kabuga iletilemedi\"}");
inline const QString VoipToken = QStringLiteral("{\"ok\":false,\"hata\":\"voip jetonu yalniz iOS\"}");
inline const QString RtcTani =
    QStringLiteral("{\"ok\":false,\"hazir\":false,\"hata\":\"yerel webrtc yalniz iOS\"}");
inline const QString CacheBos = QStringLiteral("{\"ok\":false,\"hata\":\"cache bos\"}");
inline const QString TimelineBos = QStringLiteral("{\"ok\":false,\"hata\":\"timeline bos\"}");
inline const QString MembersBos = QStringLiteral("{\"ok\":false,\"hata\":\"members bos\"}");
inline const QString BosDizi = QStringLiteral("[]");

// {"ok":false,"hata":"<AOnek><AMesaj>"}.
QString Hata(const QString& AMesaj, const QString& AOnek = {});
// {"hata":"<AOnek><AMesaj>"} (the permission replies carry no "ok").
QString SadeHata(const QString& AMesaj, const QString& AOnek = {});
// {"ok":true,"<AAd>":"<ADeger>"}: the token, path and since replies.
QString Deger(const char* AAd, const QString& ADeger);
// dosya_paylas_b64: {"ok":true,"sonuc":"OK"} when the result is "OK" (any case), else
// {"ok":false,"hata":"<result>"}.
QString PaylasimSonucu(const QString& ASonuc);

} // namespace nuvra::KopruCevap

namespace nuvra {

// The reply channel's script: calls window.qzCevap(cb, json) when the page defines it; both arguments are
// ASCII-only JSON string literals, so nothing the page sent can end the literal or become code.
QString KopruCevapBetigi(const QString& ACbId, const QString& AJson);
// The same, run only while the page's own origin (self.origin) is AKoken ("null" for an opaque document):
// a document that took the asking one's place between the decision and the run hears nothing.
QString BelgeyeKopruCevapBetigi(const QString& AKoken, const QString& ACbId, const QString& AJson);

} // namespace nuvra
