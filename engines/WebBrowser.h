#pragma once
// The web browser control: a widget that holds one web view. It renders nothing itself; every operation
// goes to the engine object that the registered factory service made for it when it was created, and the
// engine raises the control's events through the Do... operations.
//
// Scripts: the control keeps its own queue and hands scripts to the engine one at a time, the next only
// when the engine has called the chaining notification of the previous one. A script requested while the
// control does not count as initialized (before the engine's first OnInitialized, or after DeInitialize)
// is not run and its completion is never called.
//
// Handlers: an exception thrown by a handler is caught here, logged as the engine's prefix + the handler's
// name + " hatasi: " + message, and the engine carries on.
//
// Thread rules: main thread only. The control owns its engine; the engine may keep a reference to the
// control for its whole life.

#include "engines/KendiBelgeleri.h"
#include "engines/WebBrowserSozlesmesi.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <optional>

namespace nuvra {

class TTMSFNCWebBrowser : public QWidget {
    Q_OBJECT
public:
    // Asks the registered service for an engine; without one the control stays empty (every script request
    // is dropped, operations do nothing) and says so in one log line.
    explicit TTMSFNCWebBrowser(QWidget* AParent = nullptr);
    ~TTMSFNCWebBrowser() override;

    // Operations (forwarded to the engine when there is one).
    void Navigate(const QString& AURL);
    void Navigate();
    void SetURL(const QString& AURL);
    QString GetURL() const;
    void LoadHTML(const QString& AHTML);
    void LoadFile(const QString& APath);
    void ExecuteJavaScript(const QString& AScript, TTMSFNCWebBrowserJavaScriptCompleteEvent ACompletion = {});
    void AddBridge(const QString& AName, QObject* AObject);
    void RemoveBridge(const QString& AName);
    void Reload();
    // Reloads the page without the HTTP cache (what a browser's Ctrl+Shift+R does).
    void OnbelleksizYenile();
    // The page's zoom factor (1 = 100 %; also what a Ctrl+wheel zoom left). YakinlikAyarla keeps the factor
    // and gives it again to every page the view completes, so it holds across navigations and start-up.
    double Yakinlik() const;
    void YakinlikAyarla(double AYakinlik);
    // Gives the keyboard focus to the page's view.
    void OdakVer();
    void StopLoading();
    void GoBack();
    void GoForward();
    bool CanGoBack() const;
    bool CanGoForward() const;
    void SetEnableContextMenu(bool AValue);
    bool GetEnableContextMenu() const;
    void SetUserAgent(const QString& AValue);
    QString GetUserAgent() const;
    void SetCacheFolderName(const QString& AValue);
    void SetCacheFolder(const QString& AValue);
    void SetAutoClearCache(bool AValue);
    void Initialize();
    void DeInitialize();

    // True when AVeriUrl (a data: URL) is a document this control's program loaded with LoadHTML, one of the
    // last few: the command-source rule accepts commands from such a document only.
    bool KendiBelgesiMi(const QString& AVeriUrl) const { return FKendiBelgeleri.Icerir(AVeriUrl); }

    // The number of the document the view shows. It changes whenever another main-frame document may have
    // taken its place (a main-frame navigation the handlers let go on, a load or history step the shell
    // asks for, the render process ended or replaced) and never goes back, so a reply bound to the number
    // of the document that asked reaches no later document (bridge/CevapAdresi.h).
    std::uint64_t BelgeNo() const { return FBelgeNo; }
    // Like ExecuteJavaScript without a completion, but only while the view still shows document ABelgeNo:
    // a script the queue still holds when the document changes is dropped, never run in the next one.
    // False when it is dropped at once.
    bool ExecuteJavaScriptBelgede(std::uint64_t ABelgeNo, const QString& AScript);

    bool IsInitialized() const { return FInitialized; }
    int BekleyenScriptSayisi() const { return static_cast<int>(FScriptKuyrugu.size()); }
    ITMSFNCCustomWebBrowser* Motor() const { return FMotor.get(); }
    QColor Color() const { return FColor; }
    void SetColor(const QColor& AValue);

    // Events.
    std::function<void(TTMSFNCWebBrowser& ASender)> OnInitialized;
    std::function<void(TTMSFNCWebBrowser& ASender, TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams)>
        OnBeforeNavigate;
    std::function<void(TTMSFNCWebBrowser& ASender, TTMSFNCCustomWebBrowserNavigateCompleteParams& AParams)>
        OnNavigateComplete;
    std::function<void(TTMSFNCWebBrowser& ASender)> OnDocumentComplete;
    std::function<void(TTMSFNCWebBrowser& ASender, TTMSFNCWebBrowserWebMessageReceivedParams& AParams)>
        OnWebMessageReceived;
    std::function<void(TTMSFNCWebBrowser& ASender, TTMSFNCWebBrowserError& AError)> OnError;
    std::function<void(TTMSFNCWebBrowser& ASender, TTMSFNCWebBrowserProcessFailedParams& AParams)>
        OnProcessFailed;
    // Decides whether a page may call a member of a host object published with AddBridge. Without a
    // handler every call is made (the shell sets one on every view); a handler that throws refuses it.
    std::function<void(TTMSFNCWebBrowser& ASender, TKopruNesnesiCagrisiParams& AParams)>
        OnKopruNesnesiCagrisi;
    // A new render process took over the page (raised when the engine reports it, and once more at the
    // completion of the load that follows). Qt WebEngine 6.4 leaves the display compositor asking for frames
    // for a process that took over a hidden view, 60 a second for nothing, until that view has once been
    // shown and hidden again; the owner of the control's container does that out of sight
    // (shell/GizliKulNabzi).
    std::function<void(TTMSFNCWebBrowser& ASender)> OnRenderSureciDegisti;

    // Called by the engine to raise the events above. DoInitialized also marks the control as
    // initialized and opens its script queue.
    void DoInitialized();
    void DoBeforeNavigate(TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams);
    void DoNavigateComplete(TTMSFNCCustomWebBrowserNavigateCompleteParams& AParams);
    void DoDocumentComplete();
    void DoWebMessageReceived(TTMSFNCWebBrowserWebMessageReceivedParams& AParams);
    void DoError(TTMSFNCWebBrowserError& AError);
    void DoProcessFailed(TTMSFNCWebBrowserProcessFailedParams& AParams);
    // True when the call may be made (AParams.Izin after the handler).
    bool DoKopruNesnesiCagrisi(TKopruNesnesiCagrisiParams& AParams);
    // The engine's page has a new render process.
    void DoRenderSureciDegisti();

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void RenderSureciDegistiBildir();
    struct TBekleyenScript {
        QString Script;
        TTMSFNCWebBrowserJavaScriptCompleteEvent Completion;
        std::optional<std::uint64_t> Belge; // runs only in this document
    };
    void BelgeDegisti() { ++FBelgeNo; }
    void SiradakiScriptiVer();
    void ScriptZinciri(std::uint64_t ANo);

    std::shared_ptr<ITMSFNCWebBrowserService> FServis;
    std::unique_ptr<ITMSFNCCustomWebBrowser> FMotor;
    std::deque<TBekleyenScript> FScriptKuyrugu;
    bool FInitialized = false;
    bool FRenderDegisti = false;   // a render-process change not yet followed by a completed load
    bool FScriptMotorda = false;   // a script has been handed over and its chaining has not come back yet
    std::uint64_t FScriptNo = 0;   // number of the script in the engine; a late or second chaining is ignored
    bool FScriptVeriliyor = false; // SiradakiScriptiVer is running (an engine chained from inside it)
    QColor FColor = Qt::black;
    TKendiBelgeleri FKendiBelgeleri;
    std::uint64_t FBelgeNo = 1;
    double FYakinlik = 1.0; // the zoom asked for with YakinlikAyarla
};

} // namespace nuvra
