/*
 * Runs one web view of the program on Qt WebEngine and turns what the page, its injected channel
 * and its render process report into the control's events. Initialize builds the view, page,
 * channel and signal connections, then reports readiness from the main queue; DeInitialize takes
 * them down for good. Navigation requests pass through GezinmeKabul, where the control may cancel
 * them, and end in YuklemeDegisti. Scripts wait while a document loads, are numbered when sent
 * out, and are completed by their answer, by the watchdog or by the end of the process. Any
 * handler of the control may destroy the engine, so code that goes on after one first checks the
 * shared flag FCanli through a local copy.
 */
#include "engines/VarsayilanMotor.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "base/UrlLogFormu.h"
#include "engines/VarsayilanMotorBetigi.h"
#include "engines/WebBrowser.h"
#include "engines/WebProfili.h"
#include "engines/WebSayfasi.h"

#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <exception>
#include <vector>

namespace nuvra {

namespace {

QString Onek() {
    return QStringLiteral("[EDGE] ");
}

// Every step the engine runs for Qt catches its own exceptions: one log line, and the engine carries on.
template <typename F> void Korumali(const char* AAd, F&& AIs) {
    // A step that throws is abandoned where it stood. Callers that need a result write it through
    // a captured variable, which then keeps the value it had before the throw.
    try {
        AIs();
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(Onek() + QString::fromLatin1(AAd) + QStringLiteral(" hatasi: ") +
                               HataMetni(e));
    } catch (...) {
        TMatrixLogger::Warning(Onek() + QString::fromLatin1(AAd) +
                               QStringLiteral(" hatasi: bilinmeyen hata"));
    }
}

QString HataAlaniAdi(QWebEngineLoadingInfo::ErrorDomain AAlan) {
    // The switch has no default, so a compiler that checks enum switches can point out a new
    // enumerator; a value outside the list falls through to the name at the end. The names become
    // the Type of the error given to the control.
    switch (AAlan) {
    case QWebEngineLoadingInfo::NoErrorDomain:
        return QStringLiteral("NoErrorDomain");
    case QWebEngineLoadingInfo::InternalErrorDomain:
        return QStringLiteral("InternalErrorDomain");
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
        return QStringLiteral("ConnectionErrorDomain");
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        return QStringLiteral("CertificateErrorDomain");
    case QWebEngineLoadingInfo::HttpErrorDomain:
        return QStringLiteral("HttpErrorDomain");
    case QWebEngineLoadingInfo::FtpErrorDomain:
        return QStringLiteral("FtpErrorDomain");
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return QStringLiteral("DnsErrorDomain");
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        return QStringLiteral("HttpStatusCodeDomain");
    }
    return QStringLiteral("UnknownErrorDomain");
}

} // namespace

TNuvraVarsayilanWebBrowser::TNuvraVarsayilanWebBrowser(TTMSFNCWebBrowser& AKontrol) : FKontrol(AKontrol) {
    // The pack's Edge engine allows the page's context menu until the shell turns it off.
    FBagMenu = true;
    // Only the interval and the handler are set here; Initialize enables the timer once there is a
    // page to watch.
    FBekci.SetInterval(kYoklamaAraligiMs);
    FBekci.SetOnTimer([this] { Korumali("bekci", [this] { BekciTik(); }); });
}

TNuvraVarsayilanWebBrowser::~TNuvraVarsayilanWebBrowser() {
    // Taken down while *FCanli is still true, because BetikSonucunuVer returns false for a lowered
    // flag and the remaining scripts would then go without their completion. After an earlier
    // DeInitialize this call returns at once.
    Korumali("DeInitialize", [this] { DeInitialize(); });
    *FCanli = false;
}

// ---- life cycle

void TNuvraVarsayilanWebBrowser::Initialize() {
    // An engine is set up once: a nested or second call returns here, and so does a call after
    // DeInitialize, since Kapandi is never left again.
    if (FDurum != TDurum::Kurulmadi)
        return;
    FDurum = TDurum::Kuruluyor;
    try {
        QWebEngineProfile* profil = VarsayilanWebProfili();
        FBaglam = std::make_unique<QObject>();
        // The view is a child widget of the control, so Qt may delete it before the engine does.
        // FGorunum and FSayfa are QPointers and become null in that case, which is why the methods
        // below test them before use.
        FGorunum = new QWebEngineView(&FKontrol);
        FSayfa = new TNuvraWebSayfasi(profil, FGorunum);
        // Until the first page has painted, and under a page without a background of its own, the view
        // shows the control's colour, not the engine's white.
        FSayfa->setBackgroundColor(FKontrol.Color());
        // The handlers below may outlive the engine (the view goes down deferred): each checks it first.
        auto canli = FCanli;
        FSayfa->OnKabul = [this, canli](const QUrl& AUrl, QWebEnginePage::NavigationType ATur,
                                        bool AAnaCerceve) {
            if (!*canli)
                return false;
            bool kabul = true;
            Korumali("BeforeNavigate", [&] {
                kabul = GezinmeKabul(AUrl, ATur == QWebEnginePage::NavigationTypeBackForward, AAnaCerceve);
            });
            return kabul;
        };
        FGorunum->setPage(FSayfa);
        FGorunum->setContextMenuPolicy(FBagMenu ? Qt::DefaultContextMenu : Qt::NoContextMenu);

        const TMotorKanali kanal = MotorKanaliniKur(FSayfa, true, Onek());
        FKanal = kanal.Kanal;
        FIcKanal = kanal.Ic;
        FIcKanal->OnMesaj = [this, canli](const QString& AJson, const QString& ACerceve) {
            if (*canli)
                Korumali("WebMessageReceived", [&] { MesajGeldi(AJson, ACerceve); });
        };
        FIcKanal->OnKopru = [this, canli](const QString& AUrl, const QString& ACerceve) {
            if (*canli)
                Korumali("kopru", [&] { KopruGeldi(AUrl, ACerceve); });
        };
        FIcKanal->OnHostIzni = [this, canli](const QString& ANesne, const QString& AUye,
                                             const QString& ACerceve) {
            // Starts as refused, so an exception while the permission is being decided, or an
            // engine already taken down, refuses the call.
            bool izin = false;
            if (*canli && FDurum != TDurum::Kapandi)
                Korumali("KopruNesnesiCagrisi",
                         [&] { izin = KopruNesnesiCagrisiIzni(FKontrol, ANesne, AUye, ACerceve); });
            return izin;
        };
        // Bridges added before Initialize are only in the map, as there was no channel yet; they
        // are registered here. An object deleted in the meantime has left a null QPointer and is
        // skipped.
        for (const auto& [ad, nesne] : FKopruler)
            if (nesne)
                FKanal->registerObject(ad, nesne);

        QObject::connect(FSayfa, &QWebEnginePage::loadingChanged, FBaglam.get(),
                         [this](const QWebEngineLoadingInfo& AInfo) {
                             Korumali("NavigateComplete", [&] { YuklemeDegisti(AInfo); });
                         });
        // Which process draws which view, to match a crash (or a process seen in the system) to its view.
        FSayfa->OnRenderSureci = [this, canli](qint64 APid) {
            if (!*canli)
                return;
            TMatrixLogger::Info(Onek() + QStringLiteral("render sureci pid=") + QString::number(APid) +
                                QStringLiteral(" (") + FKontrol.objectName() + QLatin1Char(')'));
            FKontrol.DoRenderSureciDegisti();
        };
        QObject::connect(FSayfa, &QWebEnginePage::renderProcessTerminated, FBaglam.get(),
                         [this](QWebEnginePage::RenderProcessTerminationStatus ADurum, int AKod) {
                             Korumali("ProcessFailed", [&] { RenderBitti(static_cast<int>(ADurum), AKod); });
                         });
        // A popup opens no window: an http(s) target becomes a navigation of this view.
        QObject::connect(FSayfa, &QWebEnginePage::newWindowRequested, FBaglam.get(),
                         [this](QWebEngineNewWindowRequest& AIstek) {
                             Korumali("NewWindowRequested", [&] {
                                 // Copied out of the request, because Uygula may run the load
                                 // later, when the request object is gone.
                                 const QUrl url = AIstek.requestedUrl();
                                 if (AcilirPencereGezinmesiMi(url, Onek()))
                                     Uygula([this, url] {
                                         // Tested again at the time of the load: when it was
                                         // queued, DeInitialize may have run in between.
                                         if (FSayfa && FDurum != TDurum::Kapandi)
                                             FSayfa->load(url);
                                     });
                             });
                         });

        // Size, visibility and enabled state set before now found no view to act on, so the new
        // view takes the control's current values here.
        UpdateBounds();
        UpdateVisible();
        UpdateEnabled();
        FBekci.SetEnabled(true);
        // Only the last request made before the page existed is kept: Navigate("a") followed by
        // LoadHTML("b") loads b alone. It is copied and cleared first, so it cannot run a second
        // time.
        if (FBekleyenIstek) {
            const TBekleyenIstek istek = *FBekleyenIstek;
            FBekleyenIstek.reset();
            IstegiYap(istek);
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Error(Onek() + QStringLiteral("web gorunumu olusturulamadi: ") + HataMetni(e));
    }
    // A real engine reports readiness from its own event, never from inside Initialize.
    platform::Zaman().AnaKuyruk([this, canli = FCanli] {
        // DeInitialize may have run before the queue got here; the state is then Kapandi and no
        // readiness is reported.
        if (!*canli || FDurum != TDurum::Kuruluyor)
            return;
        FDurum = TDurum::Hazir;
        TMatrixLogger::Info(Onek() + QStringLiteral("motor hazir (Qt WebEngine %s, Chromium %s)"),
                            {qWebEngineVersion(), qWebEngineChromiumVersion()});
        FKontrol.DoInitialized();
    });
}

// Safe to repeat, as the state is set to Kapandi before anything else is touched: a nested call
// returns at once, and handlers that still fire see a closed engine. The script completions come
// last because they may destroy the engine.
void TNuvraVarsayilanWebBrowser::DeInitialize() {
    if (FDurum == TDurum::Kapandi)
        return;
    const bool gorunumVardi = !FGorunum.isNull();
    FDurum = TDurum::Kapandi;
    FBekci.SetEnabled(false);
    FBekleyenIstek.reset();
    // Scripts waiting for a load are dropped; the ones out in the page are completed below, as their answer
    // can no longer come.
    FBekleyenBetikler.clear();
    // Moved into a local list, since a completion may destroy the engine and its map with it while
    // the list is still being walked.
    std::vector<TBetik> giden;
    for (auto& [no, betik] : FGidenBetikler)
        giden.push_back(std::move(betik));
    FGidenBetikler.clear();
    YoklamayiUnut();

    // Cuts the signal connections; the page's handlers refuse everything from now on (FDurum).
    FBaglam.reset();
    if (FGorunum) {
        FGorunum->hide();
        // Deferred: DeInitialize may be called from inside one of the page's own signals.
        FGorunum->deleteLater();
    }
    // The view lives on until the event loop deletes it, but with the pointers cleared now every
    // later test of FGorunum or FSayfa treats it as gone.
    FGorunum.clear();
    FSayfa.clear();
    FKanal.clear();
    FIcKanal.clear();
    if (gorunumVardi)
        TMatrixLogger::Info(Onek() + QStringLiteral("web gorunumu kapatildi"));

    // False means a completion destroyed the engine; the rest of the list is then dropped and no
    // member may be touched.
    for (TBetik& betik : giden)
        if (!BetikSonucunuVer(betik, QString()))
            return;
}

// ---- navigation

void TNuvraVarsayilanWebBrowser::Uygula(std::function<void()> AIs) {
    // Outside a navigation decision the work runs before Uygula returns. A BeforeNavigate handler
    // that calls Navigate("x") gets it queued instead: the current request is answered first, then
    // x is loaded and goes through GezinmeKabul as a request of its own.
    if (!FKabulIcinde) {
        AIs();
        return;
    }
    auto canli = FCanli;
    platform::Zaman().AnaKuyruk([this, canli, is = std::move(AIs)] {
        // The engine may have been closed or destroyed while the work was queued, and the flag
        // must be read before any member.
        if (*canli && FDurum != TDurum::Kapandi)
            Korumali("gecikmeli islem", is);
    });
}

// The request is captured by value because callers pass temporaries and Uygula may run the lambda
// after they are gone.
void TNuvraVarsayilanWebBrowser::IstegiYap(const TBekleyenIstek& AIstek) {
    Uygula([this, AIstek] {
        if (!FSayfa)
            return;
        if (AIstek.Html) {
            // No base URL: the document is a data: URL, as the program's own pages are under every engine.
            FSayfa->setHtml(AIstek.Deger, QUrl());
            return;
        }
        const QUrl url(AIstek.Deger);
        // An empty address counts as invalid here: it is logged and the document shown stays.
        if (!url.isValid() || url.isEmpty()) {
            TMatrixLogger::Warning(Onek() + QStringLiteral("gecersiz URL, yuklenmedi: ") +
                                   UrlLogFormu(AIstek.Deger));
            return;
        }
        FSayfa->load(url);
    });
}

void TNuvraVarsayilanWebBrowser::Navigate(const QString& AURL) {
    // Stored in every state, even when nothing is loaded below, so GetURL can answer with it while
    // the page has no address of its own.
    FUrl = AURL;
    if (FDurum == TDurum::Kapandi)
        return;
    if (!FSayfa) {
        FBekleyenIstek = TBekleyenIstek{false, AURL};
        return;
    }
    IstegiYap({false, AURL});
}

void TNuvraVarsayilanWebBrowser::NavigateStored() {
    if (!FUrl.isEmpty())
        Navigate(FUrl);
}

void TNuvraVarsayilanWebBrowser::SetURL(const QString& AValue) {
    FUrl = AValue;
}

QString TNuvraVarsayilanWebBrowser::GetURL() const {
    // The page's own address wins once it has one; before that the stored one is returned.
    // FullyEncoded keeps percent escapes, so a space in a path is reported as %20.
    if (FSayfa) {
        const QUrl url = FSayfa->url();
        if (url.isValid() && !url.isEmpty())
            return url.toString(QUrl::FullyEncoded);
    }
    return FUrl;
}

void TNuvraVarsayilanWebBrowser::LoadHTML(const QString& AHTML) {
    if (FDurum == TDurum::Kapandi)
        return;
    if (!FSayfa) {
        FBekleyenIstek = TBekleyenIstek{true, AHTML};
        return;
    }
    IstegiYap({true, AHTML});
}

void TNuvraVarsayilanWebBrowser::GoForward() {
    // Unlike Navigate and LoadHTML, history moves, reload and stop are not remembered before
    // Initialize: without a page they do nothing.
    Uygula([this] {
        if (FSayfa)
            FSayfa->triggerAction(QWebEnginePage::Forward);
    });
}

void TNuvraVarsayilanWebBrowser::GoBack() {
    Uygula([this] {
        if (FSayfa)
            FSayfa->triggerAction(QWebEnginePage::Back);
    });
}

void TNuvraVarsayilanWebBrowser::Reload() {
    Uygula([this] {
        if (FSayfa)
            FSayfa->triggerAction(QWebEnginePage::Reload);
    });
}

void TNuvraVarsayilanWebBrowser::StopLoading() {
    Uygula([this] {
        if (FSayfa)
            FSayfa->triggerAction(QWebEnginePage::Stop);
    });
}

bool TNuvraVarsayilanWebBrowser::CanGoBack() const {
    return FSayfa && FSayfa->history()->canGoBack();
}

bool TNuvraVarsayilanWebBrowser::CanGoForward() const {
    return FSayfa && FSayfa->history()->canGoForward();
}

// Decides whether a navigation request may go ahead. True lets the engine load it, false refuses
// it; the answer is given synchronously, so the control's handler runs inside this call.
bool TNuvraVarsayilanWebBrowser::GezinmeKabul(const QUrl& AUrl, bool AGecmisteGezinme, bool AAnaCerceve) {
    if (FDurum == TDurum::Kapandi)
        return false;
    const QString gosterilen = GosterilenBelgeUrl(FSayfa, AGecmisteGezinme);
    const TGezinmeOnKarari on = GezinmeOnKarari(AUrl, AAnaCerceve, Onek(), gosterilen, FHataSayfasi);
    // The preliminary decision settles some requests by itself: Izin lets them through and any
    // other outcome refuses them, in both cases without an event. Only AnaCerceve is put to the
    // control.
    if (on.Karar != TGezinmeOnKarari::AnaCerceve)
        return on.Karar == TGezinmeOnKarari::Izin;
    const QString& url = on.Url;
    const bool kopru = on.Kopru;

    TTMSFNCCustomWebBrowserBeforeNavigateParams p;
    p.URL = url;
    p.KaynakCerceve = gosterilen;
    auto canli = FCanli;
    // While this is set, Uygula queues whatever the handler asks for. The handler may also destroy
    // the engine, so the flag may be lowered again only after *canli has been checked.
    FKabulIcinde = true;
    FKontrol.DoBeforeNavigate(p);
    if (!*canli)
        return false;
    FKabulIcinde = false;
    if (FDurum == TDurum::Kapandi)
        return false;
    // Only Cancel is read back; a changed p.URL has no effect on what is loaded. A cancelled
    // bridge URL gets no log line.
    if (p.Cancel) {
        if (!kopru)
            TMatrixLogger::Info(Onek() + QStringLiteral("Nuvra gezinmeyi iptal etti: ") +
                                UrlLogFormu(url).left(160));
        return false;
    }
    // Written only on acceptance, so a refused navigation does not replace the address that
    // NavigateStored would load.
    FUrl = url;
    return true;
}

void TNuvraVarsayilanWebBrowser::YuklemeDegisti(const QWebEngineLoadingInfo& AInfo) {
    if (FDurum == TDurum::Kapandi)
        return;
    if (AInfo.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        FYukleniyor = true;
        // Scripts already out carry the older number, which is how BekciTik knows that their
        // document may be gone. The liveness question is dropped too, as it was put to the old
        // document.
        ++FNesil;
        YoklamayiUnut();
        return;
    }
    // Cleared before the waiting scripts are sent, so a script asked for from one of their
    // callbacks goes out directly instead of joining the queue. The tick noted next starts the
    // grace time for scripts of the previous document.
    FYukleniyor = false;
    FSonYuklemeBitisi = platform::Zaman().Tick32();
    const bool basarili = AInfo.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
    const int kod = AInfo.errorCode();
    // A failure with no error at all is a load the render process's death cut off, not a network error: the
    // recovery of that death decides what the view shows next.
    const bool iptal = AInfo.status() == QWebEngineLoadingInfo::LoadStoppedStatus ||
                       kod == kIptalEdilenYukleme ||
                       (kod == 0 && AInfo.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain);
    const QString url = AInfo.url().toString(QUrl::FullyEncoded);
    // A cancelled load leaves these flags as they were. If the render process is dead it stays
    // marked so, and the waiting scripts below get the empty result from BetigiGonder.
    if (!iptal) {
        // A document (the page or the engine's error page) now lives in a render process.
        FRenderOlu = false;
        FBelgeVar = true;
        FHataSayfasi = MotorHataSayfasiBirakir(AInfo);
    }

    // Scripts that waited for this load run in the document it left.
    auto canli = FCanli;
    std::deque<TBetik> bekleyen;
    // The queue is emptied into a local one first: sending a script may call back into
    // ExecuteJavaScript or end the engine, and neither may disturb this loop.
    bekleyen.swap(FBekleyenBetikler);
    for (TBetik& betik : bekleyen) {
        BetigiGonder(std::move(betik));
        if (!*canli || FDurum == TDurum::Kapandi)
            return;
    }

    // A cancelled load raises neither NavigateComplete nor an error; its waiting scripts have been
    // handled all the same.
    if (iptal)
        return;
    if (basarili) {
        TTMSFNCCustomWebBrowserNavigateCompleteParams p;
        p.URL = url;
        p.Success = true;
        p.ErrorCode = 0;
        // The order for the control is NavigateComplete, then DocumentComplete. A failed load
        // gives NavigateComplete with Success false, then the error.
        FKontrol.DoNavigateComplete(p);
        if (!*canli || FDurum == TDurum::Kapandi)
            return;
        FKontrol.DoDocumentComplete();
        return;
    }
    TMatrixLogger::Warning(Onek() + QStringLiteral("yukleme hatasi %d %s: %s"),
                           {kod, AInfo.errorString(), UrlLogFormu(url)});
    TTMSFNCCustomWebBrowserNavigateCompleteParams p;
    p.URL = url;
    p.Success = false;
    p.ErrorCode = kod;
    FKontrol.DoNavigateComplete(p);
    if (!*canli || FDurum == TDurum::Kapandi)
        return;
    TTMSFNCWebBrowserError hata;
    hata.Message = AInfo.errorString();
    hata.Type = HataAlaniAdi(AInfo.errorDomain());
    FKontrol.DoError(hata);
}

void TNuvraVarsayilanWebBrowser::RenderBitti(int ADurum, int AKod) {
    if (FDurum == TDurum::Kapandi)
        return;
    // Set before any callback runs: a script asked for from a completion below then gets its empty
    // result at once instead of being sent to a dead process. With FBelgeVar false the watchdog
    // stops asking until a document has loaded again.
    FRenderOlu = true;
    FBelgeVar = false;
    FYukleniyor = false;
    YoklamayiUnut();
    TMatrixLogger::Warning(Onek() + QStringLiteral("render sureci bitti: durum=%s kod=%d"),
                           {BitisDurumuAdi(ADurum), AKod});
    auto canli = FCanli;
    // The scripts are completed before the control hears of the crash, so its handler finds none
    // of the old ones still held and can start a recovery.
    TumBetikleriBosTamamla();
    if (!*canli || FDurum == TDurum::Kapandi)
        return;
    TTMSFNCWebBrowserProcessFailedParams p;
    p.ProcessFailedKind = TTMSFNCWebBrowserProcessFailedKind::pfkRenderProcessExited;
    FKontrol.DoProcessFailed(p);
}

// ---- what the injected script hands over

void TNuvraVarsayilanWebBrowser::MesajGeldi(const QString& AJson, const QString& ACerceve) {
    if (FDurum == TDurum::Kapandi)
        return;
    TTMSFNCWebBrowserWebMessageReceivedParams p;
    // The source is the address of the document in the main frame, also when a sub-frame posted
    // the message; the posting frame is in KaynakCerceve.
    p.Source = GetURL();
    p.WebMessageAsJSON = AJson;
    p.KaynakCerceve = ACerceve;
    FKontrol.DoWebMessageReceived(p);
}

void TNuvraVarsayilanWebBrowser::KopruGeldi(const QString& AUrl, const QString& ACerceve) {
    if (FDurum == TDurum::Kapandi || !KopruUrlMu(AUrl))
        return;
    // Reported as the navigation the page tried; it has been cancelled in the page whatever the answer.
    TTMSFNCCustomWebBrowserBeforeNavigateParams p;
    p.URL = AUrl;
    p.KaynakCerceve = ACerceve;
    FKontrol.DoBeforeNavigate(p);
}

// ---- scripts

void TNuvraVarsayilanWebBrowser::ExecuteJavaScript(const QString& AScript,
                                                   TTMSFNCWebBrowserJavaScriptCompleteEvent ACompletion,
                                                   TScriptZincirOlayi AChain) {
    TBetik betik;
    // Numbers start at 1 and are not reused, so a late answer cannot be taken for that of a newer
    // script.
    betik.No = ++FSonBetikNo;
    betik.Metin = AScript;
    betik.Tamamlanma = std::move(ACompletion);
    betik.Zincir = std::move(AChain);
    // Also after a render process died: the load that brings the view back decides.
    if (FYukleniyor && FSayfa && FDurum != TDurum::Kapandi) {
        FBekleyenBetikler.push_back(std::move(betik));
        return;
    }
    BetigiGonder(std::move(betik));
}

void TNuvraVarsayilanWebBrowser::BetigiGonder(TBetik ABetik) {
    // Without a page or a living render process the completion runs here with an empty text, so a
    // caller of ExecuteJavaScript may get its answer before that call returns.
    if (!FSayfa || FRenderOlu || FDurum == TDurum::Kapandi || FDurum == TDurum::Kurulmadi) {
        BetikSonucunuVer(ABetik, QString());
        return;
    }
    if (!ABetik.Tamamlanma) {
        // Nobody waits for its value: the page runs it as it is (as the wrapper's own fall-back would), and
        // the next script follows at once. Qt hands a page's scripts to its document in the order asked, so
        // a reply never waits for the answer of the script before it.
        FSayfa->runJavaScript(ABetik.Metin, QWebEngineScript::MainWorld);
        BetikSonucunuVer(ABetik, QString());
        return;
    }
    ABetik.Nesil = FNesil;
    ABetik.Gonderim = platform::Zaman().Tick32();
    // The number and the wrapped text are taken before the script is moved into the map. The entry
    // is stored before the script is run, so the answer finds it.
    const std::uint64_t no = ABetik.No;
    const QString sarili = BetikSarmalayici(ABetik.Metin);
    FGidenBetikler.emplace(no, std::move(ABetik));
    auto canli = FCanli;
    FSayfa->runJavaScript(sarili, QWebEngineScript::MainWorld, [this, canli, no](const QVariant& ADeger) {
        if (*canli)
            Korumali("JavaScriptComplete", [&] { SarmaSonucu(no, ADeger); });
    });
}

void TNuvraVarsayilanWebBrowser::SarmaSonucu(std::uint64_t ANo, const QVariant& ADeger) {
    auto it = FGidenBetikler.find(ANo);
    if (it == FGidenBetikler.end())
        return;
    // A bare false is the wrapper's sign that it could not evaluate the text. The script's own
    // value comes back as JSON text, so a script whose value is false arrives as a string and does
    // not end up here.
    if (ADeger.typeId() == QMetaType::Bool && !ADeger.toBool()) {
        // The page's policy forbids evaluating text: run the script as it is and convert its value here.
        if (!FSayfa) {
            BetigiTamamla(ANo, QString());
            return;
        }
        auto canli = FCanli;
        // The entry stays in the map under the same number and with its first send time, so the
        // watchdog's limit covers both attempts together.
        FSayfa->runJavaScript(
            it->second.Metin, QWebEngineScript::MainWorld, [this, canli, ANo](const QVariant& AHam) {
                if (*canli)
                    Korumali("JavaScriptComplete", [&] { BetigiTamamla(ANo, VaryantJsonMetni(AHam)); });
            });
        return;
    }
    // Anything but a string means that no value came back, and the caller gets an empty text.
    BetigiTamamla(ANo, ADeger.typeId() == QMetaType::QString ? ADeger.toString() : QString());
}

void TNuvraVarsayilanWebBrowser::BetigiTamamla(std::uint64_t ANo, const QString& ASonuc) {
    auto it = FGidenBetikler.find(ANo);
    // The first result wins. An answer that comes after the watchdog or a crash has completed the
    // script finds no entry and is ignored.
    if (it == FGidenBetikler.end())
        return;
    TBetik betik = std::move(it->second);
    // Removed before the callbacks run: they may start scripts, close the engine or destroy it,
    // and none of that may meet this entry again.
    FGidenBetikler.erase(it);
    BetikSonucunuVer(betik, ASonuc);
}

// Calls the completion, then the chain. ABetik must not live in one of the engine's own
// containers, because the completion may destroy the engine; callers pass a local. After a false
// return no member may be used.
bool TNuvraVarsayilanWebBrowser::BetikSonucunuVer(TBetik& ABetik, const QString& ASonuc) {
    auto canli = FCanli;
    if (ABetik.Tamamlanma) {
        try {
            ABetik.Tamamlanma(ASonuc);
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(Onek() + QStringLiteral("JavaScriptComplete hatasi: ") + HataMetni(e));
        } catch (...) {
            TMatrixLogger::Warning(Onek() + QStringLiteral("JavaScriptComplete hatasi: bilinmeyen hata"));
        }
    }
    // When the completion destroyed the engine, the chain is not called.
    if (!*canli)
        return false;
    if (ABetik.Zincir) {
        try {
            ABetik.Zincir();
        } catch (...) {
        }
    }
    return *canli;
}

void TNuvraVarsayilanWebBrowser::TumBetikleriBosTamamla() {
    // Both containers are emptied before the first callback, so scripts that the callbacks ask for
    // are not completed along with the old ones. The map is ordered by number, so scripts already
    // out are completed in the order they were asked.
    std::vector<TBetik> hepsi;
    for (auto& [no, betik] : FGidenBetikler)
        hepsi.push_back(std::move(betik));
    FGidenBetikler.clear();
    for (TBetik& betik : FBekleyenBetikler)
        hepsi.push_back(std::move(betik));
    FBekleyenBetikler.clear();
    for (TBetik& betik : hepsi)
        if (!BetikSonucunuVer(betik, QString()))
            return;
}

// ---- watchdog: lost script answers and a hung render process

void TNuvraVarsayilanWebBrowser::BekciTik() {
    if (FDurum == TDurum::Kapandi)
        return;
    const std::uint32_t simdi = platform::Zaman().Tick32();
    // The numbers are collected first because completing a script erases it from the map, and its
    // callback may add or remove others; hence also the second look at the map before each
    // completion.
    std::vector<std::uint64_t> kayip;
    for (const auto& [no, betik] : FGidenBetikler) {
        // A script sent in generation 4 is lost once generation 5 has finished loading: with the
        // load ended at tick 20000, the first check at or after 23000 completes it.
        const bool belgeGitti =
            betik.Nesil < FNesil && !FYukleniyor && simdi - FSonYuklemeBitisi >= kKayipBetikBeklemeMs;
        // Unsigned subtraction stays right when the 32-bit tick wraps: sent at 4294967000 and
        // checked at 704, the difference is 1000.
        if (belgeGitti || simdi - betik.Gonderim >= kBetikSiniriMs)
            kayip.push_back(no);
    }
    auto canli = FCanli;
    for (std::uint64_t no : kayip) {
        if (!FGidenBetikler.count(no))
            continue;
        TMatrixLogger::Warning(Onek() + QStringLiteral("betik sonucu gelmedi - bos sonucla tamamlandi"));
        BetigiTamamla(no, QString());
        if (!*canli || FDurum == TDurum::Kapandi)
            return;
    }

    // The process is asked only while a finished document is shown. During a load, or after a
    // crash, silence would not mean a hang.
    if (!FSayfa || FRenderOlu || FYukleniyor || !FBelgeVar)
        return;
    // One question is out at a time. With checks every 3000 ms and a limit of 10000, a question
    // sent at 0 is still within the limit at 9000, and the hang is reported at the check at 12000.
    if (FYoklamaGitti) {
        const std::uint32_t gecen = simdi - FYoklamaGonderim;
        if (!FYanitsizBildirildi && gecen >= kYanitSiniriMs) {
            // Set before the event, so a hang is reported once. It is lowered by a late answer or
            // by YoklamayiUnut, after which a new hang can be reported.
            FYanitsizBildirildi = true;
            TMatrixLogger::Warning(Onek() + QStringLiteral("render sureci yanit vermiyor (%u ms)"), {gecen});
            TTMSFNCWebBrowserProcessFailedParams p;
            p.ProcessFailedKind = TTMSFNCWebBrowserProcessFailedKind::pfkRenderProcessUnresponsive;
            FKontrol.DoProcessFailed(p);
        }
        return;
    }
    // Asked in the engine's own script world, so nothing of the page can answer in its place.
    FYoklamaGitti = true;
    FYoklamaGonderim = simdi;
    const std::uint64_t no = ++FYoklamaNo;
    FSayfa->runJavaScript(QStringLiteral("1"), kMotorDunyasi, [this, canli, no](const QVariant&) {
        // Any reply counts as a sign of life and its value is not looked at, but it must belong to
        // the question still open.
        if (!*canli || no != FYoklamaNo || !FYoklamaGitti)
            return;
        FYoklamaGitti = false;
        if (FYanitsizBildirildi) {
            FYanitsizBildirildi = false;
            TMatrixLogger::Info(Onek() + QStringLiteral("render sureci yeniden yanit veriyor"));
        }
    });
}

// Makes an open question void. The number moves on so that its answer no longer matches: with
// question 7 out the counter becomes 8, a late answer carrying 7 is ignored, and the next question
// is 9.
void TNuvraVarsayilanWebBrowser::YoklamayiUnut() {
    FYoklamaGitti = false;
    FYanitsizBildirildi = false;
    ++FYoklamaNo;
}

// ---- bridge objects

void TNuvraVarsayilanWebBrowser::AddBridge(const QString& AName, QObject* AObject) {
    // The engine's internal object has a reserved name on the same channel, and a bridge of that
    // name would collide with it.
    if (AName.isEmpty() || !AObject || AName == QLatin1String(kVarsayilanIcNesneAdi)) {
        TMatrixLogger::Warning(Onek() + QStringLiteral("AddBridge(\"") + AName +
                               QStringLiteral("\") reddedildi"));
        return;
    }
    auto it = FKopruler.find(AName);
    // When a name is given again, the old object leaves the channel before the new one takes the
    // name. An object already deleted leaves a null pointer and has nothing to deregister.
    if (it != FKopruler.end() && FKanal && it->second)
        FKanal->deregisterObject(it->second);
    // Kept in the map even without a channel; Initialize registers it later.
    FKopruler[AName] = AObject;
    if (FKanal)
        FKanal->registerObject(AName, AObject);
    TMatrixLogger::Info(Onek() + QStringLiteral("AddBridge(\"") + AName +
                        QStringLiteral("\") - chrome.webview.hostObjects.") + AName);
}

void TNuvraVarsayilanWebBrowser::RemoveBridge(const QString& AName) {
    auto it = FKopruler.find(AName);
    if (it == FKopruler.end())
        return;
    if (FKanal && it->second)
        FKanal->deregisterObject(it->second);
    FKopruler.erase(it);
}

// ---- the native view

void TNuvraVarsayilanWebBrowser::UpdateBounds() {
    // rect() is in the control's own coordinates, as a child widget needs: for a control of 800 by
    // 600 placed at (100, 50) the view gets (0, 0, 800, 600).
    if (FGorunum)
        FGorunum->setGeometry(FKontrol.rect());
}

void TNuvraVarsayilanWebBrowser::UpdateVisible() {
    if (FGorunum)
        FGorunum->setVisible(FKontrol.isVisible());
}

void TNuvraVarsayilanWebBrowser::UpdateEnabled() {
    if (FGorunum)
        FGorunum->setEnabled(FKontrol.isEnabled());
}

void TNuvraVarsayilanWebBrowser::FocusIn() {
    if (FGorunum)
        FGorunum->setFocus();
}

void TNuvraVarsayilanWebBrowser::FocusOut() {
    if (FGorunum)
        FGorunum->clearFocus();
}

void TNuvraVarsayilanWebBrowser::SetEnableContextMenu(bool AValue) {
    // Remembered as well as applied, so a choice made before Initialize is used when the view is
    // created.
    FBagMenu = AValue;
    if (FGorunum)
        FGorunum->setContextMenuPolicy(AValue ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

void* TNuvraVarsayilanWebBrowser::NativeBrowser() const {
    return FGorunum.data();
}

QWebEngineView* TNuvraVarsayilanWebBrowser::Gorunum() const {
    return FGorunum.data();
}

QWebEnginePage* TNuvraVarsayilanWebBrowser::Sayfa() const {
    return FSayfa.data();
}

// ---- factory service

std::unique_ptr<ITMSFNCCustomWebBrowser>
TNuvraVarsayilanServis::DoCreateWebBrowser(TTMSFNCWebBrowser& AValue) {
    return std::make_unique<TNuvraVarsayilanWebBrowser>(AValue);
}

void VarsayilanWebMotorunuKaydet() {
    TTMSFNCWebBrowserPlatformServices* kayit = TTMSFNCWebBrowserPlatformServices::Current();
    // A service that is already registered stays, which also makes a second call harmless.
    if (!kayit || kayit->GetPlatformService())
        return;
    kayit->AddPlatformService(std::make_shared<TNuvraVarsayilanServis>());
}

} // namespace nuvra
