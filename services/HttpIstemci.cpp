/*
 * Sends a single blocking HTTP request through libcurl and returns either the answer or a typed
 * error. The public methods go through THttpIstemci::Gonder, which turns exceptions into errors,
 * to GonderIc. That checks the URL, the local-only rule, the headers and the trust store before
 * anything goes out, then drives a multi handle in its own loop so that it can enforce a response
 * time-out. The callbacks share one TAktarim: they collect status, headers and body, supply the
 * request body, restart the response clock and record in Red why they stopped a transfer.
 * YerelHostMu holds the loopback rule for host names.
 */
#include "services/HttpIstemci.h"

#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "base/HataKorumasi.h"
#include "base/Utf8.h"
#include "platform/Klasorler.h"
#include "services/GuvenDeposu.h"

#include <QSet>

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>

// The connect-time loopback check reads socket addresses (the same structures exist under Winsock).

namespace nuvra {

namespace {

using Saat = std::chrono::steady_clock;

// libcurl's global set-up runs once per process; a function-local static makes it thread-safe, and it is
// never undone (worker threads may still be running when the program ends). OpenSSL is initialised first
// and without its exit handler, which would otherwise free its tables under a handshake still running on a
// worker thread.
CURLcode CurlHazir() {
    static const CURLcode kSonuc = [] {
        OPENSSL_init_ssl(OPENSSL_INIT_NO_ATEXIT | OPENSSL_INIT_LOAD_SSL_STRINGS |
                             OPENSSL_INIT_LOAD_CRYPTO_STRINGS,
                         nullptr);
        return curl_global_init(CURL_GLOBAL_DEFAULT);
    }();
    return kSonuc;
}

struct CurlUrlSil {
    void operator()(CURLU* A) const { curl_url_cleanup(A); }
};
struct CurlListeSil {
    void operator()(curl_slist* A) const { curl_slist_free_all(A); }
};
using CurlUrlPtr = std::unique_ptr<CURLU, CurlUrlSil>;
using CurlListePtr = std::unique_ptr<curl_slist, CurlListeSil>;

// An easy handle inside its own multi handle, taken apart in the order libcurl asks for.
class TCurlAktarimi {
public:
    // Either handle may be null after construction; Hazir has to be asked before the handles are
    // used, and the destructor copes with a half-built pair.
    TCurlAktarimi() : FKolay(curl_easy_init()), FCoklu(curl_multi_init()) {}
    ~TCurlAktarimi() {
        // FEklendi guards the removal, since GonderIc may return before Ekle or after it failed.
        if (FEklendi)
            curl_multi_remove_handle(FCoklu, FKolay);
        if (FKolay)
            curl_easy_cleanup(FKolay);
        if (FCoklu)
            curl_multi_cleanup(FCoklu);
    }
    // Two copies would each clean up the same handles.
    TCurlAktarimi(const TCurlAktarimi&) = delete;
    TCurlAktarimi& operator=(const TCurlAktarimi&) = delete;

    bool Hazir() const { return FKolay && FCoklu; }
    CURL* Kolay() const { return FKolay; }
    CURLM* Coklu() const { return FCoklu; }
    CURLMcode Ekle() {
        const CURLMcode k = curl_multi_add_handle(FCoklu, FKolay);
        FEklendi = k == CURLM_OK;
        return k;
    }

private:
    CURL* FKolay;
    CURLM* FCoklu;
    bool FEklendi = false;
};

std::string CurlUrlParcasi(CURLU* AUrl, CURLUPart AParca) {
    char* deger = nullptr;
    // A part absent from the URL and a failure both give an empty string, which the scheme test
    // then refuses.
    if (curl_url_get(AUrl, AParca, &deger, 0) != CURLUE_OK || !deger)
        return {};
    std::string sonuc(deger);
    curl_free(deger);
    return sonuc;
}

// Changes A to Z alone, by adding 32 ('A' is 65, 'a' is 97), whatever the process locale; schemes
// and header names are compared in this form.
std::string KucukHarf(std::string A) {
    std::transform(A.begin(), A.end(), A.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return A;
}

bool HttpMi(const std::string& AScheme) {
    return AScheme == "http" || AScheme == "https";
}

// curl's messages may quote a URL; whatever follows a "?" in one is cut off.
QString SorgusuzMetin(const QString& AMetin) {
    QString s = AMetin;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype a = s.indexOf(QLatin1String("http://"), i, Qt::CaseInsensitive);
        const qsizetype b = s.indexOf(QLatin1String("https://"), i, Qt::CaseInsensitive);
        // The earlier of the two scheme positions, where -1 means not found: with a = -1 and b =
        // 12 the scan starts at 12.
        const qsizetype bas = a < 0 ? b : (b < 0 ? a : std::min(a, b));
        if (bas < 0)
            break;
        qsizetype son = bas;
        // A URL is taken to end at white space, a quote or ">". Only a "?" inside that span is
        // cut, so a question mark in the prose after it stays. The scan then goes on from the end
        // of the URL, which lies past bas, so the loop comes to an end.
        while (son < s.size() && !s[son].isSpace() && s[son] != '"' && s[son] != '\'' && s[son] != '>')
            ++son;
        const qsizetype soru = s.indexOf('?', bas);
        if (soru >= 0 && soru < son) {
            s.remove(soru, son - soru);
            son = soru;
        }
        i = son;
    }
    return s;
}

// An error from before the transfer: status 0 and the last flag false, whereas errors raised once
// the transfer runs carry true.
THttpHata OnHata(THttpHataTuru ATur, const QString& AMetin) {
    return THttpHata{ATur, AMetin, 0, false};
}

bool Ipv4Parcalari(QStringView AMetin, int ACikti[4]) {
    const auto parcalar = AMetin.split('.');
    if (parcalar.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const QStringView p = parcalar[i];
        if (p.isEmpty() || p.size() > 3 || (p.size() > 1 && p[0] == '0'))
            return false;
        int deger = 0;
        for (QChar c : p) {
            if (c < '0' || c > '9')
                return false;
            deger = deger * 10 + (c.unicode() - '0');
        }
        if (deger > 255)
            return false;
        ACikti[i] = deger;
    }
    return true;
}

// Hex groups of one side of "::"; false on anything that is not 1 to 4 hex digits.
bool Ipv6Gruplari(QStringView AMetin, std::vector<int>& ACikti) {
    // Nothing on one side of "::" is valid and adds no group.
    if (AMetin.isEmpty())
        return true;
    for (QStringView g : AMetin.split(':')) {
        if (g.isEmpty() || g.size() > 4)
            return false;
        bool tamam = false;
        const int deger = g.toString().toInt(&tamam, 16);
        if (!tamam)
            return false;
        ACikti.push_back(deger);
    }
    return true;
}

// ::1 in any of its spellings; embedded IPv4, zone ids and mapped forms are not loopback here.
bool Ipv6DonguMu(QStringView AMetin) {
    if (AMetin.contains('.') || AMetin.contains('%'))
        return false;
    std::vector<int> sol, sag;
    const qsizetype cift = AMetin.indexOf(QLatin1String("::"));
    if (cift < 0) {
        if (!Ipv6Gruplari(AMetin, sol) || sol.size() != 8)
            return false;
    } else {
        // Starting one character on, the search also catches three colons in a row.
        if (AMetin.indexOf(QLatin1String("::"), cift + 1) >= 0)
            return false;
        // The "::" has to stand for at least one zero group, so seven written groups are the most
        // allowed beside it.
        if (!Ipv6Gruplari(AMetin.left(cift), sol) || !Ipv6Gruplari(AMetin.mid(cift + 2), sag) ||
            sol.size() + sag.size() > 7)
            return false;
        // For "::1" sol is empty and sag holds 1: sol grows to 8 - 1 = 7 zeros, then the 1 is
        // appended, giving the full eight groups that the last line tests.
        sol.resize(8 - sag.size(), 0);
        sol.insert(sol.end(), sag.begin(), sag.end());
    }
    return std::all_of(sol.begin(), sol.end() - 1, [](int g) { return g == 0; }) && sol.back() == 1;
}

// Decides on the binary address: after ntohl the top byte is the first number, so 127 there covers
// the whole 127 block. An IPv4-mapped address does not pass IN6_IS_ADDR_LOOPBACK. AMetin is filled
// either way, for the refusal text.
bool SoketAdresiYerel(const sockaddr* AAdres, QString& AMetin) {
    char metin[INET6_ADDRSTRLEN] = {};
    if (AAdres->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(AAdres);
        inet_ntop(AF_INET, &v4->sin_addr, metin, sizeof metin);
        AMetin = QString::fromLatin1(metin);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (AAdres->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(AAdres);
        inet_ntop(AF_INET6, &v6->sin6_addr, metin, sizeof metin);
        AMetin = QString::fromLatin1(metin);
        return IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    AMetin = QStringLiteral("(aile %1)").arg(AAdres->sa_family);
    return false;
}

// The state of one transfer, shared with libcurl's callbacks. All of them run on the requesting thread,
// inside curl_multi_perform, so nothing here needs a lock.
struct TAktarim {
    CURL* Kolay = nullptr;
    bool YalnizYerel = false;
    bool YalnizHttps = false;
    bool YonlendirmeIzlenir = false;
    const THttpIlerleme* Ilerleme = nullptr;
    std::int64_t GovdeSiniri = 0;
    const QByteArray* Giden = nullptr;
    qsizetype GidenKonum = 0;
    X509_STORE* Depo = nullptr; // the shared trust store (services/GuvenDeposu.h)

    int Durum = 0;
    QByteArray Govde;
    THttpBasliklar Basliklar;

    // The response clock runs only while a connection is up (between the pre-request callback and the
    // next name resolution or socket of a redirect).
    bool Baglandi = false;
    Saat::time_point SonEtkinlik = Saat::now();

    // Why a callback stopped the transfer; its text wins over libcurl's.
    std::optional<THttpHata> Red;

    void Etkinlik() { SonEtkinlik = Saat::now(); }
    void Reddet(THttpHataTuru ATur, const QString& AMetin) {
        // The first reason stays: a callback that fails in the wake of an earlier refusal must not
        // hide it.
        if (!Red)
            Red = THttpHata{ATur, AMetin, 0, true};
    }
};

// Checks a redirect target before libcurl follows it: relative targets are resolved against the URL that
// answered, with the same URL parser and flags libcurl uses for following.
std::optional<THttpHata> YonlendirmeDenetimi(TAktarim& A, const std::string& AHedef) {
    char* simdiki = nullptr;
    curl_easy_getinfo(A.Kolay, CURLINFO_EFFECTIVE_URL, &simdiki);
    CurlUrlPtr u(curl_url());
    const unsigned bayrak = CURLU_URLENCODE | CURLU_ALLOW_SPACE | CURLU_NON_SUPPORT_SCHEME;
    // The handle first gets the URL that answered and then the target. Setting a relative URL on a
    // handle that already holds one resolves it, so scheme and host below are those of the place
    // libcurl would really go to.
    if (!u || !simdiki || curl_url_set(u.get(), CURLUPART_URL, simdiki, 0) != CURLUE_OK ||
        curl_url_set(u.get(), CURLUPART_URL, AHedef.c_str(), bayrak) != CURLUE_OK)
        return THttpHata{THttpHataTuru::htGecersiz, QStringLiteral("yonlendirme reddedildi: hedef gecersiz"),
                         0, true};
    const std::string scheme = KucukHarf(CurlUrlParcasi(u.get(), CURLUPART_SCHEME));
    if (!HttpMi(scheme))
        return THttpHata{
            THttpHataTuru::htGecersiz,
            QStringLiteral("yonlendirme reddedildi: yalniz http ve https (%1)").arg(Utf8Metin(scheme)), 0,
            true};
    const QString host = Utf8Metin(CurlUrlParcasi(u.get(), CURLUPART_HOST));
    if (A.YalnizHttps && scheme != "https")
        return THttpHata{THttpHataTuru::htGecersiz,
                         QStringLiteral("yalniz https: '%1' adresine %2 yonlendirmesi reddedildi")
                             .arg(host, Utf8Metin(scheme)),
                         0, true};
    if (A.YalnizYerel && !YerelHostMu(host))
        return THttpHata{
            THttpHataTuru::htYerelDegil,
            QStringLiteral("yalniz yerel ag: yerel olmayan '%1' adresine yonlendirme reddedildi").arg(host),
            0, true};
    return std::nullopt;
}

// Returning anything but uzunluk aborts the transfer, so refusals call Reddet and return 0.
// Exceptions end here, because they must not unwind through libcurl's C frames.
size_t GovdeYaz(char* AVeri, size_t ABoy, size_t AAdet, void* AKullanici) {
    auto* a = static_cast<TAktarim*>(AKullanici);
    const size_t uzunluk = ABoy * AAdet;
    try {
        a->Etkinlik();
        curl_off_t toplam = -1;
        if (curl_easy_getinfo(a->Kolay, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &toplam) != CURLE_OK)
            toplam = -1;
        // Checked before the bytes are kept: a body never grows past its bound, whatever the server sends.
        const std::int64_t olacak =
            static_cast<std::int64_t>(a->Govde.size()) + static_cast<std::int64_t>(uzunluk);
        // There are two ways past the bound: with a limit of 1000, a declared length of 5000 stops
        // the transfer at its first block, and without a declared length 900 kept bytes plus 200
        // arriving give 1100 and stop it too. A limit of 0 means none.
        const bool siniri = a->GovdeSiniri > 0 && (olacak > a->GovdeSiniri || toplam > a->GovdeSiniri);
        if (siniri || (toplam >= 0 && olacak > toplam)) {
            a->Reddet(THttpHataTuru::htBoyut,
                      siniri ? QStringLiteral("yanit govdesi %1 bayt sinirini asti").arg(a->GovdeSiniri)
                             : QStringLiteral("yanit govdesi bildirilen %1 bayti asti").arg(toplam));
            return 0;
        }
        a->Govde.append(AVeri, static_cast<qsizetype>(uzunluk));
        if (a->Ilerleme && *a->Ilerleme) {
            if (!(*a->Ilerleme)(static_cast<std::int64_t>(toplam),
                                static_cast<std::int64_t>(a->Govde.size()))) {
                a->Reddet(THttpHataTuru::htIptal, QStringLiteral("aktarim iptal edildi"));
                return 0;
            }
        }
    } catch (const std::exception& e) {
        a->Reddet(THttpHataTuru::htDiger, QStringLiteral("yanit islenemedi: ") + HataMetni(e));
        return 0;
    } catch (...) {
        a->Reddet(THttpHataTuru::htDiger, QStringLiteral("yanit islenemedi"));
        return 0;
    }
    return uzunluk;
}

std::string_view Kirp(std::string_view A) {
    while (!A.empty() && (A.front() == ' ' || A.front() == '\t'))
        A.remove_prefix(1);
    while (!A.empty() && (A.back() == ' ' || A.back() == '\t' || A.back() == '\r' || A.back() == '\n'))
        A.remove_suffix(1);
    return A;
}

size_t BaslikYaz(char* AVeri, size_t ABoy, size_t AAdet, void* AKullanici) {
    auto* a = static_cast<TAktarim*>(AKullanici);
    const size_t uzunluk = ABoy * AAdet;
    try {
        a->Etkinlik();
        // The views point into libcurl's buffer, which is valid for this call alone; what is kept
        // is converted to QString below.
        const std::string_view satir = Kirp(std::string_view(AVeri, uzunluk));
        if (satir.size() > 5 && satir.substr(0, 5) == "HTTP/") {
            // A new response (an interim 1xx or the next hop of a redirect) starts afresh.
            const size_t bosluk = satir.find(' ');
            int durum = 0;
            // Reads up to three characters after the first blank: "HTTP/1.1 301 Moved" gives
            // bosluk 8, positions 9 to 11 and durum 301. Without a blank the loop does not run and
            // the status stays 0.
            for (size_t i = bosluk + 1;
                 bosluk != std::string_view::npos && i < satir.size() && i < bosluk + 4; ++i)
                durum = (satir[i] >= '0' && satir[i] <= '9') ? durum * 10 + (satir[i] - '0') : 0;
            a->Durum = durum;
            a->Basliklar.clear();
            a->Govde.clear();
            return uzunluk;
        }
        const size_t iki = satir.find(':');
        // Lines without a name before a colon, such as the blank line that ends the headers, are
        // passed over without an error.
        if (iki == std::string_view::npos || iki == 0)
            return uzunluk;
        const std::string_view ad = Kirp(satir.substr(0, iki));
        const std::string_view deger = Kirp(satir.substr(iki + 1));
        a->Basliklar.emplace_back(Utf8Metin(ad), Utf8Metin(deger));
        // The length test comes first, so just names of eight letters are lowercased. Refusing the
        // target while the header is being read stops the transfer before libcurl can send
        // anything to the next host.
        if (a->YonlendirmeIzlenir && a->Durum >= 300 && a->Durum < 400 && ad.size() == 8 &&
            KucukHarf(std::string(ad)) == "location") {
            if (auto red = YonlendirmeDenetimi(*a, std::string(deger))) {
                a->Reddet(red->Tur, red->Metin);
                return 0;
            }
        }
    } catch (...) {
        a->Reddet(THttpHataTuru::htDiger, QStringLiteral("yanit basliklari islenemedi"));
        return 0;
    }
    return uzunluk;
}

size_t GovdeOku(char* AHedef, size_t ABoy, size_t AAdet, void* AKullanici) {
    auto* a = static_cast<TAktarim*>(AKullanici);
    a->Etkinlik();
    const qsizetype kalan = a->Giden->size() - a->GidenKonum;
    // With a body of 10 bytes, position 8 and a larger buffer, 2 bytes are copied; the next call
    // copies none, and its return of 0 tells libcurl that the body has ended.
    const size_t n = std::min(ABoy * AAdet, static_cast<size_t>(std::max<qsizetype>(kalan, 0)));
    if (n > 0)
        std::memcpy(AHedef, a->Giden->constData() + a->GidenKonum, n);
    a->GidenKonum += static_cast<qsizetype>(n);
    return n;
}

// libcurl rewinds the body when a redirect (307/308) or an authentication round sends it again.
int GovdeAra(void* AKullanici, curl_off_t AKonum, int ANereden) {
    auto* a = static_cast<TAktarim*>(AKullanici);
    // A position equal to the size is allowed and leaves nothing to send; anything outside the
    // body fails, and libcurl gives up sending it again.
    if (ANereden != SEEK_SET || AKonum < 0 || AKonum > a->Giden->size())
        return CURL_SEEKFUNC_FAIL;
    a->GidenKonum = static_cast<qsizetype>(AKonum);
    return CURL_SEEKFUNC_OK;
}

curl_socket_t SoketAc(void* AKullanici, curlsocktype, curl_sockaddr* AAdres) {
    auto* a = static_cast<TAktarim*>(AKullanici);
    // A new socket means that a connection is still being made, so the response clock pauses and
    // the connect time-out applies.
    a->Baglandi = false;
    if (a->YalnizYerel) {
        QString metin;
        // Checked on the address itself, because a name that passed YerelHostMu may still resolve
        // elsewhere.
        if (!SoketAdresiYerel(&AAdres->addr, metin)) {
            a->Reddet(THttpHataTuru::htYerelDegil,
                      QStringLiteral("yalniz yerel ag: yerel olmayan '%1' adresine baglanti reddedildi")
                          .arg(metin));
            return CURL_SOCKET_BAD;
        }
    }
    int tur = AAdres->socktype;
#ifdef SOCK_CLOEXEC
    tur |= SOCK_CLOEXEC; // started child processes must not inherit our sockets
#endif
    return ::socket(AAdres->family, tur, AAdres->protocol);
}

int CozumlemeBasladi(void*, void*, void* AKullanici) {
    static_cast<TAktarim*>(AKullanici)->Baglandi = false;
    return 0;
}

// Runs once the connection stands and before the request is sent, also on a reused connection, for
// which SoketAc is not called. From here on the response clock counts, and it starts afresh so
// that the time spent connecting is not charged to it.
int IstekHazir(void* AKullanici, char* AUzakIp, char*, int, int) {
    auto* a = static_cast<TAktarim*>(AKullanici);
    if (a->YalnizYerel && !YerelHostMu(QString::fromLatin1(AUzakIp))) {
        a->Reddet(THttpHataTuru::htYerelDegil, QStringLiteral("yalniz yerel ag: yerel olmayan '%1' adresine "
                                                              "baglanti reddedildi")
                                                   .arg(QString::fromLatin1(AUzakIp)));
        return CURL_PREREQFUNC_ABORT;
    }
    a->Baglandi = true;
    a->Etkinlik();
    return CURL_PREREQFUNC_OK;
}

// A CA file that fails every request is said once (per path and reason), not at every probe.
THttpHata CaHatasi(const QString& AMetin) {
    static std::mutex kilit;
    static QSet<QString> loglananlar;
    bool yeni = false;
    {
        std::lock_guard k(kilit);
        if (!loglananlar.contains(AMetin)) {
            loglananlar.insert(AMetin);
            yeni = true;
        }
    }
    // yeni is carried out of the locked block, so the logger runs without the lock held.
    if (yeni)
        TMatrixLogger::Error(QStringLiteral("[HTTP-CA] ") + AMetin +
                             QStringLiteral(" - bu CA dosyasiyla hicbir istek gonderilmiyor (ca_dosyasi)"));
    return OnHata(THttpHataTuru::htGecersiz, AMetin);
}

bool BaslikAdiGecerli(const std::string& AAd) {
    if (AAd.empty())
        return false;
    // Blanks, control characters and non-ASCII bytes fall outside 33 to 126; a colon in the name
    // would move the boundary between name and value.
    return std::all_of(AAd.begin(), AAd.end(), [](unsigned char c) {
        return c > 32 && c < 127 && c != ':' && c != '(' && c != ')' && c != ',' && c != ';' && c != '"';
    });
}

// A CR or LF would let a value start a header line of its own, and a zero byte would cut the line
// short in c_str().
bool BaslikDegeriGecerli(const std::string& ADeger) {
    return std::none_of(ADeger.begin(), ADeger.end(),
                        [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// Includes CURLE_SSL_CACERT_BADFILE, which the trust store's callback returns for a null store, so
// that case is reported as a TLS error too.
bool TlsHatasi(CURLcode AKod) {
    switch (AKod) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return true;
    default:
        return false;
    }
}

THttpSonuc GonderIc(const THttpAyarlari& AAyarlar, THttpYontem AYontem, const QString& AUrl,
                    const QByteArray& AGovde, const THttpBasliklar& ABasliklar) {
    if (CurlHazir() != CURLE_OK)
        return OnHata(THttpHataTuru::htDiger, QStringLiteral("libcurl baslatilamadi"));

    // The URL is parsed once, by libcurl's own parser, and that very parse is what the transfer uses: the
    // host checked here is the host connected to.
    CurlUrlPtr url(curl_url());
    if (!url ||
        curl_url_set(url.get(), CURLUPART_URL, Utf8(AUrl).c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return OnHata(THttpHataTuru::htGecersiz, QStringLiteral("gecersiz URL"));
    const std::string scheme = KucukHarf(CurlUrlParcasi(url.get(), CURLUPART_SCHEME));
    if (!HttpMi(scheme))
        return OnHata(
            THttpHataTuru::htGecersiz,
            QStringLiteral("desteklenmeyen protokol '%1': yalniz http ve https").arg(Utf8Metin(scheme)));
    const QString host = Utf8Metin(CurlUrlParcasi(url.get(), CURLUPART_HOST));
    if (AAyarlar.YalnizHttps && scheme != "https")
        return OnHata(THttpHataTuru::htGecersiz,
                      QStringLiteral("yalniz https: '%1' adresine %2 istegi gonderilmedi")
                          .arg(host, Utf8Metin(scheme)));
    // The two sources are joined with "or": the process-wide switch can add the restriction to a
    // request but cannot lift one that the settings ask for.
    const bool yalnizYerel = AAyarlar.YalnizYerel || YalnizYerelKipi();
    if (yalnizYerel && !YerelHostMu(host))
        return OnHata(
            THttpHataTuru::htYerelDegil,
            QStringLiteral("yalniz yerel ag: '%1' yerel bir adres degil, istek gonderilmedi").arg(host));

    const bool govdeli = AYontem == THttpYontem::hyPut || AYontem == THttpYontem::hyPost;
    CurlListePtr basliklar;
    auto satirEkle = [&](const std::string& ASatir) {
        // On failure the list built so far still belongs to basliklar and is freed as the
        // exception unwinds to Gonder. Resetting basliklar for a later line would free the very
        // list just extended.
        curl_slist* yeni = curl_slist_append(basliklar.get(), ASatir.c_str());
        if (!yeni)
            throw std::bad_alloc();
        if (!basliklar) // curl_slist_append returns the head, which is new only for an empty list
            basliklar.reset(yeni);
    };
    bool expectVar = false, turVar = false;
    // The headers of the settings come first, then those of this call. Nothing merges the two, so
    // a name found in both goes into the request list twice.
    for (const THttpBasliklar* liste : {&AAyarlar.Basliklar, &ABasliklar})
        for (const auto& [ad, deger] : *liste) {
            const std::string a = Utf8(ad), d = Utf8(deger);
            if (!BaslikAdiGecerli(a) || !BaslikDegeriGecerli(d))
                return OnHata(THttpHataTuru::htGecersiz,
                              QStringLiteral("gecersiz istek basligi: ") + ad.left(64));
            expectVar = expectVar || KucukHarf(a) == "expect";
            turVar = turVar || KucukHarf(a) == "content-type";
            // "Name;" is libcurl's way of sending an empty value ("Name:" would remove the header).
            satirEkle(d.empty() ? a + ";" : (a + ": ").append(d));
        }
    // Without this libcurl waits for "100 Continue" before sending a large body, a round trip for nothing.
    if (govdeli && !expectVar)
        satirEkle("Expect:");
    // libcurl would label every POST body as a form; a body has the type its caller declares, or none.
    if (govdeli && !turVar)
        satirEkle("Content-Type:");

    auto guven = GuvenDeposu(AAyarlar.CaDosyasi);
    // With an extra CA file the fault lies in a setting and goes through CaHatasi, which logs it;
    // without one the system store itself is missing, a TLS error.
    if (const QString* hata = std::get_if<QString>(&guven))
        return AAyarlar.CaDosyasi.isEmpty() ? OnHata(THttpHataTuru::htTls, *hata) : CaHatasi(*hata);
    const TGuvenDeposuPtr depo = std::move(std::get<TGuvenDeposuPtr>(guven));

    // Everything the handles point to is declared before them, so it outlives them.
    const int sinir = std::max(AAyarlar.YonlendirmeSiniri, 0);
    TAktarim a;
    a.YalnizYerel = yalnizYerel;
    a.YalnizHttps = AAyarlar.YalnizHttps;
    a.YonlendirmeIzlenir = sinir > 0;
    a.Ilerleme = &AAyarlar.Ilerleme;
    a.GovdeSiniri = AAyarlar.GovdeSiniri;
    a.Giden = &AGovde;
    a.Depo = depo.get();
    char hataTamponu[CURL_ERROR_SIZE] = {};
    const std::string ajan = Utf8(AAyarlar.KullaniciAjani);

    TCurlAktarimi aktarim;
    if (!aktarim.Hazir())
        return OnHata(THttpHataTuru::htDiger, QStringLiteral("libcurl tutamaci olusturulamadi"));
    CURL* e = aktarim.Kolay();
    a.Kolay = e;

    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CURLU, url.get());
    // Enforced inside libcurl as well, for the first URL and for redirects, in addition to the
    // checks made here.
    const char* const protokoller = AAyarlar.YalnizHttps ? "https" : "http,https";
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protokoller);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protokoller);
    // With a limit of 0 a 3xx answer is returned to the caller as it is, with its Location among
    // Basliklar. With a limit of 3 the fourth redirect fails with CURLE_TOO_MANY_REDIRECTS.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, sinir > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(sinir));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(AAyarlar.BaglantiZamanAsimiMs));
    curl_easy_setopt(e, CURLOPT_USERAGENT, ajan.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, basliklar.get());
    // Passes the address of a.Depo, which is read during the handshake, so a has to stay in place
    // until the transfer is over.
    CurlGuvenDeposunaBagla(e, &a.Depo);
    if (yalnizYerel)
        curl_easy_setopt(e, CURLOPT_PROXY, ""); // overrides the proxy variables of the environment
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, hataTamponu);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, GovdeYaz);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &a);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, BaslikYaz);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &a);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, SoketAc);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, &a);
    curl_easy_setopt(e, CURLOPT_RESOLVER_START_FUNCTION, CozumlemeBasladi);
    curl_easy_setopt(e, CURLOPT_RESOLVER_START_DATA, &a);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, IstekHazir);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, &a);
    switch (AYontem) {
    case THttpYontem::hyHead:
        // Without NOBODY libcurl would wait for the body that a HEAD answer announces but does not
        // send.
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        break;
    case THttpYontem::hyGet:
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        break;
    case THttpYontem::hyPut:
        curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(AGovde.size()));
        break;
    case THttpYontem::hyPost:
        // No POSTFIELDS is set, so libcurl takes the body from GovdeOku; the size given here lets
        // it announce the length beforehand.
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(AGovde.size()));
        break;
    }
    if (govdeli) {
        curl_easy_setopt(e, CURLOPT_READFUNCTION, GovdeOku);
        curl_easy_setopt(e, CURLOPT_READDATA, &a);
        curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, GovdeAra);
        curl_easy_setopt(e, CURLOPT_SEEKDATA, &a);
    }

    if (CURLMcode k = aktarim.Ekle(); k != CURLM_OK)
        return OnHata(THttpHataTuru::htDiger, Utf8Metin(curl_multi_strerror(k)));

    // Our own loop instead of curl_easy_perform: it wakes exactly when the response time-out is due, where
    // libcurl's idle progress calls would only come once a second.
    const auto yanitSiniri = std::chrono::milliseconds(AAyarlar.YanitZamanAsimiMs);
    bool yanitZamanAsimi = false;
    int calisan = 1;
    for (;;) {
        CURLMcode k = curl_multi_perform(aktarim.Coklu(), &calisan);
        if (k != CURLM_OK)
            return THttpHata{THttpHataTuru::htDiger, Utf8Metin(curl_multi_strerror(k)), a.Durum, true};
        if (calisan == 0)
            break;
        auto bekle = std::chrono::milliseconds(1000);
        // With a limit of 30000 ms and 29600 ms of silence the wait is min(1000, 400) = 400 ms, so
        // the loop wakes at the deadline. The callbacks that move data restart SonEtkinlik, so the
        // limit is on silence and not on the total duration: a slow but steady download may take
        // longer. A limit of 0 or less turns the check off.
        if (a.Baglandi && AAyarlar.YanitZamanAsimiMs > 0) {
            const auto gecen =
                std::chrono::duration_cast<std::chrono::milliseconds>(Saat::now() - a.SonEtkinlik);
            if (gecen >= yanitSiniri) {
                yanitZamanAsimi = true;
                break;
            }
            bekle = std::min(bekle, yanitSiniri - gecen);
        }
        // Returns early when a socket has something to do; the lower bound of 1 ms keeps the loop
        // from spinning on a zero wait.
        k = curl_multi_poll(aktarim.Coklu(), nullptr, 0,
                            static_cast<int>(std::max<long long>(bekle.count(), 1)), nullptr);
        if (k != CURLM_OK)
            return THttpHata{THttpHataTuru::htDiger, Utf8Metin(curl_multi_strerror(k)), a.Durum, true};
    }

    long durum = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &durum);
    // The transfer is still unfinished at this point, so there is no completion message to read;
    // aktarim's destructor drops it.
    if (yanitZamanAsimi)
        return THttpHata{THttpHataTuru::htYanitZamanAsimi,
                         QStringLiteral("yanit zaman asimi (%1 ms)").arg(AAyarlar.YanitZamanAsimiMs),
                         static_cast<int>(durum), true};

    CURLcode kod = CURLE_OK;
    int kalan = 0;
    while (CURLMsg* m = curl_multi_info_read(aktarim.Coklu(), &kalan))
        if (m->msg == CURLMSG_DONE)
            kod = m->data.result;

    // Success is judged before Red: a refused address leaves Red set, yet libcurl may have gone on
    // to connect to another address of the same host.
    if (kod == CURLE_OK) {
        THttpYanit yanit;
        yanit.Durum = static_cast<int>(durum);
        yanit.Govde = std::move(a.Govde);
        yanit.Basliklar = std::move(a.Basliklar);
        char* son = nullptr;
        if (curl_easy_getinfo(e, CURLINFO_EFFECTIVE_URL, &son) == CURLE_OK && son)
            yanit.SonUrl = Utf8Metin(son);
        long yonlendirme = 0;
        curl_easy_getinfo(e, CURLINFO_REDIRECT_COUNT, &yonlendirme);
        yanit.YonlendirmeSayisi = static_cast<int>(yonlendirme);
        return yanit;
    }

    // When a callback stopped the transfer, libcurl's code merely says that writing or connecting
    // failed, so the recorded reason is returned with the status added.
    if (a.Red) {
        THttpHata h = *a.Red;
        h.Durum = static_cast<int>(durum);
        return h;
    }
    const QString curlMetni =
        SorgusuzMetin(Utf8Metin(hataTamponu[0] ? std::string_view(hataTamponu) : curl_easy_strerror(kod)));
    THttpHata h{THttpHataTuru::htDiger, curlMetni, static_cast<int>(durum), true};
    if (kod == CURLE_OPERATION_TIMEDOUT) {
        // No overall time limit is set, so libcurl times out only while connecting.
        h.Tur = THttpHataTuru::htBaglantiZamanAsimi;
        h.Metin = QStringLiteral("baglanti zaman asimi (%1 ms)").arg(AAyarlar.BaglantiZamanAsimiMs);
    } else if (kod == CURLE_TOO_MANY_REDIRECTS) {
        h.Tur = THttpHataTuru::htYonlendirme;
        h.Metin = QStringLiteral("yonlendirme siniri asildi (en fazla %1)").arg(sinir);
    } else if (kod == CURLE_COULDNT_RESOLVE_HOST || kod == CURLE_COULDNT_CONNECT ||
               kod == CURLE_COULDNT_RESOLVE_PROXY) {
        h.Tur = THttpHataTuru::htBaglanti;
    } else if (TlsHatasi(kod)) {
        h.Tur = THttpHataTuru::htTls;
        h.Metin = QStringLiteral("TLS hatasi: ") + curlMetni;
    } else if (kod == CURLE_UNSUPPORTED_PROTOCOL || kod == CURLE_URL_MALFORMAT) {
        h.Tur = THttpHataTuru::htGecersiz;
    }
    return h;
}

} // namespace

// Gives code that works with libcurl outside GonderIc, such as DosyaIndir, the same one-time
// set-up, including OpenSSL's start without its exit handler.
void HttpHazirla() {
    CurlHazir();
}

// A repeated header gives its first value, a missing one a null string.
QString THttpYanit::Baslik(const QString& AAd) const {
    for (const auto& [ad, deger] : Basliklar)
        if (ad.compare(AAd, Qt::CaseInsensitive) == 0)
            return deger;
    return {};
}

THttpIstemci::THttpIstemci() {
    FAyarlar.CaDosyasi = YerlesikAyarlar().CaDosyasi;
}

THttpSonuc THttpIstemci::Head(const QString& AUrl, const THttpBasliklar& ABasliklar) const {
    return Gonder(THttpYontem::hyHead, AUrl, {}, ABasliklar);
}

THttpSonuc THttpIstemci::Get(const QString& AUrl, const THttpBasliklar& ABasliklar) const {
    return Gonder(THttpYontem::hyGet, AUrl, {}, ABasliklar);
}

THttpSonuc THttpIstemci::Put(const QString& AUrl, const QByteArray& AGovde,
                             const THttpBasliklar& ABasliklar) const {
    return Gonder(THttpYontem::hyPut, AUrl, AGovde, ABasliklar);
}

THttpSonuc THttpIstemci::Post(const QString& AUrl, const QByteArray& AGovde,
                              const THttpBasliklar& ABasliklar) const {
    return Gonder(THttpYontem::hyPost, AUrl, AGovde, ABasliklar);
}

THttpSonuc THttpIstemci::Gonder(THttpYontem AYontem, const QString& AUrl, const QByteArray& AGovde,
                                const THttpBasliklar& ABasliklar) const {
    // Exceptions from GonderIc become errors here, the std::bad_alloc of the header list included.
    // An exception does not tell how far the request got, so the last flag is true, as if it had
    // gone out.
    try {
        return GonderIc(FAyarlar, AYontem, AUrl, AGovde, ABasliklar);
    } catch (const std::exception& e) {
        return THttpHata{THttpHataTuru::htDiger, QStringLiteral("HTTP istemci hatasi: ") + HataMetni(e), 0,
                         true};
    } catch (...) {
        return THttpHata{THttpHataTuru::htDiger, QStringLiteral("HTTP istemci hatasi"), 0, true};
    }
}

// Judges the text alone, without a lookup, so the address has to be checked again when a socket is
// opened. The square brackets that URLs put around an IPv6 host are removed first.
bool YerelHostMu(const QString& AHost) {
    QStringView h(AHost);
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']')
        h = h.mid(1, h.size() - 2);
    if (h.isEmpty() || std::any_of(h.begin(), h.end(), [](QChar c) { return c.unicode() > 127; }))
        return false;
    if (h.contains(':'))
        return Ipv6DonguMu(h);
    int ipv4[4];
    if (Ipv4Parcalari(h, ipv4))
        return ipv4[0] == 127;
    const QString kucuk = h.toString().toLower();
    if (kucuk == QLatin1String("localhost"))
        return true;
    if (!kucuk.endsWith(QLatin1String(".localhost")))
        return false;
    // Drops the 10 characters of ".localhost": "app.localhost" (13) leaves "app" and passes, while
    // ".localhost" and "a..localhost" leave an empty label and do not.
    const QStringView onu = QStringView(kucuk).left(kucuk.size() - 10);
    const auto etiketler = onu.split('.');
    return std::none_of(etiketler.begin(), etiketler.end(), [](QStringView e) { return e.isEmpty(); });
}

bool YalnizYerelKipi() {
    // The exact text 1 switches the mode on; "true" or "01" does not.
    return platform::Ortam("NUVRA_YALNIZ_YEREL") == QLatin1String("1");
}

} // namespace nuvra
