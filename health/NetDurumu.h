#pragma once
// The cached internet state: what the last background probe pass found, readable at once from any thread.
// Held by shared_ptr, since a detached probe worker may still write it after the window is gone.
//
// States: 0 = not yet measured since start, 1 = reachable, 2 = unreachable.

#include <atomic>
#include <cstdint>

namespace nuvra {

struct TNetDurumu {
    std::atomic<std::int32_t> FNetSonDurum{0};        // the internet
    std::atomic<std::int32_t> FSrvSonDurum{0};        // the identity server (no decision reads it)
    std::atomic<std::uint32_t> FNetSonKontrolTick{0}; // when the last pass finished
    std::atomic<std::int32_t> FNetKontrolAktif{0};    // a pass is running
    std::atomic<std::uint32_t> FNetKontrolBasTick{0}; // when the running pass started
};

} // namespace nuvra
