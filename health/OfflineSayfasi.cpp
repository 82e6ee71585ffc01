#include "health/OfflineSayfasi.h"

#include "bridge/JsKacis.h"

namespace nuvra {

TOfflineMetni OfflineMetni(bool AGuvenlikHatasi, int ANetSonDurum) {
    if (AGuvenlikHatasi)
        return {QStringLiteral("Guvenli baglanti yenileniyor"),
                QStringLiteral("Guvenlik sertifikamiz su an yenileniyor olabilir. Verileriniz guvende \u2014 kisa "
                               "sure sonra otomatik olarak duzelecek. Dilerseniz Tekrar Dene'ye dokunun.")};
    if (ANetSonDurum == 1)
        return {QStringLiteral("Sunucuya ulasilamiyor"),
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

QString OfflineSayfasiHtml(const TOfflineMetni& AMetin, const QString& ASekmeAnahtari, const QString& ADonusHostu) {
    QString h;
    h.reserve(3000);
    h += QLatin1String(
        "<!DOCTYPE html><html><head><meta charset=\"UTF-8\">"
        "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1,maximum-scale=1\">"
        "<style>"
        "html,body{margin:0;height:100%;background:#0a0a0a;color:#fff;"
        "font-family:-apple-system,Segoe UI,Roboto,Arial,sans-serif;"
        "display:flex;align-items:center;justify-content:center}"
        ".kutu{text-align:center;padding:28px;max-width:340px}"
        ".logo{font-size:46px;font-weight:900;letter-spacing:-2px;color:#E30A17;margin-bottom:18px}"
        ".ikon{font-size:54px;margin-bottom:14px}"
        ".bas{font-size:19px;font-weight:bold;margin-bottom:8px}"
        ".aciklama{font-size:13px;color:#9aa0a6;line-height:1.6;margin-bottom:24px}"
        ".btn{display:block;width:100%;padding:14px;border:none;border-radius:12px;font-size:15px;"
        "font-weight:bold;cursor:pointer;margin-bottom:10px;box-sizing:border-box}"
        ".btn-al{background:#E30A17;color:#fff}"
        ".btn-ikincil{background:#1c1c1c;color:#ddd;border:1px solid #333}"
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
    h += HtmlBetikLiterali(ADonusHostu);
    h += QLatin1String(";var _qzSekme=");
    h += HtmlBetikLiterali(ASekmeAnahtari);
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
