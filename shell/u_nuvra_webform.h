#pragma once
// The main window: a narrow phone-shaped window with a 46-pixel navigation bar on top and a content area
// holding the three web views, one per web app. Exactly one tab is shown at a time; the other two views
// stay alive and keep their pages. The controls mirror the form's design one-to-one (names, sizes,
// colours, design-time visibility) and are laid out by the FMX align rules (shell/FmxHizalama.h).
//
// Thread rules: every operation runs on the main thread. Worker threads (the delayed guards, the profile
// photo download) reach the window only through the time seam's queue or synchronous call.

#include "bridge/KopruDagitici.h"
#include "bridge/KopruPenceresi.h"
#include "bridge/u_nuvram_masaustu_kopru.h"
#include "engines/WebBrowser.h"
#include "health/BaglantiDurumu.h"
#include "health/BosDokBekcisi.h"
#include "health/CizimBekcisi.h"
#include "health/NetDurumu.h"
#include "health/OfflineEkranlari.h"
#include "health/RenderKurtarma.h"
#include "health/SoketTazeleme.h"
#include "health/SoketTazeleyici.h"
#include "health/SunucuBekcisi.h"
#include "health/SunucuIzleme.h"
#include "platform/BildirimMerkezi.h"
#include "platform/Zaman.h"
#include "services/YerelBildirimler.h"
#include "session/OturumKurtarma.h"
#include "shell/BaslangicKoreografisi.h"
#include "shell/GeriSerit.h"
#include "shell/GizliKulNabzi.h"
#include "shell/KabukAyarlari.h"
#include "shell/Kisayollar.h"
#include "shell/NativeMenu.h"
#include "shell/NavBar.h"
#include "shell/OkunmamisSimgesi.h"
#include "shell/PencereYerlestirici.h"
#include "shell/Rozetler.h"
#include "shell/SayfaIndirmeleri.h"
#include "shell/SayfaKlavyesi.h"
#include "update/GuncellemeArayuzu.h"
#include "update/IGuncellemeSayfalari.h"
#include "update/uNuvraMAutoUpdate.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace nuvra {

class TNuvraMNativeBridge;
class TFmxDikdortgen;
class TFmxDaire;
class TFmxEtiket;
class TFmxKatman;
class TFmxYol;
class TNuvraMNativeBridge;

class Tf_nuvra_webform : public QWidget,
                         public IKopruPenceresi,
                         public IYerelBildirimPenceresi,
                         public ISayfaKlavyesiPenceresi,
                         public INavBarPenceresi,
                         public IOfflinePenceresi,
                         private IOturumPenceresi,
                         private ISunucuBekciPenceresi,
                         private IBosDokPenceresi,
                         private ICizimBekciPenceresi,
                         private INativeMenuPenceresi,
                         private IGeriSeritPenceresi,
                         private IGuncellemeSayfalari {
    Q_OBJECT
public:
    explicit Tf_nuvra_webform(QWidget* AParent = nullptr);
    ~Tf_nuvra_webform() override;

    // ---- tabs and layout ----
    void TabGec(int AHedef) override;
    // A second start of the program asked for this window: shown, raised and activated, on the messaging
    // tab when AMesajSekmesi (a notification or a link asked for it). Main thread.
    void IkinciBaslatmaOneGetir(bool AMesajSekmesi);
    int AktifTab() const override { return FAktifTab; }
    TTMSFNCWebBrowser* AktifWebBrowser() const;
    void TabControlBoyutAyarla(const QString& AKaynak) override;
    void WbGorunurlukUygula(const QString& ANeden);
    void WbDuraklatmaUygula(const QString& ANeden) {} // hidden views are never paused on this platform
    bool NativeGorunmezMi();
    void ParentZinciriZorla(const QString& ANeden);
    static bool LoginVarMi();

    // ---- navigation bar and tab buttons (shell/NavBar.h) ----
    void NavbarSvgInit() { FNavBar->NavbarSvgInit(); }
    void NavbarAktifGoster() {
        FNavBar->NavbarAktifGoster();
        FRozetler->RozetGorunurlukTazele();
    }
    void NavbarBolgeBoyutla() {
        FNavBar->NavbarBolgeBoyutla();
        FRozetler->RozetKur();
        FRozetler->RozetKonumla();
    }
    void NavbarHamburgerGuncelle() { FNavBar->NavbarHamburgerGuncelle(); }
    void NavbarFotoYukle(const QString& AFotoUrl) override { FNavBar->NavbarFotoYukle(AFotoUrl); }
    void nuvra_goster(const QString& AParamJson) override;
    void nuvram_goster(const QString& AParamJson) override;
    void nuvras_goster(const QString& AParamJson) override;
    void GirisGerekToast() { FNavBar->GirisGerekToast(); }
    void btnTabNuvraClick() { FNavBar->TabButonuTikla(0); }
    void btnTabNuvramClick() { FNavBar->TabButonuTikla(1); }
    void btnTabNuvrasClick() { FNavBar->TabButonuTikla(2); }
    void btnHamburgerClick() { FNavBar->btnHamburgerClick(); }
    void profilFotoClick() { FNavBar->profilFotoClick(); }

    // ---- script runners ----
    void JsCalistir(const QString& ACode) override;
    void JSCalistirPublic(const QString& ACode) override { JsCalistir(ACode); }
    void JsCalistirKaynak(const QString& AKaynak, const QString& AJsCode);

    // ---- keyboard reported by the pages (shell/SayfaKlavyesi.h) ----
    void FormVirtualKeyboardShown(bool, const QRect& ABounds) override { FKlavye.Gosterildi(ABounds); }
    void FormVirtualKeyboardHidden(bool, const QRect&) override { FKlavye.Gizlendi(); }
    void KlavyeKapatGuvenli(const QString& AKaynak) override { FKlavye.KapatGuvenli(AKaynak); }
    void GeriMinimize() override {}    // no phone back button here
    void SystemBarsInsetsGuncelle() {} // no system bars to avoid
    void WebViewNativeBgSiyah() {}     // the views are black by construction

    // ---- local notifications (services/YerelBildirimler.h; the window's side: u_nuvra_webform_bildirim.cpp)
    // The notification centre, shared by the server monitor and the messages.
    platform::IBildirimMerkezi& NotifMerkez();
    bool YerelBildirimPencereOnde() const override;
    void BildirimIcinOneGetir() override;
    void BildirimOdasiniAc(const QString& AOda, const QString& AKaynak) override;
    QString BildirimLogMetni(const QString& AMetin, qsizetype AEnFazla) const override;

    // ---- the one mapping between tabs (0 home, 1 messaging, 2 social) and views ----
    // The tab of AGorunum (a view or a sender), -1 for anything else.
    int SekmeNo(const QObject* AGorunum) const;
    // The view of a tab, nullptr outside 0..2.
    TTMSFNCWebBrowser* Gorunum(int ATab) const override {
        return ATab >= 0 && ATab < 3 ? FSekmeler[ATab].Gorunum : nullptr;
    }
    // A command's target key: "nuvram" 1, "nuvras" 2 (any case), anything else 0 (home).
    static int HedefSekmesi(const QString& AHedef);
    // 1 and 2 as they are, anything else the home tab.
    static int AnasayfayaDus(int ATab) { return ATab == 1 || ATab == 2 ? ATab : 0; }

    // ---- page state read by other parts of the shell ----
    bool PellanSayfasiMi() const override;
    QString AktifWebUrlAl() const override;
    void SonUrlAyarla(int ATab, const QString& AUrl) override;

    // ---- start URLs and the sign-in state ----
    void UrlAyarla() { FBaslangic->UrlAyarla(); }
    void NuvrasBaslangicUrlAyarla() { FBaslangic->NuvrasBaslangicUrlAyarla(); }
    void NuvraBaslangicUrlAyarla() { FBaslangic->NuvraBaslangicUrlAyarla(); }
    QString SplashUrlYap(const QString& AHarf) const;
    bool DisLinkMi(const QString& AUrl) const override;
    bool MisafirSayfaMi(int ATab, const QString& AUrl) const;
    // Records a navigation of one of the web views (any other sender is ignored).
    void GezinmeBildir(QObject* ASender, const QString& AUrl) override;
    // Applies a changed sign-in state (the messaging and social views follow it).
    void LoginDurumuUygula();
    // The shell's part of a sign-out by road AYol (u_nuvra_webform_cikis.cpp).
    void OturumKapandiUygula(const QString& AYol);
    // The ecosystem origins whose site data a sign-out clears: the built-in ones and every one a view showed.
    QStringList CikistaTemizlenecekKokenler() const;
    void SsoArkaPlanAcPellanToken(const QString& AToken) { FOturum->SsoArkaPlanAcPellanToken(AToken); }
    // The messaging start URL last built (it carries tokens: never log it as it stands).
    const QString& BaslangicURL() const { return FBaslangic->BaslangicURL(); }

    // ---- bridge commands: the dispatcher (bridge/KopruDagitici.h) does the work ----
    // OnBeforeNavigate of all three views. Sender is the web view, or the object KopruKomutIsle was given.
    void wb_nuvramBeforeNavigate(QObject* Sender, TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams) {
        FKopru->OnceGezinme(Sender, AParams);
    }
    void wb_nuvrasBeforeNavigate(QObject* Sender, TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams) {
        FKopru->OnceGezinme(Sender, AParams);
    }
    void wb_nuvraBeforeNavigate(QObject* Sender, TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams) {
        FKopru->OnceGezinme(Sender, AParams);
    }
    // OnWebMessageReceived of all three views.
    void WebKopruMesaji(QObject* Sender, TTMSFNCWebBrowserWebMessageReceivedParams& AParams) {
        FKopru->WebMesaji(Sender, AParams);
    }
    void WebKopruMesajBagla(TTMSFNCWebBrowser* AWb) { FKopru->WebMesajBagla(AWb); }
    // A command JSON text, as coming from ASender's current document.
    void KopruKomutIsle(QObject* ASender, const QString& AJson) { FKopru->KomutIsle(ASender, AJson); }
    void ProfilDurumUygula(const QString& AHarf, bool ALogin) override;
    // The native update card: filled in with the update prompts; no download runs until then.
    bool GuncelleIndirmeAktif() const override { return false; }
    void GuncelleIndirmeAktifAyarla(bool AAktif) override {}
    void GuncellemeProgressGuncelle(int AProgress, const QString& AStatus) override {}
    void GuncellemeProgressBitti(bool ABasarili, const QString& AStatus) override {}

private:
    // ---- the three tabs: 0 home, 1 messaging, 2 social ----
    // What the window keeps per tab: its view (wb_nuvra, wb_nuvram and wb_nuvras name these), the URL the
    // tab was last sent to or showed, and the last navigation its view reported.
    struct TSekme {
        TTMSFNCWebBrowser* Gorunum = nullptr;
        QString SonUrl;
        QString GezinenUrl;
    };
    std::array<TSekme, 3> FSekmeler;

public:
    // The controls, by their design names.
    TFmxDikdortgen* TabanRect = nullptr;
    TFmxDikdortgen* navBar = nullptr;
    TFmxDaire* profilFoto = nullptr;
    TFmxEtiket* lblProfilHarf = nullptr;
    TFmxKatman* navBolgeler = nullptr;
    TFmxKatman* bolgeNuvra = nullptr;
    TFmxEtiket* lblLogoNuvra = nullptr;
    TFmxKatman* hamNuvra = nullptr;
    TFmxYol* pathHamburger = nullptr;
    TFmxKatman* bolgeNuvram = nullptr;
    TFmxEtiket* lblHarfM = nullptr;
    TFmxKatman* hamNuvram = nullptr;
    TFmxYol* pathHamNuvram = nullptr;
    TFmxKatman* bolgeNuvras = nullptr;
    TFmxEtiket* lblHarfS = nullptr;
    TFmxKatman* hamNuvras = nullptr;
    TFmxYol* pathHamNuvras = nullptr;
    TFmxKatman* icerikLA = nullptr;
    TFmxKatman* nuvrakulu = nullptr;
    TTMSFNCWebBrowser*& wb_nuvra = FSekmeler[0].Gorunum;
    TFmxKatman* NuvramKulu = nullptr;
    TTMSFNCWebBrowser*& wb_nuvram = FSekmeler[1].Gorunum;
    TFmxKatman* NuvraSKulu = nullptr;
    TTMSFNCWebBrowser*& wb_nuvras = FSekmeler[2].Gorunum;
    platform::TZamanlayici baslat_t;

    // Timers created by FormCreate. The watchdogs' timers are owned by the watchdogs; these name them.
    platform::TZamanlayici* net_t = nullptr;
    platform::TZamanlayici* sunucuIzle_t = nullptr;
    platform::TZamanlayici* bosDokHizli_t = nullptr;
    platform::TZamanlayici* cizimBekci_t = nullptr;

    // Test and overlay hooks: the native menu's overlay and the update card suspend the visibility guard
    // while they are shown.
    bool FMenuKarantiGorunur = false;
    bool FGuncelleFormGorunur = false;

    // The work area the window was placed in (left, top, right, bottom) and its placement, for the log.
    QString SonYerlesimLogu() const { return FYerlestirici->SonYerlesimLogu(); }

    // ---- the window's keys (shell/Kisayollar.h; u_nuvra_webform_kisayol.cpp) ----
    // Runs what a key asks for; false when the key asks for nothing here.
    bool KisayolUygula(TKisayol AKisayol);
    // Ends the program, also while it runs in the background (Ctrl+Q, the tray's "Çık").
    void ProgramdanCik();
    // ---- where the window opens (shell/PencereYerlestirici.h; u_nuvra_webform_yer.cpp) ----
    // The rectangle the user left the window at when it lies on a screen that exists, else the right edge.
    void PencereYeriniAc();
    // Back to the right edge; the rectangle kept is forgotten.
    void SagKenaraYerlestir();
    // Keeps the window's rectangle for the next start when the user moved or resized it.
    void PencereYeriniSakla();
    // ---- messaging links on the command line (shell/MesajBaglantisi.h; u_nuvra_webform_bildirim.cpp) ----
    // Every link among AArgumanlar: a room link reaches the messaging page as a notification's room does
    // (at once, or once its page has loaded); any other is refused with one log line.
    void BaglantilariAc(const QStringList& AArgumanlar);
    // The messaging view completed AUrl: a room link that waited for it is handed over.
    void BekleyenBaglantiyiVer(const QString& AUrl);
    // ---- the desktop: background, start at login, the tray menu (u_nuvra_webform_masaustu.cpp) ----
    // Whether this start keeps the window hidden: asked with "--gizli" while the background setting is on.
    bool GizliBaslamali(const QStringList& AArgumanlar);
    void ArkaPlanAyarla(bool AAcik);
    void OturumAcilisiDegistir(bool AAcik);
    // What a close does: false when it only hid the window (background) or waits for its hint toast.
    bool KapatmaKabulEdilsinMi();
    // What the shell remembers for the user (zoom, geometry, desktop choices).
    TKabukAyarlari& KabukAyarlari() { return FKabukAyarlari; }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    bool event(QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void FormOlustur();
    void KontrolleriKur();
    void AfterConstruction();
    void FormCreate();
    // Placement and the frame poll (shell/PencereYerlestirici.h).
    void PencereYerlestir(const QMargins& ACerceve = {}) { FYerlestirici->Yerlestir(ACerceve); }
    void CerceveyeGoreYerlestir() { FYerlestirici->CerceveyeGoreYerlestir(); }
    std::unique_ptr<TPencereYerlestirici> FYerlestirici = std::make_unique<TPencereYerlestirici>(*this);
    void FormShow();
    void FormResize();
    void FormDestroy();
    void AktivasyonOlaylariniBagla();

    // ---- start-up choreography (shell/BaslangicKoreografisi.h), part of the window itself ----
    friend class TBaslangicKoreografisi;
    std::unique_ptr<TBaslangicKoreografisi> FBaslangic = std::make_unique<TBaslangicKoreografisi>(*this);
    void baslat_tTimer() { FBaslangic->BaslatAdimi(); }

    // ---- sign-in recovery (session/OturumKurtarma.h): the window's side ----
    std::unique_ptr<TOturumKurtarma> FOturum;
    static TOturumMetinleri OturumMetinleri();
    bool SekmeVar(int ATab) const override { return Gorunum(ATab) != nullptr; }
    bool SekmeKendiSayfasinda(int ATab) const override { return KendiSayfasinda(ATab); }
    void SekmeGit(int ATab, const QString& AUrl) override;
    void SekmeAdresAyarlaGit(int ATab, const QString& AUrl) override;
    void SekmeBetikCalistir(int ATab, const QString& ABetik,
                            std::function<void(const QString&)> ASonuc) override;
    void OfflineBekcisiBaslat(int ATab, const QString& AUrl) override {
        OfflineWatchdogBaslat(Gorunum(ATab), AUrl);
    }
    void SosyalBaslangicaGit() override { NuvrasBaslangicUrlAyarla(); }
    bool SosyalAcildi() const override { return FNuvrasNavigated; }
    void SosyalAcildiIsaretle() override { FNuvrasNavigated = true; }
    bool KopruVar() const override { return FNativeBridge != nullptr; }
    TKopruOturumu KopruOturumu() override;

    // ---- native menu, badges, back strip (shell/NativeMenu.h, Rozetler.h, GeriSerit.h;
    // u_nuvra_webform_menu.cpp)
public:
    std::unique_ptr<TNativeMenu> FMenu;
    std::unique_ptr<TRozetler> FRozetler;
    std::unique_ptr<TOkunmamisSimgesi> FOkunmamis;
    std::unique_ptr<TGeriSerit> FGeriSerit;
    void NativeMenuAc() { FMenu->NativeMenuAc(); }
    void GeriSeritTazele() { FGeriSerit->GeriSeritTazele(); }

private:
    void MenuRozetSeritKur();
    bool MenuGirisVar() const override { return LoginVarMi(); }
    int MenuAktifTab() const override { return FAktifTab; }
    void MenuTabanGoster(bool AGorunur) override;
    void MenuKaplamaDegisti(bool AGorunur) override;
    void MenuSekmeGec(int ATab) override { TabGec(ATab); }
    bool MenuEvGorunumuVar() const override { return wb_nuvra != nullptr; }
    void MenuEvBetikCalistir(const QString& ABetik) override { wb_nuvra->ExecuteJavaScript(ABetik); }
    void MenuAktifGorunumuYenile() override { AktifWebBrowser()->Reload(); }
    bool MenuEvGuncellemeSayfasi() const override { return AnaSayfaGuncellemeSayfasi(); }
    bool MenuKopruVar() const override { return FNativeBridge != nullptr; }
    QString MenuKopruSurumu() override;
    void MenuDisLinkAc(const QString& AUrl) override;
    void MenuOturumuKapat(const QString& AYol) override;
    void MenuHesapSilSor(std::function<void(bool AEvet)> AYanit) override;
    void MenuGuncellemeKontrolBasladi() override;
    void MenuGuncellemeKontrolBitti(bool ABasarili, const QString& AMesaj) override;
    int SeritAktifTab() const override { return FAktifTab; }
    QString SeritGezinenUrl(int ATab) const override { return FSekmeler[AnasayfayaDus(ATab)].GezinenUrl; }
    void SeritGezinenUrlTemizle(int ATab) override { FSekmeler[AnasayfayaDus(ATab)].GezinenUrl.clear(); }
    bool SeritMisafirSayfaMi(int ATab, const QString& AUrl) const override {
        return MisafirSayfaMi(ATab, AUrl);
    }
    void SeritGorunurlukUygula() override { WbGorunurlukUygula(QStringLiteral("GeriSerit")); }
    void SeritBaslangicaGit(int ATab) override;
    void NavBarMenuAc() override { NativeMenuAc(); }

    // ---- health watchdogs (health/): connectivity, server monitor, blank-document and drawing ----
    std::unique_ptr<TBaglantiDurumu> FBaglanti = std::make_unique<TBaglantiDurumu>();
    // The connectivity state the probes share, under the name the screens read it by.
    const std::shared_ptr<TNetDurumu>& FNetDurumu = FBaglanti->Durum();
    std::unique_ptr<TSunucuBekcisi> FSunucuBekci =
        std::make_unique<TSunucuBekcisi>(static_cast<ISunucuBekciPenceresi&>(*this));
    std::unique_ptr<TBosDokBekcisi> FBosDokBekci =
        std::make_unique<TBosDokBekcisi>(static_cast<IBosDokPenceresi&>(*this));
    std::unique_ptr<TCizimBekcisi> FCizimBekci =
        std::make_unique<TCizimBekcisi>(static_cast<ICizimBekciPenceresi&>(*this));
    void SaglikBekcileriniBaslat();
    void SaglikBekcileriniKapat();
    bool InternetVarMiHizli() { return FBaglanti->InternetVarMiHizli(); }
    void SunucuIzleKontrol() { FSunucuBekci->SunucuIzleKontrol(); }
    // What the watchdogs ask of the window.
    int AktifSekme() const override { return FAktifTab; }
    // Without a notification service the notice is a toast in the window.
    bool BildirimSun(const platform::TYerelBildirim& ABildirim) override;
    void YavasTikSonrasi() override;
    bool MesajSayfasiAcik() const override;
    void MesajGorunumunuYenile() override;
    void MesajOfflineEkrani() override;
    // The tab's view shows one of the program's own pages (splash, offline, error, security or recovery
    // page), or there is no view: such a page is not the app's, and gets nothing meant for the app.
    bool KendiSayfasinda(int ATab) const;
    bool OnPlanda() const override { return FOnPlanda; }
    void GorunurlukUygula(const QString& ANeden) override { WbGorunurlukUygula(ANeden); }
    void YerlesimiTazele(const QString& AKaynak) override;
    bool NativeGorunmez() override { return NativeGorunmezMi(); }
    void ParentZinciriniZorla(const QString& ANeden) override { ParentZinciriZorla(ANeden); }
    void SplashKontrol(const QString& ANeden, int AEsik) override { NuvrasSplashKontrol(ANeden, AEsik); }
    void SplashStrikeSifirla() override { NuvrasSplashStrikeSifirla(); }

    // ---- offline, error and security screens (health/OfflineEkranlari.h; u_nuvra_webform_offline.cpp) ----
    TOfflineEkranlari FOfflineEkranlari{*this};
    void OfflineKurtarmaYokla();
    void WebBrowserOnError(QObject* Sender, const TTMSFNCWebBrowserError& AError);
    // The checks after a completed load of a tab, once its start-up phase is over.
    void SayfaSonrasiKontroller(int ATab, TTMSFNCWebBrowser* AWb, const QString& AUrl);
    // The social tab's fused error-and-blank script (once per start).
    void SosyalBosSayfaKontrolu(const QString& AUrl);
    // IOfflinePenceresi (with OfflineEkranGoster, OfflineWatchdogBaslat and SunucuUlasimKontrolAsync below)
    TTMSFNCWebBrowser* SekmeGorunumu(int ATab) const override { return Gorunum(AnasayfayaDus(ATab)); }
    QString SekmeSonUrl(int ATab) const override { return FSekmeler[AnasayfayaDus(ATab)].SonUrl; }
    bool BaglantiVarMi() override;
    bool BaglantiVarMiOnbellekten() override;
    std::shared_ptr<TNetDurumu> NetDurumu() override;
    void EvBaslangicinaDon() override;

    // ---- render-crash recovery and socket-staleness restart (health/; u_nuvra_webform_kurtarma.cpp) ----
    TRenderKurtarma FRenderKurtarma{*this};
    TSoketTazeleyici FSoketTazeleyici;
    void WebViewProcessFailedBagla(TTMSFNCWebBrowser* AWb);

    // The silent sign-in when the token is missing or about to expire, and the stuck-splash probe.
    void SessizSsoGerekirseTetikle(const QString& ANeden) { FOturum->SessizSsoGerekirseTetikle(ANeden); }
    void NuvrasSplashKontrol(const QString& ANeden, int AEsik) {
        FOturum->NuvrasSplashKontrol(ANeden, AEsik);
    }
    void NuvrasSplashStrikeSifirla() { FOturum->SplashStrikeSifirla(); }

    // What the navigation bar needs of the window.
    bool NavBarGirisVar() const override { return LoginVarMi(); }
    int NavBarIstemciGenisligi() const override { return width(); }
    void NavBarBetikCalistir(int ATab, const QString& ABetik,
                             std::function<void(const QString&)> ACevap = {}) override;
    void NavBarGorunumuYenile(int ATab) override;
    void NavBarSekmeGoster(int ATab) override;
    std::unique_ptr<TNavBar> FNavBar; // made with the controls
    std::unique_ptr<TYerelBildirimler> FBildirimler = std::make_unique<TYerelBildirimler>(*this);
    // The common start of the three tab-showing operations: log, switch, lay out.
    void GosterBasla(int ATab, const QString& AEtiket, const QString& AParamJson);
    // What the keyboard needs of the window.
    void BarVeIcerikDiz() override;
    QString KlavyeNuvraSonUrl() const override { return SekmeSonUrl(0); }
    void SosyalGorunumdeCalistir(const QString& ACode) override;
    double KlavyeEkranOlcegi() const override;
    int KlavyePencereYuksekligi() const override { return height(); }
    int KlavyeEkranYuksekligi() const override;
    TSayfaKlavyesi FKlavye{*this};
    void GosterOrtak(int ATab, const QString& AEtiket, const QString& AOlayAdi, const QString& AKaynak,
                     const QString& AParamJson, bool AOlayGonder);

    // ---- bridge commands (internals) ----
    // 1 messaging, 2 social, 0 otherwise.
    int GorunumSekmesi(QObject* ASender) const override { return std::max(SekmeNo(ASender), 0); }
    void KopruBelgeSorusuKur(TNuvraMNativeBridge& AKopru, TTMSFNCWebBrowser* AWb) {
        TKopruDagitici::BelgeSorusuKur(AKopru, AWb);
    }
    // What the dispatcher asks of the window (bridge/KopruPenceresi.h).
    TNuvraMNativeBridge* KopruNesnesi() const override { return FNativeBridge; }
    bool KimlikSayfasiMi(const QString& AUrl) const override;
    void OfflineAktifAyarla(int ATab, bool AAktif) override {
        FOfflineEkranlari.OfflineAktifAyarla(ATab, AAktif);
    }
    void PencereyiOneGetir() override;
    // Seams filled in by the features they belong to; until then they keep today's behaviour.
    bool InternetVarMi() override;
    void OfflineEkranGoster(TTMSFNCWebBrowser* AWb, const QString& ASonUrl, bool AGuvenlikHatasi) override;
    void OfflineWatchdogBaslat(TTMSFNCWebBrowser* AWb, const QString& ASonUrl) override;
    void SunucuUlasimKontrolAsync(TTMSFNCWebBrowser* AWb, const QString& AUrl) override;
    void OfflineRetry(const QString& AHedef) override; // AHedef: the command's tab key
    void SoketCurumesiTazele(const QString& AImzaSn) override;
    // The reply of yerel_bildirim: {"ok":false} when nothing is shown.
    QString YerelMesajBildirimiGoster(const QString& AParamJson) override;
    void RozetGoster(const QString& AKaynak, int ASayi) override { FRozetler->RozetGoster(AKaynak, ASayi); }
    // The desktop pipe: nullopt / false while this window holds no pipe bridge.
    std::optional<QString> MasaustuKopruGelenler() override {
        return FMasaustuKopru ? std::optional<QString>(FMasaustuKopru->GelenleriAlJson()) : std::nullopt;
    }
    bool MasaustuKopruYaz(const QString& ASatir, std::function<void(bool)> ASonuc) override {
        return FMasaustuKopru && FMasaustuKopru->Yaz(ASatir, std::move(ASonuc));
    }

    TNuvraMNativeBridge* FNativeBridge = nullptr; // the messaging view's bridge object, owned by the window
    TKabukAyarlari FKabukAyarlari;
    std::unique_ptr<TSayfaIndirmeleri> FIndirmeler; // the pages' downloads, while this window lives
    std::unique_ptr<class TQtGuncellemeDiyalogu> FIndirmeSorusu;
    bool FCikiliyor = false; // ProgramdanCik ran: closing ends the program whatever the background setting
    void MasaustuMenusunuKur();
    QString FBekleyenOda; // a room link waiting for the messaging page
    // Gives each view the zoom its app was left at.
    void YakinliklariGeriYukle();
    void YakinlikDegistir(int AYon); // AYon: 1 in, -1 out, 0 back to 100 %
    // The ecosystem origins the views have shown in this run.
    QSet<QString> FEkosistemKokenleri;
    void EkosistemKokeniKaydet(const QString& AUrl);

    int FAktifTab = 0;
    bool FInResize = false;
    bool FNuvrasNavigated = false;
    bool FOnPlanda = true;
    bool FBecameActiveSub = false;
    bool FFormShowYapildi = false;
    bool FDestroyYapildi = false;
    int FSonWbGorLogTab = -999;
    // Per tab: the out-of-sight pulse of its container after a render-process change while hidden.
    std::unique_ptr<TGizliKulNabzi> FGizliNabiz[3];
    // Lowered on destruction so that delayed steps queued by workers do nothing afterwards.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
    // The command dispatcher of all three views.
    std::unique_ptr<TKopruDagitici> FKopru = std::make_unique<TKopruDagitici>(*this);
    std::unique_ptr<TMasaustuKopru> FMasaustuKopru; // the process's desktop pipe, while this window made it
    // The self-update, reached by the bridge's update check while the window lives.
    std::unique_ptr<TNuvraMAutoUpdate> FGuncelleyici = GuncelleyiciKur();
    // The update card, the dialogs and the prompts; they go before the updater they show.
    std::unique_ptr<TGuncellemeArayuzu> FGuncelleme;

    // What the update prompts need of the pages.
    bool AnaSayfaGuncellemeSayfasi() const override {
        // The offline or error page in its place has no update widgets: the card says the outcome.
        return MenuEvGorunumuVar() && FSekmeler[0].SonUrl.toLower().contains(u"nuvra_anasayfa") &&
               !FOfflineEkranlari.OfflineAktif(0) && !KendiSayfasinda(0);
    }
    void AnaSayfadaCalistir(const QString& AKod) override { MenuEvBetikCalistir(AKod); }
    void NativeMenuKapat() override { FMenu->NativeMenuKapat(false); }

public:
    // The update prompts (tests reach the card through them).
    TGuncellemeArayuzu& Guncelleme() { return *FGuncelleme; }
};

} // namespace nuvra
