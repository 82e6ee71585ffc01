#pragma once
// The bridge's safety rules: which frames may send commands, where webview_navigate may go, and which
// navigations leave the program. Pure functions; no QApplication needed.

#include <QString>

#include <optional>

namespace nuvra {

struct TKopruKaynagi {
    bool Kabul = false;
    // The requesting origin for the log: "scheme://host[:port]", "data:", "null", the bare scheme + ":"
    // for anything else, "(bos)" for an empty source. Never a path, query or credential.
    QString Koken;
};

// A command is accepted only from a page of the ecosystem's own hosts (an http or https origin that the
// external-link test keeps inside the program) or from the program's own local pages (a data: document in
// a view's main frame: the splash and offline pages).
// AKaynak: the requesting frame as the engine vouched for it, the main frame's document URL or a
// sub-frame's origin ("null" for an opaque one); the caller passes the view's current document URL when
// the engine could not tell. Sub-frames are always reported by their origin, so a data: text can only be
// a main-frame document (Chromium also refuses page-initiated top-level navigations to data: URLs).
TKopruKaynagi KopruKaynagiDegerlendir(const QString& AKaynak);

// The page a webview_navigate command may open: AHedef itself when it contains "://" and is an http or
// https URL with a host and without user-info; otherwise the chat-app origin followed by AHedef, when that
// still names the origin's own host and port (so "@host" or "host/x" cannot move it elsewhere). nullopt
// for anything else.
std::optional<QString> WebviewNavigateHedefi(const QString& AHedef, const QString& ASohbetKokeni);

} // namespace nuvra
