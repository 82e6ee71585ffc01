/*
 * Wraps a Qt WebEngine page and its view in one child widget and reports to its owner through
 * optional On... callbacks. The constructor wires page signals, channel messages and navigation
 * decisions to those callbacks, and the load signal keeps the ready state, document flag and
 * error-page flag that other methods read. Scripts go through Kos, whose replies the callers sort
 * by value type into success or failure. The window.external object needs two halves kept in step:
 * an object registered on the web channel and a page script carrying its name. Work that may
 * finish late holds a copy of FCanli and tests it before touching the host.
 */
#include "engines/EskiTarayiciKonagi.h"

#include "base/JsKacis.h"
#include "engines/VarsayilanMotorBetigi.h"
#include "engines/WebProfili.h"
#include "engines/WebSayfasi.h"
#include "platform/Zaman.h"

#include <QApplication>
#include <QResizeEvent>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace nuvra {

namespace {

// These names are the keys by which BetigiDegistir finds a script to replace, so they must differ
// or installing one script would remove the other.
constexpr char kDisBetikAdi[] = "nuvra-eski-dis";
constexpr char kStilBetikAdi[] = "nuvra-eski-stil";
const QString kLogOneki = QStringLiteral("[MSHTML] ");

// window.external in the page's world of every frame. "__nuvraKopruMesaj" hands its text to the engine's
// world the way the engines' page scripts do (a DOM event in the main frame, a message to the top window
// from a sub-frame, whose origin the browser then vouches for); every other member is a function that asks
// for the bridge object's member over the same road and answers a Promise. Reading a member runs nothing.
// "%AD%" takes the bridge object's name as a JS string.
constexpr char kDisBetigi[] = R"JS((function () {
  'use strict';
  const ISTEK = '__qzNuvraIc', CEVAP = '__qzNuvraIcCevap', MARKA = '__qzNuvraIc';
  const AD = %AD%;
  const ana = window === window.top;
  const tepe = window.top;
  const jsonYaz = JSON.stringify.bind(JSON), jsonOku = JSON.parse.bind(JSON);
  const olayAt = EventTarget.prototype.dispatchEvent;
  const Olay = CustomEvent;
  function istek(d) {
    let m;
    try { m = jsonYaz(d); } catch (e) { return false; }
    try { Reflect.apply(olayAt, window, [new Olay(ISTEK, { detail: m })]); } catch (e) {}
    return true;
  }
  function mesaj(s) {
    const v = (s === undefined || s === null) ? '' : String(s);
    if (ana) istek({ t: 'm', v: v });
    else { try { tepe.postMessage({ [MARKA]: 1, t: 'm', v: v }, '*'); } catch (e) {} }
  }
  let no = 0;
  const bekleyen = new Map();
  if (ana) {
    window.addEventListener(CEVAP, (e) => {
      let c = null;
      try { c = jsonOku(String(e.detail)); } catch (x) { return; }
      const b = c && bekleyen.get(c.n);
      if (!b) return;
      e.stopImmediatePropagation();
      bekleyen.delete(c.n);
      if (c.ok) b.coz(c.v); else b.red(new Error(String(c.hata)));
    }, true);
  }
  function cagir(uye, a) {
    return new Promise((coz, red) => {
      if (!ana) { red(new Error('window.external.' + uye + ': yalniz ana cerceve')); return; }
      const n = ++no;
      bekleyen.set(n, { coz: coz, red: red });
      if (!istek({ t: 'h', n: n, o: AD, u: uye, a: a })) {
        bekleyen.delete(n);
        red(new TypeError('window.external.' + uye + ': arguman yazilamadi'));
      }
    });
  }
  const dis = new Proxy(Object.create(null), {
    get(_, ad) {
      if (typeof ad !== 'string' || ad === 'then') return undefined;
      if (ad.toLowerCase() === '__nuvrakoprumesaj') return mesaj;
      return (...a) => cagir(ad, a.filter((x) => typeof x !== 'function'));
    },
    set() { return false; },
  });
  // chrome.webview.postMessage, where the page has none, takes window.external's road in every frame (a
  // sub-frame's named by its origin); the main frame also gets the bridge object as hostObjects.<name>. Both
  // are there before the document's own scripts run; the engine's bridge script, once the document is
  // ready, finds them in place.
  try {
    if (!window.chrome) window.chrome = {};
    if (!window.chrome.webview) window.chrome.webview = {};
    if (typeof window.chrome.webview.postMessage !== 'function') {
      window.chrome.webview.postMessage = function (m) { mesaj(typeof m === 'string' ? m : jsonYaz(m)); };
    }
    if (ana) {
      if (!window.chrome.webview.hostObjects) window.chrome.webview.hostObjects = {};
      window.chrome.webview.hostObjects[AD] = dis;
    }
  } catch (e) {}
  try {
    Object.defineProperty(window, 'external', { value: dis, configurable: true, enumerable: false, writable: false });
  } catch (e) {}
})();
)JS";

// The host style sheet, added to every document as it is made (the engine's world: no page script sees it).
QString StilBetigi(const QString& ACss) {
    // The style sheet travels as a string literal and is set as textContent, so it is never parsed
    // as markup. A document just being created may have no root element yet; the script then waits
    // for DOMContentLoaded.
    return QStringLiteral("(function(){var c=") + JsonMetinAscii(ACss) +
           QStringLiteral(";function ekle(){var s=document.createElement('style');s.textContent=c;"
                          "(document.head||document.documentElement).appendChild(s);}"
                          "if(document.documentElement)ekle();"
                          "else document.addEventListener('DOMContentLoaded',ekle);})()");
}

// Removes what is stored under the name before adding, so repeated calls leave one copy. An empty
// source means removal only. The collection serves documents loaded later; it does not run
// anything in the one already shown.
void BetigiDegistir(QWebEnginePage* ASayfa, const QString& AAd, quint32 ADunya, const QString& AKaynak) {
    QWebEngineScriptCollection& betikler = ASayfa->scripts();
    // The search returns its own list, so removing from the collection does not disturb the loop.
    for (const QWebEngineScript& b : betikler.find(AAd))
        betikler.remove(b);
    if (!AKaynak.isEmpty())
        SayfaBetigiEkle(ASayfa, AAd, ADunya, AKaynak);
}

} // namespace

// Starts nothing: it reports whether a widget application exists. With no application object, or
// one without widget support, the cast gives null and the answer is false.
bool EskiKonakKatmaniniBaslat() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The agent is set on the profile the constructor builds its pages on, not on a single host.
void EskiKonakKullaniciAjani(const QString& AAjan) {
    VarsayilanWebProfili()->setHttpUserAgent(AAjan);
}

QString EskiKonakVarsayilanAjani() {
    return VarsayilanWebProfili()->httpUserAgent();
}

// Loads nothing. The handlers below test each callback when its event arrives, so the owner may
// assign them after construction.
TEskiTarayiciKonagi::TEskiTarayiciKonagi(QWidget* AEbeveyn) : QWidget(AEbeveyn) {
    setObjectName(QStringLiteral("AtlAxWin"));
    setWindowTitle(QStringLiteral("Shell.Explorer.2"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::StrongFocus);
    // Page and view are children of this widget, so Qt deletes them with it, after the destructor
    // body has cleared FCanli.
    FSayfa = new TNuvraWebSayfasi(VarsayilanWebProfili(), this);
    FGorunum = new QWebEngineView(this);
    FGorunum->setPage(FSayfa);
    FGorunum->setGeometry(rect());

    const TMotorKanali kanal = MotorKanaliniKur(FSayfa, false, kLogOneki);
    FKanal = kanal.Kanal;
    kanal.Ic->OnMesaj = [this](const QString& AMetin, const QString& ACerceve) {
        if (OnDisMesaj)
            OnDisMesaj(AMetin, ACerceve);
    };
    kanal.Ic->OnKopru = [this](const QString& AUrl, const QString& ACerceve) {
        if (OnKopruUrl)
            OnKopruUrl(AUrl, ACerceve);
    };
    // A page's call is allowed only for the name now registered, with an object present and a
    // handler that agrees; with no handler set the answer is no. A call on another name is refused
    // without asking the handler.
    kanal.Ic->OnHostIzni = [this](const QString& ANesne, const QString& AUye, const QString& ACerceve) {
        return ANesne == FDisAd && FDisNesne && OnHostIzni && OnHostIzni(ANesne, AUye, ACerceve);
    };

    // Returning true lets the navigation go on. GezinmeOnKarari sorts it first, and only those it
    // marks AnaCerceve reach the owner's handler; the rest are settled by whether the verdict is
    // Izin.
    FSayfa->OnKabul = [this](const QUrl& AUrl, QWebEnginePage::NavigationType, bool AAnaCerceve) {
        const TGezinmeOnKarari karar =
            GezinmeOnKarari(AUrl, AAnaCerceve, kLogOneki, GosterilenBelgeUrl(FSayfa), FHataSayfasi);
        if (karar.Karar != TGezinmeOnKarari::AnaCerceve)
            return karar.Karar == TGezinmeOnKarari::Izin;
        // A popup's target the handler already let through loads without being asked again.
        if (!FOnayliUrl.isEmpty() && karar.Url == FOnayliUrl) {
            // The approval is used up by its first match, so a later navigation to the same
            // address asks the handler again.
            FOnayliUrl.clear();
            return true;
        }
        // The handler answers true to cancel, hence the negation; without a handler the navigation
        // proceeds.
        return !(OnOnceGezinme && OnOnceGezinme(karar.Url));
    };
    // A popup never opens a window: an http or https target is a navigation of this view, which the
    // handler decides like any other; anything else is refused with one log line.
    connect(FSayfa, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& AIstek) {
        const QUrl url = AIstek.requestedUrl();
        if (!AcilirPencereGezinmesiMi(url, kLogOneki))
            return;
        const QString metin = url.toString(QUrl::FullyEncoded);
        // The host may be gone when the queued work runs, so the flag is tested before any member
        // is touched. The address is copied as text because the request does not outlive the
        // signal.
        platform::Zaman().AnaKuyruk([this, canli = FCanli, metin] {
            if (!*canli || (OnOnceGezinme && OnOnceGezinme(metin)))
                return;
            // Must be set before Git: the load comes back through OnKabul, which would otherwise
            // ask the handler a second time about the same popup.
            FOnayliUrl = metin;
            Git(metin);
        });
    });
    connect(FSayfa, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& AInfo) {
        switch (AInfo.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            // FBelgeVar stays as it is, so a load that brings no document can return to the
            // earlier state.
            FHazirDurumu = QStringLiteral("loading");
            return;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            NavigasyonKesildi();
            return;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            break;
        }
        // Chromium's ERR_ABORTED, or a failure without any error: the load brought no document (a 204, a
        // download, a load replaced), so no document-complete either.
        if (AInfo.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
            (AInfo.errorCode() == kIptalEdilenYukleme ||
             (AInfo.errorCode() == 0 && AInfo.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain))) {
            NavigasyonKesildi();
            return;
        }
        // A load that failed with a real error also counts as complete. The state is updated
        // before OnBelgeTamam so that a handler reading it sees the finished document, and
        // FHataSayfasi is kept for the next decision in OnKabul.
        FHazirDurumu = QStringLiteral("complete");
        FBelgeVar = true;
        FHataSayfasi = MotorHataSayfasiBirakir(AInfo);
        const bool basarili = AInfo.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
        // The error code is 0 on success; a host name Chromium cannot resolve, for instance, gives
        // false with -105.
        if (OnBelgeTamam)
            OnBelgeTamam(AInfo.url().toString(QUrl::FullyEncoded), basarili,
                         basarili ? 0 : AInfo.errorCode());
    });
    connect(FSayfa, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus ADurum, int AKod) {
                if (OnRenderKayip)
                    OnRenderKayip(ADurum, AKod);
            });
}

// Replies and queued popups still under way share this flag and drop their work once it is false,
// so a script's callback may never be called if the host goes first.
TEskiTarayiciKonagi::~TEskiTarayiciKonagi() {
    *FCanli = false;
}

void TEskiTarayiciKonagi::NavigasyonKesildi() {
    // Another load still on its way decides by its own end.
    if (!FSayfa || FSayfa->isLoading())
        return;
    // Undoes the "loading" set at the start. A download begun from a shown page returns to
    // "complete"; one begun before any document returns to the empty state.
    FHazirDurumu = FBelgeVar ? QStringLiteral("complete") : QString();
    if (OnGezinmeKesildi)
        OnGezinmeKesildi();
}

// The view is in no layout, so its size is carried over by hand.
void TEskiTarayiciKonagi::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    if (FGorunum)
        FGorunum->setGeometry(rect());
}

void TEskiTarayiciKonagi::Git(const QString& AUrl) {
    if (FSayfa)
        FSayfa->load(QUrl(AUrl));
}

// True means the text was handed to the page, not that it is shown; the end of the load arrives
// through loadingChanged.
bool TEskiTarayiciKonagi::BelgeYaz(const QString& AHtml) {
    if (!FSayfa)
        return false;
    FSayfa->setHtml(AHtml);
    return true;
}

QString TEskiTarayiciKonagi::KonumUrl() const {
    return FSayfa ? FSayfa->url().toString(QUrl::FullyEncoded) : QString();
}

// ASonuc must not be empty, since it is called untested. Without a page it is called at once with
// an invalid value; otherwise later, when the page answers.
void TEskiTarayiciKonagi::Kos(const QString& ABetik, std::function<void(const QVariant&)> ASonuc) {
    if (!FSayfa) {
        ASonuc(QVariant());
        return;
    }
    ++FGiden;
    FSayfa->runJavaScript(ABetik, QWebEngineScript::MainWorld,
                          [this, canli = FCanli, sonuc = std::move(ASonuc)](const QVariant& ADeger) {
                              if (!*canli)
                                  return;
                              // Counted down before the callback, so a callback that looks at
                              // FGiden no longer finds its own script in it.
                              --FGiden;
                              sonuc(ADeger);
                          });
}

// The reply's type carries the outcome: text is the result, a bare boolean means eval was blocked,
// and anything else, such as the invalid value Kos gives without a page, means no result.
void TEskiTarayiciKonagi::ExecScript(const QString& ABetik, TBetikCevabi ACevap) {
    Kos(BetikSarmalayici(ABetik), [cevap = std::move(ACevap)](const QVariant& ADeger) {
        if (ADeger.typeId() == QMetaType::QString)
            cevap(true, ADeger.toString());
        else if (ADeger.typeId() == QMetaType::Bool)
            cevap(false, QStringLiteral("eval engellendi (icerik guvenligi politikasi)"));
        else
            cevap(false, QStringLiteral("sonuc gelmedi"));
    });
}

// Places the script directly in a try block instead of using eval, so a policy against eval does
// not stop it. The line breaks keep a trailing line comment from swallowing the closing brace, and
// the final true replaces the script's own value. A throw gives the "hata: " text; a syntax error
// keeps the whole block from running, so neither type comes back.
void TEskiTarayiciKonagi::GecBagliExecScript(const QString& ABetik, TBetikCevabi ACevap) {
    Kos(QStringLiteral("try {\n") + ABetik + QStringLiteral("\n;true} catch (e) { 'hata: ' + e }"),
        [cevap = std::move(ACevap)](const QVariant& ADeger) {
            if (ADeger.typeId() == QMetaType::Bool && ADeger.toBool())
                cevap(true, QString());
            else if (ADeger.typeId() == QMetaType::QString)
                cevap(false, ADeger.toString());
            else
                cevap(false, QStringLiteral("betik ayristirilamadi"));
        });
}

// Success means the element was added to the body or, lacking one, the root element. An exception
// inside the added script goes to the page's error handling, not to this reply.
void TEskiTarayiciKonagi::BetikElemani(const QString& ABetik, TBetikCevabi ACevap) {
    Kos(QStringLiteral("(function(){var e=document.createElement('script');e.text=") +
            JsonMetinAscii(ABetik) +
            QStringLiteral(";var p=document.body||document.documentElement;if(!p)return 'belge govdesi yok';"
                           "p.appendChild(e);return true;})()"),
        [cevap = std::move(ACevap)](const QVariant& ADeger) {
            if (ADeger.typeId() == QMetaType::Bool && ADeger.toBool())
                cevap(true, QString());
            else
                cevap(false, ADeger.isValid() ? ADeger.toString() : QStringLiteral("sonuc gelmedi"));
        });
}

// The number is cast unchecked, so it must be a valid QWebEnginePage::WebAction value.
void TEskiTarayiciKonagi::Eylem(int AEylem) {
    if (FSayfa)
        FSayfa->triggerAction(static_cast<QWebEnginePage::WebAction>(AEylem));
}

// The old object leaves the channel before the new one enters, so a name can be reused. With a
// null object the name and page script still stand, but OnHostIzni refuses the calls. The scripts
// are refreshed last because they are built from FDisAd.
void TEskiTarayiciKonagi::DisNesnesiKur(const QString& AAd, QObject* ANesne) {
    auto* kanal = static_cast<QWebChannel*>(FKanal);
    if (FDisNesne)
        kanal->deregisterObject(FDisNesne);
    FDisAd = AAd;
    FDisNesne = ANesne;
    if (ANesne)
        kanal->registerObject(AAd, ANesne);
    DisBetikleriniYenile();
}

// A document already shown keeps its window.external, but its calls are refused from here on
// because FDisNesne is null.
void TEskiTarayiciKonagi::DisNesnesiKaldir() {
    if (FDisNesne)
        static_cast<QWebChannel*>(FKanal)->deregisterObject(FDisNesne);
    FDisNesne.clear();
    FDisAd.clear();
    DisBetikleriniYenile();
}

// An empty name removes the script. Otherwise it is stored for later documents and also run in the
// one shown; kDisBetigi defines window.external as configurable so that this second run can
// replace the earlier object.
void TEskiTarayiciKonagi::DisBetikleriniYenile() {
    if (!FSayfa)
        return;
    if (FDisAd.isEmpty()) {
        BetigiDegistir(FSayfa, QString::fromLatin1(kDisBetikAdi), QWebEngineScript::MainWorld, QString());
        return;
    }
    QString betik = QString::fromUtf8(kDisBetigi);
    betik.replace(QLatin1String("%AD%"), JsonMetinAscii(FDisAd));
    BetigiDegistir(FSayfa, QString::fromLatin1(kDisBetikAdi), QWebEngineScript::MainWorld, betik);
    // The document shown gets it too (its main frame; frames made from now on get it at creation).
    if (FBelgeVar)
        Kos(betik, [](const QVariant&) {});
}

// With the menu off, Qt passes the context menu event on to the parent widget.
void TEskiTarayiciKonagi::BagMenu(bool AIzin) {
    if (FGorunum)
        FGorunum->setContextMenuPolicy(AIzin ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

void TEskiTarayiciKonagi::ArkaPlanRengi(const QColor& ARenk) {
    if (FSayfa)
        FSayfa->setBackgroundColor(ARenk);
}

// An unchanged sheet is skipped. A new one applies to documents loaded afterwards; unlike
// window.external, it is not run in the document already shown.
void TEskiTarayiciKonagi::StilSayfasi(const QString& ACss) {
    if (!FSayfa || ACss == FCss)
        return;
    FCss = ACss;
    BetigiDegistir(FSayfa, QString::fromLatin1(kStilBetikAdi), kMotorDunyasi, StilBetigi(ACss));
}

} // namespace nuvra
