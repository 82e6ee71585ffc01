#include "engines/u_nuvra_web_cef_protokol.h"

#include "bridge/JsKacis.h"

namespace nuvra {

namespace {

constexpr QChar kSoh(0x0001);

// Written exactly as the page must receive it: inside the quoted pieces \" is one double quote and \\u0001
// reaches the page as the JavaScript escape of SOH.
constexpr char kSarmaBas[] = R"((function(){var r,s;try{r=(0,eval)()";
constexpr char kSarmaOrta[] = R"();}catch(e){r=undefined;})"
                              R"(try{s=(r===undefined)?"null":JSON.stringify(r);}catch(e){s="null";})"
                              R"(if(s===undefined)s="null";)"
                              "var t=";
constexpr char kSarmaSon[] = R"(+"\u0001"+s;)"
                             R"(if(window.__nuvraGonder){window.__nuvraGonder("S",t);})"
                             R"(else{console.log("\u0001NUVRA\u0001S\u0001"+t);}})();)";

// The page's messages do not travel as console lines, which any frame can write and none can be told by: the
// shim hands them to the engine's own script world (u_nuvra_web_varsayilan_betik.h), which names the sending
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
        const qsizetype noSonu = yuk.indexOf(kSoh);
        if (noSonu < 0)
            return satir;
        bool tamam = false;
        const int no = QStringView(yuk).left(noSonu).toInt(&tamam, 10);
        satir.Tur = TCefSatirTuru::Sonuc;
        satir.No = tamam ? no : -1;
        satir.Yuk = yuk.mid(noSonu + 1);
    }
    return satir;
}

QString CefBetikSarmalayici(const QString& AScript, int ANo) {
    return QString::fromLatin1(kSarmaBas) + JsMetinLiterali(AScript) + QString::fromLatin1(kSarmaOrta) +
           QString::number(ANo) + QString::fromLatin1(kSarmaSon);
}

QString CefKopruSimi() {
    return QString::fromLatin1(kKopruSimi);
}

} // namespace nuvra
