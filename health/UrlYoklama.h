#pragma once
// The probe primitive every watchdog uses, and the endpoints they probe.
//
// UrlCanliMi and UrlYokla go through one process-wide prober: the real one sends a HEAD request over the
// program's HTTP client; tests install a scripted one (UrlYoklayiciAyarla) for the logic around the probes.
//
// Thread rules: UrlCanliMi and InternetKontrolHam block and run on worker threads only (never on the main
// thread), and so do UrlYokla and the prober's methods. The endpoint functions are pure and any thread may
// call them.

#include <QString>

namespace nuvra {

// What one probe found, for the callers that must tell a broken secure connection from a server that is
// simply not there.
enum class TYoklamaSonucu {
    ysCanli,       // an HTTP answer that proves the server is up
    ysOlu,         // no answer: a name, connection or time-out failure
    ysTls,         // the TLS handshake or the certificate verification failed
    ysSunucuHatasi // an HTTP answer with a 5xx status: the server's front answers, its service does not
};

// The server sent an HTTP answer of any status (its front is there, whatever the service behind it says).
inline bool YoklamaCevapAldi(TYoklamaSonucu ASonuc) {
    return ASonuc == TYoklamaSonucu::ysCanli || ASonuc == TYoklamaSonucu::ysSunucuHatasi;
}

// How long the patient probe lets a server that has taken the request take before its first byte: a slow
// server that answers is not a dead one, but one that holds a request this long is as good as gone.
inline constexpr int kIlkBaytSiniriMs = 20000;

class IUrlYoklayici {
public:
    virtual ~IUrlYoklayici() = default;
    // True when the URL answered. Worker threads only.
    virtual bool UrlCanliMi(const QString& AUrl, int ATimeoutMs) = 0;
    // The same probe with its kind of failure. A prober that cannot tell a TLS failure apart keeps this
    // default: alive or dead from UrlCanliMi. Worker threads only.
    virtual TYoklamaSonucu UrlYokla(const QString& AUrl, int ATimeoutMs) {
        return UrlCanliMi(AUrl, ATimeoutMs) ? TYoklamaSonucu::ysCanli : TYoklamaSonucu::ysOlu;
    }
    // The patient probe: the connection and the TLS handshake must be up within ABaglantiMs; the server
    // then has AIlkBaytMs of silence before it counts as not answering. A prober without that distinction
    // keeps this default, the plain probe with ABaglantiMs. Worker threads only.
    virtual TYoklamaSonucu UrlSabirlaYokla(const QString& AUrl, int ABaglantiMs, int AIlkBaytMs) {
        (void)AIlkBaytMs;
        return UrlYokla(AUrl, ABaglantiMs);
    }
};

// The real prober: a new HTTP client per probe, connection and response time-outs both ATimeoutMs, a HEAD
// request without headers or body. Alive for a status from 200 to 499 (a 401 or 404 still proves the server
// is up); a TLS failure of the client (handshake or certificate) is ysTls; 5xx, time-outs (also one inside
// the handshake), name, connection and every other error are dead; a 5xx is ysSunucuHatasi. Never throws.
TYoklamaSonucu UrlYoklaHttp(const QString& AUrl, int ATimeoutMs);
// The same request with the connection time-out ABaglantiMs (libcurl counts the TLS handshake in it) and
// the response time-out AIlkBaytMs (silence once connected).
TYoklamaSonucu UrlSabirlaYoklaHttp(const QString& AUrl, int ABaglantiMs, int AIlkBaytMs);
// UrlYoklaHttp answered ysCanli.
bool UrlCanliMiHttp(const QString& AUrl, int ATimeoutMs);

// The installed prober (the real one until a test installs another).
IUrlYoklayici& UrlYoklayici();
// Installs AYoklayici (tests); nullptr returns to the real prober. The caller keeps ownership and uninstalls
// it before destroying it.
void UrlYoklayiciAyarla(IUrlYoklayici* AYoklayici);

// True when the URL answered. Exceptions of the prober count as false.
bool UrlCanliMi(const QString& AUrl, int ATimeoutMs);
// The installed prober's richer answer. An exception of the prober counts as ysOlu.
TYoklamaSonucu UrlYokla(const QString& AUrl, int ATimeoutMs);
// The installed prober's patient probe (kIlkBaytSiniriMs for the first byte). An exception counts as ysOlu.
TYoklamaSonucu UrlSabirlaYokla(const QString& AUrl, int ABaglantiMs);
// The patient probe proved the server up (ysCanli).
bool UrlSabirlaCanliMi(const QString& AUrl, int ABaglantiMs);

// The internet test: the primary 204 endpoint, else the secondary one, else the identity endpoint, 2500 ms
// each; stops at the first success.
bool InternetKontrolHam();

// ---- endpoints, from the built-in settings ----
QString Yoklama204Birincil();
QString Yoklama204Ikincil();
// "https://" + the identity host + "/.well-known/openid-configuration".
QString KimlikYoklamaUrl();
// The home server's host: a leading "https://" or "http://" (any case) and every trailing "/" removed.
QString SunucuHostu(const QString& AHomeServer);
// "https://" + SunucuHostu of the trimmed AHomeServer + "/_matrix/client/versions".
QString MatrixSurumUrl(const QString& AHomeServer);

} // namespace nuvra
