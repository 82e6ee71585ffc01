/*
 * Builds and hands out two long-lived web profiles, one per engine, and decides which requests
 * they may make in loopback-only mode. Both accessors go through ProfilYap, which sets up storage,
 * request filter and downloads before a view can use the profile. The accessors differ only in
 * where folders, name and log prefix come from. Each result is kept in a function-local static, so
 * folders and mode are read at creation and later changes do not reach an existing profile.
 */
#include "engines/WebProfili.h"

#include "app/uMatrixLogger.h"
#include "app/uWebViewCacheTemizle.h"
#include "base/HataKorumasi.h"
#include "base/UrlLogFormu.h"
#include "engines/SayfaIndirmesi.h"
#include "engines/u_nuvrax_web_motor.h"
#include "platform/Klasorler.h"
#include "services/HttpIstemci.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QWebEngineProfile>

#include <unistd.h>

namespace nuvra {

namespace {

// Returned by reference so the accessor can fill the slot. QPointer turns null by itself when the
// application object deletes the profile, so no stale pointer is handed out.
QPointer<QWebEngineProfile>& Profil() {
    static QPointer<QWebEngineProfile> profil;
    return profil;
}

QPointer<QWebEngineProfile>& CefProfil() {
    static QPointer<QWebEngineProfile> profil;
    return profil;
}

// A named profile is a disk profile; its folders are then pointed where the engine's own clean-up and
// start-up expect them. Empty AKlasor: a profile that keeps nothing on disk.
QWebEngineProfile* ProfilYap(const QString& AAd, const QString& AKlasor, const QString& AOnbellek,
                             const QString& ALogOneki) {
    // The constructor without a name gives an off-the-record profile; AAd and AOnbellek are then
    // ignored.
    QWebEngineProfile* profil = AKlasor.isEmpty() ? new QWebEngineProfile(QCoreApplication::instance())
                                                  : new QWebEngineProfile(AAd, QCoreApplication::instance());
    if (!AKlasor.isEmpty()) {
        profil->setPersistentStoragePath(AKlasor);
        profil->setCachePath(AOnbellek);
        profil->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        // Cookies with an expiry go to disk, while session cookies stay in memory.
        profil->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    }
    if (YalnizYerelKipi()) {
        // Setting an interceptor does not pass ownership to the profile, so the profile is also
        // made its parent and deletes it.
        profil->setUrlRequestInterceptor(new TYalnizYerelIstekSuzgeci(ALogOneki, profil));
        TMatrixLogger::Info(ALogOneki +
                            QStringLiteral("yalniz yerel kip: yerel olmayan adreslere istek engellenir"));
    }
    IndirmeleriBagla(profil, ALogOneki);
    TMatrixLogger::Info(ALogOneki + QStringLiteral("profil: ") +
                        (AKlasor.isEmpty() ? QStringLiteral("(bellekte)") : AKlasor));
    return profil;
}

} // namespace

void WebMotoruSurecAyarlari() {
    if (::geteuid() == 0 && !platform::OrtamVarMi("QTWEBENGINE_DISABLE_SANDBOX"))
        platform::OrtamAyarla("QTWEBENGINE_DISABLE_SANDBOX", QStringLiteral("1"));
    // Only takes effect before the application object exists; Qt warns when it is set later.
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QString VarsayilanProfilKlasoru() {
    QString kok = platform::Ortam("WEBVIEW2_USER_DATA_FOLDER");
    // A variable holding only blanks counts as unset. Otherwise the value is used untrimmed:
    // "/tmp/x/" gives "/tmp/x/EBWebView/Default", as cleanPath drops the trailing slash.
    if (kok.trimmed().isEmpty())
        kok = TWebViewCacheTemizleyici::AppDataPathAl() + QStringLiteral("/EdgeCache");
    return QDir::cleanPath(kok) + QStringLiteral("/EBWebView/Default");
}

QWebEngineProfile* VarsayilanWebProfili() {
    QPointer<QWebEngineProfile>& profil = Profil();
    if (!profil) {
        const QString klasor = VarsayilanProfilKlasoru();
        profil = ProfilYap(QStringLiteral("NuvraVarsayilan"), klasor, klasor + QStringLiteral("/Cache"),
                           QStringLiteral("[EDGE] "));
    }
    return profil;
}

bool VarsayilanWebProfiliVarMi() {
    return !Profil().isNull();
}

QWebEngineProfile* CefWebProfili() {
    QPointer<QWebEngineProfile>& profil = CefProfil();
    if (!profil) {
        const TCefSurecDurumu& durum = CefSurecDurumu();
        const QString kok = durum.ProfilKoku.isEmpty() ? QString() : QDir::cleanPath(durum.ProfilKoku);
        // With both fields empty this yields "/onbellek", which is never used: an empty kok makes
        // ProfilYap skip all the disk settings.
        const QString onbellek = durum.OnbellekKlasoru.isEmpty() ? kok + QStringLiteral("/onbellek")
                                                                 : QDir::cleanPath(durum.OnbellekKlasoru);
        profil = ProfilYap(QStringLiteral("NuvraCef"), kok, onbellek, QStringLiteral("[CEF] "));
    }
    return profil;
}

bool CefWebProfiliVarMi() {
    return !CefProfil().isNull();
}

bool YalnizYerelEngellenirMi(const QUrl& AUrl) {
    const QString sema = AUrl.scheme().toLower();
    // WebSocket schemes are listed too, since a page can open ws or wss connections without any
    // http load.
    if (sema != QLatin1String("http") && sema != QLatin1String("https") && sema != QLatin1String("ws") &&
        sema != QLatin1String("wss"))
        return false;
    return !YerelHostMu(AUrl.host());
}

void TYalnizYerelIstekSuzgeci::interceptRequest(QWebEngineUrlRequestInfo& AInfo) {
    try {
        if (!YalnizYerelEngellenirMi(AInfo.requestUrl()))
            return;
        // Blocked before logging, so a log line that throws still leaves the request refused.
        AInfo.block(true);
        TMatrixLogger::Warning(FLogOneki + QStringLiteral("yalniz yerel kip - istek engellendi: ") +
                               UrlLogFormu(AInfo.requestUrl().toString(QUrl::FullyEncoded)));
    } catch (const std::exception& e) {
        // The safe answer when the check itself fails is to refuse.
        AInfo.block(true);
        TMatrixLogger::Warning(FLogOneki + QStringLiteral("istek suzgeci hatasi: ") + HataMetni(e));
    }
}

} // namespace nuvra
