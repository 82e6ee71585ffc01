#pragma once
// The browser core of the Chromium engine: one per web view, it drives one Chromium browser in windowed mode
// and carries the bridge protocol of CefProtokol.h. On this platform Chromium is Qt WebEngine:
//
//   - FKrom, the browser, is a QWebEngineView with its own page on the Chromium engine's profile
//     (CefWebProfili). The container is a child widget of the control ("NuvraCefKap", title
//     "NuvraCEF") that holds the view and fills the control; it is no native window (see the .cpp).
//   - Chromium's context counts as ready once the Chromium start has recorded a started browser process
//     (CefSurecDurumu().Basladi) and the Qt application object exists; until then the creation attempt is
//     retried every 50 ms (timer 7701), after a refused creation every 200 ms.
//   - The browser's extra information is FEkBilgi. It always marks the browser for the bridge
//     ("nuvra_kopru"); the bridge shim then reaches every frame as a page script injected at document
//     creation into the main world, but only while the sub-process program is in use
//     (CefSurecDurumu().AltSurecProgrami not empty), as it is that program which injects it into marked
//     browsers. Without it pages get no chrome.webview; script results still arrive, through the engine's
//     own result sender, which every document of the browser gets.
//   - Host objects: AddBridge publishes an object on the core's web channel, which is bound to the
//     engine's own script world (WebSayfasi.h); the shim's chrome.webview.hostObjects reaches it
//     through that world in the main frame only, and every call is first put to the control
//     (OnKopruNesnesiCagrisi) with the main frame's location. An answer goes back only to the frame that
//     called.
//   - Script results: each script with a completion runs in the wrapper of CefProtokol.h and
//     answers as a kind "S" console line that carries the core's secret (FGizli); a line without it is a
//     page's forgery and is ignored (one log line per core the first time). A script whose answer has not
//     come kBetikSiniriMs after it was sent (a hung page, a document that lost the result sender) is
//     completed with an empty text, so the control's queue goes on; a late answer is then ignored.
//   - Chromium's events (before-browse, load end and error, console message, before-popup, after-created,
//     before-close, render process terminated) become the page's navigation requests, loadingChanged,
//     javaScriptConsoleMessage and newWindowRequested, and steps the core queues for itself. As under
//     Chromium, the core decides at once only what must be decided before the page goes on (cancel bridge
//     URLs, refuse popups, take bridge console lines); everything that touches the control, the URL or the
//     script tables, or raises an event, is queued to the main thread and checks FKapaniyor first.
//
// Bridge URLs never load, in any frame:
//   - a main-frame navigation to an https form that reaches the navigation request was not started by the
//     main frame's own document (its own are caught in the page): while a web document is shown it is
//     refused with one log line and raises nothing (GezinmeOnKarari, WebSayfasi.h); under the program's own
//     data: pages it raises OnBeforeNavigate (KaynakCerceve = the document shown, read from the page's
//     history: the committed one, never an accepted navigation that was stopped or aborted), without a new
//     generation and without changing FUrl;
//   - "qzbridge:" URLs, which Qt cannot hand over, every form the main document starts itself and every form
//     in a sub-frame are caught in the page by
//     the engine's injected scripts (VarsayilanMotorBetigi.h, in the form without chrome.webview)
//     and raise OnBeforeNavigate with the sending frame as KaynakCerceve (the main frame's location or the
//     sub-frame's origin);
//   - a sub-frame navigation to a bridge URL that no script of the frame saw (an iframe written in markup,
//     a link or form aimed at another frame) is refused with one log line and raises nothing: which frame
//     asked for it cannot be known, and a command must name its sender.
// Other sub-frame navigations are not told to the shell.
//
// Web messages: OnWebMessageReceived carries WebMessageAsJSON = the posted text unchanged and Source = FUrl.
// The shim hands every posted message to the engine's own script world, which names the sending frame as
// KaynakCerceve: the main frame's location, or a sub-frame's origin as the browser stamped it. Bridge
// console lines of kind "M" are swallowed and never raised: any frame can write one, and none says which
// it was (one log line per core the first time). Script results ("S" lines) still come as console lines.
//
// Popups (window.open, links with a target) never open a window: for an http or https target that is no
// bridge URL OnBeforeNavigate is raised, and the target then loads in the same view unless the handler
// cancels it; any other target (data:, blob:, a bridge URL) is refused with one log line
// (AcilirPencereGezinmesiMi, WebSayfasi.h).
//
// Thread rules: main thread only. A core is made by its engine object and lives until Chromium has closed its
// browser after Kapat (or at once, when no browser was ever requested): it frees itself then, and the engine
// object must not use it after Kapat. Every core is in the process-wide list (Cekirdekler) while it exists.

#include "engines/WebBrowserSozlesmesi.h"
#include "platform/Zaman.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWebEnginePage>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWebChannel;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEngineView;
class QWidget;

namespace nuvra {

class TNuvraWebSayfasi;

// A script, copied by value.
struct TNuvraCefBetik {
    QString Betik;
    TTMSFNCWebBrowserJavaScriptCompleteEvent Tamam; // may be empty
    TScriptZincirOlayi GeriCagri;                   // may be empty
    std::int32_t Nesil = 0;                         // the generation it was sent in
    std::uint32_t Gonderim = 0;                     // tick when it was sent
};

// The browser: Qt WebEngine's view and its page.
struct TNuvraKrom {
    QPointer<QWebEngineView> Gorunum;
    QPointer<TNuvraWebSayfasi> Sayfa;
};

class TNuvraCefCekirdek : public QObject {
public:
    static constexpr int kDenemeZamanlayicisi = 7701;
    static constexpr std::uint32_t kBaglamBeklemeMs = 50;
    static constexpr std::uint32_t kRetBeklemeMs = 200;
    // As long as the default engine lets a script wait for its answer.
    static constexpr std::uint32_t kBetikSiniriMs = kBetikCevapSiniriMs;
    static constexpr std::uint32_t kSinirYoklamaMs = 1000;

    explicit TNuvraCefCekirdek(TTMSFNCWebBrowser& ADenetim);

    // Creates the container when it does not exist (and the core is not closing); true when it exists.
    bool Olustur();
    // At most once: detaches from the control, drops every waiting script without its completion, and
    // closes the browser. The core may be gone when this returns.
    void Kapat();
    void Git(const QString& AUrl);
    void HtmlYukle(const QString& AHtml);
    void BetikCalistir(const QString& ABetik, TTMSFNCWebBrowserJavaScriptCompleteEvent ATamam,
                       TScriptZincirOlayi AGeriCagri);
    // Publishes AObject as chrome.webview.hostObjects.<AAd> for the documents from now on (the one shown
    // gets it too when the browser does not exist yet); the object stays the caller's.
    void KopruEkle(const QString& AAd, QObject* AObject);
    void KopruKaldir(const QString& AAd);
    void UpdateBounds();
    void UpdateVisible();
    void UpdateEnabled();
    // Focus to the browser's view, and away from it.
    void OdakVer();
    void OdakBirak();
    // The pack's GoForward, GoBack, Reload, StopLoad (Forward, Back, Reload, Stop): only while the browser
    // exists and the core is not closing.
    void KromEylemi(QWebEnginePage::WebAction AEylem);
    bool GeriGidebilir() const;
    bool IleriGidebilir() const;

    bool BagMenu() const { return FBagMenu; }
    void SetBagMenu(bool AValue);
    QString Url() const { return FUrl; }
    void SetUrl(const QString& AValue) { FUrl = AValue; }

    // ---- state, for the engine object and tests
    bool Yaratildi() const { return FYaratildi; }
    bool Istendi() const { return FIstendi; }
    bool Kapaniyor() const { return FKapaniyor; }
    bool BelgeHazir() const { return FBelgeHazir; }
    std::int32_t Nesil() const { return FNesil; }
    int BekleyenBetikSayisi() const { return static_cast<int>(FBekleyen.size()); }
    int SonucBekleyenSayisi() const { return static_cast<int>(FSonuc.size()); }
    // The limit of unanswered scripts is watched only while one is out.
    bool SinirYoklamasiSuruyor() const { return FSinir.Enabled(); }
    QWidget* Kap() const;
    QWebEngineView* Gorunum() const;
    QWebEnginePage* Sayfa() const;
    const QVariantMap& EkBilgi() const { return FEkBilgi; }
    bool DenemeSuruyor() const { return FDeneme.Enabled(); }
    std::uint32_t DenemeAraligi() const { return FDeneme.Interval(); }

    // Every core that exists, in creation order.
    static const std::vector<TNuvraCefCekirdek*>& Cekirdekler();

private:
    ~TNuvraCefCekirdek() override;

    // Queues AIs to the main thread; it runs only while the core lives and, unless AKapanirken, is not
    // closing.
    void Kuyrukla(const char* AAd, std::function<void()> AIs, bool AKapanirken = false);
    void OlusturmaDenemesi();
    bool TarayiciIste();
    void TarayiciYaratildi();
    void ZorlaKapat();
    void Serbest();
    QString KromUrlu() const;
    void Yukle(const QString& AUrl);
    void HtmlYukleAsil(const QString& AHtml);

    // Chromium's events, as decided at once ...
    bool GezinmeIstegi(const QUrl& AUrl, bool AAnaCerceve);
    bool KonsolSatiri(const QString& AMesaj);
    void YuklemeDegisti(const QWebEngineLoadingInfo& AInfo);
    void AcilirPencere(QWebEngineNewWindowRequest& AIstek);
    void RenderSureciBitti(int ADurum, int AKod);
    void SayfadaKopru(const QString& AUrl, const QString& ACerceve);
    // ... and as they run on the main thread.
    void GezinmeBasladi(const QString& AUrl, bool AKopru, const QString& AGosterilen);
    void YuklemeBitti(const QString& AUrl);
    void YuklemeKesildi();
    void YuklemeHatasi(const QString& AUrl, int AKod);
    // ACerceve: the sending frame as the engine's world names it (the main frame's URL, a sub-frame's
    // origin).
    void MesajVer(const QString& AYuk, const QString& ACerceve);
    void SonucVer(int ANo, const QString& AMetin);
    void AcilirPencereIstendi(const QString& AUrl);
    // The render process is gone: unanswered scripts are answered empty, then OnProcessFailed (render
    // process exited).
    void RenderSureciKayip();
    void KopruBildir(const QString& AUrl, const QString& ACerceve);

    // The current document takes scripts: every waiting one is sent; with AEskileriBitir, scripts of an
    // earlier document that have not answered are answered "null" first. False when the core is closing or
    // gone afterwards.
    bool BelgeyeGec(bool AEskileriBitir);
    void BetikGonder(TNuvraCefBetik ABetik);
    // Completion with AMetin, then chaining; each guarded.
    void BetikSonucu(TNuvraCefBetik& ABetik, const QString& AMetin);
    // Completes, empty, every script that has waited kBetikSiniriMs for its answer.
    void SinirYokla();
    bool Canli() const { return *FCanli && !FKapaniyor; }

    TNuvraKrom FKrom;
    QPointer<TTMSFNCWebBrowser> FDenetim;
    QPointer<QWidget> FKapHwnd;
    bool FYaratildi = false;
    bool FIstendi = false;
    bool FKapaniyor = false;
    bool FBelgeHazir = false;
    bool FIlkHazir = false;
    QString FUrl;
    bool FHataSayfasi = false; // the document shown is Chromium's own error page
    QString FBekleyenUrl;
    QString FBekleyenHtml;
    bool FHtmlBekliyor = false;
    bool FBagMenu = false;
    bool FSahteMesajYazildi = false; // the swallowed "M" console line has been logged
    bool FSahteSonucYazildi = false; // a result line without the secret has been logged
    const QString FGizli;            // the secret of this core's result lines
    std::int32_t FNesil = 0;
    std::int32_t FSonrakiNo = 0;
    std::deque<TNuvraCefBetik> FBekleyen;
    std::map<int, TNuvraCefBetik> FSonuc;

    QVariantMap FEkBilgi;
    // A main-frame document has finished loading in this browser (an aborted load then leaves one shown).
    bool FBelgeVar = false;
    // Counts the loads the core starts, so that a handler that cancels a navigation and loads something in
    // its place is not stopped along with it.
    std::uint64_t FYuklemeSayaci = 0;
    platform::TZamanlayici FDeneme; // timer 7701
    platform::TZamanlayici FSinir;  // runs while a script waits for its answer
    // The host objects, published on FKanal once the browser exists.
    std::map<QString, QPointer<QObject>> FKopruler;
    QPointer<QWebChannel> FKanal;
    // Context of every signal connection to the browser: deleting it cuts them all at once.
    std::unique_ptr<QObject> FBaglam;
    // Lowered when the core is freed; queued steps check it first.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
