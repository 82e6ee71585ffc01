#include "engines/CefProtokol.h"

#include "base/JsKacis.h"

#include <QRandomGenerator>

namespace nuvra {

namespace {

constexpr QChar kSoh(0x0001);

// Written exactly as the page must receive it: inside the quoted pieces \" is one double quote and \\u0001
// reaches the page as the JavaScript escape of SOH. Strict mode: a page function the wrapper calls cannot
// reach it through .caller, so the secret stays inside.
constexpr char kSarmaBas[] = R"((function(){"use strict";var r,s;try{r=(0,eval)()";
constexpr char kSarmaOrta[] = R"();}catch(e){r=undefined;})"
                              R"(try{s=(r===undefined)?"null":JSON.stringify(r);}catch(e){s="null";})"
                              R"(if(typeof s!=="string")s="null";)"
                              "var t=";
constexpr char kSarmaSon[] = R"(+"\u0001"+s;var g=window.__nuvraSonuc;)"
                             R"(if(typeof g==="function"){g(t);})"
                             R"(else{console.log("\u0001NUVRA\u0001S\u0001"+t);}})();)";

// Takes console.log before any page script can replace it, and cannot itself be replaced or deleted.
constexpr char kSonucGondericisi[] =
    R"((function(){try{var c=console.log.bind(console),P="\u0001NUVRA\u0001S\u0001";)"
    R"(Object.defineProperty(window,"__nuvraSonuc",{value:function(t){if(typeof t==="string")c(P+t);},)"
    R"(writable:false,configurable:false,enumerable:false});}catch(e){}})();)";

// The page's messages do not travel as console lines, which any frame can write and none can be told by: the
// shim hands them to the engine's own script world (VarsayilanMotorBetigi.h), which names the sending
// frame as the browser vouches for it - in the main frame by a DOM event on its own window, in a sub-frame by
// window.postMessage to the top window. What it needs for that is taken when it runs, before page code.
constexpr char kKopruSimi[] =
    R"((function(){try{if(window.__nuvraCefKopru)return;window.__nuvraCefKopru=true;)"
    R"(var _cl=console.log.bind(console);var P="\u0001NUVRA\u0001";)"
    R"(var _ana=window===window.top,_tepe=window.top,_Olay=CustomEvent,_at=EventTarget.prototype.dispatchEvent,)"
    R"(_jy=JSON.stringify.bind(JSON),_uy=Reflect.apply;)"
    R"(var _ilet=function(s){try{if(_ana)_uy(_at,window,[new _Olay("__qzNuvraIc",{detail:_jy({t:"m",v:s})})]);)"
    R"(else _tepe.postMessage({__qzNuvraIc:1,t:"m",v:s},"*");}catch(e){}};)"
    R"(window.__nuvraGonder=function(t,s){if(t==="M")_ilet(String(s));else _cl(P+t+"\u0001"+s);};)"
    R"(if(!window.chrome)window.chrome={};if(!window.chrome.webview)window.chrome.webview={};)"
    R"(var w=window.chrome.webview;)"
    R"(w.postMessage=function(m){var s=(typeof m==="string")?m:JSON.stringify(m);_ilet(String(s));};)"
    // Host objects, main frame only: each call goes to the engine's world as a DOM event and its answer
    // comes back as one ("__qzNuvraIcCevap"), as under the default engine. "__qzMotorIc" is the engine's
    // own object, never handed out.
    R"(var _n=0,_bek=new Map(),_jo=JSON.parse.bind(JSON),_Pr=Promise,_Px=Proxy,_Te=TypeError,_Er=Error,)"
    R"(_yeni=Object.create,_vek=new Map();)"
    R"(if(_ana)window.addEventListener("__qzNuvraIcCevap",function(e){e.stopImmediatePropagation();)"
    R"(var c=null;try{c=_jo(String(e.detail));}catch(x){return;}var b=c&&_bek.get(c.n);if(!b)return;)"
    R"(_bek.delete(c.n);if(c.ok)b[0](c.v);)"
    R"(else b[1](c.tur==="TypeError"?new _Te(String(c.hata)):new _Er(String(c.hata)));},true);)"
    R"(var _iste=function(t,o,u,a){return new _Pr(function(coz,red){var n=++_n,m;)"
    R"(try{m=_jy({t:t,n:n,o:o,u:u,a:a});}catch(e){red(new _Te(o+"."+u+": "+String(e&&e.message)));return;})"
    R"(_bek.set(n,[coz,red]);try{_uy(_at,window,[new _Olay("__qzNuvraIc",{detail:m})]);}catch(e){}});};)"
    R"(var _yv=function(o,u){var f=function(){var a=[];for(var i=0;i<arguments.length;i++))"
    R"(if(typeof arguments[i]!=="function")a.push(arguments[i]);return _iste("h",o,u,a);};)"
    R"(f.then=function(c,r){return _iste("p",o,u,[]).then(c,r);};return f;};)"
    R"(var _nv=function(o){return new _Px(_yeni(null),{get:function(_,u){)"
    R"(if(typeof u!=="string"||u==="then")return undefined;return _yv(o,u);},set:function(){return false;}});};)"
    R"(w.hostObjects=new _Px(_yeni(null),{get:function(_,o){)"
    R"(if(!_ana||typeof o!=="string"||o==="then"||o==="sync"||o==="__qzMotorIc")return undefined;)"
    R"(if(!_vek.has(o))_vek.set(o,_nv(o));return _vek.get(o);},set:function(){return false;}});)"
    R"(if(typeof w.addEventListener!=="function"){w.addEventListener=function(){};)"
    R"(w.removeEventListener=function(){};}}catch(e){}})();)";

} // namespace

QString CefKopruIsareti() {
    return QString(kSoh) + QStringLiteral("NUVRA") + QString(kSoh);
}

TCefKonsolSatiri CefKonsolSatiriOku(const QString& ASatir) {
    TCefKonsolSatiri satir;
    const QString isaret = CefKopruIsareti();
    if (!ASatir.startsWith(isaret))
        return satir;
    satir.Tur = TCefSatirTuru::Yutulan;
    const qsizetype turSonu = ASatir.indexOf(kSoh, isaret.size());
    if (turSonu < 0)
        return satir;
    const QStringView tur = QStringView(ASatir).mid(isaret.size(), turSonu - isaret.size());
    const QString yuk = ASatir.mid(turSonu + 1);
    if (tur == u"M") {
        satir.Tur = TCefSatirTuru::Mesaj;
        satir.Yuk = yuk;
    } else if (tur == u"S") {
        const qsizetype gizliSonu = yuk.indexOf(kSoh);
        const qsizetype noSonu = gizliSonu < 0 ? -1 : yuk.indexOf(kSoh, gizliSonu + 1);
        if (noSonu < 0)
            return satir;
        bool tamam = false;
        const int no = QStringView(yuk).mid(gizliSonu + 1, noSonu - gizliSonu - 1).toInt(&tamam, 10);
        satir.Tur = TCefSatirTuru::Sonuc;
        satir.Gizli = yuk.left(gizliSonu);
        satir.No = tamam ? no : -1;
        satir.Yuk = yuk.mid(noSonu + 1);
    }
    return satir;
}

QString CefYeniGizli() {
    QString gizli;
    for (int i = 0; i < 4; ++i)
        gizli += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return gizli;
}

QString CefBetikSarmalayici(const QString& AScript, int ANo, const QString& AGizli) {
    // The secret is hexadecimal and the number decimal: both go in as they are, inside a string literal.
    return QString::fromLatin1(kSarmaBas) + JsMetinLiterali(AScript) + QString::fromLatin1(kSarmaOrta) +
           QLatin1Char('"') + AGizli + QStringLiteral("\\u0001") + QString::number(ANo) + QLatin1Char('"') +
           QString::fromLatin1(kSarmaSon);
}

QString CefSonucGondericisi() {
    return QString::fromLatin1(kSonucGondericisi);
}

QString CefKopruSimi() {
    return QString::fromLatin1(kKopruSimi);
}

} // namespace nuvra
