/*
 * Carries a page's download from the web engine to the one installed handler and back. A profile
 * bound by IndirmeleriBagla wraps each offered request in a shared object for the handler, which
 * accepts it through Kabul; from then on the engine's signals reach the object's callbacks. The
 * handler is looked up at each request, so it can be installed or replaced after the profiles are
 * bound.
 */
#include "engines/SayfaIndirmesi.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"

#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace nuvra {

namespace {

TSayfaIndirmeIsleyicisi& Isleyici() {
    static TSayfaIndirmeIsleyicisi isleyici;
    return isleyici;
}

} // namespace

// Copied now because FIstek turns null once the engine deletes the request, while these texts stay
// readable.
TSayfaIndirmesi::TSayfaIndirmesi(QWebEngineDownloadRequest* AIstek)
    : FIstek(AIstek), FUrl(AIstek->url().toString()), FOnerilenAd(AIstek->suggestedFileName()) {
    if (QWebEnginePage* sayfa = AIstek->page())
        FSayfaUrl = sayfa->url().toString();
}

void TSayfaIndirmesi::Kabul(const QString& AKlasor, const QString& AAd) {
    if (!FIstek)
        return;
    // Folder and name have to be set before accept(); Qt does not let them change afterwards.
    FIstek->setDownloadDirectory(AKlasor);
    FIstek->setDownloadFileName(AAd);
    // The request lives as long as the download: the callbacks reach this object through a weak link.
    QObject::connect(
        FIstek, &QWebEngineDownloadRequest::receivedBytesChanged, FIstek, [z = weak_from_this()] {
            const auto b = z.lock();
            if (b && b->FIstek && b->OnIlerleme)
                Korumali(QStringLiteral("[INDIRME] ilerleme hata: "),
                         [&] { b->OnIlerleme(b->FIstek->receivedBytes(), b->FIstek->totalBytes()); });
        });
    QObject::connect(FIstek, &QWebEngineDownloadRequest::stateChanged, FIstek, [z = weak_from_this()] {
        if (const auto b = z.lock())
            b->DurumDegisti();
    });
    FIstek->accept();
}

void TSayfaIndirmesi::DurumDegisti() {
    if (!FIstek || FBitti)
        return;
    TIndirmeSonu son;
    switch (FIstek->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        son = TIndirmeSonu::Tamam;
        break;
    case QWebEngineDownloadRequest::DownloadCancelled:
        son = TIndirmeSonu::Iptal;
        break;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        son = TIndirmeSonu::Hata;
        break;
    default:
        return;
    }
    // Set before OnBitti runs, so that a state change raised from inside the callback cannot
    // report a second end.
    FBitti = true;
    if (OnBitti)
        Korumali(QStringLiteral("[INDIRME] bitis hata: "),
                 [&] { OnBitti(son, FIstek->interruptReasonString()); });
}

void TSayfaIndirmesi::Duraklat() {
    if (FIstek)
        FIstek->pause();
}

void TSayfaIndirmesi::Surdur() {
    if (FIstek)
        FIstek->resume();
}

// Only asks the engine; for an accepted download the end then arrives through DurumDegisti as
// TIndirmeSonu::Iptal.
void TSayfaIndirmesi::Iptal() {
    if (FIstek)
        FIstek->cancel();
}

void SayfaIndirmeIsleyicisiAyarla(TSayfaIndirmeIsleyicisi AIsleyici) {
    Isleyici() = std::move(AIsleyici);
}

void IndirmeleriBagla(QWebEngineProfile* AProfil, const QString& ALogOneki) {
    QObject::connect(AProfil, &QWebEngineProfile::downloadRequested, AProfil,
                     [ALogOneki](QWebEngineDownloadRequest* AIstek) {
                         if (!Isleyici()) {
                             TMatrixLogger::Warning(ALogOneki +
                                                    QStringLiteral("indirme reddedildi (isleyici yok): ") +
                                                    AIstek->url().host());
                             return;
                         }
                         // A handler that wants progress and the end must keep this pointer:
                         // otherwise the object dies on return and the weak links find nothing,
                         // though an accepted download goes on.
                         Korumali(ALogOneki + QStringLiteral("indirme isleyici hata: "),
                                  [&] { Isleyici()(std::make_shared<TSayfaIndirmesi>(AIstek)); });
                     });
}

} // namespace nuvra
