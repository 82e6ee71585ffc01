// The main window's local notifications.

#include "shell/u_nuvra_webform.h"

#include "bridge/KopruCevaplari.h"

namespace nuvra {

// Placeholders until the notifications land.
platform::IBildirimMerkezi& Tf_nuvra_webform::NotifMerkez() {
    if (!FNotifMerkez)
        FNotifMerkez = platform::BildirimMerkeziOlustur();
    return *FNotifMerkez;
}
QString Tf_nuvra_webform::YerelMesajBildirimiGoster(const QString&) {
    return KopruCevap::Olmadi;
}
void Tf_nuvra_webform::YerelBildirimTiklandi(const QString&) {}
void Tf_nuvra_webform::BildirimdenOdayaGit(const QString&, const QString&) {}

} // namespace nuvra
