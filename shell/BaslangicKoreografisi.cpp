// The main window's start-up choreography: the start step, the initialisation of the three views and their
// completions.

#include "shell/BaslangicKoreografisi.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "base/Surum.h"
#include "base/UrlLogFormu.h"
#include "bridge/BaslangicBetikleri.h"
#include "bridge/JsKosucu.h"
#include "bridge/KopruGuvenligi.h"
#include "bridge/KopruNesnesi.h"
#include "bridge/SayfaBetikleri.h"
#include "platform/Klasorler.h"
#include "session/ProfilKaydi.h"
#include "session/uMatrixGlobal.h"
#include "shell/BaslangicUrlleri.h"
#include "shell/FmxKontroller.h"
#include "shell/u_nuvra_webform.h"

#include <QDateTime>
#include <QDir>

namespace nuvra {

namespace {

QString EvetHayir(bool A) {
    return A ? QStringLiteral("True") : QStringLiteral("False");
}

// The views share one cache folder under the user's profile folder.
QString OnbellekKlasoru() {
    return QDir(platform::KullaniciEvi()).filePath(QStringLiteral("NuvraM/WebView2Cache"));
}

const QString kOnbellekAdi = QStringLiteral("NuvraM_WebView_Profile");

// Copies the four session values one after another, each under its own lock. The URL builders work
// on this copy, so a later change in the holder does not reach a URL that is being built.
TOturumDegerleri OturumDegerleri() {
    const TMatrixGlobal& g = MatrixGlobal();
    return {g.AccessToken, g.UserId, g.HomeServer, g.PellanAccessToken};
}

// A start URL that had to leave the session's home server aside says so once.
void YabanciEvSunucusuLogu(const TBaslangicUrl& AUrl) {
    if (AUrl.EvSunucusuYabanci)
        TMatrixLogger::Warning(QStringLiteral("[OT285.8k5-URL] HomeServer ekosistem disi, token oraya "
                                              "gonderilmez -> yerlesik sunucu: ") +
                               EvSunucusuHostu(MatrixGlobal().HomeServer));
}

} // namespace

// ---- the start step ----

void TBaslangicKoreografisi::BaslatAdimi() {
    // Switched off first, so that the timer does not fire this step again while it is still
    // running.
    FPencere.baslat_t.SetEnabled(false);
    TMatrixLogger::Info(QStringLiteral("[OT285.9N] baslat_tTimer FIRED - olusum + OnInitialized fallback"));
    try {
        TMatrixLogger::Info(QStringLiteral("[OT135-WEBFORM] olusum ENTRY (OT136 timer tabanli)"));
        // With these flags down, the next completion of each view counts as its splash again. They
        // have to be reset before the views load their splash pages further down.
        FYuklendi = false;
        FPencere.FNuvrasNavigated = false;
        FNuvrasSplashGosterildi = false;
        FNuvraSplashGosterildi = false;
        FPencere.FOturum->YenidenBasla();
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT285.9N] olusum exception: ") + HataMetni(e));
    }
    // The stored tokens must be back in the session holder before anything below asks for the
    // sign-in state: the bar, the start URLs and the first tab depend on it. Each part of this
    // step has its own try block, so a failure here is logged and the views still start.
    try {
        FPencere.FOturum->PellanTokenOnYukle();
        // Signed out, the bar names nobody; signed in, the user kept with the session.
        if (!FPencere.LoginVarMi()) {
            FPencere.FNavBar->ProfilTemizle();
        } else if (const TProfilKaydi k = ProfilOku(); !k.Harf.isEmpty()) {
            // An empty letter means that nothing was kept or it could not be opened; the bar is
            // then left as it is.
            FPencere.ProfilDurumUygula(k.Harf, true);
            FPencere.NavbarFotoYukle(k.FotoUrl);
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT498-B-PELLAN-ONYUKLE] baslat_tTimer cagri hata: ") +
                             HataMetni(e));
    }
    TMatrixLogger::Warning(QStringLiteral("[OT136-FALLBACK] OnInitialized fallback init (timer based)"));
    try {
        // MesajlasmaBaslat also starts the social view, so these calls cover all three. The inner
        // block keeps a failure of the home view at a warning, while an exception that leaves the
        // messaging part skips the home view and goes to the outer handler.
        MesajlasmaBaslat();
        FPencere.wb_nuvram->SetEnableContextMenu(false);
        try {
            AnasayfaBaslat();
            FPencere.wb_nuvra->SetEnableContextMenu(false);
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT352-NUVRA-FALLBACK] init hata: ") + HataMetni(e));
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT285.9N] OnInitialized fallback exception: ") + HataMetni(e));
    }
    Sessiz([this] { FPencere.TabControlBoyutAyarla(QStringLiteral("baslat_tTimer")); });
    try {
        // Tab numbers are the same throughout this code: 0 is the home view, 1 messaging and 2
        // social. A signed-in start opens on messaging, a signed-out one on home.
        if (FPencere.LoginVarMi()) {
            FPencere.TabGec(1);
            TMatrixLogger::Info(QStringLiteral("[OT365-DEFAULT-TAB] login VAR (Pellan) -> TabGec(1) NuvraM"));
        } else {
            FPencere.TabGec(0);
            TMatrixLogger::Info(
                QStringLiteral("[OT365-DEFAULT-TAB] login YOK (Pellan) -> TabGec(0) Nuvra anasayfa"));
        }
        Sessiz([this] { FPencere.NavbarAktifGoster(); });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT365-DEFAULT-TAB] tab gec hata: ") + HataMetni(e));
    }
    try {
        // The callback may run after this object is gone. It holds its own copy of the handle to
        // the flag that the destructor sets to false, and must test it before it touches any
        // member.
        auto canli = FCanli;
        platform::Zaman().Gecikmeli(3000, [this, canli] {
            if (!*canli)
                return;
            try {
                FPencere.WbGorunurlukUygula(QStringLiteral("OT394L-siyah-guard"));
                // Reads the active tab when the three seconds are over, so a tab the user has
                // chosen in the meantime is kept and not replaced by the one picked at start.
                FPencere.TabGec(FPencere.FAktifTab);
                // Web views are always opaque here: making sure the active one is shown is all there is to
                // do.
                if (FPencere.AktifWebBrowser()) {
                    TMatrixLogger::Info(QStringLiteral(
                        "[OT394L-SIYAH-GUARD] 3 WebView Visible=True zorlandi, aktif tab garanti"));
                }
                FPencere.TabControlBoyutAyarla(QStringLiteral("OT394L-siyah-guard"));
            } catch (const std::exception& e) {
                TMatrixLogger::Warning(QStringLiteral("[OT394L-SIYAH-GUARD] hata: ") + HataMetni(e));
            }
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT394L-SIYAH-GUARD] thread baslatma hata: ") + HataMetni(e));
    }
}

// ---- view initialisations ----

void TBaslangicKoreografisi::MesajlasmaBaslat() {
    // Prepares the messaging view in a fixed order: cache folder, bridge, handlers, splash. The
    // handlers must be bound before the splash is loaded, because its completion is what leads on
    // to the real page. Each stage catches its own errors, so a failed bridge, for example, does
    // not keep the splash from loading.
    TMatrixLogger::Info(QStringLiteral("[OT136-INIT] TMS FNC WebBrowser OnInitialized tetiklendi"));
    QString onbellek;
    // The path is stored before the folder is created and handed to the view. It stays empty only
    // when it could not be worked out, and the social view below then gets no cache folder from
    // here.
    Sessiz([&] {
        onbellek = OnbellekKlasoru();
        QDir().mkpath(onbellek);
        FPencere.wb_nuvram->SetCacheFolder(onbellek);
        FPencere.wb_nuvram->SetCacheFolderName(kOnbellekAdi);
    });
    try {
        TMatrixLogger::Info(QStringLiteral("[OT137i] Bridge bloguna girildi, FNativeBridge.Assigned=") +
                            EvetHayir(FPencere.FNativeBridge != nullptr));
        // The window keeps this bridge in a member, so a repeated start finds it there and does
        // not add a second one. The other two views get an instance of their own each time they
        // are set up.
        if (FPencere.FNativeBridge) {
            TMatrixLogger::Info(QStringLiteral("[OT137i] FNativeBridge zaten var, AddBridge SKIP"));
        } else {
            FPencere.FNativeBridge = new TNuvraMNativeBridge(&FPencere);
            FPencere.KopruBelgeSorusuKur(*FPencere.FNativeBridge, FPencere.wb_nuvram);
            FPencere.wb_nuvram->AddBridge(QStringLiteral("qzNative"), FPencere.FNativeBridge);
            TMatrixLogger::Info(QStringLiteral("[OT137i] AddBridge qzNative cagrildi (yeni instance)"));
        }
        // Stands outside the branch above, so the handlers are bound whether the bridge is new or
        // was already there.
        IsleyicileriBagla(FPencere.wb_nuvram, 1);
        TMatrixLogger::Info(QStringLiteral("[OT137i] OnBeforeNavigate handler atandi (KOSULSUZ)"));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT137i] Bridge/Navigate hata: ") + HataMetni(e));
    }
    try {
        TMatrixLogger::Info(QStringLiteral("[OT285.9h-DBG] Form: Visible=") +
                            EvetHayir(FPencere.isVisible()) + QStringLiteral(" Width=") +
                            QString::number(FPencere.width()) + QStringLiteral(" Height=") +
                            QString::number(FPencere.height()));
        if (FPencere.TabanRect)
            TMatrixLogger::Info(QStringLiteral("[OT285.9h-DBG] TabanRect: Visible=") +
                                EvetHayir(FPencere.TabanRect->isVisible()) + QStringLiteral(" HitTest=") +
                                EvetHayir(FPencere.TabanRect->Tiklanabilir()));
        else
            TMatrixLogger::Warning(QStringLiteral("[OT285.9h-DBG] TabanRect NIL!"));
        // Qt hides a widget when it gets a new parent. The visibility pass that runs when the
        // splash completes settles whether the view is shown.
        if (!FPencere.wb_nuvram->parentWidget()) {
            FPencere.wb_nuvram->setParent(&FPencere);
            TMatrixLogger::Warning(
                QStringLiteral("[OT285.9h-DBG] WebBrowser Parent NIL idi -> Self atandi!"));
        }
        TMatrixLogger::Info(
            QStringLiteral("[OT285.9P-DBG] WebBrowser: ParentAssigned=") +
            EvetHayir(FPencere.wb_nuvram->parentWidget() != nullptr) + QStringLiteral(" Visible=") +
            EvetHayir(FPencere.wb_nuvram->isVisible()) +
            QStringLiteral(" (Visible=False - splash LoadHTML sonrasi NavigateComplete'te True)") +
            QStringLiteral(" Size=(") + QString::number(FPencere.wb_nuvram->width()) + QLatin1Char(',') +
            QString::number(FPencere.wb_nuvram->height()) + QLatin1Char(')'));
        TMatrixLogger::Info(QStringLiteral(
            "[OT317 NuvraM splash] OnInitialized -> SPLASH LoadHTML (KARA + AL NuvraM, fixed center)"));
        // Comes after the cache settings and the handlers, since the view may start its engine
        // here and the splash follows directly.
        GorunumuBaslat(FPencere.wb_nuvram);
        FPencere.wb_nuvram->LoadHTML(SplashSayfasi(1));
        TMatrixLogger::Info(
            QStringLiteral("[OT285.9O] Splash LoadHTML cagrildi - NavigateComplete bekleniyor"));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT285.9O] OnInitialized splash LoadHTML hata: ") +
                             HataMetni(e));
    }
    // The social view is started from here because it shares the cache folder prepared above. Its
    // failures end in a warning and leave the messaging view as it is.
    if (FPencere.wb_nuvras) {
        try {
            if (!onbellek.isEmpty()) {
                FPencere.wb_nuvras->SetCacheFolder(onbellek);
                FPencere.wb_nuvras->SetCacheFolderName(kOnbellekAdi);
                TMatrixLogger::Info(QStringLiteral("[OT290.8-NUVRAS-INIT] CacheFolder paylasildi"));
            }
            FPencere.wb_nuvras->SetEnableContextMenu(false);
            SosyalBaslat();
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT290.8-NUVRAS-INIT] handler cagrisi hata: ") +
                                   HataMetni(e));
        }
    }
}

// Sets up the social view with its own bridge, its handlers and its splash. The inner blocks let
// each of these fail alone: without the bridge the handlers are still bound, and without the
// handlers the splash is still loaded. The cache folder is not set here; the caller has to do that
// first.
void TBaslangicKoreografisi::SosyalBaslat() {
    try {
        TMatrixLogger::Info(QStringLiteral("[OT290.8-NUVRAS-INIT] wb_nuvras initialized"));
        auto* kopru = new TNuvraMNativeBridge(&FPencere);
        FPencere.KopruBelgeSorusuKur(*kopru, FPencere.wb_nuvras);
        try {
            FPencere.wb_nuvras->AddBridge(QStringLiteral("qzNative"), kopru);
            TMatrixLogger::Info(
                QStringLiteral("[OT290.8-NUVRAS-INIT] qzNative bridge eklendi (ayri instance)"));
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT290.8-NUVRAS-INIT] AddBridge hata: ") + HataMetni(e));
            // No member keeps this instance, so it is deleted here when it could not be added to
            // the view.
            delete kopru;
        }
        try {
            IsleyicileriBagla(FPencere.wb_nuvras, 2);
            TMatrixLogger::Info(QStringLiteral("[OT290.8-NUVRAS-INIT] OnBeforeNavigate handler atandi"));
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT290.8-NUVRAS-INIT] OnBeforeNavigate hata: ") +
                                   HataMetni(e));
        }
        try {
            GorunumuBaslat(FPencere.wb_nuvras);
            FPencere.wb_nuvras->LoadHTML(SplashSayfasi(2));
            TMatrixLogger::Info(QStringLiteral("[OT317 NuvraS splash] LoadHTML cagrildi (KARA + AL NuvraS)"));
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT317 NuvraS splash] LoadHTML hata: ") + HataMetni(e));
        }
        // Shown again by the next visibility pass.
        FPencere.wb_nuvras->setVisible(false);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT290.8-NUVRAS-INIT] hata: ") + HataMetni(e));
    }
}

// Sets up the home view: bridge, handlers, cache folder, parent and visibility, then the splash.
// As with the social view, a failing stage is logged and the next one still runs. The real page is
// loaded later, either when the splash completes or by the timed callback at the end.
void TBaslangicKoreografisi::AnasayfaBaslat() {
    try {
        TMatrixLogger::Info(QStringLiteral("[OT352-NUVRA-INIT] wb_nuvra initialized"));
        auto* kopru = new TNuvraMNativeBridge(&FPencere);
        FPencere.KopruBelgeSorusuKur(*kopru, FPencere.wb_nuvra);
        try {
            FPencere.wb_nuvra->AddBridge(QStringLiteral("qzNative"), kopru);
            TMatrixLogger::Info(QStringLiteral("[OT352-NUVRA-INIT] qzNative bridge eklendi (ayri instance)"));
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT352-NUVRA-INIT] AddBridge hata: ") + HataMetni(e));
            delete kopru;
        }
        try {
            IsleyicileriBagla(FPencere.wb_nuvra, 0);
            TMatrixLogger::Info(QStringLiteral("[OT352-NUVRA-INIT] OnBeforeNavigate handler atandi"));
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT352-NUVRA-INIT] OnBeforeNavigate hata: ") +
                                   HataMetni(e));
        }
        try {
            // Works the folder out again instead of taking it from MesajlasmaBaslat, so the home
            // view gets its cache setting even when that stage failed there. It has to be set
            // before GorunumuBaslat below.
            const QString onbellek = OnbellekKlasoru();
            QDir().mkpath(onbellek);
            FPencere.wb_nuvra->SetCacheFolder(onbellek);
            FPencere.wb_nuvra->SetCacheFolderName(kOnbellekAdi);
            TMatrixLogger::Info(QStringLiteral("[OT389y3-NUVRA-CACHE] wb_nuvra CacheFolder paylasildi: ") +
                                onbellek);
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT389y3-NUVRA-CACHE] hata: ") + HataMetni(e));
        }
        try {
            if (!FPencere.wb_nuvra->parentWidget()) {
                FPencere.wb_nuvra->setParent(FPencere.nuvrakulu);
                TMatrixLogger::Warning(
                    QStringLiteral("[OT352-NUVRA-INIT] wb_nuvra Parent NIL idi -> nuvrakulu atandi"));
            }
            FPencere.WbGorunurlukUygula(QStringLiteral("nuvra-init"));
            TMatrixLogger::Info(
                QStringLiteral("[OT352-NUVRA-INIT] Parent/Align OK Visible=False (splash bekliyor, Parent=") +
                EvetHayir(FPencere.wb_nuvra->parentWidget() != nullptr) + QLatin1Char(')'));
        } catch (const std::exception& e) {
            TMatrixLogger::Error(QStringLiteral("[OT352-NUVRA-INIT] Visible/Parent hata: ") + HataMetni(e));
        }
        try {
            TMatrixLogger::Info(QStringLiteral(
                "[OT365 Nuvra splash] OnInitialized -> SPLASH LoadHTML (KARA + AL Nuvra, fixed center)"));
            GorunumuBaslat(FPencere.wb_nuvra);
            FPencere.wb_nuvra->LoadHTML(SplashSayfasi(0));
            TMatrixLogger::Info(
                QStringLiteral("[OT365 Nuvra splash] LoadHTML cagrildi - NavigateComplete bekleniyor"));
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT365 Nuvra splash] LoadHTML hata: ") + HataMetni(e));
        }
        // The fall-back for an engine that never reports the splash as loaded.
        auto canli = FCanli;
        // Whichever comes first loads the real page. If the splash completes after 200 ms,
        // AnasayfaTamamlandi raises the flag and navigates, and this callback at 800 ms finds the
        // flag set and does not navigate again. If no completion has come by then, the flag is
        // still down and the navigation starts here.
        platform::Zaman().Gecikmeli(800, [this, canli] {
            if (!*canli)
                return;
            try {
                // Runs before the URL is built, so that a restored identity token can go into it.
                // Repeating the restore does no harm, and its failure must not stop the
                // navigation, hence the silent guard.
                Sessiz([this] { FPencere.FOturum->PellanTokenOnYukle(); });
                if (FNuvraSplashGosterildi) {
                    TMatrixLogger::Info(QStringLiteral(
                        "[OT646-NUVRA-URL] gecikmeli Navigate ATLANDI (splash NavComp zaten yapti)"));
                } else {
                    NuvraBaslangicUrlAyarla();
                    TMatrixLogger::Info(
                        QStringLiteral("[OT352-NUVRA-URL] gecikmeli Navigate tetiklendi (800ms fallback)"));
                }
            } catch (const std::exception& e) {
                TMatrixLogger::Warning(QStringLiteral("[OT352-NUVRA-URL] gecikmeli hata: ") + HataMetni(e));
            }
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT352-NUVRA-INIT] hata: ") + HataMetni(e));
    }
}

// Starts the engine of a view at most once. The set covers the time in which Initialize has been
// called but IsInitialized does not yet say so; the view goes in before the call, so a nested call
// during Initialize does not start it a second time. LoadHTML is called after this in all three
// set-ups.
void TBaslangicKoreografisi::GorunumuBaslat(TTMSFNCWebBrowser* AWb) {
    if (!AWb->IsInitialized() && !FBaslatilanGorunumler.contains(AWb)) {
        FBaslatilanGorunumler.insert(AWb);
        AWb->Initialize();
    }
}

// Routes the completions of a view by its tab number; any number other than 1 or 2 is treated as
// home. The social completion gets only the address, so it cannot tell a failed load by the
// success flag as the other two do.
void TBaslangicKoreografisi::IsleyicileriBagla(TTMSFNCWebBrowser* AWb, int ATab) {
    AWb->OnNavigateComplete = [this, ATab](TTMSFNCWebBrowser&,
                                           TTMSFNCCustomWebBrowserNavigateCompleteParams& AP) {
        if (ATab == 1)
            MesajlasmaTamamlandi(AP.URL, AP.Success);
        else if (ATab == 2)
            SosyalTamamlandi(AP.URL);
        else
            AnasayfaTamamlandi(AP.URL, AP.Success);
    };
    KopruIsleyicileriniBagla(AWb, ATab);
}

// Binds what a view needs besides its completion handler: commands sent as navigations, posted
// messages, errors and a failed engine process. Keeping the completion handler out lets these be
// bound without the start-up steps that hang on a completion.
void TBaslangicKoreografisi::KopruIsleyicileriniBagla(TTMSFNCWebBrowser* AWb, int ATab) {
    // Every navigation passes the command dispatcher; posted messages reach it through the intake.
    AWb->OnBeforeNavigate = [this, ATab](TTMSFNCWebBrowser& ASender,
                                         TTMSFNCCustomWebBrowserBeforeNavigateParams& AP) {
        if (ATab == 1)
            FPencere.wb_nuvramBeforeNavigate(&ASender, AP);
        else if (ATab == 2)
            FPencere.wb_nuvrasBeforeNavigate(&ASender, AP);
        else
            FPencere.wb_nuvraBeforeNavigate(&ASender, AP);
    };
    FPencere.WebKopruMesajBagla(AWb);
    AWb->OnError = [this](TTMSFNCWebBrowser& ASender, TTMSFNCWebBrowserError& AError) {
        FPencere.WebBrowserOnError(&ASender, AError);
    };
    FPencere.WebViewProcessFailedBagla(AWb);
}

// ---- completions ----

void TBaslangicKoreografisi::MesajlasmaTamamlandi(const QString& AUrl, bool ABasarili) {
    // Handles each finished load of the messaging view. The steps down to the layout call run for
    // the splash as well as for real pages. After them FYuklendi separates the two: the first
    // completion may start the real page, later ones run the page checks and put the environment
    // into the views.
    FPencere.FOfflineEkranlari.WatchdogSustur(1);
    Sessiz([&] { FPencere.GezinmeBildir(FPencere.wb_nuvram, AUrl); });
    Sessiz([&] { FPencere.BekleyenBaglantiyiVer(AUrl); });
    FPencere.FOturum->MesajlasmaYuklendi();
    Sessiz([this] {
        // isHidden is true only when the widget itself was hidden. isVisible would also be false
        // while the window around it is not shown, and would not tell whether this widget needs to
        // be switched on.
        if (FPencere.TabanRect && FPencere.TabanRect->isHidden())
            FPencere.TabanRect->setVisible(true);
    });
    FPencere.TabControlBoyutAyarla(QStringLiteral("NuvramNavCompleteUrl=") + UrlLogFormu(AUrl).left(80));
    if (!FYuklendi) {
        // The first completion is the splash.
        FYuklendi = true;
        FPencere.WbGorunurlukUygula(QStringLiteral("nuvram-splash"));
        // The real messaging page is loaded only for a signed-in user. Otherwise the splash stays,
        // and FYuklendi is already set, so the next completion is handled as a real page.
        if (FPencere.LoginVarMi()) {
            TMatrixLogger::Info(
                QStringLiteral("[OT494-GATE] 1.NavComp splash hazir + login VAR -> UrlAyarla(chat.html)"));
            try {
                UrlAyarla();
            } catch (const std::exception& e) {
                TMatrixLogger::Error(QStringLiteral("[OT285.9O] UrlAyarla hata: ") + HataMetni(e));
            }
        } else {
            TMatrixLogger::Info(QStringLiteral(
                "[OT494-GATE] 1.NavComp splash hazir + login YOK -> chat.html preload ATLANDI (splash kal)"));
        }
        return;
    }
    // Stands before the test for failed loads, so the checks also see error pages.
    Sessiz([&] { FPencere.SayfaSonrasiKontroller(1, FPencere.wb_nuvram, AUrl); });
    if (!ABasarili || HataEkraniUrluMu(AUrl))
        return; // the engine's error page or one of the program's own: the app's environment is not for it
    TMatrixLogger::Info(
        QStringLiteral("[OT135-WEBFORM] Sayfa yuklendi (NavigateComplete) - chat.html hazir, JS env inject"));
    // Into every view, except those that show one of the program's own pages.
    const auto uygulama = [this](int ATab) {
        // A view that shows one of the program's own pages goes into the list as nullptr, which
        // keeps the script out of that page.
        return FPencere.KendiSayfasinda(ATab) ? nullptr : FPencere.Gorunum(ATab);
    };
    // FYuklendi is true at this point, as the splash branch above has returned otherwise.
    nuvra::JsCalistir({uygulama(0), uygulama(1), uygulama(2)}, FYuklendi, MesajlasmaOrtamBetigi());
}

// Handles each finished load of the social view. The first one is the splash and hands over to the
// sign-in waiter; later ones make the view visible, pass on the sign-in where the page qualifies
// and deliver a parameter that was waiting for the page.
void TBaslangicKoreografisi::SosyalTamamlandi(const QString& AUrl) {
    FPencere.FOfflineEkranlari.WatchdogSustur(2);
    TMatrixLogger::Info(QStringLiteral("[OT290.8-NUVRAS-NAVCOMP] URL=") + UrlLogFormu(AUrl));
    Sessiz([&] { FPencere.GezinmeBildir(FPencere.wb_nuvras, AUrl); });
    Sessiz([this] {
        if (FPencere.TabanRect && FPencere.TabanRect->isHidden())
            FPencere.TabanRect->setVisible(true);
    });
    Sessiz([&] { FPencere.SayfaSonrasiKontroller(2, FPencere.wb_nuvras, AUrl); });

    // The flag is raised before the work, so an error in this branch does not make the next
    // completion count as the splash again.
    if (!FNuvrasSplashGosterildi) {
        FNuvrasSplashGosterildi = true;
        TMatrixLogger::Info(
            QStringLiteral("[OT317-NUVRAS-NAVCOMP] 1.NavComp (splash hazir) -> SSO bekleyici basliyor"));
        FPencere.WbGorunurlukUygula(QStringLiteral("nuvras-splash"));
        try {
            // This branch does not navigate by itself. The waiter takes over with step 1, and
            // NuvrasBaslangicUrlAyarla is the method that loads the real page.
            FPencere.FOturum->SsoBekleyiciAdimi(1);
        } catch (const std::exception& e) {
            TMatrixLogger::Error(
                QStringLiteral("[OT317-NUVRAS-NAVCOMP] splash sonrasi SSO bekleyici hata: ") + HataMetni(e));
        }
        return;
    }

    try {
        // The flag goes up before the check. A reload that the check may cause ends in another
        // completion, which would otherwise start the check again; an exception does not lead to a
        // repeat either.
        if (!FNuvrasBosReloadDenendi && !HataEkraniUrluMu(AUrl)) { // not on the program's own pages
            FNuvrasBosReloadDenendi = true;
            try {
                FPencere.SosyalBosSayfaKontrolu(AUrl);
            } catch (const std::exception& e) {
                TMatrixLogger::Error(QStringLiteral("[OT394g] bos-body reload guard hata: ") + HataMetni(e));
            }
        }
        FPencere.WbGorunurlukUygula(QStringLiteral("nuvras-panel"));
        // The hand-over carries tokens: only to the social app's own page on an ecosystem "s." host.
        const TWebAdresi adres = WebAdresiOku(AUrl);
        // All four tests must pass before tokens are handed over. An https page on an "m." host
        // fails the second one, and a plain http page already fails the first. A guest page is
        // left out even on the right host.
        const bool kendiSayfasi = adres.Sema == QLatin1String("https") &&
                                  adres.Host.startsWith(QLatin1String("s.")) && GizliBilgiAlabilir(AUrl) &&
                                  !FPencere.MisafirSayfaMi(2, AUrl);
        if (kendiSayfasi)
            FPencere.FOturum->NuvrasSsoAktar(AUrl);
        if (!FNuvrasBekleyenParam.isEmpty()) {
            // No value comes back when the waiting text is not JSON; it is then dropped with a
            // warning and no script is run.
            const std::optional<QString> betik = GecikmisParamBetigi(FNuvrasBekleyenParam);
            if (betik) {
                auto canli = FCanli;
                // The script text is copied into the callback, so the member can be cleared right
                // below without waiting for the 300 ms. Both this object and the view are checked
                // again when the time is up.
                platform::Zaman().Gecikmeli(300, [this, canli, metin = *betik] {
                    if (*canli && FPencere.wb_nuvras)
                        Sessiz([&] { FPencere.wb_nuvras->ExecuteJavaScript(metin); });
                });
            } else {
                TMatrixLogger::Warning(
                    QStringLiteral("[OT290.8-NUVRAS-GOSTER-GEC] parametre JSON degil, atlandi"));
            }
            // Cleared in both cases: a delivered parameter is not sent again by the next
            // completion, and an unreadable one is not tried again.
            FNuvrasBekleyenParam.clear();
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT290.8-NUVRAS-NAVCOMP] hata: ") + HataMetni(e));
    }
}

// Handles each finished load of the home view. The first is the splash and leads straight to the
// real page, signed in or not, unlike the messaging view, which waits for a sign-in. Later
// completions show the view, and only real pages go on to the environment script and the token
// pull.
void TBaslangicKoreografisi::AnasayfaTamamlandi(const QString& AUrl, bool ABasarili) {
    if (!FNuvraSplashGosterildi) {
        FNuvraSplashGosterildi = true;
        TMatrixLogger::Info(QStringLiteral(
            "[OT646-NUVRA-NAVCOMP] 1.NavComp (splash hazir) -> PellanToken + asil panel Navigate"));
        // Must come before the URL is built, so that a stored token can go into it. If the restore
        // fails, the page is loaded with what the session holds.
        Sessiz([this] { FPencere.FOturum->PellanTokenOnYukle(); });
        try {
            NuvraBaslangicUrlAyarla();
        } catch (const std::exception& e) {
            TMatrixLogger::Error(QStringLiteral("[OT646-NUVRA-NAVCOMP] asil panel Navigate hata: ") +
                                 HataMetni(e));
        }
        return;
    }
    FPencere.FOfflineEkranlari.WatchdogSustur(0);
    TMatrixLogger::Info(QStringLiteral("[OT352-NUVRA-NAVCOMP] URL=") + UrlLogFormu(AUrl));
    Sessiz([&] { FPencere.GezinmeBildir(FPencere.wb_nuvra, AUrl); });
    Sessiz([&] { FPencere.SayfaSonrasiKontroller(0, FPencere.wb_nuvra, AUrl); });
    // The program's own pages (offline, error, security, recovery) and the engine's error page of a failed
    // load are not the home app: no environment, no home server to learn, no token to pull from them.
    const bool kendiSayfasi = !ABasarili || HataEkraniUrluMu(AUrl);
    // Runs before the token pull below, so a home server learned from this address is already in
    // the session by then.
    if (!kendiSayfasi)
        KimlikdenEvSunucusuOgren(AUrl);
    try {
        if (FPencere.TabanRect && FPencere.TabanRect->isHidden()) {
            FPencere.TabanRect->setVisible(true);
            TMatrixLogger::Info(QStringLiteral("[OT437b-TABANRECT] ilk NavComp -> TabanRect.Visible=True"));
        }
        // Comes before the exit for the program's own pages: an offline or error page has to
        // become visible too.
        FPencere.WbGorunurlukUygula(QStringLiteral("nuvra-navcomp"));
        TMatrixLogger::Info(QStringLiteral(
            "[OT437-NUVRA-NAVCOMP] Visible=True (Rectangle gizleme YOK - parent zinciri korunur)"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT352-NUVRA-NAVCOMP] Visible set hata: ") + HataMetni(e));
    }
    if (kendiSayfasi)
        return;
    try {
        FPencere.wb_nuvra->ExecuteJavaScript(AnasayfaOrtamBetigi());
        TMatrixLogger::Info(
            QStringLiteral("[OT393e-NUVRA-INJECT] anasayfa JS env inject (surum=" NUVRA_SURUM_METNI ")"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT393e-NUVRA-INJECT] hata: ") + HataMetni(e));
    }
    try {
        // The address is compared in lower case, so a path with "/OAuth/" is skipped just like
        // "/oauth/". A pull starts only outside the sign-in and splash pages, and only while no
        // identity token is held. Because of the trim, a token of blanks counts as missing here,
        // although LoginVarMi would take it as signed in.
        const QString kucuk = AUrl.toLower();
        if (!kucuk.contains(QLatin1String("/oauth/")) && !kucuk.contains(QLatin1String("splash")) &&
            MatrixGlobal().PellanAccessToken.trimmed().isEmpty())
            FPencere.FOturum->TokenPullSigorta();
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT647-TOKEN-PULL] baslatma hata: ") + HataMetni(e));
    }
}

// ---- sign-in state ----

// ---- start URLs ----

void TBaslangicKoreografisi::UrlAyarla() {
    // Builds the messaging start address from one copy of the session and one point in time, then
    // either navigates or shows the offline screen. Both attempts below use the same copy and
    // time, and the time in the log line is taken from the same moment.
    const TOturumDegerleri oturum = OturumDegerleri();
    const TUrlAyarlari ayar = TUrlAyarlari::Yerlesik();
    const QDateTime simdi = QDateTime::currentDateTime();
    const QString host = EvSunucusuHostu(oturum.HomeServer);
    TMatrixLogger::Info(QStringLiteral("[OT285.8k4-URL] HomeServer orjinal=") + oturum.HomeServer +
                        QStringLiteral(" temizlenmis=") + host);

    // The identity token goes in only when the URL can be built with it; a failure leaves it out.
    TBaslangicUrl url;
    try {
        url = MesajlasmaBaslangicUrl(oturum, simdi, ayar);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT748-URL] nuvra_at ekleme hatasi: ") + HataMetni(e));
        // Only the local copy loses the identity token; the session holder keeps it. If this
        // second attempt throws as well, the exception leaves the method and the caller logs it.
        TOturumDegerleri tokensiz = oturum;
        tokensiz.PellanAccessToken.clear();
        url = MesajlasmaBaslangicUrl(tokensiz, simdi, ayar);
    }
    YabanciEvSunucusuLogu(url);
    TMatrixLogger::Info(QStringLiteral("[OT136-URL] HomeServer=") + oturum.HomeServer +
                        QStringLiteral(" -> webBase=") + url.WebBase);
    const QString t = QString::number(YerelSaniye(simdi));
    // The logged address is put together from the base and the time, not taken from url.Url,
    // because that one carries the token. A missing token is only logged, and the method goes on
    // to navigate.
    if (url.TokenEklendi)
        TMatrixLogger::Info(QStringLiteral("[OT135-WEBFORM] URL hazir: ") + url.WebBase +
                            QStringLiteral("?embed=apk&t=") + t + QStringLiteral(" (token gizlendi)"));
    else
        TMatrixLogger::Warning(QStringLiteral("[OT135-WEBFORM] Token bos - login yapilmamis"));
    if (url.NuvraAtEklendi)
        TMatrixLogger::Info(QStringLiteral("[OT748-URL] UrlAyarla: nuvra_at eklendi (len=") +
                            QString::number(url.NuvraAtUzunlugu) + QLatin1Char(')'));

    FBaslangicURL = url.Url;
    if (!FPencere.wb_nuvram)
        return;
    // Stored before the connection test, so the tab knows its address even when the page is not
    // loaded now.
    FPencere.FSekmeler[1].SonUrl = url.Url;
    // Without a connection the view does not navigate. The offline screen gets the address it
    // stands in for, and the method ends before the watchdog is started.
    if (!FPencere.InternetVarMi()) {
        TMatrixLogger::Warning(
            QStringLiteral("[OT395L] Internet YOK -> chat.html Navigate YAPILMADI, offline ekran. url=") +
            UrlLogFormu(url.Url));
        FPencere.OfflineEkranGoster(FPencere.wb_nuvram, url.Url, false);
        return;
    }
    TMatrixLogger::Info(QStringLiteral("[OT285.9O] Navigate chat.html (splash zaten gozukmus)"));
    FPencere.wb_nuvram->Navigate(url.Url);
    // Started only after the navigation; MesajlasmaTamamlandi silences it when a load finishes. An
    // error here is swallowed, since the page is already loading.
    Sessiz([&] { FPencere.OfflineWatchdogBaslat(FPencere.wb_nuvram, url.Url); });
}

// Loads the social app's real page. Unlike UrlAyarla it makes no second attempt without the token:
// if the address cannot be built, a warning is logged and the view stays on what it shows.
void TBaslangicKoreografisi::NuvrasBaslangicUrlAyarla() {
    if (!FPencere.wb_nuvras)
        return;
    try {
        const TBaslangicUrl url = SosyalBaslangicUrl(OturumDegerleri(), TUrlAyarlari::Yerlesik());
        YabanciEvSunucusuLogu(url);
        TMatrixLogger::Info(
            QStringLiteral("[OT373.1a-NUVRAS-URL] Navigate -> ") + url.WebBase +
            QStringLiteral("?embed=apk") +
            (url.NuvraAtEklendi ? QStringLiteral(" (nuvra_at gizlendi)") : QStringLiteral(" (token yok)")));
        // The session side is told first, so it already knows of the navigation when its
        // completion arrives.
        FPencere.FOturum->SosyalGezinmeBasladi();
        FPencere.wb_nuvras->Navigate(url.Url);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT373.1a-NUVRAS-URL] Navigate hata: ") + HataMetni(e));
    }
}

// Loads the home app's real page; both the splash completion and the 800 ms callback end up here.
// Errors are caught inside, so neither caller has to deal with a failed build or navigation. The
// log line shows the base address and whether a token is in the URL, but not the URL itself.
void TBaslangicKoreografisi::NuvraBaslangicUrlAyarla() {
    if (!FPencere.wb_nuvra)
        return;
    try {
        const TBaslangicUrl url =
            AnasayfaBaslangicUrl(OturumDegerleri(), QDateTime::currentDateTime(), TUrlAyarlari::Yerlesik());
        YabanciEvSunucusuLogu(url);
        TMatrixLogger::Info(
            QStringLiteral("[OT378.1-NUVRA-URL] Navigate -> ") + url.WebBase + QStringLiteral("?embed=apk") +
            (url.NuvraAtEklendi ? QStringLiteral(" (nuvra_at gizlendi)") : QStringLiteral(" (token yok)")));
        FPencere.wb_nuvra->Navigate(url.Url);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT378.1-NUVRA-URL] Navigate hata: ") + HataMetni(e));
    }
}

// Takes the home server from the address of an identity page. EvSunucusuOgren makes the decision
// from the address and the current value; this method only stores and logs the result. URLs built
// later use the new value, because OturumDegerleri reads the holder afresh each time.
void TBaslangicKoreografisi::KimlikdenEvSunucusuOgren(const QString& AUrl) {
    try {
        TMatrixGlobal& g = MatrixGlobal();
        const TEvSunucusuOgrenme o = EvSunucusuOgren(AUrl, g.HomeServer, TUrlAyarlari::Yerlesik());
        if (!o.KimlikSayfasi)
            return;
        // Two outcomes on an identity page: the candidate replaces the current home server, or the
        // current one is kept and the log says so. Any other page has already returned without a
        // log line.
        if (o.Ayarla) {
            g.HomeServer = o.Aday;
            TMatrixLogger::Info(QStringLiteral("[OT470-HS-TURET] Kimlik kim.") + o.Alan +
                                QStringLiteral(" -> HomeServer set=") + o.Aday + QStringLiteral(" (eski=") +
                                o.Mevcut + QStringLiteral(", arka plan M/S dogru sunucuya gidecek)"));
        } else {
            TMatrixLogger::Info(QStringLiteral("[OT470-HS-TURET] Kimlik kim.") + o.Alan +
                                QStringLiteral(" ama HomeServer korundu (mevcut=") + o.Mevcut +
                                QStringLiteral(", gercek login/zaten dogru)"));
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT470-HS-TURET] hata: ") + HataMetni(e));
    }
}

// Only a reference to the window is kept, so the window must outlive this object.
TBaslangicKoreografisi::TBaslangicKoreografisi(Tf_nuvra_webform& APencere) : FPencere(APencere) {}

// Tells the delayed callbacks that are still waiting to return without touching this object. The
// flag is written through the handle they share, so their copies see the change.
TBaslangicKoreografisi::~TBaslangicKoreografisi() {
    *FCanli = false;
}

} // namespace nuvra
