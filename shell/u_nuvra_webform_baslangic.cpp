// The main window's start-up choreography: the start step, the initialisation of the three views, their
// completions, and the sign-in state that moves the messaging and social views off their splash pages.

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "base/UrlLogFormu.h"
#include "bridge/BaslangicBetikleri.h"
#include "bridge/KopruGuvenligi.h"
#include "bridge/KopruNesnesi.h"
#include "bridge/SayfaBetikleri.h"
#include "platform/Klasorler.h"
#include "session/uMatrixGlobal.h"
#include "shell/BaslangicUrlleri.h"
#include "shell/FmxKontroller.h"
#include "shell/u_nuvra_webform.h"

#include <QDir>

namespace nuvra {

namespace {

QString EvetHayir(bool A) {
    return A ? QStringLiteral("True") : QStringLiteral("False");
}

// The views share one cache folder under the user's profile folder.
QString OnbellekKlasoru() {
    // filePath only joins the strings and creates nothing on disk, so the initialisers that start
    // from this path call mkpath before giving it to a view.
    return QDir(platform::KullaniciEvi()).filePath(QStringLiteral("NuvraM/WebView2Cache"));
}

// Goes to all three views together with the same folder. A different name for one view would take
// it out of the shared profile.
const QString kOnbellekAdi = QStringLiteral("NuvraM_WebView_Profile");

} // namespace

// ---- the start step ----

void Tf_nuvra_webform::baslat_tTimer() {
    // Switched off first so that the start step runs once per arming of the timer, even if a later
    // block throws.
    baslat_t.SetEnabled(false);
    TMatrixLogger::Info(QStringLiteral("[OT285.9N] baslat_tTimer FIRED - olusum + OnInitialized fallback"));
    try {
        TMatrixLogger::Info(QStringLiteral("[OT135-WEBFORM] olusum ENTRY (OT136 timer tabanli)"));
        // These flags must be down before any view loads its splash. The completion handlers read
        // them to tell the first completion, which is the splash, from the real pages that follow.
        // A flag left up would make a handler treat the splash as a real page.
        FYuklendi = false;
        FNuvrasNavigated = false;
        FNuvrasSplashGosterildi = false;
        FNuvraSplashGosterildi = false;
        FOturum->YenidenBasla();
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT285.9N] olusum exception: ") + HataMetni(e));
    }
    // The token preload comes before the views are initialised and before LoginVarMi chooses the
    // opening tab below. It has its own try, so a failure is logged and the window still starts.
    try {
        FOturum->PellanTokenOnYukle();
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT498-B-PELLAN-ONYUKLE] baslat_tTimer cagri hata: ") +
                             HataMetni(e));
    }
    TMatrixLogger::Warning(QStringLiteral("[OT136-FALLBACK] OnInitialized fallback init (timer based)"));
    try {
        // This call also initialises wb_nuvras at its end, so only wb_nuvra needs a call of its
        // own here. The inner try gives a wb_nuvra failure its own warning and keeps it apart from
        // the outer error.
        wb_nuvramInitialized();
        wb_nuvram->SetEnableContextMenu(false);
        try {
            wb_nuvraInitialized();
            wb_nuvra->SetEnableContextMenu(false);
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT352-NUVRA-FALLBACK] init hata: ") + HataMetni(e));
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT285.9N] OnInitialized fallback exception: ") + HataMetni(e));
    }
    Sessiz([this] { TabControlBoyutAyarla(QStringLiteral("baslat_tTimer")); });
    try {
        // Tab numbers are used the same way throughout: 0 is wb_nuvra, 1 is wb_nuvram and 2 is
        // wb_nuvras. A signed-in user starts on 1, everyone else on the home page at 0.
        if (LoginVarMi()) {
            TabGec(1);
            TMatrixLogger::Info(QStringLiteral("[OT365-DEFAULT-TAB] login VAR (Pellan) -> TabGec(1) NuvraM"));
        } else {
            TabGec(0);
            TMatrixLogger::Info(
                QStringLiteral("[OT365-DEFAULT-TAB] login YOK (Pellan) -> TabGec(0) Nuvra anasayfa"));
        }
        Sessiz([this] { NavbarAktifGoster(); });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT365-DEFAULT-TAB] tab gec hata: ") + HataMetni(e));
    }
    try {
        auto canli = FCanli;
        // A second visibility pass three seconds after start. FAktifTab is read when the callback
        // runs, not when it is scheduled: if start-up chose tab 1 and the active tab has become 2
        // by then, tab 2 is selected again and the user is not thrown back.
        platform::Zaman().Gecikmeli(3000, [this, canli] {
            // The window may be gone when the delay ends. The flag is read through the lambda's
            // own captured copy, so this test has to stay ahead of every use of a member.
            if (!*canli)
                return;
            try {
                WbGorunurlukUygula(QStringLiteral("OT394L-siyah-guard"));
                TabGec(FAktifTab);
                // Web views are always opaque here: making sure the active one is shown is all there is to
                // do.
                if (AktifWebBrowser()) {
                    TMatrixLogger::Info(QStringLiteral(
                        "[OT394L-SIYAH-GUARD] 3 WebView Visible=True zorlandi, aktif tab garanti"));
                }
                TabControlBoyutAyarla(QStringLiteral("OT394L-siyah-guard"));
            } catch (const std::exception& e) {
                TMatrixLogger::Warning(QStringLiteral("[OT394L-SIYAH-GUARD] hata: ") + HataMetni(e));
            }
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT394L-SIYAH-GUARD] thread baslatma hata: ") + HataMetni(e));
    }
}

// ---- view initialisations ----

void Tf_nuvra_webform::wb_nuvramInitialized() {
    TMatrixLogger::Info(QStringLiteral("[OT136-INIT] TMS FNC WebBrowser OnInitialized tetiklendi"));
    // Declared outside the guarded block because wb_nuvras reuses it at the end of this method. It
    // stays empty if the path could not be worked out, and the wb_nuvras cache settings are then
    // skipped.
    QString onbellek;
    Sessiz([&] {
        onbellek = OnbellekKlasoru();
        QDir().mkpath(onbellek);
        // The cache settings have to be in place before GorunumuBaslat, further down, starts the
        // engine. The other two views keep the same order.
        wb_nuvram->SetCacheFolder(onbellek);
        wb_nuvram->SetCacheFolderName(kOnbellekAdi);
    });
    try {
        TMatrixLogger::Info(QStringLiteral("[OT137i] Bridge bloguna girildi, FNativeBridge.Assigned=") +
                            EvetHayir(FNativeBridge != nullptr));
        // The member bridge is created once. If this initialiser runs again, the existing instance
        // is kept and AddBridge is not repeated, so the name qzNative is registered on this view a
        // single time.
        if (FNativeBridge) {
            TMatrixLogger::Info(QStringLiteral("[OT137i] FNativeBridge zaten var, AddBridge SKIP"));
        } else {
            FNativeBridge = new TNuvraMNativeBridge(this);
            // Installed before AddBridge, so the page can never reach a bridge that does not yet
            // have its document query.
            KopruBelgeSorusuKur(*FNativeBridge, wb_nuvram);
            wb_nuvram->AddBridge(QStringLiteral("qzNative"), FNativeBridge);
            TMatrixLogger::Info(QStringLiteral("[OT137i] AddBridge qzNative cagrildi (yeni instance)"));
        }
        // Kept outside the condition above, so the handlers are bound even when the bridge already
        // existed. The navigation handlers are plain assignments, which means a repeated call
        // replaces them and does not stack them.
        IsleyicileriBagla(wb_nuvram, 1);
        TMatrixLogger::Info(QStringLiteral("[OT137i] OnBeforeNavigate handler atandi (KOSULSUZ)"));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT137i] Bridge/Navigate hata: ") + HataMetni(e));
    }
    try {
        TMatrixLogger::Info(QStringLiteral("[OT285.9h-DBG] Form: Visible=") + EvetHayir(isVisible()) +
                            QStringLiteral(" Width=") + QString::number(width()) +
                            QStringLiteral(" Height=") + QString::number(height()));
        if (TabanRect)
            TMatrixLogger::Info(QStringLiteral("[OT285.9h-DBG] TabanRect: Visible=") +
                                EvetHayir(TabanRect->isVisible()) + QStringLiteral(" HitTest=") +
                                EvetHayir(TabanRect->Tiklanabilir()));
        else
            TMatrixLogger::Warning(QStringLiteral("[OT285.9h-DBG] TabanRect NIL!"));
        // In Qt a widget without a parent would be a separate top-level window. setParent also
        // hides the widget, so showing it is left to the later visibility pass.
        if (!wb_nuvram->parentWidget()) {
            wb_nuvram->setParent(this);
            TMatrixLogger::Warning(
                QStringLiteral("[OT285.9h-DBG] WebBrowser Parent NIL idi -> Self atandi!"));
        }
        TMatrixLogger::Info(
            QStringLiteral("[OT285.9P-DBG] WebBrowser: ParentAssigned=") +
            EvetHayir(wb_nuvram->parentWidget() != nullptr) + QStringLiteral(" Visible=") +
            EvetHayir(wb_nuvram->isVisible()) +
            QStringLiteral(" (Visible=False - splash LoadHTML sonrasi NavigateComplete'te True)") +
            QStringLiteral(" Size=(") + QString::number(wb_nuvram->width()) + QLatin1Char(',') +
            QString::number(wb_nuvram->height()) + QLatin1Char(')'));
        TMatrixLogger::Info(QStringLiteral(
            "[OT317 NuvraM splash] OnInitialized -> SPLASH LoadHTML (KARA + AL NuvraM, fixed center)"));
        // Handlers are bound before the splash is loaded because the rest of start-up hangs on its
        // completion: wb_nuvramNavigateComplete takes the first one as the signal to go on to the
        // real page.
        GorunumuBaslat(wb_nuvram);
        wb_nuvram->LoadHTML(SplashSayfasi(1));
        TMatrixLogger::Info(
            QStringLiteral("[OT285.9O] Splash LoadHTML cagrildi - NavigateComplete bekleniyor"));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT285.9O] OnInitialized splash LoadHTML hata: ") +
                             HataMetni(e));
    }
    // wb_nuvras is optional here. It gets the folder and the profile name before its own
    // initialiser runs, because that method loads the splash but does not set the cache itself.
    if (wb_nuvras) {
        try {
            if (!onbellek.isEmpty()) {
                wb_nuvras->SetCacheFolder(onbellek);
                wb_nuvras->SetCacheFolderName(kOnbellekAdi);
                TMatrixLogger::Info(QStringLiteral("[OT290.8-NUVRAS-INIT] CacheFolder paylasildi"));
            }
            wb_nuvras->SetEnableContextMenu(false);
            wb_nuvrasInitialized();
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT290.8-NUVRAS-INIT] handler cagrisi hata: ") +
                                   HataMetni(e));
        }
    }
}

// Prepares the social view in the order bridge, handlers, splash. Each step has its own try, so a
// failed bridge still leaves a view that navigates and shows its splash. The view is hidden at the
// end, and its first completion calls for the visibility pass.
void Tf_nuvra_webform::wb_nuvrasInitialized() {
    try {
        TMatrixLogger::Info(QStringLiteral("[OT290.8-NUVRAS-INIT] wb_nuvras initialized"));
        // This view gets its own bridge instance, held in a local and not in FNativeBridge, so the
        // document query installed next is tied to wb_nuvras and not to the messaging view.
        auto* kopru = new TNuvraMNativeBridge(this);
        KopruBelgeSorusuKur(*kopru, wb_nuvras);
        try {
            wb_nuvras->AddBridge(QStringLiteral("qzNative"), kopru);
            TMatrixLogger::Info(
                QStringLiteral("[OT290.8-NUVRAS-INIT] qzNative bridge eklendi (ayri instance)"));
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT290.8-NUVRAS-INIT] AddBridge hata: ") + HataMetni(e));
            // The view did not accept the bridge, so it is released here. On the successful path
            // this method must not delete it, since the page goes on using it.
            delete kopru;
        }
        try {
            IsleyicileriBagla(wb_nuvras, 2);
            TMatrixLogger::Info(QStringLiteral("[OT290.8-NUVRAS-INIT] OnBeforeNavigate handler atandi"));
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT290.8-NUVRAS-INIT] OnBeforeNavigate hata: ") +
                                   HataMetni(e));
        }
        try {
            GorunumuBaslat(wb_nuvras);
            wb_nuvras->LoadHTML(SplashSayfasi(2));
            TMatrixLogger::Info(QStringLiteral("[OT317 NuvraS splash] LoadHTML cagrildi (KARA + AL NuvraS)"));
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT317 NuvraS splash] LoadHTML hata: ") + HataMetni(e));
        }
        // Shown again by the next visibility pass.
        wb_nuvras->setVisible(false);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT290.8-NUVRAS-INIT] hata: ") + HataMetni(e));
    }
}

// Prepares the home view like the social one, but also sets the cache and the parent itself, as no
// caller does that for it. It ends by scheduling a delayed navigation in case the splash
// completion never arrives.
void Tf_nuvra_webform::wb_nuvraInitialized() {
    try {
        TMatrixLogger::Info(QStringLiteral("[OT352-NUVRA-INIT] wb_nuvra initialized"));
        auto* kopru = new TNuvraMNativeBridge(this);
        KopruBelgeSorusuKur(*kopru, wb_nuvra);
        try {
            wb_nuvra->AddBridge(QStringLiteral("qzNative"), kopru);
            TMatrixLogger::Info(QStringLiteral("[OT352-NUVRA-INIT] qzNative bridge eklendi (ayri instance)"));
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT352-NUVRA-INIT] AddBridge hata: ") + HataMetni(e));
            delete kopru;
        }
        try {
            IsleyicileriBagla(wb_nuvra, 0);
            TMatrixLogger::Info(QStringLiteral("[OT352-NUVRA-INIT] OnBeforeNavigate handler atandi"));
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT352-NUVRA-INIT] OnBeforeNavigate hata: ") +
                                   HataMetni(e));
        }
        try {
            const QString onbellek = OnbellekKlasoru();
            QDir().mkpath(onbellek);
            wb_nuvra->SetCacheFolder(onbellek);
            wb_nuvra->SetCacheFolderName(kOnbellekAdi);
            TMatrixLogger::Info(QStringLiteral("[OT389y3-NUVRA-CACHE] wb_nuvra CacheFolder paylasildi: ") +
                                onbellek);
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT389y3-NUVRA-CACHE] hata: ") + HataMetni(e));
        }
        try {
            if (!wb_nuvra->parentWidget()) {
                // The fallback parent is nuvrakulu, not the window as for wb_nuvram. It is set
                // before the visibility pass because setParent hides the widget.
                wb_nuvra->setParent(nuvrakulu);
                TMatrixLogger::Warning(
                    QStringLiteral("[OT352-NUVRA-INIT] wb_nuvra Parent NIL idi -> nuvrakulu atandi"));
            }
            WbGorunurlukUygula(QStringLiteral("nuvra-init"));
            TMatrixLogger::Info(
                QStringLiteral("[OT352-NUVRA-INIT] Parent/Align OK Visible=False (splash bekliyor, Parent=") +
                EvetHayir(wb_nuvra->parentWidget() != nullptr) + QLatin1Char(')'));
        } catch (const std::exception& e) {
            TMatrixLogger::Error(QStringLiteral("[OT352-NUVRA-INIT] Visible/Parent hata: ") + HataMetni(e));
        }
        try {
            TMatrixLogger::Info(QStringLiteral(
                "[OT365 Nuvra splash] OnInitialized -> SPLASH LoadHTML (KARA + AL Nuvra, fixed center)"));
            GorunumuBaslat(wb_nuvra);
            wb_nuvra->LoadHTML(SplashSayfasi(0));
            TMatrixLogger::Info(
                QStringLiteral("[OT365 Nuvra splash] LoadHTML cagrildi - NavigateComplete bekleniyor"));
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT365 Nuvra splash] LoadHTML hata: ") + HataMetni(e));
        }
        // The fall-back for an engine that never reports the splash as loaded.
        auto canli = FCanli;
        // Two outcomes are possible at 800 ms. If the splash completed at, say, 200 ms,
        // wb_nuvraNavigateComplete has raised FNuvraSplashGosterildi and already navigated, so a
        // second navigation is skipped. If the flag is still down, the start address is opened
        // from here.
        platform::Zaman().Gecikmeli(800, [this, canli] {
            if (!*canli)
                return;
            try {
                // Runs in both cases and ahead of the address step, so that a token which has
                // become available since start-up can be picked up first.
                Sessiz([this] { FOturum->PellanTokenOnYukle(); });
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

// Starts a view's engine at most once. IsInitialized alone is not enough, because it may still be
// false between the Initialize call and the moment the engine is ready; the set remembers views
// already asked, so a second call in that gap does nothing.
void Tf_nuvra_webform::GorunumuBaslat(TTMSFNCWebBrowser* AWb) {
    if (!AWb->IsInitialized() && !FBaslatilanGorunumler.contains(AWb)) {
        FBaslatilanGorunumler.insert(AWb);
        AWb->Initialize();
    }
}

// Binds a view's completion and then its remaining handlers. The tab number is captured by value
// and picks the method: 1 and 2 have their own, and any other number falls through to wb_nuvra, so
// a new view needs a branch of its own here and in KopruIsleyicileriniBagla.
void Tf_nuvra_webform::IsleyicileriBagla(TTMSFNCWebBrowser* AWb, int ATab) {
    AWb->OnNavigateComplete = [this, ATab](TTMSFNCWebBrowser&,
                                           TTMSFNCCustomWebBrowserNavigateCompleteParams& AP) {
        if (ATab == 1)
            wb_nuvramNavigateComplete(AP.URL);
        else if (ATab == 2)
            wb_nuvrasNavigateComplete(AP.URL);
        else
            wb_nuvraNavigateComplete(AP.URL);
    };
    KopruIsleyicileriniBagla(AWb, ATab);
}

// Binds everything except the completion handler, so a view can be given the bridge and error
// handling without entering the splash sequence. The sender is passed on, so the shared methods
// know which view raised the event.
void Tf_nuvra_webform::KopruIsleyicileriniBagla(TTMSFNCWebBrowser* AWb, int ATab) {
    // Every navigation passes the command dispatcher; posted messages reach it through the intake.
    AWb->OnBeforeNavigate = [this, ATab](TTMSFNCWebBrowser& ASender,
                                         TTMSFNCCustomWebBrowserBeforeNavigateParams& AP) {
        if (ATab == 1)
            wb_nuvramBeforeNavigate(&ASender, AP);
        else if (ATab == 2)
            wb_nuvrasBeforeNavigate(&ASender, AP);
        else
            wb_nuvraBeforeNavigate(&ASender, AP);
    };
    WebKopruMesajBagla(AWb);
    AWb->OnError = [this](TTMSFNCWebBrowser& ASender, TTMSFNCWebBrowserError& AError) {
        WebBrowserOnError(&ASender, AError);
    };
    WebViewProcessFailedBagla(AWb);
}

// ---- completions ----

void Tf_nuvra_webform::wb_nuvramNavigateComplete(const QString& AUrl) {
    // Comes before the splash test below, so the splash completion also silences the watchdog of
    // this tab.
    FOfflineEkranlari.WatchdogSustur(1);
    Sessiz([&] { GezinmeBildir(wb_nuvram, AUrl); });
    FOturum->MesajlasmaYuklendi();
    Sessiz([this] {
        // isHidden is true only when the widget itself was hidden explicitly, whereas isVisible is
        // also false while a parent is not shown. The test therefore acts on TabanRect's own state
        // and not on that of the window.
        if (TabanRect && TabanRect->isHidden())
            TabanRect->setVisible(true);
    });
    TabControlBoyutAyarla(QStringLiteral("NuvramNavCompleteUrl=") + UrlLogFormu(AUrl).left(80));
    // The method works in two phases. The first completion raises the flag, shows the view and,
    // with a sign-in, calls UrlAyarla to open the chat page. The completion of that page then
    // finds the flag up and goes on to the page checks and the environment script.
    if (!FYuklendi) {
        // The first completion is the splash.
        FYuklendi = true;
        WbGorunurlukUygula(QStringLiteral("nuvram-splash"));
        // Without a sign-in the splash stays and no chat page is preloaded. LoginDurumuUygula
        // moves the view on once the state changes.
        if (LoginVarMi()) {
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
        // Leaves before the environment script, which is meant for the chat page and not for the
        // splash.
        return;
    }
    TMatrixLogger::Info(
        QStringLiteral("[OT135-WEBFORM] Sayfa yuklendi (NavigateComplete) - chat.html hazir, JS env inject"));
    Sessiz([&] { SayfaSonrasiKontroller(1, wb_nuvram, AUrl); });
    // Repeated on each later completion, because a newly loaded document starts with a fresh
    // script environment and loses what was injected into the previous one.
    JsCalistir(MesajlasmaOrtamBetigi());
}

void Tf_nuvra_webform::wb_nuvrasNavigateComplete(const QString& AUrl) {
    FOfflineEkranlari.WatchdogSustur(2);
    TMatrixLogger::Info(QStringLiteral("[OT290.8-NUVRAS-NAVCOMP] URL=") + UrlLogFormu(AUrl));
    Sessiz([&] { GezinmeBildir(wb_nuvras, AUrl); });
    Sessiz([this] {
        if (TabanRect && TabanRect->isHidden())
            TabanRect->setVisible(true);
    });
    Sessiz([&] { SayfaSonrasiKontroller(2, wb_nuvras, AUrl); });

    // The first completion only shows the view and starts the sign-on waiter at step 1; the real
    // page is not opened directly from here. Unlike in the messaging view, the page checks above
    // have already run for the splash as well.
    if (!FNuvrasSplashGosterildi) {
        FNuvrasSplashGosterildi = true;
        TMatrixLogger::Info(
            QStringLiteral("[OT317-NUVRAS-NAVCOMP] 1.NavComp (splash hazir) -> SSO bekleyici basliyor"));
        WbGorunurlukUygula(QStringLiteral("nuvras-splash"));
        try {
            FOturum->SsoBekleyiciAdimi(1);
        } catch (const std::exception& e) {
            TMatrixLogger::Error(
                QStringLiteral("[OT317-NUVRAS-NAVCOMP] splash sonrasi SSO bekleyici hata: ") + HataMetni(e));
        }
        return;
    }

    try {
        if (!FNuvrasBosReloadDenendi && !HataEkraniUrluMu(AUrl)) { // not on the program's own pages
            // Raised before the check is called, so an exception or a reload started by it cannot
            // lead to another attempt. A completion on one of the program's own pages does not use
            // up the attempt.
            FNuvrasBosReloadDenendi = true;
            try {
                SosyalBosSayfaKontrolu(AUrl);
            } catch (const std::exception& e) {
                TMatrixLogger::Error(QStringLiteral("[OT394g] bos-body reload guard hata: ") + HataMetni(e));
            }
        }
        WbGorunurlukUygula(QStringLiteral("nuvras-panel"));
        // The hand-over carries tokens: only to the social app's own page on an ecosystem "s." host.
        const TWebAdresi adres = WebAdresiOku(AUrl);
        // All four conditions must hold. An http address fails on the scheme, a host without the
        // leading s. fails on the second test, and a guest page on an otherwise suitable host
        // fails on the last. A failure skips only the hand-over; the rest of the method still
        // runs.
        const bool kendiSayfasi = adres.Sema == QLatin1String("https") &&
                                  adres.Host.startsWith(QLatin1String("s.")) && GizliBilgiAlabilir(AUrl) &&
                                  !MisafirSayfaMi(2, AUrl);
        if (kendiSayfasi)
            FOturum->NuvrasSsoAktar(AUrl);
        // A parameter that was waiting for the page to load. GecikmisParamBetigi turns it into a
        // script, or returns no value when it is not JSON, in which case it is logged and dropped.
        if (!FNuvrasBekleyenParam.isEmpty()) {
            const std::optional<QString> betik = GecikmisParamBetigi(FNuvrasBekleyenParam);
            if (betik) {
                auto canli = FCanli;
                // The script text is copied out because betik is a local and no longer exists when
                // the callback runs 300 ms later.
                const QString metin = *betik;
                platform::Zaman().Gecikmeli(300, [this, canli, metin] {
                    if (*canli && wb_nuvras)
                        Sessiz([&] { wb_nuvras->ExecuteJavaScript(metin); });
                });
            } else {
                TMatrixLogger::Warning(
                    QStringLiteral("[OT290.8-NUVRAS-GOSTER-GEC] parametre JSON degil, atlandi"));
            }
            // Cleared whether or not a script was made, so the next completion neither delivers
            // the same parameter twice nor retries a malformed one.
            FNuvrasBekleyenParam.clear();
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT290.8-NUVRAS-NAVCOMP] hata: ") + HataMetni(e));
    }
}

void Tf_nuvra_webform::wb_nuvraNavigateComplete(const QString& AUrl) {
    // The splash completion loads the token and then opens the real panel. It returns before the
    // watchdog, TabanRect and visibility steps, so for this view those wait for the next
    // completion. Raising the flag first also tells the 800 ms callback that the navigation has
    // been taken care of.
    if (!FNuvraSplashGosterildi) {
        FNuvraSplashGosterildi = true;
        TMatrixLogger::Info(QStringLiteral(
            "[OT646-NUVRA-NAVCOMP] 1.NavComp (splash hazir) -> PellanToken + asil panel Navigate"));
        Sessiz([this] { FOturum->PellanTokenOnYukle(); });
        try {
            NuvraBaslangicUrlAyarla();
        } catch (const std::exception& e) {
            TMatrixLogger::Error(QStringLiteral("[OT646-NUVRA-NAVCOMP] asil panel Navigate hata: ") +
                                 HataMetni(e));
        }
        return;
    }
    FOfflineEkranlari.WatchdogSustur(0);
    TMatrixLogger::Info(QStringLiteral("[OT352-NUVRA-NAVCOMP] URL=") + UrlLogFormu(AUrl));
    Sessiz([&] { GezinmeBildir(wb_nuvra, AUrl); });
    Sessiz([&] { SayfaSonrasiKontroller(0, wb_nuvra, AUrl); });
    KimlikdenEvSunucusuOgren(AUrl);
    try {
        if (TabanRect && TabanRect->isHidden()) {
            TabanRect->setVisible(true);
            TMatrixLogger::Info(QStringLiteral("[OT437b-TABANRECT] ilk NavComp -> TabanRect.Visible=True"));
        }
        WbGorunurlukUygula(QStringLiteral("nuvra-navcomp"));
        TMatrixLogger::Info(QStringLiteral(
            "[OT437-NUVRA-NAVCOMP] Visible=True (Rectangle gizleme YOK - parent zinciri korunur)"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT352-NUVRA-NAVCOMP] Visible set hata: ") + HataMetni(e));
    }
    try {
        // Injected after each real page for the same reason as in the messaging view. A failure is
        // only logged, and the token check below still runs.
        wb_nuvra->ExecuteJavaScript(AnasayfaOrtamBetigi());
        TMatrixLogger::Info(QStringLiteral("[OT393e-NUVRA-INJECT] anasayfa JS env inject (surum=1.2.49)"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT393e-NUVRA-INJECT] hata: ") + HataMetni(e));
    }
    try {
        // Lower-casing makes both tests ignore case, so a path containing /OAuth/ is excluded just
        // like /oauth/. The token pull starts only on an ordinary page and only while no access
        // token is held; a token made of blanks counts as none because it is trimmed.
        const QString kucuk = AUrl.toLower();
        if (!kucuk.contains(QLatin1String("/oauth/")) && !kucuk.contains(QLatin1String("splash")) &&
            MatrixGlobal().PellanAccessToken.trimmed().isEmpty())
            FOturum->TokenPullSigorta();
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT647-TOKEN-PULL] baslatma hata: ") + HataMetni(e));
    }
}

// ---- sign-in state ----

void Tf_nuvra_webform::LoginDurumuUygula() {
    // Brings the messaging and social views into line with the current sign-in state. The home
    // view is left alone, as it opens its page with or without a sign-in. The navigation bar is
    // refreshed first in both cases.
    try {
        Sessiz([this] { NavbarAktifGoster(); });
        if (LoginVarMi()) {
            TMatrixLogger::Info(QStringLiteral("[OT494-DURUM] login VAR -> M/S gercek icerik navigate"));
            Sessiz([this] { SsoArkaPlanAcPellanToken(MatrixGlobal().PellanAccessToken); });
        } else {
            TMatrixLogger::Info(
                QStringLiteral("[OT494-DURUM] login YOK -> M/S splash (gercek icerik preload YOK)"));
            Sessiz([this] {
                // The splash is opened here by address and not with LoadHTML as at start-up. Once
                // the start-up splash has completed, FYuklendi is up, so this page's completion
                // takes the later branch of wb_nuvramNavigateComplete and does not call UrlAyarla.
                if (wb_nuvram)
                    wb_nuvram->Navigate(SplashUrlYap(QStringLiteral("M")));
            });
            // Guarded separately from the messaging view, so that trouble in one does not keep the
            // other from returning to its splash.
            Sessiz([this] {
                if (wb_nuvras)
                    wb_nuvras->Navigate(SplashUrlYap(QStringLiteral("S")));
            });
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT494-DURUM] hata: ") + HataMetni(e));
    }
}

} // namespace nuvra
