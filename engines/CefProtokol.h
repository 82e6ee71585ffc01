#pragma once
// The bridge protocol of the Chromium engine, as text. Chromium offers pages no host objects and no
// chrome.webview, so page and program talk through console lines: the bridge shim (injected into every
// frame of a marked browser) and the script wrapper write lines that begin with the marker P, and the
// engine reads them from Chromium's console-message event before anything else sees them.
//
//   bridge line:  P + kind + SOH + payload          (SOH: the control character with code 1)
//   kind "M":     payload = a posted message. The shim never writes these: a console line does not tell
//                 which frame wrote it, and any frame can write one, so the engine swallows "M" lines
//                 without raising them. The shim hands a posted message (a string as it is, any other
//                 value as its JSON text) to the engine's own script world instead, which names the
//                 sending frame as the browser vouches for it.
//   kind "S":     payload = the core's secret + SOH + script number + SOH + result text (the JSON text of
//                 the script's value, or "null"). The secret is made per core and travels only inside the
//                 wrapper's own strict-mode code and the engine's locked result sender, so no page script
//                 can learn it: a result line without it is some page's forgery and is ignored.
//   other kinds, and a line without an SOH after the kind (or, for "S", after the number): swallowed.
//
// Pure functions that never throw (apart from running out of memory).

#include <QString>

namespace nuvra {

// P: SOH, "NUVRA", SOH.
QString CefKopruIsareti();

// The key of the extra browser information that marks a browser for the bridge.
inline constexpr char kCefKopruAnahtari[] = "nuvra_kopru";

enum class TCefSatirTuru {
    Degil,  // no bridge line: an ordinary console line
    Mesaj,  // kind "M"
    Sonuc,  // kind "S" with a number
    Yutulan // a bridge line of no use: it goes nowhere
};

struct TCefKonsolSatiri {
    TCefSatirTuru Tur = TCefSatirTuru::Degil;
    QString Yuk;   // Mesaj: the message; Sonuc: the result text
    int No = -1;   // Sonuc: the script number, -1 when it cannot be read as a decimal integer
    QString Gizli; // Sonuc: the secret the line carries
};

TCefKonsolSatiri CefKonsolSatiriOku(const QString& ASatir);

// A new secret for a core: 32 hexadecimal digits from the system's random source.
QString CefYeniGizli();

// The text sent to the page for a script with a completion event: it evaluates AScript in the page's
// global scope, serialises its value with JSON.stringify ("null" for undefined, a value that cannot be
// serialised, or a script that throws) and writes the kind "S" line numbered ANo with AGizli, through the
// engine's result sender (CefSonucGondericisi) when the document has it and as a direct console line
// otherwise (a document the engine's scripts did not reach, such as Chromium's own error page). The wrapper
// runs in strict mode, so page functions it calls (eval, JSON.stringify) cannot reach its code.
QString CefBetikSarmalayici(const QString& AScript, int ANo, const QString& AGizli);

// The engine's result sender, injected into every document of a core's browser before the page's own
// scripts: window.__nuvraSonuc(text) writes P + "S" + SOH + text through console.log as it was when the
// sender ran. The property can be neither replaced nor deleted, so a page can neither take the results
// away nor see what passes through it.
QString CefSonucGondericisi();

// The bridge shim: window.__nuvraCefKopru (run once per window), window.__nuvraGonder(t, s) (writes
// P + t + SOH + s through console.log as it was when the shim ran; for t = "M" it posts s instead),
// chrome.webview.postMessage (always replaced; hands the message to the engine's world),
// chrome.webview.hostObjects (in the main frame: <name>.<member>(...) answers a Promise, as under the
// default engine, through the engine's world; in a sub-frame every name is undefined) and do-nothing
// add/removeEventListener where the page has none.
QString CefKopruSimi();

} // namespace nuvra
