#pragma once
// The default web engine: every web view runs on Qt WebEngine and behaves as the web browser contract says
// the pack's Edge engine does (native host objects, a native chrome.webview.postMessage, OnError and
// OnProcessFailed). Its log lines carry the prefix "[EDGE] ".
//
// What a page sees (every frame gets it from scripts the engine injects before the page's own scripts):
//
//   chrome.webview.postMessage(value)
//       Raises OnWebMessageReceived with WebMessageAsJSON = JSON.stringify(value) ("null" for undefined), so
//       postMessage("merhaba") arrives as "\"merhaba\"" and postMessage({cmd:"x"}) as {"cmd":"x"},
//       Source = the engine's current document URL, and KaynakCerceve = the posting frame (below). Works in
//       sub-frames too.
//
//   const r = await chrome.webview.hostObjects.qzNative.AppVersion();
//   const s = await chrome.webview.hostObjects.qzNative.Topla(2, 3);
//       Calls a Q_INVOKABLE method (or public slot) of the object given to AddBridge("qzNative", ...) over
//       QWebChannel. Every call answers a Promise that resolves with the method's result (null for a void
//       method) and rejects when the object or the method does not exist. Arguments and results travel as
//       JSON (function arguments are dropped) and are converted to the method's parameter types by
//       QWebChannel. Calls may be made at once, before the channel is ready: they wait for it.
//       "await chrome.webview.hostObjects.qzNative.Prop" reads a published property. There is no
//       synchronous form (hostObjects.sync is undefined), and host objects are offered to the main frame
//       only. Every call is first put to the control (OnKopruNesnesiCagrisi) with the main frame's
//       location at that moment, as the engine's own world reads it; a refused call rejects and never
//       reaches the object. AddBridge and RemoveBridge while a document is shown take effect from the next
//       document on.
//
//   Bridge URLs ("qzbridge://...", "https://<host>/.../__qz/?p=...", "https://qzbridge.invalid/?p=...") count
//   only when the main frame's own document (or a frame of its origin) started the navigation. They raise
//   OnBeforeNavigate exactly once, with the URL and KaynakCerceve, and never load whatever the handler
//   answers:
//     - caught in the page: every form the main document navigates to itself (location.href/assign, links,
//       forms, a fragment, history.pushState or replaceState: the URL stays as it was); every form set as
//       an iframe's src (iframe.src, setAttribute("src")) in any frame, reported by the frame that sets it;
//       in a sub-frame every navigation of its own to any form.
//     - a main-frame navigation request for a bridge URL while a web document is shown was not started by
//       that document (a sub-frame sent the top there, even after a click, a redirect, the engine): refused
//       with one log line, nothing raised (GezinmeOnKarari, WebSayfasi.h). Under a document without navigate
//       events (the program's own data: pages) the request is raised as before; the command-source rule
//       then asks whether the program loaded that document.
//     - a sub-frame navigation to a bridge URL that still reaches the engine (an iframe written in markup,
//       a link, form or window.open aimed at another frame, a frame whose script did not run) is refused
//       with one log line and raises nothing: which frame asked for it cannot be known.
//
// KaynakCerceve, road by road:
//   - a main-frame navigation request: the URL of the document shown (committed) in the main frame at that
//     moment (empty before the first one), never a navigation accepted and then stopped; for a history
//     traversal, the document being left.
//   - a bridge URL caught in the page, a web message: from the main frame, the main frame's location as
//     the engine's own script reads it (location.href); from a sub-frame, the sub-frame's origin
//     ("http://host:port", "null" for an opaque one) as the browser stamped it on the window.postMessage
//     that carried it to the main frame (MessageEvent.origin).
//
// What the page can and cannot make it say. The channel to the engine is bound to the engine's own script
// world; page scripts live in the main world and can neither reach it nor change what the engine's script
// calls (prototypes, getters are per world), and an event a page makes itself is marked untrusted and
// dropped there. Hence:
//   - a sub-frame's origin is the browser's: no frame, main frame included, can put another origin there.
//     A page can only speak as itself, or through a frame it writes: a same-origin frame (its own origin)
//     or a sandboxed one ("null").
//   - the main frame's location is the document's own: its script can change the path, query and
//     fragment (history.replaceState), never the scheme, host or port. A same-origin sub-frame may speak
//     through the main frame's document and then counts as it: same-origin documents script each other.
//   - an ecosystem page shown in a sub-frame of a foreign page speaks as the ecosystem origin: its commands
//     are its own, and the embedding page reaches it only through what that page listens to.
//   - a main-frame navigation request does not say who asked for it: a bridge URL seen there under a web
//     document is therefore refused (above), so a sub-frame allowed to navigate the top (user activation,
//     sandbox allow-top-navigation) cannot speak as the main document.
//
// Popups (window.open, a link with a target) never open a window: an http or https target that is no bridge
// URL is loaded in this view as a navigation of its own (so OnBeforeNavigate decides it), anything else is
// refused with one log line (AcilirPencereGezinmesiMi, WebSayfasi.h).
//
// LoadHTML shows the text as a "data:text/html;charset=UTF-8,..." document (no base URL): the program's
// own pages thus carry a data: URL in OnBeforeNavigate, OnNavigateComplete and GetURL, exactly as under the
// Chromium engine. Such a document has an opaque origin; it has no navigate events, so there a
// "qzbridge:" URL is only caught from a plain link click or an iframe src (the shell's own pages use the
// "/__qz/" form and postMessage, which work everywhere). There also a same-document navigation to a bridge
// URL is not caught, and in an opaque sub-frame only plain clicks on bridge links and iframe src are.
//
// Thread rules: main thread only. The engine is owned by its control and keeps a reference to it; the Qt
// WebEngine view is a child widget of the control, created by Initialize and taken down by DeInitialize.

#include "engines/WebBrowserSozlesmesi.h"
#include "platform/Zaman.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>

class QWebChannel;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineView;

namespace nuvra {

class TNuvraIcKanal;
class TNuvraWebSayfasi;

class TNuvraVarsayilanWebBrowser : public ITMSFNCCustomWebBrowser {
public:
    // How often the render process is asked whether it still answers, and how long an answer may take before
    // the process counts as hung (pfkRenderProcessUnresponsive, once per hang).
    static constexpr std::uint32_t kYoklamaAraligiMs = 3000;
    static constexpr std::uint32_t kYanitSiniriMs = 10000;
    // A script whose document was replaced is completed (empty) this long after the new document's load
    // ended, if its answer has not come by then; no script is left waiting longer than kBetikSiniriMs.
    static constexpr std::uint32_t kKayipBetikBeklemeMs = 3000;
    static constexpr std::uint32_t kBetikSiniriMs = kBetikCevapSiniriMs;

    explicit TNuvraVarsayilanWebBrowser(TTMSFNCWebBrowser& AKontrol);
    ~TNuvraVarsayilanWebBrowser() override;

    QString LogOneki() const override { return QStringLiteral("[EDGE] "); }

    void FocusIn() override;
    void FocusOut() override;
    void SetURL(const QString& AValue) override;
    void SetEnableContextMenu(bool AValue) override;
    void Navigate(const QString& AURL) override;
    void NavigateStored() override;
    void LoadHTML(const QString& AHTML) override;
    void GoForward() override;
    void GoBack() override;
    void Reload() override;
    void StopLoading() override;
    void AddBridge(const QString& AName, QObject* AObject) override;
    void RemoveBridge(const QString& AName) override;
    void UpdateBounds() override;
    void UpdateVisible() override;
    void UpdateEnabled() override;
    void Initialize() override;
    void DeInitialize() override;
    QString GetURL() const override;
    // Scripts run in the main world of the main document. The completion receives the JSON text of the
    // script's value ("null" for undefined, a value that cannot be serialised or a script that throws), or
    // an empty text when the script could not run: the engine is not up or has been taken down, the render
    // process is dead, or it died (or the document went away) while the script was out. A script that
    // arrives while a document loads waits and runs when the load ends. A script without a completion is
    // run as it is and chained as soon as it has been handed to the page, so the next one does not wait for
    // its answer (the page runs them in order).
    void ExecuteJavaScript(const QString& AScript, TTMSFNCWebBrowserJavaScriptCompleteEvent ACompletion,
                           TScriptZincirOlayi AChain) override;
    void* NativeBrowser() const override; // the QWebEngineView, nullptr while it does not exist
    bool CanGoBack() const override;
    bool CanGoForward() const override;

    // ---- state, for the shell's checks and for tests
    QWebEngineView* Gorunum() const;
    QWebEnginePage* Sayfa() const;
    bool Hazir() const { return FDurum == TDurum::Hazir; }
    bool BelgeYukleniyor() const { return FYukleniyor; }
    // Scripts the engine holds: waiting for a load, and out in the page.
    int BekleyenBetikSayisi() const { return static_cast<int>(FBekleyenBetikler.size()); }
    int GidenBetikSayisi() const { return static_cast<int>(FGidenBetikler.size()); }
    // A liveness question is out and its answer has not come yet.
    bool YoklamaBekleniyor() const { return FYoklamaGitti; }

private:
    enum class TDurum { Kurulmadi, Kuruluyor, Hazir, Kapandi };
    struct TBekleyenIstek {
        bool Html = false;
        QString Deger;
    };
    struct TBetik {
        std::uint64_t No = 0;
        QString Metin;
        TTMSFNCWebBrowserJavaScriptCompleteEvent Tamamlanma;
        TScriptZincirOlayi Zincir;
        std::uint64_t Nesil = 0;    // the document generation it was sent in
        std::uint32_t Gonderim = 0; // tick when it was sent
    };

    void IstegiYap(const TBekleyenIstek& AIstek);
    // Runs AIs now, or, while a navigation request is being decided, right after it (the engine does not
    // start a navigation from inside another one).
    void Uygula(std::function<void()> AIs);
    bool GezinmeKabul(const QUrl& AUrl, bool AGecmisteGezinme, bool AAnaCerceve);
    void YuklemeDegisti(const QWebEngineLoadingInfo& AInfo);
    void RenderBitti(int ADurum, int AKod);
    void MesajGeldi(const QString& AJson, const QString& ACerceve);
    void KopruGeldi(const QString& AUrl, const QString& ACerceve);
    void BekciTik();
    void YoklamayiUnut();

    void BetigiGonder(TBetik ABetik);
    void SarmaSonucu(std::uint64_t ANo, const QVariant& ADeger);
    void BetigiTamamla(std::uint64_t ANo, const QString& ASonuc);
    // Completion, then chaining; each guarded. False when the engine did not survive the completion.
    bool BetikSonucunuVer(TBetik& ABetik, const QString& ASonuc);
    // Completes every script the engine holds (out first, then waiting) with an empty result.
    void TumBetikleriBosTamamla();

    TTMSFNCWebBrowser& FKontrol;
    TDurum FDurum = TDurum::Kurulmadi;
    QPointer<QWebEngineView> FGorunum;
    QPointer<TNuvraWebSayfasi> FSayfa;
    QPointer<QWebChannel> FKanal;
    QPointer<TNuvraIcKanal> FIcKanal;
    // Context of every signal connection to the page: deleting it cuts them all at once.
    std::unique_ptr<QObject> FBaglam;
    std::map<QString, QPointer<QObject>> FKopruler;
    std::optional<TBekleyenIstek> FBekleyenIstek;
    QString FUrl; // the stored URL (SetURL, Navigate) and the last main-frame navigation accepted

    bool FKabulIcinde = false;
    bool FYukleniyor = false;
    bool FBelgeVar = false;    // a document has finished loading in the current render process
    bool FRenderOlu = false;   // the render process has ended and no document has loaded since
    bool FHataSayfasi = false; // the document shown is the engine's own error page
    std::uint64_t FNesil = 0;
    std::uint32_t FSonYuklemeBitisi = 0;

    std::deque<TBetik> FBekleyenBetikler;
    std::map<std::uint64_t, TBetik> FGidenBetikler;
    std::uint64_t FSonBetikNo = 0;

    bool FYoklamaGitti = false;
    std::uint32_t FYoklamaGonderim = 0;
    std::uint64_t FYoklamaNo = 0;
    bool FYanitsizBildirildi = false;
    platform::TZamanlayici FBekci;

    // Lowered when the engine is destroyed; callbacks that may outlive it check it first.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

// The factory service of the default engine.
class TNuvraVarsayilanServis : public TTMSFNCWebBrowserFactoryService {
protected:
    std::unique_ptr<ITMSFNCCustomWebBrowser> DoCreateWebBrowser(TTMSFNCWebBrowser& AValue) override;
};

// Registers TNuvraVarsayilanServis as the web browser service when none is registered yet (as the pack
// registers its Edge factory when it loads), so the engine switch can replace it afterwards.
void VarsayilanWebMotorunuKaydet();

} // namespace nuvra
