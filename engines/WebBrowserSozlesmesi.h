#pragma once
// The contract between the shell and a web view: the event records, the engine interface every engine
// implements, and the factory services that make engine objects. The web browser control
// (engines/WebBrowser.h) forwards every operation to its engine object; the engine calls back into the
// control (the Do... operations there) to raise the control's events.
//
// Thread rules: everything here is called on the main thread, and engines raise every event there.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace nuvra {

class TTMSFNCWebBrowser;

struct TTMSFNCCustomWebBrowserBeforeNavigateParams {
    QString URL;
    bool Cancel = false; // in/out: a handler sets it to stop the navigation
    // Where the request came from, as the browser vouched for it: the URL of the document that asked for
    // the navigation, or a sub-frame's origin ("https://host:port", "null" for an opaque one). Empty when
    // the engine cannot tell; the view's current document then counts.
    QString KaynakCerceve;
};

struct TTMSFNCCustomWebBrowserNavigateCompleteParams {
    QString URL;
    bool Success = false;
    int ErrorCode = 0; // the engine's network error number when Success is false
};

struct TTMSFNCWebBrowserWebMessageReceivedParams {
    QString Source;           // the document URL of the posting page
    QString WebMessageAsJSON; // a posted string as its JSON string literal, any other value as its JSON text
    // The posting frame as the browser vouched for it: the main document's URL, or a sub-frame's origin
    // ("null" for an opaque one). Empty when the engine cannot tell; Source then counts.
    QString KaynakCerceve;
};

// A page's call of a host object's member (chrome.webview.hostObjects.<Nesne>.<Uye>), asked before the
// engine makes it. Host objects are offered to the main frame only, so KaynakCerceve is the main frame's
// document URL as the engine's own script world read it when the call was made.
struct TKopruNesnesiCagrisiParams {
    QString Nesne;
    QString Uye;
    QString KaynakCerceve;
    bool Izin = true; // in/out: a handler clears it to refuse the call; the page's Promise then rejects
};

struct TTMSFNCWebBrowserError {
    QString Message;
    QString Type;
};

enum class TTMSFNCWebBrowserProcessFailedKind {
    pfkBrowserProcessExited,
    pfkRenderProcessExited,
    pfkRenderProcessUnresponsive,
    pfkFrameRenderProcessExited,
    pfkUtilityProcessExited,
    pfkSandboxHelperProcessExited,
    pfkGpuProcessExited,
    pfkPpapiPluginProcessExited,
    pfkPpapiBrokerProcessExited,
    pfkUnknownProcessExited,
};

struct TTMSFNCWebBrowserProcessFailedParams {
    TTMSFNCWebBrowserProcessFailedKind ProcessFailedKind =
        TTMSFNCWebBrowserProcessFailedKind::pfkUnknownProcessExited;
};

QString ProcessFailedKindAdi(TTMSFNCWebBrowserProcessFailedKind AKind);

// The longest an engine lets a script wait for its answer before completing it with an empty text.
inline constexpr std::uint32_t kBetikCevapSiniriMs = 60000;

// Receives a script's result text: the JSON text of its value for the default and Chromium engines.
using TTMSFNCWebBrowserJavaScriptCompleteEvent = std::function<void(const QString& AValue)>;
// Called by an engine after the completion of every script it was handed (the control's chaining).
using TScriptZincirOlayi = std::function<void()>;

// The shell's handlers whose exceptions the control catches for the engine (see IsleyiciHataMetni).
enum class TIsleyici {
    Initialized,
    BeforeNavigate,
    NavigateComplete,     // a successful load
    NavigateCompleteHata, // a failed load
    DocumentComplete,
    WebMessageReceived,
    Error,
    ProcessFailed,
    JavaScriptComplete, // a script's completion event
    KopruNesnesiCagrisi,
};
// The handler's name and " hatasi: " ("NavigateComplete hatasi: " for both kinds of load).
QString VarsayilanIsleyiciHataMetni(TIsleyici AIsleyici);

// The engine interface. One engine object per control, owned by the control. The operations keep the
// interface's order; those the shell never relies on have a default that does nothing or answers empty.
// An engine must call, for every script handed to ExecuteJavaScript, first ACompletion (when set) exactly
// once and then AChain exactly once, also when the script cannot run or the engine is down.
class ITMSFNCCustomWebBrowser {
public:
    virtual ~ITMSFNCCustomWebBrowser() = default;

    // The prefix of the engine's own log lines ("[CEF] ", "[MSHTML] ", ...).
    virtual QString LogOneki() const = 0;
    // What the log line of a handler's exception says between LogOneki() and the exception's message.
    virtual QString IsleyiciHataMetni(TIsleyici AIsleyici) const {
        return VarsayilanIsleyiciHataMetni(AIsleyici);
    }

    virtual void FocusIn() {}
    virtual void FocusOut() {}
    virtual void SetUserAgent(const QString& AValue) { FKullaniciAjani = AValue; }
    virtual void SetURL(const QString& AValue) = 0;
    virtual void SetExternalBrowser(bool AValue) { FDisTarayici = AValue; }
    virtual void SetEnableContextMenu(bool AValue) { FBagMenu = AValue; }
    virtual void SetEnableShowDebugConsole(bool AValue) { FHataAyikla = AValue; }
    virtual void SetEnableAcceleratorKeys(bool AValue) { FHizlandirici = AValue; }
    virtual void SetCacheFolderName(const QString& AValue) { FOnbellekAd = AValue; }
    virtual void SetAutoClearCache(bool AValue) { FOtoOnbellekSil = AValue; }
    virtual void SetCacheFolder(const QString& AValue) { FOnbellekYol = AValue; }
    virtual void Navigate(const QString& AURL) = 0;
    virtual void NavigateStored() = 0; // loads the stored URL again, if there is one
    virtual void LoadHTML(const QString& AHTML) = 0;
    virtual void LoadFile(const QString& APath);
    virtual void GoForward() {}
    virtual void GoBack() {}
    virtual void Reload() {}
    virtual void Close() {}
    virtual void StopLoading() {}
    // The bridge object stays owned by its caller; it must outlive the engine or be removed first.
    virtual void AddBridge(const QString& AName, QObject* AObject) {}
    virtual void RemoveBridge(const QString& AName) {}
    virtual void UpdateBounds() {}
    // Calls ACompletion at once with nothing: neither own engine takes screenshots.
    virtual void CaptureScreenShot(const std::function<void()>& ACompletion);
    virtual void UpdateVisible() {}
    virtual void UpdateEnabled() {}
    virtual void BeforeChangeParent() {}
    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;
    virtual void ClearCache() {}
    virtual void ShowDebugConsole() {}
    virtual QString GetUserAgent() const { return FKullaniciAjani; }
    virtual QString GetURL() const = 0;
    virtual bool GetExternalBrowser() const { return FDisTarayici; }
    virtual bool GetEnableContextMenu() const { return FBagMenu; }
    virtual bool GetEnableShowDebugConsole() const { return FHataAyikla; }
    virtual bool GetEnableAcceleratorKeys() const { return FHizlandirici; }
    virtual void ExecuteJavaScript(const QString& AScript,
                                   TTMSFNCWebBrowserJavaScriptCompleteEvent ACompletion,
                                   TScriptZincirOlayi AChain) = 0;
    virtual void* NativeEnvironment() const { return nullptr; }
    virtual void* NativeBrowser() const { return nullptr; }
    virtual void* GetBrowserInstance() const { return nullptr; }
    virtual bool CanGoBack() const { return false; }
    virtual bool CanGoForward() const { return false; }
    virtual void* NativeDialog() const { return nullptr; }
    virtual bool IsFMXBrowser() const { return true; }
    virtual QString GetCacheFolderName() const { return FOnbellekAd; }
    virtual bool GetAutoClearCache() const { return FOtoOnbellekSil; }
    virtual QString GetCacheFolder() const { return FOnbellekYol; }
    virtual void UpdateBoundsAndVisible() {
        UpdateBounds();
        UpdateVisible();
    }

protected:
    QString FKullaniciAjani;
    QString FOnbellekAd;
    QString FOnbellekYol;
    bool FOtoOnbellekSil = false;
    bool FHataAyikla = false;
    bool FHizlandirici = true;
    bool FDisTarayici = false;
    bool FBagMenu = false;
};

// A factory of engine objects, looked up in the registry when a control is created.
class ITMSFNCWebBrowserService {
public:
    virtual ~ITMSFNCWebBrowserService() = default;
    virtual std::unique_ptr<ITMSFNCCustomWebBrowser> CreateWebBrowser(TTMSFNCWebBrowser& AValue) = 0;
    virtual void DestroyWebBrowser(TTMSFNCWebBrowser& AValue) = 0;
    virtual void DeleteCookies() = 0;
};

// Keeps the controls its engines were made for; derived services override creation and DeleteCookies.
class TTMSFNCWebBrowserFactoryService : public ITMSFNCWebBrowserService {
public:
    std::unique_ptr<ITMSFNCCustomWebBrowser> CreateWebBrowser(TTMSFNCWebBrowser& AValue) override;
    void DestroyWebBrowser(TTMSFNCWebBrowser& AValue) override;
    void DeleteCookies() override {}
    int BrowserSayisi() const;

protected:
    virtual std::unique_ptr<ITMSFNCCustomWebBrowser> DoCreateWebBrowser(TTMSFNCWebBrowser& AValue) = 0;

private:
    std::vector<TTMSFNCWebBrowser*> FBrowserList;
};

// The process-wide registry of platform services. The engine switch replaces the web browser service in
// it before any control exists; a control asks it for its engine when it is created.
class TTMSFNCWebBrowserPlatformServices {
public:
    // The registry lives from first use to program end.
    static TTMSFNCWebBrowserPlatformServices* Current();

    void AddPlatformService(std::shared_ptr<ITMSFNCWebBrowserService> AService);
    void RemovePlatformService();
    std::shared_ptr<ITMSFNCWebBrowserService> GetPlatformService() const;

private:
    std::shared_ptr<ITMSFNCWebBrowserService> FServis;
};

} // namespace nuvra
