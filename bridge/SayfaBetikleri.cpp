/*
 * Builds the JavaScript texts and the splash page as strings; nothing here runs them. The
 * templates carry @name@ markers that BetikDoldur fills, either with page function names as they
 * stand or with texts quoted by Lit. The page may lack a function or an element, so the scripts
 * test before they use it and catch what is thrown. KlavyeAcikBetigi and KlavyeKapaliBetigi are a
 * pair and have to name the same styles, CSS variable and attribute.
 */
#include "bridge/SayfaBetikleri.h"

#include "base/JsKacis.h"
#include "base/JsonDeger.h"
#include "bridge/BetikSablonu.h"
#include "bridge/WebUygulamaSozlesmesi.h"
#include "bridge/YerelSayfaYazisi.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace nuvra {

namespace {

using namespace sozlesme;

// A text as a script string literal.
QString Lit(const QString& AMetin) {
    // The quotes come with the value, so the templates put no quotes around such a marker.
    // Function names must not pass through here, or typeof would see a string.
    return JsonMetinAscii(AMetin);
}

QString Lit(QLatin1StringView AMetin) {
    return JsonMetinAscii(QString(AMetin));
}

// "window.name" for a page function or global that lives on window.
QString Pencere(QLatin1StringView AAd) {
    return QStringLiteral("window.") + QString(AAd);
}

// Dispatches "resize" now and once more 100 ms later, when the page has settled into its new height.
constexpr QLatin1StringView kIkiKezResize(
    "try { window.dispatchEvent(new Event('resize')); } catch (e) {}\n"
    "setTimeout(function () { try { window.dispatchEvent(new Event('resize')); } catch (e) {} }, 100);\n");

// Scrolls the first match of @secici@ to its end.
constexpr QLatin1StringView kSonaKaydir(
    "try { var l = document.querySelector(@secici@); if (l) l.scrollTop = l.scrollHeight; } catch (e) {}\n");

} // namespace

// The script is one expression whose value is the text '1' or '0'. The page's own function decides
// when it exists; otherwise style and position do. A visible menu 240 wide at left 0 gives '1';
// slid out to left -240, or shrunk to a width of 40, it gives '0'. An exception also counts as
// '0'.
QString SidebarYoklamaBetigi() {
    return BetikDoldur(QLatin1StringView(R"((function () { try {
if (typeof @islev@ === 'function') {
  var v = @islev@();
  return (v === true || v === 1 || v === '1' || v === 'true') ? '1' : '0';
}
var e = document.querySelector(@secici@);
if (!e) return '0';
var s = window.getComputedStyle(e), r = e.getBoundingClientRect();
return (s.display !== 'none' && s.visibility !== 'hidden' && r.width > 40 && r.left >= 0 && r.left < 60)
  ? '1' : '0';
} catch (x) { return '0'; } })())"),
                       {{QLatin1StringView("islev"), Pencere(kIslevNuvraAnaMenuGorunurMu)},
                        {QLatin1StringView("secici"), Lit(kSeciciAnaMenuYan)}});
}

// Three attempts in falling order of preference: the page's function, a click on the menu button,
// then showing the menu element directly. Each has its own try, so one that throws falls through
// to the next, while one that succeeds returns and keeps the menu from being toggled twice. The
// last sets display inline with 'important' so that stylesheet rules cannot keep the menu hidden.
QString SayfaMenuBetigi() {
    return BetikDoldur(QLatin1StringView(R"((function () {
try { if (typeof @islev@ === 'function') { @islev@(); return; } } catch (e) {}
try {
  var h = document.getElementById(@hamburgerId@) || document.querySelector(@hamburger@);
  if (h && typeof h.click === 'function') { h.click(); return; }
} catch (e) {}
try {
  var m = document.getElementById(@menuId@) || document.querySelector(@menu@);
  if (m) { m.classList.add(@sinif@); m.style.setProperty('display', 'block', 'important'); }
} catch (e) {}
})();)"),
                       {{QLatin1StringView("islev"), Pencere(kIslevNuvraMenuAc)},
                        {QLatin1StringView("hamburgerId"), Lit(kKimlikHamburger)},
                        {QLatin1StringView("hamburger"), Lit(kSeciciHamburger)},
                        {QLatin1StringView("menuId"), Lit(kKimlikQzAnaMenu)},
                        {QLatin1StringView("menu"), Lit(kSeciciSayfaAnaMenu)},
                        {QLatin1StringView("sinif"), Lit(kSinifAnaMenuSol)}});
}

// The function names are used bare: typeof on an undeclared name gives 'undefined' instead of
// throwing, so the chain can go on to the second toast and then to the console.
QString GirisGerekToastBetigi() {
    return BetikDoldur(QLatin1StringView(R"((function () { try {
if (typeof @nuvraToast@ === 'function') @nuvraToast@(@metin@);
else if (typeof @qzToast@ === 'function') @qzToast@(@metin@);
else console.log(@konsol@);
} catch (e) {} })();)"),
                       {{QLatin1StringView("nuvraToast"), QString(kIslevNuvraToast)},
                        {QLatin1StringView("qzToast"), QString(kIslevQzToast)},
                        {QLatin1StringView("metin"), Lit(QStringLiteral("Once giris yapin"))},
                        {QLatin1StringView("konsol"), Lit(QStringLiteral("[OT494] Once giris yapin"))}});
}

// The click is only for pages without the function. Unlike in SayfaMenuBetigi, a function that
// throws ends the script, because one try covers both ways.
QString ProfilAcBetigi() {
    return BetikDoldur(QLatin1StringView(R"((function () { try {
if (typeof @islev@ === 'function') { @islev@(); return; }
var e = document.querySelector(@secici@);
if (e && typeof e.click === 'function') e.click();
} catch (x) {} })();)"),
                       {{QLatin1StringView("islev"), QString(kIslevProfilAc)},
                        {QLatin1StringView("secici"), Lit(kSeciciProfil)}});
}

std::optional<QString> GosterOlayBetigi(const QString& AOlayAdi, const QString& ATag,
                                        const QString& AParamJson) {
    // The value goes into the script unquoted, as a JavaScript expression, so listeners receive it
    // in detail as a value and not as text. Input that yields no JSON value must therefore stop
    // here, before any script is built.
    const std::optional<QString> deger = JsonDegeriAscii(AParamJson);
    if (!deger)
        return std::nullopt;

    // The function scope keeps p out of the page's globals.
    return BetikDoldur(
        QLatin1StringView(R"((function () { try {  var p = @p@;
window.dispatchEvent(new CustomEvent(@olay@, {detail: p}));
console.log(@yayinlandi@, p);
} catch (e) { console.log(@tag@, e); } })();)"),
        {{QLatin1StringView("p"), *deger},
         {QLatin1StringView("olay"), Lit(AOlayAdi)},
         {QLatin1StringView("yayinlandi"), Lit(ATag + QStringLiteral(" aksiyon event yayinlandi:"))},
         {QLatin1StringView("tag"), Lit(ATag)}});
}

QString KlavyeAcikBetigi(int AIcerikYuksekligiCss) {
    // A negative length is invalid CSS and would be ignored, leaving the old height in force; -5
    // becomes "0px" and 612 becomes "612px".
    const QString px = QString::number(std::max(0, AIcerikYuksekligiCss)) + QStringLiteral("px");
    // The resize event is dispatched synchronously, so the page's handlers have run before the
    // message list is scrolled to its end. Both steps stand outside the first try and still run
    // when the styling fails. The list is not scrolled again after the delayed resize.
    return BetikDoldur(
        QLatin1StringView(R"((function () {
try {
  var h = @px@, d = document.documentElement;
  [d, document.body].forEach(function (e) {
    if (!e) return;
    e.style.height = h; e.style.maxHeight = h; e.style.overflow = 'hidden';
  });
  d.style.setProperty(@vh@, h);
  d.setAttribute(@ozellik@, '1');
} catch (e) {}
@resize@@kaydir@})();)"),
        {{QLatin1StringView("px"), Lit(px)},
         {QLatin1StringView("vh"), Lit(kCssDegiskeniVh)},
         {QLatin1StringView("ozellik"), Lit(kOzellikKlavyeAcik)},
         {QLatin1StringView("resize"), QString(kIkiKezResize)},
         {QLatin1StringView("kaydir"),
          BetikDoldur(kSonaKaydir, {{QLatin1StringView("secici"), Lit(kSeciciMesajListesiKlavyeAcik)}})}});
}

// Removes the inline values instead of setting new ones, so the page's stylesheet governs height
// and overflow again. Any style added to KlavyeAcikBetigi has to be removed here too, or it stays
// on the page after the keyboard closes.
QString KlavyeKapaliBetigi() {
    return BetikDoldur(QLatin1StringView(R"((function () {
try {
  var d = document.documentElement;
  [d, document.body].forEach(function (e) {
    if (!e) return;
    e.style.removeProperty('height'); e.style.removeProperty('max-height');
    e.style.removeProperty('overflow');
  });
  d.style.removeProperty(@vh@);
  d.removeAttribute(@ozellik@);
} catch (e) {}
@resize@})();)"),
                       {{QLatin1StringView("vh"), Lit(kCssDegiskeniVh)},
                        {QLatin1StringView("ozellik"), Lit(kOzellikKlavyeAcik)},
                        {QLatin1StringView("resize"), QString(kIkiKezResize)}});
}

// Scrolls, sends a single resize and takes the focus away last. The body is left out because it is
// the active element when nothing has the focus.
QString KlavyeKapatBetigi() {
    return BetikDoldur(
        QLatin1StringView(R"((function () {
@kaydir@try { window.dispatchEvent(new Event('resize')); } catch (e) {}
try {
  var a = document.activeElement;
  if (a && a !== document.body && typeof a.blur === 'function') a.blur();
} catch (e) {}
})();)"),
        {{QLatin1StringView("kaydir"),
          BetikDoldur(kSonaKaydir, {{QLatin1StringView("secici"), Lit(kSeciciMesajListesiKlavyeKapat)}})}});
}

QString SplashSayfasi(int ASekme) {
    QString harf;
    QString betik;
    if (ASekme == 1) {
        harf = QStringLiteral("<span class=\"beyaz\">M</span>");
    } else if (ASekme == 2) {
        harf = QStringLiteral("<span class=\"beyaz\">S</span>");
        // A script in the head runs before the body is parsed, so the flag is there from the start
        // and goes away when another document replaces this one.
        betik = QStringLiteral("<script>") + Pencere(kGlobalNuvraSplashS) + QStringLiteral(" = 1;</script>");
    }
    // The background is set on html as well, and inline, so not even the first frame is white.
    return BetikDoldur(QLatin1StringView(R"(<!DOCTYPE html>
<html style="background:#000"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width,initial-scale=1">
<style>
html,body{margin:0;padding:0;width:100%;height:100%;overflow:hidden;background:#000}
@yazi@
.kutu{position:fixed;left:0;top:0;right:0;bottom:0;display:flex;align-items:center;justify-content:center}
.kelime{font-size:56px;font-weight:900;letter-spacing:-3px;white-space:nowrap;line-height:1}
.kirmizi{color:#E30A17}
.beyaz{color:#FFFFFF;margin-left:6px}
</style>@betik@</head>
<body><div class="kutu"><div class="kelime"><span class="kirmizi">Nuvra</span>@harf@</div></div></body></html>
)"),
                       {{QLatin1StringView("betik"), betik},
                        {QLatin1StringView("harf"), harf},
                        {QLatin1StringView("yazi"), YerelSayfaYaziKurali()}});
}

// The time mark lives on window, so the one-minute pause holds for the current document and a
// reload clears it. After a run at 0 ms, a call at 59999 returns 'cooldown' without moving the
// mark, and one at 60000 goes through. The mark is set before the function is looked up, so
// 'fonksiyon-yok' starts the pause as well. Removing the stored tokens has its own try because
// localStorage access itself can throw.
QString SessizSsoBetigi() {
    return BetikDoldur(QLatin1StringView(R"((function () { try {
var t = Date.now();
if (window._ot667SessizTik && (t - window._ot667SessizTik) < 60000) return 'cooldown';
window._ot667SessizTik = t;
try { localStorage.removeItem('nuvra_access_token'); localStorage.removeItem('nuvra_access_token_exp'); } catch (e) {}
if (typeof @islev@ === 'function') { @islev@(); return 'tetik'; }
return 'fonksiyon-yok';
} catch (e) { return 'hata:' + ((e && e.message) ? e.message : e); } })())"),
                       {{QLatin1StringView("islev"), QString(kIslevPkceYeniAuthorize)}});
}

// The name is filled in raw because it also appears inside a quoted warning, where Lit's quotes
// would not fit. The script returns nothing; a missing function shows only in the console.
QString TokenCekBetigi() {
    return BetikDoldur(QLatin1StringView(R"((function () { try {
if (typeof window.@islev@ === 'function') window.@islev@('nuvra-native-pull');
else console.warn('[OT647-PULL] @islev@ YOK (eski sayfa surumu)');
} catch (e) { console.warn('[OT647-PULL] ' + ((e && e.message) ? e.message : e)); } })())"),
                       {{QLatin1StringView("islev"), QString(kIslevNuvraTokenGonderZorla)}});
}

// Reading a missing property of window gives undefined, not an exception, so a page without the
// flag answers 0.
QString SplashYoklamaBetigi() {
    return QStringLiteral("(window._nuvraSplashS ? 1 : 0)");
}

} // namespace nuvra
