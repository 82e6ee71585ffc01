#pragma once
// What the user sees of an update, in one place: the outcome of a check (toast and card), a found update
// (toast, the card or the home page's own modal, and the forced or optional dialog), the download's
// progress (the card's box and the pages' widgets), its statuses (toasts) and errors. The updater's
// notifiers end here; the card, the dialogs and the pages are reached through their seams.
//
// Thread rules: main thread only. Every entry catches its own exceptions and logs them. The card, the
// updater, the dialog seam and the pages must outlive this object.

#include "update/GuncellemeDiyalogu.h"
#include "update/GuncellemeKarti.h"
#include "update/GuncellemeMetinleri.h"
#include "update/IGuncellemeDurumu.h"
#include "update/IGuncellemeSayfalari.h"

#include <functional>
#include <memory>

namespace nuvra {

class TGuncellemeSunumu {
public:
    TGuncellemeSunumu(TGuncellemeKarti& AKart, IGuncellemeDurumu& AGuncelleyici,
                      IGuncellemeDiyalogu& ADiyalog, IGuncellemeSayfalari& ASayfalar);
    ~TGuncellemeSunumu();
    TGuncellemeSunumu(const TGuncellemeSunumu&) = delete;
    TGuncellemeSunumu& operator=(const TGuncellemeSunumu&) = delete;

    // The native menu's update entry: the home page's own check when it shows, else the card's check mode
    // and AKontrolBaslat (the bridge's check; false when there is no bridge).
    void MenudenKontrol(const std::function<bool()>& AKontrolBaslat);
    // The card's check mode (GuncellemeKontrolBasladi).
    void KontrolBasladi();
    // The end of a manual check without an update: its toast and the card's message (AAyrinti: the HTTP
    // status, the message or the version, as the outcome has one). Up to date also updates the pages.
    void KontrolSonucu(TKontrolSonucu ASonuc, const QString& AAyrinti = {});
    // The pages' version after any up-to-date check.
    void GuncelSurum(const QString& ASurum);
    // A found update (any check): toast, card or page modal (queued), dialog.
    void GuncellemeVar(const TGuncellemeTeklifi& ATeklif);
    // GuncellemeFormuGoster: the home page's modal when it shows, else the card in update mode.
    void GuncellemeFormuGoster(const QString& AMevcutVer, const QString& AYeniVer, const QString& AApkUrl,
                               const QString& ANotlar);
    bool WebGuncellemeFormuAc(const QString& AMevcutVer, const QString& AYeniVer, const QString& AApkUrl);

    // The updater's notifiers.
    void Ilerleme(int AYuzde, const QString& ADurum);
    void Durum(TIndirmeDurumu ADurum, const QString& AYeniSurum);
    void Hata(const QString& AMetin);

private:
    void ShowForcedUpdateDialog(const TGuncellemeTeklifi& ATeklif);
    void ShowOptionalUpdateDialog(const TGuncellemeTeklifi& ATeklif);
    void IndirmeyiBaslat(const QString& AUrl);
    // The card in update mode following the running download, unless it already does.
    void KartIndirmeyiUstlenir(const QString& ADurum);

    TGuncellemeKarti& FKart;
    IGuncellemeDurumu& FGuncelleyici;
    IGuncellemeDiyalogu& FDiyalog;
    IGuncellemeSayfalari& FSayfalar;
    // The last offer found, for a card that shows a download some other road started.
    TGuncellemeTeklifi FSonTeklif;
    // Lowered when this object goes: steps it queued then do nothing.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

// Shows a toast request through the matching shortcut (nothing until the toast component exists).
void ToastGoster(const TToastIstegi& AIstek);

} // namespace nuvra
