#pragma once
// The connectivity state: the 5 s timer that refreshes the internet measurement and the quick answer read
// from it. The probing itself is health/NetKontrol.h; the state is shared with its workers, which may
// outlive this object.
//
// Thread rules: main thread.

#include "health/NetDurumu.h"
#include "platform/Zaman.h"

#include <memory>

namespace nuvra {

class TBaglantiDurumu {
public:
    TBaglantiDurumu() = default;
    TBaglantiDurumu(const TBaglantiDurumu&) = delete;
    TBaglantiDurumu& operator=(const TBaglantiDurumu&) = delete;

    // Starts the timer and the first measurement, before any web view navigates.
    void Baslat();
    // The timer's tick.
    void Tik();
    void NetDurumTazele();
    // The last measured answer (optimistic until one exists); starts a pass when the measurement is old.
    bool InternetVarMiHizli();

    const std::shared_ptr<TNetDurumu>& Durum() const { return FDurum; }
    platform::TZamanlayici* Zamanlayici() const { return FNet_t.get(); }

private:
    std::shared_ptr<TNetDurumu> FDurum = std::make_shared<TNetDurumu>();
    std::unique_ptr<platform::TZamanlayici> FNet_t;
};

} // namespace nuvra
