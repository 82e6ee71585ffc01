#pragma once
// What the program's Qt WebEngine engines (the default engine and the Chromium engine) share about a page:
// the page class through which an engine hears navigation requests and console lines, the engine's own
// channel object, and the installation of the engine's page side (the channel, bound to the engine's own
// script world, and the injected scripts of VarsayilanMotorBetigi.h that catch bridge URLs Chromium
// cannot hand over).
//
// Thread rules: main thread only.

#include <QObject>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <functional>

class QWebEngineLoadingInfo;

class QWebChannel;

namespace nuvra {

class TTMSFNCWebBrowser;

// The script world of the engines' own injected script and of their web channel; page scripts live in the
// main world and cannot reach it.
inline constexpr quint32 kMotorDunyasi = QWebEngineScript::ApplicationWorld;

class TNuvraWebSayfasi : public QWebEnginePage {
    Q_OBJECT
public:
    using TKabulIsleyici = std::function<bool(const QUrl& AUrl, NavigationType AType, bool AAnaCerceve)>;
    // True when the line was the engine's own: it then goes nowhere else.
    using TKonsolIsleyici = std::function<bool(JavaScriptConsoleMessageLevel ADuzey, const QString& AMesaj)>;

    TNuvraWebSayfasi(QWebEngineProfile* AProfil, QObject* AParent);
    ~TNuvraWebSayfasi() override;

    // Decides every navigation request; without a handler (the engine is down) nothing more loads.
    TKabulIsleyici OnKabul;
    // Sees every console line of every frame first; lines it does not take go to Qt's "js" log category as
    // usual.
    TKonsolIsleyici OnKonsol;
    // Told the pid of each render process that draws this page, once per process: a new process after a
    // crash is seen at the latest when its first load ends.
    std::function<void(qint64 APid)> OnRenderSureci;

protected:
    bool acceptNavigationRequest(const QUrl& AUrl, NavigationType AType, bool AAnaCerceve) override {
        return OnKabul ? OnKabul(AUrl, AType, AAnaCerceve) : false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel ADuzey, const QString& AMesaj, int ASatir,
                                  const QString& AKaynak) override {
        if (OnKonsol && OnKonsol(ADuzey, AMesaj))
            return;
        QWebEnginePage::javaScriptConsoleMessage(ADuzey, AMesaj, ASatir, AKaynak);
    }

private:
    void RenderSureciniBildir();
    qint64 FBildirilenPid = 0;
    QMetaObject::Connection FPidBaglantisi, FYuklemeBaglantisi;
};

// Published on the page's web channel under kVarsayilanIcNesneAdi. The channel is bound to the engine's own
// script world, so only the engine's injected script calls these methods: ACerceve is the sending frame as
// that script determined it (the main frame's URL, or a sub-frame's origin as the browser vouched for it).
class TNuvraIcKanal : public QObject {
    Q_OBJECT
public:
    using TIsleyici = std::function<void(const QString& ADeger, const QString& ACerceve)>;
    using TIzinIsleyici =
        std::function<bool(const QString& ANesne, const QString& AUye, const QString& ACerceve)>;

    using QObject::QObject;

    TIsleyici OnMesaj;
    TIsleyici OnKopru;
    // Asked before every host-object call the main frame makes; without a handler no call is made.
    TIzinIsleyici OnHostIzni;

    Q_INVOKABLE void mesaj(const QString& AJson, const QString& ACerceve) {
        if (OnMesaj)
            OnMesaj(AJson, ACerceve);
    }
    Q_INVOKABLE void kopru(const QString& AUrl, const QString& ACerceve) {
        if (OnKopru)
            OnKopru(AUrl, ACerceve);
    }
    // ACerceve: the main frame's location when the call was made.
    Q_INVOKABLE bool hostIzni(const QString& ANesne, const QString& AUye, const QString& ACerceve) {
        return OnHostIzni && OnHostIzni(ANesne, AUye, ACerceve);
    }
};

// Chromium's ERR_ABORTED: a load replaced or stopped (or one that brought no document), never reported.
inline constexpr int kIptalEdilenYukleme = -3;

// How both engines take a navigation request before the main frame's own rules.
struct TGezinmeOnKarari {
    enum TKarar {
        Reddet,    // not loaded, nothing told
        Izin,      // loaded, nothing told
        AnaCerceve // a main-frame navigation: the engine decides
    };
    TKarar Karar = Reddet;
    QString Url; // the request's URL, fully encoded
    bool Kopru = false;
};
// A URL Qt cannot hand over ("qzbridge://..." among them) arrives empty: the engine's injected script reports
// those itself, and loading nothing in their place keeps the page as it is. A sub-frame's ordinary navigation
// loads untold. A sub-frame's bridge URL that got past the injected script (an iframe written in markup, a
// link or form aimed at another frame) is refused with one log line starting with ALogOneki: which frame
// asked for it cannot be known, so it is no command.
// A bridge URL counts only when the main frame's own document started the navigation. A web document's own
// are all caught in the page (its navigate events), so one that reaches the engine as a main-frame request
// while AGosterilenBelge (the document shown, GosterilenBelgeUrl) is an http or https document came from a
// sub-frame, a redirect or the engine: it is refused with one log line, and so is an unreadable main-frame
// URL then. A document without navigate events (the program's own data: pages, and the engine's own error
// page, AMotorHataSayfasi, where only the program's offline check runs) still hands its bridge URLs to the
// engine; the command-source rule then asks whether the document may command.
TGezinmeOnKarari GezinmeOnKarari(const QUrl& AUrl, bool AAnaCerceve, const QString& ALogOneki,
                                 const QString& AGosterilenBelge, bool AMotorHataSayfasi);
// Whether a load that ended as AInfo left the engine's own error page in the view (a network failure; an
// HTTP error status brings the server's own document).
bool MotorHataSayfasiBirakir(const QWebEngineLoadingInfo& AInfo);
// The URL of the document shown in ASayfa's main frame while a navigation request is decided (the
// committed one, never the navigation being asked for); empty before the first.
QString GosterilenBelgeUrl(QWebEnginePage* ASayfa, bool AGecmisteGezinme = false);

// Asks AKontrol (OnKopruNesnesiCagrisi) whether the main frame, shown at ACerceve, may call AUye of the host
// object ANesne.
bool KopruNesnesiCagrisiIzni(TTMSFNCWebBrowser& AKontrol, const QString& ANesne, const QString& AUye,
                             const QString& ACerceve);

// A popup (window.open, a link or form with a target) never opens a window. An http or https target that is
// no bridge URL is to be raised as a navigation of the view itself, so the navigation rules decide it (a
// foreign host then opens in the system browser); anything else (data:, blob:, javascript:, about:, a
// bridge URL, whose sender a popup request does not name) is refused with one log line starting with
// ALogOneki. True when AUrl is to be navigated to.
bool AcilirPencereGezinmesiMi(const QUrl& AUrl, const QString& ALogOneki);

// The word of a render process's end in the engines' "render sureci bitti" line.
QString BitisDurumuAdi(int ADurum);

// Adds a script injected at document creation into every frame of ASayfa, in world ADunya.
void SayfaBetigiEkle(QWebEnginePage* ASayfa, const QString& AAd, quint32 ADunya, const QString& AKaynak);

struct TMotorKanali {
    QWebChannel* Kanal = nullptr; // a child of the page
    TNuvraIcKanal* Ic = nullptr;  // a child of the channel, published on it
};

// Installs the engine's page side on ASayfa: the web channel with the engine's own object, bound to the
// engine's world, and the two injected scripts. AChromeWebview: the page script also offers
// chrome.webview (postMessage and host objects over the channel), as the default engine does; without it
// the scripts only catch bridge URLs. ALogOneki starts the one log line written when Qt's qwebchannel.js
// cannot be read.
TMotorKanali MotorKanaliniKur(QWebEnginePage* ASayfa, bool AChromeWebview, const QString& ALogOneki);

} // namespace nuvra
