#pragma once
// The run-time state of each host of the ecosystem, switched from outside through the control routes:
// stopped (every request is dropped without an answer, as a dead server would), slow (every answer is
// held back a number of milliseconds), one path cut (dropped like a stopped host), and a fixed HTTP status
// for every request (a front whose service is gone).
//
// Thread rules: every member may be called from any thread; one lock guards the table. Bekle blocks the
// calling server thread; Kapat wakes every waiter so the server can stop at once.

#include "Host.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace nuvra::devserver {

class THostDurumu {
public:
    // The longest delay the slow mode accepts: a forgotten slow host must not keep threads for long.
    static constexpr std::int64_t kEnUzunGecikmeMs = 120000;

    void Durdur(THost AHost, bool ADurduruldu);
    bool Durduruldu(THost AHost) const;
    // 0 ends the slow mode. Values are clamped to 0 .. kEnUzunGecikmeMs.
    void GecikmeAyarla(THost AHost, std::int64_t AMs);
    std::int64_t Gecikme(THost AHost) const;

    // Holds the caller for the host's delay as it stands now (a later change does not shorten a wait that
    // has begun); returns the delay applied, 0 at once when the host is not slow or Kapat has run.
    std::int64_t Bekle(THost AHost);
    // Ends every wait now and every later one at once.
    void Kapat();

    // A socket refresh asked for from outside: the home server's next answer to the messenger page carries
    // ASn, and the page then sends soket_tazele with it (as after a silence of that many seconds). Once.
    // One path of the host dropped as a stopped host drops everything (AYol empty: none).
    void YolKes(THost AHost, std::string AYol);
    bool YolKesik(THost AHost, const std::string& AYol) const;
    std::string KesikYol(THost AHost) const;
    // Every request of the host answered with this HTTP status (0: none), TLS and all else intact: a
    // front that answers while the service behind it is gone.
    void DurumKoduAyarla(THost AHost, int AKod);
    int DurumKodu(THost AHost) const;

    void SoketTazeleIste(int ASn);
    // Takes the pending request; -1 when there is none.
    int SoketTazeleAl();

private:
    struct TDurum {
        bool Durduruldu = false;
        std::int64_t GecikmeMs = 0;
        std::string KesikYol;
        int DurumKodu = 0;
    };

    // A copy of the host's state (the default for a host never switched), read under the lock.
    TDurum DurumAl(THost AHost) const;

    mutable std::mutex FKilit;
    std::condition_variable FUyandir;
    std::map<THost, TDurum> FDurumlar;
    bool FKapaniyor = false;
    int FSoketTazeleSn = -1;
};

} // namespace nuvra::devserver
