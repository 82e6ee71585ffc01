// The main window's side of the native menu, the badges with the unread count, and the back strip.

#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "bridge/KopruNesnesi.h"
#include "session/OturumKapatma.h"
#include "shell/FmxKontroller.h"
#include "shell/HesapSilSorusu.h"
#include "shell/OneCikanlar.h"
#include "shell/SayfaSiniflari.h"
#include "shell/u_nuvra_webform.h"

namespace nuvra {

void Tf_nuvra_webform::MenuRozetSeritKur() {
    const TYerlesikAyarlar& a = YerlesikAyarlar();
    FMenu = std::make_unique<TNativeMenu>(static_cast<INativeMenuPenceresi&>(*this), this, a.AnaSite,
                                          OneCikanlarAdresi(a.KimlikSunucusu));
    FGuncelleme =
        std::make_unique<TGuncellemeArayuzu>(this, *FGuncelleyici, static_cast<IGuncellemeSayfalari&>(*this));
    // The window's content is drawn behind the card (it only dims it) and after it, by any road it goes
    // (unless the menu is what covers it); meanwhile the watchdogs leave the base alone.
    QObject::connect(&FGuncelleme->Kart(), &TGuncellemeKarti::GorunurlukDegisti, this, [this](bool AGorunur) {
        FGuncelleFormGorunur = AGorunur;
        if (!FMenuKarantiGorunur)
            MenuTabanGoster(true);
    });
    FMenu->GuncellemeKontrolu = [this] {
        FGuncelleme->Sunum().MenudenKontrol([this] {
            if (!FNativeBridge)
                return false;
            FNativeBridge->apkGuncellemeKontrol();
            return true;
        });
    };
    FRozetler = std::make_unique<TRozetler>(*FNavBar, static_cast<INavBarPenceresi&>(*this));
    FOkunmamis = std::make_unique<TOkunmamisSimgesi>(
        *this, [this] { PencereyiOneGetir(); }, [this] { ProgramdanCik(); });
    FRozetler->ToplamDegisti = [this](int AToplam) { FOkunmamis->Guncelle(AToplam); };
    MasaustuMenusunuKur();
    FGeriSerit = std::make_unique<TGeriSerit>(static_cast<IGeriSeritPenceresi&>(*this), icerikLA);
}

void Tf_nuvra_webform::MenuTabanGoster(bool AGorunur) {
    TabanRect->setVisible(AGorunur);
}

void Tf_nuvra_webform::MenuKaplamaDegisti(bool AGorunur) {
    // The flag is stored before the visibility pass, so whatever that pass reads from it is
    // already the new state.
    FMenuKarantiGorunur = AGorunur;
    WbGorunurlukUygula(QStringLiteral("NativeMenu"));
}

QString Tf_nuvra_webform::MenuKopruSurumu() {
    // Without a bridge object the version is an empty string, which the caller has to accept.
    return FNativeBridge ? FNativeBridge->versiyon() : QString();
}

void Tf_nuvra_webform::MenuDisLinkAc(const QString& AUrl) {
    // A link to one of the program's own apps opens in its tab, not in an outside browser.
    switch (KendiUygulamaSekmesi(AUrl)) {
    case 0:
        nuvra_goster({});
        return;
    case 1:
    case 2:
        if (!LoginVarMi()) {
            GirisGerekToast();
            return;
        }
        KendiUygulamaSekmesi(AUrl) == 1 ? nuvram_goster({}) : nuvras_goster({});
        return;
    default:
        break;
    }
    DisLinkAc(AUrl);
}

void Tf_nuvra_webform::MenuOturumuKapat(const QString& AYol) {
    OturumuKapat(AYol);
}

void Tf_nuvra_webform::MenuHesapSilSor(std::function<void(bool AEvet)> AYanit) {
    HesapSilSor(this, std::move(AYanit));
}

// The card's check mode starts in the prompts' menu check (GuncellemeKontrolu); a check that could not
// start ends there too.
void Tf_nuvra_webform::MenuGuncellemeKontrolBasladi() {
    TMatrixLogger::Info(QStringLiteral("[OT508b-GUNCELLE] kontrol basladi"));
}

void Tf_nuvra_webform::MenuGuncellemeKontrolBitti(bool ABasarili, const QString& AMesaj) {
    FGuncelleme->Kart().KontrolBitti(ABasarili, AMesaj);
}

// Tab 1 goes to the messaging start page and tab 2 to the social one; any other number, 0
// included, falls to the home page.
void Tf_nuvra_webform::SeritBaslangicaGit(int ATab) {
    if (ATab == 1)
        UrlAyarla();
    else if (ATab == 2)
        NuvrasBaslangicUrlAyarla();
    else
        NuvraBaslangicUrlAyarla();
}

} // namespace nuvra
