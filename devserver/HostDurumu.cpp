#include "HostDurumu.h"

#include <algorithm>
#include <utility>

namespace nuvra::devserver {

void THostDurumu::Durdur(THost AHost, bool ADurduruldu) {
    std::lock_guard kilit(FKilit);
    FDurumlar[AHost].Durduruldu = ADurduruldu;
}

THostDurumu::TDurum THostDurumu::DurumAl(THost AHost) const {
    std::lock_guard kilit(FKilit);
    const auto b = FDurumlar.find(AHost);
    return b == FDurumlar.end() ? TDurum{} : b->second;
}

bool THostDurumu::Durduruldu(THost AHost) const {
    return DurumAl(AHost).Durduruldu;
}

void THostDurumu::GecikmeAyarla(THost AHost, std::int64_t AMs) {
    std::lock_guard kilit(FKilit);
    FDurumlar[AHost].GecikmeMs = std::clamp<std::int64_t>(AMs, 0, kEnUzunGecikmeMs);
}

std::int64_t THostDurumu::Gecikme(THost AHost) const {
    return DurumAl(AHost).GecikmeMs;
}

std::int64_t THostDurumu::Bekle(THost AHost) {
    std::unique_lock kilit(FKilit);
    const auto b = FDurumlar.find(AHost);
    const std::int64_t ms = b == FDurumlar.end() || FKapaniyor ? 0 : b->second.GecikmeMs;
    // Waiting releases the lock, so other threads can go on; only FKapaniyor ends it early.
    if (ms > 0)
        FUyandir.wait_for(kilit, std::chrono::milliseconds(ms), [this] { return FKapaniyor; });
    return ms;
}

void THostDurumu::Kapat() {
    {
        std::lock_guard kilit(FKilit);
        // Set under the lock, so a waiter about to sleep cannot miss the wake-up.
        FKapaniyor = true;
    }
    FUyandir.notify_all();
}

void THostDurumu::YolKes(THost AHost, std::string AYol) {
    std::lock_guard kilit(FKilit);
    FDurumlar[AHost].KesikYol = std::move(AYol);
}

bool THostDurumu::YolKesik(THost AHost, const std::string& AYol) const {
    const std::string kesik = KesikYol(AHost);
    return !kesik.empty() && kesik == AYol;
}

std::string THostDurumu::KesikYol(THost AHost) const {
    return DurumAl(AHost).KesikYol;
}

void THostDurumu::DurumKoduAyarla(THost AHost, int AKod) {
    std::lock_guard kilit(FKilit);
    FDurumlar[AHost].DurumKodu = AKod;
}

int THostDurumu::DurumKodu(THost AHost) const {
    return DurumAl(AHost).DurumKodu;
}

void THostDurumu::SoketTazeleIste(int ASn) {
    std::lock_guard kilit(FKilit);
    // Clamped to 0 because -1 means no request; a newer request replaces a pending one.
    FSoketTazeleSn = std::max(0, ASn);
}

int THostDurumu::SoketTazeleAl() {
    std::lock_guard kilit(FKilit);
    return std::exchange(FSoketTazeleSn, -1);
}

} // namespace nuvra::devserver
