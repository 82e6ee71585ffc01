#pragma once
// The legacy browser host: what the MSHTML engine asks of the operating system's browser control, answered
// over a Qt WebEngine page, so that the engine itself reads as the control's host would. The host is a child
// widget of the control (object name "AtlAxWin", title "Shell.Explorer.2") that holds the view.
//
//   - Git: the control's Navigate2. HazirDurumu: the document's readyState as the host last saw it
//     ("loading" from the start of a main-frame load, "complete" once it ended; empty before any document).
//   - BelgeVar / BelgeYaz: the document object, and writing a document. The text is loaded as a data:
//     document of the page (setHtml) rather than written into about:blank: Chromium gives the initial
//     about:blank document none of the page's injected scripts (so no road to the engine), and the shell
//     recognises a data: document it loaded as its own (KendiBelgeleri), which about:blank cannot be.
//   - ExecScript, GecBagliExecScript, BetikElemani: the three ways of running a script, each answering
//     through its callback on the main thread. ExecScript answers the JSON text of the script's value and
//     fails (without having run anything) where the page's content security policy forbids evaluating
//     text; GecBagliExecScript runs the text unchanged and fails when it throws or does not parse;
//     BetikElemani appends a script element with the text to the body (else the root element).
//   - OnOnceGezinme (before-navigate) for main-frame navigations, which the handler may cancel; OnBelgeTamam
//     (document-complete) when a main-frame load ends, with its URL, success and the network's error number;
//     OnGezinmeKesildi when one ends without a document of its own (stopped, aborted, HTTP 204, a download),
//     readyState then back to that of the document still shown.
//     Sub-frame navigations are decided by the engines' shared rules (GezinmeOnKarari) and not raised. A
//     popup never opens a window: an http or https target is raised as a navigation of the view and loads
//     there unless cancelled; anything else is refused with one log line (AcilirPencereGezinmesiMi).
//   - DisNesnesiKur: window.external for the documents from now on (and the one shown): a call of
//     window.external.__nuvraKopruMesaj(text) from any frame raises OnDisMesaj with the text and the frame
//     as the browser vouched for it (main frame: its URL; sub-frame: its origin); any other member is a
//     function that calls that member of the bridge object and answers a Promise, main frame only, after
//     OnHostIzni allowed it. Reading a member runs nothing. Before the document's own scripts, every frame
//     also gets chrome.webview.postMessage over it (where the page has none), the main frame the object as
//     chrome.webview.hostObjects.<name>.
//   - BagMenu, StilSayfasi, KullaniciAjani: the host UI handler's context-menu answer and style sheet, and
//     the user agent of every request of the process (its profile). ArkaPlanRengi: what shows until a page
//     has painted and under a page without a background of its own (the control's colour, not white).
//
// Thread rules: main thread only. Callbacks never outlive the host: a page that goes away drops them.

#include "engines/WebSayfasi.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWebEngineView>
#include <QWidget>

#include <functional>

namespace nuvra {

// What the engine asks of its host; the real host below, small fakes in tests.
class IEskiTarayiciKonagi {
public:
    using TBetikCevabi = std::function<void(bool ABasarili, const QString& ASonucVeyaHata)>;

    virtual ~IEskiTarayiciKonagi() = default;

    virtual void Git(const QString& AUrl) = 0;
    virtual QString HazirDurumu() const = 0;
    virtual bool BelgeVar() const = 0;
    // Replaces the document's content with AHtml; false when there is no document.
    virtual bool BelgeYaz(const QString& AHtml) = 0;
    // True when BelgeYaz loads the text as a document of its own, whose before-navigate and
    // document-complete then report it; false when the content is written in place.
    virtual bool BelgeKendiYukler() const { return false; }
    virtual QString KonumUrl() const = 0;
    virtual void ExecScript(const QString& ABetik, TBetikCevabi ACevap) = 0;
    virtual void GecBagliExecScript(const QString& ABetik, TBetikCevabi ACevap) = 0;
    virtual void BetikElemani(const QString& ABetik, TBetikCevabi ACevap) = 0;
    virtual void Eylem(int AEylem) = 0; // QWebEnginePage::WebAction: Back, Forward, Reload, Stop
    virtual void DisNesnesiKur(const QString& AAd, QObject* ANesne) = 0;
    virtual void DisNesnesiKaldir() = 0;
    virtual void BagMenu(bool AIzin) = 0;
    virtual void StilSayfasi(const QString& ACss) = 0;
    virtual void ArkaPlanRengi(const QColor&) {}

    // Before-navigate of a main-frame navigation: true cancels.
    std::function<bool(const QString& AUrl)> OnOnceGezinme;
    std::function<void(const QString& AUrl, bool ABasarili, int AKod)> OnBelgeTamam;
    std::function<void(const QString& AMetin, const QString& ACerceve)> OnDisMesaj;
    std::function<bool(const QString& ANesne, const QString& AUye, const QString& ACerceve)> OnHostIzni;
    // A bridge URL a page's script handed over (caught in any frame), with its sending frame.
    std::function<void(const QString& AUrl, const QString& ACerceve)> OnKopruUrl;
    // The page's render process went away: its QWebEnginePage::RenderProcessTerminationStatus and exit code.
    std::function<void(int ADurum, int AKod)> OnRenderKayip;
    // A main-frame load ended without a document of its own (stopped, aborted, an HTTP 204, a download)
    // while nothing else loads: the document that was shown stays, and readyState is back to its state.
    std::function<void()> OnGezinmeKesildi;
    // The URL of the document shown (committed), never of a navigation on its way; empty before the first.
    virtual QString GosterilenUrl() const { return KonumUrl(); }
};

// The process-wide part of the host layer, once per process: true when pages can be hosted (the Qt
// application object exists). Throws when the layer cannot be loaded at all.
bool EskiKonakKatmaniniBaslat();
// The user agent of every request of the process, and the one the profile gives on its own.
void EskiKonakKullaniciAjani(const QString& AAjan);
QString EskiKonakVarsayilanAjani();

class TEskiTarayiciKonagi : public QWidget, public IEskiTarayiciKonagi {
public:
    explicit TEskiTarayiciKonagi(QWidget* AEbeveyn);
    ~TEskiTarayiciKonagi() override;

    void Git(const QString& AUrl) override;
    QString HazirDurumu() const override { return FHazirDurumu; }
    // A page always has a document to load into.
    bool BelgeVar() const override { return !FSayfa.isNull(); }
    QString GosterilenUrl() const override { return GosterilenBelgeUrl(FSayfa); }
    bool BelgeYaz(const QString& AHtml) override;
    bool BelgeKendiYukler() const override { return true; }
    QString KonumUrl() const override;
    void ExecScript(const QString& ABetik, TBetikCevabi ACevap) override;
    void GecBagliExecScript(const QString& ABetik, TBetikCevabi ACevap) override;
    void BetikElemani(const QString& ABetik, TBetikCevabi ACevap) override;
    void Eylem(int AEylem) override;
    void DisNesnesiKur(const QString& AAd, QObject* ANesne) override;
    void DisNesnesiKaldir() override;
    void BagMenu(bool AIzin) override;
    void StilSayfasi(const QString& ACss) override;
    void ArkaPlanRengi(const QColor& ARenk) override;

    QWebEngineView* Gorunum() const { return FGorunum; }
    TNuvraWebSayfasi* Sayfa() const { return FSayfa; }
    // Scripts out in the page whose answer has not come.
    int GidenBetikSayisi() const { return FGiden; }

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void Kos(const QString& ABetik, std::function<void(const QVariant&)> ASonuc);
    void NavigasyonKesildi();
    void DisBetikleriniYenile();

    QPointer<QWebEngineView> FGorunum;
    QPointer<TNuvraWebSayfasi> FSayfa;
    QPointer<QObject> FDisNesne;
    QString FDisAd;
    QString FCss;
    QString FOnayliUrl; // a popup's target the handler let through, loading now
    QString FHazirDurumu;
    bool FHataSayfasi = false; // the document shown is the engine's own error page
    bool FBelgeVar = false;    // a main-frame load has ended
    int FGiden = 0;
    QObject* FKanal = nullptr;
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
