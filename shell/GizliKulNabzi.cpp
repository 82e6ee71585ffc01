/*
 * Runs one pulse at a time: Vur shows the container at the bottom of the stack, and the timer
 * callback then hides it or leaves it shown, as FGorunmeli answers. A repeat asked for meanwhile
 * is kept in FTekrar.
 */
#include "shell/GizliKulNabzi.h"

#include "base/HataKorumasi.h"

namespace nuvra {

TGizliKulNabzi::TGizliKulNabzi(QWidget& AKulu, std::function<bool()> AGorunmeli)
    : FKulu(&AKulu), FGorunmeli(std::move(AGorunmeli)) {}

TGizliKulNabzi::~TGizliKulNabzi() {
    *FCanli = false;
}

void TGizliKulNabzi::Vur() {
    if (FSuruyor) {
        FTekrar = true;
        return;
    }
    if (!FKulu || FKulu->isVisible() || !FKulu->parentWidget() || !FKulu->parentWidget()->isVisible())
        return;
    FSuruyor = true;
    FKulu->lower();
    FKulu->setVisible(true);
    platform::Zaman().TekSeferlik(kNabizMs, [this, canli = FCanli] {
        if (!*canli)
            return;
        // Cleared before the guarded part, so a throw there cannot leave the pulse marked as
        // running and the nested Vur starts a new pulse instead of setting FTekrar again.
        FSuruyor = false;
        Korumali(QStringLiteral("[OT664-WBGOR] gizli kulu nabzi hata: "), [this] {
            if (!FKulu)
                return;
            FKulu->setVisible(FGorunmeli && FGorunmeli());
            if (FTekrar) {
                FTekrar = false;
                Vur();
            }
        });
    });
}

} // namespace nuvra
