#pragma once
// The page side of the default web engine, as text: the script the engine injects into every frame before
// the page's own scripts, the wrapper that turns a script's value into JSON text, and the small rules both
// sides share. The Chromium engine injects the same scripts, in the form that offers no chrome.webview, to
// catch the bridge URLs Chromium cannot hand over. Pure functions that never throw (apart from running out
// of memory).

#include <QString>
#include <QVariant>

namespace nuvra {

// The name under which the engine's own channel object is published. Page code cannot reach it: the channel
// is bound to the engine's own script world, and chrome.webview.hostObjects never hands it out.
inline constexpr char kVarsayilanIcNesneAdi[] = "__qzMotorIc";

// The two scripts injected at document creation into every frame, before the page's own scripts (what they
// offer the page is described in VarsayilanMotor.h). VarsayilanSayfaBetigi runs in the page's main
// world and offers chrome.webview; VarsayilanMotorBetigi runs in the engine's own script world, the one the
// engine's web channel is bound to, and is the only side that talks to the engine. AKanalKutuphanesi is
// the text of Qt's qwebchannel.js; it is embedded inside the script's own function scope.
QString VarsayilanSayfaBetigi();
QString VarsayilanMotorBetigi(const QString& AKanalKutuphanesi);
// The page-world script without chrome.webview: only the catching of bridge URLs set as an iframe's src,
// handed to the engine's world like the default form does.
QString KopruYakalamaBetigi();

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
