#include "health/RenderKurtarmaSayfasi.h"

#include "base/JsKacis.h"
#include "health/YerelSayfaStili.h"

namespace nuvra {

namespace {

// Pure ASCII, and no "<" either: the literal sits inside a <script> element, where "</script>" in a URL
// would end it.
QString BetikMetni(const QString& AMetin) {
    QString s = JsonMetinAscii(AMetin);
    s.replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
    return s;
}

// The recovery page's own rules and body, after the shared look.
const char* const kBas =
    ".durum{font-size:12px;color:#7a8;margin-top:14px;min-height:16px}"
    ".ipucu{font-size:11px;color:#666;margin-top:16px;line-height:1.5}"
    ".bar{height:3px;background:#1c1c1c;border-radius:3px;overflow:hidden;margin:6px 0 18px}"
    ".bar i{display:block;height:100%;width:0;background:#E30A17;transition:width .25s linear}"
    "</style></head><body><div class=\"kutu\">"
    "<div class=\"logo\">Nuvra</div>"
    "<div class=\"ikon\">&#128260;</div>"
    "<div class=\"bas\">Uygulama tazeleniyor</div>"
    "<div class=\"aciklama\">Nuvra belleği temizleniyor. Birkaç saniye içinde kaldığınız yerden otomatik "
    "açılacak.</div>"
    "<div class=\"bar\"><i id=\"bar\"></i></div>"
    "<button class=\"btn btn-al\" onclick=\"ac()\">&#9889; Şimdi Aç</button>"
    "<div class=\"ipucu\">Sorun devam ederse Nuvra&#39;yu tamamen kapatıp yeniden açın.</div>"
    "<div class=\"durum\" id=\"durum\"></div>"
    "</div><script>";

const char* const kAc =
    "function ac(){ try{ document.getElementById(\"durum\").textContent=\"Açılıyor...\"; }catch(e){} "
    "location.replace(_u); }\n";

// The loop variant stops and waits for the button; the other counts to the target and reopens it.
const char* const kIlerleme =
    "if(_dongu){"
    " try{ document.getElementById(\"durum\").textContent=\"Otomatik yenileme duraklatıldı — lütfen şimdi "
    "aç.\";"
    " document.getElementById(\"bar\").style.width=\"100%\"; }catch(e){}"
    " }else{"
    " var _t=0; var _hedef=%1;"
    " var _zaman=setInterval(function(){ _t+=%2;"
    " try{ document.getElementById(\"bar\").style.width=Math.min(100,_t/_hedef*100)+\"%\"; }catch(e){}"
    " if(_t>=_hedef){ clearInterval(_zaman); ac(); } },%2);"
    " }\n";

const char* const kSon = "</script></body></html>";

} // namespace

QString RenderKurtarmaSayfasi(const QString& AHedef, bool ADongu) {
    QString s = YerelSayfaBasi(22) + QString::fromUtf8(kBas);
    s += QStringLiteral("\nvar _u=") + BetikMetni(AHedef) + QStringLiteral(";\nvar _dongu=") +
         (ADongu ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(";\n");
    s += QString::fromUtf8(kAc);
    s += QString::fromUtf8(kIlerleme).arg(kRenderKurtarmaBeklemeMs).arg(kRenderKurtarmaAdimMs);
    s += QString::fromUtf8(kSon);
    return s;
}

} // namespace nuvra
