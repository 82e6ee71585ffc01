/*
 * Encodes and decodes base64url text, draws random hex strings, and signs and checks HS256 tokens.
 * Signing joins the encoded header and payload with a dot, computes an HMAC over that text and
 * appends it encoded. Checking runs the same HMAC over the received text, and parses the JSON only
 * after the signatures agree. Bad tokens give an empty result, while a failing OpenSSL call when
 * signing or drawing random bytes throws.
 */
#include "Jwt.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace nuvra::devserver {

namespace {

constexpr char kAlfabe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Inverse of kAlfabe: 'A' is 0, 'a' 26, '0' 52. Other characters, among them '+', '/' and '=',
// give -1, which the decoder takes as invalid input.
int AlfabeDegeri(char AHarf) {
    if (AHarf >= 'A' && AHarf <= 'Z')
        return AHarf - 'A';
    if (AHarf >= 'a' && AHarf <= 'z')
        return AHarf - 'a' + 26;
    if (AHarf >= '0' && AHarf <= '9')
        return AHarf - '0' + 52;
    if (AHarf == '-')
        return 62;
    if (AHarf == '_')
        return 63;
    return -1;
}

std::string Hmac(std::string_view AAnahtar, std::string_view AVeri) {
    unsigned char ozet[EVP_MAX_MD_SIZE];
    unsigned int boy = 0;
    if (!HMAC(EVP_sha256(), AAnahtar.data(), static_cast<int>(AAnahtar.size()),
              reinterpret_cast<const unsigned char*>(AVeri.data()), AVeri.size(), ozet, &boy))
        throw std::runtime_error("HMAC hesaplanamadi");
    return std::string(reinterpret_cast<const char*>(ozet), boy);
}

} // namespace

std::string Base64UrlKodla(std::string_view AVeri) {
    std::string sonuc;
    // Rounds up to whole groups of four: 5 bytes reserve 8 characters, of which 7 are written
    // since there is no padding.
    sonuc.reserve((AVeri.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < AVeri.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(AVeri[i]) << 16) |
                           (static_cast<unsigned char>(AVeri[i + 1]) << 8) |
                           static_cast<unsigned char>(AVeri[i + 2]);
        sonuc += kAlfabe[(v >> 18) & 63];
        sonuc += kAlfabe[(v >> 12) & 63];
        sonuc += kAlfabe[(v >> 6) & 63];
        sonuc += kAlfabe[v & 63];
    }
    const std::size_t kalan = AVeri.size() - i;
    // One leftover byte gives two characters and two bytes give three. "Ma" is 0x4D61, split into
    // 19, 22 and 4, so "TWE".
    if (kalan > 0) {
        unsigned v = static_cast<unsigned char>(AVeri[i]) << 16;
        if (kalan == 2)
            v |= static_cast<unsigned char>(AVeri[i + 1]) << 8;
        sonuc += kAlfabe[(v >> 18) & 63];
        sonuc += kAlfabe[(v >> 12) & 63];
        if (kalan == 2)
            sonuc += kAlfabe[(v >> 6) & 63];
    }
    return sonuc;
}

std::optional<std::string> Base64UrlCoz(std::string_view AMetin) {
    while (!AMetin.empty() && AMetin.back() == '=')
        AMetin.remove_suffix(1);
    // A single character left after the groups of four carries 6 bits, too few for a byte, so no
    // encoder produces such a length.
    if (AMetin.size() % 4 == 1)
        return std::nullopt;
    std::string sonuc;
    unsigned birikim = 0;
    int bit = 0;
    for (char c : AMetin) {
        const int d = AlfabeDegeri(c);
        if (d < 0)
            return std::nullopt;
        birikim = (birikim << 6) | static_cast<unsigned>(d);
        bit += 6;
        // A byte is taken as soon as 8 bits have gathered, and bit counts those still waiting.
        // "TWE" brings 18 bits: two bytes come out and the last 2 bits are dropped.
        if (bit >= 8) {
            bit -= 8;
            sonuc += static_cast<char>((birikim >> bit) & 0xFF);
        }
    }
    return sonuc;
}

std::string RastgeleHex(std::size_t ABayt) {
    std::vector<unsigned char> bayt(ABayt);
    if (RAND_bytes(bayt.data(), static_cast<int>(bayt.size())) != 1)
        throw std::runtime_error("rastgele sayi uretilemedi");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string sonuc;
    sonuc.reserve(ABayt * 2);
    for (unsigned char b : bayt) {
        sonuc += kHex[b >> 4];
        sonuc += kHex[b & 15];
    }
    return sonuc;
}

std::string JwtImzala(std::string_view AYukJson, std::string_view AAnahtar) {
    const std::string govde =
        Base64UrlKodla(R"({"alg":"HS256","typ":"JWT"})") + "." + Base64UrlKodla(AYukJson);
    return govde + "." + Base64UrlKodla(Hmac(AAnahtar, govde));
}

std::optional<nlohmann::json> JwtDogrula(std::string_view AJwt, std::string_view AAnahtar,
                                         std::int64_t ASimdi) {
    try {
        const std::size_t n1 = AJwt.find('.');
        const std::size_t n2 = n1 == std::string_view::npos ? n1 : AJwt.find('.', n1 + 1);
        // Exactly two dots are required; a missing first dot carries npos over to n2 and ends here
        // too.
        if (n2 == std::string_view::npos || AJwt.find('.', n2 + 1) != std::string_view::npos)
            return std::nullopt;
        const std::string_view govde = AJwt.substr(0, n2);
        const std::optional<std::string> imza = Base64UrlCoz(AJwt.substr(n2 + 1));
        const std::string beklenen = Hmac(AAnahtar, govde);
        // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from
        // both buffers. Its running time does not depend on where they differ.
        if (!imza || imza->size() != beklenen.size() ||
            CRYPTO_memcmp(imza->data(), beklenen.data(), beklenen.size()) != 0)
            return std::nullopt;
        const std::optional<std::string> baslik = Base64UrlCoz(AJwt.substr(0, n1));
        const std::optional<std::string> yuk = Base64UrlCoz(AJwt.substr(n1 + 1, n2 - n1 - 1));
        if (!baslik || !yuk)
            return std::nullopt;
        const nlohmann::json b = nlohmann::json::parse(*baslik, nullptr, false);
        // value() throws when "alg" is present but not a string; the catch below turns that into
        // an empty result.
        if (!b.is_object() || b.value("alg", "") != "HS256")
            return std::nullopt;
        nlohmann::json y = nlohmann::json::parse(*yuk, nullptr, false);
        // A token whose "exp" equals ASimdi has already expired.
        if (!y.is_object() || !y.contains("exp") || !y["exp"].is_number_integer() ||
            y["exp"].get<std::int64_t>() <= ASimdi)
            return std::nullopt;
        return y;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace nuvra::devserver
