#include "health/NetKontrol.h"

#include "app/uMatrixLogger.h"
#include "health/UrlYoklama.h"
#include "platform/Zaman.h"

namespace nuvra {

namespace {

// Lowers the running flag when the pass's step is gone: after it ran (whatever way it left) or when it
// never ran because its thread could not start.
struct TNetBayrakBirakici {
    explicit TNetBayrakBirakici(std::shared_ptr<TNetDurumu> ADurum) : Durum(std::move(ADurum)) {}
    TNetBayrakBirakici(const TNetBayrakBirakici&) = delete;
    TNetBayrakBirakici& operator=(const TNetBayrakBirakici&) = delete;
    ~TNetBayrakBirakici() { Durum->FNetKontrolAktif.store(0); }
    const std::shared_ptr<TNetDurumu> Durum;
};

} // namespace

void NetDurumTazele(const std::shared_ptr<TNetDurumu>& ADurum) {
    std::int32_t bos = 0;
    if (!ADurum->FNetKontrolAktif.compare_exchange_strong(bos, 1)) {
        const std::uint32_t gecen = platform::Zaman().Tick32() - ADurum->FNetKontrolBasTick.load();
        if (gecen < kNetKontrolAsiliMs)
            return;
        // The hung worker is left alone; should it ever finish, its results still land.
        TMatrixLogger::Warning(
            QStringLiteral("[OT572i] net-kontrol thread 15sn+ asili - devralindi (hung TNetHTTPClient)"));
    }
    ADurum->FNetKontrolBasTick.store(platform::Zaman().Tick32());
    auto birakici = std::make_shared<TNetBayrakBirakici>(ADurum);
    platform::Zaman().Isci([birakici] {
        TNetDurumu& d = *birakici->Durum;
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
    if (yas > kNetCacheBayatMs) {
        TMatrixLogger::Warning(QStringLiteral("[OT572i] net cache=YOK ama 30sn+ bayat - iyimser navigate"));
        return true;
    }
    return false;
}

} // namespace nuvra
