#include "base/JsKacis.h"
#include "base/Utf8.h"
#include "engines/BetikSonucDurumlari.h"
#include "engines/CefCekirdek.h"
#include "engines/CefProtokol.h"
#include "engines/MotorSecimi.h"
#include "engines/MotorSozlesmesi.h"
#include "engines/u_nuvra_web_cef.h"
#include "engines/WebBrowser.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/MotorTesti.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SanalZaman.h"
#include "fixtures/TestCefProfili.h"
#include "fixtures/TestSayfasi.h"
#include "fixtures/YerelHttp.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <csignal>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

const QString P = u"\u0001NUVRA\u0001"_s;
const QString kAltSurec = u"/opt/nuvra/cef/nuvra_cef_alt"_s;

// ---- the protocol as text

TEST(CefProtokolu, KonsolSatirlari) {
    using T = TCefSatirTuru;
    const QString soh = u"\u0001"_s;
    struct {
        const char* Ad;
        QString Satir;
        T Tur;
        QString Yuk;
        int No;
        QString Gizli;
    } const durumlar[] = {
        {"mesaj", P + u"M"_s + soh + u"{\"cmd\":\"x\"}"_s, T::Mesaj, u"{\"cmd\":\"x\"}"_s, -1, {}},
        {"bos mesaj", P + u"M"_s + soh, T::Mesaj, QString(), -1, {}},
        {"mesajda SOH kalir", P + u"M"_s + soh + u"a"_s + soh + u"b"_s, T::Mesaj, u"a\u0001b"_s, -1, {}},
        {"sonuc", P + u"S"_s + soh + u"ab12"_s + soh + u"12"_s + soh + u"\"x\""_s, T::Sonuc, u"\"x\""_s, 12,
         u"ab12"_s},
        {"sonuc null", P + u"S"_s + soh + u"g"_s + soh + u"3"_s + soh + u"null"_s, T::Sonuc, u"null"_s, 3,
         u"g"_s},
        {"sonucta SOH kalir", P + u"S"_s + soh + u"g"_s + soh + u"4"_s + soh + u"a\u0001b"_s, T::Sonuc,
         u"a\u0001b"_s, 4, u"g"_s},
        {"gizlisi bos", P + u"S"_s + soh + soh + u"5"_s + soh + u"1"_s, T::Sonuc, u"1"_s, 5, QString()},
        {"okunmayan numara", P + u"S"_s + soh + u"g"_s + soh + u"1a"_s + soh + u"5"_s, T::Sonuc, u"5"_s, -1,
         u"g"_s},
        // The form without a secret is no result line at all.
        {"gizlisiz eski bicim", P + u"S"_s + soh + u"12"_s + soh + u"\"x\""_s, T::Yutulan, QString(), -1, {}},
        {"numarasiz SOH yok", P + u"S"_s + soh + u"12"_s, T::Yutulan, QString(), -1, {}},
        {"bilinmeyen tur", P + u"X"_s + soh + u"y"_s, T::Yutulan, QString(), -1, {}},
        {"uzun tur", P + u"MM"_s + soh + u"y"_s, T::Yutulan, QString(), -1, {}},
        {"turden sonra SOH yok", P + u"M"_s, T::Yutulan, QString(), -1, {}},
        {"yalniz isaret", P, T::Yutulan, QString(), -1, {}},
        {"isaret sonra", u"onek "_s + P + u"M"_s + soh + u"x"_s, T::Degil, QString(), -1, {}},
        {"yarim isaret", u"\u0001NUVRA"_s, T::Degil, QString(), -1, {}},
        {"kucuk harf", u"\u0001nuvra\u0001M\u0001x"_s, T::Degil, QString(), -1, {}},
        {"bos", QString(), T::Degil, QString(), -1, {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        const TCefKonsolSatiri s = CefKonsolSatiriOku(d.Satir);
        EXPECT_EQ(s.Tur, d.Tur);
        EXPECT_EQ(Y(s.Yuk), Y(d.Yuk));
        EXPECT_EQ(s.No, d.No);
        EXPECT_EQ(Y(s.Gizli), Y(d.Gizli));
    }
}

TEST(CefProtokolu, SarmalayiciMetniVeGizliler) {
    // Written here in C escapes, apart from the source's raw strings: a slip in either shows.
    EXPECT_EQ(
        Y(CefBetikSarmalayici(u"a\"b\u2028\n"_s, 7, u"0f"_s)),
        "(function(){\"use strict\";var r,s;try{r=(0,eval)(\"a\\\"b\\u2028\\n\");}catch(e){r=undefined;}"
        "try{s=(r===undefined)?\"null\":JSON.stringify(r);}catch(e){s=\"null\";}"
        "if(typeof s!==\"string\")s=\"null\";"
        "var t=\"0f\\u00017\"+\"\\u0001\"+s;var g=window.__nuvraSonuc;"
        "if(typeof g===\"function\"){g(t);}else{console.log(\"\\u0001NUVRA\\u0001S\\u0001\"+t);}})();");
    EXPECT_EQ(Y(CefKopruIsareti()), "\x01NUVRA\x01");
    // Every core its own: 128 bits from the system's source, written as 32 hexadecimal digits.
    const QString a = CefYeniGizli(), b = CefYeniGizli();
    EXPECT_EQ(a.size(), 32);
    EXPECT_NE(a, b);
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{32}$"_s).match(a).hasMatch()) << Y(a);
}

// The shim on a plain page: what it gives the page, read back from the page's console.
TEST(CefKopruSimi, SayfayaVerdikleri) {
    TTestSayfasi sayfa;
    ASSERT_TRUE(sayfa.Yukle(u"<title>sim</title>"_s));
    const QString sim = CefKopruSimi();
    EXPECT_EQ(Y(sayfa.Calistir(sim + u"typeof window.__nuvraGonder + ' ' + window.__nuvraCefKopru"_s)),
              Y(u"function true"_s));
    // What the shim hands to the engine's world, caught here as that world would see it.
    sayfa.Calistir(u"window.verilen = []; window.addEventListener('__qzNuvraIc', function (e) {"
                   u" window.verilen.push(e.detail); }); 1"_s);
    sayfa.Calistir(uR"(
        chrome.webview.postMessage('duz "metin"');
        chrome.webview.postMessage({a: [1, 'b']});
        window.__nuvraGonder('Q', 'ozel');
        window.__nuvraGonder('M', 'gonderici');
        console.log = function () {};   // the page's own replacement does not cut the channel
        window.__nuvraGonder('S', '1\u0001"x"');
        chrome.webview.postMessage(5);
        1)"_s);
    // A second run returns at once: it does not replace what the page changed.
    sayfa.Calistir(u"window.chrome.webview.postMessage = function () { window.ikinci = true; }; 1"_s);
    sayfa.Calistir(sim + u"chrome.webview.postMessage('x'); 1"_s);
    EXPECT_EQ(Y(sayfa.Calistir(u"String(window.ikinci)"_s)), Y(u"true"_s));
    EXPECT_EQ(
        Y(sayfa.Calistir(u"window.verilen.join('|')"_s)),
        Y(uR"({"t":"m","v":"duz \"metin\""}|{"t":"m","v":"{\"a\":[1,\"b\"]}"}|{"t":"m","v":"gonderici"}|)"
          uR"({"t":"m","v":"5"})"_s));
    // Messages never travel as console lines; other kinds do.
    EXPECT_EQ(Y(sayfa.Konsol()), Y((QStringList{P + u"Q\u0001ozel"_s, P + u"S\u00011\u0001\"x\""_s})));

    // Run in a window that has its own chrome.webview.addEventListener: postMessage is replaced in every
    // case, the listener functions are kept.
    ASSERT_TRUE(sayfa.Yukle(u"<title>kendi</title>"_s));
    EXPECT_EQ(Y(sayfa.Calistir(u"window.chrome = {webview: {addEventListener: function kendi() {},"
                               u" postMessage: function eski() {}}};"_s +
                               sim +
                               u"[chrome.webview.addEventListener.name, chrome.webview.postMessage.name,"
                               u" typeof chrome.webview.removeEventListener].join(' ')"_s)),
              Y(u"kendi  undefined"_s));
}

// ---- the real engine, offscreen

// Qt's "js" log category, where console lines the engine does not take end up.
class TJsKonsolu {
public:
    TJsKonsolu() {
        QLoggingCategory::setFilterRules(u"js=true"_s);
        Onceki() = qInstallMessageHandler(&TJsKonsolu::Yakala);
    }
    ~TJsKonsolu() {
        qInstallMessageHandler(Onceki());
        QLoggingCategory::setFilterRules(QString());
        std::lock_guard kilit(Kilit());
        Satirlar().clear();
    }
    QStringList Hepsi() const {
        std::lock_guard kilit(Kilit());
        return Satirlar();
    }

private:
    static std::mutex& Kilit() {
        static std::mutex m;
        return m;
    }
    static QStringList& Satirlar() {
        static QStringList s;
        return s;
    }
    static QtMessageHandler& Onceki() {
        static QtMessageHandler h = nullptr;
        return h;
    }
    static void Yakala(QtMsgType ATur, const QMessageLogContext& AYer, const QString& AMesaj) {
        if (AYer.category && qstrcmp(AYer.category, "js") == 0) {
            std::lock_guard kilit(Kilit());
            Satirlar() << AMesaj;
        } else if (Onceki()) {
            Onceki()(ATur, AYer, AMesaj);
        }
    }
};

class CefMotor : public TMotorTesti {
protected:
    // The profile is made before any test's log is in place: making it writes lines of its own.
    static void SetUpTestSuite() { TestCefDurumuAyarla(kAltSurec); }

    void SetUp() override {
        TMotorTesti::SetUp();
        TestCefDurumuAyarla(kAltSurec);
        TTMSFNCWebBrowserPlatformServices::Current()->AddPlatformService(std::make_shared<TNuvraCefServis>());
    }

    void TearDown() override {
        FPencere.reset();
        // The cores free themselves once Chromium has closed their browsers.
        EXPECT_TRUE(Bekle([] { return TNuvraCefCekirdek::Cekirdekler().empty(); }));
        FSaat.reset();
        TMotorTesti::TearDown();
        CefSurecDurumuAyarla(TCefSurecDurumu());
    }

    TNuvraCefWebBrowser* Motor(TTMSFNCWebBrowser* AWb = nullptr) const {
        return dynamic_cast<TNuvraCefWebBrowser*>((AWb ? AWb : FWb)->Motor());
    }
    TNuvraCefCekirdek* Cekirdek(TTMSFNCWebBrowser* AWb = nullptr) const {
        TNuvraCefWebBrowser* m = Motor(AWb);
        return m ? m->Cekirdek() : nullptr;
    }
    int BelgeTamamSayisi() const { return static_cast<int>(FSira.count(u"DocumentComplete"_s)); }
    // The program's own engines raise no OnError, and OnProcessFailed only when a render process dies.
    bool EdgeOlayiYok() const { return FHatalar.empty() && FCokmeler.empty(); }
};

// The Chromium engine in the contract suite (MotorSozlesmesiTest.cpp).
class TCefTarifi final : public IMotorTarifi {
public:
    const char* Ad() const override { return "Cef"; }
    void SurecHazirla() const override { TestCefDurumuAyarla(kAltSurec); }
    void Kaydet() const override {
        TestCefDurumuAyarla(kAltSurec);
        TTMSFNCWebBrowserPlatformServices::Current()->AddPlatformService(std::make_shared<TNuvraCefServis>());
    }
    // The cores free themselves once Chromium has closed their browsers.
    bool HepsiKapandi() const override { return TNuvraCefCekirdek::Cekirdekler().empty(); }
    void Birak() const override { CefSurecDurumuAyarla(TCefSurecDurumu()); }
    QWidget* Kap(TTMSFNCWebBrowser& AWb) const override { return C(AWb) ? C(AWb)->Kap() : nullptr; }
    QWebEngineView* Gorunum(TTMSFNCWebBrowser& AWb) const override {
        return C(AWb) ? C(AWb)->Gorunum() : nullptr;
    }
    QWebEnginePage* Sayfa(TTMSFNCWebBrowser& AWb) const override {
        return C(AWb) ? C(AWb)->Sayfa() : nullptr;
    }
    int BekleyenBetikSayisi(TTMSFNCWebBrowser& AWb) const override {
        return C(AWb) ? C(AWb)->BekleyenBetikSayisi() : 0;
    }
    int GidenBetikSayisi(TTMSFNCWebBrowser& AWb) const override {
        return C(AWb) ? C(AWb)->SonucBekleyenSayisi() : 0;
    }
    bool BelgeYukleniyor(TTMSFNCWebBrowser& AWb) const override { return C(AWb) && !C(AWb)->BelgeHazir(); }
    QString LogOneki() const override { return u"[CEF] "_s; }
    // A posted string arrives as it is, without JSON quoting.
    QString MetinMesaji(const QString& AMetin) const override { return AMetin; }
    // The program's own engines raise no OnError, and OnProcessFailed only when a render process dies.
    bool YuklemeHatasiOnErrorVerir() const override { return false; }
    QString OldurulenRenderSatiri() const override { return u"[CEF] render sureci bitti: durum=3 kod=9"_s; }
    bool KuyruktakiBetikSonrakiBelgeyeKalir() const override { return true; }
    QString IptalSatiri() const override { return u"Nuvra gezinmeyi iptal etti -> StopLoad: "_s; }

private:
    static TNuvraCefCekirdek* C(TTMSFNCWebBrowser& AWb) {
        auto* m = dynamic_cast<TNuvraCefWebBrowser*>(AWb.Motor());
        return m ? m->Cekirdek() : nullptr;
    }
};
const TCefTarifi kCefTarifi;
INSTANTIATE_TEST_SUITE_P(Cef, MotorSozlesmesi, ::testing::Values(&kCefTarifi));

TEST_F(CefMotor, KurulumKapProfilVeAyarlar) {
    Kur();
    ASSERT_NE(Motor(), nullptr);
    EXPECT_EQ(Y(Motor()->LogOneki()), Y(u"[CEF] "_s));
    EXPECT_FALSE(FWb->GetEnableContextMenu()) << "the core starts with the context menu off";
    FWb->AddBridge(u"qzNative"_s, FWb);
    ASSERT_TRUE(Baslat());
    EXPECT_EQ(FHazirSayisi, 1);
    TNuvraCefCekirdek* c = Cekirdek();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Yaratildi());
    EXPECT_EQ(c->EkBilgi(), (QVariantMap{{u"nuvra_kopru"_s, true}}));

    // The container: a child widget of the control that the browser fills; no native window, which would
    // take the page out of the window's composition.
    QWidget* kap = c->Kap();
    ASSERT_NE(kap, nullptr);
    EXPECT_EQ(Y(kap->objectName()), Y(u"NuvraCefKap"_s));
    EXPECT_EQ(Y(kap->windowTitle()), Y(u"NuvraCEF"_s));
    EXPECT_EQ(kap->parentWidget(), FWb);
    EXPECT_FALSE(kap->testAttribute(Qt::WA_NativeWindow));
    EXPECT_FALSE(FWb->testAttribute(Qt::WA_NativeWindow));
    ASSERT_NE(c->Gorunum(), nullptr);
    EXPECT_EQ(c->Gorunum()->parentWidget(), kap);
    // The container never shrinks to nothing, which Chromium would take for a hidden browser.
    FWb->resize(0, 0);
    EXPECT_EQ(kap->size(), QSize(1, 1));
    FWb->resize(300, 500);
    EXPECT_EQ(c->Gorunum()->geometry(), QRect(0, 0, 300, 500));
    EXPECT_EQ(c->Gorunum()->contextMenuPolicy(), Qt::NoContextMenu);

    // Its own profile, apart from the default engine's, where the Chromium start put its folders.
    QWebEngineProfile* profil = c->Sayfa()->profile();
    EXPECT_EQ(profil, CefWebProfili());
    EXPECT_EQ(Y(profil->storageName()), Y(u"NuvraCef"_s));
    if (!gTestCefProfilKoku.isEmpty()) {
        EXPECT_EQ(Y(profil->persistentStoragePath()), Y(gTestCefProfilKoku));
        EXPECT_EQ(Y(profil->cachePath()), Y(gTestCefProfilKoku + u"/onbellek"_s));
    }
    ASSERT_TRUE(Yukle(u"<title>ilk</title>"_s));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"ilk\""_s));
    EXPECT_TRUE(FWb->GetURL().startsWith(u"data:text/html"_s)) << Y(FWb->GetURL());
    EXPECT_EQ(BelgeTamamSayisi(), 1);

    const QString motor = TMotorSecimOrtami::Platform().NuvraXSistemi() ? u"yazilim"_s : u"GPU"_s;
    EXPECT_EQ(FLog.Satirlar().filter(u"[CEF] tarayici hazir (CEF "_s + motor + u")"_s).size(), 1);
    EXPECT_EQ(FLog.Satirlar()
                  .filter(u"[CEF] AddBridge(\"qzNative\") - chrome.webview.hostObjects.qzNative"_s)
                  .size(),
              1);
    EXPECT_TRUE(EdgeOlayiYok());
}

TEST_F(CefMotor, TarayiciBaglamHazirOlanaKadarDenenir) {
    TYerelHttp http;
    http.YavasSayfaEkle("yavas");
    ASSERT_TRUE(http.Baslat());
    FSaat.emplace();
    SanalZaman& saat = **FSaat;
    TestCefDurumuAyarla(kAltSurec, false); // Chromium's context is not up yet
    Kur();
    FWb->Initialize();
    TNuvraCefCekirdek* c = Cekirdek();
    ASSERT_NE(c->Kap(), nullptr);
    EXPECT_FALSE(c->Istendi());
    EXPECT_TRUE(c->DenemeSuruyor());
    EXPECT_EQ(c->DenemeAraligi(), TNuvraCefCekirdek::kBaglamBeklemeMs);
    // Waiting for the browser: the URL becomes its default URL, the HTML is loaded right after it exists.
    FWb->Navigate(http.Url(u"/yavas"_s));
    FWb->LoadHTML(u"<title>html kazanir</title>"_s);
    saat.Ilerlet(10 * TNuvraCefCekirdek::kBaglamBeklemeMs);
    EXPECT_FALSE(c->Istendi());

    TestCefDurumuAyarla(kAltSurec, true);
    saat.Ilerlet(TNuvraCefCekirdek::kBaglamBeklemeMs - 1);
    EXPECT_FALSE(c->Istendi());
    saat.Ilerlet(1);
    EXPECT_TRUE(c->Istendi());
    EXPECT_FALSE(c->DenemeSuruyor());
    ASSERT_TRUE(Bekle([&] { return !FTamamlanan.empty() && FWb->IsInitialized(); }));
    EXPECT_EQ(FHazirSayisi, 1);
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"html kazanir\""_s));
    ASSERT_EQ(FTamamlanan.size(), 1u) << "the replaced load of the default URL is not reported";
    EXPECT_TRUE(FTamamlanan[0].Url.startsWith(u"data:text/html"_s));
    EXPECT_TRUE(FOnceGezinme.last().startsWith(u"data:text/html"_s));
    EXPECT_EQ(Y(FWb->GetURL()), Y(FTamamlanan[0].Url)) << "the waiting URL is forgotten";
    http.Birak();
}

TEST_F(CefMotor, HtmlBeklerkenGezinmeHtmlyiDusurur) {
    TYerelHttp http;
    http.SayfaEkle("/sayfa", "<title>sayfa</title>");
    ASSERT_TRUE(http.Baslat());
    Kur();
    // Both before the browser exists: the URL wins, the HTML is never shown.
    FWb->LoadHTML(u"<title>dusen</title>"_s);
    FWb->Navigate(http.Url(u"/sayfa"_s));
    ASSERT_FALSE(Cekirdek()->Yaratildi());
    ASSERT_TRUE(Bekle([&] { return !FTamamlanan.empty(); }));
    ASSERT_TRUE(Bekle([&] { return FWb->IsInitialized(); }));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"sayfa\""_s));
    EXPECT_EQ(Y(FOnceGezinme), Y(QStringList{http.Url(u"/sayfa"_s)}));
    EXPECT_EQ(FTamamlanan.size(), 1u);
    EXPECT_EQ(Y(FWb->GetURL()), Y(http.Url(u"/sayfa"_s)));
}

// The wrapper answers through the shim's sender where there is one (the contract suite) and by a direct
// console line where there is none: both give the same results.
TEST_F(CefMotor, BetikSonuclariSimsizSayfadaDaAyni) {
    // The sub-process program counts when a browser is made.
    TTMSFNCWebBrowser* simli = Kur();
    ASSERT_TRUE(Baslat(simli));
    ASSERT_TRUE(Yukle(u"<title>betik</title>"_s));
    TestCefDurumuAyarla(QString());
    TTMSFNCWebBrowser* simsiz = Kur();
    ASSERT_TRUE(Baslat(simsiz));
    ASSERT_TRUE(Yukle(u"<title>betik</title>"_s));
    EXPECT_EQ(Y(Calistir(u"typeof window.__nuvraGonder"_s, simli)), Y(u"\"function\""_s));
    EXPECT_EQ(Y(Calistir(u"typeof window.__nuvraGonder"_s, simsiz)), Y(u"\"undefined\""_s));
    for (const TBetikSonucDurumu& d : BetikSonucDurumlari())
        EXPECT_EQ(Y(Calistir(d.Betik, simsiz)), Y(d.Beklenen)) << d.Ad;
    EXPECT_EQ(Cekirdek(simsiz)->SonucBekleyenSayisi(), 0);
}

TEST_F(CefMotor, AnaCercevedeKopruUrlsiYuklenmezNesilDegismez) {
    TYerelHttp http;
    http.SayfaEkle("/sayfa", "<title>sayfa</title>");
    ASSERT_TRUE(http.Baslat());
    Kur();
    ASSERT_TRUE(Baslat());
    const QString sayfa = http.Url(u"/sayfa"_s);
    ASSERT_TRUE(Git(sayfa));
    TNuvraCefCekirdek* c = Cekirdek();
    const std::int32_t nesil = c->Nesil();
    FOnceGezinme.clear();
    FGezinmeKaynaklari.clear();
    // The handler lets everything through: bridge URLs of every form still never load (the default engine
    // lets the main frame's loopback form through, the contract suite holds the "qzbridge:" form only).
    const QString bicimler[] = {
        http.Url(u"/__qz/?p=%7B%22cmd%22%3A%22a%22%7D"_s),
        u"https://qzbridge.invalid/?p=%7B%22cmd%22%3A%22b%22%7D"_s,
        u"qzbridge://%7B%22cmd%22%3A%22c%22%7D"_s,
    };
    for (const QString& url : bicimler) {
        SCOPED_TRACE(Y(url));
        const qsizetype once = FOnceGezinme.size();
        Calistir(u"location.href = '"_s + url + u"'; 1"_s);
        ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() > once; }));
        EXPECT_EQ(Y(FOnceGezinme.back()), Y(url));
        EXPECT_EQ(Y(FGezinmeKaynaklari.back()), Y(sayfa));
    }
    // A link click in the page goes the same way.
    Calistir(u"const a = document.createElement('a'); a.href = '"_s + bicimler[0] +
             u"x'; document.body.appendChild(a); a.click(); 1"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() == 4; }));
    EXPECT_EQ(Y(Calistir(u"document.title + ' ' + location.href"_s)), Y(u"\"sayfa "_s + sayfa + u"\""_s));
    EXPECT_EQ(http.Sayi("/__qz/"), 0);
    EXPECT_EQ(c->Nesil(), nesil);
    EXPECT_EQ(Y(FWb->GetURL()), Y(sayfa));
    EXPECT_EQ(FTamamlanan.size(), 1u);
    EXPECT_TRUE(c->BelgeHazir());
}

// A main page with a sub-frame of another host name on the same server; the frame runs the code the test
// posts to it.
class CefCerceveler : public CefMotor {
protected:
    void SetUp() override {
        CefMotor::SetUp();
        FHttp.SayfaEkle("/ana", "<title>ana</title><body>ana</body>");
        FHttp.SayfaEkle("/alt", kKomutCalistiranCerceve);
        FHttp.SayfaEkle("/alt2", "<body>alt2<script>chrome.webview.postMessage('alt2');</script></body>");
        ASSERT_TRUE(FHttp.Baslat());
        Kur();
        ASSERT_TRUE(Baslat());
        ASSERT_TRUE(Git(FHttp.Url(u"/ana"_s)));
        Calistir(u"const f = document.createElement('iframe'); f.id = 'alt'; f.src = '"_s +
                 FHttp.Url(u"/alt"_s, u"yabanci.localhost"_s) + u"'; document.body.appendChild(f); 1"_s);
        ASSERT_TRUE(MesajBekle(1));
        FOnceGezinme.clear();
        FGezinmeKaynaklari.clear();
    }

    void AltCercevede(const QString& AKod) {
        Calistir(u"document.getElementById('alt').contentWindow.postMessage({yap: "_s + JsonMetinAscii(AKod) +
                 u"}, '*'); 1"_s);
    }

    QString AltKoken() const { return u"http://yabanci.localhost:%1"_s.arg(FHttp.Port()); }

    TYerelHttp FHttp;
};

TEST_F(CefCerceveler, AltCercevedeKopruUrlsiKabugaUlasirSiradanGezinmeUlasmaz) {
    const QString ana = FHttp.Url(u"/ana"_s);
    const std::int32_t nesil = Cekirdek()->Nesil();
    // A bridge URL the frame goes to: caught in the frame, reported with the frame's origin.
    const QString altKopru = FHttp.Url(u"/__qz/?p=alt"_s, u"yabanci.localhost"_s);
    AltCercevede(u"location.href = '/__qz/?p=alt'"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() == 1; }));
    EXPECT_EQ(Y(FOnceGezinme[0]), Y(altKopru));
    EXPECT_EQ(Y(FGezinmeKaynaklari[0]), Y(AltKoken()));
    AltCercevede(u"location.href = 'qzbridge://alt-komut'"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() == 2; }));
    EXPECT_EQ(Y(FOnceGezinme[1]), Y(u"qzbridge://alt-komut"_s));
    EXPECT_EQ(Y(FGezinmeKaynaklari[1]), Y(AltKoken()));
    // An iframe src set to a bridge URL by the main page: reported by the main page.
    Calistir(u"const g = document.createElement('iframe'); document.body.appendChild(g);"
             u" g.src = 'qzbridge://src-komut'; 1"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() == 3; }));
    EXPECT_EQ(Y(FOnceGezinme[2]), Y(u"qzbridge://src-komut"_s));
    EXPECT_EQ(Y(FGezinmeKaynaklari[2]), Y(ana));
    EXPECT_EQ(FHttp.Sayi("/__qz/"), 0);

    // A markup iframe's bridge URL: no script saw it, so nobody can say who sent it; it is refused.
    Calistir(u"document.body.insertAdjacentHTML('beforeend', '<iframe src=\""_s +
             FHttp.Url(u"/__qz/?p=etiket"_s) + u"\"></iframe>'); 1"_s);
    ASSERT_TRUE(Bekle([&] {
        return !FLog.Satirlar()
                    .filter(u"[CEF] alt cercevede kopru URL'si reddedildi - gonderen cerceve bilinmiyor: "_s +
                            FHttp.Url(u"/__qz/"_s))
                    .isEmpty();
    }));
    EXPECT_EQ(FHttp.Sayi("/__qz/"), 0);

    // An ordinary navigation of the frame loads and is not told.
    const size_t mesaj = FMesajlar.size();
    AltCercevede(u"location.href = '/alt2'"_s);
    ASSERT_TRUE(Bekle([&] { return FMesajlar.size() > mesaj; }));
    EXPECT_EQ(Y(FMesajlar.back().second), Y(u"alt2"_s));
    EXPECT_EQ(FHttp.Sayi("/alt2"), 1);
    EXPECT_EQ(FOnceGezinme.size(), 3);
    EXPECT_EQ(Cekirdek()->Nesil(), nesil);
    EXPECT_EQ(FTamamlanan.size(), 1u);
    EXPECT_EQ(Y(FWb->GetURL()), Y(ana));
}

TEST_F(CefCerceveler, SimleSayfaVeCerceveMesajlariUlasir) {
    const QString ana = FHttp.Url(u"/ana"_s);
    // The frame's "hazir" came while setting up: the string itself, no JSON quoting.
    EXPECT_EQ(Y(FMesajlar[0]), Y(std::make_pair(ana, u"hazir"_s)));
    Calistir(uR"(chrome.webview.postMessage('{"cmd":"metin"}');
                 chrome.webview.postMessage({cmd: 'nesne', params: '{"a":1}'});
                 chrome.webview.postMessage(7); 1)"_s);
    AltCercevede(u"chrome.webview.postMessage({cmd: 'cerceve'})"_s);
    ASSERT_TRUE(MesajBekle(5));
    std::vector<QString> metinler;
    for (const auto& [kaynak, metin] : FMesajlar) {
        EXPECT_EQ(Y(kaynak), Y(ana));
        metinler.push_back(metin);
    }
    EXPECT_EQ(Y(metinler), Y(std::vector<QString>{u"hazir"_s, u"{\"cmd\":\"metin\"}"_s,
                                                  u"{\"cmd\":\"nesne\",\"params\":\"{\\\"a\\\":1}\"}"_s,
                                                  u"7"_s, u"{\"cmd\":\"cerceve\"}"_s}));
    // Each message names its frame: the main page by its location, the foreign frame (its "hazir" too) by
    // its origin.
    EXPECT_EQ(Y(FMesajKaynaklari), Y(QStringList{AltKoken(), ana, ana, ana, AltKoken()}));
}

TEST_F(CefMotor, SimsizSayfadaChromeWebviewYok) {
    TestCefDurumuAyarla(QString());
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(u"<title>simsiz</title><iframe srcdoc='<p>alt</p>'></iframe>"_s));
    EXPECT_EQ(Y(Calistir(u"[typeof (window.chrome || {}).webview, typeof window.__nuvraCefKopru,"
                         u" typeof window.__nuvraGonder, typeof frames[0].__nuvraCefKopru].join(' ')"_s)),
              Y(u"\"undefined undefined undefined undefined\""_s));
    // The engine's own catching of bridge URLs does not depend on the shim.
    Calistir(
        u"const a = document.createElement('a'); a.href = 'qzbridge://simsiz'; document.body.appendChild(a);"
        u" a.click(); 1"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.contains(u"qzbridge://simsiz"_s); }));
    EXPECT_TRUE(FMesajlar.empty());
}

TEST_F(CefMotor, AcilirPencereAyniGorunumdeYuklenir) {
    TYerelHttp http;
    for (const char* ad : {"acilan", "hedefli", "engelli"})
        http.SayfaEkle(std::string("/") + ad, std::string("<title>") + ad + "</title>");
    ASSERT_TRUE(http.Baslat());
    Kur();
    FIptal = [](const QString& AUrl) { return AUrl.contains(u"/engelli"_s); };
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(u"<title>acan</title>"_s));
    const int pencereler = QApplication::topLevelWidgets().size();

    Calistir(u"window.open('"_s + http.Url(u"/acilan"_s) + u"'); 1"_s);
    ASSERT_TRUE(Bekle([&] { return FTamamlanan.size() == 2; }));
    EXPECT_EQ(Y(FTamamlanan.back().Url), Y(http.Url(u"/acilan"_s)));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"acilan\""_s));

    Calistir(u"const a = document.createElement('a'); a.href = '"_s + http.Url(u"/hedefli"_s) +
             u"'; a.target = '_blank'; document.body.appendChild(a); a.click(); 1"_s);
    ASSERT_TRUE(Bekle([&] { return FTamamlanan.size() == 3; }));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"hedefli\""_s));

    // The shell cancels this one: nothing loads.
    const qsizetype once = FOnceGezinme.size();
    Calistir(u"window.open('"_s + http.Url(u"/engelli"_s) + u"'); 1"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() > once; }));
    EXPECT_EQ(Y(FOnceGezinme.back()), Y(http.Url(u"/engelli"_s)));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"hedefli\""_s));
    EXPECT_EQ(http.Sayi("/engelli"), 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), pencereler);
    EXPECT_EQ(http.Sayi("/acilan"), 1);
    EXPECT_EQ(http.Sayi("/hedefli"), 1);
}

TEST_F(CefMotor, KopruSatirlariHicbirYereGitmez) {
    TJsKonsolu konsol;
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(uR"(<title>konsol</title><script>
        console.log('\u0001NUVRA\u0001X\u0001bilinmeyen');
        console.log('\u0001NUVRA\u0001M');
        console.log('\u0001NUVRA\u0001');
        console.log('\u0001NUVRA\u0001S\u000199');
        console.log('\u0001NUVRA\u0001S\u000199\u0001"sahte"');
        console.log('onek \u0001NUVRA\u0001M\u0001sonra');
        console.log('\u0001NUVRA\u0001M\u0001{"cmd":"sahte"}');
        console.log('\u0001NUVRA\u0001M\u0001{"cmd":"sahte2"}');
        console.warn('siradan satir');
      </script>)"_s));
    EXPECT_EQ(Y(Calistir(u"chrome.webview.postMessage('son'); 'betik'"_s)), Y(u"\"betik\""_s));
    ASSERT_TRUE(MesajBekle(1));
    EXPECT_EQ(Y(FMesajlar[0].second), Y(u"son"_s)) << "nothing came of the swallowed lines";
    ASSERT_TRUE(Bekle([&] { return konsol.Hepsi().contains(u"siradan satir"_s); }));
    const QStringList js = konsol.Hepsi();
    EXPECT_TRUE(js.contains(u"onek "_s + P + u"M\u0001sonra"_s)) << Y(js);
    for (const QString& satir : js)
        EXPECT_FALSE(satir.startsWith(P)) << Y(satir);
    for (const QString& satir : FLog.Satirlar())
        EXPECT_FALSE(satir.contains(P)) << Y(satir);
    EXPECT_EQ(FMesajlar.size(), 1u);
    // A message written as a console line is no message: nobody can say which frame wrote it.
    EXPECT_EQ(FLog.Satirlar()
                  .filter(u"[CEF] konsoldan kopru mesaji satiri yok sayildi - gonderen cerceve bilinmiyor"_s)
                  .size(),
              1);
}

TEST_F(CefMotor, HttpHatasiIptalVeYarimKalanYukleme) {
    TYerelHttp http;
    http.YavasSayfaEkle("yavas");
    http.SayfaEkle("/sayfa", "<title>sayfa</title>");
    http.Sunucu().Get("/engelli", [&http](const httplib::Request&, httplib::Response& AYanit) {
        http.Bekle();
        AYanit.set_content("<title>engelli</title>", "text/html");
    });
    http.Sunucu().Get("/yok404", [](const httplib::Request&, httplib::Response& AYanit) {
        AYanit.status = 404;
        AYanit.set_content("<title>bulunamadi</title>", "text/html");
    });
    ASSERT_TRUE(http.Baslat());
    Kur();
    ASSERT_TRUE(Baslat());
    // An HTTP error status still brings a document (the default engine reports it as a failed load).
    ASSERT_TRUE(Git(http.Url(u"/yok404"_s)));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"bulunamadi\""_s));
    ASSERT_TRUE(Git(http.Url(u"/sayfa"_s)));
    FTamamlanan.clear();

    // A navigation the shell cancels is stopped after it began; the page it left stays and takes scripts.
    FIptal = [](const QString& AUrl) { return AUrl.contains(u"/engelli"_s); };
    Calistir(u"location.href = '/engelli?x=1'; 1"_s);
    ASSERT_TRUE(Bekle([&] {
        return !FLog.Satirlar().filter(u"[CEF] Nuvra gezinmeyi iptal etti -> StopLoad: "_s).isEmpty();
    }));
    EXPECT_EQ(FLog.Satirlar()
                  .filter(u"[CEF] Nuvra gezinmeyi iptal etti -> StopLoad: "_s + http.Url(u"/engelli"_s))
                  .size(),
              1);
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"sayfa\""_s));
    EXPECT_TRUE(FTamamlanan.empty());

    // A load replaced before it ended (aborted, -3) is not reported.
    FTamamlanan.clear();
    ASSERT_TRUE(YavasaGit(http));
    ASSERT_TRUE(Git(http.Url(u"/sayfa"_s)));
    http.Birak();
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"sayfa\""_s));
    ASSERT_EQ(FTamamlanan.size(), 1u);
    EXPECT_EQ(Y(FTamamlanan[0].Url), Y(http.Url(u"/sayfa"_s)));
    EXPECT_TRUE(EdgeOlayiYok());
}

// The texts of the log lines of a handler's exception (the contract suite checks that they are used).
TEST_F(CefMotor, IsleyiciHatalariCefMetinleriyle) {
    Kur();
    const ITMSFNCCustomWebBrowser& motor = *FWb->Motor();
    const struct {
        TIsleyici Isleyici;
        QString Metin;
    } beklenen[] = {
        {TIsleyici::Initialized, u"Initialized: "_s},
        {TIsleyici::BeforeNavigate, u"BeforeNavigate hatasi: "_s},
        {TIsleyici::NavigateComplete, u"NavigateComplete hatasi: "_s},
        {TIsleyici::NavigateCompleteHata, u"NavigateComplete(hata) isleyici: "_s},
        {TIsleyici::WebMessageReceived, u"kopru mesaji isleme hatasi: "_s},
        {TIsleyici::JavaScriptComplete, u"JS sonuc isleyici: "_s},
    };
    for (const auto& b : beklenen)
        EXPECT_EQ(Y(motor.IsleyiciHataMetni(b.Isleyici)), Y(b.Metin));
}

// A document the engine's result sender did not reach (as Chromium's own error page) answers through a
// direct console line; there a page that silences the console answers no script any more.
void SonucGondericisiniKaldir(QWebEnginePage* ASayfa) {
    const QList<QWebEngineScript> bulunan = ASayfa->scripts().find(u"nuvra-cef-sonuc"_s);
    ASSERT_EQ(bulunan.size(), 1);
    ASayfa->scripts().remove(bulunan[0]);
}

TEST_F(CefMotor, SonucuGelmeyenBetikSonrakiYuklemedeNull) {
    Kur();
    ASSERT_TRUE(Baslat());
    SonucGondericisiniKaldir(Cekirdek()->Sayfa());
    ASSERT_TRUE(Yukle(u"<title>eski</title><script>console.log = function () {};</script>"_s));
    auto& sonuclar = FSonuclar;
    FWb->ExecuteJavaScript(u"'kayip'"_s, [&](const QString& AS) { sonuclar.push_back(AS); });
    ASSERT_TRUE(Bekle([&] { return Cekirdek()->SonucBekleyenSayisi() == 1; }));
    EXPECT_TRUE(sonuclar.empty());
    FWb->LoadHTML(u"<title>yeni</title>"_s);
    ASSERT_TRUE(Bekle([&] { return !sonuclar.empty(); }));
    EXPECT_EQ(Y(sonuclar), Y(std::vector<QString>{u"null"_s}));
    // Without the sender, the direct console line answers.
    EXPECT_EQ(Y(Calistir(u"document.title + ' ' + typeof window.__nuvraSonuc"_s)),
              Y(u"\"yeni undefined\""_s));
}

// A page that takes the shim's sender, the console and the functions the wrapper calls for itself: the
// shell's scripts still answer at once, and nothing the page sees carries a result line or the core's secret.
TEST_F(CefMotor, SimiEzenSayfaBetikleriDurdurmazGizliyiGormez) {
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(uR"(<title>ezen</title><script>
        window.gorulen = [];
        const not = (m) => window.gorulen.push(String(m));
        window.__nuvraGonder = function (t, s) { not('gonder ' + t + ' ' + s); };
        chrome.webview.postMessage = function () {};
        console.log = function () { not('log ' + [].join.call(arguments, ' ')); };
        window.__nuvraSonuc = function (t) { not('sonuc ' + t); };
        try { delete window.__nuvraSonuc; } catch (e) { not('silinemedi ' + e.name); }
        try { Object.defineProperty(window, '__nuvraSonuc', {value: function (t) { not('tanim ' + t); }}); }
        catch (e) { not('tanimlanamadi ' + e.name); }
        const asilJson = JSON.stringify, asilEval = window.eval;
        JSON.stringify = function (v) {
          try { not('cagiran ' + arguments.callee.caller); } catch (e) { not('cagiran ' + e.name); }
          return asilJson.apply(JSON, arguments);
        };
        window.eval = function (m) { not('eval'); return asilEval(m); };
      </script>)"_s));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Y(Calistir(u"document.title + "_s + QString::number(i))),
                  Y(u"\"ezen"_s + QString::number(i) + u"\""_s));
    EXPECT_EQ(Cekirdek()->SonucBekleyenSayisi(), 0);
    const QString gorulen = Calistir(u"window.gorulen.join('|')"_s);
    // The page did see the wrapper call its functions, but neither a result line nor the wrapper's code.
    EXPECT_TRUE(gorulen.contains(u"eval"_s)) << Y(gorulen);
    EXPECT_TRUE(gorulen.contains(u"cagiran null"_s) || gorulen.contains(u"cagiran TypeError"_s))
        << Y(gorulen);
    EXPECT_TRUE(gorulen.contains(u"tanimlanamadi TypeError"_s)) << Y(gorulen);
    for (const QString& parca : {u"\u0001"_s, u"NUVRA"_s, u"sonuc "_s, u"tanim "_s, u"use strict"_s})
        EXPECT_FALSE(gorulen.contains(parca)) << Y(parca) << " in " << Y(gorulen);
}

// Result lines a page writes itself, also for the very script that is out and through the engine's own
// sender, never stand for a result: only the wrapper knows the core's secret.
TEST_F(CefMotor, SahteSonucSatirlariYokSayilir) {
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(u"<title>sahte</title>"_s));
    const QString sahteler = uR"((function () {
        const P = '\u0001NUVRA\u0001S\u0001', S = '\u0001';
        for (let n = 0; n < 40; ++n) {
          for (const g of ['', 'x', '0'.repeat(32), 'f'.repeat(32)]) console.log(P + g + S + n + S + '"sahte"');
          console.log(P + n + S + '"sahte"');
          window.__nuvraSonuc(S + n + S + '"sahte"');
        }
        return 'gercek';
      })())"_s;
    EXPECT_EQ(Y(Calistir(sahteler)), Y(u"\"gercek\""_s));
    EXPECT_EQ(Y(Calistir(sahteler)), Y(u"\"gercek\""_s));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"sahte\""_s));
    EXPECT_EQ(Cekirdek()->SonucBekleyenSayisi(), 0);
    EXPECT_EQ(FLog.Satirlar().filter(u"[CEF] gizlisi tutmayan betik sonucu satiri yok sayildi"_s).size(), 1);
    // Another core has a secret of its own: a line of this core's scripts would be nothing to it.
    TTMSFNCWebBrowser* ikinci = Kur();
    ASSERT_TRUE(Baslat(ikinci));
    ikinci->LoadHTML(u"<title>iki</title>"_s);
    EXPECT_EQ(Y(Calistir(u"document.title"_s, ikinci)), Y(u"\"iki\""_s));
    EXPECT_EQ(Y(Calistir(sahteler)), Y(u"\"gercek\""_s));
}

// A script whose answer does not come (here a page busy in a loop) is completed empty after the limit, as
// under the default engine, and the control's queue goes on; the limit runs on the time seam.
TEST_F(CefMotor, CevapsizBetikSinirdaBosTamamlanirKuyrukYurur) {
    FSaat.emplace();
    SanalZaman& saat = **FSaat;
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(u"<title>mesgul</title>"_s));
    TNuvraCefCekirdek* c = Cekirdek();
    EXPECT_FALSE(c->SinirYoklamasiSuruyor()) << "nothing is watched while no script is out";
    auto& sonuclar = FAdimlar;
    FWb->ExecuteJavaScript(u"var t = Date.now(); while (Date.now() - t < 60000) {} 'gec'"_s,
                           [&](const QString& AS) { sonuclar << u"mesgul:"_s + AS; });
    FWb->ExecuteJavaScript(u"'sonraki'"_s, [&](const QString& AS) { sonuclar << u"sonraki:"_s + AS; });
    ASSERT_EQ(c->SonucBekleyenSayisi(), 1);
    EXPECT_EQ(FWb->BekleyenScriptSayisi(), 1);
    EXPECT_TRUE(c->SinirYoklamasiSuruyor());
    const QString satir = u"[CEF] betik sonucu gelmedi - bos sonucla tamamlandi"_s;

    saat.Ilerlet(TNuvraCefCekirdek::kBetikSiniriMs - TNuvraCefCekirdek::kSinirYoklamaMs);
    EXPECT_TRUE(sonuclar.isEmpty());
    saat.Ilerlet(TNuvraCefCekirdek::kSinirYoklamaMs);
    EXPECT_EQ(Y(sonuclar), Y(QStringList{u"mesgul:"_s}));
    // The next script went out at once.
    EXPECT_EQ(FWb->BekleyenScriptSayisi(), 0);
    EXPECT_EQ(c->SonucBekleyenSayisi(), 1);
    EXPECT_EQ(FLog.Satirlar().filter(satir).size(), 1);

    saat.Ilerlet(TNuvraCefCekirdek::kBetikSiniriMs);
    EXPECT_EQ(Y(sonuclar), Y((QStringList{u"mesgul:"_s, u"sonraki:"_s})));
    EXPECT_EQ(c->SonucBekleyenSayisi(), 0);
    EXPECT_FALSE(c->SinirYoklamasiSuruyor());
    EXPECT_EQ(FLog.Satirlar().filter(satir).size(), 2);

    // The busy page goes; the next document answers as ever.
    ASSERT_EQ(::kill(static_cast<pid_t>(c->Sayfa()->renderProcessPid()), SIGKILL), 0);
    ASSERT_TRUE(Bekle([&] { return !FCokmeler.empty(); }));
    ASSERT_TRUE(Yukle(u"<title>yeni</title>"_s));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"yeni\""_s));
    EXPECT_EQ(Y(sonuclar), Y((QStringList{u"mesgul:"_s, u"sonraki:"_s}))) << "no late second answer";
}

// After going down (the contract suite) the core is gone at once, the URL is forgotten, and a navigation
// loads nothing.
TEST_F(CefMotor, KapandiktanSonraCekirdekYokGezinmeYuklenmez) {
    TYerelHttp http;
    http.YavasSayfaEkle("yavas");
    ASSERT_TRUE(http.Baslat());
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(YavasaGit(http));
    TNuvraCefWebBrowser* motor = Motor();
    const size_t cekirdekler = TNuvraCefCekirdek::Cekirdekler().size();
    FWb->DeInitialize();
    EXPECT_EQ(motor->Cekirdek(), nullptr);
    ASSERT_TRUE(Bekle([&] { return TNuvraCefCekirdek::Cekirdekler().size() == cekirdekler - 1; }));
    EXPECT_EQ(Y(FWb->GetURL()), Y(QString()));
    FWb->Navigate(http.Url(u"/yavas"_s));
    FWb->DeInitialize();
    http.Birak();
    EXPECT_EQ(http.Sayi("/yavas"), 1);
}

TEST_F(CefMotor, ProgramSonundaHepsiKapanir) {
    // One browser up, one core on a control without a form (its browser was never asked for).
    Kur();
    ASSERT_TRUE(Baslat());
    auto formsuz = std::make_unique<TTMSFNCWebBrowser>();
    formsuz->Initialize();
    EXPECT_FALSE(Cekirdek(formsuz.get())->Istendi());
    EXPECT_EQ(
        FLog.Satirlar().filter(u"[CEF] ebeveyn pencere yok (form henuz yok) - sonra denenecek"_s).size(), 1);
    ASSERT_EQ(TNuvraCefCekirdek::Cekirdekler().size(), 2u);
    CefTarayicilariniKapat();
    EXPECT_TRUE(TNuvraCefCekirdek::Cekirdekler().empty());
    EXPECT_TRUE(FLog.Satirlar().filter(u"5 sn icinde kapanmadi"_s).isEmpty());
    // The views are down: scripts complete at once, empty.
    EXPECT_EQ(Y(Calistir(u"1"_s)), Y(QString()));
}

TEST_F(CefMotor, ProgramSonundaKapanmayanTarayiciYazilir) {
    Kur();
    // The browser is asked for; Chromium's word that it exists is still in the queue when the end comes.
    FWb->Initialize();
    ASSERT_TRUE(Cekirdek()->Istendi());
    ASSERT_FALSE(Cekirdek()->Yaratildi());
    {
        SanalZamanKapsami saat;
        int adim = 0;
        CefTarayicilariniKapat([&](std::uint32_t AMs) {
            ++adim;
            saat->Ilerlet(AMs);
            return true;
        });
        EXPECT_EQ(adim, 250);
        EXPECT_EQ(FLog.Satirlar().filter(u"[CEF] 1 CEF tarayicisi 5 sn icinde kapanmadi"_s).size(), 1);
    }
    // When it comes, the browser is closed at once and the core goes; the control never hears of it.
    ASSERT_TRUE(Bekle([] { return TNuvraCefCekirdek::Cekirdekler().empty(); }));
    EXPECT_EQ(FHazirSayisi, 0);
}

} // namespace
} // namespace nuvra::test
