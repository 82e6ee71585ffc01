/*
 * Passes the calls of the web browser contract on to a TNuvraCefCekirdek, which does the actual
 * browser work. The engine object holds its core by a QPointer, so once the core has been deleted,
 * or DeInitialize has let go of it, calls leave the browser alone or give an empty answer.
 * Navigate, LoadHTML, ExecuteJavaScript and Initialize ask the core to create its browser first;
 * the others act on what is there. At program end CefTarayicilariniKapat closes the listed cores
 * and turns the event loop until the list is empty or the time is up.
 */
#include "engines/u_nuvra_web_cef.h"

#include "base/HataKorumasi.h"
#include "engines/CefCekirdek.h"
#include "engines/VarsayilanMotorBetigi.h"
#include "platform/Zaman.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace nuvra {

namespace {

// With a pump that uses its whole step, 5000 / 20 gives about 250 turns before the close gives up.
constexpr std::uint64_t kKapanisSiniriMs = 5000;
constexpr std::uint32_t kKapanisAdimiMs = 20;

// Runs what has been queued to the main thread, waiting up to AEnCokMs for something to come.
bool QtKuyrugunuCalistir(std::uint32_t AEnCokMs) {
    // Without an application object there is nothing to run; false makes the closing loop stop
    // instead of spinning until its limit.
    if (!QCoreApplication::instance())
        return false;
    // WaitForMoreEvents blocks until some event comes and has no limit of its own. The timer
    // supplies one after AEnCokMs at the latest, so the caller gets back to its clock.
    QTimer uyandir;
    uyandir.setSingleShot(true);
    uyandir.start(static_cast<int>(AEnCokMs));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return true;
}

} // namespace

void CefLogYaz(const QString& AMetin) {
    // Also called from the catch block of CefTarayicilariniKapat, where an exception thrown by the
    // log would escape to the caller.
    try {
        TMatrixLogger::Info(QString::fromLatin1(kCefLogOneki) + AMetin);
    } catch (...) {
    }
}

void CefLogYaz(const QString& AFormat, TMatrixLogger::Args AArgs) {
    try {
        TMatrixLogger::Info(QString::fromLatin1(kCefLogOneki) + AFormat, AArgs);
    } catch (...) {
    }
}

// ---- the engine object

TNuvraCefWebBrowser::TNuvraCefWebBrowser(TTMSFNCWebBrowser& AValue) : FC(new TNuvraCefCekirdek(AValue)) {}

TNuvraCefWebBrowser::~TNuvraCefWebBrowser() {
    if (FC)
        FC->Kapat();
}

TNuvraCefCekirdek* TNuvraCefWebBrowser::Cekirdek() const {
    return FC.data();
}

QString TNuvraCefWebBrowser::IsleyiciHataMetni(TIsleyici AIsleyici) const {
    switch (AIsleyici) {
    case TIsleyici::Initialized:
        return QStringLiteral("Initialized: ");
    case TIsleyici::NavigateCompleteHata:
        return QStringLiteral("NavigateComplete(hata) isleyici: ");
    case TIsleyici::WebMessageReceived:
        return QStringLiteral("kopru mesaji isleme hatasi: ");
    case TIsleyici::JavaScriptComplete:
        return QStringLiteral("JS sonuc isleyici: ");
    default:
        return ITMSFNCCustomWebBrowser::IsleyiciHataMetni(AIsleyici);
    }
}

void TNuvraCefWebBrowser::FocusIn() {
    if (FC)
        FC->OdakVer();
}

void TNuvraCefWebBrowser::FocusOut() {
    if (FC)
        FC->OdakBirak();
}

void TNuvraCefWebBrowser::SetURL(const QString& AValue) {
    if (FC)
        FC->SetUrl(AValue);
}

QString TNuvraCefWebBrowser::GetURL() const {
    return FC ? FC->Url() : QString();
}

void TNuvraCefWebBrowser::SetEnableContextMenu(bool AValue) {
    if (FC)
        FC->SetBagMenu(AValue);
}

bool TNuvraCefWebBrowser::GetEnableContextMenu() const {
    return FC && FC->BagMenu();
}

void TNuvraCefWebBrowser::Navigate(const QString& AURL) {
    if (!FC)
        return;
    // The browser is asked for before the address is handed over; Git is called whatever Olustur
    // answers.
    FC->Olustur();
    FC->Git(AURL);
}

void TNuvraCefWebBrowser::NavigateStored() {
    // Unlike Navigate, this does not ask for a browser to be created.
    if (FC && !FC->Url().isEmpty())
        FC->Git(FC->Url());
}

void TNuvraCefWebBrowser::LoadHTML(const QString& AHTML) {
    if (!FC)
        return;
    FC->Olustur();
    FC->HtmlYukle(AHTML);
}

void TNuvraCefWebBrowser::GoForward() {
    if (FC)
        FC->KromEylemi(QWebEnginePage::Forward);
}

void TNuvraCefWebBrowser::GoBack() {
    if (FC)
        FC->KromEylemi(QWebEnginePage::Back);
}

void TNuvraCefWebBrowser::Reload() {
    if (FC)
        FC->KromEylemi(QWebEnginePage::Reload);
}

void TNuvraCefWebBrowser::StopLoading() {
    if (FC)
        FC->KromEylemi(QWebEnginePage::Stop);
}

void TNuvraCefWebBrowser::AddBridge(const QString& AName, QObject* AObject) {
    if (AName.isEmpty() || !AObject || AName == QLatin1String(kVarsayilanIcNesneAdi) || !FC) {
        CefLogYaz(QStringLiteral("AddBridge(\"") + AName + QStringLiteral("\") reddedildi"));
        return;
    }
    FC->KopruEkle(AName, AObject);
    CefLogYaz(QStringLiteral("AddBridge(\"") + AName + QStringLiteral("\") - chrome.webview.hostObjects.") +
              AName);
}

void TNuvraCefWebBrowser::RemoveBridge(const QString& AName) {
    if (FC)
        FC->KopruKaldir(AName);
}

void TNuvraCefWebBrowser::UpdateBounds() {
    if (FC)
        FC->UpdateBounds();
}

void TNuvraCefWebBrowser::UpdateVisible() {
    if (FC)
        FC->UpdateVisible();
}

void TNuvraCefWebBrowser::UpdateBoundsAndVisible() {
    if (!FC)
        return;
    FC->UpdateBounds();
    FC->UpdateVisible();
}

void TNuvraCefWebBrowser::UpdateEnabled() {
    if (FC)
        FC->UpdateEnabled();
}

void TNuvraCefWebBrowser::Initialize() {
    // Bounds and visibility follow only when Olustur reports success.
    if (FC && FC->Olustur()) {
        FC->UpdateBounds();
        FC->UpdateVisible();
    }
}

void TNuvraCefWebBrowser::DeInitialize() {
    if (!FC)
        return;
    // FC is emptied before Kapat runs, so a call that comes back into this object during the close
    // finds no core. The destructor then has nothing left to close.
    TNuvraCefCekirdek* c = FC.data();
    FC.clear();
    c->Kapat();
}

void TNuvraCefWebBrowser::ExecuteJavaScript(const QString& AScript,
                                            TTMSFNCWebBrowserJavaScriptCompleteEvent ACompletion,
                                            TScriptZincirOlayi AChain) {
    // With no core the callbacks still run, the completion before the chain, so a caller that
    // continues from either one is not left waiting.
    if (!FC) {
        // The control guards both against exceptions of the shell's own handlers.
        if (ACompletion)
            ACompletion(QString());
        if (AChain)
            AChain();
        return;
    }
    FC->Olustur();
    FC->BetikCalistir(AScript, std::move(ACompletion), std::move(AChain));
}

bool TNuvraCefWebBrowser::CanGoBack() const {
    return FC && FC->GeriGidebilir();
}

bool TNuvraCefWebBrowser::CanGoForward() const {
    return FC && FC->IleriGidebilir();
}

// ---- factory service and program end

std::unique_ptr<ITMSFNCCustomWebBrowser> TNuvraCefServis::DoCreateWebBrowser(TTMSFNCWebBrowser& AValue) {
    return std::make_unique<TNuvraCefWebBrowser>(AValue);
}

void CefTarayicilariniKapat() {
    CefTarayicilariniKapat(QtKuyrugunuCalistir);
}

void CefTarayicilariniKapat(const std::function<bool(std::uint32_t AEnCokMs)>& ACalistir) {
    try {
        // Kapat may free a core at once: walk a copy.
        const std::vector<TNuvraCefCekirdek*> hepsi = TNuvraCefCekirdek::Cekirdekler();
        // The closes are all requested before the waiting starts, so the browsers share one limit
        // of 5 s instead of taking up to 5 s each.
        for (TNuvraCefCekirdek* c : hepsi)
            c->Kapat();
        const std::uint64_t bas = platform::Zaman().Tick64();
        // Ends when the list is empty, when the limit is reached, or when the pump answers false.
        while (!TNuvraCefCekirdek::Cekirdekler().empty() &&
               platform::Zaman().Tick64() - bas < kKapanisSiniriMs)
            if (!ACalistir(kKapanisAdimiMs))
                break;
        // Counted afresh after the loop, because the last turn may have removed more cores. Those
        // that remain are logged and left as they are.
        const std::size_t kalan = TNuvraCefCekirdek::Cekirdekler().size();
        if (kalan > 0)
            CefLogYaz(QString::number(kalan) + QStringLiteral(" CEF tarayicisi 5 sn icinde kapanmadi"));
    } catch (const std::exception& e) {
        CefLogYaz(QStringLiteral("tarayici kapanis hatasi: ") + HataMetni(e));
    }
}

} // namespace nuvra
