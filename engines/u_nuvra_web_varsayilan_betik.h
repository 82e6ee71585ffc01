#pragma once
// The page side of the default web engine, as text: the script the engine injects into every frame before
// the page's own scripts, the wrapper that turns a script's value into JSON text, and the small rules both
// sides share. Pure functions that never throw (apart from running out of memory).

#include <QString>
#include <QVariant>

namespace nuvra {

// The name under which the engine's own channel object is published. Page code never uses it; the injected
// script hides it from chrome.webview.hostObjects.
inline constexpr char kVarsayilanIcNesneAdi[] = "__qzMotorIc";

// The script injected at document creation into the main world of every frame. AKanalKutuphanesi is the
// text of Qt's qwebchannel.js; it is embedded inside the script's own function scope, so the page never
// sees a QWebChannel global. What the script offers the page is described in u_nuvra_web_varsayilan.h.
QString VarsayilanSayfaBetigi(const QString& AKanalKutuphanesi);

// qwebchannel.js from Qt's resources (":/qtwebchannel/qwebchannel.js"); empty when it cannot be read.
QString KanalKutuphanesi();

// The text run in the page for ExecuteJavaScript: it evaluates AScript as a program in the global scope and
// answers the JSON text of its completion value ("null" when the value is undefined, cannot be serialised
// or the script throws). When the page's content security policy forbids evaluating text, it answers the
// boolean false instead, without having run anything; the engine then runs AScript unchanged and converts
// the value itself (VaryantJsonMetni).
QString BetikSarmalayici(const QString& AScript);

// The JSON text of a value the engine handed back from a script: "null" for an invalid or null value.
QString VaryantJsonMetni(const QVariant& ADeger);

// True for the bridge URL forms that are commands rather than navigations: beginning with "qzbridge:",
// or containing "://qzbridge.invalid/" or "/__qz/" (any letter case).
bool KopruUrlMu(const QString& AUrl);

} // namespace nuvra
