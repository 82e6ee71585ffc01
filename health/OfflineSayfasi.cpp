/*
 * Builds the offline page as one HTML string from three pieces: the wording, the tab's key and the
 * host its retry goes to. The functions share no state, so a caller gets the pieces first and
 * passes them to OfflineSayfasiHtml as plain arguments. In the loaded page a script joins host and
 * key into the retry URL, and both the button and a repeating timer send it.
 */
#include "health/OfflineSayfasi.h"

#include "base/JsKacis.h"
#include "health/YerelSayfaStili.h"

namespace nuvra {

// The security case is tested first, so ANetSonDurum has no effect once AGuvenlikHatasi is set.
TOfflineMetni OfflineMetni(bool AGuvenlikHatasi, int ANetSonDurum) {
    if (AGuvenlikHatasi)
        return {QStringLiteral("Guvenli baglanti yenileniyor"),
                QStringLiteral(
                    "Guvenlik sertifikamiz su an yenileniyor olabilir. Verileriniz guvende \u2014 kisa "
                    "sure sonra otomatik olarak duzelecek. Dilerseniz Tekrar Dene'ye dokunun.")};
    if (ANetSonDurum == 1)
        return {
            QStringLiteral("Sunucuya ulasilamiyor"),
            QStringLiteral("Internet baglantiniz calisiyor ancak Nuvra sunucusuna su an erisilemiyor. Kisa "
                           "sure sonra otomatik tekrar denenecek.")};
    return {QStringLiteral("Internet baglantisi yok"),
            QStringLiteral("Sunucuya ulasilamiyor. Wi-Fi veya mobil verinizi kontrol edip tekrar deneyin.")};
}

QString OfflineSekmeAnahtari(int ATab) {
    if (ATab == 1)
        return QStringLiteral("nuvram");
    if (ATab == 2)
        return QStringLiteral("nuvras");
    return QStringLiteral("nuvra");
}

QString OfflineDonusHostu(const QString& ASonUrl, const QString& ASohbetKokeni) {
    const bool https = ASonUrl.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    if (!https && !ASonUrl.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return ASohbetKokeni;
    // The search starts behind the scheme's own "//" (8 characters for https, 7 for http), which
    // would otherwise count as the start of the path.
    const qsizetype otoriteBasi = https ? 8 : 7;
    // The authority ends at the path, and also at a query or fragment that comes without one: those are
    // no part of the host (and may carry sign-in tokens).
    qsizetype son = ASonUrl.size();
    for (const QChar ayirac : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype i = ASonUrl.indexOf(ayirac, otoriteBasi);
        if (i >= 0 && i < son)
            son = i;
    }
    QString host = ASonUrl.left(son);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

QString HtmlBetikLiterali(const QString& ADeger) {
    return JsMetinLiterali(ADeger).replace(QLatin1Char('<'), QLatin1String("\\u003C"));
}

QString OfflineSayfasiHtml(const TOfflineMetni& AMetin, const QString& ASekmeAnahtari,
                           const QString& ADonusHostu) {
    QString h;
    h.reserve(3000);
    // The shared head leaves its style element open: the page adds its own rules to it and closes
    // it in the next piece.
    h += YerelSayfaBasi(24);
    h += QLatin1String(".btn-ikincil{background:#1c1c1c;color:#ddd;border:1px solid #333}"
                       ".durum{font-size:11px;color:#666;margin-top:14px;min-height:16px}"
                       "</style></head><body><div class=\"kutu\">"
                       "<div class=\"logo\">Nuvra</div>"
                       "<div class=\"ikon\">&#128246;</div>"
                       "<div class=\"bas\">");
    h += AMetin.Baslik.toHtmlEscaped();
    h += QLatin1String("</div><div class=\"aciklama\">");
    h += AMetin.Metin.toHtmlEscaped();
    h += QLatin1String("</div>"
                       "  <button class=\"btn btn-al\" onclick=\" td()\">&#128260; Tekrar Dene</button>"
                       "<div class=\"durum\" id=\"durum\"></div>"
                       "</div><script>"
                       "var _retrySayac=0;"
                       "var _qzHost=");
    // Inside a script element HTML entities are not decoded, so these values need the script
    // literal, not toHtmlEscaped. The literal brings its own quotes.
    h += HtmlBetikLiterali(ADonusHostu);
    h += QLatin1String(";var _qzSekme=");
    h += HtmlBetikLiterali(ASekmeAnahtari);
    // Each call of td counts up, shows the count and sends the command, through the webkit message
    // handler where there is one and by navigating to the URL otherwise.
    h += QLatin1String(
        ";function td(){try{"
        "_retrySayac++;"
        "var d=document.getElementById('durum');"
        "if(d)d.textContent='Baglanti deneniyor... ('+_retrySayac+')';"
        "var enc=encodeURIComponent(JSON.stringify({cmd:'offline_retry',params:_qzSekme}));"
        "var target=_qzHost+'/__qz/?p='+enc;"
        "var w=window.webkit;"
        "if(w&&w.messageHandlers&&w.messageHandlers.bridge){w.messageHandlers.bridge.postMessage(target);}"
        "else{window.location.assign(target);}"
        "}catch(e){}}"
        "setInterval( td, 30000);"
        "</script></body></html>");
    return h;
}

} // namespace nuvra
