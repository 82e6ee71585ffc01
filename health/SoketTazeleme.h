#pragma once
// The socket-staleness check's state and probe URL. The state is held by shared_ptr: the detached worker
// that probes the home server may still write it after the window is gone.

#include <QString>

#include <atomic>
#include <cstdint>

namespace nuvra {

struct TSoketTazeleDurumu {
    // A check is running; changed only by compare-exchange and exchange.
    std::atomic<std::int32_t> FSoketTazeleAktif{0};
    // When a check last confirmed the server healthy and ordered the restart (0 = never).
    std::atomic<std::uint32_t> FSoketTazeleSonTick{0};
};

// How long after an ordered restart another check is refused, and the probe's time-out.
inline constexpr std::uint32_t kSoketTazeleBeklemeMs = 600000;
inline constexpr int kSoketTazeleYoklamaMs = 5000;

// The home server's version endpoint: AHomeServer, or "https://" + AVarsayilanHost when it is empty after
// trimming; "https://" in front of a value that does not begin with "http" (any case); trailing "/" removed;
// then "/_matrix/client/versions". A pure function.
QString SoketTazeleYoklamaUrl(const QString& AHomeServer, const QString& AVarsayilanHost);

} // namespace nuvra
