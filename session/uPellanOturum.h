#pragma once
// The identity service's sign-in tokens as the pages hand them over and read them back: the commands
// pellan_token_yaz / pellan_token_oku and the bridge methods pellanTokenYaz / pellanTokenOku / cikis /
// authBilgiYaz. Values go to and come from the session holder (MatrixGlobal()); token values never reach
// the log, only their lengths.
//
// Thread rules: main thread only.

#include <QString>

namespace nuvra {

// Command pellan_token_yaz: AParams is the JSON text {token, refresh_token, homeserver}. Returns the reply
// text ({"ok":true}, {"ok":false,"hata":"params parse fail"}, {"ok":false,"hata":"<m>"}); the caller sends
// it only when the envelope has a callback id. Queues the window's LoginDurumuUygula when a token was set.
QString PellanTokenYazKomutu(const QString& AParams);
// Command pellan_token_oku: {"ok":<token non-empty>,"token":"...","refresh_token":"..."}.
QString PellanTokenOkuKomutu();

// Bridge methods.
void PellanTokenYaz(const QString& ATokenJson);
QString PellanTokenOku();
void AuthBilgiYaz(const QString& AToken, const QString& AUserId, const QString& AHomeServer);
void Cikis();

} // namespace nuvra
