/*
 * Loads the CA and the server certificate from the state folder and makes anew what is absent or
 * no longer fits. The CA is settled first, because the server certificate is checked against it
 * and signed with its key. A new CA therefore always brings a new server certificate. The flags in
 * the result tell the caller which of the two was replaced.
 */
#include "Sertifika.h"

#include "SertifikaYapimi.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace nuvra::devserver {

namespace {

using namespace nuvra::sertifika;

const std::string kKurum = "Nuvra yerel ekosistem";
constexpr long kGun = 86400L;
constexpr int kCaGun = 3650;
constexpr int kSunucuGun = 365;
// A certificate that ends within this many days is replaced at start.
constexpr int kYenilemePayiGun = 7;

// A file that cannot be opened and one that holds no readable certificate both give null, which
// the caller treats as a reason to make a new one.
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

// Still valid AGun days from now.
bool YeterinceGecerli(X509* ASertifika, int AGun) {
    // For 7 days the limit is now plus 604800 seconds. X509_cmp_time returns 0 on an error, so
    // with the strict comparisons below an unreadable date counts as not valid.
    std::time_t sinir = std::time(nullptr) + kGun * AGun;
    return X509_cmp_time(X509_get0_notAfter(ASertifika), &sinir) > 0 &&
           X509_cmp_current_time(X509_get0_notBefore(ASertifika)) < 0;
}

bool SunucuKullanilabilir(X509* ASunucu, EVP_PKEY* AAnahtar, X509* ACa,
                          const std::vector<std::string>& AAdlar) {
    if (!ASunucu || !AAnahtar || X509_check_private_key(ASunucu, AAnahtar) != 1)
        return false;
    // Verifying with the public key of the current CA rejects a certificate left over from an
    // earlier one, even if the names in it are the same.
    EVP_PKEY* caAcik = X509_get0_pubkey(ACa);
    if (!caAcik || X509_verify(ASunucu, caAcik) != 1 || !YeterinceGecerli(ASunucu, kYenilemePayiGun))
        return false;
    // Each name must match by itself, so adding a host to the list leads to a new certificate at
    // the next start.
    for (const std::string& ad : AAdlar)
        if (X509_check_host(ASunucu, ad.c_str(), ad.size(), X509_CHECK_FLAG_NO_WILDCARDS, nullptr) != 1)
            return false;
    return true;
}

} // namespace

TSertifikaDosyalari SertifikalariHazirla(const std::filesystem::path& AKlasor,
                                         const std::vector<std::string>& AAdlar) {
    // The first name becomes the common name further down, so the list must not be empty.
    if (AAdlar.empty())
        throw std::runtime_error("sertifika icin ad yok");
    std::filesystem::create_directories(AKlasor);
    // Limits the folder to its owner before a key is written into it, also when it existed with
    // wider permissions.
    std::filesystem::permissions(AKlasor, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);

    TSertifikaDosyalari d;
    d.Ca = AKlasor / "ca.pem";
    const std::filesystem::path caAnahtarYolu = AKlasor / "ca.key";
    d.Sunucu = AKlasor / "sunucu.pem";
    d.SunucuAnahtari = AKlasor / "sunucu.key";

    SertifikaPtr ca = SertifikaOku(d.Ca);
    AnahtarPtr caAnahtari = AnahtarOku(caAnahtarYolu);
    // The CA needs 30 days left, more than the server certificate, as replacing it means that
    // clients have to trust a new one.
    if (!ca || !caAnahtari || X509_check_private_key(ca.get(), caAnahtari.get()) != 1 ||
        !YeterinceGecerli(ca.get(), 30)) {
        caAnahtari = AnahtarUret();
        ca = CaKur(caAnahtari.get(), kKurum, "Nuvra yerel gelistirme CA", kCaGun);
        // The key is written before the certificate. If the program stops between the two, the
        // next start finds a pair that does not match, or no certificate, and makes both again.
        PemYaz(caAnahtarYolu, nullptr, caAnahtari.get());
        PemYaz(d.Ca, ca.get(), nullptr);
        d.CaYeni = true;
    }

    SertifikaPtr sunucu = SertifikaOku(d.Sunucu);
    AnahtarPtr sunucuAnahtari = AnahtarOku(d.SunucuAnahtari);
    if (d.CaYeni || !SunucuKullanilabilir(sunucu.get(), sunucuAnahtari.get(), ca.get(), AAdlar)) {
        sunucuAnahtari = AnahtarUret();
        // Builds the list in OpenSSL's syntax: names a and b give "DNS:a,DNS:b".
        std::string san;
        for (const std::string& ad : AAdlar)
            san += (san.empty() ? "DNS:" : ",DNS:") + ad;
        sunucu = SunucuKur(sunucuAnahtari.get(), kKurum, AAdlar.front(), san, ca.get(), caAnahtari.get(),
                           kSunucuGun);
        PemYaz(d.SunucuAnahtari, nullptr, sunucuAnahtari.get());
        PemYaz(d.Sunucu, sunucu.get(), nullptr);
        d.SunucuYeni = true;
    }
    return d;
}

} // namespace nuvra::devserver
