#pragma once
// The socket-staleness check's state and probe URL. The state is held by shared_ptr: the detached worker
// that probes the home server may still write it after the window is gone.

#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>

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

// The cooldown outlives the process that ordered the restart, so that a new copy cannot restart in a loop:
// the 64-bit tick of the last ordered restart (a monotonic clock that runs from the machine's start and is
// the same in every process) is kept in "soket_tazele.ini" in the per-user data folder.
QString SoketTazeleBeklemeDosyasi(const QString& AVeriKlasoru);
// The stamp in the file; none when the file or the key is missing or unreadable.
std::optional<std::uint64_t> SoketTazeleSonYenidenBaslatma(const QString& ADosya);
// Whether a restart ordered less than kSoketTazeleBeklemeMs before ASimdi is on file. A stamp later than
// ASimdi comes from before the machine restarted and does not count.
bool SoketTazeleBeklemedeMi(const QString& ADosya, std::uint64_t ASimdi);
// Keeps ASimdi as the last ordered restart. False (with AHata) when the file could not be written.
bool SoketTazeleYenidenBaslatmaKaydet(const QString& ADosya, std::uint64_t ASimdi, QString* AHata = nullptr);

} // namespace nuvra
