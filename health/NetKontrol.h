#pragma once
// The cached internet state's refresh and its reader (the state itself: health/NetDurumu.h).
//
// A pass probes the internet (InternetKontrolHam) and the identity endpoint on a detached worker and
// leaves its results in the shared state; readers answer from that state at once and never wait for a
// probe. All elapsed times are unsigned differences of 32-bit ticks, so a wrap of the counter is harmless.
//
// Thread rules: both functions are non-blocking and may be called from any thread.

#include "health/NetDurumu.h"

#include <cstdint>
#include <memory>

namespace nuvra {

// A pass this old is taken to hang (a stuck HTTP client): the next refresh starts a fresh one beside it.
inline constexpr std::uint32_t kNetKontrolAsiliMs = 15000;
// An "unreachable" older than this is not trusted: readers answer optimistically.
inline constexpr std::uint32_t kNetCacheBayatMs = 30000;

// Starts a probe pass unless one is running and younger than kNetKontrolAsiliMs.
void NetDurumTazele(const std::shared_ptr<TNetDurumu>& ADurum);

// The cached answer, read before the refresh it triggers: true when reachable or not yet measured; for
// "unreachable" false, unless no pass has finished for more than kNetCacheBayatMs (then a warning and true).
bool InternetVarMiHizli(const std::shared_ptr<TNetDurumu>& ADurum);

} // namespace nuvra
