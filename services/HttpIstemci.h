#pragma once
// The program's HTTP client: blocking HEAD, GET, PUT and POST requests over libcurl.
//
// Thread rules: made for the short-lived worker threads (probes, update download, settings requests,
// profile photo); never call it on the main thread, a request blocks until it ends. Every request is
// independent (its own libcurl handles, no shared connection cache), so one client object may serve several
// threads at once as long as nobody changes its settings meanwhile. No function here throws.
//
// Safety rules that no setting can turn off:
// - only http and https, for the first request and for every redirect;
// - certificates are always verified, against the system store plus the optional extra CA file;
// - loopback-only mode (NUVRA_YALNIZ_YEREL=1 in the environment, or the YalnizYerel setting): every host
//   that is not loopback is refused before anything touches the network; a redirect to such a host is
//   refused before it is followed, and every socket is checked against its resolved address before it
//   connects, so neither a redirect nor a name that resolves elsewhere can escape; no proxy is used;
// - error texts never carry a URL's query: URLs in them end before their first "?".

#include "base/Surum.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

namespace nuvra {

inline constexpr const char* kVarsayilanKullaniciAjani = "Nuvra/" NUVRA_SURUM_METNI;

// Header name and value pairs, in order; names compare without regard to letter case.
using THttpBasliklar = std::vector<std::pair<QString, QString>>;

// Download progress: the announced content length (-1 when the server did not announce one) and the body
// bytes received so far. Called on the requesting thread for every piece of the body that arrives; false
// aborts the transfer (the request then fails with htIptal).
using THttpIlerleme = std::function<bool(std::int64_t AToplam, std::int64_t AAlinan)>;

enum class THttpYontem { hyHead, hyGet, hyPut, hyPost };

// The body limit of a use that names none.
inline constexpr std::int64_t kVarsayilanGovdeSiniri = 16 * 1024 * 1024;

struct THttpAyarlari {
    // Time allowed to set the connection up: name resolution, TCP connect and the TLS handshake. 0 means
    // libcurl's own limit (300 s).
    std::uint32_t BaglantiZamanAsimiMs = 10000;
    // Longest silence allowed once the connection is up: the clock starts when the request is about to be
    // sent and starts again with every byte of the response (and every piece of our request body that
    // goes out, so a long upload is not silence). It bounds a server that accepts the request and never
    // answers, or stalls in the middle of a body; it does not bound a slow but steady download. 0 means no
    // limit.
    std::uint32_t YanitZamanAsimiMs = 30000;
    // Redirects followed at most; 0 does not follow them (the 3xx answer is the result). One more than the
    // limit fails with htYonlendirme.
    int YonlendirmeSiniri = 5;
    QString KullaniciAjani = QString::fromLatin1(kVarsayilanKullaniciAjani);
    // PEM bundle trusted in addition to the system store; empty for none. A file that cannot be read or
    // holds no certificate fails the request before any connection, and is logged once per path and reason
    // (tag "[HTTP-CA]"), so a broken setting never passes for a lost connection.
    QString CaDosyasi;
    // HTTPS only: the request and every redirect must be https; an http URL is refused before anything
    // touches the network and a redirect to one before it is followed (htGecersiz, text "yalniz https: ...").
    // For every request that carries a token, and for the updater.
    bool YalnizHttps = false;
    // Forces loopback-only mode even without NUVRA_YALNIZ_YEREL=1 (the variable can never switch it off).
    bool YalnizYerel = false;
    // Sent with every request, before the request's own headers.
    THttpBasliklar Basliklar;
    THttpIlerleme Ilerleme;
    // The largest response body taken, in bytes (each use sets its own; 0 for none). A body is also held to
    // the size its response announces (Content-Length): the transfer stops the moment the body would pass
    // either, or at once when the announced size already does, so nothing larger ever enters memory
    // (htBoyut).
    std::int64_t GovdeSiniri = kVarsayilanGovdeSiniri;
};

struct THttpYanit {
    int Durum = 0;
    QByteArray Govde;
    THttpBasliklar Basliklar; // of the last response only
    QString SonUrl;           // after redirects; may carry a query: log it only up to its "?"
    int YonlendirmeSayisi = 0;

    // The value of the first header of that name; empty when there is none.
    QString Baslik(const QString& AAd) const;
};

enum class THttpHataTuru {
    htGecersiz,           // bad URL, scheme other than http/https (or http in HTTPS-only mode), bad header,
                          // unreadable CA file
    htYerelDegil,         // refused by loopback-only mode
    htBaglanti,           // name resolution or connection failed
    htBaglantiZamanAsimi, // connection not up within BaglantiZamanAsimiMs
    htTls,                // TLS handshake or certificate verification failed
    htYanitZamanAsimi,    // silence longer than YanitZamanAsimiMs
    htYonlendirme,        // more redirects than YonlendirmeSiniri
    htIptal,              // the progress callback said stop
    htBoyut,              // the body passed GovdeSiniri or the size its response announced
    htDiger
};

struct THttpHata {
    THttpHataTuru Tur = THttpHataTuru::htDiger;
    QString Metin;
    // The status of a response that had begun when the request failed, else 0.
    int Durum = 0;
    // False when the request failed before anything touched the network (checks of URL, host, headers and
    // CA file); true once name resolution or a connection may have started.
    bool AgKullanildi = false;
};

// A response (any HTTP status, 404 and 503 included) or the reason there is none.
class THttpSonuc {
public:
    THttpSonuc(THttpYanit AYanit) : FDeger(std::move(AYanit)) {}
    THttpSonuc(THttpHata AHata) : FDeger(std::move(AHata)) {}

    bool Basarili() const { return std::holds_alternative<THttpYanit>(FDeger); }
    explicit operator bool() const { return Basarili(); }
    // Only when Basarili() is true (else std::bad_variant_access).
    const THttpYanit& Yanit() const { return std::get<THttpYanit>(FDeger); }
    // Only when Basarili() is false (else std::bad_variant_access).
    const THttpHata& Hata() const { return std::get<THttpHata>(FDeger); }
    // The HTTP status; 0 when there was no HTTP answer.
    int Durum() const { return Basarili() ? Yanit().Durum : Hata().Durum; }
    // Empty on success.
    QString HataMetni() const { return Basarili() ? QString() : Hata().Metin; }

private:
    std::variant<THttpYanit, THttpHata> FDeger;
};

class THttpIstemci {
public:
    // Default settings, with CaDosyasi taken from the built-in setting ca_dosyasi.
    THttpIstemci();
    explicit THttpIstemci(THttpAyarlari AAyarlar) : FAyarlar(std::move(AAyarlar)) {}

    THttpAyarlari& Ayarlar() { return FAyarlar; }
    const THttpAyarlari& Ayarlar() const { return FAyarlar; }

    THttpSonuc Head(const QString& AUrl, const THttpBasliklar& ABasliklar = {}) const;
    THttpSonuc Get(const QString& AUrl, const THttpBasliklar& ABasliklar = {}) const;
    THttpSonuc Put(const QString& AUrl, const QByteArray& AGovde,
                   const THttpBasliklar& ABasliklar = {}) const;
    THttpSonuc Post(const QString& AUrl, const QByteArray& AGovde,
                    const THttpBasliklar& ABasliklar = {}) const;
    // A body is sent only with PUT and POST, with the Content-Type given in the headers (none otherwise).
    THttpSonuc Gonder(THttpYontem AYontem, const QString& AUrl, const QByteArray& AGovde = {},
                      const THttpBasliklar& ABasliklar = {}) const;

private:
    THttpAyarlari FAyarlar;
};

// True for the loopback hosts: 127.0.0.0/8 in dotted-quad form, ::1 (with or without brackets), "localhost"
// and every "*.localhost" name, in any letter case. Anything else is false, including odd spellings of
// loopback addresses ("127.1", "0177.0.0.1", "::ffff:127.0.0.1", "localhost."), so a caller that refuses
// what is not loopback stays on the safe side. Pure; shared with the web engines.
bool YerelHostMu(const QString& AHost);

// OpenSSL's and libcurl's process-wide set-up, done at once rather than by the first request. The program
// entry calls it before anything else can touch OpenSSL, so that OpenSSL never installs its exit handler.
// Any thread; idempotent.
void HttpHazirla();

// True when NUVRA_YALNIZ_YEREL is "1".
bool YalnizYerelKipi();

} // namespace nuvra
