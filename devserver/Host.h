#pragma once
// The hosts of the local ecosystem and their short names. Every request is told apart by its Host header
// (port stripped); the short names are what the control routes and the request counters use.

#include <array>
#include <optional>
#include <string>

namespace nuvra::devserver {

// Which host of the domain a request is for. hKontrol is the control host: it is never stopped, slowed or
// counted, and no page lives on it. hYabanci and hYabanciKim are no hosts of the ecosystem: the bare
// foreign domain (kYabanciAlan, a site of someone else) and its "kim." host (a look-alike of the identity
// host); they are counted, never stopped or slowed.
enum class THost { hAna, hM, hT, hS, hKim, hKontrol, hYabanci, hYabanciKim, hBilinmeyen };

// The foreign domain served beside the ecosystem's, on the same listeners: a *.localhost name, so that it
// resolves to loopback like the ecosystem's own.
inline constexpr const char* kYabanciAlan = "yabanci.localhost";

// The hosts that serve the ecosystem (all but the control host), in a fixed order.
inline constexpr std::array<THost, 5> kEkosistemHostlari{THost::hAna, THost::hM, THost::hT, THost::hS,
                                                         THost::hKim};

// AHostBasligi: the Host header ("kim.nuvra.localhost:8443"); letter case and a port do not matter.
THost HostCoz(const std::string& AHostBasligi, const std::string& AAlan);

// The foreign hosts, counted like the ecosystem's.
inline constexpr std::array<THost, 2> kYabanciHostlar{THost::hYabanci, THost::hYabanciKim};

// "ana" (the bare domain), "m", "t", "s", "kim", "kontrol", "yabanci", "yabanci-kim"; empty for hBilinmeyen.
std::string HostEtiketi(THost AHost);
// The other way round; also "" for the bare domain. Nothing for an unknown name.
std::optional<THost> EtiketHostu(const std::string& AEtiket);

} // namespace nuvra::devserver
