#pragma once
// The program's MSHTML engine and its factory service: the engine that runs the web views when neither
// Edge WebView2 nor Chromium is available.
//
// The legacy host layer that this engine drives (navigation, document writing, script execution,
// window.external, per-frame events) comes later. Until then the host cannot be created on this
// platform, and the engine does what it does whenever its host cannot be created: the web view stays
// empty, Initialize logs that once and raises no event, and every script completes at once with an empty
// result and is chained, so that the control's queue keeps moving. The settings the control hands down are
// kept and reported back; the context menu starts allowed.
//
// Thread rules: main thread only. The engine keeps a reference to its control for its whole life (the
// control owns the engine).

#include "engines/WebBrowserSozlesmesi.h"

namespace nuvra {

inline constexpr const char* kMshtmlLogOneki = "[MSHTML] ";

class TNuvraMshtmlWebBrowser : public ITMSFNCCustomWebBrowser {
public:
    explicit TNuvraMshtmlWebBrowser(TTMSFNCWebBrowser& AKontrol);

    QString LogOneki() const override { return QString::fromLatin1(kMshtmlLogOneki); }

    void SetURL(const QString& AValue) override { FURL = AValue; }
    // Without a host nothing is loaded; the URL is kept so that GetURL and a later reload see it.
    void Navigate(const QString& AURL) override { FURL = AURL; }
    void NavigateStored() override {}
    void LoadHTML(const QString& AHTML) override {}
    void Initialize() override;
    void DeInitialize() override {}
    // The browser's live location, falling back to the stored URL: without a host, the stored URL.
    QString GetURL() const override { return FURL; }
    void ExecuteJavaScript(const QString& AScript, TTMSFNCWebBrowserJavaScriptCompleteEvent ACompletion,
                           TScriptZincirOlayi AChain) override;
    bool CanGoBack() const override { return true; }
    bool CanGoForward() const override { return true; }

private:
    TTMSFNCWebBrowser& FKontrol; // raises the control's events once a host exists
    QString FURL;
    bool FHostHatasiYazildi = false;
};

class TNuvraMshtmlServis : public TTMSFNCWebBrowserFactoryService {
public:
    // MSHTML keeps its cookies in the operating system's store; the shell never deletes them here.
    void DeleteCookies() override {}

protected:
    std::unique_ptr<ITMSFNCCustomWebBrowser> DoCreateWebBrowser(TTMSFNCWebBrowser& AValue) override;
};

} // namespace nuvra
