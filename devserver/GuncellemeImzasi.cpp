#include "GuncellemeImzasi.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvra::devserver {

namespace {

struct TAnahtarSil {
    void operator()(EVP_PKEY* A) const { EVP_PKEY_free(A); }
};
struct TDosyaKapat {
    void operator()(FILE* A) const { std::fclose(A); }
};

std::unique_ptr<EVP_PKEY, TAnahtarSil> gAnahtar;
std::string gAcik;

std::string Base64(const unsigned char* AVeri, std::size_t ABoy) {
    std::string s(4 * ((ABoy + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(s.data()), AVeri, static_cast<int>(ABoy));
    s.resize(static_cast<std::size_t>(n));
    return s;
}

} // namespace

void GuncellemeImzasiHazirla(const std::filesystem::path& ADurumKlasoru) {
    const std::filesystem::path pem = ADurumKlasoru / "guncelleme_imza.pem";
    if (std::unique_ptr<FILE, TDosyaKapat> f(std::fopen(pem.c_str(), "rb")); f)
        gAnahtar.reset(PEM_read_PrivateKey(f.get(), nullptr, nullptr, nullptr));
    if (!gAnahtar || EVP_PKEY_get_id(gAnahtar.get()) != EVP_PKEY_ED25519) {
        EVP_PKEY* yeni = nullptr;
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> c(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
        if (!c || EVP_PKEY_keygen_init(c.get()) != 1 || EVP_PKEY_keygen(c.get(), &yeni) != 1)
            throw std::runtime_error("guncelleme imza anahtari yapilamadi");
        gAnahtar.reset(yeni);
        const int fd = ::open(pem.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        std::unique_ptr<FILE, TDosyaKapat> f(fd >= 0 ? ::fdopen(fd, "wb") : nullptr);
        if (!f || PEM_write_PrivateKey(f.get(), gAnahtar.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
            throw std::runtime_error("guncelleme imza anahtari yazilamadi: " + pem.string());
    }
    unsigned char acik[32];
    std::size_t boy = sizeof acik;
    if (EVP_PKEY_get_raw_public_key(gAnahtar.get(), acik, &boy) != 1 || boy != sizeof acik)
        throw std::runtime_error("guncelleme imza anahtari okunamadi");
    gAcik = Base64(acik, boy);
    const std::filesystem::path metin = ADurumKlasoru / "guncelleme_imza_anahtari";
    std::unique_ptr<FILE, TDosyaKapat> f(std::fopen(metin.c_str(), "wb"));
    if (!f || std::fprintf(f.get(), "%s\n", gAcik.c_str()) < 0)
        throw std::runtime_error("acik anahtar yazilamadi: " + metin.string());
}

std::string GuncellemeImzala(const std::string& AVeri) {
    if (!gAnahtar)
        return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> c(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char imza[64];
    std::size_t boy = sizeof imza;
    if (!c || EVP_DigestSignInit(c.get(), nullptr, nullptr, nullptr, gAnahtar.get()) != 1 ||
        EVP_DigestSign(c.get(), imza, &boy, reinterpret_cast<const unsigned char*>(AVeri.data()),
                       AVeri.size()) != 1)
        return {};
    return Base64(imza, boy);
}

const std::string& GuncellemeAcikAnahtari() {
    return gAcik;
}

} // namespace nuvra::devserver
