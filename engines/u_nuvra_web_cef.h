#pragma once
// The program's Chromium engine: the engine object every web view gets while the engine switch has installed
// TNuvraCefServis, its factory service, the engine's log writer, and the close of every browser at program
// end. The engine object maps the web browser contract onto its browser core (CefCekirdek.h,
// which says how the engine behaves towards pages and the shell); it raises no OnError, OnProcessFailed only
// when a page's render process has terminated (render process exited), and page script reaches the program
// through the bridge shim's chrome.webview.postMessage and chrome.webview.hostObjects.
//
// Thread rules: main thread only. The engine object keeps a reference to its control for its whole life (the
// control owns it).

#include "app/uMatrixLogger.h"
#include "engines/WebBrowserSozlesmesi.h"

#include <QPointer>

#include <cstdint>
#include <functional>

namespace nuvra {

inline constexpr const char* kCefLogOneki = "[CEF] ";

// The log writer of the Chromium engine and its start: "[CEF] " + text, at information level. A failure of
// the log itself is ignored.
void CefLogYaz(const QString& AMetin);
void CefLogYaz(const QString& AFormat, TMatrixLogger::Args AArgs);

class TNuvraCefCekirdek;

class TNuvraCefWebBrowser : public ITMSFNCCustomWebBrowser {
public:
    // Makes the core at once; its browser comes with the first operation that needs it.
    explicit TNuvraCefWebBrowser(TTMSFNCWebBrowser& AValue);
    // Closes the core, which frees itself once its browser has gone.
    ~TNuvraCefWebBrowser() override;

    QString LogOneki() const override { return QString::fromLatin1(kCefLogOneki); }
    QString IsleyiciHataMetni(TIsleyici AIsleyici) const override;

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
    // Publishes the object as chrome.webview.hostObjects.<AName> (the engine's own name is refused); the
    // page reaches it through the bridge shim, so only while the sub-process program is in use.
    void AddBridge(const QString& AName, QObject* AObject) override;
    void RemoveBridge(const QString& AName) override;
    void UpdateBounds() override;
    void UpdateVisible() override;
    void UpdateEnabled() override;
    void Initialize() override;
    void DeInitialize() override;
    QString GetURL() const override;
    bool GetEnableContextMenu() const override;
    // The completion receives the JSON text of the script's value ("null" for undefined, a value that
    // cannot be serialised or a script that throws, and for a script whose document went away before it
    // answered), or an empty text when no core is left or it is closing.
    void ExecuteJavaScript(const QString& AScript, TTMSFNCWebBrowserJavaScriptCompleteEvent ACompletion,
                           TScriptZincirOlayi AChain) override;
    bool CanGoBack() const override;
    bool CanGoForward() const override;
    void UpdateBoundsAndVisible() override;

    // The core; nullptr after de-initialisation.
    TNuvraCefCekirdek* Cekirdek() const;

private:
    QPointer<TNuvraCefCekirdek> FC;
};

class TNuvraCefServis : public TTMSFNCWebBrowserFactoryService {
public:
    // Cookies live in the shared Chromium profile; the shell never deletes them through the service.
    void DeleteCookies() override {}

protected:
    std::unique_ptr<ITMSFNCCustomWebBrowser> DoCreateWebBrowser(TTMSFNCWebBrowser& AValue) override;
};

// Program end: closes every Chromium browser, then runs the main thread's queued calls until every core is
// gone or 5 s have passed, and logs how many did not close in time. Main thread.
void CefTarayicilariniKapat();
// The same with the pump for the queued calls: ACalistir runs them, waiting at most the given milliseconds
// for one, and answers false when it cannot run any (no event loop). Time is the time seam's.
void CefTarayicilariniKapat(const std::function<bool(std::uint32_t AEnCokMs)>& ACalistir);

} // namespace nuvra
