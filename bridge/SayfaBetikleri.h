#pragma once
// The texts of the scripts the main window runs in its pages, and of the local splash pages. Pure
// builders: no Qt application object needed, callable from any thread, never throw (apart from running
// out of memory). Running them is the caller's business (the script runners of the main window or the
// engine's execute-script operation with a completion callback).
//
// Every script is written for pages that may define none of the names it uses: it tests a page
// function's type before calling it, guards each step with try/catch and never lets an error reach the
// page. Scripts that answer something end in an expression whose value is the answer; the others
// evaluate to undefined. Page-side names come from WebUygulamaSozlesmesi.h.

#include <QString>

#include <optional>

namespace nuvra {

// Answers "1" when the page already shows its own main menu, "0" otherwise (the navigation bar then
// hides its hamburger). A page function window.nuvraAnaMenuGorunurMu decides when it exists: true, 1,
// "1" or "true" count as shown, anything else as not shown. Else the first element matching the main
// menu selector counts as shown when its computed display is not "none", its visibility not "hidden",
// its width above 40 and its left edge from 0 to below 60 CSS pixels. Any error answers "0".
QString SidebarYoklamaBetigi();

// Opens the page's own menu (hamburger click on the messaging and social tabs), trying in turn:
// window.nuvraMenuAc(); a click on #hamburger or else the first menu button match; showing #qz-ana-menu
// or else the first menu match (class "qz-ana-menu--sol" added, display block !important). The first way
// that works ends it; a way that throws hands on to the next.
QString SayfaMenuBetigi();

// Tells the user to sign in first: the page's nuvraToast("Once giris yapin"), else its qzToast with the
// same text, else the console line "[OT494] Once giris yapin".
QString GirisGerekToastBetigi();

// Opens the profile on the home page: the page's profilAc() when defined, else a click on the first
// match of the profile selector.
QString ProfilAcBetigi();

// Hands parameters to the page of a tab just shown: dispatches on window a CustomEvent named AOlayAdi
// whose detail is the parameter value, then writes ATag + " aksiyon event yayinlandi:" and the value to
// the page console; an error inside the page is written to the console with ATag.
//
// AParamJson comes from pages and notifications, so it is never pasted into the script as code: it is
// parsed as JSON and the parsed value is written back in pure ASCII (every non-ASCII character as a \u
// escape, "</" as "<\/", U+2028 and U+2029 escaped), so the page receives exactly the value that was
// sent and nothing else can run. Any JSON value is accepted (normally an object). When AParamJson is not
// valid JSON (empty text included) the result is nullopt and nothing must be run; the caller logs it.
// AOlayAdi and ATag are embedded as string literals.
std::optional<QString> GosterOlayBetigi(const QString& AOlayAdi, const QString& ATag,
                                        const QString& AParamJson);

// On-screen keyboard shown: fixes height and max-height of the document element and of the body to
// AIcerikYuksekligiCss CSS pixels (a negative value counts as 0) with overflow hidden, sets the CSS
// variable --qz-vh to that height and data-kbd-acik="1" on the document element, dispatches a window
// "resize" event at once and again 100 ms later, and scrolls the message list to its end.
QString KlavyeAcikBetigi(int AIcerikYuksekligiCss);

// On-screen keyboard hidden: removes what KlavyeAcikBetigi set (height, max-height, overflow of both
// elements, --qz-vh, data-kbd-acik) and dispatches "resize" at once and again 100 ms later.
QString KlavyeKapaliBetigi();

// Closing the keyboard on request: scrolls the message list to its end, dispatches "resize" and takes
// the focus away from the focused element unless that is the body.
QString KlavyeKapatBetigi();

// Silent sign-in in the home app: unless one was asked for less than 60 s ago in this page
// (window._ot667SessizTik, milliseconds), notes the time, removes the stored token from localStorage
// ("nuvra_access_token", "nuvra_access_token_exp") and calls the page's _pkceYeniAuthorize. Answers
// "cooldown", "tetik", "fonksiyon-yok" (no such page function) or "hata:" + the error's message.
QString SessizSsoBetigi();

// Token pull: calls window._nuvraTokenGonderZorla("nuvra-native-pull") so that the home app hands its
// token over again; a page without it gets the console warning
// "[OT647-PULL] _nuvraTokenGonderZorla YOK (eski sayfa surumu)", an error a console warning with the
// prefix "[OT647-PULL]".
QString TokenCekBetigi();

// Answers 1 while the social view still shows its splash page (window._nuvraSplashS set), else 0.
QString SplashYoklamaBetigi();

// The local splash page a web view shows before its real page: a complete HTML document, black from the
// first paint, with the product word centred. ASekme follows the tab numbering of the main window:
// 0 home ("Nuvra"), 1 messaging ("Nuvra" + "M"), 2 social ("Nuvra" + "S"; also sets
// window._nuvraSplashS = 1); any other value gives the home page.
QString SplashSayfasi(int ASekme);

} // namespace nuvra
