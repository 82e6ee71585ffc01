#pragma once
// The process-wide side of the program's Qt WebEngine engines: the settings Chromium needs before it starts,
// the one profile per engine that all its web views share (cookies, storage and HTTP cache on disk), and
// the loopback-only request filter both profiles carry.
//
// Thread rules: WebMotoruSurecAyarlari before the Qt application object exists; everything else on the
// main thread, after it exists.

#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineProfile;

namespace nuvra {

// Called by the program entry before the QApplication is created (the web engine reads these when its first
// object is made): Chromium's sandbox is turned off only when the process runs as root, where Chromium
// refuses to start with it; and the GL contexts are shared, as web views in widgets need.
void WebMotoruSurecAyarlari();

// The profile's storage folder: "<WEBVIEW2_USER_DATA_FOLDER>/EBWebView/Default", or, without that variable,
// the same below the per-user data folder's "EdgeCache". The HTTP cache lives in its "Cache" sub-folder.
QString VarsayilanProfilKlasoru();

// The shared profile, created on first use with the folders above (read then) and, in loopback-only mode
// (NUVRA_YALNIZ_YEREL=1 at that moment), the request filter below. Owned by the application object; lives
// until it ends. Never nullptr once the application object exists.
QWebEngineProfile* VarsayilanWebProfili();
// Whether the shared profile has been created yet (it is never created by asking this).
bool VarsayilanWebProfiliVarMi();

// The Chromium engine's profile, named apart from the default engine's: storage in the profile root the
// Chromium start settled (CefSurecDurumu().ProfilKoku), HTTP cache in its cache folder (OnbellekKlasoru),
// both read when it is first made, with the same loopback-only filter. Without a profile root (Chromium
// was never started) it keeps nothing on disk. Owned by the application object; never nullptr once that
// exists.
QWebEngineProfile* CefWebProfili();
bool CefWebProfiliVarMi();

// True when loopback-only mode must refuse the request: http, https, ws and wss URLs whose host is not a
// loopback host (YerelHostMu). Other schemes (data:, about:, qrc:, file:) never leave the machine.
bool YalnizYerelEngellenirMi(const QUrl& AUrl);

// Blocks the requests above, each with one log line (starting with the engine's log prefix); the page sees
// a failed load (blocked by client).
class TYalnizYerelIstekSuzgeci : public QWebEngineUrlRequestInterceptor {
public:
    TYalnizYerelIstekSuzgeci(const QString& ALogOneki, QObject* AParent)
        : QWebEngineUrlRequestInterceptor(AParent), FLogOneki(ALogOneki) {}
    void interceptRequest(QWebEngineUrlRequestInfo& AInfo) override;

private:
    const QString FLogOneki;
};

} // namespace nuvra
