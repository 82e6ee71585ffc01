/*
 * Wires the self-update pieces together in member order, because the presenter refers to the card
 * and the dialogs, and the view adaptor refers to the presenter.
 */
#include "update/GuncellemeArayuzu.h"

namespace nuvra {

TGuncellemeArayuzu::TGuncellemeArayuzu(QWidget* AAnaPencere, TNuvraMAutoUpdate& AGuncelleyici,
                                       IGuncellemeSayfalari& ASayfalar)
    : FGuncelleyici(AGuncelleyici), FKart(std::make_unique<TGuncellemeKarti>(AAnaPencere, AGuncelleyici)),
      FDiyalog(AAnaPencere),
      FSunum(std::make_unique<TGuncellemeSunumu>(*FKart, AGuncelleyici, FDiyalog, ASayfalar)),
      FGorunum(*FSunum) {
    FGuncelleyici.SetGorunum(&FGorunum);
}

TGuncellemeArayuzu::~TGuncellemeArayuzu() {
    // Must happen here, because FGorunum is destroyed right after this body.
    FGuncelleyici.SetGorunum(nullptr);
}

} // namespace nuvra
