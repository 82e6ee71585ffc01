#pragma once
// The probe primitive every watchdog uses, and the endpoints they probe.
//
// UrlCanliMi goes through one process-wide prober: the real one sends a HEAD request over the program's
// HTTP client; tests install a scripted one (UrlYoklayiciAyarla) for the logic around the probes.
//
// Thread rules: UrlCanliMi and InternetKontrolHam block and run on worker threads only (never on the main
// thread). The endpoint functions are pure and any thread may call them.

#include <QString>

namespace nuvra {

class IUrlYoklayici {
public:
    virtual ~IUrlYoklayici() = default;
    virtual bool UrlCanliMi(const QString& AUrl, int ATimeoutMs) = 0;
};

// The real prober: a new HTTP client per probe, connection and response time-outs both ATimeoutMs, a HEAD
// request without headers or body. Alive for a status from 200 to 499 (a 401 or 404 still proves the server
// is up); 5xx, time-outs and name, connection or TLS errors are dead. Never throws.
bool UrlCanliMiHttp(const QString& AUrl, int ATimeoutMs);

// The installed prober (the real one until a test installs another).
IUrlYoklayici& UrlYoklayici();
// Installs AYoklayici (tests); nullptr returns to the real prober. The caller keeps ownership and uninstalls
// it before destroying it.
void UrlYoklayiciAyarla(IUrlYoklayici* AYoklayici);

// True when the URL answered. Exceptions of the prober count as false.
bool UrlCanliMi(const QString& AUrl, int ATimeoutMs);

// The internet test: the primary 204 endpoint, else the secondary one, else the identity endpoint, 2500 ms
// each; stops at the first success.
bool InternetKontrolHam();

// ---- endpoints, from the built-in settings ----
QString Yoklama204Birincil();
QString Yoklama204Ikincil();
// "https://" + the identity host + "/.well-known/openid-configuration".
QString KimlikYoklamaUrl();
// "https://" + the host of AHomeServer (scheme, any case, and trailing "/" removed) + "/_matrix/client/versions".
QString MatrixSurumUrl(const QString& AHomeServer);

} // namespace nuvra
