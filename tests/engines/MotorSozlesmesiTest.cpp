// The engine contract, run for every engine that has joined (see MotorSozlesmesi.h): readiness, loads and
// their events, scripts and their queue, the bridge object, posted messages, load errors, the death of the
// render process and going down. What only one engine does is tested in that engine's own file.

#include "engines/MotorSozlesmesi.h"

#include "app/EkosistemHostlari.h"
#include "app/YerlesikAyarlar.h"
#include "base/UrlLogFormu.h"
#include "base/Utf8.h"
#include "bridge/KopruNesnesi.h"
#include "engines/BetikSonucDurumlari.h"
#include "engines/VarsayilanMotorBetigi.h"
#include "fixtures/TestSunucusu.h"
#include "fixtures/YerelHttp.h"
#include "session/uMatrixGlobal.h"

#include <QMouseEvent>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>
#include <stdexcept>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {

// The native object a page reaches as chrome.webview.hostObjects.qzNative.
class TSozlesmeKoprusu : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString AppVersion() const { return QStringLiteral("1.2.49-test"); }
    Q_INVOKABLE int Topla(int AA, int AB) const { return AA + AB; }
    Q_INVOKABLE void Kaydet(const QString& AMetin) { Kayitlar << AMetin; }
    QStringList Kayitlar;
};

namespace {

using K = TTMSFNCWebBrowserProcessFailedKind;

TEST_P(MotorSozlesmesi, HazirOlunBekleyenHtmlYuklenirGorunumDenetimiIzler) {
    Kur();
    ASSERT_NE(FWb->Motor(), nullptr);
    EXPECT_EQ(Y(FWb->Motor()->LogOneki()), Y(Tarif().LogOneki()));
    // Kept before the engine is up, loaded once it is.
    FWb->LoadHTML(u"<title>ilk</title><p>ilk</p>"_s);
    FWb->Initialize();
    EXPECT_FALSE(FWb->IsInitialized()) << "OnInitialized comes from the event loop, not from Initialize";
    ASSERT_TRUE(Bekle([&] { return FWb->IsInitialized(); }));
    ASSERT_TRUE(Bekle([&] { return !FTamamlanan.empty(); }));
    EXPECT_EQ(FHazirSayisi, 1);
    ASSERT_EQ(FOnceGezinme.size(), 1);
    EXPECT_TRUE(FOnceGezinme[0].startsWith(u"data:text/html"_s)) << Utf8(FOnceGezinme[0]);
    EXPECT_TRUE(FTamamlanan[0].Basarili);
    EXPECT_EQ(FTamamlanan[0].Kod, 0);
    EXPECT_EQ(Y(FTamamlanan[0].Url), Y(FOnceGezinme[0]));
    EXPECT_EQ(Y(FSira), Y((QStringList{u"NavigateComplete"_s, u"DocumentComplete"_s})));
    EXPECT_EQ(Y(FWb->GetURL()), Y(FOnceGezinme[0]));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"ilk\""_s));
    FWb->Motor()->Initialize(); // a second call changes nothing
    EXPECT_EQ(FHazirSayisi, 1);

    // The view fills the control and follows it; the context menu obeys the setting.
    QWidget* kap = Tarif().Kap(*FWb);
    QWebEngineView* gorunum = Tarif().Gorunum(*FWb);
    ASSERT_NE(kap, nullptr);
    ASSERT_NE(gorunum, nullptr);
    EXPECT_EQ(kap->parentWidget(), FWb);
    EXPECT_EQ(kap->geometry(), FWb->rect());
    EXPECT_EQ(gorunum->geometry(), FWb->rect());
    FWb->resize(300, 500);
    EXPECT_EQ(kap->geometry(), QRect(0, 0, 300, 500));
    EXPECT_EQ(gorunum->geometry(), QRect(0, 0, 300, 500));
    EXPECT_TRUE(kap->isVisible());
    FWb->hide();
    EXPECT_FALSE(kap->isVisible());
    FWb->show();
    EXPECT_TRUE(kap->isVisible());
    FWb->SetEnableContextMenu(false);
    EXPECT_EQ(gorunum->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(FWb->GetEnableContextMenu());
    FWb->SetEnableContextMenu(true);
    EXPECT_EQ(gorunum->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_TRUE(FWb->GetEnableContextMenu());
    // Until a page has painted, and under a page without a background, the control's black shows.
    ASSERT_NE(Tarif().Sayfa(*FWb), nullptr);
    EXPECT_EQ(Tarif().Sayfa(*FWb)->backgroundColor(), FWb->Color());
    EXPECT_EQ(FWb->Color(), QColor(Qt::black));
}

TEST_P(MotorSozlesmesi, BetikSonuclariJsonMetniSirayla) {
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(u"<title>betik</title>"_s));
    for (const TBetikSonucDurumu& d : BetikSonucDurumlari())
        EXPECT_EQ(Y(Calistir(d.Betik)), Y(d.Beklenen)) << d.Ad;
    EXPECT_EQ(Tarif().GidenBetikSayisi(*FWb), 0);

    // Several at once: completions come in order, one each.
    auto& sonuclar = FSiraliSonuclar;
    for (int i = 0; i < 5; ++i)
        FWb->ExecuteJavaScript(u"%1 * 10"_s.arg(i), [&sonuclar, i](const QString& AS) {
            sonuclar.push_back({i, AS});
        });
    FWb->ExecuteJavaScript(u"document.title = 'bitti'"_s); // no completion: the chain goes on all the same
    auto& son = FSon;
    FWb->ExecuteJavaScript(u"document.title"_s, [&](const QString& AS) { son = AS; });
    ASSERT_TRUE(Bekle([&] { return son.has_value(); }));
    ASSERT_EQ(sonuclar.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Y(sonuclar[i]), Y(std::make_pair(i, QString::number(i * 10))));
    EXPECT_EQ(Y(*son), Y(u"\"bitti\""_s));
}

// Scripts handed to the engine while a document loads wait for it and then run in it, in order, each
// completion followed by its chain; for the first document of a view as for one that replaces another.
TEST_P(MotorSozlesmesi, YuklemeSirasindakiBetiklerBelgeGelinceSirayla) {
    for (const bool oncekiBelge : {false, true}) {
        SCOPED_TRACE(oncekiBelge ? "onceki belgenin yerine" : "ilk belge");
        TYerelHttp http;
        http.YavasSayfaEkle("yavas sayfa");
        ASSERT_TRUE(http.Baslat());
        FPencere.reset();
        ASSERT_TRUE(Bekle([this] { return Tarif().HepsiKapandi(); }));
        FTamamlanan.clear();
        FAdimlar.clear();
        Kur();
        ASSERT_TRUE(Baslat());
        if (oncekiBelge) {
            ASSERT_TRUE(Yukle(u"<title>eski</title>"_s));
        }
        ASSERT_TRUE(YavasaGit(http));
        ASSERT_TRUE(Bekle([&] { return Tarif().BelgeYukleniyor(*FWb); }));
        ITMSFNCCustomWebBrowser* motor = FWb->Motor();
        auto& sira = FAdimlar;
        motor->ExecuteJavaScript(
            u"(window.sira = (window.sira || [])).push('bir'); document.title"_s,
            [&](const QString& AS) { sira << u"bir:"_s + AS; }, [&] { sira << u"zincir1"_s; });
        motor->ExecuteJavaScript(
            u"window.sira.push('iki'); window.sira.join(',')"_s,
            [&](const QString& AS) { sira << u"iki:"_s + AS; }, [&] { sira << u"zincir2"_s; });
        EXPECT_EQ(Tarif().BekleyenBetikSayisi(*FWb), 2);
        EXPECT_TRUE(sira.isEmpty());
        http.Birak();
        ASSERT_TRUE(Bekle([&] { return sira.size() == 4; }));
        EXPECT_EQ(Y(sira), Y((QStringList{u"bir:\"yavas sayfa\""_s, u"zincir1"_s, u"iki:\"bir,iki\""_s,
                                          u"zincir2"_s})));
        EXPECT_EQ(Tarif().BekleyenBetikSayisi(*FWb), 0);
        EXPECT_EQ(Tarif().GidenBetikSayisi(*FWb), 0);
        EXPECT_EQ(Y(FTamamlanan.back().Url), Y(http.Url(u"/yavas"_s)));
        EXPECT_TRUE(FTamamlanan.back().Basarili);
    }
}

TEST_P(MotorSozlesmesi, KopruNesnesiSozVerenCagrilarlaCevaplar) {
    Kur();
    TSozlesmeKoprusu kopru;
    FWb->AddBridge(u"qzNative"_s, &kopru); // before the page exists: ready for its first script
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(uR"(<script>
        (async () => {
          const n = chrome.webview.hostObjects.qzNative;
          const sonuc = {};
          try {
            sonuc.surum = await n.AppVersion();
            sonuc.toplam = await n.Topla(2, 3);
            sonuc.bos = await n.Kaydet('merhaba');
            try { await n.Yok(); sonuc.yok = 'cozuldu'; } catch (e) { sonuc.yok = 'reddedildi'; }
            try { await chrome.webview.hostObjects.baskasi.X(); sonuc.baskasi = 'cozuldu'; }
            catch (e) { sonuc.baskasi = 'reddedildi'; }
            sonuc.ic = typeof chrome.webview.hostObjects.__qzMotorIc;
            sonuc.esanli = typeof chrome.webview.hostObjects.sync;
            sonuc.kanal = typeof QWebChannel;
          } catch (e) { sonuc.hata = String(e); }
          chrome.webview.postMessage(sonuc);
        })();
      </script>)"_s));
    ASSERT_TRUE(MesajBekle(1));
    EXPECT_EQ(
        Utf8(FMesajlar[0].second),
        Utf8(
            uR"({"surum":"1.2.49-test","toplam":5,"bos":null,"yok":"reddedildi","baskasi":"reddedildi","ic":"undefined","esanli":"undefined","kanal":"undefined"})"_s));
    EXPECT_EQ(Y(kopru.Kayitlar), Y(QStringList{u"merhaba"_s}));

    // The result also reaches the page's own state, and a call made later goes the same way.
    EXPECT_EQ(
        Y(Calistir(
            uR"(chrome.webview.hostObjects.qzNative.Topla(20, 22).then(v => document.title = 'sonuc ' + v); 1)"_s)),
        Y(u"1"_s));
    ASSERT_TRUE(Bekle([&] { return Calistir(u"document.title"_s) == u"\"sonuc 42\""_s; }));

    // A removed object is gone for the next document: no object, or one whose calls are refused.
    FWb->RemoveBridge(u"qzNative"_s);
    MesajYolunuAc();
    ASSERT_TRUE(Yukle(uR"(<script>const n = chrome.webview.hostObjects.qzNative;
        if (!n) chrome.webview.postMessage('yok');
        else n.AppVersion().then(
          v => chrome.webview.postMessage('var'), e => chrome.webview.postMessage('yok'));</script>)"_s));
    ASSERT_TRUE(MesajBekle(2));
    EXPECT_EQ(Y(FMesajlar[1].second), Y(Tarif().MetinMesaji(u"yok"_s)));
}

// The bridge object's secret methods learn who calls by asking for the view's URL at call time. A foreign
// document in the same view gets nothing; a sub-frame of the ecosystem's own document cannot reach the
// object at all, as host objects are offered to the main frame only.
TEST_P(MotorSozlesmesi, KopruNesnesininGizliUyeleriYalnizEkosistemBelgesine) {
    TYerelHttp http;
    const char* const sayfa = R"(<script>
        chrome.webview.hostObjects.qzNative.pellanTokenOku().then(
            v => chrome.webview.postMessage({kim: location.hostname, t: v}),
            e => chrome.webview.postMessage({kim: location.hostname, hata: String(e)}));
      </script>)";
    http.Sunucu().Get("/sayfa", [sayfa](const httplib::Request&, httplib::Response& AYanit) {
        AYanit.set_content(sayfa, "text/html");
    });
    http.Sunucu().Get("/cerceveli", [](const httplib::Request&, httplib::Response& AYanit) {
        AYanit.set_content("<body><iframe src=\"/cerceve\"></iframe></body>", "text/html");
    });
    http.Sunucu().Get("/cerceve", [](const httplib::Request&, httplib::Response& AYanit) {
        AYanit.set_content(
            "<script>var s; try { s = typeof chrome.webview.hostObjects.qzNative.pellanTokenOku; }"
            " catch (e) { s = 'yok'; } chrome.webview.postMessage({cerceve: String(s)});</script>",
            "text/html");
    });
    ASSERT_TRUE(http.Baslat());
    TYerlesikAyarlar ayar = TYerlesikAyarlar::Varsayilan(http.Host(u"m.localhost"_s));
    // The test server has no TLS: its identity host is named as a plain-http origin.
    ASSERT_TRUE(EkosistemAlanlariOku(u"http://"_s + http.Host(u"kim.localhost"_s), ayar.EkosistemAlanlari));
    const TEkosistemTanimi tanim = TEkosistemTanimi::Ayarlardan(ayar);
    MatrixGlobal() = TMatrixGlobal();
    MatrixGlobal().PellanAccessToken = u"gizli-erisim-5"_s;
    Kur();
    TNuvraMNativeBridge kopru;
    kopru.BelgeSorusuAyarla([this, &tanim] { return EkosistemUrlsiMi(FWb->GetURL(), tanim); });
    FWb->AddBridge(u"qzNative"_s, &kopru);
    ASSERT_TRUE(Baslat());

    ASSERT_TRUE(Git(http.Url(u"/sayfa"_s, u"kim.localhost"_s)));
    ASSERT_TRUE(MesajBekle(1));
    EXPECT_TRUE(FMesajlar[0].second.contains(u"gizli-erisim-5"_s)) << Utf8(FMesajlar[0].second);
    ASSERT_TRUE(Git(http.Url(u"/sayfa"_s, u"kim.localhost.dis.localhost"_s)));
    ASSERT_TRUE(MesajBekle(2));
    EXPECT_EQ(Utf8(FMesajlar[1].second), "{\"kim\":\"kim.localhost.dis.localhost\",\"t\":\"\"}");
    ASSERT_TRUE(Git(http.Url(u"/cerceveli"_s, u"kim.localhost"_s)));
    ASSERT_TRUE(MesajBekle(3));
    EXPECT_EQ(Utf8(FMesajlar[2].second), "{\"cerceve\":\"yok\"}");
    MatrixGlobal() = TMatrixGlobal();
    FWb->RemoveBridge(u"qzNative"_s);
}

// A bridge URL counts only when the main frame's own document started the navigation. A foreign frame that
// sends the top there after a real click (the user activation a cross-origin frame needs for that) is
// refused with one line in every form and never reaches the shell; the main document's own navigation to
// the same URL is caught and names it.
TEST_P(MotorSozlesmesi, YabanciCerceveTiklamaylaTepeyiKopruUrlsineGonderemez) {
    TYerelHttp http;
    http.SayfaEkle("/ana", "<title>ana</title><body style='margin:0'>ana</body>");
    // One click anywhere in this frame sends the top to the URL in its fragment.
    http.SayfaEkle("/tik",
                   "<body style='margin:0'><div id=d style='position:fixed;inset:0'>d</div><script>"
                   "document.getElementById('d').onclick = () => {"
                   " top.location.href = decodeURIComponent(location.hash.slice(1)); };</script></body>");
    ASSERT_TRUE(http.Baslat());
    Kur();
    FIptal = [](const QString& AUrl) { return KopruUrlMu(AUrl); };
    ASSERT_TRUE(Baslat());
    FWb->resize(400, 400);
    const QString ana = http.Url(u"/ana"_s);
    ASSERT_TRUE(Git(ana));
    QWebEngineView* gorunum = Tarif().Gorunum(*FWb);
    ASSERT_NE(gorunum, nullptr);
    const QString reddi =
        Tarif().LogOneki() + u"ana cercevede kopru URL'si reddedildi - gezinmeyi ana belge baslatmadi: "_s;
    const auto reddedilenler = [&] { return FLog.Satirlar().filter(reddi); };
    const QString bicimler[] = {u"qzbridge://%7B%22cmd%22%3A%22tepe1%22%7D"_s,
                                http.Url(u"/__qz/?p=%7B%22cmd%22%3A%22tepe2%22%7D"_s),
                                u"https://qzbridge.invalid/?p=%7B%22cmd%22%3A%22tepe3%22%7D"_s};
    int no = 0;
    for (const QString& url : bicimler) {
        SCOPED_TRACE(Y(url));
        const QString cerceve = http.Url(u"/tik"_s, u"yabanci.localhost"_s) + u'#' +
                                QString::fromLatin1(QUrl::toPercentEncoding(url));
        ASSERT_EQ(
            Y(Calistir(u"document.querySelectorAll('iframe').forEach(e => e.remove());"
                       u" window.yuklendi = false; const f = document.createElement('iframe');"
                       u" f.style.cssText = 'position:fixed;left:0;top:0;width:320px;height:320px;border:0';"
                       u" f.onload = () => { window.yuklendi = true; }; f.src = '"_s +
                       cerceve + u"'; document.body.appendChild(f); 1"_s)),
            "1");
        ASSERT_TRUE(Bekle([&] { return Calistir(u"window.yuklendi"_s) == u"true"_s; }));
        const qsizetype once = FOnceGezinme.size();
        const qsizetype reddedilen = reddedilenler().size();
        QWidget* hedef = gorunum->focusProxy() ? gorunum->focusProxy() : gorunum;
        for (QEvent::Type tur : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent olay(tur, QPointF(100, 100), hedef->mapToGlobal(QPointF(100, 100)), Qt::LeftButton,
                             tur == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(hedef, &olay);
        }
        ASSERT_TRUE(Bekle([&] { return reddedilenler().size() > reddedilen; }));
        EXPECT_EQ(reddedilenler().size(), reddedilen + 1);
        EXPECT_EQ(Y(reddedilenler().back().mid(reddedilenler().back().indexOf(reddi) + reddi.size())),
                  Y(url.startsWith(u"qzbridge:"_s) ? u"(okunamayan adres)"_s : UrlLogFormu(url)));
        EXPECT_EQ(Y(Calistir(u"location.href"_s)), Y(u"\""_s + ana + u"\""_s));
        EXPECT_EQ(Y(FOnceGezinme.mid(once)), Y(QStringList())) << "the command never reaches the shell";

        Calistir(u"location.href = '"_s + url + u"'; 1"_s);
        ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() > once; }));
        EXPECT_EQ(Y(FOnceGezinme.mid(once)), Y(QStringList{url}));
        EXPECT_EQ(Y(FGezinmeKaynaklari.back()), Y(ana));
        ++no;
    }
    EXPECT_EQ(no, 3);
    EXPECT_EQ(http.Sayi("/__qz/"), 0);
}

// A navigation that was accepted and then stopped leaves the document still shown as the source of what
// follows: the view's URL names it, its scripts run again, and its bridge URLs and messages name it.
TEST_P(MotorSozlesmesi, DurdurulanGezinmedenSonraKaynakGosterilenBelgedir) {
    TYerelHttp http;
    http.SayfaEkle("/a", "<title>a</title>");
    http.YavasSayfaEkle("yavas");
    ASSERT_TRUE(http.Baslat());
    Kur();
    FIptal = [](const QString& AUrl) { return KopruUrlMu(AUrl); };
    ASSERT_TRUE(Baslat());
    const QString a = http.Url(u"/a"_s);
    ASSERT_TRUE(Git(a));
    // The page starts a navigation to another host; the server holds it, and it is stopped.
    const QString yavas = http.Url(u"/yavas"_s, u"kim.localhost"_s);
    Calistir(u"setTimeout(() => { location.href = '"_s + yavas + u"'; }, 0); 1"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.contains(yavas) && http.Sayi("/yavas") > 0; }));
    FWb->StopLoading();
    ASSERT_TRUE(Bekle([&] { return !Tarif().BelgeYukleniyor(*FWb); }));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"a\""_s));
    EXPECT_EQ(Y(FWb->GetURL()), Y(a));
    const qsizetype once = FOnceGezinme.size();
    Calistir(u"location.href = 'qzbridge://sonra'; 1"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() > once; }));
    EXPECT_EQ(Y(FOnceGezinme.back()), Y(u"qzbridge://sonra"_s));
    EXPECT_EQ(Y(FGezinmeKaynaklari.back()), Y(a));
    http.Birak();
}

// The view answers its next script after a script whose answer was lost (its document was replaced by a
// cross-site one while the script kept the page busy) and after a navigation that brought no document
// (HTTP 204), which leaves the document shown and the URL naming it.
TEST_P(MotorSozlesmesi, KayipCevaptanVe204GezinmesindenSonraSiradakiBetikCevaplanir) {
    TYerelHttp http;
    http.SayfaEkle("/a", "<title>a</title>");
    http.SayfaEkle("/b", "<title>b</title>");
    http.Sunucu().Get("/bos",
                      [](const httplib::Request&, httplib::Response& AYanit) { AYanit.status = 204; });
    ASSERT_TRUE(http.Baslat());
    Kur();
    ASSERT_TRUE(Baslat());
    const QString a = http.Url(u"/a"_s);
    ASSERT_TRUE(Git(a));

    auto& ilk = FSon;
    FWb->ExecuteJavaScript(u"const t0 = Date.now(); while (Date.now() - t0 < 1500) {} 'mesgul'"_s,
                           [&](const QString& AS) { ilk = AS; });
    const QString b = http.Url(u"/b"_s, u"yabanci.localhost"_s);
    FWb->Navigate(b);
    ASSERT_TRUE(Bekle([&] { return !FTamamlanan.empty() && FTamamlanan.back().Url == b; }));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"b\""_s));
    EXPECT_TRUE(ilk.has_value()) << "the lost script was completed before the next one ran";

    const size_t tamam = FTamamlanan.size();
    FWb->Navigate(http.Url(u"/bos"_s, u"yabanci.localhost"_s));
    ASSERT_TRUE(Bekle([&] { return http.Sayi("/bos") > 0 && !Tarif().BelgeYukleniyor(*FWb); }));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"b\""_s));
    EXPECT_EQ(Y(FWb->GetURL()), Y(b));
    EXPECT_EQ(FTamamlanan.size(), tamam);
}

// Every posted value arrives as JSON text with the document's URL as its Source; KaynakCerceve is the
// document's URL for the main frame and the origin for a sub-frame.
TEST_P(MotorSozlesmesi, WebMesajlariJsonMetniVeGonderenCerceveyle) {
    TYerelHttp http;
    http.SayfaEkle("/ana", "<title>ana</title><body>ana</body>");
    http.SayfaEkle("/alt", kKomutCalistiranCerceve);
    ASSERT_TRUE(http.Baslat());
    Kur();
    MesajYolunuAc();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(uR"(<script>
        chrome.webview.postMessage('merhaba');
        chrome.webview.postMessage({a: 1, b: [true, null], c: 'ç'});
        chrome.webview.postMessage(7);
        chrome.webview.postMessage({cmd: 'nesne', params: '{"a":1}'});
      </script>)"_s));
    ASSERT_TRUE(MesajBekle(4));
    const QString belge = FWb->GetURL();
    EXPECT_TRUE(belge.startsWith(u"data:text/html"_s));
    EXPECT_EQ(Y(FMesajlar[0]), Y(std::make_pair(belge, Tarif().MetinMesaji(u"merhaba"_s))));
    EXPECT_EQ(Y(FMesajlar[1]), Y(std::make_pair(belge, u"{\"a\":1,\"b\":[true,null],\"c\":\"ç\"}"_s)));
    EXPECT_EQ(Y(FMesajlar[2]), Y(std::make_pair(belge, u"7"_s)));
    EXPECT_EQ(Y(FMesajlar[3]),
              Y(std::make_pair(belge, u"{\"cmd\":\"nesne\",\"params\":\"{\\\"a\\\":1}\"}"_s)));
    EXPECT_EQ(Y(FMesajKaynaklari), Y(QStringList(4, belge)));

    // A page with a frame of another host name on the same server: the frame's messages name the page's
    // document as their Source and the frame's origin as the sender.
    ASSERT_TRUE(Git(http.Url(u"/ana"_s)));
    const QString ana = http.Url(u"/ana"_s);
    Calistir(u"const f = document.createElement('iframe'); f.id = 'alt'; f.src = '"_s +
             http.Url(u"/alt"_s, u"yabanci.localhost"_s) + u"'; document.body.appendChild(f); 1"_s);
    ASSERT_TRUE(MesajBekle(5));
    const QString cerceve = u"http://yabanci.localhost:%1"_s.arg(http.Port());
    EXPECT_EQ(Y(FMesajlar[4]), Y(std::make_pair(ana, Tarif().MetinMesaji(u"hazir"_s))));
    EXPECT_EQ(Y(FMesajKaynaklari[4]), Y(cerceve));
    Calistir(u"document.getElementById('alt').contentWindow.postMessage({yap:"
             u" \"chrome.webview.postMessage({cmd: 'cerceve'})\"}, '*'); chrome.webview.postMessage(8); 1"_s);
    ASSERT_TRUE(MesajBekle(7));
    for (size_t i = 5; i < 7; ++i) {
        EXPECT_EQ(Y(FMesajlar[i].first), Y(ana));
        const bool cercevenin = FMesajlar[i].second == u"{\"cmd\":\"cerceve\"}"_s;
        EXPECT_TRUE(cercevenin || FMesajlar[i].second == u"8"_s) << Y(FMesajlar[i].second);
        EXPECT_EQ(Y(FMesajKaynaklari[i]), Y(cercevenin ? cerceve : ana));
    }
    EXPECT_NE(FMesajlar[5].second, FMesajlar[6].second);
}

// A navigation the shell cancels never leaves the page and names the document that asked for it; bridge
// URLs of the "qzbridge:" form never load, whatever the handler answers (here it lets them through).
TEST_P(MotorSozlesmesi, IptalEdilenGezinmeVeKopruUrlleriSayfadanCikmaz) {
    TYerelHttp http;
    http.SayfaEkle("/sayfa", "<title>sayfa</title><p>sayfa</p>");
    http.SayfaEkle("/engelli", "<title>engelli</title>");
    ASSERT_TRUE(http.Baslat());
    Kur();
    FIptal = [](const QString& AUrl) { return AUrl.contains(u"/engelli"_s); };
    ASSERT_TRUE(Baslat());
    const QString sayfa = http.Url(u"/sayfa"_s);
    ASSERT_TRUE(Git(sayfa));
    ASSERT_EQ(Y(FOnceGezinme), Y(QStringList{sayfa}));
    const size_t tamam = FTamamlanan.size();

    Calistir(u"location.href = '"_s + http.Url(u"/engelli"_s) + u"'; 1"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() == 2; }));
    EXPECT_EQ(Y(FOnceGezinme[1]), Y(http.Url(u"/engelli"_s)));
    EXPECT_EQ(Y(FGezinmeKaynaklari[1]), Y(sayfa));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"sayfa\""_s));

    const QString komut = u"qzbridge://%7B%22cmd%22%3A%22x%22%2C%22_cb%22%3A%22c1%22%7D"_s;
    Calistir(u"location.href = '"_s + komut + u"'; 1"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() == 3; }));
    EXPECT_EQ(Y(FOnceGezinme[2]), Y(komut));
    EXPECT_EQ(Y(FGezinmeKaynaklari[2]), Y(sayfa));
    // A link click in the page and an iframe whose src the page sets go the same way.
    Calistir(
        u"const a = document.createElement('a'); a.href = 'qzbridge://tik'; document.body.appendChild(a);"
        u" a.click(); 1"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() == 4; }));
    EXPECT_EQ(Y(FOnceGezinme.back()), Y(u"qzbridge://tik"_s));
    EXPECT_EQ(Y(FGezinmeKaynaklari.back()), Y(sayfa));
    Calistir(u"const g = document.createElement('iframe'); document.body.appendChild(g);"
             u" g.src = 'qzbridge://src-komut'; 1"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() == 5; }));
    EXPECT_EQ(Y(FOnceGezinme.back()), Y(u"qzbridge://src-komut"_s));
    EXPECT_EQ(Y(FGezinmeKaynaklari.back()), Y(sayfa));

    EXPECT_EQ(Y(Calistir(u"document.title + ' ' + location.href"_s)), Y(u"\"sayfa "_s + sayfa + u"\""_s));
    EXPECT_EQ(Y(FWb->GetURL()), Y(sayfa));
    EXPECT_EQ(FTamamlanan.size(), tamam) << "nothing of this reached the main document";
}

TEST_P(MotorSozlesmesi, IptalEdenIsleyiciYerineSayfaYukleyebilir) {
    Kur();
    // As the shell does offline: cancel the navigation and show its own page in the same handler.
    FWb->OnBeforeNavigate = [this](TTMSFNCWebBrowser& AWb, TTMSFNCCustomWebBrowserBeforeNavigateParams& AP) {
        FOnceGezinme << AP.URL;
        if (AP.URL.contains(u"/engelli"_s)) {
            AP.Cancel = true;
            AWb.LoadHTML(u"<title>yerine</title>"_s);
        }
    };
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(u"<title>ilk</title>"_s));
    const size_t once = FTamamlanan.size();
    FWb->Navigate(u"http://127.0.0.1:%1/engelli"_s.arg(KapaliPort()));
    ASSERT_TRUE(Bekle([&] { return FTamamlanan.size() > once; }));
    EXPECT_TRUE(FTamamlanan.back().Basarili);
    EXPECT_TRUE(FTamamlanan.back().Url.startsWith(u"data:text/html"_s));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"yerine\""_s));
    EXPECT_EQ(FTamamlanan.size(), once + 1) << "the cancelled navigation itself is not reported";
    EXPECT_EQ(SatirSayisi(Onek(Tarif().IptalSatiri()) + u"http://127.0.0.1:"_s), 1);
}

TEST_P(MotorSozlesmesi, YuklemeHatasiNavigateCompleteIle) {
    const int port = KapaliPort();
    ASSERT_GT(port, 0);
    Kur();
    ASSERT_TRUE(Baslat());
    // The network's error number, once, and the log line without the query.
    const QString yok = u"http://127.0.0.1:%1/yok?gizli=1"_s.arg(port);
    FWb->Navigate(yok);
    ASSERT_TRUE(Bekle([&] { return !FTamamlanan.empty(); }));
    if (Tarif().YuklemeHatasiOnErrorVerir()) {
        ASSERT_TRUE(Bekle([&] { return !FHatalar.empty(); }));
    }
    EXPECT_EQ(Y(Calistir(u"1"_s)), Y(u"1"_s)) << "the view still takes scripts";
    ASSERT_EQ(FTamamlanan.size(), 1u);
    EXPECT_EQ(Y(FTamamlanan[0].Url), Y(yok));
    EXPECT_FALSE(FTamamlanan[0].Basarili);
    EXPECT_EQ(FTamamlanan[0].Kod, -102); // ERR_CONNECTION_REFUSED
    if (Tarif().YuklemeHatasiOnErrorVerir()) {
        EXPECT_EQ(Y(FSira), Y((QStringList{u"NavigateComplete"_s, u"Error"_s})));
        ASSERT_EQ(FHatalar.size(), 1u);
        EXPECT_TRUE(FHatalar[0].first.contains(u"ERR_CONNECTION_REFUSED"_s)) << Utf8(FHatalar[0].first);
        EXPECT_TRUE(FHatalar[0].second.endsWith(u"Domain"_s)) << Utf8(FHatalar[0].second);
    } else {
        EXPECT_EQ(Y(FSira), Y(QStringList{u"NavigateComplete"_s}));
        EXPECT_TRUE(FHatalar.empty());
    }
    const QStringList hata = FLog.Satirlar().filter(Onek(u"yukleme hatasi -102 "_s));
    ASSERT_EQ(hata.size(), 1);
    EXPECT_TRUE(hata[0].endsWith(u": http://127.0.0.1:%1/yok"_s.arg(port))) << Y(hata[0]);
    EXPECT_EQ(Y(FWb->GetURL()), Y(yok));
}

// The script out in the page when its render process dies completes empty, the death is reported once,
// and the next document runs scripts again.
TEST_P(MotorSozlesmesi, OlenRenderSureciBildirilirGidenBetikBosTamamlanir) {
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(u"<title>olecek</title>"_s));
    // The first script keeps the render process busy; the second waits in the control's queue.
    auto& sonuclar = FSonuclar;
    FWb->ExecuteJavaScript(u"var t = Date.now(); while (Date.now() - t < 60000) {} 1"_s,
                           [&](const QString& AS) { sonuclar.push_back(AS); });
    FWb->ExecuteJavaScript(u"2"_s, [&](const QString& AS) { sonuclar.push_back(AS); });
    ASSERT_TRUE(Bekle([&] { return Tarif().GidenBetikSayisi(*FWb) == 1; }));
    const qint64 pid = Tarif().Sayfa(*FWb)->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(Bekle([&] { return !FCokmeler.empty() && !sonuclar.empty(); }));
    EXPECT_EQ(FCokmeler, std::vector<K>{K::pfkRenderProcessExited});
    EXPECT_EQ(Y(sonuclar[0]), Y(QString())) << "the dead document's script, answered empty";
    EXPECT_EQ(SatirSayisi(Tarif().OldurulenRenderSatiri()), 1);
    if (!Tarif().KuyruktakiBetikSonrakiBelgeyeKalir()) {
        ASSERT_TRUE(Bekle([&] { return sonuclar.size() == 2; }));
        EXPECT_EQ(Y(sonuclar[1]), Y(QString()));
    } else {
        EXPECT_EQ(sonuclar.size(), 1u);
    }

    // The view comes back with the next document, and scripts run again.
    ASSERT_TRUE(Yukle(u"<title>yeni</title>"_s));
    ASSERT_TRUE(Bekle([&] { return sonuclar.size() == 2; }));
    if (Tarif().KuyruktakiBetikSonrakiBelgeyeKalir()) {
        EXPECT_EQ(Y(sonuclar[1]), Y(u"2"_s)) << "the waiting script ran in the next document";
    }
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"yeni\""_s));
    EXPECT_EQ(FCokmeler.size(), 1u);
    EXPECT_EQ(sonuclar.size(), 2u);
}

// Going down while a document loads: the scripts waiting for it are dropped, neither completed nor chained.
// Afterwards every script completes at once with an empty result and then chains, each exactly once.
TEST_P(MotorSozlesmesi, KapanistaBekleyenlerDusurulurSonrakilerBosTamamlanir) {
    TYerelHttp http;
    http.YavasSayfaEkle("yavas");
    ASSERT_TRUE(http.Baslat());
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(YavasaGit(http));
    ASSERT_TRUE(Bekle([&] { return Tarif().BelgeYukleniyor(*FWb); }));
    ITMSFNCCustomWebBrowser* motor = FWb->Motor();
    auto& adimlar = FAdimlar;
    motor->ExecuteJavaScript(
        u"1"_s, [&](const QString&) { adimlar << u"dusen tamam"_s; }, [&] { adimlar << u"dusen zincir"_s; });
    ASSERT_EQ(Tarif().BekleyenBetikSayisi(*FWb), 1);
    FWb->DeInitialize();
    EXPECT_FALSE(FWb->IsInitialized());
    EXPECT_EQ(Tarif().BekleyenBetikSayisi(*FWb), 0);
    ASSERT_TRUE(Bekle([this] { return Tarif().HepsiKapandi(); }));

    motor->ExecuteJavaScript(
        u"2"_s, [&](const QString& AS) { adimlar << u"tamam:"_s + AS; }, [&] { adimlar << u"zincir"_s; });
    motor->ExecuteJavaScript(u"3"_s, {}, [&] { adimlar << u"zincir3"_s; });
    EXPECT_EQ(Y(adimlar), Y((QStringList{u"tamam:"_s, u"zincir"_s, u"zincir3"_s})));
    // Going down twice, and destroying the control afterwards, changes nothing.
    FWb->DeInitialize();
    http.Birak();
    FPencere.reset();
    EXPECT_EQ(adimlar.size(), 3);
}

// A handler's exception is logged with the engine's prefix and text for that handler, and the engine
// carries on.
TEST_P(MotorSozlesmesi, IsleyiciHatalariMotorunMetinleriyle) {
    const int port = KapaliPort();
    Kur();
    const auto atar = [](const char* AMetin) {
        return [AMetin](auto&&...) { throw std::runtime_error(AMetin); };
    };
    FWb->OnInitialized = atar("hazir bozuk");
    FWb->OnBeforeNavigate = atar("gezinme bozuk");
    FWb->OnWebMessageReceived = atar("mesaj bozuk");
    MesajYolunuAc();
    FWb->OnNavigateComplete = [&](TTMSFNCWebBrowser&, TTMSFNCCustomWebBrowserNavigateCompleteParams& AP) {
        FTamamlanan.push_back({AP.URL, AP.Success, AP.ErrorCode});
        throw std::runtime_error(AP.Success ? "tamam bozuk" : "hata bozuk");
    };
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(u"<script>chrome.webview.postMessage('x');</script>"_s));
    FWb->ExecuteJavaScript(u"1"_s, atar("sonuc bozuk"));
    FWb->Navigate(u"http://127.0.0.1:%1/yok"_s.arg(port));
    ASSERT_TRUE(Bekle([&] { return FTamamlanan.size() == 2; }));
    EXPECT_EQ(Y(Calistir(u"'devam'"_s)), Y(u"\"devam\""_s)) << "the engine carries on";
    const ITMSFNCCustomWebBrowser& motor = *FWb->Motor();
    const struct {
        TIsleyici Isleyici;
        const char* Metin;
    } beklenen[] = {
        {TIsleyici::Initialized, "hazir bozuk"},        {TIsleyici::BeforeNavigate, "gezinme bozuk"},
        {TIsleyici::NavigateComplete, "tamam bozuk"},   {TIsleyici::NavigateCompleteHata, "hata bozuk"},
        {TIsleyici::WebMessageReceived, "mesaj bozuk"}, {TIsleyici::JavaScriptComplete, "sonuc bozuk"},
    };
    for (const auto& b : beklenen) {
        const QString satir = Onek(motor.IsleyiciHataMetni(b.Isleyici)) + QString::fromUtf8(b.Metin);
        EXPECT_TRUE(Bekle([&] { return SatirSayisi(satir) >= 1; })) << Y(satir);
    }
}

} // namespace
} // namespace nuvra::test

#include "MotorSozlesmesiTest.moc"
