#pragma once
// The bridge's safety rules: which frames may send commands, where webview_navigate may go, and which
// navigations leave the program. Pure functions; no QApplication needed.

#include "app/EkosistemHostlari.h"

#include <QString>

#include <functional>
#include <optional>

namespace nuvra {

struct TKopruKaynagi {
    bool Kabul = false;
    // The requesting origin for the log: "scheme://host[:port]", "data:", "null", the bare scheme + ":"
    // for anything else, "(bos)" for an empty source. Never a path, query or credential.
    QString Koken;
};

// A command is accepted only from a document of the ecosystem's own hosts (an http or https origin that
// app/EkosistemHostlari.h names the ecosystem's; a look-alike, loopback or an IP literal is not) or from a
// data: document that the program itself loaded into that view (AKendiBelgesi answers that: the splash,
// offline, recovery and error pages). Any other opaque document ("null", about:, blob:, a data: page a
// popup or a page made) is refused.
// AKaynak: the requesting frame as the engine vouched for it, the main frame's document URL or a
// sub-frame's origin ("null" for an opaque one); the caller passes the view's current document URL when
// the engine could not tell. Sub-frames are always reported by their origin, so a data: text can only be
// a main-frame document.
using TKendiBelgesiSorusu = std::function<bool(const QString& AVeriUrl)>;
TKopruKaynagi KopruKaynagiDegerlendir(const QString& AKaynak, const TKendiBelgesiSorusu& AKendiBelgesi,
                                      const TEkosistemTanimi& ATanim);
// With the built-in settings.
TKopruKaynagi KopruKaynagiDegerlendir(const QString& AKaynak, const TKendiBelgesiSorusu& AKendiBelgesi);
// With the built-in settings and no document of the program's own (a data: source is refused).
TKopruKaynagi KopruKaynagiDegerlendir(const QString& AKaynak);

// The documents that may receive a secret (tokens, account data) from the bridge object or a reply: an
// http or https document of the ecosystem's own hosts, nothing else (not even the program's own pages).
bool GizliBilgiAlabilir(const QString& ABelgeUrl, const TEkosistemTanimi& ATanim);
bool GizliBilgiAlabilir(const QString& ABelgeUrl);

// The page a webview_navigate command may open: AHedef itself when it contains "://" and is an http or
// https URL with a host and without user-info; otherwise the chat-app origin followed by AHedef, when that
// still names the origin's own host and port (so "@host" or "host/x" cannot move it elsewhere). nullopt
// for anything else.
std::optional<QString> WebviewNavigateHedefi(const QString& AHedef, const QString& ASohbetKokeni);

} // namespace nuvra
