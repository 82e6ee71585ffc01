/*
 * Builds the JavaScript texts that the menu hands to the home page; nothing is run here. Each
 * script is a function that calls itself, looks for the page's own functions in order and stops at
 * the first one it finds.
 */
#include "shell/MenuBetikleri.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace nuvra {

namespace {

// A JavaScript string literal of AMetin (JSON's rules are a subset of JavaScript's).
QString JsDizgi(const QString& AMetin) {
    // QJsonDocument takes an array or an object as its root, not a bare string, so the text
    // travels in an array of one: ["izinler"] loses its two brackets and leaves "izinler" with its
    // quotes and escapes in place.
    const QString dizi = QString::fromUtf8(QJsonDocument(QJsonArray{AMetin}).toJson(QJsonDocument::Compact));
    return dizi.mid(1, dizi.size() - 2);
}

} // namespace

// Both texts enter as literals made by JsDizgi, so a quote or line break in them cannot end the
// string early. The bridge notice and the alert box each have their own try, so a failing bridge
// call still lets the alert appear.
QString WebAksiyonBetigi(const QString& AAksiyon, const QString& ALoginUyari) {
    return QStringLiteral("(function(){function Kopru(){var w=window.chrome&&window.chrome.webview;"
                          "return w&&w.hostObjects?w.hostObjects.qzNative:null;}"
                          "try{var a=") +
           JsDizgi(AAksiyon) + QStringLiteral(",m=") + JsDizgi(ALoginUyari) +
           QStringLiteral(
               ";if(typeof window._aksiyonCalistir==='function'){window._aksiyonCalistir(a);return;}"
               "if(typeof window.qzToast==='function'){window.qzToast(m,'bilgi',4000);return;}"
               "if(typeof "
               "window.qzAlert==='function'){window.qzAlert({baslik:'Nuvra',mesaj:m,tamam:'Tamam'});"
               "return;}"
               "try{var n=Kopru();if(n)n.bildirim(m);}catch(e1){}"
               "try{alert(m);}catch(e2){}"
               "}catch(e){try{var k=Kopru();if(k)k.log('[OT500e] '+e);}catch(e3){}}})();");
}

QString CikisBetigi() {
    return QStringLiteral(
        "(function(){try{"
        "if(typeof window.cikis==='function'){window.cikis();return;}"
        "if(typeof window._aksiyonCalistir==='function'){window._aksiyonCalistir('cikis');return;}"
        "try{localStorage.removeItem('nuvra_token');localStorage.removeItem('nuvra_token_exp');"
        "location.href='https://'+location.host+'/oauth/sso-logout?donus=baslangic.html';}"
        "catch(e1){location.reload();}"
        "}catch(e){location.reload();}})();");
}

QString WebGuncellemeBetigi() {
    return QStringLiteral(
        "(function(){try{"
        "if(typeof window.nuvraWebGuncellemeKontrol==='function'){window.nuvraWebGuncellemeKontrol();return;}"
        "if(typeof window._aksiyonCalistir==='function'){window._aksiyonCalistir('apk-guncelle');}"
        "}catch(e){}})();");
}

} // namespace nuvra
