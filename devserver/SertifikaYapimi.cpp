/*
 * Builds and signs X.509 certificates with OpenSSL and writes them or their keys as PEM files. The
 * CA and server builders share one path: an unsigned certificate with names, serial and dates,
 * then the extensions, then the signature. The signature has to come last because it covers
 * everything before it. Each OpenSSL step is checked through Gerekli, which throws with the name
 * of the step.
 */
#include "SertifikaYapimi.h"

#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvra::sertifika {

namespace {

constexpr long kGun = 86400L;

void UzantiEkle(X509* ASertifika, X509* AVeren, int ANid, const std::string& ADeger) {
    X509V3_CTX baglam;
    X509V3_set_ctx_nodb(&baglam);
    // The context gives the extension code the subject and the issuer. "hash" needs the subject's
    // public key and "keyid" the issuer's key identifier.
    X509V3_set_ctx(&baglam, AVeren, ASertifika, nullptr, nullptr, 0);
    X509_EXTENSION* u = X509V3_EXT_nconf_nid(nullptr, &baglam, ANid, ADeger.c_str());
    Gerekli(u != nullptr, "uzanti olusturulamadi");
    const int tamam = X509_add_ext(ASertifika, u, -1);
    // X509_add_ext stores a copy, so this one is freed in both cases, and before the check below
    // can throw.
    X509_EXTENSION_free(u);
    Gerekli(tamam == 1, "uzanti eklenemedi");
}

// An unsigned certificate for AAnahtar, issued by AVeren (nullptr: by itself).
SertifikaPtr SertifikaKur(EVP_PKEY* AAnahtar, const std::string& AKurum, const std::string& ACn, X509* AVeren,
                          int AGun) {
    SertifikaPtr x(X509_new());
    Gerekli(x != nullptr, "X509_new");
    // The field counts from zero: 2 means version 3, the one that allows extensions.
    Gerekli(X509_set_version(x.get(), 2) == 1, "surum");
    BIGNUM* seri = BN_new();
    // 63 bits keep the serial positive and within 8 bytes.
    const bool seriTamam = seri && BN_rand(seri, 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
                           BN_to_ASN1_INTEGER(seri, X509_get_serialNumber(x.get())) != nullptr;
    // Freed before the check, which may throw; BN_free accepts null.
    BN_free(seri);
    Gerekli(seriTamam, "seri numara");
    // The start lies an hour back, so a client whose clock is slightly behind does not reject a
    // fresh certificate.
    Gerekli(X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600) != nullptr &&
                X509_gmtime_adj(X509_getm_notAfter(x.get()), kGun * AGun) != nullptr,
            "gecerlilik");
    Gerekli(X509_set_pubkey(x.get(), AAnahtar) == 1, "acik anahtar");
    X509_NAME* ad = X509_get_subject_name(x.get());
    Gerekli(
        X509_NAME_add_entry_by_txt(ad, "O", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(AKurum.c_str()), -1, -1, 0) == 1 &&
            X509_NAME_add_entry_by_txt(ad, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>(ACn.c_str()), -1, -1, 0) == 1,
        "ad");
    // Without an issuer the certificate's own subject name is used, which makes it self-issued.
    Gerekli(X509_set_issuer_name(x.get(), AVeren ? X509_get_subject_name(AVeren) : ad) == 1, "veren");
    return x;
}

void Imzala(X509* ASertifika, EVP_PKEY* AImzalayan) {
    // X509_sign returns the length of the signature, and 0 on failure.
    Gerekli(X509_sign(ASertifika, AImzalayan, EVP_sha256()) > 0, "imza");
}

} // namespace

void Gerekli(bool ATamam, const char* AAdim) {
    if (!ATamam)
        throw std::runtime_error(std::string("OpenSSL: ") + AAdim);
}

AnahtarPtr AnahtarUret() {
    AnahtarPtr k(EVP_EC_gen("P-256"));
    Gerekli(k != nullptr, "anahtar uretilemedi");
    return k;
}

SertifikaPtr CaKur(EVP_PKEY* AAnahtar, const std::string& AKurum, const std::string& ACn, int AGun) {
    SertifikaPtr ca = SertifikaKur(AAnahtar, AKurum, ACn, nullptr, AGun);
    // pathlen:0 lets this CA issue end certificates but no further CAs below it.
    UzantiEkle(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    UzantiEkle(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // Must come before the authority identifier: the CA is its own issuer, and "keyid:always"
    // reads the subject identifier already present in it.
    UzantiEkle(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    UzantiEkle(ca.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    Imzala(ca.get(), AAnahtar);
    return ca;
}

SertifikaPtr SunucuKur(EVP_PKEY* AAnahtar, const std::string& AKurum, const std::string& ACn,
                       const std::string& ASan, X509* ACa, EVP_PKEY* ACaAnahtari, int AGun) {
    SertifikaPtr x = SertifikaKur(AAnahtar, AKurum, ACn, ACa, AGun);
    UzantiEkle(x.get(), ACa, NID_basic_constraints, "critical,CA:FALSE");
    UzantiEkle(x.get(), ACa, NID_key_usage, "critical,digitalSignature");
    UzantiEkle(x.get(), ACa, NID_ext_key_usage, "serverAuth");
    // Clients match host names against this list, so the name in ACn has to be in ASan as well.
    UzantiEkle(x.get(), ACa, NID_subject_alt_name, ASan);
    UzantiEkle(x.get(), ACa, NID_subject_key_identifier, "hash");
    // Fails if ACa carries no subject key identifier; CaKur adds one.
    UzantiEkle(x.get(), ACa, NID_authority_key_identifier, "keyid:always");
    Imzala(x.get(), ACaAnahtari);
    return x;
}

// Writes the certificate if there is one, otherwise the private key, unencrypted. The content goes
// to a neighbouring ".yeni" file first, so a failed write leaves the file at AYol as it was.
void PemYaz(const std::filesystem::path& AYol, X509* ASertifika, EVP_PKEY* AAnahtar) {
    const std::filesystem::path gecici = AYol.string() + ".yeni";
    const int fd = ::open(gecici.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, ASertifika ? 0644 : 0600);
    if (fd < 0)
        throw std::runtime_error("dosya acilamadi: " + gecici.string());
    // The mode given to open counts only when the file is created. A ".yeni" file left from an
    // earlier run would keep its old permissions without this.
    if (!ASertifika)
        ::fchmod(fd, 0600);
    FILE* f = ::fdopen(fd, "w");
    // fdopen takes over the descriptor only on success, so here it still has to be closed by hand.
    if (!f) {
        ::close(fd);
        throw std::runtime_error("dosya acilamadi: " + gecici.string());
    }
    const bool tamam = ASertifika
                           ? PEM_write_X509(f, ASertifika) == 1
                           : PEM_write_PrivateKey(f, AAnahtar, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // Buffered data may reach the disk only at fclose, so its result counts as part of the write.
    // It runs even after a failed write, to release the file.
    const bool kapandi = std::fclose(f) == 0;
    if (!tamam || !kapandi)
        throw std::runtime_error("PEM yazilamadi: " + AYol.string());
    // Both paths are in the same folder, so the rename replaces the old file in one step and a
    // reader sees either the old or the new content.
    std::filesystem::rename(gecici, AYol);
}

} // namespace nuvra::sertifika
