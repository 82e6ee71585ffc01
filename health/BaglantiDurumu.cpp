/*
 * Keeps one shared connectivity state fresh from a repeating 5 s timer and passes it to the free
 * functions that measure and answer.
 */
#include "health/BaglantiDurumu.h"

#include "base/HataKorumasi.h"
#include "health/NetKontrol.h"

namespace nuvra {

void TBaglantiDurumu::Baslat() {
    // A repeated call leaves the running timer alone.
    if (FNet_t)
        return;
    FNet_t = std::make_unique<platform::TZamanlayici>(
        5000, [this] { Tik(); }, /*ATekSefer=*/false);
    FNet_t->SetEnabled(true);
    Sessiz([this] { NetDurumTazele(); });
}

void TBaglantiDurumu::Tik() {
    Sessiz([this] { NetDurumTazele(); });
}

void TBaglantiDurumu::NetDurumTazele() {
    nuvra::NetDurumTazele(FDurum);
}

bool TBaglantiDurumu::InternetVarMiHizli() {
    return nuvra::InternetVarMiHizli(FDurum);
}

} // namespace nuvra
