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
#include "engines/uWebBrowser.h"
#include "health/NetDurumu.h"
#include "health/SoketTazeleme.h"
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

class Tf_nuvra_webform : public QWidget, public IKopruPenceresi {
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
    void JSCalistirPublic(const QString& ACode) override { JsCalistir(ACode); }
    void JsCalistirKaynak(const QString& AKaynak, const QString& AJsCode);

    // ---- keyboard reported by the pages ----
    void FormVirtualKeyboardShown(bool AKeyboardVisible, const QRect& ABounds) override;
    void FormVirtualKeyboardHidden(bool AKeyboardVisible, const QRect& ABounds) override;
    void KlavyeKapatGuvenli(const QString& AKaynak) override;
    void GeriMinimize() override {}    // no phone back button here
    void SystemBarsInsetsGuncelle() {} // no system bars to avoid
    void WebViewNativeBgSiyah() {}     // the views are black by construction

    // ---- page state read by other parts of the shell ----
    bool PellanSayfasiMi() const;
    QString AktifWebUrlAl() const;
    void SonUrlAyarla(int ATab, const QString& AUrl) override;

    // ---- start URLs and the sign-in state ----
    void UrlAyarla();
    void NuvrasBaslangicUrlAyarla();
    void NuvraBaslangicUrlAyarla();
    QString SplashUrlYap(const QString& AHarf) const;
    bool DisLinkMi(const QString& AUrl) const override;
    bool MisafirSayfaMi(int ATab, const QString& AUrl) const;
    // Records a navigation of one of the web views (any other sender is ignored).
    void GezinmeBildir(QObject* ASender, const QString& AUrl) override;
    void LoginDurumuUygula() override;
    void SsoArkaPlanAcPellanToken(const QString& AToken);
    // The messaging start URL last built (it carries tokens: never log it as it stands).
    const QString& BaslangicURL() const { return FBaslangicURL; }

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
    // The reply channel: window.qzCevap(cb, json) in the messaging, social and home views, once the window
    // has loaded. Replies are lost before that.
    void JSCevapGonder(const QString& ACbId, const QString& AJson) override { FKopru->JSCevapGonder(ACbId, AJson); }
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

    // ---- offline, error and security screens (u_nuvra_webform_offline.cpp) ----
    friend struct TOfflineTestErisimi;
    void OfflineKurtarmaYokla();
    static bool HataEkraniUrluMu(const QString& AUrl);
    void SunucuHataKontrol(TTMSFNCWebBrowser* AWb, const QString& AHedef);
    void GuvenlikKontrolAsync(TTMSFNCWebBrowser* AWb, const QString& AUrl);
    void WebBrowserOnError(QObject* Sender, const TTMSFNCWebBrowserError& AError);
    // The checks after a completed load of a tab, once its start-up phase is over.
    void SayfaSonrasiKontroller(int ATab, TTMSFNCWebBrowser* AWb, const QString& AUrl);
    // The social tab's fused error-and-blank script (once per start).
    void SosyalBosSayfaKontrolu(const QString& AUrl);
    // The recovery probe's flag: written by its worker, which may outlive the window.
    struct TOfflineKurtarma {
        std::atomic<std::int32_t> FOfflineKurtarAktif{0};
    };
    // The main-thread half of the watchdog, after its 25 s: decides with the probes' answers.
    void OfflineWatchdogKarar(int ATab, std::int64_t ANonce, TTMSFNCWebBrowser* AWb, const QString& AUrl,
                              bool ANetVar, bool ASrvVar);
    // The main-thread half of the recovery poll: navigates the offline tabs back.
    void OfflineKurtarmaUygula();
    std::int64_t& WdNonce(int ATab);
    TTMSFNCWebBrowser* SekmeGorunumu(int ATab) const override;
    QString SekmeSonUrl(int ATab) const override;
    // When the offline page was last shown per tab: a time-seam tick in ms, 0 = never (or since a real
    // page loaded).
    std::array<std::uint64_t, 3> FOfflineSonGosterim{};
    std::shared_ptr<TOfflineKurtarma> FOfflineKurtarma = std::make_shared<TOfflineKurtarma>();
    std::uint32_t FSonOfflineRetryTick = 0; // when the last offline_retry was accepted

    // ---- render-crash recovery and socket-staleness restart (u_nuvra_webform_kurtarma.cpp) ----
    friend struct TKurtarmaTestErisimi;
    void WebViewProcessFailedBagla(TTMSFNCWebBrowser* AWb);
    void WebBrowserProcessFailed(QObject* Sender, TTMSFNCWebBrowserProcessFailedParams& Params);
    void RenderCokmeKurtar(TTMSFNCWebBrowser* AWb, const QString& ASonUrl);
    // A second recovery page within this many milliseconds of the previous one is a crash loop.
    static constexpr std::uint32_t kRenderKurtarDonguMs = 15000;
    std::uint32_t FRenderKurtarSonTick = 0; // when the last recovery page was shown (0 = never)
    std::shared_ptr<TSoketTazeleDurumu> FSoketTazele = std::make_shared<TSoketTazeleDurumu>();
    // The start of a new copy (returns its process id, <= 0 when it did not start; ANeden goes to the new
    // copy's log) and the normal end of this one; empty: the platform's own. Tests put watchers here.
    // Copied into the worker, which never reaches the window.
    std::function<long(const QString& AProgram, const QString& ANeden)> FYenidenBaslatici;
    std::function<void()> FSonlandirici;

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
    friend struct TOturumKurtarmaErisimi; // tests drive the sign-in recovery directly
    int GorunumSekmesi(QObject* ASender) const override; // 1 messaging, 2 social, 0 otherwise
    void KopruBelgeSorusuKur(TNuvraMNativeBridge& AKopru, TTMSFNCWebBrowser* AWb) {
        TKopruDagitici::BelgeSorusuKur(AKopru, AWb);
    }
    // What the dispatcher asks of the window (bridge/KopruPenceresi.h).
    TNuvraMNativeBridge* KopruNesnesi() const override { return FNativeBridge; }
    bool KimlikSayfasiMi(const QString& AUrl) const override;
    QString UrlGunlukFormu(const QString& AUrl) const override;
    void OfflineAktifAyarla(int ATab, bool AAktif) override { FOfflineAktif.at(ATab) = AAktif; }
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
    // Filled in with the badges.
    void RozetGoster(const QString& AKaynak, int ASayi) override {}
    // Filled in with the desktop pipe: nullopt / false while the pipe bridge does not exist.
    std::optional<QString> MasaustuKopruGelenler() override { return std::nullopt; }
    bool MasaustuKopruYaz(const QString& ASatir) override { return false; }

    TNuvraMNativeBridge* FNativeBridge = nullptr; // the messaging view's bridge object, owned by the window
    std::array<bool, 3> FOfflineAktif{};          // the offline screen is shown: home, messaging, social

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
    std::int64_t FWdNonceNuvra = 0;
    std::int64_t FWdNonceNuvram = 0;
    std::int64_t FWdNonceNuvras = 0;
    QString FRetryUrlM;
    QString FRetryUrlS;
    QSet<TTMSFNCWebBrowser*> FBaslatilanGorunumler;
    // Lowered on destruction so that delayed steps queued by workers do nothing afterwards.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
    // The command dispatcher of all three views.
    std::unique_ptr<TKopruDagitici> FKopru = std::make_unique<TKopruDagitici>(*this);
};

} // namespace nuvra
