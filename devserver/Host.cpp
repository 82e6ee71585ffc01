/*
 * Turns a Host header into a THost and maps hosts to short labels and back. HostCoz first
 * normalises the header, then tries the foreign names and the bare domain as whole strings, and
 * leaves subdomains to EtiketHostu. Whatever matches nothing becomes hBilinmeyen.
 */
#include "Host.h"

#include <cctype>

namespace nuvra::devserver {

namespace {

std::string Kucuk(std::string AMetin) {
    for (char& c : AMetin)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return AMetin;
}

bool SonuBu(const std::string& AMetin, const std::string& ASon) {
    return AMetin.size() >= ASon.size() &&
           AMetin.compare(AMetin.size() - ASon.size(), ASon.size(), ASon) == 0;
}

} // namespace

// AAlan must be lowercase and without a port, since only the header is normalised. The port goes
// before the trailing dot, so "Kim.nuvra.localhost.:8443" becomes "kim.nuvra.localhost".
THost HostCoz(const std::string& AHostBasligi, const std::string& AAlan) {
    std::string h = Kucuk(AHostBasligi);
    if (!h.empty() && h.front() == '[')
        return THost::hBilinmeyen;
    if (const std::size_t iki = h.rfind(':'); iki != std::string::npos)
        h.erase(iki);
    if (!h.empty() && h.back() == '.')
        h.pop_back();
    if (h == kYabanciAlan)
        return THost::hYabanci;
    if (h == std::string("kim.") + kYabanciAlan)
        return THost::hYabanciKim;
    if (h == AAlan)
        return THost::hAna;
    // The leading dot keeps "xnuvra.localhost" from passing as a subdomain.
    if (!SonuBu(h, "." + AAlan))
        return THost::hBilinmeyen;
    const std::optional<THost> host = EtiketHostu(h.substr(0, h.size() - AAlan.size() - 1));
    // The labels "" and "ana" both give hAna, but the main host answers only to the bare domain.
    return host && *host != THost::hAna ? *host : THost::hBilinmeyen;
}

std::string HostEtiketi(THost AHost) {
    switch (AHost) {
    case THost::hAna:
        return "ana";
    case THost::hM:
        return "m";
    case THost::hT:
        return "t";
    case THost::hS:
        return "s";
    case THost::hKim:
        return "kim";
    case THost::hKontrol:
        return "kontrol";
    case THost::hYabanci:
        return "yabanci";
    case THost::hYabanciKim:
        return "yabanci-kim";
    case THost::hBilinmeyen:
        break;
    }
    return {};
}

std::optional<THost> EtiketHostu(const std::string& AEtiket) {
    if (AEtiket.empty())
        return THost::hAna;
    // The foreign hosts are left out, so their labels give nothing here.
    for (THost h : {THost::hAna, THost::hM, THost::hT, THost::hS, THost::hKim, THost::hKontrol})
        if (AEtiket == HostEtiketi(h))
            return h;
    return std::nullopt;
}

} // namespace nuvra::devserver
