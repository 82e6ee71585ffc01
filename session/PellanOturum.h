#pragma once
// The identity service's sign-in tokens as the pages hand them over and read them back: the commands
// pellan_token_yaz / pellan_token_oku and the bridge methods pellanTokenYaz / pellanTokenOku / cikis /
// authBilgiYaz. Values go to and come from the session holder (MatrixGlobal()); token values never reach
// the log, only their lengths.
//
// Thread rules: main thread only.

#include <QString>

#include <functional>

namespace nuvra {

// Persists the identity tokens in the prefs INI (the two tokens protected, the home server when given);
// nothing happens for an empty access token. Never throws.
void TokenKalicilastir(const QString& AAccessToken, const QString& ARefreshToken, const QString& AHomeServer);
// Start-up restore: a stored access token that is still valid (60 s margin) and its refresh token go to
// the session holder; an expired one is deleted from the file (a stored refresh token stays). The stored
// home server and user id fill the holder's empty ones. Every run has the same effect. Never throws.
void PellanTokenOnYukle();

// Command pellan_token_yaz: AParams is the JSON text {token, refresh_token, homeserver}. Returns the reply
// text ({"ok":true}, {"ok":false,"hata":"params parse fail"}, {"ok":false,"hata":"<m>"}); the caller sends
// it only when the envelope has a callback id. Queues the step for a new sign-in when a token was set.
QString PellanTokenYazKomutu(const QString& AParams);
// Command pellan_token_oku: {"ok":<token non-empty>,"token":"...","refresh_token":"..."}.
QString PellanTokenOkuKomutu();

// The shell's step for a new sign-in (a page set a token): the window opens the messaging and social apps
// signed in. It runs on the main thread after the page's call has returned, as installed at that moment;
// nothing happens while none is. ASahip names the installer: only it removes the step again.
void YeniOturumIsleyicisiAyarla(const void* ASahip, std::function<void()> AIsleyici);
void YeniOturumIsleyicisiKaldir(const void* ASahip);

// Bridge methods.
void PellanTokenYaz(const QString& ATokenJson);
QString PellanTokenOku();
void AuthBilgiYaz(const QString& AToken, const QString& AUserId, const QString& AHomeServer);
void Cikis();

} // namespace nuvra
