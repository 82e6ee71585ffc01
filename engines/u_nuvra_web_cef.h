#pragma once
// The factory service of the program's Chromium engine. The Chromium engine object (the adapter that
// drives Chromium for one web view) is built later; until then the service makes no engine, which is
// harmless because the engine switch installs this service only after Chromium has started, and the
// Chromium start does not start it yet.
//
// Thread rules: main thread only, like every web browser service.

#include "engines/uWebBrowserSozlesmesi.h"

namespace nuvra {

inline constexpr const char* kCefLogOneki = "[CEF] ";

class TNuvraCefServis : public TTMSFNCWebBrowserFactoryService {
public:
    // Cookies live in the shared Chromium profile; the shell never deletes them through the service.
    void DeleteCookies() override {}

protected:
    // nullptr: the control then stays empty (no engine).
    std::unique_ptr<ITMSFNCCustomWebBrowser> DoCreateWebBrowser(TTMSFNCWebBrowser& AValue) override;
};

// Program end: closes every Chromium browser and waits up to 5 s for them to go, before Chromium is shut
// down. Main thread.
void CefTarayicilariniKapat();

} // namespace nuvra
