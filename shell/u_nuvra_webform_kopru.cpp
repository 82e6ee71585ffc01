// The main window's side of the bridge: what the command dispatcher (bridge/KopruDagitici.h) and the
// bridge object ask of the window through bridge/KopruPenceresi.h.

#include "base/HataKorumasi.h"
#include "shell/FmxKontroller.h"
#include "shell/SayfaSiniflari.h"
#include "shell/u_nuvra_webform.h"

namespace nuvra {

bool Tf_nuvra_webform::KimlikSayfasiMi(const QString& AUrl) const {
    return KimlikUrlMi(AUrl);
}

void Tf_nuvra_webform::PencereyiOneGetir() {
    if (isMinimized())
        showNormal();
    else if (!isVisible())
        show();
    raise();
    activateWindow();
}

void Tf_nuvra_webform::ProfilDurumUygula(const QString& AHarf, bool ALogin) {
    Korumali(QStringLiteral("[OT437b-PROFIL-DURUM] UI hata: "), [&] {
        lblProfilHarf->SetMetin(AHarf);
        profilFoto->SetCizgi(ALogin ? 0xFFC8102E : 0xFF555555, 1.5);
    });
}

} // namespace nuvra
