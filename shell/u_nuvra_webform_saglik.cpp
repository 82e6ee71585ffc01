// The main window's side of the health watchdogs (health/): it starts them, names their timers and answers
// what they ask of it.

#include "base/HataKorumasi.h"
#include "shell/u_nuvra_webform.h"

namespace nuvra {

void Tf_nuvra_webform::SaglikBekcileriniBaslat() {
    // In this order: the timers that fall due together run in the order they were made.
    FBaglanti->Baslat(); // the first measurement starts before any web view navigates
    FSunucuBekci->Baslat();
    FBosDokBekci->Baslat();
    FCizimBekci->Baslat();
    net_t = FBaglanti->Zamanlayici();
    sunucuIzle_t = FSunucuBekci->Zamanlayici();
    bosDokHizli_t = FBosDokBekci->Zamanlayici();
    cizimBekci_t = FCizimBekci->Zamanlayici();
}

void Tf_nuvra_webform::SaglikBekcileriniKapat() {
    net_t = sunucuIzle_t = bosDokHizli_t = cizimBekci_t = nullptr;
    FCizimBekci.reset();
    FBosDokBekci.reset();
    FSunucuBekci.reset();
}

bool Tf_nuvra_webform::InternetVarMi() {
    return InternetVarMiHizli();
}

// The server monitor's 20 s tick is the slow clock of the other watchdogs.
void Tf_nuvra_webform::YavasTikSonrasi() {
    FBosDokBekci->YavasTik();
    Sessiz([this] { OfflineKurtarmaYokla(); });
}

bool Tf_nuvra_webform::KendiSayfasinda(int ATab) const {
    const TTMSFNCWebBrowser* wb = Gorunum(ATab);
    return !wb || HataEkraniUrluMu(wb->GetURL());
}

bool Tf_nuvra_webform::MesajSayfasiAcik() const {
    return LoginVarMi() && !FOfflineEkranlari.OfflineAktif(1) && !KendiSayfasinda(1);
}

void Tf_nuvra_webform::MesajGorunumunuYenile() {
    if (wb_nuvram)
        Sessiz([this] { wb_nuvram->Reload(); });
}

void Tf_nuvra_webform::MesajOfflineEkrani() {
    OfflineEkranGoster(wb_nuvram, FSekmeler[1].SonUrl, false);
}

void Tf_nuvra_webform::YerlesimiTazele(const QString& AKaynak) {
    TabControlBoyutAyarla(AKaynak);
    update();
}

} // namespace nuvra
