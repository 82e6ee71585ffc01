/*
 * Fills two JavaScript templates to make the texts a web engine injects, and turns script values
 * into JSON text. SayfaBetigi serves both public forms of the page-side script, while
 * VarsayilanMotorBetigi builds the engine-side one and needs the text of qwebchannel.js passed in.
 * In a running page a request travels as a DOM event, or as a posted message from a sub-frame, to
 * the engine-side script, which hands it to the engine's own channel object. BetikSarmalayici and
 * VaryantJsonMetni are two routes to the same result. KopruUrlMu repeats in C++ the bridge URL
 * test of both scripts, so the three copies have to change together.
 */
#include "engines/VarsayilanMotorBetigi.h"

#include "base/JsKacis.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace nuvra {

namespace {

// Both scripts run in every frame before the page's own scripts. The page script lives in the page's world,
// catches bridge URLs set as an iframe's src and, in the default engine's form, offers chrome.webview;
// everything the engine believes runs in the engine's own world, where page code
// can neither reach the channel to the engine nor replace what the script calls (prototypes, getters).
//
// The page script hands what it has to the engine's world of the main frame: in the main frame by a
// synchronous DOM event on its own window (the engine's world then reads the frame's location itself), in
// a sub-frame by window.postMessage to the top window, where the browser itself vouches for the sender's
// origin (event.origin) and a page-made event is marked untrusted. Host object calls take the DOM event
// both ways. "__qzNuvraIc" marks the engine's messages and names the request event; "%IC%" is the name of
// the engine's own channel object; "/*QWEBCHANNEL*/" takes qwebchannel.js.

// The page's world. "%WEBVIEW%" takes true when the script also offers chrome.webview.
constexpr char kSayfaBetigi[] = R"JS((function () {
  'use strict';
  const MARKA = '__qzNuvraIc';
  const ISTEK = '__qzNuvraIc';
  const CEVAP = '__qzNuvraIcCevap';
  const IC = '%IC%';
  const anaCerceve = window === window.top;
  const tepe = window.top;
  const jsonYaz = JSON.stringify.bind(JSON);
  const jsonOku = JSON.parse.bind(JSON);
  const olayAt = EventTarget.prototype.dispatchEvent;
  const Olay = CustomEvent;
  const UrlYap = URL;
  const kopruMu = (u) => {
    if (typeof u !== 'string') return false;
    const k = u.trim().toLowerCase();
    return k.startsWith('qzbridge:') || k.includes('://qzbridge.invalid/') || k.includes('/__qz/');
  };
  const qzMu = (u) => typeof u === 'string' && u.trim().slice(0, 9).toLowerCase() === 'qzbridge:';

  function istekAt(d) {
    try { Reflect.apply(olayAt, window, [new Olay(ISTEK, { detail: jsonYaz(d) })]); } catch (e) {}
  }
  // A web message ('m') or a bridge URL ('k') for the engine.
  function ilet(t, v) {
    if (anaCerceve) istekAt({ t: t, v: v });
    else { try { tepe.postMessage({ [MARKA]: 1, t: t, v: v }, '*'); } catch (e) {} }
  }

  // ---- an iframe whose src is set to a bridge URL: no navigate event of this frame sees that navigation,
  // and the frame it would load in may not carry the engine's script, so it is caught here, in every form.
  function cerceveKoprusu(v) {
    let u = String(v);
    if (!qzMu(u)) { try { u = new UrlYap(u, document.baseURI).href; } catch (e) {} }
    if (!kopruMu(u)) return false;
    ilet('k', u);
    return true;
  }
  try {
    const P = HTMLIFrameElement.prototype;
    const d = Object.getOwnPropertyDescriptor(P, 'src');
    if (d && d.set) {
      Object.defineProperty(P, 'src', {
        configurable: true,
        enumerable: d.enumerable,
        get: d.get,
        set(v) {
          if (cerceveKoprusu(v)) return;
          d.set.call(this, v);
        },
      });
    }
    const ozellikYaz = Element.prototype.setAttribute;
    Element.prototype.setAttribute = function (ad, v) {
      if (this instanceof HTMLIFrameElement && String(ad).toLowerCase() === 'src' && cerceveKoprusu(v)) return;
      return ozellikYaz.apply(this, arguments);
    };
  } catch (e) {}

  // The Chromium engine stops here: its pages get chrome.webview from the bridge shim, if at all.
  if (!%WEBVIEW%) return;

  // ---- host objects: chrome.webview.hostObjects.<name>.<method>(...) answers a Promise
  let sonNo = 0;
  const bekleyenler = new Map();
  if (anaCerceve) {
    window.addEventListener(CEVAP, (e) => {
      e.stopImmediatePropagation();
      let c = null;
      try { c = jsonOku(String(e.detail)); } catch (x) { return; }
      const b = c && bekleyenler.get(c.n);
      if (!b) return;
      bekleyenler.delete(c.n);
      if (c.ok) b.coz(c.v);
      else b.red(c.tur === 'TypeError' ? new TypeError(String(c.hata)) : new Error(String(c.hata)));
    }, true);
  }
  function hostIste(t, ad, uye, argumanlar) {
    return new Promise((coz, red) => {
      const n = ++sonNo;
      let metin;
      try { metin = jsonYaz({ t: t, n: n, o: ad, u: uye, a: argumanlar }); }
      catch (e) { red(new TypeError(ad + '.' + uye + ': ' + String(e && e.message))); return; }
      bekleyenler.set(n, { coz: coz, red: red });
      try { Reflect.apply(olayAt, window, [new Olay(ISTEK, { detail: metin })]); } catch (e) {}
    });
  }
  function yontemVekili(ad, uye) {
    // qwebchannel.js would take a function argument for its callback: such arguments are dropped.
    const f = (...argumanlar) => hostIste('h', ad, uye, argumanlar.filter((a) => typeof a !== 'function'));
    // "await hostObjects.x.Prop" reads a property, as with the native host objects.
    f.then = (coz, red) => hostIste('p', ad, uye, []).then(coz, red);
    return f;
  }
  function nesneVekili(ad) {
    return new Proxy(Object.create(null), {
      get(_, uye) {
        if (typeof uye !== 'string' || uye === 'then') return undefined;
        return yontemVekili(ad, uye);
      },
      set() { return false; },
    });
  }
  const vekiller = new Map();
  const hostObjects = new Proxy(Object.create(null), {
    get(_, ad) {
      if (!anaCerceve || typeof ad !== 'string' || ad === 'then' || ad === 'sync' || ad === IC) return undefined;
      if (!vekiller.has(ad)) vekiller.set(ad, nesneVekili(ad));
      return vekiller.get(ad);
    },
    set() { return false; },
  });

  // ---- web messages
  function mesajGonder(deger) {
    let metin = jsonYaz(deger);
    if (typeof metin !== 'string') metin = 'null';
    ilet('m', metin);
  }

  // ---- window.chrome.webview
  const olaylar = new EventTarget();
  const webview = {
    postMessage: mesajGonder,
    hostObjects: hostObjects,
    addEventListener: olaylar.addEventListener.bind(olaylar),
    removeEventListener: olaylar.removeEventListener.bind(olaylar),
  };
  try {
    if (!window.chrome || typeof window.chrome !== 'object') window.chrome = {};
    Object.defineProperty(window.chrome, 'webview',
                          { value: webview, enumerable: true, configurable: true, writable: true });
  } catch (e) {}
})();
)JS";

// The engine's own world.
constexpr char kMotorBetigi[] = R"JS((function () {
  'use strict';
  var module; // keeps qwebchannel.js from exporting anything
  /*QWEBCHANNEL*/
  const IC = '%IC%';
  const MARKA = '__qzNuvraIc';
  const ISTEK = '__qzNuvraIc';
  const CEVAP = '__qzNuvraIcCevap';
  const anaCerceve = window === window.top;
  const tepe = window.top;
  const kendi = Object.prototype.hasOwnProperty;
  const kopruMu = (u) => {
    if (typeof u !== 'string') return false;
    const k = u.trim().toLowerCase();
    return k.startsWith('qzbridge:') || k.includes('://qzbridge.invalid/') || k.includes('/__qz/');
  };
  const qzMu = (u) => typeof u === 'string' && u.trim().slice(0, 9).toLowerCase() === 'qzbridge:';

  // ---- the channel to the engine (main frame only)
  let kanalSozu = null;
  function kanal() {
    if (!kanalSozu) {
      kanalSozu = new Promise((coz, red) => {
        const t = anaCerceve && window.qt && window.qt.webChannelTransport;
        if (!t || typeof t.send !== 'function') { red(new Error('chrome.webview: yerel kanal yok')); return; }
        new QWebChannel(t, coz);
      });
      kanalSozu.catch(() => {});
    }
    return kanalSozu;
  }
  // Calls of the engine's own object keep their order: each waits for the same channel promise.
  function icCagir(yontem, argumanlar) {
    kanal().then((ch) => {
      const o = ch.objects[IC];
      if (o && typeof o[yontem] === 'function') o[yontem](...argumanlar, () => {});
    }).catch(() => {});
  }

  // ---- bridge URLs caught in this frame, in every form: only what a frame's own document starts fires its
  // navigate event, so a bridge URL the engine sees as a main-frame request was not the main document's own
  // (a sub-frame sent the top there, a redirect) and is refused there. In a sub-frame every bridge URL is
  // caught too: the engine cannot tell which frame asked for a sub-frame navigation.
  function yakalanir(u) {
    return qzMu(u) || kopruMu(u);
  }
  function kopruYakalandi(u) {
    if (anaCerceve) icCagir('kopru', [u, String(location.href)]);
    else { try { tepe.postMessage({ [MARKA]: 1, t: 'k', v: u }, '*'); } catch (e) {} }
  }
  try {
    const nav = window.navigation;
    if (nav && typeof nav.addEventListener === 'function') {
      nav.addEventListener('navigate', (e) => {
        const u = e.destination ? String(e.destination.url) : '';
        if (!yakalanir(u)) return;
        // A history traversal cannot be stopped, and it is no command: only a "qzbridge:" URL, which never
        // loads, is reported then.
        if (!e.cancelable && !qzMu(u)) return;
        if (e.cancelable) e.preventDefault();
        kopruYakalandi(u);
      });
    }
  } catch (e) {}
  // Documents of an opaque origin get no navigate events: there at least a plain click on a bridge link
  // is caught.
  if (self.origin === 'null') {
    window.addEventListener('click', (e) => {
      if (e.defaultPrevented || e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
      const t = e.target;
      const a = t && typeof t.closest === 'function' ? t.closest('a[href]') : null;
      if (!a || (a.target && a.target !== '_self')) return;
      const u = String(a.href);
      if (!yakalanir(u)) return;
      e.preventDefault();
      kopruYakalandi(u);
    });
  }
  if (!anaCerceve) return;

  // ---- what the page hands over in the main frame
  const IC_UYELER = new Set(['unwrapQObject', 'unwrapProperties', 'propertyUpdate', 'signalEmitted']);
  const uyeMi = (o, u) => kendi.call(o, u) && !IC_UYELER.has(u) && u.slice(0, 2) !== '__';
  function cevapVer(c) {
    let metin;
    try { metin = JSON.stringify(c); }
    catch (e) { metin = JSON.stringify({ n: c.n, ok: false, tur: 'TypeError', hata: String(e && e.message) }); }
    window.dispatchEvent(new CustomEvent(CEVAP, { detail: metin }));
  }
  // Every call is first put to the engine with the frame's location at that moment: a document the shell
  // does not trust gets a rejection, and the object is never reached.
  function hostCagir(d) {
    const n = d.n, ad = d.o, uye = d.u;
    if (typeof n !== 'number' || typeof ad !== 'string' || typeof uye !== 'string') return;
    const cerceve = String(location.href);
    kanal().then((ch) => Promise.resolve(ch.objects[IC].hostIzni(ad, uye, cerceve)).then((izin) => {
      if (izin !== true) throw new Error('chrome.webview.hostObjects.' + ad + '.' + uye + ': reddedildi');
      return ch;
    })).then((ch) => {
      const o = ad !== IC && kendi.call(ch.objects, ad) ? ch.objects[ad] : undefined;
      if (!o) throw new Error('chrome.webview.hostObjects.' + ad + ' yok');
      if (d.t === 'p') return uyeMi(o, uye) ? o[uye] : undefined;
      const f = uyeMi(o, uye) ? o[uye] : undefined;
      if (typeof f !== 'function') throw new TypeError(ad + '.' + uye + ' bir yontem degil');
      // Without a callback qwebchannel.js answers a Promise, which it rejects with nothing when the host
      // sent no result at all.
      const p = f.apply(o, Array.isArray(d.a) ? d.a : []);
      return Promise.resolve(p).then((v) => v, (h) => { if (h === undefined) return undefined; throw h; });
    }).then((v) => cevapVer({ n: n, ok: true, v: v }),
            (h) => cevapVer({ n: n, ok: false, tur: h instanceof TypeError ? 'TypeError' : 'Error',
                              hata: String(h && h.message !== undefined ? h.message : h) }));
  }
  // The main frame's own page: the event can only come from a script of this document (or of a document of
  // its origin, which may script it), so the frame's location names the sender.
  window.addEventListener(ISTEK, (e) => {
    e.stopImmediatePropagation();
    let d = null;
    try { d = JSON.parse(String(e.detail)); } catch (x) { return; }
    if (!d || typeof d !== 'object') return;
    if (d.t === 'm' && typeof d.v === 'string') icCagir('mesaj', [d.v, String(location.href)]);
    else if (d.t === 'k' && kopruMu(d.v)) icCagir('kopru', [d.v, String(location.href)]);
    else if (d.t === 'h' || d.t === 'p') hostCagir(d);
  }, true);

  // ---- what sub-frames hand over: the browser names the sender
  function altCerceveMi(w, kok, derinlik) {
    if (!w || derinlik > 10) return false;
    let n = 0;
    try { n = kok.length; } catch (e) { return false; }
    for (let i = 0; i < n; ++i) {
      let f = null;
      try { f = kok[i]; } catch (e) { continue; }
      if (f === w || altCerceveMi(w, f, derinlik + 1)) return true;
    }
    return false;
  }
  window.addEventListener('message', (e) => {
    const d = e.data;
    if (!d || typeof d !== 'object' || d[MARKA] !== 1) return;
    e.stopImmediatePropagation();
    if (!e.isTrusted || e.source === window || !altCerceveMi(e.source, window, 0)) return;
    if (typeof d.v !== 'string') return;
    if (d.t === 'm') icCagir('mesaj', [d.v, String(e.origin)]);
    else if (d.t === 'k' && kopruMu(d.v)) icCagir('kopru', [d.v, String(e.origin)]);
  }, true);

  // Objects published before the page loaded are ready as early as the channel allows.
  kanal();
})();
)JS";

// Starts from the constant template on each call, so the two forms cannot affect each other.
// AChromeWebview changes a single word of the script: the iframe hooks stand before the test on
// that word and stay active in both forms, while the chrome.webview part after it runs in the true
// form only.
QString SayfaBetigi(bool AChromeWebview) {
    QString betik = QString::fromUtf8(kSayfaBetigi);
    // The script then reads const IC = '__qzMotorIc'. Its hostObjects proxy compares a requested
    // name with this one and answers undefined on a match. The name lands between single quotes,
    // so it must not contain a quote or a backslash.
    betik.replace(QLatin1String("%IC%"), QLatin1String(kVarsayilanIcNesneAdi));
    // The word lands as bare code, not as a string: true gives "if (!true) return;" and the script
    // goes on, false gives "if (!false) return;" and it ends there. A quoted 'false' would count
    // as true in JavaScript and offer chrome.webview in both forms.
    betik.replace(QLatin1String("%WEBVIEW%"),
                  AChromeWebview ? QLatin1String("true") : QLatin1String("false"));
    return betik;
}

} // namespace

// Host calls in this form are matched by number. hostIste gives a call the next sonNo, keeps its
// Promise handlers in bekleyenler and sends the request; the answer event carries the same number
// and settles that Promise. Calls 1 and 2 may therefore be answered as 2, then 1. A repeated
// answer finds its entry already deleted and is ignored. In a sub-frame hostObjects hands out
// undefined, while postMessage still works through the top window.
QString VarsayilanSayfaBetigi() {
    return SayfaBetigi(true);
}

// The src setter and the setAttribute wrapper both end in cerceveKoprusu, which resolves a
// relative value against document.baseURI before it tests it. A bridge URL is reported and the
// assignment dropped, so the iframe stays where it was; other values go on to the browser's own
// setter. This script just dispatches an event or posts a message, so the engine-side script has
// to be injected as well for anything to arrive.
QString KopruYakalamaBetigi() {
    return SayfaBetigi(false);
}

// Builds the listening side. In the main frame it opens the channel at once and hangs its calls on
// one promise, kanalSozu, so a message sent before the channel is up goes out when it is. A host
// call asks hostIzni on the engine's object first and looks up the named object only after the
// answer true. In a sub-frame the script returns once its bridge URL hooks are set, so the
// listeners for page requests exist in the main frame alone.
QString VarsayilanMotorBetigi(const QString& AKanalKutuphanesi) {
    QString betik = QString::fromUtf8(kMotorBetigi);
    // Done before the library goes in, so the search covers the template alone and the library
    // text stays exactly as it was passed.
    betik.replace(QLatin1String("%IC%"), QLatin1String(kVarsayilanIcNesneAdi));
    // The library lands inside a strict function, after "var module", so its text has to be valid
    // there and what it declares stays local to the script. With an empty library the script still
    // parses, but creating the QWebChannel throws inside the promise: the channel promise rejects,
    // messages to the engine's object are dropped, and host calls from the page are answered with
    // an error.
    betik.replace(QLatin1String("/*QWEBCHANNEL*/"), AKanalKutuphanesi);
    return betik;
}

QString KanalKutuphanesi() {
    // The lambda runs on the first call only, and C++ makes other threads that arrive meanwhile
    // wait for it. Its result stands until the program ends, an empty one included: a failed first
    // read is not tried again, so the resource has to be available before the first call.
    static const QString metin = [] {
        QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        // Nothing is logged here. The empty string is the one sign of failure, and a caller that
        // wants to report it has to test for it.
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }();
    // The copy returned shares the cached data until it is changed, so calling this per page is
    // cheap and a caller that edits its string does not alter the cached text.
    return metin;
}

// The trial eval of '0' comes first because a forbidden eval and a throwing script would look the
// same in the second catch. After it, the script 1+1 gives v = 2 and the text 2. A script without
// a value gives undefined, for which JSON.stringify returns no string, so the typeof test answers
// the text null. A script whose value is false answers the string 'false', which stays distinct
// from the boolean false of the trial. A Promise is not awaited and comes out as {}.
QString BetikSarmalayici(const QString& AScript) {
    // Calling eval through (0,eval) makes the call indirect, so AScript runs in the global scope:
    // its var declarations become globals and it cannot see the wrapper's own v and t.
    // JsonMetinAscii has to yield one complete string literal, because its text stands bare as the
    // argument of eval.
    return QStringLiteral("(function(){try{(0,eval)('0');}catch(e){return false;}"
                          "var v;try{v=(0,eval)(") +
           JsonMetinAscii(AScript) +
           QStringLiteral(");}catch(e){return 'null';}"
                          "var t;try{t=JSON.stringify(v);}catch(e){return 'null';}"
                          "return typeof t==='string'?t:'null';})()");
}

// Each path returns a complete JSON text and none returns an empty string, so the result can be
// parsed without a special case for missing values.
QString VaryantJsonMetni(const QVariant& ADeger) {
    if (!ADeger.isValid() || ADeger.isNull())
        return QStringLiteral("null");
    const QJsonValue deger = QJsonValue::fromVariant(ADeger);
    // A valid variant can still end up as a JSON null after the conversion, so the test is made
    // again on the result.
    if (deger.isUndefined() || deger.isNull())
        return QStringLiteral("null");
    // A document holds arrays and objects only: write the value as the one member of an array.
    const QByteArray metin = QJsonDocument(QJsonArray{deger}).toJson(QJsonDocument::Compact);
    // Cuts off the two brackets of the helper array. The number 42 is written as [42], 4 bytes,
    // and mid(1, 2) leaves 42; the list 1, 2 is written as [[1,2]] and keeps its own inner
    // brackets. This relies on the compact format, as the indented one would leave line breaks and
    // spaces around the value.
    return QString::fromUtf8(metin.mid(1, metin.size() - 2));
}

// Works on the text alone and does not parse it as a URL, so a malformed address still gets an
// answer. An empty string matches none of the three forms and gives false.
bool KopruUrlMu(const QString& AUrl) {
    // Trimming matters for the first form, which is tested at the very start of the text: "
    // QZBridge:x" becomes "qzbridge:x" and matches. The patterns below are lower case and must
    // stay so, since they are compared with lowered text.
    const QString url = AUrl.trimmed().toLower();
    // The first form needs its colon, so "qzbridge" alone does not match. The other two are
    // searched in the whole text, so they also match inside a query string or a fragment.
    return url.startsWith(QLatin1String("qzbridge:")) ||
           url.contains(QLatin1String("://qzbridge.invalid/")) || url.contains(QLatin1String("/__qz/"));
}

} // namespace nuvra
