#pragma once
// The hosts of the local ecosystem and their short names. Every request is told apart by its Host header
// (port stripped); the short names are what the control routes and the request counters use.

#include <array>
#include <optional>
#include <string>

namespace nuvra::devserver {

// Which host of the domain a request is for. hKontrol is the control host: it is never stopped, slowed or
// counted, and no page lives on it.
enum class THost { hAna, hM, hT, hS, hKim, hKontrol, hBilinmeyen };

// The hosts that serve the ecosystem (all but the control host), in a fixed order.
inline constexpr std::array<THost, 5> kEkosistemHostlari{THost::hAna, THost::hM, THost::hT, THost::hS,
                                                         THost::hKim};

// AHostBasligi: the Host header ("kim.nuvra.localhost:8443"); letter case and a port do not matter.
THost HostCoz(const std::string& AHostBasligi, const std::string& AAlan);

// "ana" (the bare domain), "m", "t", "s", "kim", "kontrol"; empty for hBilinmeyen.
std::string HostEtiketi(THost AHost);
// The other way round; also "" for the bare domain. Nothing for an unknown name.
std::optional<THost> EtiketHostu(const std::string& AEtiket);

} // namespace nuvra::devserver
