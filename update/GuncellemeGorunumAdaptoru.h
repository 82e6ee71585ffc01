#pragma once
// The updater's view (IGuncellemeGorunumu) on top of the prompts (TGuncellemeSunumu): maps the check's
// outcome and the updater's statuses to what the presenter shows, and forwards the rest.
//
// Thread rules: main thread only (the updater calls its view there). The presenter must outlive this object.

#include "update/GuncellemeSunumu.h"
#include "update/uNuvraMAutoUpdate.h"

namespace nuvra {

class TGuncellemeGorunumAdaptoru final : public IGuncellemeGorunumu {
public:
    explicit TGuncellemeGorunumAdaptoru(TGuncellemeSunumu& ASunum) : FSunum(ASunum) {}

    void GuncellemeSonucu(const TGuncellemeSonucu& ASonuc) override;
    void GuncellemeIlerlemesi(int AProgress, const QString& AStatus) override;
    void GuncellemeDurumu(TUpdateStatus AStatus, const TUpdateInfo& AInfo) override;
    void GuncellemeHatasi(const QString& AErrorMsg) override;

private:
    TGuncellemeSunumu& FSunum;
    // A download or install runs: only then does an error status get the error toast (a failed check has
    // its own outcome, and a background check fails silently).
    bool FIndirmeSuruyor = false;
};

} // namespace nuvra
