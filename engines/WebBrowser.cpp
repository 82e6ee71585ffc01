/*
 * Puts one web engine, made by the registered platform service, behind a QWidget. Commands go from
 * the control to FMotor, and without an engine they have no effect there or answer an empty or
 * false value. The engine reports back through the Do... methods, which keep the control's state
 * in step and run the matching On... handler. Scripts wait in FScriptKuyrugu and go to the engine
 * one at a time while FInitialized is set; FBelgeNo can tie a script to one document. The service
 * must be registered before a control is constructed, as it is looked up once, in the constructor.
 */
#include "engines/WebBrowser.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"

#include <QEvent>
#include <QPainter>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <exception>

namespace nuvra {

namespace {

// Runs one handler the way the engines promise: an exception stays here as one log line.
template <typename F>
void HandlerCalistir(const ITMSFNCCustomWebBrowser* AMotor, TIsleyici AIsleyici, F&& AHandler) {
    // AMotor is null when an event is raised while the service is still creating the engine,
    // because FMotor is set only after that call returns. The default text then stands in for the
    // engine's own prefix and wording.
    const auto yaz = [&](const QString& AMesaj) {
        TMatrixLogger::Warning(AMotor ? AMotor->LogOneki() + AMotor->IsleyiciHataMetni(AIsleyici) + AMesaj
                                      : VarsayilanIsleyiciHataMetni(AIsleyici) + AMesaj);
    };
    try {
        AHandler();
    } catch (const std::exception& e) {
        yaz(HataMetni(e));
    } catch (...) {
        // Something thrown that is not a std::exception carries no message to read, so a fixed
        // text is logged in its place.
        yaz(QStringLiteral("bilinmeyen hata"));
    }
}

} // namespace

TTMSFNCWebBrowser::TTMSFNCWebBrowser(QWidget* AParent) : QWidget(AParent) {
    // Qt does not clear the background of a widget with this attribute, so paintEvent has to fill
    // the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The control keeps its own share of the service, so removing or replacing the registered one
    // later does not take it away from a control that already exists.
    if (TTMSFNCWebBrowserPlatformServices* kayit = TTMSFNCWebBrowserPlatformServices::Current())
        FServis = kayit->GetPlatformService();
    if (!FServis) {
        TMatrixLogger::Warning(
            QStringLiteral("[WEB] web tarayici servisi kayitli degil - gorunum bos kalir"));
        return;
    }
    try {
        // The engine receives this control while its constructor is still running and FMotor is
        // still empty. A script queued from an event raised inside this call is dropped for that
        // reason.
        FMotor = FServis->CreateWebBrowser(*this);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[WEB] motor olusturulamadi: ") + HataMetni(e));
        // The control stays usable as an empty coloured area: the forwarding methods test FMotor
        // before they use it.
        FMotor.reset();
    }
}

TTMSFNCWebBrowser::~TTMSFNCWebBrowser() {
    // Cleared before the engine shuts down. If the engine reports its last script as finished
    // during DeInitialize, SiradakiScriptiVer then finds nothing it may hand over.
    FInitialized = false;
    FScriptKuyrugu.clear();
    if (FMotor) {
        // An exception that left a destructor would end the program, so whatever the engine throws
        // while closing is dropped here.
        try {
            FMotor->DeInitialize();
        } catch (...) {
        }
        // The engine goes while this control is still a valid object. The QWidget base, which
        // deletes the child widgets, is destroyed only after this body.
        FMotor.reset();
    }
    // Also called when no engine was ever made; removing a control that is not in the service's
    // list changes nothing there.
    if (FServis)
        FServis->DestroyWebBrowser(*this);
}

void TTMSFNCWebBrowser::Navigate(const QString& AURL) {
    BelgeDegisti();
    if (FMotor)
        FMotor->Navigate(AURL);
}

void TTMSFNCWebBrowser::Navigate() {
    BelgeDegisti();
    if (FMotor)
        FMotor->NavigateStored();
}

// Leaves the document state alone, unlike the Navigate calls. Loading starts with Navigate(),
// which asks the engine for its stored address.
void TTMSFNCWebBrowser::SetURL(const QString& AURL) {
    if (FMotor)
        FMotor->SetURL(AURL);
}

QString TTMSFNCWebBrowser::GetURL() const {
    return FMotor ? FMotor->GetURL() : QString();
}

void TTMSFNCWebBrowser::LoadHTML(const QString& AHTML) {
    // Recorded before the engine gets the text, so the entry is already there for events the
    // engine raises from inside LoadHTML.
    FKendiBelgeleri.Ekle(AHTML);
    BelgeDegisti();
    if (FMotor)
        FMotor->LoadHTML(AHTML);
}

void TTMSFNCWebBrowser::LoadFile(const QString& APath) {
    BelgeDegisti();
    if (FMotor)
        FMotor->LoadFile(APath);
}

// Before DoInitialized and after DeInitialize the script is dropped and ACompletion is not called.
// Otherwise it is queued without a document number, so it runs in whichever document is shown when
// its turn comes. With an engine that answers at once, ACompletion may run before this method
// returns.
void TTMSFNCWebBrowser::ExecuteJavaScript(const QString& AScript,
                                          TTMSFNCWebBrowserJavaScriptCompleteEvent ACompletion) {
    if (!FInitialized || !FMotor)
        return;
    FScriptKuyrugu.push_back({AScript, std::move(ACompletion), std::nullopt});
    SiradakiScriptiVer();
}

// True means queued, not run: if the document changes while the script waits, it is dropped
// silently. False means the number was already out of date or there is no ready engine, and
// nothing was queued.
bool TTMSFNCWebBrowser::ExecuteJavaScriptBelgede(std::uint64_t ABelgeNo, const QString& AScript) {
    if (!FInitialized || !FMotor || ABelgeNo != FBelgeNo)
        return false;
    FScriptKuyrugu.push_back({AScript, {}, ABelgeNo});
    SiradakiScriptiVer();
    return true;
}

void TTMSFNCWebBrowser::SiradakiScriptiVer() {
    // An engine that completes at once chains from inside ExecuteJavaScript. That nested call only clears
    // FScriptMotorda; the loop below hands the next script over, so a long queue does not grow the stack.
    if (FScriptVeriliyor)
        return;
    FScriptVeriliyor = true;
    // Resets the flag on every way out of this method. Were it to stay set after an exception,
    // later calls would return at once and the queue would stand still.
    struct TBitince {
        bool& Bayrak;
        ~TBitince() { Bayrak = false; }
    } bitince{FScriptVeriliyor};
    // Take scripts A and B. A goes out as number 1; if the engine reports it finished inside the
    // call, FScriptMotorda is false again and the loop hands over B as number 2. If the engine
    // reports later, the loop ends after A and ScriptZinciri(1) starts B.
    while (!FScriptMotorda && !FScriptKuyrugu.empty() && FInitialized && FMotor) {
        // Taken out of the queue before the engine sees it, because a completion may add scripts
        // or clear the queue during the call.
        TBekleyenScript s = std::move(FScriptKuyrugu.front());
        FScriptKuyrugu.pop_front();
        if (s.Belge && *s.Belge != FBelgeNo)
            continue; // its document is gone: it never runs in the one that followed
        // Set before the engine is called, since the engine may clear it from inside that call.
        // Setting it afterwards would overwrite this and block the queue.
        FScriptMotorda = true;
        const std::uint64_t no = ++FScriptNo;
        // The completion is wrapped so that a second call from a faulty engine is not passed on, and a
        // throwing completion does not stop the chain.
        auto cagrildi = std::make_shared<bool>(false);
        TTMSFNCWebBrowserJavaScriptCompleteEvent tamamlanma;
        if (s.Completion)
            tamamlanma = [this, cagrildi, c = std::move(s.Completion)](const QString& ADeger) {
                if (*cagrildi)
                    return;
                *cagrildi = true;
                HandlerCalistir(FMotor.get(), TIsleyici::JavaScriptComplete, [&] { c(ADeger); });
            };
        // An engine that throws has not taken the script: it completes empty here and the queue goes on,
        // so one failing script does not silence the view for good.
        auto tamamlanmaKopyasi = tamamlanma;
        // The copy made above shares cagrildi with the function given to the engine. If the engine
        // calls the completion and then throws, the copy's call below finds the flag set and the
        // caller does not get a second answer.
        try {
            FMotor->ExecuteJavaScript(s.Script, std::move(tamamlanma), [this, no] { ScriptZinciri(no); });
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(FMotor->LogOneki() + QStringLiteral("ExecuteJavaScript hatasi: ") +
                                   HataMetni(e));
            if (tamamlanmaKopyasi)
                tamamlanmaKopyasi(QString());
            if (no == FScriptNo)
                FScriptMotorda = false;
        }
    }
}

// Ignores a repeated or late report. If script 3 is reported twice and 4 has gone out in between,
// 3 no longer equals FScriptNo; without this test 5 would be handed over while 4 is still running.
void TTMSFNCWebBrowser::ScriptZinciri(std::uint64_t ANo) {
    if (ANo != FScriptNo || !FScriptMotorda)
        return;
    FScriptMotorda = false;
    SiradakiScriptiVer();
}

// Nothing is remembered in the control: without an engine the bridge is not kept for later.
void TTMSFNCWebBrowser::AddBridge(const QString& AName, QObject* AObject) {
    if (FMotor)
        FMotor->AddBridge(AName, AObject);
}

void TTMSFNCWebBrowser::RemoveBridge(const QString& AName) {
    if (FMotor)
        FMotor->RemoveBridge(AName);
}

// Every engine shows its page in a Qt WebEngine view inside this control; zoom and the cache-less reload
// act on that view directly, as neither is part of the engine interface.
void TTMSFNCWebBrowser::OnbelleksizYenile() {
    if (auto* v = findChild<QWebEngineView*>(); v && v->page())
        v->page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}

// While a view exists its own factor counts, even if something else changed it; the stored factor
// answers otherwise.
double TTMSFNCWebBrowser::Yakinlik() const {
    auto* v = findChild<QWebEngineView*>();
    return v && v->page() ? v->zoomFactor() : FYakinlik;
}

void TTMSFNCWebBrowser::YakinlikAyarla(double AYakinlik) {
    // Stored even without a view, so that DoNavigateComplete can apply it once there is one.
    FYakinlik = AYakinlik;
    if (auto* v = findChild<QWebEngineView*>(); v && v->page())
        v->setZoomFactor(AYakinlik);
}

// Focus goes to the inner view, so key presses reach the page; the control takes it itself while
// there is no view.
void TTMSFNCWebBrowser::OdakVer() {
    if (auto* v = findChild<QWebEngineView*>())
        v->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void TTMSFNCWebBrowser::Reload() {
    BelgeDegisti();
    if (FMotor)
        FMotor->Reload();
}

void TTMSFNCWebBrowser::StopLoading() {
    if (FMotor)
        FMotor->StopLoading();
}

void TTMSFNCWebBrowser::GoBack() {
    BelgeDegisti();
    if (FMotor)
        FMotor->GoBack();
}

void TTMSFNCWebBrowser::GoForward() {
    BelgeDegisti();
    if (FMotor)
        FMotor->GoForward();
}

bool TTMSFNCWebBrowser::CanGoBack() const {
    return FMotor && FMotor->CanGoBack();
}

bool TTMSFNCWebBrowser::CanGoForward() const {
    return FMotor && FMotor->CanGoForward();
}

void TTMSFNCWebBrowser::SetEnableContextMenu(bool AValue) {
    if (FMotor)
        FMotor->SetEnableContextMenu(AValue);
}

bool TTMSFNCWebBrowser::GetEnableContextMenu() const {
    return FMotor && FMotor->GetEnableContextMenu();
}

void TTMSFNCWebBrowser::SetUserAgent(const QString& AValue) {
    if (FMotor)
        FMotor->SetUserAgent(AValue);
}

QString TTMSFNCWebBrowser::GetUserAgent() const {
    return FMotor ? FMotor->GetUserAgent() : QString();
}

void TTMSFNCWebBrowser::SetCacheFolderName(const QString& AValue) {
    if (FMotor)
        FMotor->SetCacheFolderName(AValue);
}

void TTMSFNCWebBrowser::SetCacheFolder(const QString& AValue) {
    if (FMotor)
        FMotor->SetCacheFolder(AValue);
}

void TTMSFNCWebBrowser::SetAutoClearCache(bool AValue) {
    if (FMotor)
        FMotor->SetAutoClearCache(AValue);
}

void TTMSFNCWebBrowser::Initialize() {
    if (FMotor)
        FMotor->Initialize();
}

void TTMSFNCWebBrowser::DeInitialize() {
    // Waiting scripts are dropped without completion; the engine completes the one it holds.
    FInitialized = false;
    // Emptied before the engine closes, so a completion that runs during DeInitialize does not set
    // off the next script.
    FScriptKuyrugu.clear();
    if (FMotor)
        FMotor->DeInitialize();
}

void TTMSFNCWebBrowser::SetColor(const QColor& AValue) {
    FColor = AValue;
    update();
}

void TTMSFNCWebBrowser::DoInitialized() {
    // Set before the handler runs, so OnInitialized can already queue scripts. A handler that
    // throws does not undo it.
    FInitialized = true;
    if (OnInitialized)
        HandlerCalistir(FMotor.get(), TIsleyici::Initialized, [&] { OnInitialized(*this); });
    SiradakiScriptiVer();
}

void TTMSFNCWebBrowser::DoBeforeNavigate(TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams) {
    // The handler sets Cancel through the reference, which is why it is tested only afterwards. A
    // handler that throws before setting it leaves the navigation going.
    if (OnBeforeNavigate)
        HandlerCalistir(FMotor.get(), TIsleyici::BeforeNavigate, [&] { OnBeforeNavigate(*this, AParams); });
    // A navigation that goes on may replace the document shown.
    if (!AParams.Cancel)
        BelgeDegisti();
}

void TTMSFNCWebBrowser::DoNavigateComplete(TTMSFNCCustomWebBrowserNavigateCompleteParams& AParams) {
    // A view that appeared after YakinlikAyarla(1.25) still shows 1.0; the two differ, so 1.25 is
    // applied here. This comes before the handler, which then reads the right factor from
    // Yakinlik.
    if (FYakinlik != 1.0)
        if (auto* v = findChild<QWebEngineView*>(); v && v->page() && v->zoomFactor() != FYakinlik)
            v->setZoomFactor(FYakinlik);
    if (OnNavigateComplete)
        HandlerCalistir(FMotor.get(),
                        AParams.Success ? TIsleyici::NavigateComplete : TIsleyici::NavigateCompleteHata,
                        [&] { OnNavigateComplete(*this, AParams); });
    // The new process's view exists for sure once its load has completed.
    if (FRenderDegisti) {
        // Cleared before the handler is told, so a process change it sets off marks the flag anew
        // instead of being lost.
        FRenderDegisti = false;
        RenderSureciDegistiBildir();
    }
}

void TTMSFNCWebBrowser::DoDocumentComplete() {
    if (OnDocumentComplete)
        HandlerCalistir(FMotor.get(), TIsleyici::DocumentComplete, [&] { OnDocumentComplete(*this); });
}

void TTMSFNCWebBrowser::DoWebMessageReceived(TTMSFNCWebBrowserWebMessageReceivedParams& AParams) {
    if (OnWebMessageReceived)
        HandlerCalistir(FMotor.get(), TIsleyici::WebMessageReceived,
                        [&] { OnWebMessageReceived(*this, AParams); });
}

void TTMSFNCWebBrowser::DoError(TTMSFNCWebBrowserError& AError) {
    if (OnError)
        HandlerCalistir(FMotor.get(), TIsleyici::Error, [&] { OnError(*this, AError); });
}

bool TTMSFNCWebBrowser::DoKopruNesnesiCagrisi(TKopruNesnesiCagrisiParams& AParams) {
    // Without a handler the value the engine put into Izin stands. With one, the handler sees that
    // value and may overwrite it.
    if (!OnKopruNesnesiCagrisi)
        return AParams.Izin;
    const bool istenen = AParams.Izin;
    AParams.Izin = false; // a handler that throws has refused the call
    HandlerCalistir(FMotor.get(), TIsleyici::KopruNesnesiCagrisi, [&] {
        AParams.Izin = istenen;
        OnKopruNesnesiCagrisi(*this, AParams);
    });
    return AParams.Izin;
}

void TTMSFNCWebBrowser::DoProcessFailed(TTMSFNCWebBrowserProcessFailedParams& AParams) {
    if (AParams.ProcessFailedKind == TTMSFNCWebBrowserProcessFailedKind::pfkRenderProcessExited)
        BelgeDegisti(); // the document died with its process
    if (OnProcessFailed)
        HandlerCalistir(FMotor.get(), TIsleyici::ProcessFailed, [&] { OnProcessFailed(*this, AParams); });
}

// The handler hears of one change twice: at once, and again after the next completed navigation,
// when FRenderDegisti is still set. It has to tolerate the repeat.
void TTMSFNCWebBrowser::DoRenderSureciDegisti() {
    BelgeDegisti();
    FRenderDegisti = true;
    RenderSureciDegistiBildir();
}

void TTMSFNCWebBrowser::RenderSureciDegistiBildir() {
    if (OnRenderSureciDegisti)
        Korumali(QStringLiteral("[OT664-WBGOR] render sureci degisimi hata: "),
                 [&] { OnRenderSureciDegisti(*this); });
}

void TTMSFNCWebBrowser::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    if (FMotor)
        FMotor->UpdateBounds();
}

void TTMSFNCWebBrowser::moveEvent(QMoveEvent* AEvent) {
    QWidget::moveEvent(AEvent);
    if (FMotor)
        FMotor->UpdateBounds();
}

void TTMSFNCWebBrowser::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    if (FMotor)
        FMotor->UpdateBoundsAndVisible();
}

void TTMSFNCWebBrowser::hideEvent(QHideEvent* AEvent) {
    QWidget::hideEvent(AEvent);
    if (FMotor)
        FMotor->UpdateVisible();
}

void TTMSFNCWebBrowser::changeEvent(QEvent* AEvent) {
    QWidget::changeEvent(AEvent);
    // Qt sends font, palette and other changes through this method too, so the type is tested
    // before the engine is told.
    if (FMotor && AEvent->type() == QEvent::EnabledChange)
        FMotor->UpdateEnabled();
    if (FMotor && AEvent->type() == QEvent::ParentAboutToChange)
        FMotor->BeforeChangeParent();
}

void TTMSFNCWebBrowser::paintEvent(QPaintEvent*) {
    // The engine's view covers the control once it is up; until then the control shows its colour, so a
    // view never flashes white.
    QPainter p(this);
    p.fillRect(rect(), FColor);
}

// ---- contract helpers ----

QString ProcessFailedKindAdi(TTMSFNCWebBrowserProcessFailedKind AKind) {
    using K = TTMSFNCWebBrowserProcessFailedKind;
    // Without a default branch compilers can warn when an enum value has no case. The return after
    // the switch answers for a number outside the enum.
    switch (AKind) {
    case K::pfkBrowserProcessExited:
        return QStringLiteral("pfkBrowserProcessExited");
    case K::pfkRenderProcessExited:
        return QStringLiteral("pfkRenderProcessExited");
    case K::pfkRenderProcessUnresponsive:
        return QStringLiteral("pfkRenderProcessUnresponsive");
    case K::pfkFrameRenderProcessExited:
        return QStringLiteral("pfkFrameRenderProcessExited");
    case K::pfkUtilityProcessExited:
        return QStringLiteral("pfkUtilityProcessExited");
    case K::pfkSandboxHelperProcessExited:
        return QStringLiteral("pfkSandboxHelperProcessExited");
    case K::pfkGpuProcessExited:
        return QStringLiteral("pfkGpuProcessExited");
    case K::pfkPpapiPluginProcessExited:
        return QStringLiteral("pfkPpapiPluginProcessExited");
    case K::pfkPpapiBrokerProcessExited:
        return QStringLiteral("pfkPpapiBrokerProcessExited");
    case K::pfkUnknownProcessExited:
        return QStringLiteral("pfkUnknownProcessExited");
    }
    return QStringLiteral("pfkUnknownProcessExited");
}

// Both outcomes of a navigation share one text here, so the default wording does not tell a failed
// load from a good one.
QString VarsayilanIsleyiciHataMetni(TIsleyici AIsleyici) {
    switch (AIsleyici) {
    case TIsleyici::Initialized:
        return QStringLiteral("Initialized hatasi: ");
    case TIsleyici::BeforeNavigate:
        return QStringLiteral("BeforeNavigate hatasi: ");
    case TIsleyici::NavigateComplete:
    case TIsleyici::NavigateCompleteHata:
        return QStringLiteral("NavigateComplete hatasi: ");
    case TIsleyici::DocumentComplete:
        return QStringLiteral("DocumentComplete hatasi: ");
    case TIsleyici::WebMessageReceived:
        return QStringLiteral("WebMessageReceived hatasi: ");
    case TIsleyici::Error:
        return QStringLiteral("Error hatasi: ");
    case TIsleyici::ProcessFailed:
        return QStringLiteral("ProcessFailed hatasi: ");
    case TIsleyici::JavaScriptComplete:
        return QStringLiteral("JavaScriptComplete hatasi: ");
    case TIsleyici::KopruNesnesiCagrisi:
        return QStringLiteral("KopruNesnesiCagrisi hatasi: ");
    }
    return QStringLiteral("hatasi: ");
}

void ITMSFNCCustomWebBrowser::LoadFile(const QString& APath) {
    QString yol = APath;
    yol.replace(QLatin1Char('\\'), QLatin1Char('/'));
    Navigate(QStringLiteral("file:///") + yol);
}

// Takes no picture. The completion runs before this returns, so a caller that waits for it still
// goes on.
void ITMSFNCCustomWebBrowser::CaptureScreenShot(const std::function<void()>& ACompletion) {
    if (ACompletion)
        ACompletion();
}

std::unique_ptr<ITMSFNCCustomWebBrowser>
TTMSFNCWebBrowserFactoryService::CreateWebBrowser(TTMSFNCWebBrowser& AValue) {
    // A control enters the list only after its engine exists: when creation throws or gives null,
    // it is not counted. The list holds plain pointers and owns nothing, so DestroyWebBrowser has
    // to run before the control is gone, as its destructor does.
    auto motor = DoCreateWebBrowser(AValue);
    if (motor)
        FBrowserList.push_back(&AValue);
    return motor;
}

void TTMSFNCWebBrowserFactoryService::DestroyWebBrowser(TTMSFNCWebBrowser& AValue) {
    std::erase(FBrowserList, &AValue);
}

int TTMSFNCWebBrowserFactoryService::BrowserSayisi() const {
    return static_cast<int>(FBrowserList.size());
}

TTMSFNCWebBrowserPlatformServices* TTMSFNCWebBrowserPlatformServices::Current() {
    // Created on the first call and kept until the program ends. The pointer refers to this one
    // object and must not be deleted.
    static TTMSFNCWebBrowserPlatformServices kayit;
    return &kayit;
}

void TTMSFNCWebBrowserPlatformServices::AddPlatformService(
    std::shared_ptr<ITMSFNCWebBrowserService> AService) {
    // Replaces a service registered earlier. Controls made before keep the old one; the new one
    // serves those constructed from now on.
    FServis = std::move(AService);
}

void TTMSFNCWebBrowserPlatformServices::RemovePlatformService() {
    FServis.reset();
}

std::shared_ptr<ITMSFNCWebBrowserService> TTMSFNCWebBrowserPlatformServices::GetPlatformService() const {
    return FServis;
}

} // namespace nuvra
