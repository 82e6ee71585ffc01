/*
 * Downloads one https URL into a file, hashing the bytes with SHA-256 on the way. DosyaIndir
 * checks the limit, the URL and the trust store before it touches the disk, then opens the target
 * and runs TekIstek once per hop, checking each redirect target itself before the next request.
 * One TYazim travels through the hops and is what the libcurl callbacks work on: it holds the file
 * descriptor, the digest, the byte counts and the first reason for a refusal. Once the file is
 * open, results pass through the bitir lambda, which keeps the file only for a completed 200.
 */
#include "services/HttpDosyaIndirme.h"

#include "base/HataKorumasi.h"
#include "base/Utf8.h"
#include "platform/DosyaYazici.h"
#include "services/GuvenDeposu.h"

#include <QFile>

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace nuvra {

namespace {

// What a non-200 answer may carry before it is cut: an error page, never a download.
constexpr std::int64_t kHataGovdesiSiniri = 64 * 1024;

struct TKolaySil {
    void operator()(CURL* A) const { curl_easy_cleanup(A); }
};
struct TUrlSil {
    void operator()(CURLU* A) const { curl_url_cleanup(A); }
};
struct TOzetSil {
    void operator()(EVP_MD_CTX* A) const { EVP_MD_CTX_free(A); }
};

THttpHata Once(THttpHataTuru ATur, const QString& AMetin) {
    return THttpHata{ATur, AMetin, 0, false};
}

std::string Parca(CURLU* AUrl, CURLUPart AParca) {
    char* d = nullptr;
    std::string s;
    if (curl_url_get(AUrl, AParca, &d, 0) == CURLUE_OK && d)
        s = d;
    curl_free(d);
    return s;
}

// The scheme and host rules, for the first URL and for every redirect target before it is followed.
std::optional<THttpHata> UrlDenetimi(const std::string& AUrl, bool AYalnizYerel, bool AAgKullanildi) {
    std::unique_ptr<CURLU, TUrlSil> u(curl_url());
    // CURLU_NON_SUPPORT_SCHEME lets the parser accept schemes libcurl does not know, so they reach
    // the https test below and are refused by name rather than as an invalid URL.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, AUrl.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return THttpHata{THttpHataTuru::htGecersiz, QStringLiteral("gecersiz URL"), 0, AAgKullanildi};
    std::string scheme = Parca(u.get(), CURLUPART_SCHEME);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const QString host = Utf8Metin(Parca(u.get(), CURLUPART_HOST));
    if (scheme != "https")
        return THttpHata{
            THttpHataTuru::htGecersiz,
            QStringLiteral("yalniz https: '%1' adresine %2 istegi gonderilmedi").arg(host, Utf8Metin(scheme)),
            0, AAgKullanildi};
    // This looks at the name alone, before any DNS lookup; SoketAc later checks the address the
    // name resolved to, so a local-looking name that points elsewhere still gets no connection.
    if (AYalnizYerel && !YerelHostMu(host))
        return THttpHata{
            THttpHataTuru::htYerelDegil,
            QStringLiteral("yalniz yerel ag: '%1' yerel bir adres degil, istek gonderilmedi").arg(host), 0,
            AAgKullanildi};
    return std::nullopt;
}

// State for the callbacks. Kolay is set anew by each TekIstek and is valid only while that call
// runs; Ozet, Ilerleme and Depo are borrowed from DosyaIndir. Yazilan and the digest carry on
// across hops without a reset, because the bytes of a non-200 answer reach neither.
struct TYazim {
    CURL* Kolay = nullptr;
    int Dosya = -1;
    platform::TDosyaYazmaCagrilari Cagrilar = platform::DosyaYazmaCagrilari();
    int YazmaHatasi = 0; // errno of a failed write
    EVP_MD_CTX* Ozet = nullptr;
    std::int64_t Sinir = 0;
    std::int64_t Yazilan = 0;
    std::int64_t Atilan = 0;
    bool YalnizYerel = false;
    const THttpIlerleme* Ilerleme = nullptr;
    X509_STORE* Depo = nullptr;
    std::optional<THttpHata> Red;

    void Reddet(THttpHataTuru ATur, const QString& AMetin) {
        // The first reason is kept. A callback that stops the transfer makes libcurl report a
        // general write or connect error of its own, and TekIstek returns Red in its place.
        if (!Red)
            Red = THttpHata{ATur, AMetin, 0, true};
    }
};

size_t Yaz(char* AVeri, size_t ABoy, size_t AAdet, void* AKullanici) {
    auto* y = static_cast<TYazim*>(AKullanici);
    const size_t n = ABoy * AAdet;
    long durum = 0;
    curl_easy_getinfo(y->Kolay, CURLINFO_RESPONSE_CODE, &durum);
    if (durum != 200) {
        // Redirect and error bodies are not the download.
        y->Atilan += static_cast<std::int64_t>(n);
        if (y->Atilan > kHataGovdesiSiniri) {
            y->Reddet(THttpHataTuru::htIptal, QStringLiteral("hata govdesi siniri asildi"));
            return 0;
        }
        return n;
    }
    // Tested before anything is written, so the file cannot grow beyond Sinir. With Sinir 1000 and
    // 900 bytes written, a block of 100 is accepted and one of 101 is refused whole.
    if (y->Yazilan + static_cast<std::int64_t>(n) > y->Sinir) {
        y->Reddet(THttpHataTuru::htIptal, QStringLiteral("govde siniri asildi (%1 bayt)").arg(y->Sinir));
        return 0;
    }
    EVP_DigestUpdate(y->Ozet, AVeri, n);
    size_t yazildi = 0;
    // A write may take just part of the block: of 16384 bytes the first call may store 10000, and
    // the next continues at offset 10000 with the remaining 6384. An interrupted call is repeated;
    // a return of 0 sets no errno, so it is treated as a full disk instead of being retried
    // without end.
    while (yazildi < n) {
        const ssize_t k = y->Cagrilar.Yaz(y->Dosya, AVeri + yazildi, n - yazildi);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0) {
            y->YazmaHatasi = k < 0 ? errno : ENOSPC;
            const QString neden = QString::fromLocal8Bit(std::strerror(y->YazmaHatasi));
            y->Reddet(THttpHataTuru::htDiger,
                      QLatin1String(kYazmaHatasiOneki) +
                          (y->YazmaHatasi == ENOSPC ? QStringLiteral("disk dolu (") + neden + u')' : neden));
            return 0;
        }
        yazildi += static_cast<size_t>(k);
    }
    y->Yazilan += static_cast<std::int64_t>(n);
    if (y->Ilerleme && *y->Ilerleme) {
        curl_off_t toplam = -1;
        if (curl_easy_getinfo(y->Kolay, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &toplam) != CURLE_OK)
            toplam = -1;
        // Starts as false so that a progress callback that does not return normally counts as a
        // cancel.
        bool devam = false;
        Korumali(QStringLiteral("[HTTP] indirme ilerlemesi hata: "),
                 [&] { devam = (*y->Ilerleme)(static_cast<std::int64_t>(toplam), y->Yazilan); });
        if (!devam) {
            y->Reddet(THttpHataTuru::htIptal, QStringLiteral("aktarim iptal edildi"));
            return 0;
        }
    }
    return n;
}

// Judges the numeric address by the same rule as host names: the 127 block and ::1 are local,
// while an IPv4-mapped IPv6 address is not, as its text holds a dot. Another address family is
// refused, with its number as the text.
bool AdresYerel(const sockaddr* AAdres, QString& AMetin) {
    char metin[INET6_ADDRSTRLEN] = {};
    if (AAdres->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(AAdres)->sin_addr, metin, sizeof metin);
    } else if (AAdres->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(AAdres)->sin6_addr, metin, sizeof metin);
    } else {
        AMetin = QStringLiteral("(aile %1)").arg(AAdres->sa_family);
        return false;
    }
    AMetin = QString::fromLatin1(metin);
    return YerelHostMu(AMetin);
}

// libcurl calls this for an address it is about to connect to. Returning CURL_SOCKET_BAD stops
// that connection before a packet leaves, and SOCK_CLOEXEC keeps the descriptor out of programs
// started meanwhile.
curl_socket_t SoketAc(void* AKullanici, curlsocktype, curl_sockaddr* AAdres) {
    auto* y = static_cast<TYazim*>(AKullanici);
    QString metin;
    if (y->YalnizYerel && !AdresYerel(&AAdres->addr, metin)) {
        y->Reddet(
            THttpHataTuru::htYerelDegil,
            QStringLiteral("yalniz yerel ag: yerel olmayan '%1' adresine baglanti reddedildi").arg(metin));
        return CURL_SOCKET_BAD;
    }
    return ::socket(AAdres->family, AAdres->socktype | SOCK_CLOEXEC, AAdres->protocol);
}

THttpHata CurlHatasi(CURLcode AKod, const char* ATampon, const THttpAyarlari& AAyarlar) {
    THttpHata h{THttpHataTuru::htDiger,
                Utf8Metin(ATampon && *ATampon ? std::string(ATampon) : std::string(curl_easy_strerror(AKod))),
                0, true};
    // libcurl's message may quote the URL, so the text from the first question mark on is dropped
    // to keep query values out of the error. indexOf gives -1 when there is none, and the text
    // stays whole.
    h.Metin = h.Metin.left(h.Metin.indexOf(QLatin1Char('?')) < 0 ? h.Metin.size()
                                                                 : h.Metin.indexOf(QLatin1Char('?')));
    switch (AKod) {
    case CURLE_OPERATION_TIMEDOUT:
        h.Tur = THttpHataTuru::htYanitZamanAsimi;
        h.Metin = QStringLiteral("zaman asimi (baglanti %1 ms, sessizlik %2 ms)")
                      .arg(AAyarlar.BaglantiZamanAsimiMs)
                      .arg(AAyarlar.YanitZamanAsimiMs);
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        h.Tur = THttpHataTuru::htBaglanti;
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        h.Tur = THttpHataTuru::htTls;
        h.Metin = QStringLiteral("TLS hatasi: ") + h.Metin;
        break;
    default:
        break;
    }
    return h;
}

// One request without following redirects; the redirect target, when there is one, in ASonraki.
std::variant<TDosyaIndirmeSonucu, THttpHata>
TekIstek(const std::string& AUrl, const TDosyaIndirmeIstegi& AIstek, TYazim& AYazim, std::string& ASonraki) {
    std::unique_ptr<CURL, TKolaySil> e(curl_easy_init());
    if (!e)
        return Once(THttpHataTuru::htDiger, QStringLiteral("libcurl tutamaci olusturulamadi"));
    char tampon[CURL_ERROR_SIZE] = {};
    const THttpAyarlari& ay = AIstek.Ayarlar;
    const std::string ajan = Utf8(ay.KullaniciAjani);
    AYazim.Kolay = e.get();
    CURL* k = e.get();
    curl_easy_setopt(k, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(k, CURLOPT_URL, AUrl.c_str());
    curl_easy_setopt(k, CURLOPT_PROTOCOLS_STR, "https");
    // Following is left off so that DosyaIndir sees the target first and can apply UrlDenetimi to
    // it.
    curl_easy_setopt(k, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(k, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(k, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ay.BaglantiZamanAsimiMs));
    if (ay.YanitZamanAsimiMs > 0) {
        // Silence: less than one byte a second for the whole response time-out.
        curl_easy_setopt(k, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // libcurl counts this in whole seconds, and 0 would switch the check off: 2500 ms becomes
        // 2 s, while 500 ms is raised to 1 s.
        curl_easy_setopt(k, CURLOPT_LOW_SPEED_TIME,
                         std::max(1L, static_cast<long>(ay.YanitZamanAsimiMs / 1000)));
    }
    curl_easy_setopt(k, CURLOPT_USERAGENT, ajan.c_str());
    CurlGuvenDeposunaBagla(k, &AYazim.Depo);
    if (AYazim.YalnizYerel)
        curl_easy_setopt(k, CURLOPT_PROXY, "");
    curl_easy_setopt(k, CURLOPT_ERRORBUFFER, tampon);
    curl_easy_setopt(k, CURLOPT_WRITEFUNCTION, Yaz);
    curl_easy_setopt(k, CURLOPT_WRITEDATA, &AYazim);
    curl_easy_setopt(k, CURLOPT_OPENSOCKETFUNCTION, SoketAc);
    curl_easy_setopt(k, CURLOPT_OPENSOCKETDATA, &AYazim);
    const CURLcode kod = curl_easy_perform(k);
    long durum = 0;
    curl_easy_getinfo(k, CURLINFO_RESPONSE_CODE, &durum);
    if (AYazim.Red) {
        THttpHata h = *AYazim.Red;
        h.Durum = static_cast<int>(durum);
        return h;
    }
    if (kod != CURLE_OK) {
        THttpHata h = CurlHatasi(kod, tampon, ay);
        h.Durum = static_cast<int>(durum);
        return h;
    }
    TDosyaIndirmeSonucu s;
    s.Durum = static_cast<int>(durum);
    s.SonUrl = Utf8Metin(AUrl);
    char* hedef = nullptr;
    // CURLINFO_REDIRECT_URL is already absolute, relative targets having been resolved by libcurl.
    // The string belongs to the handle, so it is copied before e is destroyed on return. A 3xx
    // without a target leaves ASonraki empty and becomes the final result.
    if (durum >= 300 && durum < 400 && curl_easy_getinfo(k, CURLINFO_REDIRECT_URL, &hedef) == CURLE_OK &&
        hedef)
        ASonraki = hedef;
    return s;
}

} // namespace

TDosyaIndirmeCevabi DosyaIndir(const TDosyaIndirmeIstegi& AIstek) {
    HttpHazirla();
    const bool yalnizYerel = AIstek.Ayarlar.YalnizYerel || YalnizYerelKipi();
    if (AIstek.EnFazlaBayt <= 0)
        return Once(THttpHataTuru::htGecersiz, QStringLiteral("indirme siniri yok"));
    std::string url = Utf8(AIstek.Url);
    if (auto h = UrlDenetimi(url, yalnizYerel, false))
        return *h;
    auto guven = GuvenDeposu(AIstek.Ayarlar.CaDosyasi);
    if (const QString* hata = std::get_if<QString>(&guven))
        return Once(THttpHataTuru::htTls, *hata);
    const TGuvenDeposuPtr depo = std::move(std::get<TGuvenDeposuPtr>(guven));

    const QByteArray yol = QFile::encodeName(AIstek.Hedef);
    // O_NOFOLLOW makes open fail when the last path component is a symbolic link, so the link's
    // target is not truncated. The checks above come first, so a request they refuse leaves an
    // existing file untouched.
    const int fd = ::open(yol.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Once(THttpHataTuru::htDiger,
                    QStringLiteral("dosya olusturulamadi: ") + QString::fromLocal8Bit(std::strerror(errno)));
    std::unique_ptr<EVP_MD_CTX, TOzetSil> ozet(EVP_MD_CTX_new());
    TYazim y;
    y.Dosya = fd;
    y.Ozet = ozet.get();
    y.Sinir = AIstek.EnFazlaBayt;
    y.YalnizYerel = yalnizYerel;
    y.Ilerleme = &AIstek.Ayarlar.Ilerleme;
    y.Depo = depo.get();

    // Ends a download once the file is open. A 200 counts only if both the sync and the close
    // succeed; otherwise it is turned into an error. For any outcome but a completed 200 the file
    // is unlinked.
    const auto bitir = [&](TDosyaIndirmeCevabi ACevap) -> TDosyaIndirmeCevabi {
        const bool tamam = std::holds_alternative<TDosyaIndirmeSonucu>(ACevap) &&
                           std::get<TDosyaIndirmeSonucu>(ACevap).Durum == 200;
        const bool kapandi = (!tamam || y.Cagrilar.Esitle(fd) == 0) && ::close(fd) == 0;
        if (tamam && !kapandi)
            ACevap = THttpHata{THttpHataTuru::htDiger, QStringLiteral("dosya kapatilamadi"), 200, true};
        if (!tamam || !kapandi)
            ::unlink(yol.constData());
        return ACevap;
    };
    if (!ozet || EVP_DigestInit_ex(ozet.get(), EVP_sha256(), nullptr) != 1)
        return bitir(Once(THttpHataTuru::htDiger, QStringLiteral("SHA-256 baslatilamadi")));

    const int sinir = std::max(AIstek.Ayarlar.YonlendirmeSiniri, 0);
    for (int yonlendirme = 0;; ++yonlendirme) {
        std::string sonraki;
        TDosyaIndirmeCevabi c = TekIstek(url, AIstek, y, sonraki);
        if (std::holds_alternative<THttpHata>(c) || sonraki.empty()) {
            if (auto* s = std::get_if<TDosyaIndirmeSonucu>(&c); s && s->Durum == 200) {
                unsigned char d[EVP_MAX_MD_SIZE];
                unsigned int n = 0;
                EVP_DigestFinal_ex(ozet.get(), d, &n);
                s->Sha256 = QByteArray(reinterpret_cast<const char*>(d), static_cast<qsizetype>(n));
                s->Bayt = y.Yazilan;
            }
            return bitir(std::move(c));
        }
        // With sinir 2 the requests run at yonlendirme 0, 1 and 2; a redirect in the third answer
        // is refused, so at most three requests go out. With sinir 0 the first redirect is already
        // an error.
        if (yonlendirme >= sinir)
            return bitir(THttpHata{THttpHataTuru::htYonlendirme,
                                   QStringLiteral("yonlendirme siniri asildi (en fazla %1)").arg(sinir),
                                   std::get<TDosyaIndirmeSonucu>(c).Durum, true});
        if (auto h = UrlDenetimi(sonraki, yalnizYerel, true)) {
            h->Metin = QStringLiteral("yonlendirme reddedildi: ") + h->Metin;
            return bitir(*h);
        }
        url = sonraki;
        // The allowance for discarded bytes applies to one answer, not to the whole chain.
        y.Atilan = 0;
    }
}

} // namespace nuvra
