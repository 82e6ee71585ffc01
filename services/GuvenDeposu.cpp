/*
 * Builds OpenSSL certificate stores and hands them to libcurl transfers. With no extra CA path,
 * GuvenDeposu gives out a reference to one process-wide system store; with a path, it compares the
 * file's stat data with that of the last file read and either shares the cached store or has
 * EkDepoKur build a new one. CurlGuvenDeposunaBagla then makes a transfer fetch its store through
 * a callback during the handshake. Callers hold their own reference, so replacing the cached store
 * does not disturb a transfer still using the old one.
 */
#include "services/GuvenDeposu.h"

#include "base/Utf8.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

namespace nuvra {

namespace {

std::atomic<std::uint64_t> GKurulum{0};

// The count is raised before the owning pointer is made, because that pointer's deleter drops one
// reference; without the increment the first request to finish would free the store under the
// others.
TGuvenDeposuPtr Paylas(X509_STORE* ADepo) {
    X509_STORE_up_ref(ADepo);
    return TGuvenDeposuPtr(ADepo);
}

// The places libcurl itself would load (its build-time bundle and directory), so that sharing the store
// changes nothing about whom a request trusts.
TGuvenDeposuPtr SistemDeposunuKur() {
    TGuvenDeposuPtr depo(X509_STORE_new());
    if (!depo)
        return depo;
    const char* dosya = nullptr;
    const char* klasor = nullptr;
    if (CURL* e = curl_easy_init()) {
        char* d = nullptr;
        char* k = nullptr;
        curl_easy_getinfo(e, CURLINFO_CAINFO, &d);
        curl_easy_getinfo(e, CURLINFO_CAPATH, &k);
        static const std::string kDosya = d ? d : "";
        static const std::string kKlasor = k ? k : "";
        dosya = kDosya.empty() ? nullptr : kDosya.c_str();
        klasor = kKlasor.empty() ? nullptr : kKlasor.c_str();
        curl_easy_cleanup(e);
    }
    if (dosya || klasor)
        X509_STORE_load_locations(depo.get(), dosya, klasor);
    else
        X509_STORE_set_default_paths(depo.get());
    ERR_clear_error(); // a missing directory leaves an error behind that a later handshake would report
    ++GKurulum;
    return depo;
}

X509_STORE* SistemDeposu() {
    static X509_STORE* const kDepo = SistemDeposunuKur().release(); // lives as long as the process
    return kDepo;
}

// What tells one state of the file from another. The status-change time is compared too, since a
// tool can rewrite a file and put its old size and modification time back. Boy stays -1 when stat
// failed, which keeps such a file out of the cache lookup.
struct TDosyaKimligi {
    dev_t Aygit = 0;
    ino_t Dugum = 0;
    off_t Boy = -1;
    timespec Degisme{};
    timespec Durum{};
    bool operator==(const TDosyaKimligi& A) const {
        return Aygit == A.Aygit && Dugum == A.Dugum && Boy == A.Boy && Degisme.tv_sec == A.Degisme.tv_sec &&
               Degisme.tv_nsec == A.Degisme.tv_nsec && Durum.tv_sec == A.Durum.tv_sec &&
               Durum.tv_nsec == A.Durum.tv_nsec;
    }
};

// The system store's certificates (shared, not parsed again) and those of the extra file.
std::variant<TGuvenDeposuPtr, QString> EkDepoKur(const QString& AYol) {
    BIO* bio = BIO_new_file(Utf8(AYol).c_str(), "r");
    if (!bio) {
        const int hata = errno;
        ERR_clear_error();
        return QStringLiteral("CA dosyasi okunamadi: ") + AYol + QStringLiteral(" (") +
               QString::fromLocal8Bit(std::strerror(hata)) + QLatin1Char(')');
    }
    TGuvenDeposuPtr depo(X509_STORE_new());
    int adet = 0;
    while (X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        // The store takes its own reference, hence the X509_free. adet counts even when depo is
        // null, so a lack of memory is not reported as a file without certificates.
        if (depo)
            X509_STORE_add_cert(depo.get(), x);
        X509_free(x);
        ++adet;
    }
    BIO_free(bio);
    ERR_clear_error(); // the reader ends on "no start line"; a duplicate is no fault either
    if (adet == 0)
        return QStringLiteral("CA dosyasinda sertifika yok: ") + AYol;
    if (!depo)
        return QStringLiteral("CA dosyasi okunamadi: ") + AYol + QStringLiteral(" (bellek yok)");
    X509_STORE* sistem = SistemDeposu();
    // Concurrent handshakes may add certificates to the shared store, so its object list is walked
    // under the store's own lock.
    if (sistem && X509_STORE_lock(sistem)) {
        STACK_OF(X509_OBJECT)* nesneler = X509_STORE_get0_objects(sistem);
        for (int i = 0; i < sk_X509_OBJECT_num(nesneler); ++i)
            if (X509* x = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(nesneler, i)))
                X509_STORE_add_cert(depo.get(), x);
        X509_STORE_unlock(sistem);
    }
    ERR_clear_error();
    ++GKurulum;
    return depo;
}

} // namespace

std::variant<TGuvenDeposuPtr, QString> GuvenDeposu(const QString& AEkCa) {
    if (AEkCa.isEmpty()) {
        X509_STORE* sistem = SistemDeposu();
        if (!sistem)
            return QStringLiteral("sistem sertifika deposu kurulamadi");
        return Paylas(sistem);
    }
    // The last extra file read, and when it is still the same file, its store.
    static std::mutex kilit;
    static QString sonYol;
    static TDosyaKimligi sonKimlik;
    static TGuvenDeposuPtr sonDepo;

    struct stat s {};
    TDosyaKimligi kimlik;
    // stat runs before the file is read: if the file changes in between, the cached identity is
    // the older one and the next request reads again. The lock is not held while reading, so two
    // threads may both build a store; the later one stays cached.
    if (::stat(Utf8(AEkCa).c_str(), &s) == 0)
        kimlik = {s.st_dev, s.st_ino, s.st_size, s.st_mtim, s.st_ctim};
    {
        std::lock_guard k(kilit);
        if (sonDepo && sonYol == AEkCa && kimlik.Boy >= 0 && kimlik == sonKimlik)
            return Paylas(sonDepo.get());
    }
    auto sonuc = EkDepoKur(AEkCa);
    if (auto* depo = std::get_if<TGuvenDeposuPtr>(&sonuc)) {
        std::lock_guard k(kilit);
        sonYol = AEkCa;
        sonKimlik = kimlik;
        sonDepo = Paylas(depo->get());
    }
    return sonuc;
}

std::uint64_t GuvenDeposuKurulumSayisi() {
    return GKurulum.load();
}

namespace {
CURLcode DepoyuBagla(CURL*, void* ABaglam, void* ADepo) {
    // ADepo is followed at handshake time, so it leads to the caller's variable, not to a copy;
    // set1 takes a separate reference for the SSL context.
    X509_STORE* depo = *static_cast<X509_STORE* const*>(ADepo);
    if (!depo)
        return CURLE_SSL_CACERT_BADFILE;
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ABaglam), depo);
    return CURLE_OK;
}
} // namespace

void CurlGuvenDeposunaBagla(CURL* AKolu, X509_STORE* const* ADepo) {
    curl_easy_setopt(AKolu, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(AKolu, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(AKolu, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(AKolu, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(AKolu, CURLOPT_SSL_CTX_FUNCTION, DepoyuBagla);
    curl_easy_setopt(AKolu, CURLOPT_SSL_CTX_DATA, ADepo);
}

} // namespace nuvra
