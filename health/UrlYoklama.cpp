/*
 * Sends a HEAD request and sorts its outcome into alive, dead, TLS failure or server error, and
 * builds the addresses to probe. The free probe functions hand each call to the installed prober,
 * or to the real one when none is installed, and turn its exceptions into a failed result. The
 * real prober's three methods all end in the patient HTTP probe, differing only in time-outs and
 * in how much of the result they keep.
 */
#include "health/UrlYoklama.h"

#include "app/YerlesikAyarlar.h"
#include "services/HttpIstemci.h"

#include <atomic>
#include <exception>

namespace nuvra {

namespace {

class THttpYoklayici final : public IUrlYoklayici {
public:
    bool UrlCanliMi(const QString& AUrl, int ATimeoutMs) override { return UrlCanliMiHttp(AUrl, ATimeoutMs); }
    TYoklamaSonucu UrlYokla(const QString& AUrl, int ATimeoutMs) override {
        return UrlYoklaHttp(AUrl, ATimeoutMs);
    }
    TYoklamaSonucu UrlSabirlaYokla(const QString& AUrl, int ABaglantiMs, int AIlkBaytMs) override {
        return UrlSabirlaYoklaHttp(AUrl, ABaglantiMs, AIlkBaytMs);
    }
};

THttpYoklayici& HttpYoklayici() {
    // Never deleted, so a worker still probing while the program exits does not meet a destroyed
    // prober.
    static THttpYoklayici* y = new THttpYoklayici();
    return *y;
}

// Not owned; null selects the real prober.
std::atomic<IUrlYoklayici*> gKurulu{nullptr};

} // namespace

TYoklamaSonucu UrlSabirlaYoklaHttp(const QString& AUrl, int ABaglantiMs, int AIlkBaytMs) {
    try {
        THttpIstemci istemci;
        // Raised to at least 1 before use: a time-out of -1 cast to unsigned would become
        // 4294967295 ms.
        istemci.Ayarlar().BaglantiZamanAsimiMs =
            static_cast<std::uint32_t>(ABaglantiMs > 0 ? ABaglantiMs : 1);
        istemci.Ayarlar().YanitZamanAsimiMs = static_cast<std::uint32_t>(AIlkBaytMs > 0 ? AIlkBaytMs : 1);
        const THttpSonuc sonuc = istemci.Head(AUrl);
        if (!sonuc.Basarili())
            return sonuc.Hata().Tur == THttpHataTuru::htTls ? TYoklamaSonucu::ysTls : TYoklamaSonucu::ysOlu;
        const int durum = sonuc.Yanit().Durum;
        // A 404 gives ysCanli and a 503 ysSunucuHatasi; a status below 200 falls through to ysOlu.
        if (durum >= 200 && durum < 500)
            return TYoklamaSonucu::ysCanli;
        return durum >= 500 ? TYoklamaSonucu::ysSunucuHatasi : TYoklamaSonucu::ysOlu;
    } catch (...) {
        return TYoklamaSonucu::ysOlu;
    }
}

TYoklamaSonucu UrlYoklaHttp(const QString& AUrl, int ATimeoutMs) {
    return UrlSabirlaYoklaHttp(AUrl, ATimeoutMs, ATimeoutMs);
}

bool UrlCanliMiHttp(const QString& AUrl, int ATimeoutMs) {
    return UrlYoklaHttp(AUrl, ATimeoutMs) == TYoklamaSonucu::ysCanli;
}

IUrlYoklayici& UrlYoklayici() {
    // Acquire pairs with the release in UrlYoklayiciAyarla, so a worker that sees the pointer also
    // sees the prober fully built.
    if (IUrlYoklayici* y = gKurulu.load(std::memory_order_acquire))
        return *y;
    return HttpYoklayici();
}

void UrlYoklayiciAyarla(IUrlYoklayici* AYoklayici) {
    gKurulu.store(AYoklayici, std::memory_order_release);
}

bool UrlCanliMi(const QString& AUrl, int ATimeoutMs) {
    try {
        return UrlYoklayici().UrlCanliMi(AUrl, ATimeoutMs);
    } catch (...) {
        return false;
    }
}

TYoklamaSonucu UrlYokla(const QString& AUrl, int ATimeoutMs) {
    try {
        return UrlYoklayici().UrlYokla(AUrl, ATimeoutMs);
    } catch (...) {
        return TYoklamaSonucu::ysOlu;
    }
}

TYoklamaSonucu UrlSabirlaYokla(const QString& AUrl, int ABaglantiMs) {
    try {
        return UrlYoklayici().UrlSabirlaYokla(AUrl, ABaglantiMs, kIlkBaytSiniriMs);
    } catch (...) {
        return TYoklamaSonucu::ysOlu;
    }
}

bool UrlSabirlaCanliMi(const QString& AUrl, int ABaglantiMs) {
    return UrlSabirlaYokla(AUrl, ABaglantiMs) == TYoklamaSonucu::ysCanli;
}

bool InternetKontrolHam() {
    if (UrlCanliMi(Yoklama204Birincil(), 2500))
        return true;
    if (UrlCanliMi(Yoklama204Ikincil(), 2500))
        return true;
    return UrlCanliMi(KimlikYoklamaUrl(), 2500);
}

QString Yoklama204Birincil() {
    return YerlesikAyarlar().Yoklama204Birincil;
}

QString Yoklama204Ikincil() {
    return YerlesikAyarlar().Yoklama204Ikincil;
}

QString KimlikYoklamaUrl() {
    return QStringLiteral("https://") + YerlesikAyarlar().KimlikSunucusu +
           QStringLiteral("/.well-known/openid-configuration");
}

QString SunucuHostu(const QString& AHomeServer) {
    QString host = AHomeServer;
    if (host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        host = host.mid(8);
    else if (host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        host = host.mid(7);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

QString MatrixSurumUrl(const QString& AHomeServer) {
    return QStringLiteral("https://") + SunucuHostu(AHomeServer.trimmed()) +
           QStringLiteral("/_matrix/client/versions");
}

} // namespace nuvra
