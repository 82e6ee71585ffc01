#include "Sertifika.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvra::devserver {

namespace {

struct AnahtarSil {
    void operator()(EVP_PKEY* A) const { EVP_PKEY_free(A); }
};
struct SertifikaSil {
    void operator()(X509* A) const { X509_free(A); }
};
using AnahtarPtr = std::unique_ptr<EVP_PKEY, AnahtarSil>;
using SertifikaPtr = std::unique_ptr<X509, SertifikaSil>;

constexpr long kGun = 86400L;
constexpr int kCaGun = 3650;
constexpr int kSunucuGun = 365;
// A certificate that ends within this many days is replaced at start.
constexpr int kYenilemePayiGun = 7;

void Gerekli(bool ATamam, const char* AAdim) {
    if (!ATamam)
        throw std::runtime_error(std::string("OpenSSL: ") + AAdim);
}

SertifikaPtr SertifikaOku(const std::filesystem::path& AYol) {
    FILE* f = std::fopen(AYol.c_str(), "r");
    if (!f)
        return nullptr;
    SertifikaPtr x(PEM_read_X509(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    return x;
}

AnahtarPtr AnahtarOku(const std::filesystem::path& AYol) {
    FILE* f = std::fopen(AYol.c_str(), "r");
    if (!f)
        return nullptr;
    AnahtarPtr k(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    return k;
}

// Written beside the target and renamed over it, so that a reader never sees half a file. Keys are
// private to the user from their first byte.
void PemYaz(const std::filesystem::path& AYol, X509* ASertifika, EVP_PKEY* AAnahtar) {
    const std::filesystem::path gecici = AYol.string() + ".yeni";
    const int fd = ::open(gecici.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, ASertifika ? 0644 : 0600);
    if (fd < 0)
        throw std::runtime_error("dosya acilamadi: " + gecici.string());
    if (!ASertifika)
        ::fchmod(fd, 0600);
    FILE* f = ::fdopen(fd, "w");
    if (!f) {
        ::close(fd);
        throw std::runtime_error("dosya acilamadi: " + gecici.string());
    }
    const bool tamam = ASertifika
                           ? PEM_write_X509(f, ASertifika) == 1
                           : PEM_write_PrivateKey(f, AAnahtar, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    const bool kapandi = std::fclose(f) == 0;
    if (!tamam || !kapandi)
        throw std::runtime_error("PEM yazilamadi: " + AYol.string());
    std::filesystem::rename(gecici, AYol);
}

AnahtarPtr AnahtarUret() {
    AnahtarPtr k(EVP_EC_gen("P-256"));
    Gerekli(k != nullptr, "anahtar uretilemedi");
    return k;
}

void UzantiEkle(X509* ASertifika, X509* AVeren, int ANid, const std::string& ADeger) {
    X509V3_CTX baglam;
    X509V3_set_ctx_nodb(&baglam);
    X509V3_set_ctx(&baglam, AVeren, ASertifika, nullptr, nullptr, 0);
    X509_EXTENSION* u = X509V3_EXT_nconf_nid(nullptr, &baglam, ANid, ADeger.c_str());
    Gerekli(u != nullptr, "uzanti olusturulamadi");
    const int tamam = X509_add_ext(ASertifika, u, -1);
    X509_EXTENSION_free(u);
    Gerekli(tamam == 1, "uzanti eklenemedi");
}

SertifikaPtr SertifikaKur(EVP_PKEY* AAnahtar, const std::string& ACn, X509* AVeren, int AGun) {
    SertifikaPtr x(X509_new());
    Gerekli(x != nullptr, "X509_new");
    Gerekli(X509_set_version(x.get(), 2) == 1, "surum");
    BIGNUM* seri = BN_new();
    const bool seriTamam = seri && BN_rand(seri, 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
                           BN_to_ASN1_INTEGER(seri, X509_get_serialNumber(x.get())) != nullptr;
    BN_free(seri);
    Gerekli(seriTamam, "seri numara");
    Gerekli(X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600) != nullptr &&
                X509_gmtime_adj(X509_getm_notAfter(x.get()), kGun * AGun) != nullptr,
            "gecerlilik");
    Gerekli(X509_set_pubkey(x.get(), AAnahtar) == 1, "acik anahtar");
    X509_NAME* ad = X509_get_subject_name(x.get());
    Gerekli(X509_NAME_add_entry_by_txt(ad, "O", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>("Nuvra yerel ekosistem"), -1,
                                       -1, 0) == 1 &&
                X509_NAME_add_entry_by_txt(ad, "CN", MBSTRING_ASC,
                                           reinterpret_cast<const unsigned char*>(ACn.c_str()), -1, -1,
                                           0) == 1,
            "ad");
    Gerekli(X509_set_issuer_name(x.get(), AVeren ? X509_get_subject_name(AVeren) : ad) == 1, "veren");
    return x;
}

// Still valid AGun days from now.
bool YeterinceGecerli(X509* ASertifika, int AGun) {
    std::time_t sinir = std::time(nullptr) + kGun * AGun;
    return X509_cmp_time(X509_get0_notAfter(ASertifika), &sinir) > 0 &&
           X509_cmp_current_time(X509_get0_notBefore(ASertifika)) < 0;
}

bool SunucuKullanilabilir(X509* ASunucu, EVP_PKEY* AAnahtar, X509* ACa,
                          const std::vector<std::string>& AAdlar) {
    if (!ASunucu || !AAnahtar || X509_check_private_key(ASunucu, AAnahtar) != 1)
        return false;
    EVP_PKEY* caAcik = X509_get0_pubkey(ACa);
    if (!caAcik || X509_verify(ASunucu, caAcik) != 1 || !YeterinceGecerli(ASunucu, kYenilemePayiGun))
        return false;
    for (const std::string& ad : AAdlar)
        if (X509_check_host(ASunucu, ad.c_str(), ad.size(), X509_CHECK_FLAG_NO_WILDCARDS, nullptr) != 1)
            return false;
    return true;
}

} // namespace

TSertifikaDosyalari SertifikalariHazirla(const std::filesystem::path& AKlasor,
                                         const std::vector<std::string>& AAdlar) {
    if (AAdlar.empty())
        throw std::runtime_error("sertifika icin ad yok");
    std::filesystem::create_directories(AKlasor);
    std::filesystem::permissions(AKlasor, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);

    TSertifikaDosyalari d;
    d.Ca = AKlasor / "ca.pem";
    const std::filesystem::path caAnahtarYolu = AKlasor / "ca.key";
    d.Sunucu = AKlasor / "sunucu.pem";
    d.SunucuAnahtari = AKlasor / "sunucu.key";

    SertifikaPtr ca = SertifikaOku(d.Ca);
    AnahtarPtr caAnahtari = AnahtarOku(caAnahtarYolu);
    if (!ca || !caAnahtari || X509_check_private_key(ca.get(), caAnahtari.get()) != 1 ||
        !YeterinceGecerli(ca.get(), 30)) {
        caAnahtari = AnahtarUret();
        ca = SertifikaKur(caAnahtari.get(), "Nuvra yerel gelistirme CA", nullptr, kCaGun);
        UzantiEkle(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        UzantiEkle(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
        UzantiEkle(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
        UzantiEkle(ca.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
        Gerekli(X509_sign(ca.get(), caAnahtari.get(), EVP_sha256()) > 0, "CA imzasi");
        PemYaz(caAnahtarYolu, nullptr, caAnahtari.get());
        PemYaz(d.Ca, ca.get(), nullptr);
        d.CaYeni = true;
    }

    SertifikaPtr sunucu = SertifikaOku(d.Sunucu);
    AnahtarPtr sunucuAnahtari = AnahtarOku(d.SunucuAnahtari);
    if (d.CaYeni || !SunucuKullanilabilir(sunucu.get(), sunucuAnahtari.get(), ca.get(), AAdlar)) {
        sunucuAnahtari = AnahtarUret();
        sunucu = SertifikaKur(sunucuAnahtari.get(), AAdlar.front(), ca.get(), kSunucuGun);
        std::string san;
        for (const std::string& ad : AAdlar)
            san += (san.empty() ? "DNS:" : ",DNS:") + ad;
        UzantiEkle(sunucu.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
        UzantiEkle(sunucu.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
        UzantiEkle(sunucu.get(), ca.get(), NID_ext_key_usage, "serverAuth");
        UzantiEkle(sunucu.get(), ca.get(), NID_subject_alt_name, san);
        UzantiEkle(sunucu.get(), ca.get(), NID_subject_key_identifier, "hash");
        UzantiEkle(sunucu.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
        Gerekli(X509_sign(sunucu.get(), caAnahtari.get(), EVP_sha256()) > 0, "sunucu imzasi");
        PemYaz(d.SunucuAnahtari, nullptr, sunucuAnahtari.get());
        PemYaz(d.Sunucu, sunucu.get(), nullptr);
        d.SunucuYeni = true;
    }
    return d;
}

} // namespace nuvra::devserver
