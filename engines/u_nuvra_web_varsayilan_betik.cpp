/*
 * Builds the text that ties a web page to its host: the script meant for each frame, and the
 * converters around it. In the page, window.chrome.webview takes messages and bridge URLs. The
 * main frame hands them to the engine's channel object, while a sub-frame posts them, tagged, to
 * the top window, whose listener first checks that the sender is one of its descendant frames.
 * Host object calls use the same channel and answer with promises. The functions at the end fill
 * in that script, wrap scripts so that their value returns as JSON text, write host values as
 * JSON, and recognise bridge URLs.
 */
#include "engines/u_nuvra_web_varsayilan_betik.h"

#include "bridge/JsKacis.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace nuvra {

namespace {

// Runs in every frame, main world, before the page's own scripts. Only the main frame has Qt's channel
// transport; a sub-frame hands what it has to the main frame with window.postMessage, where the browser
// itself vouches for the sender's origin (event.origin), so a foreign frame cannot pose as another one.
// "%IC%" is the name of the engine's own channel object; "/*QWEBCHANNEL*/" takes qwebchannel.js.
constexpr char kSayfaBetigi[] = R"JS((function () {
  'use strict';
  var module; // keeps qwebchannel.js from exporting anything
  /*QWEBCHANNEL*/
  const IC = '%IC%';
  const MARKA = '__qzNuvraIc';
  const anaCerceve = window === window.top;
  const tepe = window.top;
  const jsonYaz = JSON.stringify.bind(JSON);
  const kopruMu = (u) => typeof u === 'string' && u.slice(0, 9).toLowerCase() === 'qzbridge:';
  const tepeyeGonder = (d) => { try { tepe.postMessage(d, '*'); } catch (e) {} };

  // ---- the channel to the engine (main frame only)
  let tasiyici = null;
  let dinleyici = null;
  function tasiyiciAl() {
    if (tasiyici || !anaCerceve) return tasiyici;
    const t = window.qt && window.qt.webChannelTransport;
    if (!t || typeof t.send !== 'function') return null;
    // The engine delivers every message to qt.webChannelTransport.onmessage; pinning it keeps a page
    // script from taking the channel over by assigning its own handler.
    const dagit = (m) => { if (dinleyici) dinleyici(m); };
    try {
      Object.defineProperty(t, 'onmessage', { get: () => dagit, set: () => {}, configurable: false });
    } catch (e) {
      t.onmessage = dagit;
    }
    tasiyici = t;
    return t;
  }
  let kanalSozu = null;
  function kanal() {
    if (!kanalSozu) {
      kanalSozu = new Promise((coz, red) => {
        const t = tasiyiciAl();
        if (!t) { red(new Error('chrome.webview: yerel kanal yok')); return; }
        const arayuz = {
          send: (d) => t.send(d),
          set onmessage(f) { dinleyici = f; },
          get onmessage() { return dinleyici; },
        };
        new QWebChannel(arayuz, coz);
      });
      kanalSozu.catch(() => {});
    }
    return kanalSozu;
  }
  // Calls of the engine's own object keep their order: each waits for the same channel promise.
  function icCagir(yontem, argumanlar) {
    if (!anaCerceve) return;
    kanal().then((ch) => {
      const o = ch.objects[IC];
      if (o && typeof o[yontem] === 'function') o[yontem](...argumanlar, () => {});
    }).catch(() => {});
  }

  // ---- host objects: chrome.webview.hostObjects.<name>.<method>(...) answers a Promise
  function nesne(ad) {
    return kanal().then((ch) => {
      const o = ad !== IC ? ch.objects[ad] : undefined;
      if (!o) throw new Error('chrome.webview.hostObjects.' + ad + ' yok');
      return o;
    });
  }
  function yontemVekili(ad, uye) {
    const f = function (...argumanlar) {
      return nesne(ad).then((o) => {
        if (typeof o[uye] !== 'function') throw new TypeError(ad + '.' + uye + ' bir yontem degil');
        // qwebchannel.js takes a function argument for its callback; without one it answers a Promise,
        // which it rejects with nothing when the host sent no result at all.
        const p = o[uye](...argumanlar.filter((a) => typeof a !== 'function'));
        return Promise.resolve(p).then((v) => v, (h) => { if (h === undefined) return undefined; throw h; });
      });
    };
    // "await hostObjects.x.Prop" reads a property, as with the native host objects.
    f.then = (coz, red) => nesne(ad).then((o) => o[uye]).then(coz, red);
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
    if (anaCerceve) icCagir('mesaj', [metin, String(location.href), true]);
    else tepeyeGonder({ [MARKA]: 1, t: 'm', v: metin });
  }

  // ---- bridge URLs ("qzbridge:..." cannot reach the engine as a navigation)
  function kopruIlet(url) {
    if (anaCerceve) icCagir('kopru', [url, String(location.href), true]);
    else tepeyeGonder({ [MARKA]: 1, t: 'k', v: url });
  }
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
  if (anaCerceve) {
    window.addEventListener('message', (e) => {
      const d = e.data;
      if (!d || typeof d !== 'object' || d[MARKA] !== 1) return;
      e.stopImmediatePropagation();
      if (typeof d.v !== 'string' || !altCerceveMi(e.source, window, 0)) return;
      if (d.t === 'm') icCagir('mesaj', [d.v, String(e.origin), false]);
      else if (d.t === 'k' && kopruMu(d.v)) icCagir('kopru', [d.v, String(e.origin), false]);
    }, true);
  }
  try {
    const nav = window.navigation;
    if (nav && typeof nav.addEventListener === 'function') {
      nav.addEventListener('navigate', (e) => {
        const u = e.destination ? String(e.destination.url) : '';
        if (!kopruMu(u)) return;
        if (e.cancelable) e.preventDefault();
        kopruIlet(u);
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
      if (!kopruMu(u)) return;
      e.preventDefault();
      kopruIlet(u);
    });
  }
  // An iframe whose src is set to a bridge URL is seen by no navigate event.
  try {
    const P = HTMLIFrameElement.prototype;
    const d = Object.getOwnPropertyDescriptor(P, 'src');
    if (d && d.set) {
      Object.defineProperty(P, 'src', {
        configurable: true,
        enumerable: d.enumerable,
        get: d.get,
        set(v) {
          if (kopruMu(String(v))) { kopruIlet(String(v)); return; }
          d.set.call(this, v);
        },
      });
    }
    const ozellikYaz = Element.prototype.setAttribute;
    Element.prototype.setAttribute = function (ad, v) {
      if (this instanceof HTMLIFrameElement && String(ad).toLowerCase() === 'src' && kopruMu(String(v))) {
        kopruIlet(String(v));
        return;
      }
      return ozellikYaz.apply(this, arguments);
    };
  } catch (e) {}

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
  // Objects published before the page loaded are ready as early as the channel allows.
  if (anaCerceve) kanal();
})();
)JS";

} // namespace

// Turns the kSayfaBetigi template into a runnable script by filling its two placeholders. An empty
// AKanalKutuphanesi still gives a script that parses: in the main frame "new QWebChannel" then
// throws inside the promise executor, so the channel promise rejects. Messages and bridge URLs are
// then dropped silently, and host object calls reject.
QString VarsayilanSayfaBetigi(const QString& AKanalKutuphanesi) {
    QString betik = QString::fromUtf8(kSayfaBetigi);
    // The name lands inside a single-quoted JavaScript literal, so it must hold no quote,
    // backslash or line break. It must also equal the name the engine's object is registered under
    // on the channel, because the script looks it up as ch.objects[IC] and hides that same name
    // from hostObjects.
    betik.replace(QLatin1String("%IC%"), QLatin1String(kVarsayilanIcNesneAdi));
    // Inserted last, so the library text is never searched for "%IC%". It lands inside the
    // script's outer function, which keeps QWebChannel a local name there instead of a global of
    // the page.
    betik.replace(QLatin1String("/*QWEBCHANNEL*/"), AKanalKutuphanesi);
    return betik;
}

// Reads the channel library from the Qt resources on the first call and hands out the same text
// afterwards.
QString KanalKutuphanesi() {
    // The static initialiser runs once per process, so a failed first read is kept too. The
    // resource therefore has to be registered before the first call.
    static const QString metin = [] {
        QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }();
    return metin;
}

// Wraps AScript so that the page answers with a string of JSON, or with the boolean false when
// eval itself is refused, for example by the page's content security policy. The two cannot be
// confused: a script whose value is false answers the string 'false'. For example, "1+1" gives
// '2', while a script that throws or does not parse gives 'null'.
QString BetikSarmalayici(const QString& AScript) {
    // The harmless eval('0') probes for permission before AScript runs, so a false answer means
    // the script had no effect. The (0,eval) form evaluates in the global scope: the script's var
    // declarations become page globals, and the wrapper's own v and t stay out of its reach.
    // AScript is passed as a string literal so that its syntax errors are raised inside the try.
    // JSON.stringify gives undefined for undefined or a function, and throws on a cyclic object;
    // both end as 'null'.
    return QStringLiteral("(function(){try{(0,eval)('0');}catch(e){return false;}"
                          "var v;try{v=(0,eval)(") +
           JsonMetinAscii(AScript) +
           QStringLiteral(");}catch(e){return 'null';}"
                          "var t;try{t=JSON.stringify(v);}catch(e){return 'null';}"
                          "return typeof t==='string'?t:'null';})()");
}

// Writes a host value as JSON text of any kind, bare numbers and strings included. An invalid or
// null variant becomes the text null, so the result is never empty.
QString VaryantJsonMetni(const QVariant& ADeger) {
    if (!ADeger.isValid() || ADeger.isNull())
        return QStringLiteral("null");
    const QJsonValue deger = QJsonValue::fromVariant(ADeger);
    // Catches values that were valid as a variant but have no JSON counterpart after conversion.
    if (deger.isUndefined() || deger.isNull())
        return QStringLiteral("null");
    // A document holds arrays and objects only: write the value as the one member of an array.
    const QByteArray metin = QJsonDocument(QJsonArray{deger}).toJson(QJsonDocument::Compact);
    // Cuts off the array's own brackets: the number 5 is written as [5], three bytes, and the one
    // byte from position 1 is kept. A list 1, 2 is written as [[1,2]] and comes back as [1,2].
    // This relies on the Compact format, since the indented one adds line breaks and spaces around
    // the member.
    return QString::fromUtf8(metin.mid(1, metin.size() - 2));
}

// Tells whether a URL is a call to the bridge, in any of three spellings; an empty one is not. The
// page script's kopruMu tests only the "qzbridge:" prefix, so a change to that scheme has to be
// made in both places.
bool KopruUrlMu(const QString& AUrl) {
    // Lower-casing the whole text lets the tests below use lower-case patterns only; this copy
    // serves the comparison, and the caller's URL keeps its case.
    const QString url = AUrl.trimmed().toLower();
    return url.startsWith(QLatin1String("qzbridge:")) ||
           url.contains(QLatin1String("://qzbridge.invalid/")) || url.contains(QLatin1String("/__qz/"));
}

} // namespace nuvra
