#pragma once
// The development certificate authority and the server certificate of the local ecosystem, kept in the
// state folder: made on the first start and reused afterwards, so that a CA once trusted (NSS database,
// ca_dosyasi) stays valid across restarts. The server certificate is made again when it no longer names
// every host asked for, was not issued by the stored CA, or is about to expire.

#include <filesystem>
#include <string>
#include <vector>

namespace nuvra::devserver {

struct TSertifikaDosyalari {
    std::filesystem::path Ca;             // ca.pem: what clients trust
    std::filesystem::path Sunucu;         // sunucu.pem
    std::filesystem::path SunucuAnahtari; // sunucu.key (owner-only)
    bool CaYeni = false;                  // the CA was made by this call
    bool SunucuYeni = false;              // the server certificate was made by this call
};

// AAdlar: the DNS names of the server certificate, each written into it explicitly (no wildcard).
// Throws std::runtime_error when a file cannot be made.
TSertifikaDosyalari SertifikalariHazirla(const std::filesystem::path& AKlasor,
                                         const std::vector<std::string>& AAdlar);

} // namespace nuvra::devserver
