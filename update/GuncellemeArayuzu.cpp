#include "update/GuncellemeArayuzu.h"

#include "platform/Zaman.h"
#include "services/uNuvraToast.h"
#include "update/GuncellemeBaslangici.h"

namespace nuvra {

namespace {
constexpr int kGeriDonusToastMs = 10000;
} // namespace

TGuncellemeArayuzu::TGuncellemeArayuzu(QWidget* AAnaPencere, TNuvraMAutoUpdate& AGuncelleyici,
                                       IGuncellemeSayfalari& ASayfalar)
    : FGuncelleyici(AGuncelleyici), FKart(std::make_unique<TGuncellemeKarti>(AAnaPencere, AGuncelleyici)),
      // The questions belong to the card: above it and modal over the window it covers.
      FDiyalog(FKart.get()),
      FSunum(std::make_unique<TGuncellemeSunumu>(*FKart, AGuncelleyici, FDiyalog, ASayfalar)),
      FGorunum(*FSunum) {
    FGuncelleyici.SetGorunum(&FGorunum);
    // An update the installer script rolled back is said at the first start after it.
    if (const auto neden = GeriDonusNedeniAl(FGuncelleyici.GetDownloadDirectory()))
        platform::Zaman().AnaKuyruk([metin = GeriDonusMetni(*neden)] {
            TNuvraToast::Instance().ShowError(metin, kGeriDonusToastMs);
        });
}

TGuncellemeArayuzu::~TGuncellemeArayuzu() {
    // Must happen here, because FGorunum is destroyed right after this body.
    FGuncelleyici.SetGorunum(nullptr);
}

} // namespace nuvra
