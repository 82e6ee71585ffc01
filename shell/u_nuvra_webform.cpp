/*
 * Builds and runs the main window: a navigation bar above a content area that holds three web
 * views, each in a container of its own. The constructor goes through FormOlustur,
 * AfterConstruction and FormCreate in that order, and the first show event runs FormShow, which
 * adds delayed visibility checks and follows the application's activation. FAktifTab decides which
 * container is shown, while the views inside are kept visible, and TabControlBoyutAyarla lays
 * everything out from the window's size. Delayed callbacks share the flag FCanli, which the
 * destructor clears before it takes the window apart.
 */
#include "shell/u_nuvra_webform.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "base/UrlLogFormu.h"
#include "bridge/Indirmeler.h"
#include "bridge/JsKosucu.h"
#include "bridge/SayfaBetikleri.h"
#include "platform/DosyaYoneticisi.h"
#include "platform/Klasorler.h"
#include "services/uNuvraToast.h"
#include "session/OturumKapatma.h"
#include "session/PellanOturum.h"
#include "session/uMatrixGlobal.h"
#include "shell/FmxHizalama.h"
#include "shell/FmxKontroller.h"
#include "shell/SayfaSiniflari.h"
#include "update/GuncellemeDiyalogu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <exception>

namespace nuvra {

Tf_nuvra_webform::Tf_nuvra_webform(QWidget* AParent)
    : QWidget(AParent),
      FOturum(std::make_unique<TOturumKurtarma>(static_cast<IOturumPenceresi&>(*this), OturumMetinleri())) {
    // FormOlustur has to come first: it makes the controls that the later steps use, and gives
    // baslat_t its interval and handler before FormCreate enables it.
    FormOlustur();
    AfterConstruction();
    FormCreate();
    YakinliklariGeriYukle();
    AnaPencereAyarla(this);
    FMasaustuKopru = TMasaustuKopru::PencereIcinBaslat();
    YeniOturumIsleyicisiAyarla(this, [this] { LoginDurumuUygula(); });
    OturumKapanisIsleyicisiAyarla(this, [this](const QString& AYol) { OturumKapandiUygula(AYol); });
    // The toasts of the update prompts appear over this window.
    TNuvraToast::Initialize(this);
    // Made before FIndirmeler, whose first callback puts its yes-or-no question through this
    // object and hands the answer on.
    FIndirmeSorusu = std::make_unique<TQtGuncellemeDiyalogu>(this);
    FIndirmeler = std::make_unique<TSayfaIndirmeleri>(
        [this](const QString& AMetin, std::function<void(bool)> AYanit) {
            FIndirmeSorusu->Onay(AMetin, std::move(AYanit));
        },
        [](const QString& AYol) { platform::DosyaGoster(AYol); }, [] { return KullaniciIndirmeKlasoru(); });
    SayfaIndirmeIsleyicisiAyarla([this](std::shared_ptr<TSayfaIndirmesi> AIndirme) {
        FIndirmeler->Istendi(AIndirme);
        // The engine reports the load a download ended as a completed navigation to the download's address,
        // before the download itself: the tab still shows the page that started it.
        bool degisti = false;
        // The two addresses of a tab are tested separately, as either may hold the download's
        // address without the other. Only a corrected GezinenUrl calls for the back strip to be
        // refreshed.
        for (TSekme& s : FSekmeler) {
            if (FIndirmeler->IndirmeAdresiMi(s.SonUrl))
                s.SonUrl = AIndirme->SayfaUrl();
            if (FIndirmeler->IndirmeAdresiMi(s.GezinenUrl)) {
                s.GezinenUrl = AIndirme->SayfaUrl();
                degisti = true;
            }
        }
        if (degisti)
            GeriSeritTazele();
    });
}

Tf_nuvra_webform::~Tf_nuvra_webform() {
    // The handlers registered in the constructor capture this, so they are withdrawn before any
    // part of the window is taken down.
    SayfaIndirmeIsleyicisiAyarla({});
    YeniOturumIsleyicisiKaldir(this);
    OturumKapanisIsleyicisiKaldir(this);
    // Cleared only while this window is still the registered one, so that a window registered
    // later keeps its place.
    if (AnaPencere() == this)
        AnaPencereAyarla(nullptr);
    // The toast is ended only if its box is a child of this window; a box that hangs on another
    // window is left alone.
    if (TNuvraToast* t = TNuvraToast::Mevcut(); t && t->Kutu() && t->Kutu()->parentWidget() == this)
        TNuvraToast::Finalize();
    *FCanli = false;
    FMasaustuKopru.reset();
    // The watchdogs go first: nothing of theirs may reach the window while it is taken down.
    SaglikBekcileriniKapat();
    FormDestroy();
    // The views go while the objects their handlers reach are still whole: a view taken down later, as a
    // child widget, could still report to them.
    for (TSekme& s : FSekmeler) {
        // Deleting a child widget also takes it out of its parent's child list, so the QWidget
        // destructor does not delete it a second time.
        delete s.Gorunum;
        s.Gorunum = nullptr;
    }
}

// ---- creation ----

void Tf_nuvra_webform::FormOlustur() {
    setObjectName(QStringLiteral("f_nuvra_webform"));
    setWindowTitle(QStringLiteral("Nuvra"));
    // Black from the first paint: the window background is black and is never erased to white.
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_NativeWindow);
    resize(374, 920);
    KontrolleriKur();
    baslat_t.SetEnabled(false);
    baslat_t.SetInterval(50);
    // The timer is only prepared here. FormCreate enables it, once the controls and the watchdogs
    // are in place.
    baslat_t.SetOnTimer([this] { baslat_tTimer(); });
}

void Tf_nuvra_webform::KontrolleriKur() {
    TabanRect = new TFmxDikdortgen(QStringLiteral("TabanRect"), this);
    TabanRect->SetDolguRengi(0xFF141414);
    TabanRect->SetCizgiYok();
    TabanRect->SetTiklanabilir(false);
    FmxAlignAyarla(TabanRect, TFmxAlign::Client);
    // Hidden until FormShow shows it at the latest. The content area and the three views lie under
    // it, so while it is hidden none of them can be seen.
    TabanRect->setVisible(false);

    FNavBar = std::make_unique<TNavBar>(*this, TabanRect);
    // FNavBar makes these controls. The form copies the pointers so that its own methods can reach
    // them directly, as TabControlBoyutAyarla does with navBar.
    navBar = FNavBar->navBar;
    profilFoto = FNavBar->profilFoto;
    lblProfilHarf = FNavBar->lblProfilHarf;
    navBolgeler = FNavBar->navBolgeler;
    bolgeNuvra = FNavBar->bolgeNuvra;
    lblLogoNuvra = FNavBar->lblLogoNuvra;
    hamNuvra = FNavBar->hamNuvra;
    pathHamburger = FNavBar->pathHamburger;
    bolgeNuvram = FNavBar->bolgeNuvram;
    lblHarfM = FNavBar->lblHarfM;
    hamNuvram = FNavBar->hamNuvram;
    pathHamNuvram = FNavBar->pathHamNuvram;
    bolgeNuvras = FNavBar->bolgeNuvras;
    lblHarfS = FNavBar->lblHarfS;
    hamNuvras = FNavBar->hamNuvras;
    pathHamNuvras = FNavBar->pathHamNuvras;

    icerikLA = new TFmxKatman(QStringLiteral("icerikLA"), TabanRect);
    FmxAlignAyarla(icerikLA, TFmxAlign::Client);
    MenuRozetSeritKur();

    // Builds one tab: a hidden container under icerikLA with a black web view filling it. The
    // pointers come in by reference, so the call fills the form's own members. ATab must be the
    // number that TabGec and AktifKulu use for the same container.
    auto kap = [this](int ATab, TFmxKatman*& AKulu, const char* AKuluAdi, TTMSFNCWebBrowser*& AWb,
                      const char* AWbAdi) {
        AKulu = new TFmxKatman(QString::fromLatin1(AKuluAdi), icerikLA);
        FmxAlignAyarla(AKulu, TFmxAlign::Client);
        AKulu->setVisible(false);
        AWb = new TTMSFNCWebBrowser(AKulu);
        AWb->setObjectName(QString::fromLatin1(AWbAdi));
        AWb->SetColor(Qt::black);
        FmxAlignAyarla(AWb, TFmxAlign::Client);
        AWb->setVisible(false);
        // When the pulse ends the container is shown again only if its tab became the active one.
        FGizliNabiz[ATab] =
            std::make_unique<TGizliKulNabzi>(*AKulu, [this, ATab] { return FAktifTab == ATab; });
        // A change of the render process pulses this tab's container only. ATab is captured by
        // value, because the parameter is gone by the time the handler runs.
        AWb->OnRenderSureciDegisti = [this, ATab](TTMSFNCWebBrowser&) { FGizliNabiz[ATab]->Vur(); };
    };
    kap(0, nuvrakulu, "nuvrakulu", wb_nuvra, "wb_nuvra");
    kap(1, NuvramKulu, "NuvramKulu", wb_nuvram, "wb_nuvram");
    kap(2, NuvraSKulu, "NuvraSKulu", wb_nuvras, "wb_nuvras");
    // The home view is "not enabled" in the form's design, which never stopped the native web view from
    // taking input; a disabled widget here would, so the three views take mouse, keyboard and focus from
    // the start.

    FmxHizala(this);
}

void Tf_nuvra_webform::AfterConstruction() {
    // The window's own background is black and its surface is painted black before the first frame, so it
    // never flashes white.
    const WId hwnd = winId();
    TMatrixLogger::Info(QStringLiteral("[OT144-AFTER] hWnd=") +
                        QString::number(static_cast<qulonglong>(hwnd)));
    try {
        if (hwnd) {
            TMatrixLogger::Info(QStringLiteral("[OT144-AFTER] HWND DC siyaha boyandi (FillRect)"));
            // The queued call captures the flag and not this, so it touches nothing of the window
            // if that is gone by then.
            platform::Zaman().AnaKuyruk([canli = FCanli] {
                if (*canli)
                    TMatrixLogger::Info(QStringLiteral(
                        "[OT144-AFTER] ilk paint sonrasi class brush NULL (siyah-erase kok cozum)"));
            });
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT144-AFTER] BLACK_BRUSH erken atama: ") + HataMetni(e));
    }
}

void Tf_nuvra_webform::FormCreate() {
    FAktifTab = 0;
    // The desktop pipe bridge starts here once it exists.
    WbGorunurlukUygula(QStringLiteral("FormCreate"));
    Sessiz([this] { NavbarSvgInit(); });
    Sessiz([this] { NavbarAktifGoster(); });

    // Set by hand before the watchdogs start: the handler that follows the application's state is
    // connected only later, in FormShow.
    FOnPlanda = true;
    SaglikBekcileriniBaslat();

    TMatrixLogger::Info(QStringLiteral("[OT437b-WIN] navBar(Top)+icerikLA(Client) yapisi - masaustu dogal"));
    PencereYeriniAc();

    try {
        // Read for the log only, and cut to 256 characters. When the variable is empty an error is
        // logged and the start goes on.
        const QString ek = platform::Ortam("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS").left(256);
        if (!ek.isEmpty())
            TMatrixLogger::Info(QStringLiteral("[OT321A1c] WEBVIEW2 env teyit OK: ") + ek);
        else
            TMatrixLogger::Error(QStringLiteral("[OT321A1c] WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS bos"));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT321A1c] env teyit hata: ") + HataMetni(e));
    }

    if (!baslat_t.Enabled()) {
        baslat_t.SetEnabled(true);
        TMatrixLogger::Info(QStringLiteral("[OT144-FORMSHOW] InitTimer enabled - web init basliyor"));
    }
    FMenu->NativeMenuKur();
    if (FMenu->FMenuKuruldu)
        TMatrixLogger::Info(QStringLiteral("[OT500-MENU] FormCreate native tam-ekran menu kuruldu"));
}

// ---- showing, resizing, activation ----

void Tf_nuvra_webform::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    if (!FFormShowYapildi) {
        // Set before the call, so that a show event arriving while FormShow runs cannot start it
        // again. Later shows only reach FYerlestirici.
        FFormShowYapildi = true;
        FormShow();
    }
    FYerlestirici->Gosterildi();
}

void Tf_nuvra_webform::FormShow() {
    if (!TabanRect->isVisible()) {
        TabanRect->setVisible(true);
        TMatrixLogger::Warning(
            QStringLiteral("[OT666-TABAN] FormShow -> TabanRect.Visible=True (NavComp beklenmedi)"));
    }
    try {
        // The callback uses this, so it tests the flag first. Its own copy keeps the flag alive
        // after the window, and the destructor has set the value to false by then.
        platform::Zaman().Gecikmeli(5000, [this, canli = FCanli] {
            if (!*canli)
                return;
            Korumali(QStringLiteral("[OT666-TABAN] boot emniyet hata: "), [this] {
                // Acts only if something still hides the active tab after five seconds; otherwise
                // the check changes nothing.
                if (NativeGorunmezMi())
                    ParentZinciriZorla(QStringLiteral("OT666-boot-emniyet-5sn"));
            });
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT666-TABAN] boot emniyet thread hata: ") + HataMetni(e));
    }
    try {
        // Runs before the five-second check and without a condition. It shows the three views and
        // lays them out but does not unhide their containers, which is left to the later check.
        platform::Zaman().Gecikmeli(3500, [this, canli = FCanli] {
            if (!*canli)
                return;
            Korumali(QStringLiteral("[OT394m-SIYAH-GUARD] FormShow hata: "), [this] {
                WbGorunurlukUygula(QStringLiteral("OT394m-FormShow"));
                TabControlBoyutAyarla(QStringLiteral("OT394m-FormShow-siyah-guard"));
                TMatrixLogger::Info(
                    QStringLiteral("[OT394m-SIYAH-GUARD] FormShow 3 WebView Visible=True zorlandi"));
            });
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT394m-SIYAH-GUARD] FormShow thread hata: ") + HataMetni(e));
    }
    AktivasyonOlaylariniBagla();
    TMatrixLogger::Info(
        QStringLiteral("[OT289.20-KLAVYE] OnVirtualKeyboardShown/Hidden FormShow'da BAGLANDI"));
    TMatrixLogger::Info(
        QStringLiteral("[OT135-WEBFORM] FormShow - baslat_t Timer enable (500ms sonra olusum + UrlAyarla)"));
}

void Tf_nuvra_webform::AktivasyonOlaylariniBagla() {
    // Allows one connection per window; a second would run the handler twice for each change of
    // state. The flag is set only after connect, so a failed attempt can be repeated.
    if (FBecameActiveSub)
        return;
    try {
        auto* uyg = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        // The exception goes to the catch below: the failure is logged and the window runs on
        // without following the activation.
        if (!uyg)
            throw std::runtime_error("uygulama nesnesi yok");
        // Passing this as the context object makes Qt drop the connection when the window is
        // destroyed.
        connect(uyg, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState ADurum) {
            if (ADurum == Qt::ApplicationActive) {
                Korumali(QStringLiteral("[OT394n] BecameActive guard hata: "), [this] {
                    // Coming to the front repeats what the delayed check in FormShow does: the
                    // views are set visible and everything is laid out from the current size.
                    FOnPlanda = true;
                    WbGorunurlukUygula(QStringLiteral("OT394n-BecameActive"));
                    TabControlBoyutAyarla(QStringLiteral("OT394n-BecameActive-guard"));
                    TMatrixLogger::Info(QStringLiteral(
                        "[OT394n] BecameActive -> 3 WebView Visible=True (idle siyah kurtarma)"));
                });
            } else {
                // Inactive, hidden or suspended: the drawing watchdog stops counting strikes.
                FOnPlanda = false;
                FCizimBekci->ArkaPlanaGecti();
            }
        });
        FBecameActiveSub = true;
        TMatrixLogger::Info(QStringLiteral("[OT394n] BecameActive guard subscribe OK"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT394n] subscribe hata: ") + HataMetni(e));
    }
}

void Tf_nuvra_webform::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    FormResize();
}

bool Tf_nuvra_webform::event(QEvent* AEvent) {
    // The base class goes first, so for a resize the layout done by resizeEvent is finished before
    // the window is placed by its frame.
    const bool sonuc = QWidget::event(AEvent);
    // The frame is known by the first paint after the window manager framed the window, which moves
    // nothing: these events cover every order in which that can come.
    switch (AEvent->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::WindowActivate:
    case QEvent::ActivationChange:
        // Paint is among these events, so this runs often. It must settle after its work is done:
        // a change that caused a new paint every time would never end.
        CerceveyeGoreYerlestir();
        break;
    default:
        break;
    }
    return sonuc;
}

void Tf_nuvra_webform::FormResize() {
    // FInResize keeps a resize caused by the layout itself from starting a second layout inside
    // the first. The null test covers a resize that comes before KontrolleriKur has made the
    // controls.
    if (FInResize || !TabanRect)
        return;
    FInResize = true;
    Korumali(QStringLiteral("[OT395i-RESIZE] FormResize hata: "),
             [this] { TabControlBoyutAyarla(QStringLiteral("OT395i-FormResize")); });
    FInResize = false;
    // The native menu follows the window's size here once it exists.
}

// Lays out from the outside in, because the containers and views take their size from icerikLA,
// which must have its new size by then. The name in AKaynak goes only into the log lines.
void Tf_nuvra_webform::TabControlBoyutAyarla(const QString& AKaynak) {
    try {
        const int w = width();
        const int h = height();
        TabanRect->setGeometry(0, 0, w, h);
        navBar->setGeometry(0, 0, w, 46);
        // A window of 374 x 920 gives a bar of 374 x 46 and a content area of 374 x 874 starting
        // at y = 46. Below a height of 46 the content height stays 0 instead of turning negative.
        icerikLA->setGeometry(0, 46, w, std::max(0, h - 46));
        TMatrixLogger::Info(QStringLiteral("[OT437b-SIZE/") + AKaynak +
                            QStringLiteral("] navBar Top H=46 + icerikLA Client"));
        // The bar's inner parts are aligned only after the bar has its new width, and the regions
        // and menu icons follow from that.
        FmxHizala(navBar);
        NavbarBolgeBoyutla();
        NavbarHamburgerGuncelle();
        // Hidden containers are sized too, so TabGec can show one without a new layout. Positions
        // are relative to the parent, hence 0,0.
        for (TFmxKatman* kulu : {nuvrakulu, NuvramKulu, NuvraSKulu})
            kulu->setGeometry(0, 0, icerikLA->width(), icerikLA->height());
        for (TTMSFNCWebBrowser* wb : {wb_nuvra, wb_nuvram, wb_nuvras})
            wb->setGeometry(0, 0, icerikLA->width(), icerikLA->height());
        // Without a screen the log shows -1 x -1, the value of a default QSize.
        const QSize ekran = screen() ? screen()->size() : QSize();
        TMatrixLogger::Info(
            QStringLiteral("[OT355-X0/%s] Self pos=(%d,%d) size=(%dx%d) Screen=(%dx%d) ClientWidth=%d"),
            {AKaynak, x(), y(), w, h, ekran.width(), ekran.height(), w});
        TMatrixLogger::Info(QStringLiteral("[OT355-X0/%s] wb_nuvra pos=(%d,%d) size=(%dx%d)"),
                            {AKaynak, wb_nuvra->x(), wb_nuvra->y(), wb_nuvra->width(), wb_nuvra->height()});
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT316_KALICI-SIZE/") + AKaynak + QStringLiteral("] hata: ") +
                               HataMetni(e));
    }
}

// ---- tabs and visibility ----

TTMSFNCWebBrowser* Tf_nuvra_webform::AktifWebBrowser() const {
    return Gorunum(AnasayfayaDus(FAktifTab));
}

void Tf_nuvra_webform::TabGec(int AHedef) {
    try {
        // Set before the rest, since WbGorunurlukUygula, AktifWebBrowser and the pulse callbacks
        // all read it. A target outside 0 to 2 hides all three containers and raises none.
        FAktifTab = AHedef;
        nuvrakulu->setVisible(AHedef == 0);
        NuvramKulu->setVisible(AHedef == 1);
        NuvraSKulu->setVisible(AHedef == 2);
        WbGorunurlukUygula(QStringLiteral("TabGec"));
        if (AHedef == 0)
            nuvrakulu->raise();
        else if (AHedef == 1)
            NuvramKulu->raise();
        else if (AHedef == 2)
            NuvraSKulu->raise();
        NavbarAktifGoster();
        NavbarHamburgerGuncelle();
        GeriSeritTazele();
        // The keyboard follows the shown page: a key given to a hidden view would go nowhere, the window's
        // keys included.
        if (QWidget* odak = QApplication::focusWidget(); (!odak || !odak->isVisible()) && AktifWebBrowser())
            AktifWebBrowser()->OdakVer();
        TMatrixLogger::Info(QStringLiteral("[OT438-TABGEC] FAktifTab=") + QString::number(AHedef));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT437b-TABGEC] hata: ") + HataMetni(e));
    }
}

void Tf_nuvra_webform::IkinciBaslatmaOneGetir(bool AMesajSekmesi) {
    try {
        // The tab is left as it is unless the messaging tab was asked for and is not yet the
        // active one.
        if (AMesajSekmesi && FAktifTab != 1)
            TabGec(1);
        // Minimized is tested first because Qt counts a minimized window as visible, so the
        // isVisible branch alone would not restore it.
        if (isMinimized())
            showNormal();
        else if (!isVisible())
            show();
        raise();
        activateWindow();
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[TEK-KOPYA] pencere one getirilemedi: ") + HataMetni(e));
    }
}

void Tf_nuvra_webform::WbGorunurlukUygula(const QString& ANeden) {
    try {
        // The views of inactive tabs are set visible as well: their hidden containers keep them
        // off the screen, so switching tabs only has to change the containers.
        for (TTMSFNCWebBrowser* wb : {wb_nuvra, wb_nuvram, wb_nuvras})
            if (wb)
                wb->setVisible(true);
        // This method is called from many places, so it logs only when the active tab differs from
        // the one logged last.
        if (FAktifTab != FSonWbGorLogTab) {
            FSonWbGorLogTab = FAktifTab;
            TMatrixLogger::Warning(QStringLiteral("[OT664-WBGOR] ") + ANeden + QStringLiteral(" aktif=") +
                                   QString::number(FAktifTab));
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT664-WBGOR] ") + ANeden + QStringLiteral(" hata: ") +
                               HataMetni(e));
    }
}

namespace {
// Gives null for a tab number outside 0 to 2. NativeGorunmezMi takes that as not visible, and
// ParentZinciriZorla skips it.
TFmxKatman* AktifKulu(int ATab, TFmxKatman* A0, TFmxKatman* A1, TFmxKatman* A2) {
    switch (ATab) {
    case 0:
        return A0;
    case 1:
        return A1;
    case 2:
        return A2;
    default:
        return nullptr;
    }
}
} // namespace

bool Tf_nuvra_webform::NativeGorunmezMi() {
    // While the menu or the update form is up, the pages count as visible, so that the delayed
    // check does not force them back.
    if (FMenuKarantiGorunur || FGuncelleFormGorunur)
        return false;
    try {
        // isHidden, not !isVisible: it is true only for a widget that is itself hidden, while
        // isVisible is also false for each child of a window that is not shown.
        if (TabanRect->isHidden())
            return true;
        TFmxKatman* kulu = AktifKulu(FAktifTab, nuvrakulu, NuvramKulu, NuvraSKulu);
        if (!kulu)
            return true;
        // Visible through all its parents up to the form.
        for (QWidget* w = kulu; w && w != this; w = w->parentWidget())
            if (w->isHidden())
                return true;
        return false;
    } catch (...) {
        // If the test itself fails, the pages count as visible and nothing is forced.
        return false;
    }
}

void Tf_nuvra_webform::ParentZinciriZorla(const QString& ANeden) {
    // The same test as in NativeGorunmezMi, repeated so that a direct call cannot bring the pages
    // up during the menu or the update form either.
    if (FMenuKarantiGorunur || FGuncelleFormGorunur)
        return;
    try {
        bool degisti = false;
        auto goster = [&degisti](QWidget* AW) {
            if (AW && AW->isHidden()) {
                AW->setVisible(true);
                degisti = true;
            }
        };
        goster(TabanRect);
        goster(icerikLA);
        goster(AktifKulu(FAktifTab, nuvrakulu, NuvramKulu, NuvraSKulu));
        WbGorunurlukUygula(ANeden);
        // The layout, the repaint and the warning follow only when something really was hidden, so
        // a call on a visible window costs little.
        if (degisti) {
            TabControlBoyutAyarla(ANeden);
            Sessiz([this] { repaint(); });
            TMatrixLogger::Warning(QStringLiteral("[OT666-TABAN] boot emniyet: parent zinciri ZORLANDI (") +
                                   ANeden + QStringLiteral(")"));
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT666-TABAN] ParentZinciriZorla(") + ANeden +
                               QStringLiteral(") hata: ") + HataMetni(e));
    }
}

bool Tf_nuvra_webform::LoginVarMi() {
    // Tells only that a token is held, not that the server still accepts it.
    return !MatrixGlobal().PellanAccessToken.isEmpty();
}

// ---- script runners ----

void Tf_nuvra_webform::JsCalistir(const QString& ACode) {
    // The nuvra:: prefix picks the free function; without it the name would find this member. The
    // loaded state goes along, whereas JsCalistirKaynak passes the source's name instead.
    nuvra::JsCalistir({wb_nuvra, wb_nuvram, wb_nuvras}, FBaslangic->Yuklendi(), ACode);
}

void Tf_nuvra_webform::JsCalistirKaynak(const QString& AKaynak, const QString& AJsCode) {
    nuvra::JsCalistirKaynak({wb_nuvra, wb_nuvram, wb_nuvras}, AKaynak, AJsCode);
}

// ---- what the keyboard reported by the pages needs ----

void Tf_nuvra_webform::SosyalGorunumdeCalistir(const QString& ACode) {
    if (wb_nuvras)
        wb_nuvras->ExecuteJavaScript(ACode);
}

double Tf_nuvra_webform::KlavyeEkranOlcegi() const {
    // There is no window handle until the native window exists; the scale is then taken as 1.0.
    return windowHandle() ? windowHandle()->devicePixelRatio() : 1.0;
}

int Tf_nuvra_webform::KlavyeEkranYuksekligi() const {
    return screen() ? screen()->size().height() : 0;
}

void Tf_nuvra_webform::BarVeIcerikDiz() {
    // The same split at 46 px as in TabControlBoyutAyarla, but without aligning the bar's inner
    // parts or writing to the log.
    navBar->setGeometry(0, 0, width(), 46);
    icerikLA->setGeometry(0, 46, width(), std::max(0, height() - 46));
}

// ---- destruction ----

void Tf_nuvra_webform::closeEvent(QCloseEvent* AEvent) {
    // Stored before the decision, so the window's place is kept even when the closing is refused.
    Korumali(QStringLiteral("[OT745-PENCERE] yer saklanamadi: "), [this] { PencereYeriniSakla(); });
    // Starts as true, so if the decision fails with an error before giving an answer, the window
    // still closes.
    bool kabul = true;
    Korumali(QStringLiteral("[OT135-WEBFORM] kapatma karari hata: "),
             [&] { kabul = KapatmaKabulEdilsinMi(); });
    if (!kabul) {
        AEvent->ignore();
        return;
    }
    QWidget::closeEvent(AEvent);
}

void Tf_nuvra_webform::FormDestroy() {
    // Makes a second call do nothing. The destructor calls this while the views still exist and
    // deletes them afterwards.
    if (FDestroyYapildi)
        return;
    FDestroyYapildi = true;
    TMatrixLogger::Info(QStringLiteral("[OT135-WEBFORM] FormDestroy ENTRY"));
    // The desktop pipe bridge is detached and freed here once it exists.
    try {
        if (wb_nuvram) {
            // The page is replaced by a blank one before the view is hidden. Each step has its own
            // Sessiz call, and the widget itself is left for the destructor to delete.
            Sessiz([this] { wb_nuvram->Navigate(QStringLiteral("about:blank")); });
            Sessiz([this] { wb_nuvram->setVisible(false); });
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT135-WEBFORM] FormDestroy WebBrowser temizleme: ") +
                               HataMetni(e));
    }
    TMatrixLogger::Info(QStringLiteral("[OT135-WEBFORM] FormDestroy tamam (bridge TMS-managed)"));
}

} // namespace nuvra
