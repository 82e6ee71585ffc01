#pragma once
// The one sign-out that every road ends in: the menu item, the bridge object's cikis, a page handing over an
// empty token, an account deletion, and an expired token that cannot be renewed. It clears the tokens in
// memory and in the prefs file (Cikis), remembers the ended session so that its tokens are never taken back,
// logs one line naming the road, and hands the signed-out state to the shell (which clears the web profile's
// site data and shows the signed-out pages).
//
// Why the ended session is remembered: a page of an older version, or one whose storage the shell could
// not reach in time, may still hold the old tokens and hand them back on a reload or a token pull. Only a
// new sign-in brings new tokens; the old ones, by their digests (kept in the prefs file, at most
// kKapananOturumSiniri of them), are refused.
//
// Thread rules: main thread only. Never throws.

#include <QString>

#include <functional>

namespace nuvra {

// The roads, as the log line names them.
inline constexpr char kCikisYoluMenu[] = "menu";
inline constexpr char kCikisYoluKopru[] = "kopru-cikis";
inline constexpr char kCikisYoluBosToken[] = "pellan_token_yaz-bos";
inline constexpr char kCikisYoluHesapSil[] = "hesap-sil";
inline constexpr char kCikisYoluSuresiDoldu[] = "suresi-doldu";

inline constexpr int kKapananOturumSiniri = 16;

// Signs out by road AYol: log "[OT647-CIKIS] oturum kapatildi (yol=" + AYol + ")" and the shell's step
// queued to the main thread.
void OturumuKapat(const QString& AYol);

// True when AToken (an access or a refresh token) belongs to a session that was signed out.
bool KapanmisOturumTokeniMi(const QString& AToken);

// The shell's step for a sign-out, with the road; the same rules as YeniOturumIsleyicisiAyarla.
void OturumKapanisIsleyicisiAyarla(const void* ASahip, std::function<void(const QString&)> AIsleyici);
void OturumKapanisIsleyicisiKaldir(const void* ASahip);

} // namespace nuvra
