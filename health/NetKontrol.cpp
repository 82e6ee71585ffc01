/*
 * Keeps a shared reachability verdict fresh from detached workers, so that a caller gets its
 * answer without waiting for the network. An in-flight flag in that state holds back overlapping
 * passes, the start tick tells when a running pass may be replaced, and the finish tick tells a
 * reader how old the verdict is.
 */
#include "health/NetKontrol.h"

#include "app/uMatrixLogger.h"
#include "base/TekUcus.h"
#include "health/UrlYoklama.h"
#include "platform/Zaman.h"

namespace nuvra {

void NetDurumTazele(const std::shared_ptr<TNetDurumu>& ADurum) {
    if (!TekUcusAl(ADurum->FNetKontrolAktif)) {
        const std::uint32_t gecen = platform::Zaman().Tick32() - ADurum->FNetKontrolBasTick.load();
        // At 14999 ms the running pass is still respected; at 15000 ms it is replaced.
        if (gecen < kNetKontrolAsiliMs)
            return;
        // The hung worker is left alone; should it ever finish, its results still land.
        TMatrixLogger::Warning(
            QStringLiteral("[OT572i] net-kontrol thread 15sn+ asili - devralindi (hung TNetHTTPClient)"));
    }
    ADurum->FNetKontrolBasTick.store(platform::Zaman().Tick32());
    // The flag is lowered when the pass's step is gone.
    platform::Zaman().Isci([durum = ADurum, tutucu = TekUcusTutucusu(ADurum, ADurum->FNetKontrolAktif)] {
        TNetDurumu& d = *durum;
        // An exception from the probe leaves this false and is stored as 2, unreachable, never as
        // 0.
        bool net = false;
        try {
            net = InternetKontrolHam();
        } catch (...) {
        }
        d.FNetSonDurum.exchange(net ? 1 : 2);
        bool srv = false;
        try {
            srv = UrlCanliMi(KimlikYoklamaUrl(), 2500);
        } catch (...) {
        }
        d.FSrvSonDurum.exchange(srv ? 1 : 2);
        // Stamped after both probes, so the age counts from the end of the pass, not from the
        // moment the internet verdict was stored.
        d.FNetSonKontrolTick.store(platform::Zaman().Tick32());
    });
}

bool InternetVarMiHizli(const std::shared_ptr<TNetDurumu>& ADurum) {
    const std::int32_t onceki = ADurum->FNetSonDurum.load();
    try {
        NetDurumTazele(ADurum);
    } catch (...) {
    }
    if (onceki != 2)
        return true; // reachable, or optimistic before the first measurement
    const std::uint32_t yas = platform::Zaman().Tick32() - ADurum->FNetSonKontrolTick.load();
    // An unreachable verdict 30000 ms old still answers false, one of 30001 ms answers true.
    if (yas > kNetCacheBayatMs) {
        TMatrixLogger::Warning(QStringLiteral("[OT572i] net cache=YOK ama 30sn+ bayat - iyimser navigate"));
        return true;
    }
    return false;
}

} // namespace nuvra
