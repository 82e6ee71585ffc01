#pragma once
// Bringing the messaging view back after its home server returns. A page that lost its server may never
// find it again by itself (a client that gave up, a sign-in that failed while the server was away). Once
// the server monitor has seen the server come back, the page's liveness stamp is watched: when it is still
// older than a minute a minute after the return, the view is reloaded; the same once a minute while the
// stamp stays stale and the server answers, at most five times; then the offline screen with its button.
// A stamp younger than a minute ends the watch.
//
// Ticks are 64-bit milliseconds of the time seam. Pure; any thread.

#include <cstdint>

namespace nuvra {

inline constexpr std::int64_t kMesajBayatMs = 60000;      // a stamp older than this: the page is silent
inline constexpr std::uint64_t kMesajDenemeAraMs = 60000; // from the return to the first reload, and between
inline constexpr int kMesajDenemeSiniri = 5;              // reloads before the offline screen

struct TMesajGeriGetirme {
    bool Izleniyor = false;          // the server came back and the page has not shown life since
    std::uint64_t DonusTick = 0;     // when the server came back
    std::uint64_t SonDenemeTick = 0; // the last reload, 0 = none since the return
    int Deneme = 0;                  // reloads since the return
};

enum class TMesajGeriEylemi {
    Yok,          // nothing now
    Yenile,       // reload the messaging view
    OfflineEkran, // give up: the offline screen, whose button and recovery poll take over
    Geldi,        // the page talks to its server again: the watch ends
};

// The server monitor saw the server come back at ASimdi: the watch starts (again) from zero.
void MesajGeriGetirmeBaslat(TMesajGeriGetirme& AD, std::uint64_t ASimdi);

// One look at the page. ADamgaYasMs: the liveness stamp's age now, -1 when there is no usable reading;
// ASunucuCevapVerdi: the monitor's last probe got an HTTP answer from the server (any status).
TMesajGeriEylemi MesajGeriGetirmeKarari(TMesajGeriGetirme& AD, std::uint64_t ASimdi, std::int64_t ADamgaYasMs,
                                        bool ASunucuCevapVerdi);

} // namespace nuvra
