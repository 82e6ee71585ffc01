/*
 * Runs one web-view control on a legacy browser host. The host is made on first need, and its
 * events drive a small state machine: an accepted navigation marks the document not ready, a
 * finished load starts a wait for its ready state, and BelgeHazirOldu then ends that wait by
 * releasing queued scripts and notifying the control. Scripts go out one at a time, each tied to
 * the document generation it was sent to. Handlers of the control can destroy the engine in the
 * middle of a call, so callbacks hold a shared life flag and test it before touching members
 * again.
 */
#include "engines/u_nuvra_web_mshtml.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "base/Surum.h"
#include "base/UrlLogFormu.h"
#include "engines/WebBrowser.h"
#include "engines/WebSayfasi.h"

#include <QCoreApplication>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace nuvra {

namespace {

constexpr char kYedekAjan[] = "Mozilla/5.0 (Windows NT 6.1; Win64; x64; Trident/7.0; rv:11.0) like Gecko";

// Swallows whatever the logger throws, because this is called from error handlers and catch
// blocks, where a second exception would escape into the host's callbacks.
void Yaz(const QString& AMetin) {
    try {
        TMatrixLogger::Info(QString::fromLatin1(kMshtmlLogOneki) + AMetin);
    } catch (...) {
    }
}

// The label is captured by reference, so it only has to live until this call returns. Callers that
// need a value out of the work write it to a local, which keeps its initial value if the work
// fails before setting it.
template <typename F> void Korunakli(const QString& AEtiket, F&& AIs) {
    Korumali(std::forward<F>(AIs), [&AEtiket](const QString& AHata) { Yaz(AEtiket + AHata); });
}

// A function-local static shared by every engine in the process. It is returned by reference so
// that KatmaniHazirla can both test and set it.
bool& KatmanHazir() {
    static bool hazir = false;
    return hazir;
}

bool& AjanAyarlandi() {
    static bool ayarlandi = false;
    return ayarlandi;
}

// Once per process; false while the layer cannot host pages (then tried again on the next operation).
bool KatmaniHazirla() {
    if (KatmanHazir())
        return true;
    try {
        // If this throws, the flag keeps its old value, false, so the next operation that needs a
        // host tries again.
        KatmanHazir() = EskiKonakKatmaniniBaslat();
    } catch (const std::exception& e) {
        Yaz(QStringLiteral("AtlAxWinInit yuklenemedi: ") + HataMetni(e));
    }
    if (!KatmanHazir())
        Yaz(QStringLiteral("ATL barindirma yok - motor kurulamadi"));
    return KatmanHazir();
}

// Called by MotoruHazirla before the host is made, so the first host already starts with the
// marked agent.
void AjaniAyarla() {
    if (AjanAyarlandi())
        return;
    // Set before the attempt, unlike the layer flag: a failure is logged once and not repeated for
    // later engines.
    AjanAyarlandi() = true;
    try {
        const QString ajan = MshtmlKullaniciAjani(EskiKonakVarsayilanAjani());
        EskiKonakKullaniciAjani(ajan);
        Yaz(QStringLiteral("User-Agent isaretlendi: ") + ajan);
    } catch (const std::exception& e) {
        Yaz(QStringLiteral("User-Agent isaretleme hatasi: ") + HataMetni(e));
    }
}

} // namespace

TMshtmlOrtami TMshtmlOrtami::Platform() {
    TMshtmlOrtami o;
    o.KonakYap = [](QWidget* AEbeveyn) -> std::unique_ptr<IEskiTarayiciKonagi> {
        return std::make_unique<TEskiTarayiciKonagi>(AEbeveyn);
    };
    // Events are dispatched before the sleep so that the load being waited for can advance. Any
    // handler may run in here, including one that closes or destroys the engine, so the caller
    // must check its state after each step.
    o.BekleAdimi = [](std::uint32_t AMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(AMs);
    };
    return o;
}

// The default namespace limits the plain element selectors to XUL scrollbar parts, so elements of
// the page itself are not matched. The thumb's 2 px border has the track's colour, so a 10 px wide
// bar shows a thumb of about 10 - 2 * 2 = 6 px.
QString MshtmlStilSayfasi() {
    return QStringLiteral(
        "@namespace url(http://www.mozilla.org/keymaster/gatekeeper/there.is.only.xul);"
        "scrollbar{-moz-appearance:none !important;background:#1b1b1b !important;border:none !important;}"
        "scrollbar[orient=\"vertical\"]{min-width:10px !important;max-width:10px !important;}"
        "scrollbar[orient=\"horizontal\"]{min-height:10px !important;max-height:10px !important;}"
        "scrollbarbutton{display:none !important;}"
        "thumb{-moz-appearance:none !important;background:#4a4a4a !important;"
        "border:2px solid #1b1b1b !important;border-radius:5px !important;}"
        "thumb:hover{background:#6a6a6a !important;}"
        "scrollcorner{-moz-appearance:none !important;background:#1b1b1b !important;}");
}

QString MshtmlKullaniciAjani(const QString& AVarsayilan) {
    QString ajan = AVarsayilan.trimmed();
    if (ajan.isEmpty())
        ajan = QString::fromLatin1(kYedekAjan);
    // The mark is added only when absent, so passing an already marked agent back in changes
    // nothing. For example "Mozilla/5.0 X" becomes "Mozilla/5.0 X Nuvra/", the program version and
    // the bracketed suffix. The test is case-sensitive.
    if (!ajan.contains(QLatin1String("Nuvra/")))
        ajan += QStringLiteral(" Nuvra/") + QString::fromLatin1(kProgramSurumu) +
                QStringLiteral(" (uygulama; win64; mshtml)");
    return ajan;
}

// Only stores its arguments and prepares the two timers; no host is made here, since the control
// may not be on a form yet. Both timers stay idle until a completion is awaited or a script goes
// out.
TNuvraMshtmlWebBrowser::TNuvraMshtmlWebBrowser(TTMSFNCWebBrowser& AKontrol, TMshtmlOrtami AOrtam)
    : FDenetim(AKontrol), FOrtam(std::move(AOrtam)) {
    FBagMenu = true;
    FZamanlayici.SetInterval(kZamanlayiciMs);
    FZamanlayici.SetOnTimer(
        [this] { Korunakli(QStringLiteral("zamanlayici hatasi: "), [this] { TamamlanmaDenetimi(); }); });
    FBetikSiniri.SetInterval(1000);
    FBetikSiniri.SetOnTimer(
        [this] { Korunakli(QStringLiteral("zamanlayici hatasi: "), [this] { BetikSiniriDenetimi(); }); });
}

// The life flag is cleared first, so a callback or queued call that still holds a copy returns
// before using this object, even if tearing down the host triggers it. Waiting scripts are dropped
// without being answered.
TNuvraMshtmlWebBrowser::~TNuvraMshtmlWebBrowser() {
    *FCanli = false;
    FZamanlayici.SetEnabled(false);
    FBetikSiniri.SetEnabled(false);
    FBekleyenBetik.clear();
    FKonak.reset();
}

// ---- ensuring the engine

bool TNuvraMshtmlWebBrowser::MotoruHazirla() {
    // Makes every public operation free to call this first: once a host exists the call costs
    // nothing and changes nothing.
    if (FKonak)
        return true;
    // Closing is final for this object. After Kapat no new host is made, and operations that need
    // one return early.
    if (FKapandi || !KatmaniHazirla())
        return false;
    AjaniAyarla();
    // In Qt a widget that is its own window has no parent form. Giving up here changes no state of
    // the engine, so a later Initialize or Navigate can succeed once the control has been placed.
    if (FDenetim.window() == &FDenetim) {
        Yaz(QStringLiteral("ebeveyn pencere bulunamadi (form henuz yok) - sonra denenecek"));
        return false;
    }
    std::unique_ptr<IEskiTarayiciKonagi> konak = FOrtam.KonakYap ? FOrtam.KonakYap(&FDenetim) : nullptr;
    if (!konak) {
        Yaz(QStringLiteral("AtlAxWin penceresi acilamadi, hata 0"));
        return false;
    }
    FKonak = std::move(konak);
    const std::shared_ptr<bool> canli = FCanli;
    // The return value tells the host whether to cancel. It starts as false, so a failure in the
    // handling lets the navigation go on.
    FKonak->OnOnceGezinme = [this](const QString& AUrl) {
        bool iptal = false;
        Korunakli(QStringLiteral("olay isleme hatasi (dispid 250): "), [&] { iptal = OnceGezinme(AUrl); });
        return iptal;
    };
    FKonak->OnBelgeTamam = [this](const QString& AUrl, bool ABasarili, int AKod) {
        Korunakli(QStringLiteral("olay isleme hatasi (dispid 259): "),
                  [&] { BelgeTamam(AUrl, ABasarili, AKod); });
    };
    FKonak->OnDisMesaj = [this](const QString& AMetin, const QString& ACerceve) {
        DisMesaj(AMetin, ACerceve);
    };
    FKonak->OnHostIzni = [this](const QString& ANesne, const QString& AUye, const QString& ACerceve) {
        return KopruNesnesiCagrisiIzni(FDenetim, ANesne, AUye, ACerceve);
    };
    FKonak->OnKopruUrl = [this](const QString& AUrl, const QString& ACerceve) {
        TTMSFNCCustomWebBrowserBeforeNavigateParams p;
        p.URL = AUrl;
        p.KaynakCerceve = ACerceve;
        FDenetim.DoBeforeNavigate(p);
    };
    FKonak->OnRenderKayip = [this](int ADurum, int AKod) {
        Korunakli(QStringLiteral("olay isleme hatasi (render): "), [&] { RenderKayip(ADurum, AKod); });
    };
    FKonak->OnGezinmeKesildi = [this] {
        Korunakli(QStringLiteral("olay isleme hatasi (gezinme kesildi): "), [&] { GezinmeKesildi(); });
    };
    // A new host starts without the settings made earlier, so the menu choice and the bridge are
    // applied here; SetEnableContextMenu and AddBridge may have been called before any host
    // existed. FKopruNesne is a QPointer and is null if the bridge object has been deleted
    // meanwhile, in which case nothing is installed.
    FKonak->StilSayfasi(MshtmlStilSayfasi());
    FKonak->ArkaPlanRengi(FDenetim.Color());
    FKonak->BagMenu(FBagMenu);
    if (FKopruNesne)
        FKonak->DisNesnesiKur(FKopruAd, FKopruNesne);
    UpdateBounds();
    Yaz(QStringLiteral("motor hazir (AtlAxWin + Shell.Explorer.2)"));
    return true;
}

// The closed flag comes first, so that a script completion run from here cannot bring the engine
// back: an ExecuteJavaScript call made inside it finds no host and is answered empty at once.
void TNuvraMshtmlWebBrowser::Kapat() {
    FKapandi = true;
    FZamanlayici.SetEnabled(false);
    FBetikSiniri.SetEnabled(false);
    FTamamlanmaBekliyor = false;
    // Waiting scripts are dropped without their completions; the one out in the page is answered empty.
    FBekleyenBetik.clear();
    FKonak.reset();
    DisaridakiniBosBitir();
}

void TNuvraMshtmlWebBrowser::RenderKayip(int ADurum, int AKod) {
    Yaz(QStringLiteral("render sureci bitti: durum=") + BitisDurumuAdi(ADurum) + QStringLiteral(" kod=") +
        QString::number(AKod));
    // The dead document runs nothing more: the waiting scripts wait for the next one, and the script out in
    // it gets no answer, so it is answered empty.
    FBelgeHazir = false;
    FTamamlanmaBekliyor = false;
    FZamanlayici.SetEnabled(false);
    // The control's handler may destroy this engine, for instance to replace it. The copied flag
    // outlives the object and says whether members may still be used.
    const std::shared_ptr<bool> canli = FCanli;
    TTMSFNCWebBrowserProcessFailedParams p;
    p.ProcessFailedKind = TTMSFNCWebBrowserProcessFailedKind::pfkRenderProcessExited;
    FDenetim.DoProcessFailed(p);
    if (*canli)
        DisaridakiniBosBitir();
}

void TNuvraMshtmlWebBrowser::DisaridakiniBosBitir() {
    // Moving the pointer out leaves FDisaridaki null before the completion runs. A late answer
    // from the page then no longer matches in BetikKos, and a nested call of this method finds
    // nothing, so the script is answered only once.
    std::shared_ptr<TNuvraBekleyenBetik> b = std::move(FDisaridaki);
    if (!b)
        return;
    // Cleared before the completion, so a script started from inside it can go out straight away
    // instead of waiting for an answer that will not come.
    FBetikDisarida = false;
    FBetikSiniri.SetEnabled(false);
    const std::shared_ptr<bool> canli = FCanli;
    BetikBitti(*b, QString());
    if (*canli)
        BetikKuyrugunuYurut();
}

// ---- the contract

void TNuvraMshtmlWebBrowser::Initialize() {
    if (!MotoruHazirla())
        return;
    UpdateBounds();
    UpdateVisible();
    if (!FHazirBildirildi) {
        FHazirBildirildi = true;
        // From the event loop, as the other engines raise it.
        platform::Zaman().AnaKuyruk([this, canli = FCanli] {
            if (*canli && !FKapandi)
                FDenetim.DoInitialized();
        });
    }
    // Picks up an address stored while no host could be made. A host that already has a location
    // is left alone, so initializing again does not reload the page.
    if (!FUrl.isEmpty() && FKonak->KonumUrl().isEmpty())
        Navigate(FUrl);
}

void TNuvraMshtmlWebBrowser::Navigate(const QString& AURL) {
    // Stored before the host is ensured, so the address is not lost when there is no form yet;
    // Initialize or NavigateStored uses it later.
    FUrl = AURL;
    if (!MotoruHazirla())
        return;
    Korunakli(QStringLiteral("Navigate hatasi (") + UrlLogFormu(AURL) + QStringLiteral("): "),
              [&] { FKonak->Git(AURL); });
}

void TNuvraMshtmlWebBrowser::NavigateStored() {
    if (!FUrl.isEmpty())
        Navigate(FUrl);
}

void TNuvraMshtmlWebBrowser::LoadHTML(const QString& AHTML) {
    if (!MotoruHazirla())
        return;
    Korunakli(QStringLiteral("LoadHTML hatasi: "), [&] {
        const std::shared_ptr<bool> canli = FCanli;
        // A host that loads the text as a document of its own replaces whatever is shown: about:blank
        // would only add a navigation of its own before it.
        if (!FKonak->BelgeKendiYukler())
            FKonak->Git(QStringLiteral("about:blank"));
        // The wait is measured by the clock, not by counting steps, because dispatching events
        // takes time of its own. With steps of 10 ms and a limit of 15000 ms there are at most
        // about 1500 turns.
        const std::uint32_t bas = platform::Zaman().Tick32();
        bool belge = false;
        while (true) {
            // Tested on every turn because the events dispatched below can destroy the engine or
            // close it. The life flag has to come first, as FKonak cannot be read once the object
            // is gone.
            if (!*canli || !FKonak)
                return;
            if (FKonak->BelgeVar()) {
                belge = true;
                Yaz(QStringLiteral("BelgeyiBekle: belge %1 ms'de hazir")
                        .arg(platform::Zaman().Tick32() - bas));
                break;
            }
            if (platform::Zaman().Tick32() - bas >= kBelgeBeklemeMs)
                break;
            FOrtam.BekleAdimi(kBelgeBeklemeAdimiMs);
        }
        if (belge) {
            if (!FKonak->BelgeYaz(AHTML)) {
                Yaz(QStringLiteral("LoadHTML: belge nesnesi BOS (nil IDispatch) - yazma atlandi"));
                return;
            }
            // The document's own events report it.
            if (FKonak->BelgeKendiYukler())
                return;
        } else {
            Yaz(QStringLiteral("LoadHTML: belge 15 sn icinde olusmadi - splash ATLANDI, zincir kopmasin diye "
                               "tamamlanma yine de bildiriliyor"));
        }
        // The text was written into the document directly, so no load event is awaited: the
        // pending result is filled in by hand and reported at once. Ending a wait still open for
        // about:blank keeps the timer from reporting a second completion.
        FUrl = QStringLiteral("about:blank");
        FTamamlanmaBekliyor = false;
        FZamanlayici.SetEnabled(false);
        FBekleyenUrl = FUrl;
        FBekleyenBasarili = true;
        FBekleyenKod = 0;
        BelgeHazirOldu();
    });
}

// Like the three methods below, this acts only on an existing host and does not create one.
// Without a host there is no history or load to act on, and the call does nothing.
void TNuvraMshtmlWebBrowser::GoForward() {
    if (FKonak)
        Korunakli(QStringLiteral("GoForward: "), [&] { FKonak->Eylem(QWebEnginePage::Forward); });
}

void TNuvraMshtmlWebBrowser::GoBack() {
    if (FKonak)
        Korunakli(QStringLiteral("GoBack: "), [&] { FKonak->Eylem(QWebEnginePage::Back); });
}

void TNuvraMshtmlWebBrowser::Reload() {
    if (FKonak)
        Korunakli(QStringLiteral("Refresh: "), [&] { FKonak->Eylem(QWebEnginePage::Reload); });
}

void TNuvraMshtmlWebBrowser::StopLoading() {
    if (FKonak)
        Korunakli(QStringLiteral("Stop: "), [&] { FKonak->Eylem(QWebEnginePage::Stop); });
}

QString TNuvraMshtmlWebBrowser::GetURL() const {
    // The location of the document the engine last called ready, as the control's LocationURL would
    // report it between navigations.
    return FUrl;
}

void TNuvraMshtmlWebBrowser::SetEnableContextMenu(bool AValue) {
    // Takes effect at once, with or without a bridge: the shell turns the menu off on every view, whatever
    // the order of its calls.
    FBagMenu = AValue;
    UIIsleyicisiniKur();
}

void TNuvraMshtmlWebBrowser::AddBridge(const QString& AName, QObject* AObject) {
    // An empty name or null object is ignored and leaves an existing bridge as it is. Only one
    // bridge is held, so a further valid call replaces both name and object.
    if (AName.isEmpty() || !AObject)
        return;
    FKopruAd = AName;
    FKopruNesne = AObject;
    if (FKonak)
        FKonak->DisNesnesiKur(AName, AObject);
    Yaz(QStringLiteral("AddBridge(\"") + AName + QStringLiteral("\") hazir - window.external uzerinden"));
    UIIsleyicisiniKur();
    // A document that is already ready will not pass through BelgeHazirOldu again, so it gets the
    // bridge script here. Otherwise the script is sent when the next document becomes ready.
    if (FBelgeHazir)
        KopruBetiginiEnjekteEt();
}

void TNuvraMshtmlWebBrowser::RemoveBridge(const QString& AName) {
    // Names are compared without regard to case, and a name other than the current bridge's is
    // ignored. Clearing the stored name is what stops later documents from getting the bridge
    // script.
    if (FKopruAd.isEmpty() || AName.compare(FKopruAd, Qt::CaseInsensitive) != 0)
        return;
    FKopruNesne.clear();
    FKopruAd.clear();
    if (FKonak)
        FKonak->DisNesnesiKaldir();
    UIIsleyicisiniKur();
}

void TNuvraMshtmlWebBrowser::UIIsleyicisiniKur() {
    if (FKonak)
        FKonak->BagMenu(FBagMenu);
}

void TNuvraMshtmlWebBrowser::UpdateBounds() {
    // The host interface need not be a widget. For a host that is not one, or when there is none,
    // this and the following view updates do nothing.
    auto* kap = dynamic_cast<QWidget*>(FKonak.get());
    if (!kap)
        return;
    // Keeps the host at least 1 by 1 pixel, so a control that has not been laid out and is 0 wide
    // still gives it a valid size.
    kap->setGeometry(0, 0, std::max(1, FDenetim.width()), std::max(1, FDenetim.height()));
    kap->update();
}

void TNuvraMshtmlWebBrowser::UpdateVisible() {
    auto* kap = dynamic_cast<QWidget*>(FKonak.get());
    if (!kap)
        return;
    kap->setVisible(FDenetim.isVisible());
}

void TNuvraMshtmlWebBrowser::UpdateEnabled() {
    if (auto* kap = dynamic_cast<QWidget*>(FKonak.get()))
        kap->setEnabled(FDenetim.isEnabled());
}

void TNuvraMshtmlWebBrowser::FocusIn() {
    if (auto* kap = dynamic_cast<QWidget*>(FKonak.get())) {
        kap->setFocus(Qt::OtherFocusReason);
        // Focus on the container alone does not place it in the page, so it is passed on to the
        // inner view when the host has one.
        if (auto* t = dynamic_cast<TEskiTarayiciKonagi*>(kap); t && t->Gorunum())
            t->Gorunum()->setFocus(Qt::OtherFocusReason);
    }
}

// ---- events of the host

bool TNuvraMshtmlWebBrowser::OnceGezinme(const QString& AUrl) {
    // Runs before each navigation the host announces. The control's handler decides through
    // p.Cancel, and a cancelled navigation leaves the ready state, the URL and any open wait
    // untouched, so the shown document carries on.
    UIIsleyicisiniKur();
    TTMSFNCCustomWebBrowserBeforeNavigateParams p;
    p.URL = AUrl;
    // The document shown (committed) asks, never a navigation accepted before this one.
    const QString gosterilen = FKonak ? FKonak->GosterilenUrl() : QString();
    p.KaynakCerceve = gosterilen.isEmpty() ? FUrl : gosterilen;
    Korunakli(QStringLiteral("BeforeNavigate hatasi: "), [&] { FDenetim.DoBeforeNavigate(p); });
    if (!p.Cancel) {
        // From here new scripts are queued for the coming document. Dropping the wait discards a
        // completion of the old document that was not yet reported; the polling timer notices this
        // on its next tick and stops itself.
        FBelgeHazir = false;
        FTamamlanmaBekliyor = false;
        FUrl = AUrl;
    } else {
        Yaz(QStringLiteral("gezinme iptal edildi: ") + UrlLogFormu(AUrl));
    }
    return p.Cancel;
}

void TNuvraMshtmlWebBrowser::BelgeTamam(const QString& AUrl, bool ABasarili, int AKod) {
    FBekleyenUrl = AUrl.isEmpty() ? FUrl : AUrl;
    FBekleyenBasarili = ABasarili;
    FBekleyenKod = AKod;
    if (!ABasarili)
        Yaz(QStringLiteral("yukleme hatasi ") + QString::number(AKod) + QStringLiteral(" : ") +
            UrlLogFormu(FBekleyenUrl));
    // The check is made at once, so a document that is already complete is reported without
    // waiting for a timer tick. The start tick has to be set first, as the check measures from it.
    FTamamlanmaBekliyor = true;
    FBeklemeBaslangic = platform::Zaman().Tick32();
    TamamlanmaDenetimi();
}

void TNuvraMshtmlWebBrowser::TamamlanmaDenetimi() {
    if (!FTamamlanmaBekliyor) {
        FZamanlayici.SetEnabled(false);
        return;
    }
    const QString durum = FKonak ? FKonak->HazirDurumu() : QString();
    if (durum.compare(QLatin1String("complete"), Qt::CaseInsensitive) != 0) {
        // Unsigned subtraction stays right when the tick counter wraps: from 4294967290 to 10
        // gives 16 ms. With a start at 5000 the wait continues at 34999 and ends at 35000.
        if (platform::Zaman().Tick32() - FBeklemeBaslangic < kTamamlanmaBeklemeMs) {
            FZamanlayici.SetEnabled(true);
            return;
        }
        Yaz(QStringLiteral("belge 30 sn icinde complete olmadi (readyState=") + durum +
            QStringLiteral(") - yine de bildiriliyor: ") + UrlLogFormu(FBekleyenUrl));
    }
    FZamanlayici.SetEnabled(false);
    // Cleared before the report, because handlers run inside it can start a new navigation whose
    // own wait must not be wiped out afterwards.
    FTamamlanmaBekliyor = false;
    BelgeHazirOldu();
}

void TNuvraMshtmlWebBrowser::GezinmeKesildi() {
    // A document whose completion is awaited decides by itself; before the first there is nothing to keep.
    if (FKapandi || !FKonak || FTamamlanmaBekliyor || FBelgeHazir || !FBelgeGoruldu)
        return;
    // OnceGezinme had already set the URL to the address that never arrived, so it is put back to
    // the document still on screen. If the host names none, the URL stays as it is.
    const QString gosterilen = FKonak->GosterilenUrl();
    if (!gosterilen.isEmpty())
        FUrl = gosterilen;
    FBelgeHazir = true;
    Yaz(QStringLiteral("gezinme belge getirmeden bitti - gosterilen belge kaldi: ") + UrlLogFormu(FUrl));
    BetikKuyrugunuYurut();
}

void TNuvraMshtmlWebBrowser::BetikSiniriDenetimi() {
    if (!FDisaridaki) {
        FBetikSiniri.SetEnabled(false);
        return;
    }
    // The timer ticks once a second, so a script can be given up as much as about a second after
    // its limit, or later if the event loop is busy.
    if (platform::Zaman().Tick32() - FDisaridakiGonderim < kBetikCevapSiniriMs)
        return;
    Yaz(QStringLiteral("betik sonucu gelmedi - bos sonucla tamamlandi"));
    DisaridakiniBosBitir();
}

void TNuvraMshtmlWebBrowser::BelgeHazirOldu() {
    FBelgeHazir = true;
    FBelgeGoruldu = true;
    // Raised before the check below, so every script sent earlier belongs to an older generation.
    // One sent under generation 3 no longer matches once this makes it 4, and it is answered
    // empty.
    ++FBelgeNesli;
    FUrl = FBekleyenUrl;
    // A script still out in the document that went away gets no answer any more.
    if (FDisaridaki && FDisaridakiBelge != FBelgeNesli) {
        const std::shared_ptr<bool> canliBelge = FCanli;
        Yaz(QStringLiteral("betigin belgesi gitti - bos sonucla tamamlandi"));
        DisaridakiniBosBitir();
        if (!*canliBelge)
            return;
    }
    UIIsleyicisiniKur();
    if (!FKopruAd.isEmpty())
        KopruBetiginiEnjekteEt();
    BetikKuyrugunuYurut();
    const std::shared_ptr<bool> canli = FCanli;
    TTMSFNCCustomWebBrowserNavigateCompleteParams p;
    p.URL = FUrl;
    p.Success = FBekleyenBasarili;
    // An error code kept from the load is passed on only with a failure, so handlers can rely on 0
    // whenever Success is true.
    p.ErrorCode = FBekleyenBasarili ? 0 : FBekleyenKod;
    Korunakli(QStringLiteral("NavigateComplete hatasi: "), [&] {
        FDenetim.DoNavigateComplete(p);
        // The navigate handler may destroy the engine, hence the check between the two events. A
        // failed load raises only the first.
        if (*canli && p.Success)
            FDenetim.DoDocumentComplete();
    });
}

// The bridge name goes into the script as bare text, so it must be a plain JavaScript identifier:
// "kopru" gives window.kopru = window.external. Members of chrome.webview that the page already
// has are kept. The added postMessage passes strings unchanged and turns other values into JSON
// text, so {a:1} arrives as {"a":1}. The added event listener functions do nothing; they let pages
// call them without an error.
void TNuvraMshtmlWebBrowser::KopruBetiginiEnjekteEt() {
    const QString& b = FKopruAd;
    const QString betik =
        QStringLiteral("try {  if (window.external) {    window.") + b +
        QStringLiteral(" = window.external;") +
        QStringLiteral("    if (!window.chrome) { window.chrome = {}; }") +
        QStringLiteral("    if (!window.chrome.webview) { window.chrome.webview = {}; }") +
        QStringLiteral(
            "    if (!window.chrome.webview.hostObjects) { window.chrome.webview.hostObjects = {}; }") +
        QStringLiteral("    window.chrome.webview.hostObjects.") + b + QStringLiteral(" = window.external;") +
        QStringLiteral("    if (typeof window.chrome.webview.postMessage !== \"function\") {") +
        QStringLiteral("      window.chrome.webview.postMessage = function(m) {") +
        QStringLiteral("        var s = (typeof m === \"string\") ? m : JSON.stringify(m);") +
        QStringLiteral("        try { window.external.__nuvraKopruMesaj(s); }") +
        QStringLiteral("        catch (e) { try { console.warn(\"[MSHTML-KOPRU] postMessage hata: \" + e); } "
                       "catch (_) {} }") +
        QStringLiteral("      };") + QStringLiteral("    }") +
        QStringLiteral("    if (typeof window.chrome.webview.addEventListener !== \"function\") {") +
        QStringLiteral("      window.chrome.webview.addEventListener = function() {};") +
        QStringLiteral("      window.chrome.webview.removeEventListener = function() {};") +
        QStringLiteral("    }") + QStringLiteral("  }") + QStringLiteral("} catch(e) {}");
    TNuvraBekleyenBetik k{betik, {}, {}};
    // Sent directly when nothing is out, which makes the queue wait for its answer. Otherwise it
    // goes to the front, to run as soon as the current script is done.
    if (FBelgeHazir && !FBetikDisarida)
        BetikKos(std::move(k));
    else
        FBekleyenBetik.push_front(std::move(k)); // before the scripts waiting for this document
    Yaz(QStringLiteral("kopru enjekte edildi: window.") + b + QStringLiteral(" = window.external"));
}

void TNuvraMshtmlWebBrowser::DisMesaj(const QString& AMetin, const QString& ACerceve) {
    TTMSFNCWebBrowserWebMessageReceivedParams p;
    // Source names the main document's URL, while the frame that sent the message travels
    // separately, so a handler can tell an embedded frame from the page.
    p.Source = FUrl;
    p.WebMessageAsJSON = AMetin;
    p.KaynakCerceve = ACerceve;
    Korunakli(QStringLiteral("kopru mesaji isleme hatasi: "), [&] { FDenetim.DoWebMessageReceived(p); });
}

// ---- scripts

void TNuvraMshtmlWebBrowser::ExecuteJavaScript(const QString& AScript,
                                               TTMSFNCWebBrowserJavaScriptCompleteEvent ACompletion,
                                               TScriptZincirOlayi AChain) {
    TNuvraBekleyenBetik b{AScript, std::move(ACompletion), std::move(AChain)};
    // Without a host nothing would ever run the script, so it is answered now rather than queued;
    // the completion then runs before this call returns.
    if (!MotoruHazirla()) {
        BetikBitti(b, QString());
        return;
    }
    FBekleyenBetik.push_back(std::move(b));
    if (FBelgeHazir)
        BetikKuyrugunuYurut();
}

void TNuvraMshtmlWebBrowser::BetikKuyrugunuYurut() {
    // Callers may call this at any time. It sends at most one script, and the answer to that
    // script calls it again, which is how the queue empties in order.
    if (FBetikDisarida || !FBelgeHazir || FBekleyenBetik.empty() || !FKonak)
        return;
    // Taken off the queue before it is sent, so that an answer arriving during the call finds the
    // next script at the front.
    TNuvraBekleyenBetik b = std::move(FBekleyenBetik.front());
    FBekleyenBetik.pop_front();
    BetikKos(std::move(b));
}

// Tries up to three ways of running the script, each started from the failure answer of the one
// before. The script is held in a shared pointer because these answers can come long after this
// method has returned.
void TNuvraMshtmlWebBrowser::BetikKos(TNuvraBekleyenBetik ABetik) {
    FBetikDisarida = true;
    auto betik = std::make_shared<TNuvraBekleyenBetik>(std::move(ABetik));
    FDisaridaki = betik;
    FDisaridakiBelge = FBelgeNesli;
    FDisaridakiGonderim = platform::Zaman().Tick32();
    FBetikSiniri.SetEnabled(true);
    auto notlar = std::make_shared<QStringList>();
    const std::shared_ptr<bool> canli = FCanli;
    auto bitir = [this, canli, betik](const QString& ASonuc) {
        // Compares identity, not text: once the script has been given up, or another is out, its
        // late answer is dropped and cannot complete the wrong one.
        if (!*canli || FDisaridaki != betik)
            return;
        FDisaridaki.reset();
        FBetikDisarida = false;
        FBetikSiniri.SetEnabled(false);
        BetikBitti(*betik, ASonuc);
        if (*canli)
            BetikKuyrugunuYurut();
    };
    FKonak->ExecScript(betik->Betik, [=, this](bool ABasarili, const QString& ASonuc) {
        if (!*canli)
            return;
        if (ABasarili) {
            bitir(ASonuc);
            return;
        }
        *notlar << ASonuc;
        // The engine can be alive but closed by the time the answer comes; without a host the
        // remaining ways are skipped and the script ends empty.
        if (!FKonak) {
            bitir(QString());
            return;
        }
        FKonak->GecBagliExecScript(betik->Betik, [=, this](bool ABasarili2, const QString& AHata2) {
            if (!*canli)
                return;
            if (ABasarili2) {
                bitir(QString());
                return;
            }
            *notlar << AHata2;
            if (!FKonak) {
                bitir(QString());
                return;
            }
            FKonak->BetikElemani(betik->Betik, [=](bool ABasarili3, const QString& AHata3) {
                if (!*canli)
                    return;
                if (ABasarili3)
                    Yaz(QStringLiteral("betik <script> elemaniyla kosuldu (vtable: ") + notlar->value(0) +
                        QStringLiteral(" / execScript: ") + notlar->value(1) + QStringLiteral(")"));
                else
                    Yaz(QStringLiteral("betik kosulamadi (eval: ") + notlar->value(0) +
                        QStringLiteral(" / execScript: ") + notlar->value(1) + QStringLiteral(" / script: ") +
                        AHata3 + QStringLiteral(")"));
                bitir(QString());
            });
        });
    });
}

// The result handler runs before the chain callback, and each is guarded separately, so a failure
// in the first does not keep the chain from continuing.
void TNuvraMshtmlWebBrowser::BetikBitti(TNuvraBekleyenBetik& ABetik, const QString& ASonuc) {
    // The control guards both against its handlers' exceptions; guarded here as well for direct callers.
    if (ABetik.Tamam)
        Korumali([&] { ABetik.Tamam(ASonuc); }, [](const QString&) {});
    if (ABetik.GeriCagri)
        Korumali([&] { ABetik.GeriCagri(); }, [](const QString&) {});
}

std::unique_ptr<ITMSFNCCustomWebBrowser> TNuvraMshtmlServis::DoCreateWebBrowser(TTMSFNCWebBrowser& AValue) {
    return std::make_unique<TNuvraMshtmlWebBrowser>(AValue);
}

} // namespace nuvra
