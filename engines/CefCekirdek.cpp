#include "engines/CefCekirdek.h"

#include "base/HataKorumasi.h"
#include "base/UrlLogFormu.h"
#include "engines/CefProtokol.h"
#include "engines/MotorSecimi.h"
#include "engines/u_nuvra_web_cef.h"
#include "engines/u_nuvrax_web_motor.h"
#include "engines/VarsayilanMotorBetigi.h"
#include "engines/WebBrowser.h"
#include "engines/WebProfili.h"
#include "engines/WebSayfasi.h"

#include <QApplication>
#include <QResizeEvent>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineView>
#include <QWidget>

#include <algorithm>
#include <exception>

namespace nuvra {

namespace {

std::vector<TNuvraCefCekirdek*>& Liste() {
    static std::vector<TNuvraCefCekirdek*> liste;
    return liste;
}

// Every step the core runs catches its own exceptions: one log line, and the core carries on.
template <typename F> void AdimKorumali(const QString& AMetin, F&& AIs) {
    nuvra::Korumali(std::forward<F>(AIs), [&AMetin](const QString& AHata) { CefLogYaz(AMetin + AHata); });
}

// The container: a child widget of the control that holds the browser's view. It hands its size changes and
// the focus it receives to the core, and draws no background of its own (the control's colour shows until
// the page has painted). It is no native window: the web view draws through the top-level window's own
// GL composition, and a native child (which also makes its ancestors native) takes it out of that, so the
// page never shows on an X11 display.
class TNuvraCefKap : public QWidget {
public:
    explicit TNuvraCefKap(QWidget* AParent) : QWidget(AParent) {
        setObjectName(QStringLiteral("NuvraCefKap"));
        setWindowTitle(QStringLiteral("NuvraCEF"));
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setCursor(Qt::ArrowCursor);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        setPalette(p);
        setFocusPolicy(Qt::StrongFocus);
    }

    std::function<void()> OnBoyut;
    std::function<void()> OnOdak;

protected:
    void resizeEvent(QResizeEvent* AEvent) override {
        QWidget::resizeEvent(AEvent);
        if (OnBoyut)
            OnBoyut();
    }
    void focusInEvent(QFocusEvent* AEvent) override {
        QWidget::focusInEvent(AEvent);
        if (OnOdak)
            OnOdak();
    }
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

TNuvraCefCekirdek::TNuvraCefCekirdek(TTMSFNCWebBrowser& ADenetim)
    : FDenetim(&ADenetim), FGizli(CefYeniGizli()) {
    FDeneme.SetInterval(kBaglamBeklemeMs);
    FDeneme.SetOnTimer([this] {
        AdimKorumali(QStringLiteral("tarayici olusturma hatasi: "), [this] { OlusturmaDenemesi(); });
    });
    FSinir.SetInterval(kSinirYoklamaMs);
    FSinir.SetOnTimer(
        [this] { AdimKorumali(QStringLiteral("betik siniri hatasi: "), [this] { SinirYokla(); }); });
    Liste().push_back(this);
}

TNuvraCefCekirdek::~TNuvraCefCekirdek() {
    *FCanli = false;
    std::erase(Liste(), this);
}

const std::vector<TNuvraCefCekirdek*>& TNuvraCefCekirdek::Cekirdekler() {
    return Liste();
}

void TNuvraCefCekirdek::Kuyrukla(const char* AAd, std::function<void()> AIs, bool AKapanirken) {
    platform::Zaman().AnaKuyruk(
        [this, canli = FCanli, ad = QString::fromLatin1(AAd), AKapanirken, is = std::move(AIs)] {
            if (!*canli || (FKapaniyor && !AKapanirken))
                return;
            AdimKorumali(ad + QStringLiteral(" hatasi: "), is);
        });
}

// ---- the container and the browser

bool TNuvraCefCekirdek::Olustur() {
    if (FKapHwnd || FKapaniyor || !FDenetim)
        return !FKapHwnd.isNull();
    // The container lives in the control, which must sit on a form.
    if (FDenetim->window() == FDenetim.data()) {
        CefLogYaz(QStringLiteral("ebeveyn pencere yok (form henuz yok) - sonra denenecek"));
        return false;
    }
    auto* kap = new TNuvraCefKap(FDenetim);
    kap->setGeometry(0, 0, 10, 10);
    kap->OnBoyut = [this] {
        if (FYaratildi && FKrom.Gorunum && FKapHwnd)
            FKrom.Gorunum->setGeometry(FKapHwnd->rect());
    };
    kap->OnOdak = [this] { OdakVer(); };
    kap->show();
    FKapHwnd = kap;
    UpdateBounds();
    OlusturmaDenemesi();
    return true;
}

void TNuvraCefCekirdek::OlusturmaDenemesi() {
    if (FKapaniyor || FIstendi || !FKapHwnd) {
        FDeneme.SetEnabled(false);
        return;
    }
    // Qt WebEngine's context comes up with the application object, after the Chromium start.
    if (!CefSurecDurumu().Basladi || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        FDeneme.SetInterval(kBaglamBeklemeMs);
        FDeneme.SetEnabled(true);
        return;
    }
    FDeneme.SetEnabled(false);
    FEkBilgi = QVariantMap{{QString::fromLatin1(kCefKopruAnahtari), true}};
    if (!TarayiciIste()) {
        CefLogYaz(QStringLiteral("CreateBrowser basarisiz - yeniden denenecek"));
        FDeneme.SetInterval(kRetBeklemeMs);
        FDeneme.SetEnabled(true);
        return;
    }
    FIstendi = true;
}

bool TNuvraCefCekirdek::TarayiciIste() {
    QWebEngineProfile* profil = CefWebProfili();
    if (!profil)
        return false;
    FBaglam = std::make_unique<QObject>();
    auto* gorunum = new QWebEngineView(FKapHwnd);
    auto* sayfa = new TNuvraWebSayfasi(profil, gorunum);
    // Until the first page has painted, and under a page without a background of its own, the view shows
    // the control's colour, not the engine's white.
    if (FDenetim)
        sayfa->setBackgroundColor(FDenetim->Color());
    FKrom.Gorunum = gorunum;
    FKrom.Sayfa = sayfa;
    auto canli = FCanli;
    sayfa->OnKabul = [this, canli](const QUrl& AUrl, QWebEnginePage::NavigationType, bool AAnaCerceve) {
        bool kabul = false;
        if (*canli)
            AdimKorumali(QStringLiteral("BeforeBrowse hatasi: "),
                         [&] { kabul = GezinmeIstegi(AUrl, AAnaCerceve); });
        return kabul;
    };
    sayfa->OnKonsol = [this, canli](QWebEnginePage::JavaScriptConsoleMessageLevel, const QString& AMesaj) {
        if (!*canli)
            return CefKonsolSatiriOku(AMesaj).Tur != TCefSatirTuru::Degil;
        bool alindi = false;
        AdimKorumali(QStringLiteral("ConsoleMessage hatasi: "), [&] { alindi = KonsolSatiri(AMesaj); });
        // A bridge line goes nowhere else, even when reading it failed.
        return alindi || CefKonsolSatiriOku(AMesaj).Tur != TCefSatirTuru::Degil;
    };
    gorunum->setPage(sayfa);
    gorunum->setContextMenuPolicy(FBagMenu ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    gorunum->setGeometry(FKapHwnd->rect());

    const TMotorKanali kanal = MotorKanaliniKur(sayfa, false, QString::fromLatin1(kCefLogOneki));
    kanal.Ic->OnKopru = [this, canli](const QString& AUrl, const QString& ACerceve) {
        if (*canli)
            AdimKorumali(QStringLiteral("kopru hatasi: "), [&] { SayfadaKopru(AUrl, ACerceve); });
    };
    // Asked while the page waits for its call: decided at once, as the default engine does.
    kanal.Ic->OnHostIzni = [this, canli](const QString& ANesne, const QString& AUye,
                                         const QString& ACerceve) {
        bool izin = false;
        if (*canli && !FKapaniyor && FDenetim)
            AdimKorumali(QStringLiteral("KopruNesnesiCagrisi hatasi: "),
                         [&] { izin = KopruNesnesiCagrisiIzni(*FDenetim, ANesne, AUye, ACerceve); });
        return izin;
    };
    FKanal = kanal.Kanal;
    for (const auto& [ad, nesne] : FKopruler)
        if (nesne)
            FKanal->registerObject(ad, nesne);
    SayfaBetigiEkle(sayfa, QStringLiteral("nuvra-cef-sonuc"), QWebEngineScript::MainWorld,
                    CefSonucGondericisi());
    // The sub-process program injects the shim into the browsers marked for it. Their posted messages come
    // through the engine's world, with the sending frame; pages without the shim have no bridge.
    if (FEkBilgi.contains(QString::fromLatin1(kCefKopruAnahtari)) &&
        !CefSurecDurumu().AltSurecProgrami.isEmpty()) {
        SayfaBetigiEkle(sayfa, QStringLiteral("nuvra-cef-kopru"), QWebEngineScript::MainWorld,
                        CefKopruSimi());
        kanal.Ic->OnMesaj = [this, canli](const QString& AJson, const QString& ACerceve) {
            if (*canli && !FKapaniyor)
                Kuyrukla("WebMessage", [this, AJson, ACerceve] { MesajVer(AJson, ACerceve); });
        };
    }

    QObject::connect(sayfa, &QWebEnginePage::loadingChanged, FBaglam.get(),
                     [this](const QWebEngineLoadingInfo& AInfo) {
                         AdimKorumali(QStringLiteral("LoadEnd hatasi: "), [&] { YuklemeDegisti(AInfo); });
                     });
    // Which process draws which view, to match a crash (or a process seen in the system) to its view.
    sayfa->OnRenderSureci = [this, canli](qint64 APid) {
        if (!*canli)
            return;
        CefLogYaz(QStringLiteral("render sureci pid=") + QString::number(APid) + QStringLiteral(" (") +
                  (FDenetim ? FDenetim->objectName() : QString()) + QLatin1Char(')'));
        if (FDenetim)
            FDenetim->DoRenderSureciDegisti();
    };
    QObject::connect(sayfa, &QWebEnginePage::renderProcessTerminated, FBaglam.get(),
                     [this](QWebEnginePage::RenderProcessTerminationStatus ADurum, int AKod) {
                         AdimKorumali(QStringLiteral("RenderProcessTerminated hatasi: "),
                                      [&] { RenderSureciBitti(static_cast<int>(ADurum), AKod); });
                     });
    QObject::connect(sayfa, &QWebEnginePage::newWindowRequested, FBaglam.get(),
                     [this](QWebEngineNewWindowRequest& AIstek) {
                         AdimKorumali(QStringLiteral("BeforePopup hatasi: "), [&] { AcilirPencere(AIstek); });
                     });
    // The browser's default URL.
    if (!FBekleyenUrl.isEmpty())
        Yukle(FBekleyenUrl);
    gorunum->show();
    // Chromium reports the browser created from its own event, never from inside the request.
    Kuyrukla(
        "AfterCreated", [this] { TarayiciYaratildi(); }, true);
    return true;
}

void TNuvraCefCekirdek::TarayiciYaratildi() {
    FYaratildi = true;
    if (FKapaniyor) {
        ZorlaKapat();
        return;
    }
    if (FKrom.Gorunum && FKapHwnd)
        FKrom.Gorunum->setGeometry(FKapHwnd->rect());
    UpdateVisible();
    CefLogYaz(
        QStringLiteral("tarayici hazir (CEF ") +
        (TMotorSecimOrtami::Platform().NuvraXSistemi() ? QStringLiteral("yazilim") : QStringLiteral("GPU")) +
        QStringLiteral(")"));
    if (FHtmlBekliyor) {
        const QString html = FBekleyenHtml;
        FHtmlBekliyor = false;
        FBekleyenHtml.clear();
        HtmlYukleAsil(html);
    } else if (!FBekleyenUrl.isEmpty() && KromUrlu().compare(FBekleyenUrl, Qt::CaseInsensitive) != 0) {
        Yukle(FBekleyenUrl);
    }
    FBekleyenUrl.clear();
    if (!FIlkHazir) {
        FIlkHazir = true;
        if (FDenetim)
            AdimKorumali(QStringLiteral("Initialized: "), [this] { FDenetim->DoInitialized(); });
    }
}

QString TNuvraCefCekirdek::KromUrlu() const {
    if (!FKrom.Sayfa)
        return {};
    // Right after a load was asked for, only the requested URL names it.
    QUrl url = FKrom.Sayfa->url();
    if (url.isEmpty())
        url = FKrom.Sayfa->requestedUrl();
    return url.toString(QUrl::FullyEncoded);
}

void TNuvraCefCekirdek::Yukle(const QString& AUrl) {
    if (!FKrom.Sayfa)
        return;
    const QUrl url(AUrl);
    if (!url.isValid() || url.isEmpty()) {
        CefLogYaz(QStringLiteral("gecersiz URL, yuklenmedi: ") + UrlLogFormu(AUrl));
        return;
    }
    ++FYuklemeSayaci;
    FKrom.Sayfa->load(url);
}

void TNuvraCefCekirdek::HtmlYukleAsil(const QString& AHtml) {
    if (!FKrom.Sayfa)
        return;
    ++FYuklemeSayaci;
    // No base URL: the document is a data: URL of type text/html.
    FKrom.Sayfa->setHtml(AHtml, QUrl());
}

// ---- operations

void TNuvraCefCekirdek::Git(const QString& AUrl) {
    FUrl = AUrl;
    FHtmlBekliyor = false;
    FBekleyenHtml.clear();
    if (!FYaratildi || FKapaniyor) {
        FBekleyenUrl = AUrl;
        return;
    }
    Yukle(AUrl);
}

void TNuvraCefCekirdek::HtmlYukle(const QString& AHtml) {
    if (FYaratildi && !FKapaniyor) {
        HtmlYukleAsil(AHtml);
        return;
    }
    FBekleyenHtml = AHtml;
    FHtmlBekliyor = true;
}

void TNuvraCefCekirdek::KopruEkle(const QString& AAd, QObject* AObject) {
    auto it = FKopruler.find(AAd);
    if (it != FKopruler.end() && FKanal && it->second)
        FKanal->deregisterObject(it->second);
    FKopruler[AAd] = AObject;
    if (FKanal)
        FKanal->registerObject(AAd, AObject);
}

void TNuvraCefCekirdek::KopruKaldir(const QString& AAd) {
    auto it = FKopruler.find(AAd);
    if (it == FKopruler.end())
        return;
    if (FKanal && it->second)
        FKanal->deregisterObject(it->second);
    FKopruler.erase(it);
}

void TNuvraCefCekirdek::UpdateBounds() {
    if (!FKapHwnd || !FDenetim)
        return;
    // Qt places child widgets in the control's own logical coordinates and scales them itself.
    const QRect r = FDenetim->rect();
    FKapHwnd->setGeometry(0, 0, std::max(1, r.width()), std::max(1, r.height()));
    FKapHwnd->update();
}

void TNuvraCefCekirdek::UpdateVisible() {
    if (!FKapHwnd)
        return;
    // isVisible: the control and every parent up to its window are shown. The view tells Chromium itself
    // when it is shown or hidden.
    const bool gorunur = FDenetim && FDenetim->isVisible();
    FKapHwnd->setVisible(gorunur);
}

void TNuvraCefCekirdek::UpdateEnabled() {
    if (FKapHwnd && FDenetim)
        FKapHwnd->setEnabled(FDenetim->isEnabled());
}

void TNuvraCefCekirdek::OdakVer() {
    if (FYaratildi && !FKapaniyor && FKrom.Gorunum)
        FKrom.Gorunum->setFocus();
}

void TNuvraCefCekirdek::OdakBirak() {
    if (FYaratildi && !FKapaniyor && FKrom.Gorunum)
        FKrom.Gorunum->clearFocus();
}

void TNuvraCefCekirdek::KromEylemi(QWebEnginePage::WebAction AEylem) {
    if (FYaratildi && !FKapaniyor && FKrom.Sayfa)
        FKrom.Sayfa->triggerAction(AEylem);
}

bool TNuvraCefCekirdek::GeriGidebilir() const {
    return FYaratildi && FKrom.Sayfa && FKrom.Sayfa->history()->canGoBack();
}

bool TNuvraCefCekirdek::IleriGidebilir() const {
    return FYaratildi && FKrom.Sayfa && FKrom.Sayfa->history()->canGoForward();
}

void TNuvraCefCekirdek::SetBagMenu(bool AValue) {
    FBagMenu = AValue;
    if (FKrom.Gorunum)
        FKrom.Gorunum->setContextMenuPolicy(AValue ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

QWidget* TNuvraCefCekirdek::Kap() const {
    return FKapHwnd.data();
}

QWebEngineView* TNuvraCefCekirdek::Gorunum() const {
    return FKrom.Gorunum.data();
}

QWebEnginePage* TNuvraCefCekirdek::Sayfa() const {
    return FKrom.Sayfa.data();
}

// ---- Chromium's events, decided at once

bool TNuvraCefCekirdek::GezinmeIstegi(const QUrl& AUrl, bool AAnaCerceve) {
    if (FKapaniyor)
        return true;
    // The source is the document shown now (committed), never a navigation accepted before this one.
    const QString gosterilen = GosterilenBelgeUrl(FKrom.Sayfa);
    const TGezinmeOnKarari on =
        GezinmeOnKarari(AUrl, AAnaCerceve, QString::fromLatin1(kCefLogOneki), gosterilen, FHataSayfasi);
    if (on.Karar != TGezinmeOnKarari::AnaCerceve)
        return on.Karar == TGezinmeOnKarari::Izin;
    const QString url = on.Url;
    const bool kopru = on.Kopru;
    Kuyrukla("BeforeNavigate", [this, url, kopru, gosterilen] { GezinmeBasladi(url, kopru, gosterilen); });
    // Bridge URLs never load, whoever asked and whatever the shell answers.
    return !kopru;
}

bool TNuvraCefCekirdek::KonsolSatiri(const QString& AMesaj) {
    const TCefKonsolSatiri satir = CefKonsolSatiriOku(AMesaj);
    if (satir.Tur == TCefSatirTuru::Degil)
        return false;
    if (FKapaniyor)
        return true;
    if (satir.Tur == TCefSatirTuru::Mesaj) {
        // Not from the shim, which posts its messages through the engine's world: some page script wrote
        // it, from a frame nobody can name.
        if (!FSahteMesajYazildi) {
            FSahteMesajYazildi = true;
            CefLogYaz(
                QStringLiteral("konsoldan kopru mesaji satiri yok sayildi - gonderen cerceve bilinmiyor"));
        }
    } else if (satir.Tur == TCefSatirTuru::Sonuc) {
        if (satir.Gizli != FGizli) {
            // Not the wrapper's: a page wrote a line that looks like the answer of one of our scripts.
            if (!FSahteSonucYazildi) {
                FSahteSonucYazildi = true;
                CefLogYaz(QStringLiteral("gizlisi tutmayan betik sonucu satiri yok sayildi"));
            }
            return true;
        }
        Kuyrukla("JS sonuc", [this, no = satir.No, metin = satir.Yuk] { SonucVer(no, metin); });
    }
    return true;
}

void TNuvraCefCekirdek::YuklemeDegisti(const QWebEngineLoadingInfo& AInfo) {
    if (FKapaniyor || AInfo.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    const QString url = AInfo.url().toString(QUrl::FullyEncoded);
    const int kod = AInfo.errorCode();
    // An HTTP error status still brings a document, as a load end does under Chromium.
    if (AInfo.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
        (AInfo.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
         AInfo.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)) {
        FHataSayfasi = false;
        Kuyrukla("LoadEnd", [this, url] { YuklemeBitti(url); });
        return;
    }
    // A failure with no error at all is a load the render process's death cut off, not a network error.
    if (AInfo.status() == QWebEngineLoadingInfo::LoadStoppedStatus || kod == kIptalEdilenYukleme ||
        (kod == 0 && AInfo.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain)) {
        Kuyrukla("LoadEnd", [this] { YuklemeKesildi(); });
        return;
    }
    FHataSayfasi = MotorHataSayfasiBirakir(AInfo);
    CefLogYaz(QStringLiteral("yukleme hatasi %d %s: %s"), {kod, AInfo.errorString(), UrlLogFormu(url)});
    Kuyrukla("LoadError", [this, url, kod] { YuklemeHatasi(url, kod); });
}

void TNuvraCefCekirdek::RenderSureciBitti(int ADurum, int AKod) {
    if (FKapaniyor)
        return;
    CefLogYaz(QStringLiteral("render sureci bitti: durum=%d kod=%d"), {ADurum, AKod});
    Kuyrukla("ProcessFailed", [this] { RenderSureciKayip(); });
}

void TNuvraCefCekirdek::AcilirPencere(QWebEngineNewWindowRequest& AIstek) {
    // Never opened: a request nobody takes leaves no window behind.
    const QString url = AIstek.requestedUrl().toString(QUrl::FullyEncoded);
    if (FKapaniyor || !AcilirPencereGezinmesiMi(AIstek.requestedUrl(), QString::fromLatin1(kCefLogOneki)))
        return;
    Kuyrukla("BeforePopup", [this, url] { AcilirPencereIstendi(url); });
}

void TNuvraCefCekirdek::SayfadaKopru(const QString& AUrl, const QString& ACerceve) {
    if (FKapaniyor || !KopruUrlMu(AUrl))
        return;
    Kuyrukla("BeforeNavigate", [this, AUrl, ACerceve] { KopruBildir(AUrl, ACerceve); });
}

// ---- ... and on the main thread

void TNuvraCefCekirdek::GezinmeBasladi(const QString& AUrl, bool AKopru, const QString& AGosterilen) {
    // Before the first document the stored URL is all there is.
    const QString gosterilen = AGosterilen.isEmpty() ? FUrl : AGosterilen;
    if (!AKopru) {
        FBelgeHazir = false;
        ++FNesil;
        FUrl = AUrl;
    }
    if (!FDenetim)
        return;
    TTMSFNCCustomWebBrowserBeforeNavigateParams p;
    p.URL = AUrl;
    p.Cancel = false;
    p.KaynakCerceve = gosterilen;
    const std::uint64_t yuklemeler = FYuklemeSayaci;
    auto canli = FCanli;
    AdimKorumali(QStringLiteral("BeforeNavigate hatasi: "), [&] { FDenetim->DoBeforeNavigate(p); });
    if (!*canli || !p.Cancel || AKopru || !FYaratildi || FKapaniyor)
        return;
    CefLogYaz(QStringLiteral("Nuvra gezinmeyi iptal etti -> StopLoad: ") + UrlLogFormu(AUrl).left(160));
    // A handler that loaded something in its place has already replaced the navigation; stopping now would
    // stop its own load.
    if (FYuklemeSayaci == yuklemeler && FKrom.Sayfa) {
        FKrom.Sayfa->triggerAction(QWebEnginePage::Stop);
        // The document shown stays: the URL (and every rule that asks for it) names it, not the refused one.
        FUrl = gosterilen;
    }
}

bool TNuvraCefCekirdek::BelgeyeGec(bool AEskileriBitir) {
    FBelgeHazir = true;
    FBelgeVar = true;
    auto canli = FCanli;
    if (AEskileriBitir) {
        // Scripts of an earlier document that never answered will not answer any more.
        std::vector<int> eskiler;
        for (const auto& [no, betik] : FSonuc)
            if (betik.Nesil < FNesil)
                eskiler.push_back(no);
        for (int no : eskiler) {
            SonucVer(no, QStringLiteral("null"));
            if (!*canli || FKapaniyor)
                return false;
        }
    }
    std::deque<TNuvraCefBetik> bekleyen;
    bekleyen.swap(FBekleyen);
    for (TNuvraCefBetik& betik : bekleyen) {
        BetikGonder(std::move(betik));
        if (!*canli || FKapaniyor)
            return false;
    }
    return true;
}

void TNuvraCefCekirdek::YuklemeBitti(const QString& AUrl) {
    FUrl = AUrl;
    if (!BelgeyeGec(true) || !FDenetim)
        return;
    TTMSFNCCustomWebBrowserNavigateCompleteParams p;
    p.URL = AUrl;
    p.Success = true;
    p.ErrorCode = 0;
    auto canli = FCanli;
    AdimKorumali(QStringLiteral("NavigateComplete hatasi: "), [&] {
        FDenetim->DoNavigateComplete(p);
        if (*canli && !FKapaniyor && FDenetim)
            FDenetim->DoDocumentComplete();
    });
}

void TNuvraCefCekirdek::YuklemeKesildi() {
    // Not reported. When nothing else is loading, the document that was shown stays: the URL (and every
    // rule that asks for it) names it again, not the navigation that was stopped or aborted, and scripts
    // that waited for the load run there rather than wait for a load end that is not coming. Their results
    // may still come from it.
    if (FBelgeVar && FYaratildi && FKrom.Sayfa && !FKrom.Sayfa->isLoading()) {
        if (const QString gosterilen = GosterilenBelgeUrl(FKrom.Sayfa); !gosterilen.isEmpty())
            FUrl = gosterilen;
        BelgeyeGec(false);
    }
}

void TNuvraCefCekirdek::YuklemeHatasi(const QString& AUrl, int AKod) {
    // Chromium shows its error page in the failed document's place: that page takes the scripts, so the
    // view does not stop answering scripts until something else loads.
    if (!BelgeyeGec(true) || !FDenetim)
        return;
    TTMSFNCCustomWebBrowserNavigateCompleteParams p;
    p.URL = AUrl;
    p.Success = false;
    p.ErrorCode = AKod;
    AdimKorumali(QStringLiteral("NavigateComplete(hata) isleyici: "),
                 [&] { FDenetim->DoNavigateComplete(p); });
}

void TNuvraCefCekirdek::RenderSureciKayip() {
    // The dead document answers no script any more; new ones wait for the next document.
    FBelgeHazir = false;
    auto canli = FCanli;
    std::vector<int> kayip;
    for (const auto& [no, betik] : FSonuc)
        kayip.push_back(no);
    for (int no : kayip) {
        SonucVer(no, QString());
        if (!*canli || FKapaniyor)
            return;
    }
    if (!FDenetim)
        return;
    TTMSFNCWebBrowserProcessFailedParams p;
    p.ProcessFailedKind = TTMSFNCWebBrowserProcessFailedKind::pfkRenderProcessExited;
    AdimKorumali(QStringLiteral("ProcessFailed hatasi: "), [&] { FDenetim->DoProcessFailed(p); });
}

void TNuvraCefCekirdek::MesajVer(const QString& AYuk, const QString& ACerceve) {
    if (!FDenetim)
        return;
    TTMSFNCWebBrowserWebMessageReceivedParams p;
    p.Source = FUrl;
    p.WebMessageAsJSON = AYuk;
    p.KaynakCerceve = ACerceve;
    AdimKorumali(QStringLiteral("kopru mesaji isleme hatasi: "), [&] { FDenetim->DoWebMessageReceived(p); });
}

void TNuvraCefCekirdek::SonucVer(int ANo, const QString& AMetin) {
    auto it = FSonuc.find(ANo);
    if (it == FSonuc.end())
        return;
    TNuvraCefBetik betik = std::move(it->second);
    FSonuc.erase(it);
    if (FSonuc.empty())
        FSinir.SetEnabled(false);
    BetikSonucu(betik, AMetin);
}

void TNuvraCefCekirdek::SinirYokla() {
    const std::uint32_t simdi = platform::Zaman().Tick32();
    std::vector<int> gecenler;
    for (const auto& [no, betik] : FSonuc)
        if (simdi - betik.Gonderim >= kBetikSiniriMs)
            gecenler.push_back(no);
    auto canli = FCanli;
    for (int no : gecenler) {
        if (!FSonuc.count(no))
            continue;
        CefLogYaz(QStringLiteral("betik sonucu gelmedi - bos sonucla tamamlandi"));
        SonucVer(no, QString());
        if (!*canli || FKapaniyor)
            return;
    }
    if (FSonuc.empty())
        FSinir.SetEnabled(false);
}

void TNuvraCefCekirdek::BetikSonucu(TNuvraCefBetik& ABetik, const QString& AMetin) {
    auto canli = FCanli;
    if (ABetik.Tamam)
        AdimKorumali(QStringLiteral("JS sonuc isleyici: "), [&] { ABetik.Tamam(AMetin); });
    if (*canli && ABetik.GeriCagri)
        Sessiz([&] { ABetik.GeriCagri(); });
}

void TNuvraCefCekirdek::AcilirPencereIstendi(const QString& AUrl) {
    if (!FDenetim)
        return;
    TTMSFNCCustomWebBrowserBeforeNavigateParams p;
    p.URL = AUrl;
    p.Cancel = false;
    p.KaynakCerceve = FUrl;
    auto canli = FCanli;
    Sessiz([&] { FDenetim->DoBeforeNavigate(p); });
    if (*canli && !p.Cancel && FYaratildi && !FKapaniyor)
        Yukle(AUrl);
}

void TNuvraCefCekirdek::KopruBildir(const QString& AUrl, const QString& ACerceve) {
    if (!FDenetim)
        return;
    // Reported as the navigation the page tried; it has been cancelled in the page whatever the answer.
    TTMSFNCCustomWebBrowserBeforeNavigateParams p;
    p.URL = AUrl;
    p.Cancel = false;
    p.KaynakCerceve = ACerceve;
    AdimKorumali(QStringLiteral("BeforeNavigate hatasi: "), [&] { FDenetim->DoBeforeNavigate(p); });
}

// ---- scripts

void TNuvraCefCekirdek::BetikCalistir(const QString& ABetik, TTMSFNCWebBrowserJavaScriptCompleteEvent ATamam,
                                      TScriptZincirOlayi AGeriCagri) {
    TNuvraCefBetik betik{ABetik, std::move(ATamam), std::move(AGeriCagri), 0};
    if (FKapaniyor) {
        BetikSonucu(betik, QString());
        return;
    }
    if (FYaratildi && FBelgeHazir) {
        BetikGonder(std::move(betik));
        return;
    }
    FBekleyen.push_back(std::move(betik));
}

void TNuvraCefCekirdek::BetikGonder(TNuvraCefBetik ABetik) {
    if (!FKrom.Sayfa) {
        // The browser went away under the core: nothing can run the script.
        BetikSonucu(ABetik, QString());
        return;
    }
    if (!ABetik.Tamam) {
        FKrom.Sayfa->runJavaScript(ABetik.Betik, QWebEngineScript::MainWorld);
        if (ABetik.GeriCagri)
            Sessiz([&] { ABetik.GeriCagri(); });
        return;
    }
    const int no = ++FSonrakiNo;
    ABetik.Nesil = FNesil;
    ABetik.Gonderim = platform::Zaman().Tick32();
    const QString metin = CefBetikSarmalayici(ABetik.Betik, no, FGizli);
    FSonuc.emplace(no, std::move(ABetik));
    FSinir.SetEnabled(true);
    FKrom.Sayfa->runJavaScript(metin, QWebEngineScript::MainWorld);
}

// ---- closing

void TNuvraCefCekirdek::Kapat() {
    if (FKapaniyor)
        return;
    FKapaniyor = true;
    FDenetim.clear();
    FBekleyen.clear();
    FSonuc.clear();
    FDeneme.SetEnabled(false);
    FSinir.SetEnabled(false);
    if (FYaratildi)
        ZorlaKapat();
    else if (!FIstendi)
        Serbest();
    // Requested and not created yet: the browser is closed as soon as Chromium reports it created.
}

void TNuvraCefCekirdek::ZorlaKapat() {
    // Nothing the browser does reaches the core any more.
    FBaglam.reset();
    if (FKrom.Sayfa) {
        FKrom.Sayfa->OnKabul = nullptr;
        FKrom.Sayfa->OnKonsol = [](QWebEnginePage::JavaScriptConsoleMessageLevel, const QString& AMesaj) {
            return CefKonsolSatiriOku(AMesaj).Tur != TCefSatirTuru::Degil;
        };
        FKrom.Sayfa->triggerAction(QWebEnginePage::Stop);
    }
    if (FKrom.Gorunum)
        FKrom.Gorunum->hide();
    if (!QCoreApplication::instance()) {
        Serbest();
        return;
    }
    // Chromium reports the browser closed from its own event.
    Kuyrukla(
        "BeforeClose", [this] { Serbest(); }, true);
}

void TNuvraCefCekirdek::Serbest() {
    FDeneme.SetEnabled(false);
    FSinir.SetEnabled(false);
    FBaglam.reset();
    if (auto* kap = static_cast<TNuvraCefKap*>(FKapHwnd.data())) {
        kap->OnBoyut = nullptr;
        kap->OnOdak = nullptr;
    }
    // The view and its page go with the container; a control already destroyed has taken them with it.
    delete FKapHwnd.data();
    FBekleyen.clear();
    FSonuc.clear();
    delete this;
}

} // namespace nuvra
