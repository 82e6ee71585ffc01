#include "engines/u_nuvra_web_profil.h"

#include "app/uMatrixLogger.h"
#include "app/uWebViewCacheTemizle.h"
#include "platform/Klasorler.h"
#include "services/HttpIstemci.h"
#include "shell/UrlLogFormu.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QWebEngineProfile>

#include <unistd.h>

namespace nuvra {

namespace {

QPointer<QWebEngineProfile>& Profil() {
    static QPointer<QWebEngineProfile> profil;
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
    if (kok.trimmed().isEmpty())
        kok = TWebViewCacheTemizleyici::AppDataPathAl() + QStringLiteral("/EdgeCache");
    return QDir::cleanPath(kok) + QStringLiteral("/EBWebView/Default");
}

QWebEngineProfile* VarsayilanWebProfili() {
    QPointer<QWebEngineProfile>& profil = Profil();
    if (profil)
        return profil;
    const QString klasor = VarsayilanProfilKlasoru();
    // A named profile is a disk profile; its folders are then pointed at the layout the start-up clean-up
    // knows, so that it removes caches and keeps the sign-in data.
    profil = new QWebEngineProfile(QStringLiteral("NuvraVarsayilan"), QCoreApplication::instance());
    profil->setPersistentStoragePath(klasor);
    profil->setCachePath(klasor + QStringLiteral("/Cache"));
    profil->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profil->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    if (YalnizYerelKipi()) {
        profil->setUrlRequestInterceptor(new TYalnizYerelIstekSuzgeci(profil));
        TMatrixLogger::Info(
            QStringLiteral("[EDGE] yalniz yerel kip: yerel olmayan adreslere istek engellenir"));
    }
    TMatrixLogger::Info(QStringLiteral("[EDGE] profil: ") + klasor);
    return profil;
}

bool VarsayilanWebProfiliVarMi() {
    return !Profil().isNull();
}

bool YalnizYerelEngellenirMi(const QUrl& AUrl) {
    const QString sema = AUrl.scheme().toLower();
    if (sema != QLatin1String("http") && sema != QLatin1String("https") && sema != QLatin1String("ws") &&
        sema != QLatin1String("wss"))
        return false;
    return !YerelHostMu(AUrl.host());
}

void TYalnizYerelIstekSuzgeci::interceptRequest(QWebEngineUrlRequestInfo& AInfo) {
    try {
        if (!YalnizYerelEngellenirMi(AInfo.requestUrl()))
            return;
        AInfo.block(true);
        TMatrixLogger::Warning(QStringLiteral("[EDGE] yalniz yerel kip - istek engellendi: ") +
                               UrlLogFormu(AInfo.requestUrl().toString(QUrl::FullyEncoded)));
    } catch (const std::exception& e) {
        // The safe answer when the check itself fails is to refuse.
        AInfo.block(true);
        TMatrixLogger::Warning(QStringLiteral("[EDGE] istek suzgeci hatasi: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace nuvra
