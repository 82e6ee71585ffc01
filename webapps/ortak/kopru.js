// Shared by the stand-in pages: the envelope of the program's bridge, the reply function window.qzCevap,
// and small helpers. No build step, no external resources.
//
// Commands go out as {cmd, params, _cb} with params as the JSON *text* of the parameter object. Road:
// chrome.webview.postMessage when the program offers it; "?kopru=url" forces a navigation to
// "/__qz/?p=<envelope>" and "?kopru=qzbridge" one to "qzbridge://<envelope>" (both are cancelled by the
// program; outside it the server answers /__qz/ with 204, so the page stays). Outside the program
// without a forced road nothing is sent.
(function () {
  'use strict';

  var sorgu = new URLSearchParams(location.search);
  var onek = 'k' + Math.random().toString(36).slice(2, 8) + '_';
  var sayac = 0;
  var bekleyen = Object.create(null);
  var kuyruk = [];
  var kuyrukCalisiyor = false;

  function param(ad) {
    var d = sorgu.get(ad);
    return d === null ? '' : d;
  }

  function webview() {
    var c = window.chrome;
    return c && c.webview && typeof c.webview.postMessage === 'function' ? c.webview : null;
  }

  function yol() {
    var zorla = param('kopru');
    if (zorla === 'url' || zorla === 'qzbridge') return zorla;
    return webview() ? 'pm' : 'yok';
  }

  // One navigation at a time: a second one would cancel the first before the program has seen it.
  function kuyrukIsle() {
    if (kuyrukCalisiyor) return;
    var metin = kuyruk.shift();
    if (metin === undefined) return;
    kuyrukCalisiyor = true;
    var enc = encodeURIComponent(metin);
    location.href = yol() === 'qzbridge' ? 'qzbridge://' + enc : location.origin + '/__qz/?p=' + enc;
    setTimeout(function () { kuyrukCalisiyor = false; kuyrukIsle(); }, 150);
  }

  // Sends a command. AParametre: an object (serialised here) or a text. AGeriCagri, when given, receives
  // the parsed reply. Returns the callback id ('' without one), or null when no road leads to a program.
  function gonder(ACmd, AParametre, AGeriCagri) {
    var zarf = {
      cmd: ACmd,
      params: typeof AParametre === 'string' ? AParametre : JSON.stringify(AParametre || {})
    };
    var y = yol();
    if (AGeriCagri && y !== 'yok') {
      zarf._cb = onek + (++sayac);
      bekleyen[zarf._cb] = AGeriCagri;
    }
    // What went out, without the parameters (they may hold tokens): for tests and for the eye.
    (window.__qzGiden = window.__qzGiden || []).push({ cmd: ACmd, _cb: zarf._cb || '', yol: y });
    if (y === 'yok') {
      console.info('[kopru] program yok, gonderilmedi: ' + ACmd);
      return null;
    }
    if (y === 'pm') {
      webview().postMessage(zarf);
    } else {
      kuyruk.push(JSON.stringify(zarf));
      kuyrukIsle();
    }
    return zarf._cb || '';
  }

  // The program calls this in all three views with every reply: ids this page did not issue are not ours.
  window.qzCevap = function (ACb, AJson) {
    if (typeof ACb !== 'string' || !(ACb in bekleyen)) return;
    var f = bekleyen[ACb];
    delete bekleyen[ACb];
    var deger;
    try { deger = JSON.parse(AJson); } catch (e) { deger = AJson; }
    try { f(deger); } catch (e) { console.error('[kopru] geri cagri hatasi', e); }
  };

  // The payload of a JWT, or null (display only: the page never trusts it for anything).
  function jwtYuk(AJeton) {
    try {
      var p = String(AJeton).split('.')[1].replace(/-/g, '+').replace(/_/g, '/');
      while (p.length % 4) p += '=';
      var b = atob(p);
      var bayt = new Uint8Array(b.length);
      for (var i = 0; i < b.length; i++) bayt[i] = b.charCodeAt(i);
      var y = JSON.parse(new TextDecoder().decode(bayt));
      return y && typeof y === 'object' ? y : null;
    } catch (e) {
      return null;
    }
  }

  function suresiDoldu(AJeton) {
    var y = jwtYuk(AJeton);
    return !y || typeof y.exp !== 'number' || y.exp * 1000 <= Date.now();
  }

  function yaz(AId, AMetin) {
    var e = document.getElementById(AId);
    if (e) e.textContent = AMetin;
  }

  window.NuvraKopru = {
    param: param,
    yol: yol,
    gonder: gonder,
    jwtYuk: jwtYuk,
    suresiDoldu: suresiDoldu,
    yaz: yaz
  };
})();
