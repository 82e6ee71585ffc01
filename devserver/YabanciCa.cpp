/*
 * Makes a CA and a server certificate signed by it, both for 30 days; the CA's key and certificate
 * are locals freed on return, so the caller receives the server pair alone.
 */
#include "YabanciCa.h"

namespace nuvra::devserver {

TYabanciSertifika YabanciSertifikaYap(const std::vector<std::string>& AAdlar) {
    using namespace nuvra::sertifika;
    const std::string kurum = "Nuvra taninmayan test CA";
    const AnahtarPtr caAnahtari = AnahtarUret();
    const SertifikaPtr ca = CaKur(caAnahtari.get(), kurum, "Nuvra taninmayan test CA", 30);
    std::string san;
    // Names "a" and "b" give "DNS:a,DNS:b".
    for (const std::string& ad : AAdlar)
        san += (san.empty() ? "DNS:" : ",DNS:") + ad;
    TYabanciSertifika s;
    s.Anahtar = AnahtarUret();
    s.Sertifika =
        SunucuKur(s.Anahtar.get(), kurum, AAdlar.empty() ? std::string("localhost") : AAdlar.front(),
                  san.empty() ? std::string("DNS:localhost") : san, ca.get(), caAnahtari.get(), 30);
    return s;
}

} // namespace nuvra::devserver
