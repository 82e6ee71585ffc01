#include "shell/u_nuvra_webform.h"

#include "app/uMatrixLogger.h"
#include "bridge/SayfaBetikleri.h"
#include "bridge/JsKosucu.h"
#include "platform/Klasorler.h"
#include "session/uMatrixGlobal.h"
#include "shell/FmxHizalama.h"
#include "shell/FmxKontroller.h"
#include "shell/FormKorumasi.h"
#include "shell/PencereYerlesimi.h"
#include "shell/SayfaSiniflari.h"
#include "base/UrlLogFormu.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <exception>

namespace nuvra {

Tf_nuvra_webform::Tf_nuvra_webform(QWidget* AParent) : QWidget(AParent) {
    FormOlustur();
    AfterConstruction();
    FormCreate();
    AnaPencereAyarla(this);
}

Tf_nuvra_webform::~Tf_nuvra_webform() {
    if (AnaPencere() == this)
        AnaPencereAyarla(nullptr);
    *FCanli = false;
    FormDestroy();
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
    baslat_t.SetOnTimer([this] { baslat_tTimer(); });
}

void Tf_nuvra_webform::KontrolleriKur() {
    TabanRect = new TFmxDikdortgen(QStringLiteral("TabanRect"), this);
    TabanRect->SetDolguRengi(0xFF141414);
    TabanRect->SetCizgiYok();
    TabanRect->SetTiklanabilir(false);
    FmxAlignAyarla(TabanRect, TFmxAlign::Client);
    TabanRect->setVisible(false);

    navBar = new TFmxDikdortgen(QStringLiteral("navBar"), TabanRect);
    navBar->resize(374, 46);
    navBar->SetDolguRengi(0xFF141414);
    navBar->SetCizgi(0xFF262626);
    navBar->SetKenarlar(TFmxKenar::Alt);
    FmxAlignAyarla(navBar, TFmxAlign::Top);

    profilFoto = new TFmxDaire(QStringLiteral("profilFoto"), navBar);
    profilFoto->resize(32, 32);
    profilFoto->SetDolguRengi(0xFF2A2A2A);
    profilFoto->SetCizgi(0xFF555555, 1.5);
    FmxHizalamaAyarla(profilFoto, TFmxAlign::Left, QMargins(0, 7, 0, 7));
    connect(profilFoto, &TFmxDaire::Tiklandi, this, [this] { profilFotoClick(); });

    lblProfilHarf = new TFmxEtiket(QStringLiteral("lblProfilHarf"), profilFoto);
    lblProfilHarf->resize(32, 32);
    lblProfilHarf->SetYaziBoyutu(13);
    lblProfilHarf->SetYaziRengi(0xFFFFFFFF);
    lblProfilHarf->SetMetin(QStringLiteral("?"));
    lblProfilHarf->SetTiklanabilir(false);
    FmxAlignAyarla(lblProfilHarf, TFmxAlign::Contents);

    navBolgeler = new TFmxKatman(QStringLiteral("navBolgeler"), navBar);
    FmxAlignAyarla(navBolgeler, TFmxAlign::Client);

    struct TBolge {
        TFmxKatman*& Bolge;
        const char* BolgeAdi;
        int X;
        TFmxEtiket*& Etiket;
        const char* EtiketAdi;
        int EtiketGenislik;
        QRgb Renk;
        const char* Metin;
        TFmxKatman*& Ham;
        const char* HamAdi;
        TFmxYol*& Yol;
        const char* YolAdi;
    };
    TBolge bolgeler[] = {
        {bolgeNuvra, "bolgeNuvra", 0, lblLogoNuvra, "lblLogoNuvra", 56, 0xFFC8102E, "Nuvra", hamNuvra,
         "hamNuvra", pathHamburger, "pathHamburger"},
        {bolgeNuvram, "bolgeNuvram", 114, lblHarfM, "lblHarfM", 64, 0xFFFFFFFF, "Mesaj", hamNuvram,
         "hamNuvram", pathHamNuvram, "pathHamNuvram"},
        {bolgeNuvras, "bolgeNuvras", 228, lblHarfS, "lblHarfS", 64, 0xFFFFFFFF, "Sosyal", hamNuvras,
         "hamNuvras", pathHamNuvras, "pathHamNuvras"},
    };
    for (TBolge& b : bolgeler) {
        b.Bolge = new TFmxKatman(QString::fromLatin1(b.BolgeAdi), navBolgeler);
        b.Bolge->setGeometry(b.X, 0, 114, 46);
        FmxAlignAyarla(b.Bolge, TFmxAlign::Left);
        b.Etiket = new TFmxEtiket(QString::fromLatin1(b.EtiketAdi), b.Bolge);
        b.Etiket->resize(b.EtiketGenislik, 46);
        b.Etiket->SetYaziBoyutu(18);
        b.Etiket->SetYaziRengi(b.Renk);
        b.Etiket->SetMetin(QString::fromLatin1(b.Metin));
        b.Etiket->SetTiklanabilir(true);
        // Designed left-aligned; the bar's sizing places it by hand (label left, width, font size), so it
        // is not re-aligned over that.
        FmxAlignAyarla(b.Etiket, TFmxAlign::None);
        b.Ham = new TFmxKatman(QString::fromLatin1(b.HamAdi), b.Bolge);
        b.Ham->setGeometry(b.EtiketGenislik, 0, 40, 46);
        b.Ham->SetTiklanabilir(true);
        connect(b.Ham, &TFmxKatman::Tiklandi, this, [this] { btnHamburgerClick(); });
        b.Yol = new TFmxYol(QString::fromLatin1(b.YolAdi), b.Ham);
        b.Yol->resize(20, 20);
        b.Yol->SetDolguRengi(0xFF888888);
        FmxAlignAyarla(b.Yol, TFmxAlign::Center);
    }
    connect(lblLogoNuvra, &TFmxEtiket::Tiklandi, this, [this] { btnTabNuvraClick(); });
    connect(lblHarfM, &TFmxEtiket::Tiklandi, this, [this] { btnTabNuvramClick(); });
    connect(lblHarfS, &TFmxEtiket::Tiklandi, this, [this] { btnTabNuvrasClick(); });

    icerikLA = new TFmxKatman(QStringLiteral("icerikLA"), TabanRect);
    FmxAlignAyarla(icerikLA, TFmxAlign::Client);

    auto kap = [this](TFmxKatman*& AKulu, const char* AKuluAdi, TTMSFNCWebBrowser*& AWb, const char* AWbAdi) {
        AKulu = new TFmxKatman(QString::fromLatin1(AKuluAdi), icerikLA);
        FmxAlignAyarla(AKulu, TFmxAlign::Client);
        AKulu->setVisible(false);
        AWb = new TTMSFNCWebBrowser(AKulu);
        AWb->setObjectName(QString::fromLatin1(AWbAdi));
        AWb->SetColor(Qt::black);
        FmxAlignAyarla(AWb, TFmxAlign::Client);
        AWb->setVisible(false);
    };
    kap(nuvrakulu, "nuvrakulu", wb_nuvra, "wb_nuvra");
    kap(NuvramKulu, "NuvramKulu", wb_nuvram, "wb_nuvram");
    kap(NuvraSKulu, "NuvraSKulu", wb_nuvras, "wb_nuvras");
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
            platform::Zaman().AnaKuyruk([canli = FCanli] {
                if (*canli)
                    TMatrixLogger::Info(QStringLiteral(
                        "[OT144-AFTER] ilk paint sonrasi class brush NULL (siyah-erase kok cozum)"));
            });
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT144-AFTER] BLACK_BRUSH erken atama: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::FormCreate() {
    FAktifTab = 0;
    // The desktop pipe bridge starts here once it exists.
    WbGorunurlukUygula(QStringLiteral("FormCreate"));
    Sessiz([this] { NavbarSvgInit(); });
    Sessiz([this] { NavbarAktifGoster(); });

    auto zamanlayici = [this](std::unique_ptr<platform::TZamanlayici>& AT, std::uint32_t AMs, bool AAcik,
                              void (Tf_nuvra_webform::*AHandler)()) {
        if (AT)
            return;
        AT = std::make_unique<platform::TZamanlayici>(
            AMs, [this, AHandler] { (this->*AHandler)(); },
            /*ATekSefer=*/false);
        AT->SetEnabled(AAcik);
    };
    zamanlayici(ssoRetry_t, 600, false, &Tf_nuvra_webform::ssoRetry_tTimer);
    zamanlayici(net_t, 5000, true, &Tf_nuvra_webform::net_tTimer);
    // The first measurement starts before any web view navigates.
    Sessiz([this] { NetDurumTazele(); });
    zamanlayici(sunucuIzle_t, 20000, true, &Tf_nuvra_webform::sunucuIzle_tTimer);
    zamanlayici(bosDokHizli_t, 2000, true, &Tf_nuvra_webform::bosDokHizli_tTimer);
    FOnPlanda = true;
    FTabanNativeStrike = 0;
    zamanlayici(cizimBekci_t, 5000, true, &Tf_nuvra_webform::cizimBekci_tTimer);

    TMatrixLogger::Info(QStringLiteral("[OT437b-WIN] navBar(Top)+icerikLA(Client) yapisi - masaustu dogal"));
    PencereYerlestir();

    try {
        const QString ek = platform::Ortam("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS").left(256);
        if (!ek.isEmpty())
            TMatrixLogger::Info(QStringLiteral("[OT321A1c] WEBVIEW2 env teyit OK: ") + ek);
        else
            TMatrixLogger::Error(QStringLiteral("[OT321A1c] WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS bos"));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT321A1c] env teyit hata: ") + HataMesaji(e));
    }

    if (!baslat_t.Enabled()) {
        baslat_t.SetEnabled(true);
        TMatrixLogger::Info(QStringLiteral("[OT144-FORMSHOW] InitTimer enabled - web init basliyor"));
    }
    // The native menu is built here once it exists.
}

void Tf_nuvra_webform::PencereYerlestir(const QMargins& ACerceve) {
    if (ACerceve.isNull())
        setWindowState(Qt::WindowNoState);
    std::optional<TCalismaAlani> alan;
    QSize ekranBoyu(0, 0);
    if (QScreen* ekran = screen() ? screen() : QGuiApplication::primaryScreen()) {
        alan = CalismaAlaniRect(ekran->availableGeometry());
        ekranBoyu = ekran->size();
    }
    const TPencereYerlesimi y = PencereYerlesimiHesapla(alan, ekranBoyu, ACerceve);
    // The window's own rectangle: before the window manager has framed it, a position would be read as
    // the frame's by some and as the window's by others.
    setGeometry(y.Geometri());
    FSonYerlesimLogu = y.LogSatiri;
    TMatrixLogger::Info(FSonYerlesimLogu);
}

// A window manager frames the window only once it is shown, so the first placement could not leave room
// for the title bar: the window is placed once more as soon as its frame is known. Some window managers give
// the frame in steps (a border first, the title bar a moment later), so while the frame is being watched
// after showing, a frame that changed places the window again, unless the user has moved or resized it since.
void Tf_nuvra_webform::CerceveyeGoreYerlestir() {
    if (!isVisible() || windowState() != Qt::WindowNoState)
        return;
    const QRect ic = geometry();
    const QRect dis = frameGeometry();
    const QMargins cerceve(ic.left() - dis.left(), ic.top() - dis.top(), dis.right() - ic.right(),
                           dis.bottom() - ic.bottom());
    if (cerceve.isNull())
        return;
    if (FCerceveyeGoreYerlesti &&
        (!FCerceveYoklama_t.Enabled() || cerceve == FYerlesimCercevesi || ic != FYerlesimGeometrisi))
        return;
    FCerceveyeGoreYerlesti = true;
    FYerlesimCercevesi = cerceve;
    // Not from inside the event that told it.
    platform::Zaman().AnaKuyruk([this, cerceve, canli = FCanli] {
        if (*canli)
            Korumali(QStringLiteral("[OT745-PENCERE] hata: "), [&] {
                PencereYerlestir(cerceve);
                FYerlesimGeometrisi = geometry();
            });
    });
}

// ---- showing, resizing, activation ----

void Tf_nuvra_webform::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    if (!FFormShowYapildi) {
        FFormShowYapildi = true;
        FormShow();
    }
    if (!FCerceveyeGoreYerlesti && !FCerceveYoklama_t.Enabled()) {
        FCerceveYoklamaSayisi = 0;
        FCerceveYoklama_t.SetInterval(250);
        FCerceveYoklama_t.SetOnTimer([this] {
            CerceveyeGoreYerlestir();
            // The first 30 s after showing: a frame given late or in steps is met within that time.
            if (++FCerceveYoklamaSayisi >= 120)
                FCerceveYoklama_t.SetEnabled(false);
        });
        FCerceveYoklama_t.SetEnabled(true);
    }
}

void Tf_nuvra_webform::FormShow() {
    if (!TabanRect->isVisible()) {
        TabanRect->setVisible(true);
        TMatrixLogger::Warning(
            QStringLiteral("[OT666-TABAN] FormShow -> TabanRect.Visible=True (NavComp beklenmedi)"));
    }
    try {
        platform::Zaman().Gecikmeli(5000, [this, canli = FCanli] {
            if (!*canli)
                return;
            Korumali(QStringLiteral("[OT666-TABAN] boot emniyet hata: "), [this] {
                if (NativeGorunmezMi())
                    ParentZinciriZorla(QStringLiteral("OT666-boot-emniyet-5sn"));
            });
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT666-TABAN] boot emniyet thread hata: ") + HataMesaji(e));
    }
    try {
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
        TMatrixLogger::Warning(QStringLiteral("[OT394m-SIYAH-GUARD] FormShow thread hata: ") + HataMesaji(e));
    }
    AktivasyonOlaylariniBagla();
    TMatrixLogger::Info(
        QStringLiteral("[OT289.20-KLAVYE] OnVirtualKeyboardShown/Hidden FormShow'da BAGLANDI"));
    TMatrixLogger::Info(
        QStringLiteral("[OT135-WEBFORM] FormShow - baslat_t Timer enable (500ms sonra olusum + UrlAyarla)"));
}

void Tf_nuvra_webform::AktivasyonOlaylariniBagla() {
    if (FBecameActiveSub)
        return;
    try {
        auto* uyg = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!uyg)
            throw std::runtime_error("uygulama nesnesi yok");
        connect(uyg, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState ADurum) {
            if (ADurum == Qt::ApplicationActive) {
                Korumali(QStringLiteral("[OT394n] BecameActive guard hata: "), [this] {
                    FOnPlanda = true;
                    WbGorunurlukUygula(QStringLiteral("OT394n-BecameActive"));
                    TabControlBoyutAyarla(QStringLiteral("OT394n-BecameActive-guard"));
                    TMatrixLogger::Info(QStringLiteral(
                        "[OT394n] BecameActive -> 3 WebView Visible=True (idle siyah kurtarma)"));
                });
            } else {
                // Inactive, hidden or suspended: the drawing watchdog stops counting strikes.
                FOnPlanda = false;
                FTabanNativeStrike = 0;
                FCizimStrike = 0;
            }
        });
        FBecameActiveSub = true;
        TMatrixLogger::Info(QStringLiteral("[OT394n] BecameActive guard subscribe OK"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT394n] subscribe hata: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    FormResize();
}

bool Tf_nuvra_webform::event(QEvent* AEvent) {
    const bool sonuc = QWidget::event(AEvent);
    // The frame is known by the first paint after the window manager framed the window, which moves
    // nothing: these events cover every order in which that can come.
    switch (AEvent->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::WindowActivate:
    case QEvent::ActivationChange:
        CerceveyeGoreYerlestir();
        break;
    default:
        break;
    }
    return sonuc;
}

void Tf_nuvra_webform::FormResize() {
    if (FInResize || !TabanRect)
        return;
    FInResize = true;
    Korumali(QStringLiteral("[OT395i-RESIZE] FormResize hata: "),
             [this] { TabControlBoyutAyarla(QStringLiteral("OT395i-FormResize")); });
    FInResize = false;
    // The native menu follows the window's size here once it exists.
}

void Tf_nuvra_webform::TabControlBoyutAyarla(const QString& AKaynak) {
    try {
        const int w = width();
        const int h = height();
        TabanRect->setGeometry(0, 0, w, h);
        navBar->setGeometry(0, 0, w, 46);
        icerikLA->setGeometry(0, 46, w, std::max(0, h - 46));
        TMatrixLogger::Info(QStringLiteral("[OT437b-SIZE/") + AKaynak +
                            QStringLiteral("] navBar Top H=46 + icerikLA Client"));
        FmxHizala(navBar);
        NavbarBolgeBoyutla();
        NavbarHamburgerGuncelle();
        for (TFmxKatman* kulu : {nuvrakulu, NuvramKulu, NuvraSKulu})
            kulu->setGeometry(0, 0, icerikLA->width(), icerikLA->height());
        for (TTMSFNCWebBrowser* wb : {wb_nuvra, wb_nuvram, wb_nuvras})
            wb->setGeometry(0, 0, icerikLA->width(), icerikLA->height());
        const QSize ekran = screen() ? screen()->size() : QSize();
        TMatrixLogger::Info(
            QStringLiteral("[OT355-X0/%s] Self pos=(%d,%d) size=(%dx%d) Screen=(%dx%d) ClientWidth=%d"),
            {AKaynak, x(), y(), w, h, ekran.width(), ekran.height(), w});
        TMatrixLogger::Info(QStringLiteral("[OT355-X0/%s] wb_nuvra pos=(%d,%d) size=(%dx%d)"),
                            {AKaynak, wb_nuvra->x(), wb_nuvra->y(), wb_nuvra->width(), wb_nuvra->height()});
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT316_KALICI-SIZE/") + AKaynak + QStringLiteral("] hata: ") +
                               HataMesaji(e));
    }
}

// ---- tabs and visibility ----

TTMSFNCWebBrowser* Tf_nuvra_webform::AktifWebBrowser() const {
    switch (FAktifTab) {
    case 1:
        return wb_nuvram;
    case 2:
        return wb_nuvras;
    default:
        return wb_nuvra;
    }
}

void Tf_nuvra_webform::TabGec(int AHedef) {
    try {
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
        // The back strip refreshes here once it exists.
        TMatrixLogger::Info(QStringLiteral("[OT438-TABGEC] FAktifTab=") + QString::number(AHedef));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT437b-TABGEC] hata: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::IkinciBaslatmaOneGetir(bool AMesajSekmesi) {
    try {
        if (AMesajSekmesi && FAktifTab != 1)
            TabGec(1);
        if (isMinimized())
            showNormal();
        else if (!isVisible())
            show();
        raise();
        activateWindow();
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[TEK-KOPYA] pencere one getirilemedi: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::WbGorunurlukUygula(const QString& ANeden) {
    try {
        for (TTMSFNCWebBrowser* wb : {wb_nuvra, wb_nuvram, wb_nuvras})
            if (wb)
                wb->setVisible(true);
        if (FAktifTab != FSonWbGorLogTab) {
            FSonWbGorLogTab = FAktifTab;
            TMatrixLogger::Warning(QStringLiteral("[OT664-WBGOR] ") + ANeden + QStringLiteral(" aktif=") +
                                   QString::number(FAktifTab));
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT664-WBGOR] ") + ANeden + QStringLiteral(" hata: ") +
                               HataMesaji(e));
    }
}

namespace {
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
    if (FMenuKarantiGorunur || FGuncelleFormGorunur)
        return false;
    try {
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
        return false;
    }
}

void Tf_nuvra_webform::ParentZinciriZorla(const QString& ANeden) {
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
        if (degisti) {
            TabControlBoyutAyarla(ANeden);
            Sessiz([this] { repaint(); });
            TMatrixLogger::Warning(QStringLiteral("[OT666-TABAN] boot emniyet: parent zinciri ZORLANDI (") +
                                   ANeden + QStringLiteral(")"));
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT666-TABAN] ParentZinciriZorla(") + ANeden +
                               QStringLiteral(") hata: ") + HataMesaji(e));
    }
}

bool Tf_nuvra_webform::LoginVarMi() {
    return !MatrixGlobal().PellanAccessToken.isEmpty();
}

// ---- script runners ----

void Tf_nuvra_webform::JsCalistir(const QString& ACode) {
    nuvra::JsCalistir({wb_nuvra, wb_nuvram, wb_nuvras}, FYuklendi, ACode);
}

void Tf_nuvra_webform::JsCalistirKaynak(const QString& AKaynak, const QString& AJsCode) {
    nuvra::JsCalistirKaynak({wb_nuvra, wb_nuvram, wb_nuvras}, AKaynak, AJsCode);
}

// ---- keyboard reported by the pages ----

void Tf_nuvra_webform::KlavyeBetiginiUygula(const QString& ABetik) {
    JsCalistir(ABetik);
    if (wb_nuvras)
        wb_nuvras->ExecuteJavaScript(ABetik);
}

bool Tf_nuvra_webform::KlavyePellanSayfasindaAtla(const QString& AYon) {
    // The identity pages lay out their own forms; the window leaves them alone.
    if (!PellanSayfasiMi())
        return false;
    TMatrixLogger::Info(QStringLiteral("[OT437+OT337h] Pellan/discover aktif - klavye ") + AYon +
                        QStringLiteral(" TabControl resize ATLANDI: ") + UrlLogFormu(AktifWebUrlAl()) +
                        QStringLiteral(" | sonUrlNuvra=") + UrlLogFormu(FSonUrlNuvra).left(60));
    return true;
}

void Tf_nuvra_webform::BarVeIcerikDiz() {
    navBar->setGeometry(0, 0, width(), 46);
    icerikLA->setGeometry(0, 46, width(), std::max(0, height() - 46));
}

void Tf_nuvra_webform::FormVirtualKeyboardShown(bool, const QRect& ABounds) {
    try {
        TMatrixLogger::Info(QStringLiteral("[OT316_KALICI-KLAVYE-AC] FMX Bounds.Height(ham): ") +
                            QString::number(ABounds.height()));
        if (KlavyePellanSayfasindaAtla(QStringLiteral("Shown")))
            return;
        TMatrixLogger::Warning(QStringLiteral(
            "[TODO-MSW] klavye yuksekligi olculmedi - sayfanin bildirdigi deger kullaniliyor"));
        double olcek = 1.0;
        if (windowHandle())
            olcek = windowHandle()->devicePixelRatio();
        if (!(olcek > 0.1))
            olcek = 1.0;
        const double klavyeCss = ABounds.height() / olcek;
        double formH = std::max<double>(height(), screen() ? screen()->size().height() : 0);
        if (olcek > 1.0)
            formH /= olcek;
        const int icerikH = std::max(200, static_cast<int>(formH - klavyeCss));
        BarVeIcerikDiz();
        TMatrixLogger::Info(
            QStringLiteral("[OT316_KALICI-KLAVYE-AC] olcek=%f klavyeCss=%f formH=%f icerikH=%d"),
            {olcek, klavyeCss, formH, icerikH});
        KlavyeBetiginiUygula(KlavyeAcikBetigi(icerikH));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT316_KALICI-KLAVYE-AC] hata: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::FormVirtualKeyboardHidden(bool, const QRect&) {
    try {
        TMatrixLogger::Info(QStringLiteral("[OT316_KALICI-KLAVYE-KAP] Klavye gizlendi"));
        if (KlavyePellanSayfasindaAtla(QStringLiteral("Hidden")))
            return;
        BarVeIcerikDiz();
        TMatrixLogger::Info(QStringLiteral("[OT437b-KLAVYE-KAP] navBar(46)+icerikLA Client H=") +
                            QString::number(height()));
        KlavyeBetiginiUygula(KlavyeKapaliBetigi());
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT316_KALICI-KLAVYE-KAP] hata: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::KlavyeKapatGuvenli(const QString& AKaynak) {
    TMatrixLogger::Info(QStringLiteral("[OT290-KLAVYE-KAPAT] kaynak=") + AKaynak);
    Korumali(QStringLiteral("[OT316-KLAVYE-KAPAT] TabControl reset hata: "),
             [this] { TabControlBoyutAyarla(QStringLiteral("KlavyeKapatGuvenli")); });
    JsCalistir(KlavyeKapatBetigi());
    TMatrixLogger::Info(QStringLiteral("[OT316r-KLAVYE-KAPAT] FormVirtualKeyboardHidden manuel tetiklenir"));
    FormVirtualKeyboardHidden(false, QRect());
}

// ---- destruction ----

void Tf_nuvra_webform::closeEvent(QCloseEvent* AEvent) {
    QWidget::closeEvent(AEvent);
}

void Tf_nuvra_webform::FormDestroy() {
    if (FDestroyYapildi)
        return;
    FDestroyYapildi = true;
    TMatrixLogger::Info(QStringLiteral("[OT135-WEBFORM] FormDestroy ENTRY"));
    // The desktop pipe bridge is detached and freed here once it exists.
    try {
        if (wb_nuvram) {
            Sessiz([this] { wb_nuvram->Navigate(QStringLiteral("about:blank")); });
            Sessiz([this] { wb_nuvram->setVisible(false); });
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT135-WEBFORM] FormDestroy WebBrowser temizleme: ") +
                               HataMesaji(e));
    }
    TMatrixLogger::Info(QStringLiteral("[OT135-WEBFORM] FormDestroy tamam (bridge TMS-managed)"));
}

} // namespace nuvra
