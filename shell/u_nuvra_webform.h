#pragma once
// The main window: a narrow phone-shaped window with a 46-pixel navigation bar on top and a content area
// holding the three web views, one per web app. Exactly one tab is shown at a time; the other two views
// stay alive and keep their pages. The controls mirror the form's design one-to-one (names, sizes,
// colours, design-time visibility) and are laid out by the FMX align rules (shell/FmxHizalama.h).
//
// Thread rules: every operation runs on the main thread. Worker threads (the delayed guards, the profile
// photo download) reach the window only through the time seam's queue or synchronous call.

#include "bridge/KopruPenceresi.h"
#include "engines/uWebBrowser.h"
#include "health/NetDurumu.h"
#include "health/OfflineEkranlari.h"
#include "health/RenderKurtarma.h"
#include "health/SoketTazeleyici.h"
#include "health/SunucuIzleme.h"
#include "platform/BildirimMerkezi.h"
#include "platform/Zaman.h"
#include "shell/YerelBildirim.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QWidget>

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

class Tf_nuvra_webform : public QWidget, public IKopruPenceresi, public IOfflinePenceresi {
    Q_OBJECT
public:
    explicit Tf_nuvra_webform(QWidget* AParent = nullptr);
    ~Tf_nuvra_webform() override;

    // ---- tabs and layout ----
    void TabGec(int AHedef);
    // A second start of the program asked for this window: shown, raised and activated, on the messaging
    // tab when AMesajSekmesi (a notification or a link asked for it). Main thread.
    void IkinciBaslatmaOneGetir(bool AMesajSekmesi);
    int AktifTab() const { return FAktifTab; }
    TTMSFNCWebBrowser* AktifWebBrowser() const;
    void TabControlBoyutAyarla(const QString& AKaynak);
    void WbGorunurlukUygula(const QString& ANeden);
    void WbDuraklatmaUygula(const QString& ANeden) {} // hidden views are never paused on this platform
    bool NativeGorunmezMi();
    void ParentZinciriZorla(const QString& ANeden);
    static bool LoginVarMi();

    // ---- navigation bar and tab buttons ----
    void NavbarSvgInit();
    void NavbarAktifGoster();
    void NavbarBolgeBoyutla();
    void NavbarHamburgerGuncelle();
    void NavbarFotoYukle(const QString& AFotoUrl);
    void nuvra_goster(const QString& AParamJson);
    void nuvram_goster(const QString& AParamJson);
    void nuvras_goster(const QString& AParamJson);
    void GirisGerekToast();
    void btnTabNuvraClick() { TabButonuTikla(0); }
    void btnTabNuvramClick() { TabButonuTikla(1); }
    void btnTabNuvrasClick() { TabButonuTikla(2); }
    void btnHamburgerClick();
    void profilFotoClick();

    // ---- script runners ----
    void JsCalistir(const QString& ACode);
    void JSCalistirPublic(const QString& ACode) { JsCalistir(ACode); }
    void JsCalistirKaynak(const QString& AKaynak, const QString& AJsCode);

    // ---- keyboard reported by the pages ----
    void FormVirtualKeyboardShown(bool AKeyboardVisible, const QRect& ABounds);
    void FormVirtualKeyboardHidden(bool AKeyboardVisible, const QRect& ABounds);
    void KlavyeKapatGuvenli(const QString& AKaynak);
    void GeriMinimize() {}             // no phone back button here
    void SystemBarsInsetsGuncelle() {} // no system bars to avoid
    void WebViewNativeBgSiyah() {}     // the views are black by construction

    // ---- page state read by other parts of the shell ----
    bool PellanSayfasiMi() const;
    QString AktifWebUrlAl() const;
    void SonUrlAyarla(int ATab, const QString& AUrl);

    // ---- start URLs and the sign-in state ----
    void UrlAyarla();
    void NuvrasBaslangicUrlAyarla();
    void NuvraBaslangicUrlAyarla();
    QString SplashUrlYap(const QString& AHarf) const;
    bool DisLinkMi(const QString& AUrl) const;
    bool MisafirSayfaMi(int ATab, const QString& AUrl) const;
    // Records a navigation of one of the web views (any other sender is ignored).
    virtual void GezinmeBildir(QObject* ASender, const QString& AUrl);
    void LoginDurumuUygula() override;
    void SsoArkaPlanAcPellanToken(const QString& AToken);
    // The messaging start URL last built (it carries tokens: never log it as it stands).
    const QString& BaslangicURL() const { return FBaslangicURL; }

    // ---- bridge commands ----
    // The command dispatcher, OnBeforeNavigate of all three views: applies the navigation rules to an
    // ordinary navigation and runs the command of a bridge URL (the view never navigates to one). Commands
    // are taken only from frames of the ecosystem's hosts and from the program's own local pages. Sender is
    // the web view, or the object KopruKomutIsle was given. Main thread.
    void wb_nuvramBeforeNavigate(QObject* Sender, TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams);
    void wb_nuvrasBeforeNavigate(QObject* Sender, TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams);
    void wb_nuvraBeforeNavigate(QObject* Sender, TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams);
    // OnWebMessageReceived of all three views: a posted command (object or its JSON text) goes to the
    // dispatcher through KopruKomutIsle.
    void WebKopruMesaji(QObject* Sender, TTMSFNCWebBrowserWebMessageReceivedParams& AParams);
    void WebKopruMesajBagla(TTMSFNCWebBrowser* AWb);
    // Wraps a command JSON text into a bridge URL and runs the dispatcher with it; the command counts as
    // coming from ASender's current document.
    void KopruKomutIsle(QObject* ASender, const QString& AJson);
    // The reply channel: window.qzCevap(cb, json) in the messaging, social and home views, once the window
    // has loaded. Replies are lost before that.
    void JSCevapGonder(const QString& ACbId, const QString& AJson) override;
    void ProfilDurumUygula(const QString& AHarf, bool ALogin) override;
    // The native update card: filled in with the update prompts; no download runs until then.
    bool GuncelleIndirmeAktif() const override { return false; }
    void GuncelleIndirmeAktifAyarla(bool AAktif) override {}
    void GuncellemeProgressGuncelle(int AProgress, const QString& AStatus) override {}
    void GuncellemeProgressBitti(bool ABasarili, const QString& AStatus) override {}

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
    TTMSFNCWebBrowser* wb_nuvra = nullptr;
    TFmxKatman* NuvramKulu = nullptr;
    TTMSFNCWebBrowser* wb_nuvram = nullptr;
    TFmxKatman* NuvraSKulu = nullptr;
    TTMSFNCWebBrowser* wb_nuvras = nullptr;
    platform::TZamanlayici baslat_t;

    // Timers created by FormCreate.
    std::unique_ptr<platform::TZamanlayici> ssoRetry_t;
    std::unique_ptr<platform::TZamanlayici> net_t;
    std::unique_ptr<platform::TZamanlayici> sunucuIzle_t;
    std::unique_ptr<platform::TZamanlayici> bosDokHizli_t;
    std::unique_ptr<platform::TZamanlayici> cizimBekci_t;

    // Test and overlay hooks: the native menu's overlay and the update card suspend the visibility guard
    // while they are shown.
    bool FMenuKarantiGorunur = false;
    bool FGuncelleFormGorunur = false;

    // The work area the window was placed in (left, top, right, bottom) and its placement, for the log.
    QString SonYerlesimLogu() const { return FSonYerlesimLogu; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    bool event(QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void FormOlustur();
    void KontrolleriKur();
    void AfterConstruction();
    void FormCreate();
    // ACerceve: the window manager's frame around the window, known once the window is shown.
    void PencereYerlestir(const QMargins& ACerceve = {});
    void CerceveyeGoreYerlestir();
    void FormShow();
    void FormResize();
    void FormDestroy();
    void AktivasyonOlaylariniBagla();

    // ---- start-up choreography ----
    void baslat_tTimer();
    void wb_nuvramInitialized();
    void wb_nuvrasInitialized();
    void wb_nuvraInitialized();
    void GorunumuBaslat(TTMSFNCWebBrowser* AWb);
    void IsleyicileriBagla(TTMSFNCWebBrowser* AWb, int ATab);
    void KopruIsleyicileriniBagla(TTMSFNCWebBrowser* AWb, int ATab);
    void wb_nuvramNavigateComplete(const QString& AUrl);
    void wb_nuvrasNavigateComplete(const QString& AUrl);
    void wb_nuvraNavigateComplete(const QString& AUrl);
    void SsoBekleyiciAdimi(int ADeneme);
    // Hands the Matrix session (and the identity token) to the social page AUrl, and to no other document.
    void NuvrasSsoAktar(const QString& AUrl);
    void KimlikdenEvSunucusuOgren(const QString& AUrl);
    static constexpr int kSsoBeklemeDenemesi = 30;
    static constexpr std::uint32_t kSsoBeklemeAraligiMs = 500;

    // ---- sign-in recovery ----
    void PellanTokenOnYukle();
    // Starts the token pull unless one is running; its attempts ask the home app for its token.
    void TokenPullSigorta();
    void TokenCekmeDenemesi(int ADeneme);
    void TokenCek();
    void NuvrasSplashKurtar(const QString& ANeden);

    // Filled in with the back strip.
    void GeriSeritTazele() {}

    void ssoRetry_tTimer();

    // ---- connectivity probes and server monitor (u_nuvra_webform_saglik.cpp) ----
    friend struct TSaglikTestErisimi;
    // Written by the probe workers, which may outlive the window: shared with them.
    std::shared_ptr<TNetDurumu> FNetDurumu = std::make_shared<TNetDurumu>();
    std::shared_ptr<TSunucuIzleDurumu> FSunucuIzle = std::make_shared<TSunucuIzleDurumu>();
    // Main thread only: the messaging page's liveness stamp and the monitor's skip counters.
    std::uint64_t FJsTemasTick = 0; // 64-bit tick of the last usable reading (0 = never)
    std::int64_t FJsTemasYasMs = 0; // the stamp's age then, as the page reported it
    int FSunucuIzleAtlama = 0;      // consecutive probes skipped on a fresh stamp
    int FYoklamaAtildi = 0;
    int FYoklamaAtlandi = 0;
    void net_tTimer();
    void NetDurumTazele();
    bool InternetVarMiHizli();
    void sunucuIzle_tTimer();
    void JsTemasDamgaOku();
    bool JsTemasTazeMi(std::int64_t& AEfektifYasMs);
    void SunucuIzleKontrol();
    void SunucuDownBildir(const QString& ABaslik, const QString& AMetin, int AId);

    // ---- blank-document and drawing watchdogs (u_nuvra_webform_bekci.cpp) ----
    friend struct TBekciTestErisimi;
    void BosDokYokla(int AIdx, TTMSFNCWebBrowser* AWb);
    void BosDokKararVer();
    void bosDokHizli_tTimer();
    void cizimBekci_tTimer();
    void CizimYokla(int AIdx, TTMSFNCWebBrowser* AWb);
    void CizimKurtar();
    TTMSFNCWebBrowser* BekciGorunumu(int AIdx) const; // 0 home, 1 messaging, 2 social
    // Blank-document watchdog: per view (index as above) the blank answers in a row, the probes not
    // answered yet, and the ticks of the last answer and of the last reload by this watchdog (0 = never).
    std::array<std::int32_t, 3> FBosDokSayac{};
    std::array<std::int32_t, 3> FBosDokCevapsiz{};
    std::array<std::uint32_t, 3> FBosDokSonCevapTick{};
    std::array<std::uint32_t, 3> FBosDokSonReloadTick{};
    std::uint32_t FBosDokGenelReloadTick = 0; // last reload of any view by this watchdog
    std::int32_t FBosDokHizliTik = 0;         // ticks of the fast timer so far
    // Drawing watchdog: the pass number, whether a view of this pass said it is visible but not painting,
    // the passes in a row that ended so in the foreground, the last recovery, the answers of this pass.
    std::int32_t FCizimTur = 0;
    bool FCizimOlu = false;
    std::int32_t FCizimStrike = 0;
    std::uint32_t FCizimSonKurtarTick = 0;
    QString FCizimSonOlcum;

    // ---- offline, error and security screens (health/OfflineEkranlari.h; u_nuvra_webform_offline.cpp) ----
    TOfflineEkranlari FOfflineEkranlari{*this};
    void OfflineKurtarmaYokla();
    void WebBrowserOnError(QObject* Sender, const TTMSFNCWebBrowserError& AError);
    // The checks after a completed load of a tab, once its start-up phase is over.
    void SayfaSonrasiKontroller(int ATab, TTMSFNCWebBrowser* AWb, const QString& AUrl);
    // The social tab's fused error-and-blank script (once per start).
    void SosyalBosSayfaKontrolu(const QString& AUrl);
    // IOfflinePenceresi (with OfflineEkranGoster, OfflineWatchdogBaslat and SunucuUlasimKontrolAsync below)
    TTMSFNCWebBrowser* SekmeGorunumu(int ATab) const override;
    QString SekmeSonUrl(int ATab) const override;
    bool BaglantiVarMi() override;
    bool BaglantiVarMiOnbellekten() override;
    std::shared_ptr<TNetDurumu> NetDurumu() override;
    void EvBaslangicinaDon() override;

    // ---- render-crash recovery and socket-staleness restart (health/; u_nuvra_webform_kurtarma.cpp) ----
    TRenderKurtarma FRenderKurtarma{*this};
    TSoketTazeleyici FSoketTazeleyici;
    void WebViewProcessFailedBagla(TTMSFNCWebBrowser* AWb);

    // ---- local notifications (u_nuvra_webform_bildirim.cpp) ----
    friend struct TBildirimTestErisimi;
    // The notification centre, created on first use with YerelBildirimTiklandi as its click handler;
    // shared by the server monitor and the messages.
    platform::IBildirimMerkezi& NotifMerkez();
    // The click handler: queues the room's opening to the main thread (the centre may call from any thread).
    void YerelBildirimTiklandi(const QString& AAd);
    void BildirimdenOdayaGit(const QString& AOda, const QString& AKaynak);
    // The window is the foreground window and not minimised.
    bool YerelBildirimPencereOnde() const;
    std::unique_ptr<platform::IBildirimMerkezi> FNotifMerkez;
    std::unique_ptr<TYerelBildirimOdalari> FYerelBildirimOdalar; // created on first use

    // The silent sign-in when the token is missing or about to expire, and the stuck-splash probe.
    void SessizSsoGerekirseTetikle(const QString& ANeden);
    void NuvrasSplashKontrol(const QString& ANeden, int AEsik);

    void TabButonuTikla(int ATab);
    // The common start of the three tab-showing operations: log, switch, lay out.
    void GosterBasla(int ATab, const QString& AEtiket, const QString& AParamJson);
    bool KlavyePellanSayfasindaAtla(const QString& AYon);
    void BarVeIcerikDiz();
    void KlavyeBetiginiUygula(const QString& ABetik);
    void GosterOrtak(int ATab, const QString& AEtiket, const QString& AOlayAdi, const QString& AKaynak,
                     const QString& AParamJson, bool AOlayGonder);
    void FotoUygula(const QImage& AResim);

    // ---- bridge commands (internals) ----
    friend struct TKopruTestErisimi;      // tests hand in a bridge object and read the per-view state
    friend struct TOturumKurtarmaErisimi; // tests drive the sign-in recovery directly
    struct TKopruKomutu;
    using TKomutIsleyici = void (*)(Tf_nuvra_webform&, const TKopruKomutu&);
    // Command name (lower case) -> handler, the rows of the command table.
    static const std::map<QString, TKomutIsleyici>& KopruKomutTablosu();
    void KopruKomutIsleKaynakli(QObject* ASender, const QString& AJson, const QString& AKaynak);
    // AKaynak as the engine vouched for it, else ASender's current document; logs one line when dropped,
    // naming ANe (a command, or the host-object member a page called). The one rule for every road by
    // which a page reaches the program.
    bool KopruKaynagiKabul(QObject* ASender, const QString& AKaynak,
                           const QString& ANe = QStringLiteral("komut"));
    int GorunumSekmesi(QObject* ASender) const; // 1 messaging, 2 social, 0 otherwise
    TTMSFNCWebBrowser* HedefGorunum(const QString& AHedef, int* ASekme = nullptr) const;
    void KomutCevapla(const TKopruKomutu& AKomut, const QString& AJson);
    // A reply that carries a secret (tokens, account or message data): to the sending view only.
    void GizliCevapla(const TKopruKomutu& AKomut, const QString& AJson);
    // Gives a bridge object published on AWb the question whether the calling document may have secrets.
    void KopruBelgeSorusuKur(TNuvraMNativeBridge& AKopru, TTMSFNCWebBrowser* AWb);
    void WebviewNavigate(const QString& AHedef);
    // Seams filled in by the features they belong to; until then they keep today's behaviour. Virtual, so
    // that tests can watch them.
    // Virtual, so that tests of the bridge can watch them.
    virtual bool InternetVarMi();
    virtual void OfflineEkranGoster(TTMSFNCWebBrowser* AWb, const QString& ASonUrl, bool AGuvenlikHatasi);
    virtual void OfflineWatchdogBaslat(TTMSFNCWebBrowser* AWb, const QString& ASonUrl);
    virtual void SunucuUlasimKontrolAsync(TTMSFNCWebBrowser* AWb, const QString& AUrl);
    virtual void OfflineRetry(const QString& AHedef); // AHedef: the command's tab key
    virtual void SoketCurumesiTazele(const QString& AImzaSn);
    // The reply of yerel_bildirim: {"ok":false} when nothing is shown.
    virtual QString YerelMesajBildirimiGoster(const QString& AParamJson);
    // Filled in with the badges.
    virtual void RozetGoster(const QString& AKaynak, int ASayi) {}
    // Filled in with the desktop pipe: nullopt / false while the pipe bridge does not exist.
    virtual std::optional<QString> MasaustuKopruGelenler() { return std::nullopt; }
    virtual bool MasaustuKopruYaz(const QString& ASatir) { return false; }

    TNuvraMNativeBridge* FNativeBridge = nullptr; // the messaging view's bridge object, owned by the window

    int FAktifTab = 0;
    std::array<QString, 3> FGezinenUrl;
    QString FSonProfilFotoUrl;
    bool FYuklendi = false;
    bool FInResize = false;
    bool FNuvrasNavigated = false;
    QString FNuvrasBekleyenParam;
    bool FNuvrasSplashGosterildi = false;
    bool FNuvraSplashGosterildi = false;
    QString FSonUrlNuvra;
    QString FSonUrlNuvram;
    QString FSonUrlNuvras;
    bool FOnPlanda = true;
    int FTabanNativeStrike = 0;
    bool FBecameActiveSub = false;
    bool FFormShowYapildi = false;
    bool FCerceveyeGoreYerlesti = false; // placed once more by the frame a window manager gave it
    // Asks for the frame a few times a second for a while after showing: a window manager may frame the
    // window after every event that would tell it (no event reports new frame extents).
    platform::TZamanlayici FCerceveYoklama_t;
    int FCerceveYoklamaSayisi = 0;
    QMargins FYerlesimCercevesi; // the frame the last placement left room for
    QRect FYerlesimGeometrisi;   // the window's rectangle that placement gave it
    bool FDestroyYapildi = false;
    int FSonWbGorLogTab = -999;
    QString FSonYerlesimLogu;
    QString FBaslangicURL;
    std::uint32_t FNuvrasSonNavTick = 0;
    bool FNuvrasBosReloadDenendi = false;
    std::atomic<int> FTokenPullAktif{0};
    int FNuvrasSplashStrike = 0;
    std::uint32_t FNuvrasSplashKurtarTick = 0;
    bool FSsoNavTamam = false;
    QString FRetryUrlM;
    QString FRetryUrlS;
    QSet<TTMSFNCWebBrowser*> FBaslatilanGorunumler;
    // Lowered on destruction so that delayed steps queued by workers do nothing afterwards.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
