/*
 * Builds the JavaScript that looks into a loaded page, and the origins it falls back on. Both
 * script builders go through HataTesti, which wraps the error test in a self-calling function with
 * its own try/catch and places the caller's follow-up code behind the error branch. The three
 * origin functions share one stripped domain, so a change to the stripping moves them all.
 */
#include "health/HataSayfasiBetikleri.h"

#include "base/JsKacis.h"

namespace nuvra {

namespace {

// The texts of the engine's network error pages.
const QLatin1String kHataDeseni("/net::ERR_|ERR_CONNECTION|ERR_NAME_NOT_RESOLVED|ERR_INTERNET|ERR_TIMED_OUT|"
                                "ERR_ADDRESS|ERR_CONNECTION_CLOSED|ERR_FAILED|ERR_EMPTY_RESPONSE/i");

// The error test and the replace; ASonra runs when the page is no error page.
QString HataTesti(const QString& AHedef, const QString& AYedekKoken, const QString& ASonra) {
    QString b;
    // Title and body text are joined by a space and cut to 500 characters, so an error code quoted
    // deep inside a long page does not match.
    b += QLatin1String("(function(){try{"
                       "var _t=((document.title||'')+' '+((document.body&&document.body.innerText)||''))"
                       ".substring(0,500);"
                       "if(");
    b += kHataDeseni;
    b += QLatin1String(".test(_t)){console.warn(");
    b += JsMetinLiterali(QStringLiteral("[OT515] sunucu hata sayfasi -> offline ekran (") + AHedef +
                         QLatin1Char(')'));
    // An opaque origin, such as that of a data: page, reads as the string 'null', so both forms
    // must be tested.
    b += QLatin1String(");var _o=location.origin;if(!_o||_o==='null')_o=");
    b += JsMetinLiterali(AYedekKoken);
    b += QLatin1String(";location.replace(_o+'/__qz/?p='+encodeURIComponent(JSON.stringify("
                       "{cmd:'offline_goster',params:");
    b += JsMetinLiterali(AHedef);
    // The return keeps ASonra from running after a match, since replacing the location does not
    // stop the script.
    b += QLatin1String("})));return;}");
    b += ASonra;
    b += QLatin1String("}catch(e){}})();");
    return b;
}

} // namespace

QString EvSunucusuAlani(const QString& AEvSunucusu) {
    const QString h = AEvSunucusu.trimmed();
    // "M.abc:8448" gives "abc:8448"; a host without the prefix is only trimmed.
    return h.startsWith(QLatin1String("m."), Qt::CaseInsensitive) ? h.mid(2) : h;
}

QString AnaWebKokeni(const QString& AEvSunucusu) {
    return QStringLiteral("https://") + EvSunucusuAlani(AEvSunucusu);
}

QString SosyalWebKokeni(const QString& AEvSunucusu) {
    return QStringLiteral("https://s.") + EvSunucusuAlani(AEvSunucusu);
}

QString SunucuHataBetigi(const QString& AHedef, const QString& AYedekKoken) {
    return HataTesti(AHedef, AYedekKoken, QString());
}

QString SosyalHataVeBosBetigi(const QString& AYedekKoken) {
    // The element count includes html, head and body, so a page with a single further element (4 <
    // 5) still counts as blank.
    return HataTesti(
        QStringLiteral("nuvras"), AYedekKoken,
        QStringLiteral("var _b=document.body;"
                       "if(!_b||_b.innerHTML.length<50||document.getElementsByTagName('*').length<5)"
                       "{console.warn('[OT394g] bos-body tespit, reload');location.reload();}"));
}

} // namespace nuvra
