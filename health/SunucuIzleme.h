#pragma once
// The server monitor's logic: the page's liveness stamp and the probe of the home server.
//
// The messaging page keeps in window.__qzSonBasari the time of its last successful contact with the home
// server; a fresh stamp proves the server alive and lets the monitor skip its probe (at most
// kArdisikAtlamaSiniri times in a row). A probe counts consecutive failures while the internet is up and
// asks for a "down" notification after the third, and for a "back" one when the server answers again.
//
// Thread rules: the stamp functions are pure (any thread). SunucuYoklamasiYap blocks and runs on a worker
// thread only; one at a time (the caller holds FSunucuIzleAktif).

#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>

namespace nuvra {

inline constexpr std::int64_t kJsTemasEsikMs = 30000; // a stamp younger than this proves the server alive
inline constexpr int kArdisikAtlamaSiniri = 2;        // so at least every third tick probes
inline constexpr int kSunucuDownEsigi = 3;            // failures before the "down" notification
inline constexpr int kSunucuYoklamaTimeoutMs = 6000;
inline constexpr int kSunucuDusmeBildirimi = 9201;     // the notification that the server is down
inline constexpr int kSunucuGeriGeldiBildirimi = 9202; // ... and that it is back

// Asks the messaging page for its stamp's age in ms, or 'YOK' when it has none.
QString JsTemasDamgaBetigi();

// The page's answer: trimmed, one pair of double quotes then one pair of single quotes stripped; the age
// when the rest is a non-negative 64-bit integer (and no "YOK"), else nothing.
std::optional<std::int64_t> JsTemasCevabiCoz(const QString& ACevap);

// Whether a stamp read at tick ATick (0 = never), then AYasMs old, proves the server alive at tick ASimdi
// (64-bit ticks). AEfektifYasMs: the stamp's age now, -1 when there is no usable reading.
bool JsTemasDamgasiTazeMi(std::uint64_t ASimdi, std::uint64_t ATick, std::int64_t AYasMs,
                          std::int64_t& AEfektifYasMs);

// The state the probe worker writes; shared with it, since it may outlive the window.
struct TSunucuIzleDurumu {
    std::atomic<std::int32_t> FSunucuIzleAktif{0};  // a probe is running
    std::atomic<std::int32_t> FSunucuDownSayac{0};  // consecutive failures while the internet was up
    std::atomic<bool> FSunucuDownBildirildi{false}; // "down" shown, "back" not yet
    std::atomic<bool> FSunucuCevapVerdi{false};     // the last probe got an HTTP answer (any status)
};

struct TSunucuBildirimi {
    QString Baslik;
    QString Metin;
    int Id = 0;
};

// One probe of the home server (whose value is not empty): the internet through the two 204 endpoints,
// then the server's versions endpoint; updates the counters and writes the monitor's log lines. Returns
// the notification to show, if any.
std::optional<TSunucuBildirimi> SunucuYoklamasiYap(TSunucuIzleDurumu& ADurum, const QString& AHomeServer);

} // namespace nuvra
