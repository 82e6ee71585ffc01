#pragma once
// The control routes of the local ecosystem, on its control host "kontrol.<domain>" (never stopped, never
// slowed, not counted), for test fixtures, benchmarks and a developer's shell:
//
//   GET  /durum                       ports and each host's state
//   POST /durdur?host=m               the host drops every request without an answer
//   POST /baslat?host=m               the host answers again
//   POST /yavas?host=m&ms=1500        every answer of the host waits 1500 ms (ms=0 ends it)
//   POST /kes?host=m&yol=/a/b         requests for that one path are dropped as by a stopped host (yol
//                                     empty ends it; one path per host)
//   POST /durum_kodu?host=m&kod=502   every request of the host is answered with that status, TLS intact
//                                     (kod 200..599; 0 ends it)
//   GET  /sayaclar                    requests per host, path and method since start or the last reset
//   POST /sayaclar/sifirla            resets the counters
//
// host: "ana" (or empty) for the bare domain, "m", "t", "s", "kim", a comma list of them, or "hepsi".
// Answers are JSON with "ok". A POST that carries Origin or Sec-Fetch-Site comes from a web page (curl and
// libcurl send neither) and is refused, so no page open in a browser can switch the hosts.
//
// Thread rules: Isle runs on the server's threads, several at once; the state it touches has its own locks.

#include "Host.h"
#include "HostDurumu.h"
#include "Httplib.h"
#include "IstekSayaci.h"

#include <atomic>
#include <string>

namespace nuvra::devserver {

class TKontrol {
public:
    TKontrol(std::string AAlan, THostDurumu& AHostlar, TIstekSayaci& ASayac);

    // The listening ports, for /durum: the ecosystem's and the unknown-CA listener's (0 when there is none).
    void PortlariAyarla(int AAna, int AYabanciCa);
    void Isle(const httplib::Request& AIstek, httplib::Response& AYanit);

private:
    nlohmann::ordered_json HostlarJson() const;

    std::string FAlan;
    THostDurumu& FHostlar;
    TIstekSayaci& FSayac;
    std::atomic<int> FAnaPort{0};
    std::atomic<int> FYabanciCaPort{0};
};

} // namespace nuvra::devserver
