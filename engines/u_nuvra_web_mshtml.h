#pragma once
// The program's MSHTML engine and its factory service: the engine that runs the web views when neither
// Edge WebView2 nor Chromium is available. It drives the legacy browser host (EskiTarayiciKonagi.h) as
// the control's host would be driven:
//
//   - ensuring the engine: the host layer once per process, the user agent once per process, a form to
//     live in (else "sonra denenecek"), then the host; each step logs its line;
//   - per document: before-navigate clears "ready"; document-complete starts the wait for the document's
//     readyState to be "complete", polled every 100 ms on the time seam for at most 30 s, after which the
//     document counts as ready anyway; ready runs the waiting scripts in order and raises
//     OnNavigateComplete and OnDocumentComplete;
//   - LoadHTML: about:blank, up to 15 s for its document (dispatching events meanwhile), then
//     document.open / write / close; without a document in time the completion is reported all the same;
//   - scripts: JSON text of the value (as the other engines), else the text run unchanged (empty result),
//     else a script element (empty result), else logged with an empty result; one script out at a time. A
//     script whose answer has not come kBetikCevapSiniriMs after it went out is completed empty (one line),
//     and so is one whose document went away (another document became ready): the queue goes on, a late
//     answer is ignored;
//   - a navigation that ends without a document of its own (stopped, aborted, an HTTP 204, a download):
//     the document still shown is ready again and the URL names it, not the navigation that never came;
//   - window.external: __nuvraKopruMesaj from any frame raises OnWebMessageReceived with the text unchanged
//     and the sending frame as KaynakCerceve; the bridge script offers it as chrome.webview.postMessage
//     where the page has none, and the bridge object as window.<name> and chrome.webview.hostObjects.<name>.
//   - the context-menu setting takes effect at once, with or without a bridge; the page shows the control's
//     colour until it paints;
//   - a dead render process: logged ("render sureci bitti"), raised as OnProcessFailed, the script out in it
//     answered empty, the waiting ones kept for the next document;
//   - without a host (no form yet, or the host layer unusable) scripts complete at once with an empty result.
//
// Thread rules: main thread only. The engine keeps a reference to its control for its whole life (the
// control owns the engine).

#include "engines/EskiTarayiciKonagi.h"
#include "engines/WebBrowserSozlesmesi.h"
#include "platform/Zaman.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace nuvra {

inline constexpr const char* kMshtmlLogOneki = "[MSHTML] ";

// What the engine needs beyond its host; Platform() in production, tests replace parts.
struct TMshtmlOrtami {
    // Makes the host under AEbeveyn; nullptr when it cannot be made.
    std::function<std::unique_ptr<IEskiTarayiciKonagi>(QWidget* AEbeveyn)> KonakYap;
    // One step of LoadHTML's wait: dispatch waiting events, then sleep AMs.
    std::function<void(std::uint32_t AMs)> BekleAdimi;
    static TMshtmlOrtami Platform();
};

// A waiting script, copied by value.
struct TNuvraBekleyenBetik {
    QString Betik;
    TTMSFNCWebBrowserJavaScriptCompleteEvent Tamam; // may be empty
    TScriptZincirOlayi GeriCagri;                   // may be empty
};

// The host style sheet every document gets.
QString MshtmlStilSayfasi();
// The user agent of the process: AVarsayilan (the fall-back when empty), marked with "Nuvra/" once.
QString MshtmlKullaniciAjani(const QString& AVarsayilan);

class TNuvraMshtmlWebBrowser : public ITMSFNCCustomWebBrowser {
public:
    static constexpr std::uint32_t kZamanlayiciMs = 100;
    static constexpr std::uint32_t kTamamlanmaBeklemeMs = 30000;
    static constexpr std::uint32_t kBelgeBeklemeMs = 15000;
    static constexpr std::uint32_t kBelgeBeklemeAdimiMs = 10;

    explicit TNuvraMshtmlWebBrowser(TTMSFNCWebBrowser& AKontrol,
                                    TMshtmlOrtami AOrtam = TMshtmlOrtami::Platform());
    ~TNuvraMshtmlWebBrowser() override;

    QString LogOneki() const override { return QString::fromLatin1(kMshtmlLogOneki); }

    void FocusIn() override;
    void SetURL(const QString& AValue) override { FUrl = AValue; }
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
    void DeInitialize() override { Kapat(); }
    void Close() override { Kapat(); }
    QString GetURL() const override;
    void ExecuteJavaScript(const QString& AScript, TTMSFNCWebBrowserJavaScriptCompleteEvent ACompletion,
                           TScriptZincirOlayi AChain) override;
    bool CanGoBack() const override { return true; }
    bool CanGoForward() const override { return true; }
    void* NativeBrowser() const override { return FKonak.get(); }

    // ---- state, for tests
    IEskiTarayiciKonagi* Konak() const { return FKonak.get(); }
    bool BelgeHazir() const { return FBelgeHazir; }
    bool TamamlanmaBekliyor() const { return FTamamlanmaBekliyor; }
    bool ZamanlayiciCalisiyor() const { return FZamanlayici.Enabled(); }
    int BekleyenBetikSayisi() const { return static_cast<int>(FBekleyenBetik.size()); }
    bool BetikDisarida() const { return FBetikDisarida; }

private:
    bool MotoruHazirla();
    void Kapat();
    bool OnceGezinme(const QString& AUrl);
    void BelgeTamam(const QString& AUrl, bool ABasarili, int AKod);
    void TamamlanmaDenetimi();
    void BelgeHazirOldu();
    void UIIsleyicisiniKur();
    void KopruBetiginiEnjekteEt();
    void DisMesaj(const QString& AMetin, const QString& ACerceve);
    void BetikKuyrugunuYurut();
    void BetikKos(TNuvraBekleyenBetik ABetik);
    void BetikBitti(TNuvraBekleyenBetik& ABetik, const QString& ASonuc);
    // The page's render process died: logged, reported as OnProcessFailed, the document no longer ready.
    void RenderKayip(int ADurum, int AKod);
    // Answers the script out in the page empty (its document went away) and goes on with the queue.
    void DisaridakiniBosBitir();
    // A navigation brought no document: the one shown is ready again and named by the URL.
    void GezinmeKesildi();
    void BetikSiniriDenetimi();

    TTMSFNCWebBrowser& FDenetim;
    TMshtmlOrtami FOrtam;
    std::unique_ptr<IEskiTarayiciKonagi> FKonak;
    QString FUrl;
    bool FBelgeHazir = false;
    std::deque<TNuvraBekleyenBetik> FBekleyenBetik;
    bool FBetikDisarida = false; // a script is out in the page; the next waits for its answer
    std::shared_ptr<TNuvraBekleyenBetik> FDisaridaki;
    std::uint64_t FDisaridakiBelge = 0;    // FBelgeNesli when it went out
    std::uint32_t FDisaridakiGonderim = 0; // tick when it went out
    std::uint64_t FBelgeNesli = 0;         // counts the documents that became ready
    bool FBelgeGoruldu = false;            // a document has been ready once
    platform::TZamanlayici FBetikSiniri;
    QString FKopruAd;
    QPointer<QObject> FKopruNesne;
    bool FTamamlanmaBekliyor = false;
    QString FBekleyenUrl;
    bool FBekleyenBasarili = true;
    int FBekleyenKod = 0;
    std::uint32_t FBeklemeBaslangic = 0;
    platform::TZamanlayici FZamanlayici;
    bool FKapandi = false;
    bool FHazirBildirildi = false;
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

class TNuvraMshtmlServis : public TTMSFNCWebBrowserFactoryService {
public:
    // MSHTML keeps its cookies in the operating system's store; the shell never deletes them here.
    void DeleteCookies() override {}

protected:
    std::unique_ptr<ITMSFNCCustomWebBrowser> DoCreateWebBrowser(TTMSFNCWebBrowser& AValue) override;
};

} // namespace nuvra
