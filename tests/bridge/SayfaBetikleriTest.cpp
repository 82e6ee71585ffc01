/*
 * Runs the scripts and splash pages built by the bridge in a live web page and checks what they do
 * there through JavaScript expressions read back as text. Most tests are tables: Belge wraps a
 * body in a document with recording globals, and DurumlariKos loads it, runs the script under test
 * and compares the probe's text with the expected one. Page state such as kayit, resizeSayisi or
 * an overridden function lives in the loaded document, so a fresh load is what separates one row
 * from the next. The GosterOlayBetigi tests also look at the script text itself, because its
 * parameters become JavaScript source.
 */
#include "bridge/SayfaBetikleri.h"

#include "base/Utf8.h"
#include "bridge/WebUygulamaSozlesmesi.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/TestSayfasi.h"

#include <QStringList>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace nuvra {
namespace {

using test::QtUygulamasi;
using test::TTestSayfasi;

// The fixture document: counts resize events and records what the scripts touch.
QString Belge(const QString& AGovde) {
    // The recording script sits in the head so that kayit and the resize counter exist before any
    // script in AGovde runs; body scripts and onclick handlers push to kayit by its bare name.
    return uR"(<!DOCTYPE html><html><head><meta charset="utf-8"><script>
window.resizeSayisi = 0;
window.addEventListener('resize', function () { window.resizeSayisi++; });
window.kayit = [];
</script></head><body>)"_s +
           AGovde + u"</body></html>"_s;
}

// One table row for DurumlariKos. SplashSayfalari reuses the type without that helper: there Betik
// holds a whole HTML document and Govde stays empty.
struct TBetikDurumu {
    const char* Ad;
    QString Govde;   // body of the fixture document, page scripts included
    QString Betik;   // the script under test
    QString Yoklama; // expression read afterwards
    // Compared as text, so a probe's number or boolean is written the way JavaScript prints it,
    // such as 2 or true, and several results are joined with '|'.
    QString Beklenen;
    // The default lets a row leave this out. When it is given, it has to equal a whole console
    // entry, not just a part of one.
    QString Konsol = {}; // a console line that must have been written, when not empty
};

// All rows share one page object, but each loads its own document, so nothing a script left on
// window reaches the next row. A load that fails ends the whole run, because ASSERT_TRUE returns
// from this function and the remaining rows are skipped.
void DurumlariKos(const TBetikDurumu* ABas, const TBetikDurumu* ASon) {
    TTestSayfasi sayfa;
    for (const auto* d = ABas; d != ASon; ++d) {
        SCOPED_TRACE(d->Ad);
        ASSERT_TRUE(sayfa.Yukle(Belge(d->Govde)));
        sayfa.Calistir(d->Betik);
        EXPECT_EQ(Utf8(sayfa.Bekle(d->Yoklama, d->Beklenen)), Utf8(d->Beklenen));
        if (!d->Konsol.isEmpty()) {
            EXPECT_TRUE(sayfa.Konsol().contains(d->Konsol)) << Utf8(sayfa.Konsol().join(u" / "_s));
        }
    }
}

// Deduces the row count from the array, so a table can grow without a separate length to keep in
// step.
template <size_t N> void DurumlariKos(const TBetikDurumu (&ADurumlar)[N]) {
    DurumlariKos(ADurumlar, ADurumlar + N);
}

// The answer of the probe is the script's own value, so the script is its own probe.
TEST(SayfaBetikleri, SidebarYoklamasi) {
    TTestSayfasi sayfa;
    // Position, top and height are fixed here, so the rows vary just the left edge, the width and
    // the visibility.
    const QString yan = u"<div class='qz-sidebar' style='position:fixed;top:0;height:300px;%1'></div>"_s;
    // The rows pin both sides of the limits: a left edge of 59px counts and 60px does not, a
    // negative edge does not, a width of 40px is too narrow while 100px is enough. A page function
    // nuvraAnaMenuGorunurMu outranks the measurement in both directions: false hides a visible
    // sidebar, true reports one where the page has none. The string '0' has to read as no although
    // it is truthy in JavaScript, and any exception, from the page function or from a broken
    // getComputedStyle, has to end as "0".
    const struct {
        const char* Ad;
        QString Govde;
        const char* Beklenen;
    } durumlar[] = {
        {"gorunen 200px solda", yan.arg(u"left:0;width:200px"_s), "1"},
        {"sol kenar 59", yan.arg(u"left:59px;width:200px"_s), "1"},
        {"baska secici #anaMenu",
         u"<nav id='anaMenu' style='position:fixed;left:0;width:100px;height:9px'></nav>"_s, "1"},
        {"yan menu yok", u"<div class='icerik'>x</div>"_s, "0"},
        {"display none", yan.arg(u"left:0;width:200px;display:none"_s), "0"},
        {"visibility hidden", yan.arg(u"left:0;width:200px;visibility:hidden"_s), "0"},
        {"dar 40", yan.arg(u"left:0;width:40px"_s), "0"},
        {"sol kenar 60", yan.arg(u"left:60px;width:200px"_s), "0"},
        {"sol kenar eksi", yan.arg(u"left:-10px;width:200px"_s), "0"},
        {"sayfa islevi hayir der",
         yan.arg(u"left:0;width:200px"_s) + u"<script>window.nuvraAnaMenuGorunurMu = () => false;</script>"_s,
         "0"},
        {"sayfa islevi evet der", u"<script>window.nuvraAnaMenuGorunurMu = () => true;</script>"_s, "1"},
        {"sayfa islevi \"0\" der",
         yan.arg(u"left:0;width:200px"_s) + u"<script>window.nuvraAnaMenuGorunurMu = () => '0';</script>"_s,
         "0"},
        {"sayfa islevi firlatir",
         yan.arg(u"left:0;width:200px"_s) +
             u"<script>window.nuvraAnaMenuGorunurMu = () => { throw 1; };</script>"_s,
         "0"},
        {"getComputedStyle bozuk",
         yan.arg(u"left:0;width:200px"_s) + u"<script>window.getComputedStyle = null;</script>"_s, "0"},
    };
    // Reloading for each row also undoes the overrides, such as getComputedStyle = null, that a
    // row's own script made.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        ASSERT_TRUE(sayfa.Yukle(Belge(d.Govde)));
        EXPECT_EQ(Utf8(sayfa.Calistir(SidebarYoklamaBetigi())), d.Beklenen);
    }
}

// Each of the three scripts walks a chain of fallbacks, and the rows remove one link after
// another. The menu tries nuvraMenuAc, then a button to click, then showing the menu element
// itself; the toast tries nuvraToast, then qzToast, then the console; the profile tries profilAc,
// then the avatar, then #profil-btn.
TEST(SayfaBetikleri, MenuToastVeProfil) {
    const QString hamburger = u"<button id='hamburger' onclick=\"kayit.push('hamburger')\"></button>"_s;
    const QString menu = u"<div id='qz-ana-menu' style='display:none'></div>"_s;
    // Joins five parts: the recorded calls, whether the class was added, the inline display, its
    // priority and the computed display. "hamburger|false|none||none" means the button was clicked
    // and the menu left untouched, while "|true|block|important|block" means nothing was called
    // and the menu was forced visible.
    const QString menuDurumu =
        u"(function () { var m = document.getElementById('qz-ana-menu'); return kayit.join(',') + '|' +"
        " m.classList.contains('qz-ana-menu--sol') + '|' + m.style.getPropertyValue('display') + '|' +"
        " m.style.getPropertyPriority('display') + '|' + getComputedStyle(m).display; })()"_s;
    const QString kayit = u"kayit.join(',')"_s;
    // Rows carry more than one link of a chain where the order matters: with both function and
    // button present, only the function may appear in kayit. A function that throws does not end
    // the chain, hence "x,hamburger": it recorded x, threw, and the button was clicked after it.
    // The row with a top-level let matters because such a name is not a property of window, so a
    // lookup through window alone would miss it. A qzToast that is a string has to be passed over,
    // leaving the console line.
    const TBetikDurumu durumlar[] = {
        {"menu: sayfa islevi kazanir",
         u"<script>window.nuvraMenuAc = function () { kayit.push('nuvraMenuAc'); };</script>"_s + hamburger +
             menu,
         SayfaMenuBetigi(), menuDurumu, u"nuvraMenuAc|false|none||none"_s},
        {"menu: #hamburger tiklanir", hamburger + menu, SayfaMenuBetigi(), menuDurumu,
         u"hamburger|false|none||none"_s},
        {"menu: secici ile dugme",
         u"<span data-aksiyon='menu' onclick=\"kayit.push('dugme')\"></span>"_s + menu, SayfaMenuBetigi(),
         menuDurumu, u"dugme|false|none||none"_s},
        {"menu: firlatan islevden sonra dugme",
         u"<script>window.nuvraMenuAc = function () { kayit.push('x'); throw new Error('bozuk'); };"
         "</script>"_s +
             hamburger + menu,
         SayfaMenuBetigi(), menuDurumu, u"x,hamburger|false|none||none"_s},
        {"menu: ana menu gosterilir", menu, SayfaMenuBetigi(), menuDurumu, u"|true|block|important|block"_s},
        {"menu: secici ile ana menu", u"<div class='nuvra-ana-menu' style='display:none'></div>"_s,
         SayfaMenuBetigi(),
         u"(function () { var m = document.querySelector('.nuvra-ana-menu'); return"
         " m.classList.contains('qz-ana-menu--sol') + '|' + getComputedStyle(m).display; })()"_s,
         u"true|block"_s},
        {"menu: sayfada hicbiri yok", u""_s, SayfaMenuBetigi(),
         u"kayit.length + '|' + document.body.innerHTML"_s, u"0|"_s},

        {"toast: nuvraToast",
         u"<script>function nuvraToast(t) { kayit.push('nuvraToast:' + t); }"
         " function qzToast(t) { kayit.push('qzToast:' + t); }</script>"_s,
         GirisGerekToastBetigi(), kayit, u"nuvraToast:Once giris yapin"_s},
        {"toast: qzToast",
         u"<script>window.qzToast = function (t) { kayit.push('qzToast:' + t); };</script>"_s,
         GirisGerekToastBetigi(), kayit, u"qzToast:Once giris yapin"_s},
        {"toast: ust duzey let", u"<script>let nuvraToast = (t) => kayit.push('let:' + t);</script>"_s,
         GirisGerekToastBetigi(), kayit, u"let:Once giris yapin"_s},
        {"toast: konsol", u"<script>var qzToast = 'islev degil';</script>"_s, GirisGerekToastBetigi(), kayit,
         u""_s, u"[OT494] Once giris yapin"_s},

        {"profil: profilAc",
         u"<script>function profilAc() { kayit.push('profilAc'); }</script>"
         "<div class='qz-bar-avatar' onclick=\"kayit.push('avatar')\"></div>"_s,
         ProfilAcBetigi(), kayit, u"profilAc"_s},
        {"profil: avatar tiklanir",
         u"<div class='qz-bar-avatar' onclick=\"kayit.push('avatar')\"></div>"
         "<div id='profil-btn' onclick=\"kayit.push('btn')\"></div>"_s,
         ProfilAcBetigi(), kayit, u"avatar"_s},
        {"profil: #profil-btn", u"<div id='profil-btn' onclick=\"kayit.push('btn')\"></div>"_s,
         ProfilAcBetigi(), kayit, u"btn"_s},
    };
    DurumlariKos(durumlar);
}

TEST(SayfaBetikleri, Klavye) {
    // A scrollable message list and a focused field that records losing the focus.
    const QString govde =
        u"<div id='timeline' style='height:50px;overflow:auto'><div style='height:1000px'></div></div>"
        "<input id='alan' onblur='window.odakGitti = true'>"
        "<script>document.getElementById('alan').focus();</script>"_s;
    // Reads --qz-vh twice, inline and computed, then the attribute, the three styles of html and
    // of body, the scroll position and the resize count. For a height of 412 every size is 412px,
    // the list has scrolled down and two resize events were seen.
    const QString acikDurumu =
        u"(function () { var d = document.documentElement, b = document.body; return ["
        " d.style.getPropertyValue('--qz-vh'), getComputedStyle(d).getPropertyValue('--qz-vh').trim(),"
        " d.getAttribute('data-kbd-acik'), d.style.height, d.style.maxHeight, d.style.overflow,"
        " b.style.height, b.style.maxHeight, b.style.overflow,"
        " document.getElementById('timeline').scrollTop > 0, resizeSayisi].join('|'); })()"_s;
    // JSON.stringify tells an emptied style attribute, printed as "", from one that was never
    // there, printed as null. The expected "" for both elements shows that closing removed every
    // property that opening had set.
    const QString kapaliDurumu =
        u"(function () { var d = document.documentElement; return [JSON.stringify(d.getAttribute('style')),"
        " JSON.stringify(document.body.getAttribute('style')), d.hasAttribute('data-kbd-acik'),"
        " getComputedStyle(d).getPropertyValue('--qz-vh'), resizeSayisi].join('|'); })()"_s;
    // A negative height is clamped, so -5 gives 0px. In the last row the script has to scroll the
    // list found by class and take the focus from the field: its onblur ran and body is the active
    // element, with a single resize event instead of two.
    const TBetikDurumu durumlar[] = {
        {"acik", govde, KlavyeAcikBetigi(412), acikDurumu,
         u"412px|412px|1|412px|412px|hidden|412px|412px|hidden|true|2"_s},
        {"acik eksi yukseklik", govde, KlavyeAcikBetigi(-5), u"document.documentElement.style.height"_s,
         u"0px"_s},
        // Closing after opening: 2 resize events of each.
        {"acik sonra kapali", govde, KlavyeAcikBetigi(300) + KlavyeKapaliBetigi(), kapaliDurumu,
         u"\"\"|\"\"|false||4"_s},
        {"kapat",
         u"<div class='qz-timeline' style='height:50px;overflow:auto'>"
         "<div style='height:900px'></div></div>"_s +
             govde,
         KlavyeKapatBetigi(),
         u"[document.querySelector('.qz-timeline').scrollTop > 0, window.odakGitti,"
         " document.activeElement === document.body, resizeSayisi].join('|')"_s,
         u"true|true|true|1"_s},
    };
    DurumlariKos(durumlar);
}

const QString kNuvramTag = u"[OT290.11e-NUVRAM-GOSTER]"_s;

TEST(SayfaBetikleri, GosterOlayiSayfayaUlasir) {
    // The listener keeps the detail as it arrived; a page global named p must survive the script.
    const QString govde = uR"(<script>
var p = 'sayfanin';
window.addEventListener('nuvram_goster', function (e) { kayit.push(e.detail); });
</script>)"_s;
    // Shows three things at once: the details received, the page's own p, and whether anything
    // inside a parameter ran as code. The last part stays "undefined" as long as window.pwned was
    // never set.
    const QString gelen = u"JSON.stringify(kayit) + '|' + p + '|' + typeof window.pwned"_s;
    // A refused parameter gives no script; the "<yok>" text put in its place is not valid
    // JavaScript, so the row fails on its probe instead of reading an empty optional.
    const auto betik = [](const QString& AParam) {
        return GosterOlayBetigi(QString(sozlesme::kOlayNuvramGoster), kNuvramTag, AParam)
            .value_or(u"<yok>"_s);
    };
    // Parameters written the way JSON.stringify writes them back, so the page must see the very same text.
    const QString turkce =
        u"{\"oda_id\":\"!abc:m.nuvra\",\"ad\":\"\u00c7a\u011fr\u0131\",\"n\":[1,2.5,true,null]}"_s;
    // Holds a closing script tag, an escaped quote followed by code, and a doubled backslash
    // before u2028. That last one has to stay a backslash and five characters, not turn into a
    // line separator, and @p@ has to pass through as plain text.
    const QString kacisli =
        uR"({"x":"</script><script>window.pwned=1</script>","y":"\"; window.pwned=1; \"",)"
        uR"("z":"@p@\\u2028"})"_s;
    // kayit is an array, so a single delivered detail {"a":1} is expected as
    // [{"a":1}]|sayfanin|undefined; a second event would add an element and fail the row.
    const auto aynen = [](const QString& AParam) { return u"["_s + AParam + u"]|sayfanin|undefined"_s; };
    // The separator row compares inside the page, using escapes, so the expected text is a plain
    // "true". In the last row the blanks around and inside the array vanish because the probe
    // writes the received value again with JSON.stringify.
    const TBetikDurumu durumlar[] = {
        {"nesne turkce", govde, betik(turkce), gelen, aynen(turkce),
         kNuvramTag + u" aksiyon event yayinlandi: [object Object]"_s},
        {"kacisli metinler", govde, betik(kacisli), gelen, aynen(kacisli)},
        {"satir ayiricilar", govde, betik(u"{\"s\":\"a\u2028b\u2029c\",\"e\":\"\U0001F600\"}"_s),
         u"kayit[0].s === 'a\\u2028b\\u2029c' && kayit[0].e === '\\ud83d\\ude00'"_s, u"true"_s},
        {"dizi de olur", govde, betik(u"  [1, \"aksiyon\"]  "_s), gelen,
         u"[[1,\"aksiyon\"]]|sayfanin|undefined"_s},
    };
    DurumlariKos(durumlar);
}

// The parameter becomes source text in the script, so anything but one complete JSON value has to
// yield no script at all.
TEST(SayfaBetikleri, GosterOlayiGecersizParametredeBetikYok) {
    // Covers blank input, code after a complete value, an unclosed object, and forms that
    // JavaScript accepts but JSON does not, such as single quotes, a bare key or undefined.
    const QString gecersizler[] = {
        u""_s,
        u"   "_s,
        u"{\"a\":1}; window.pwned=1; ({"_s,
        u"1);alert(1);("_s,
        u"{\"a\":1} window.pwned=1"_s,
        u"{'a':1}"_s,
        u"{a:1}"_s,
        u"alert(1)"_s,
        u"undefined"_s,
        u"{\"a\":1"_s,
    };
    for (const QString& g : gecersizler) {
        SCOPED_TRACE(Utf8(g));
        EXPECT_EQ(GosterOlayBetigi(u"nuvra_goster"_s, u"[OT352-NUVRA-GOSTER]"_s, g), std::nullopt);
    }
}

// What the engine is handed stays plain ASCII and never holds "</", whatever the parameters hold; the
// event name and the tag are literals, not code.
TEST(SayfaBetikleri, GosterOlayiBetikMetni) {
    // Each argument carries something that needs escaping: a quote in the event name, a non-ASCII
    // letter in the tag, and a closing tag plus a line separator in the parameter.
    const auto betik = GosterOlayBetigi(u"nuvra\"_goster"_s, u"[T\u00c7]"_s,
                                        u"{\"a\":\"</script>\u00c7\u2028\",\"b\":\"<!--\"}"_s);
    ASSERT_TRUE(betik.has_value());
    EXPECT_FALSE(betik->contains(u"</"_s));
    for (const QChar c : *betik)
        ASSERT_LT(c.unicode(), 128) << Utf8(*betik);
    EXPECT_TRUE(betik->contains(uR"(var p = {"a":"<\/script>\u00c7\u2028","b":"<!--"};)"_s)) << Utf8(*betik);
    EXPECT_TRUE(betik->contains(uR"(new CustomEvent("nuvra\"_goster", {detail: p}))"_s)) << Utf8(*betik);
    EXPECT_TRUE(betik->contains(uR"(console.log("[T\u00c7] aksiyon event yayinlandi:", p))"_s))
        << Utf8(*betik);
}

TEST(SayfaBetikleri, SplashSayfalari) {
    // Joins twelve parts. A page without a .beyaz element, or without the _nuvraSplashS global,
    // gives '-' in that place instead of an error.
    const QString gorunum =
        u"(function () { var h = getComputedStyle(document.documentElement), b = "
        u"getComputedStyle(document.body),"
        " k = getComputedStyle(document.querySelector('.kelime')), r = document.querySelector('.kirmizi'),"
        " w = document.querySelector('.beyaz'); return [h.backgroundColor, b.backgroundColor, b.margin,"
        " b.overflow, k.fontSize, k.fontWeight, k.letterSpacing, k.whiteSpace, getComputedStyle(r).color,"
        " w ? getComputedStyle(w).color + ' ' + getComputedStyle(w).marginLeft : '-',"
        " document.body.innerText.trim(), typeof window._nuvraSplashS === 'undefined' ? '-' :"
        " window._nuvraSplashS].join('|'); })()"_s;
    // The first nine parts, equal for every tab. A row appends the colour and margin of the white
    // letter, the visible text and the flag; tab 2 ends in "rgb(255, 255, 255) 6px|NuvraS|1".
    const QString ortak = u"rgb(0, 0, 0)|rgb(0, 0, 0)|0px|hidden|56px|900|-3px|nowrap|rgb(227, 10, 23)|"_s;
    // Tab 7 stands for a number without a page of its own and has to look exactly like tab 0. Of
    // these rows only tab 2 sets the flag.
    const TBetikDurumu durumlar[] = {
        {"ana sayfa", {}, SplashSayfasi(0), gorunum, ortak + u"-|Nuvra|-"_s},
        {"mesaj", {}, SplashSayfasi(1), gorunum, ortak + u"rgb(255, 255, 255) 6px|NuvraM|-"_s},
        {"sosyal", {}, SplashSayfasi(2), gorunum, ortak + u"rgb(255, 255, 255) 6px|NuvraS|1"_s},
        {"bilinmeyen sekme", {}, SplashSayfasi(7), gorunum, ortak + u"-|Nuvra|-"_s},
    };
    TTestSayfasi sayfa;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        // The splash page is the whole document, not a fixture body.
        ASSERT_TRUE(sayfa.Yukle(d.Betik));
        EXPECT_EQ(Utf8(sayfa.Calistir(d.Yoklama)), Utf8(d.Beklenen));
    }
    // The very first frame is black: the background is part of the html element's own markup.
    EXPECT_TRUE(SplashSayfasi(1).contains(u"<html style=\"background:#000\">"_s));
}

TEST(SayfaBetikleri, SessizGirisVeTokenCekme) {
    TTestSayfasi sayfa;
    // The page's clock is driven by the test so that "30 s later" needs no waiting.
    ASSERT_TRUE(sayfa.Yukle(
        u"<html><body><script>var saat = 1000000; Date.now = function () { return saat; };"
        u"var yetki = 0, cekme = []; function _pkceYeniAuthorize() { yetki++; }"
        u"window._nuvraTokenGonderZorla = function (k) { cekme.push(k); };</script></body></html>"_s));
    // The first call on a fresh page triggers at once. At 30000 ms after it the answer is still
    // "cooldown"; another 30001 ms later, 60001 ms after the first trigger, it triggers again.
    EXPECT_EQ(sayfa.Calistir(SessizSsoBetigi()), u"tetik"_s);
    sayfa.Calistir(u"saat += 30000"_s);
    EXPECT_EQ(sayfa.Calistir(SessizSsoBetigi()), u"cooldown"_s);
    sayfa.Calistir(u"saat += 30001"_s);
    EXPECT_EQ(sayfa.Calistir(SessizSsoBetigi()), u"tetik"_s);
    // Two of the three calls reached the page's function, so the one answered with "cooldown" did
    // not.
    EXPECT_EQ(sayfa.Calistir(u"yetki"_s), u"2"_s);
    sayfa.Calistir(TokenCekBetigi());
    EXPECT_EQ(sayfa.Calistir(u"cekme.join(',')"_s), u"nuvra-native-pull"_s);

    // A page without the functions: an answer, a console warning, no error.
    ASSERT_TRUE(sayfa.Yukle(u"<html><body></body></html>"_s));
    EXPECT_EQ(sayfa.Calistir(SessizSsoBetigi()), u"fonksiyon-yok"_s);
    sayfa.Calistir(TokenCekBetigi());
    EXPECT_TRUE(sayfa.Konsol().contains(u"[OT647-PULL] _nuvraTokenGonderZorla YOK (eski sayfa surumu)"_s))
        << sayfa.Konsol().join('\n').toStdString();
    // The probe answers "0" on an ordinary page and "1" on the splash page of tab 2, the tab whose
    // page carries the flag in SplashSayfalari.
    EXPECT_EQ(sayfa.Calistir(SplashYoklamaBetigi()), u"0"_s);
    ASSERT_TRUE(sayfa.Yukle(SplashSayfasi(2)));
    EXPECT_EQ(sayfa.Calistir(SplashYoklamaBetigi()), u"1"_s);

    // A re-authorisation that throws answers its message.
    ASSERT_TRUE(
        sayfa.Yukle(u"<html><body><script>function _pkceYeniAuthorize() { throw new Error('pkce bozuk'); }"
                    u"</script></body></html>"_s));
    EXPECT_EQ(sayfa.Calistir(SessizSsoBetigi()), u"hata:pkce bozuk"_s);
}

} // namespace
} // namespace nuvra
