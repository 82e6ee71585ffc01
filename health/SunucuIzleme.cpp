/*
 * Turns the page's text answer into a stamp age, judges whether that age still proves the server
 * alive, and carries out one probe that may ask for a notification. The caller keeps the parsed
 * age with the tick of its reading for the freshness test. The failure count and the shown-outage
 * flag live in the state passed in, so successive probes need the same one.
 */
#include "health/SunucuIzleme.h"

#include "app/uMatrixLogger.h"
#include "health/UrlYoklama.h"
#include "platform/Zaman.h"

#include <QRegularExpression>

namespace nuvra {

using namespace Qt::Literals::StringLiterals;

QString JsTemasDamgaBetigi() {
    return u"(function(){try{var t=window.__qzSonBasari||0;return t?String(Date.now()-t):'YOK';}catch(e){return 'YOK';}})()"_s;
}

std::optional<std::int64_t> JsTemasCevabiCoz(const QString& ACevap) {
    QString s = ACevap.trimmed();
    auto ciftiSoy = [&s](QChar AIsaret) {
        if (s.size() >= 2 && s.front() == AIsaret && s.back() == AIsaret)
            s = s.mid(1, s.size() - 2);
    };
    // Double quotes must go first: "'12'" becomes 12, while '"12"' keeps its inner double quotes
    // and fails the digit test below.
    ciftiSoy(u'"');
    ciftiSoy(u'\'');
    if (s.isEmpty() || s.contains(u"YOK"_s))
        return std::nullopt;
    // Digits with an optional sign, nothing else: no blanks, fractions or other bases.
    static const QRegularExpression tamsayi(u"^[+-]?[0-9]+$"_s);
    if (!tamsayi.match(s).hasMatch())
        return std::nullopt;
    bool tamam = false;
    // Too many digits for 64 bits clear tamam; a negative age, as after a page clock set back, is
    // refused too.
    const qlonglong deger = s.toLongLong(&tamam, 10);
    if (!tamam || deger < 0)
        return std::nullopt;
    return deger;
}

bool JsTemasDamgasiTazeMi(std::uint64_t ASimdi, std::uint64_t ATick, std::int64_t AYasMs,
                          std::int64_t& AEfektifYasMs) {
    AEfektifYasMs = -1;
    if (ATick == 0 || ASimdi < ATick)
        return false;
    // The tick test above keeps this unsigned subtraction from wrapping. A stamp 12000 ms old at
    // tick 100000 is 27000 ms old at tick 115000, still fresh; at 118000 it reaches 30000 and no
    // longer counts.
    AEfektifYasMs = static_cast<std::int64_t>(ASimdi - ATick) + AYasMs;
    return AEfektifYasMs >= 0 && AEfektifYasMs < kJsTemasEsikMs;
}

std::optional<TSunucuBildirimi> SunucuYoklamasiYap(TSunucuIzleDurumu& ADurum, const QString& AHomeServer) {
    const QString host = SunucuHostu(AHomeServer);
    const QString url = MatrixSurumUrl(AHomeServer);

    // The second endpoint is asked only when the first fails; the clock starts afterwards, so sure
    // covers the server's probe alone.
    const bool internetVar = UrlCanliMi(Yoklama204Birincil(), 2500) || UrlCanliMi(Yoklama204Ikincil(), 2500);
    const std::uint64_t bas = platform::Zaman().Tick64();
    const TYoklamaSonucu yanit = UrlYokla(url, kSunucuYoklamaTimeoutMs);
    const bool sunucu = yanit == TYoklamaSonucu::ysCanli;
    // A 5xx sets this flag although the probe still counts as failed below.
    ADurum.FSunucuCevapVerdi.store(YoklamaCevapAldi(yanit));
    const auto sure = static_cast<long long>(platform::Zaman().Tick64() - bas);

    if (internetVar && !sunucu) {
        const int sayac = ADurum.FSunucuDownSayac.fetch_add(1) + 1;
        TMatrixLogger::Warning(u"[OT673-SUNUCU-IZLE] yoklama BASARISIZ url=%s sure=%d ms timeout=6000 "
                               u"internetVar=%s sayac=%d/3 bildirildi=%s"_s,
                               {url, sure, internetVar, sayac, ADurum.FSunucuDownBildirildi.load()});
        // Failures one and two stay silent, the third notifies, and the flag keeps later ones
        // quiet until a recovery clears it.
        if (sayac >= kSunucuDownEsigi && !ADurum.FSunucuDownBildirildi.load()) {
            ADurum.FSunucuDownBildirildi.store(true);
            TMatrixLogger::Warning(
                u"[OT673-SUNUCU-IZLE] BILDIRIM TETIKLENDI url=%s son-sure=%d ms internetVar=%s sayac=%d"_s,
                {url, sure, internetVar, sayac});
            return TSunucuBildirimi{
                u"⚠️ Sunucuya ulaşılamıyor"_s,
                u"NuvraM sunucusuna ("_s + host +
                    u") bağlanılamıyor — sunucu geçici çökmüş olabilir. İnternetin çalışıyor."_s,
                kSunucuDusmeBildirimi};
        }
        return std::nullopt;
    }

    std::optional<TSunucuBildirimi> bildirim;
    if (sunucu && sure > 2000)
        TMatrixLogger::Warning(
            u"[OT673-SUNUCU-IZLE] yoklama YAVAS ama BASARILI url=%s sure=%d ms (eski 2500ms butcesi bunu DOWN sayardi)"_s,
            {url, sure});
    // If the server answers while both internet endpoints fail, the flag stays set, so a later
    // probe that finds both up still reports the return.
    if (ADurum.FSunucuDownBildirildi.load() && internetVar && sunucu) {
        ADurum.FSunucuDownBildirildi.store(false);
        TMatrixLogger::Warning(u"[OT673-SUNUCU-IZLE] TOPARLANDI url=%s sure=%d ms"_s, {url, sure});
        bildirim = TSunucuBildirimi{u"🟢 Sunucu geri geldi"_s, u"NuvraM sunucusuna tekrar bağlanıldı."_s,
                                    kSunucuGeriGeldiBildirimi};
    }
    const int onceki = ADurum.FSunucuDownSayac.load();
    if (sunucu && onceki > 0)
        TMatrixLogger::Warning(u"[OT673-SUNUCU-IZLE] sayac SIFIRLANDI (onceki=%d) url=%s sure=%d ms"_s,
                               {onceki, url, sure});
    // Also when only the internet was missing: an outage of the whole network restarts the count.
    ADurum.FSunucuDownSayac.store(0);
    return bildirim;
}

} // namespace nuvra
