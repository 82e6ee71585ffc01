#pragma once
// What the user sees of the self-update, as one object for the main window: the update card, the Qt
// dialogs, the presenter and the updater's view, installed into the updater while this object lives.
//
// Thread rules: main thread only. The main window, the updater and the pages must outlive this object.

#include "update/GuncellemeDiyalogu.h"
#include "update/GuncellemeGorunumAdaptoru.h"
#include "update/GuncellemeKarti.h"
#include "update/GuncellemeSunumu.h"
#include "update/uNuvraMAutoUpdate.h"

#include <memory>

namespace nuvra {

class TGuncellemeArayuzu {
public:
    TGuncellemeArayuzu(QWidget* AAnaPencere, TNuvraMAutoUpdate& AGuncelleyici,
                       IGuncellemeSayfalari& ASayfalar);
    ~TGuncellemeArayuzu();
    TGuncellemeArayuzu(const TGuncellemeArayuzu&) = delete;
    TGuncellemeArayuzu& operator=(const TGuncellemeArayuzu&) = delete;

    TGuncellemeSunumu& Sunum() { return *FSunum; }
    TGuncellemeKarti& Kart() { return *FKart; }

private:
    TNuvraMAutoUpdate& FGuncelleyici;
    std::unique_ptr<TGuncellemeKarti> FKart;
    TQtGuncellemeDiyalogu FDiyalog;
    std::unique_ptr<TGuncellemeSunumu> FSunum;
    TGuncellemeGorunumAdaptoru FGorunum;
};

} // namespace nuvra
