#pragma once
// The scripts the start-up runs in the real pages once they have loaded: the page environment of the
// messaging and home pages, the social page's sign-in hand-over, and parameters that waited for the
// social page. Pure builders (no QApplication), they never throw apart from running out of memory.
// Every value is embedded as a literal; page-supplied JSON is re-serialised, never pasted as code.

#include <QString>

#include <optional>

namespace nuvra {

// Sets the environment globals, stores the version under "qz_embed_apk_v", tells a page that has
// window.qzNative about it (qzAPKHazir), shows the version in #qz-surum-apk and asks the page to check its
// notification room ("navcomp"). Runs in all three views.
QString MesajlasmaOrtamBetigi();

// The home page's environment: the globals, "nuvra_apk_surum", _surumGuncelle and qzAPKHazir, the version in
// #nuvra-surum-apk, and a 300 ms interval that writes the version line into #footer-surum (at most 21 runs).
QString AnasayfaOrtamBetigi();

// The social page's sign-in hand-over: window.__nuvras_sso with the Matrix values and the event
// "nuvras_sso_hazir"; with an identity token, also window.__pellan_token_for_sso and a credentialed POST of
// it to the identity server's session endpoint ASsoOturumUrl. It does nothing unless the document's origin is
// ABelgeKokeni (the page it was built for), so a document that replaced that page meanwhile gets no token.
QString NuvrasSsoBetigi(const QString& AUser, const QString& AToken, const QString& AHomeServer,
                        const QString& APellanToken, const QString& ASsoOturumUrl,
                        const QString& ABelgeKokeni);

// Parameters that waited for the first real social page, dispatched as the "nuvras_goster" event. nullopt
// when AParamJson is not valid JSON (nothing is to be run then).
std::optional<QString> GecikmisParamBetigi(const QString& AParamJson);

} // namespace nuvra
