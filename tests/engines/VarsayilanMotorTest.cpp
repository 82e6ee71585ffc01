#include "engines/VarsayilanMotor.h"

#include "app/EkosistemHostlari.h"
#include "app/uWebViewCacheTemizle.h"
#include "app/YerlesikAyarlar.h"
#include "base/JsKacis.h"
#include "base/Utf8.h"
#include "bridge/KopruNesnesi.h"
#include "engines/MotorSozlesmesi.h"
#include "engines/VarsayilanMotorBetigi.h"
#include "engines/WebBrowser.h"
#include "engines/WebProfili.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/MotorTesti.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SanalZaman.h"
#include "fixtures/TestSunucusu.h"
#include "fixtures/TestWebProfili.h" // httplib, built with the options Debian's library was built with
#include "fixtures/YerelHttp.h"
#include "session/uMatrixGlobal.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <mutex>
#include <optional>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {

namespace {

using K = TTMSFNCWebBrowserProcessFailedKind;

// ---- rules without a page

TEST(VarsayilanMotorKurallari, KopruUrlBicimleri) {
    struct {
        QString Url;
        bool Kopru;
    } const durumlar[] = {
        {u"qzbridge://%7B%22cmd%22%3A1%7D"_s, true},
        {u"  QZBRIDGE:komut"_s, true},
        {u"https://x.localhost/__qz/?p=%7B%7D"_s, true},
        {u"https://qzbridge.invalid/?p=1"_s, true},
        {u"https://x.localhost/__QZ/"_s, true},
        {u"https://x.localhost/qz/?p=1"_s, false},
        {u"https://x.localhost/a?u=qzbridge:"_s, false},
        {u"about:blank"_s, false},
        {u""_s, false},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(KopruUrlMu(d.Url), d.Kopru) << Utf8(d.Url);
}

TEST(VarsayilanMotorKurallari, YalnizYerelEngellenenler) {
    struct {
        const char* Url;
        bool Engel;
    } const durumlar[] = {
        {"http://127.0.0.1:8080/", false},
        {"https://m.nuvra.localhost/x", false},
        {"ws://localhost:9/", false},
        {"wss://[::1]:9/", false},
        {"http://0.0.0.0:80/", true},
        {"https://example.org/", true},
        {"ws://10.0.0.1/", true},
        {"https://localhost.example.org/", true},
        {"data:text/html,x", false},
        {"about:blank", false},
        {"qrc:/x.html", false},
        {"file:///tmp/x.html", false},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(YalnizYerelEngellenirMi(QUrl(QString::fromLatin1(d.Url))), d.Engel) << d.Url;
}

TEST(VarsayilanMotorKurallari, DegerJsonMetni) {
    EXPECT_EQ(Y(VaryantJsonMetni(QVariant())), Y(u"null"_s));
    EXPECT_EQ(Y(VaryantJsonMetni(QVariant(42.0))), Y(u"42"_s));
    EXPECT_EQ(Y(VaryantJsonMetni(QVariant(1.5))), Y(u"1.5"_s));
    EXPECT_EQ(Y(VaryantJsonMetni(QVariant(true))), Y(u"true"_s));
    EXPECT_EQ(Y(VaryantJsonMetni(QVariant(u"a\"b"_s))), Y(u"\"a\\\"b\""_s));
    EXPECT_EQ(Y(VaryantJsonMetni(QVariantList{1, u"x"_s})), Y(u"[1,\"x\"]"_s));
}

TEST(VarsayilanMotorKurallari, ProfilKlasoru) {
    TOrtamKoru koru({"WEBVIEW2_USER_DATA_FOLDER"});
    qputenv("WEBVIEW2_USER_DATA_FOLDER", "/tmp/nuvra-veri/");
    EXPECT_EQ(Y(VarsayilanProfilKlasoru()), Y(u"/tmp/nuvra-veri/EBWebView/Default"_s));
    qunsetenv("WEBVIEW2_USER_DATA_FOLDER");
    EXPECT_EQ(Y(VarsayilanProfilKlasoru()), Y(TWebViewCacheTemizleyici::ProfilKlasoru()));
    EXPECT_EQ(Y(VarsayilanProfilKlasoru()),
              Y(TWebViewCacheTemizleyici::AppDataPathAl() + u"/EdgeCache/EBWebView/Default"_s));
}

TEST(VarsayilanMotorKurallari, SurecAyarlariKumAlaniniYalnizRootIcinKapatir) {
    TOrtamKoru koru({"QTWEBENGINE_DISABLE_SANDBOX"});
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    WebMotoruSurecAyarlari();
    if (::geteuid() == 0)
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
    else
        EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
}

// ---- the real engine, offscreen

class VarsayilanMotor : public TMotorTesti {
protected:
    static void SetUpTestSuite() {
        // The shared profile lives as long as the process.
        if (const QString k = TestWebProfiliHazirla(); !k.isEmpty())
            FProfilKlasoru = k;
    }

    void SetUp() override {
        TMotorTesti::SetUp();
        VarsayilanWebMotorunuKaydet();
        ASSERT_TRUE(std::dynamic_pointer_cast<TNuvraVarsayilanServis>(
            TTMSFNCWebBrowserPlatformServices::Current()->GetPlatformService()));
    }

    TNuvraVarsayilanWebBrowser* Motor() const {
        return dynamic_cast<TNuvraVarsayilanWebBrowser*>(FWb->Motor());
    }

    static inline QString FProfilKlasoru;
};

// The default engine in the contract suite (MotorSozlesmesiTest.cpp).
class TVarsayilanTarifi final : public IMotorTarifi {
public:
    const char* Ad() const override { return "Varsayilan"; }
    void SurecHazirla() const override { TestWebProfiliHazirla(); }
    void Kaydet() const override {
        VarsayilanWebMotorunuKaydet();
        ASSERT_TRUE(std::dynamic_pointer_cast<TNuvraVarsayilanServis>(
            TTMSFNCWebBrowserPlatformServices::Current()->GetPlatformService()));
    }
    QWidget* Kap(TTMSFNCWebBrowser& AWb) const override { return Gorunum(AWb); }
    QWebEngineView* Gorunum(TTMSFNCWebBrowser& AWb) const override {
        return M(AWb) ? M(AWb)->Gorunum() : nullptr;
    }
    QWebEnginePage* Sayfa(TTMSFNCWebBrowser& AWb) const override {
        return M(AWb) ? M(AWb)->Sayfa() : nullptr;
    }
    int BekleyenBetikSayisi(TTMSFNCWebBrowser& AWb) const override {
        return M(AWb) ? M(AWb)->BekleyenBetikSayisi() : 0;
    }
    int GidenBetikSayisi(TTMSFNCWebBrowser& AWb) const override {
        return M(AWb) ? M(AWb)->GidenBetikSayisi() : 0;
    }
    bool BelgeYukleniyor(TTMSFNCWebBrowser& AWb) const override {
        return M(AWb) && M(AWb)->BelgeYukleniyor();
    }
    QString LogOneki() const override { return u"[EDGE] "_s; }
    QString MetinMesaji(const QString& AMetin) const override { return JsonMetinAscii(AMetin); }
    bool YuklemeHatasiOnErrorVerir() const override { return true; }
    QString OldurulenRenderSatiri() const override {
        return u"[EDGE] render sureci bitti: durum=olduruldu kod=9"_s;
    }
    bool KuyruktakiBetikSonrakiBelgeyeKalir() const override { return false; }
    QString IptalSatiri() const override { return u"Nuvra gezinmeyi iptal etti: "_s; }

private:
    static TNuvraVarsayilanWebBrowser* M(TTMSFNCWebBrowser& AWb) {
        return dynamic_cast<TNuvraVarsayilanWebBrowser*>(AWb.Motor());
    }
};
const TVarsayilanTarifi kVarsayilanTarifi;
INSTANTIATE_TEST_SUITE_P(Varsayilan, MotorSozlesmesi, ::testing::Values(&kVarsayilanTarifi));

TEST_F(VarsayilanMotor, KurulumPaylasilanProfil) {
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_NE(Motor(), nullptr);
    // The view itself is the control's child, with the context menu on until the shell turns it off.
    EXPECT_EQ(Motor()->Gorunum()->parentWidget(), FWb);
    EXPECT_TRUE(FWb->GetEnableContextMenu());

    // One named profile on disk for every view, laid out where the start-up clean-up looks.
    QWebEngineProfile* profil = Motor()->Sayfa()->profile();
    EXPECT_EQ(profil, VarsayilanWebProfili());
    EXPECT_FALSE(profil->isOffTheRecord());
    if (!FProfilKlasoru.isEmpty()) {
        EXPECT_EQ(profil->persistentStoragePath(), FProfilKlasoru);
        EXPECT_EQ(profil->cachePath(), FProfilKlasoru + u"/Cache"_s);
    }
    TTMSFNCWebBrowser ikinci(FPencere.get());
    ikinci.Initialize();
    ASSERT_TRUE(Bekle([&] { return ikinci.IsInitialized(); }));
    auto* ikinciMotor = dynamic_cast<TNuvraVarsayilanWebBrowser*>(ikinci.Motor());
    ASSERT_NE(ikinciMotor, nullptr);
    EXPECT_EQ(ikinciMotor->Sayfa()->profile(), profil);

    EXPECT_TRUE(FLog.Satirlar().filter(u"[EDGE] motor hazir (Qt WebEngine "_s).size() >= 1);
}

TEST_F(VarsayilanMotor, AltCerceveMesajlariVeSahteAktarma) {
    TYerelHttp http;
    http.Sunucu().Get("/cerceve", [](const httplib::Request&, httplib::Response& AYanit) {
        AYanit.set_content(
            "<script>chrome.webview.postMessage({ben:'cerceve'});"
            "addEventListener('message', e => chrome.webview.postMessage({ben:'cerceve'}));</script>",
            "text/html");
    });
    ASSERT_TRUE(http.Baslat());
    Kur();
    ASSERT_TRUE(Baslat());
    // A sub-frame's message: Source stays the document's URL; KaynakCerceve is the frame's origin.
    // A relay forged by the main frame itself is not taken for a sub-frame's.
    ASSERT_TRUE(Yukle(uR"(<script>
        window.addEventListener('message', e => { if (e.data === 'sonra') chrome.webview.postMessage('son'); });
        window.postMessage({__qzNuvraIc: 1, t: 'm', v: '"sahte"'}, '*');
        window.postMessage('sonra', '*');
      </script><iframe src=")"_s +
                      http.Url(u"/cerceve"_s, u"localhost"_s) + u"\"></iframe>"_s));
    ASSERT_TRUE(Bekle([&] { return FMesajlar.size() >= 2; }));
    const QString cerceve = u"http://localhost:%1"_s.arg(http.Port());
    std::vector<QString> metinler;
    for (size_t i = 0; i < FMesajlar.size(); ++i) {
        metinler.push_back(FMesajlar[i].second);
        EXPECT_EQ(Y(FMesajlar[i].first), Y(FWb->GetURL()));
        EXPECT_EQ(Y(FMesajKaynaklari[i]), Y(FMesajlar[i].second == u"\"son\""_s ? FWb->GetURL() : cerceve))
            << Y(FMesajlar[i].second);
    }
    EXPECT_EQ(std::count(metinler.begin(), metinler.end(), u"\"son\""_s), 1);
    EXPECT_EQ(std::count(metinler.begin(), metinler.end(), u"{\"ben\":\"cerceve\"}"_s), 1);
    EXPECT_EQ(std::count(metinler.begin(), metinler.end(), u"\"sahte\""_s), 0);
    // Once more from the frame alone, to read where the last message came from.
    Calistir(u"frames[0].postMessage('tekrar', '*'); 1"_s);
    ASSERT_TRUE(Bekle([&] { return FMesajlar.size() >= 3; }));
    EXPECT_EQ(Y(FMesajlar.back()), Y(std::make_pair(FWb->GetURL(), u"{\"ben\":\"cerceve\"}"_s)));
    EXPECT_EQ(Y(FMesajKaynaklari.back()), Y(cerceve));
}

// A page whose policy forbids evaluating text still gets its scripts run and their values as JSON.
TEST_F(VarsayilanMotor, BetikDegerlendirmeyiYasaklayanSayfadaDaCalisir) {
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(
        uR"(<meta http-equiv="Content-Security-Policy" content="script-src 'self'"><title>csp</title>)"_s));
    EXPECT_EQ(Y(Calistir(u"6 * 7"_s)), Y(u"42"_s));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"csp\""_s));
    EXPECT_EQ(Y(Calistir(u"undefined"_s)), Y(u"null"_s));
    EXPECT_EQ(Y(Calistir(u"document.title = 'bir kez'; window.__sayac = (window.__sayac || 0) + 1"_s)),
              Y(u"1"_s));
}

// A script nobody waits for leaves at once: the ones behind it (the reply after the bridge's arrival mark)
// do not wait for its answer, the page still runs them in the order asked, and one that throws stops none.
TEST_F(VarsayilanMotor, TamamlanmasizBetikCevabiniBeklemedenSiradakineYolVerir) {
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(u"<title>sira</title>"_s));
    FWb->ExecuteJavaScript(u"window.__sira = ['a'];"_s);
    FWb->ExecuteJavaScript(u"window.__sira.push('b'); throw new Error('b');"_s);
    FWb->ExecuteJavaScript(u"window.__sira.push('c');"_s);
    EXPECT_EQ(FWb->BekleyenScriptSayisi(), 0) << "none waits in the control's queue";
    EXPECT_EQ(Motor()->GidenBetikSayisi(), 0) << "none is held for an answer";
    EXPECT_EQ(Y(Calistir(u"window.__sira.join(',')"_s)), Y(u"\"a,b,c\""_s));
}

TEST_F(VarsayilanMotor, YanitVermeyenRenderSureciBirKezBildirilir) {
    FSaat.emplace();
    SanalZaman& saat = **FSaat;
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(u"<title>canli</title>"_s));
    // A page that answers is never reported, however long it runs.
    for (int i = 0; i < 6; ++i) {
        saat.Ilerlet(TNuvraVarsayilanWebBrowser::kYoklamaAraligiMs);
        ASSERT_TRUE(Motor()->YoklamaBekleniyor()) << i;
        ASSERT_TRUE(Bekle([&] { return !Motor()->YoklamaBekleniyor(); })) << i;
    }
    EXPECT_TRUE(FCokmeler.empty());

    auto& sonuc = FSon;
    FWb->ExecuteJavaScript(u"var t = Date.now(); while (Date.now() - t < 60000) {} 1"_s,
                           [&](const QString& AS) { sonuc = AS; });
    ASSERT_EQ(Motor()->GidenBetikSayisi(), 1);
    saat.Ilerlet(TNuvraVarsayilanWebBrowser::kYoklamaAraligiMs); // the question goes out
    ASSERT_TRUE(Motor()->YoklamaBekleniyor());
    saat.Ilerlet(TNuvraVarsayilanWebBrowser::kYanitSiniriMs - 1000);
    EXPECT_TRUE(FCokmeler.empty());
    saat.Ilerlet(TNuvraVarsayilanWebBrowser::kYoklamaAraligiMs);
    EXPECT_EQ(FCokmeler, std::vector<K>{K::pfkRenderProcessUnresponsive});
    saat.Ilerlet(30000);
    EXPECT_EQ(FCokmeler, std::vector<K>{K::pfkRenderProcessUnresponsive}) << "once per hang";
    EXPECT_EQ(FLog.Satirlar().filter(u"[EDGE] render sureci yanit vermiyor ("_s).size(), 1);
    EXPECT_FALSE(sonuc.has_value());

    ::kill(static_cast<pid_t>(Motor()->Sayfa()->renderProcessPid()), SIGKILL);
    ASSERT_TRUE(Bekle([&] { return sonuc.has_value(); }));
    EXPECT_EQ(Y(*sonuc), Y(QString()));
    EXPECT_EQ(FCokmeler, (std::vector<K>{K::pfkRenderProcessUnresponsive, K::pfkRenderProcessExited}));
}

// The default engine refuses a cancelled navigation before its request is made, and it catches bridge URLs
// a page sets through an iframe's attribute, on going back and in a document of an opaque origin.
TEST_F(VarsayilanMotor, GezinmeIptalVeKopruUrlleri) {
    TYerelHttp http;
    http.SayfaEkle("/sayfa", "<title>sayfa</title><p>sayfa</p>");
    http.SayfaEkle("/engelli", "<title>engelli</title>");
    http.SayfaEkle("/ikinci", "<title>ikinci</title>");
    ASSERT_TRUE(http.Baslat());
    Kur();
    FIptal = [](const QString& AUrl) { return AUrl.contains(u"/engelli"_s); };
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Git(http.Url(u"/sayfa"_s)));
    ASSERT_EQ(Y(FOnceGezinme), Y(QStringList{http.Url(u"/sayfa"_s)}));
    EXPECT_EQ(Y(FGezinmeKaynaklari), Y(QStringList{QString()})) << "nothing was shown before";

    const size_t tamam = FTamamlanan.size();
    Calistir(u"location.href = '"_s + http.Url(u"/engelli"_s) + u"'; 1"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() == 2; }));
    EXPECT_EQ(Y(Calistir(u"document.title"_s)), Y(u"\"sayfa\""_s));
    EXPECT_EQ(http.Sayi("/engelli"), 0);

    // An iframe's src set to a bridge URL is reported and not set, through either setter.
    EXPECT_EQ(
        Y(Calistir(u"var f = document.createElement('iframe'); document.body.appendChild(f);"
                   " f.src = 'qzbridge://src-komut'; f.setAttribute('SRC', 'qzbridge://oznitelik-komut');"
                   " String(f.getAttribute('src'))"_s)),
        Y(u"\"null\""_s));
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() == 4; }));
    EXPECT_EQ(Y(FOnceGezinme.mid(2)),
              Y((QStringList{u"qzbridge://src-komut"_s, u"qzbridge://oznitelik-komut"_s})));
    EXPECT_EQ(FTamamlanan.size(), tamam) << "nothing of this reached the main document";

    // Going back, the request names the document being left.
    Calistir(u"location.href = '/ikinci'; 1"_s);
    ASSERT_TRUE(Bekle([&] { return FTamamlanan.size() == tamam + 1; }));
    Calistir(u"history.back(); 1"_s);
    ASSERT_TRUE(Bekle([&] { return FTamamlanan.size() == tamam + 2; }));
    EXPECT_EQ(Y(FOnceGezinme.mid(4)), Y((QStringList{http.Url(u"/ikinci"_s), http.Url(u"/sayfa"_s)})));
    EXPECT_EQ(Y(FGezinmeKaynaklari.mid(4)), Y((QStringList{http.Url(u"/sayfa"_s), http.Url(u"/ikinci"_s)})));

    // In a document of an opaque origin (the program's own pages) a bridge link is still caught.
    ASSERT_TRUE(Yukle(u"<a id='k' href='qzbridge://tik-komut'>k</a>"_s));
    const qsizetype once = FOnceGezinme.size();
    Calistir(u"document.getElementById('k').click(); 1"_s);
    ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() == once + 1; }));
    EXPECT_EQ(Y(FOnceGezinme.back()), Y(u"qzbridge://tik-komut"_s));
    EXPECT_EQ(Y(FGezinmeKaynaklari.back()), Y(FWb->GetURL()));
}

// ---- bridge URLs and web messages: which frame sent them

// A main page with two sub-frames, one of its own origin and one of another host name on the same server.
// Every page runs the code the test sends it and answers "son" when it has run.
class KopruCerceveleri : public VarsayilanMotor {
protected:
    enum TCerceve { Ana, AyniKaynak, Yabanci };

    void SetUp() override {
        VarsayilanMotor::SetUp();
        FHttp.SayfaEkle("/ana", "<title>ana</title><body>ana</body>");
        FHttp.SayfaEkle("/alt", kKomutCalistiranCerceve);
        ASSERT_TRUE(FHttp.Baslat());
        Kur();
        // As the shell does: every bridge URL is cancelled.
        FIptal = [](const QString& AUrl) { return KopruUrlMu(AUrl); };
        ASSERT_TRUE(Baslat());
        ASSERT_TRUE(Git(FHttp.Url(u"/ana"_s)));
        Calistir(u"for (const [ad, url] of [['ayni', '"_s + FHttp.Url(u"/alt"_s) + u"'], ['yabanci', '"_s +
                 FHttp.Url(u"/alt"_s, u"yabanci.localhost"_s) +
                 u"']]) { const f = document.createElement('iframe'); f.id = f.name = ad; f.src = url;"
                 u" document.body.appendChild(f); } 1"_s);
        ASSERT_TRUE(MesajBekle(2));
        FOnceGezinme.clear();
        FGezinmeKaynaklari.clear();
    }

    // What the shell must see as the sender of each frame.
    QString Kaynak(TCerceve ACerceve) const {
        switch (ACerceve) {
        case Ana:
            return FHttp.Url(u"/ana"_s);
        case AyniKaynak:
            return u"http://127.0.0.1:%1"_s.arg(FHttp.Port());
        case Yabanci:
            return u"http://yabanci.localhost:%1"_s.arg(FHttp.Port());
        }
        return {};
    }

    // Runs AKod in the frame's own page.
    void Yap(TCerceve ACerceve, const QString& AKod) {
        if (ACerceve == Ana) {
            Calistir(AKod + u"; 1"_s);
            return;
        }
        Calistir(u"document.getElementById('"_s + (ACerceve == AyniKaynak ? u"ayni"_s : u"yabanci"_s) +
                 u"').contentWindow.postMessage({yap: "_s + JsonMetinAscii(AKod) + u"}, '*'); 1"_s);
    }

    // The frame posts "son" after everything it sent before: once it arrives, nothing of that is on the way.
    bool SonaKadarBekle(TCerceve ACerceve) {
        const size_t once = FMesajlar.size();
        Yap(ACerceve, u"chrome.webview.postMessage('son')"_s);
        return Bekle([&] {
            for (size_t i = once; i < FMesajlar.size(); ++i)
                if (FMesajlar[i].second == u"\"son\""_s)
                    return true;
            return false;
        });
    }

    QStringList ReddedilenAltKopruler() const {
        return FLog.Satirlar().filter(u"[EDGE] alt cercevede kopru URL'si reddedildi"_s);
    }

    TYerelHttp FHttp;
};

TEST_F(KopruCerceveleri, HerBicimHerCerceveBirKezVeGonderenCerceveyle) {
    const QString bicimler[] = {u"qzbridge://%7B%22cmd%22%3A%22k%25N%22%7D"_s,
                                u"https://127.0.0.1/__qz/?p=%7B%22cmd%22%3A%22k%25N%22%7D"_s,
                                u"https://qzbridge.invalid/?p=%7B%22cmd%22%3A%22k%25N%22%7D"_s};
    const struct {
        const char* Ad;
        QString Kod; // %U takes the URL
    } yollar[] = {
        {"location.href", u"location.href = '%U'"_s},
        {"link", u"const a = document.createElement('a'); a.href = '%U'; document.body.appendChild(a);"
                 u" a.click()"_s},
        {"iframe src", u"const f = document.createElement('iframe'); document.body.appendChild(f);"
                       u" f.src = '%U'"_s},
    };
    int no = 0;
    for (const QString& bicim : bicimler)
        for (TCerceve cerceve : {Ana, AyniKaynak, Yabanci})
            for (const auto& yol : yollar) {
                const QString url = QString(bicim).replace(u"%25N"_s, QString::number(++no));
                SCOPED_TRACE(Y(url) + " / " + std::to_string(cerceve) + " / " + yol.Ad);
                const qsizetype once = FOnceGezinme.size();
                Yap(cerceve, QString(yol.Kod).replace(u"%U"_s, url));
                ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() > once; }));
                ASSERT_TRUE(SonaKadarBekle(cerceve));
                ASSERT_EQ(FOnceGezinme.size(), once + 1);
                EXPECT_EQ(Y(FOnceGezinme.back()), Y(url));
                EXPECT_EQ(Y(FGezinmeKaynaklari.back()), Y(Kaynak(cerceve)));
            }
    EXPECT_EQ(no, 27);
    // Nothing left its page: the main document and both frames are as they were, none got past the script.
    EXPECT_EQ(Y(Calistir(u"document.title + ' ' + location.href"_s)),
              Y(u"\"ana "_s + FHttp.Url(u"/ana"_s) + u"\""_s));
    EXPECT_EQ(FTamamlanan.size(), 1u);
    EXPECT_EQ(FHttp.Sayi("/alt"), 2);
    EXPECT_EQ(Y(ReddedilenAltKopruler()), Y(QStringList()));

    // With a handler that lets everything through, a bridge URL still never loads, from no frame: each is
    // caught in the page that started it.
    FIptal = {};
    const QString gec = FHttp.Url(u"/__qz/?p=gec"_s);
    for (TCerceve cerceve : {AyniKaynak, Ana}) {
        const qsizetype once = FOnceGezinme.size();
        Yap(cerceve, u"location.href = '"_s + gec + u"'"_s);
        ASSERT_TRUE(Bekle([&] { return FOnceGezinme.size() > once; }));
        ASSERT_TRUE(SonaKadarBekle(cerceve));
        EXPECT_EQ(Y(FOnceGezinme.back()), Y(gec));
        EXPECT_EQ(Y(FGezinmeKaynaklari.back()), Y(Kaynak(cerceve)));
    }
    EXPECT_EQ(FTamamlanan.size(), 1u);
    EXPECT_EQ(FHttp.Sayi("/__qz/"), 0);
}

TEST_F(KopruCerceveleri, AnaCercevedeAyniBelgeGezinmesiBirKezYakalanir) {
    // Neither a fragment nor a history entry reaches the engine as a navigation request: the page reports
    // them, and the URL stays as it was.
    const QString ana = FHttp.Url(u"/ana"_s);
    const struct {
        QString Kod;
        QString Url;
    } durumlar[] = {
        {u"location.hash = '#/__qz/?p=parca'"_s, ana + u"#/__qz/?p=parca"_s},
        {u"location.href = '#/__qz/?p=parca2'"_s, ana + u"#/__qz/?p=parca2"_s},
        {u"history.pushState(null, '', '/__qz/?p=itme')"_s, FHttp.Url(u"/__qz/?p=itme"_s)},
        // Another origin: the page's call throws, nothing is reported.
        {u"history.replaceState(null, '', 'https://qzbridge.invalid/?p=1')"_s, QString()},
        {u"history.replaceState(null, '', '/x/__qz/?p=degistir')"_s, FHttp.Url(u"/x/__qz/?p=degistir"_s)},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(Y(d.Kod));
        const qsizetype once = FOnceGezinme.size();
        Yap(Ana, u"try { "_s + d.Kod + u" } catch (e) {}"_s);
        ASSERT_TRUE(SonaKadarBekle(Ana));
        if (d.Url.isEmpty()) {
            EXPECT_EQ(FOnceGezinme.size(), once);
            continue;
        }
        ASSERT_EQ(FOnceGezinme.size(), once + 1);
        EXPECT_EQ(Y(FOnceGezinme.back()), Y(d.Url));
        EXPECT_EQ(Y(FGezinmeKaynaklari.back()), Y(ana));
        EXPECT_EQ(Y(Calistir(u"location.href"_s)), Y(u"\""_s + ana + u"\""_s));
    }
    // An ordinary same-document change still happens, and what the page sends afterwards names the new URL.
    Yap(Ana, u"history.pushState(null, '', '/ana/yeni#yer')"_s);
    Yap(Ana, u"location.href = 'qzbridge://sonra'"_s);
    ASSERT_TRUE(SonaKadarBekle(Ana));
    EXPECT_EQ(Y(FOnceGezinme.back()), Y(u"qzbridge://sonra"_s));
    EXPECT_EQ(Y(FGezinmeKaynaklari.back()), Y(FHttp.Url(u"/ana/yeni#yer"_s)));
}

TEST_F(KopruCerceveleri, WebMesajlariGonderenCerceveyle) {
    // The frames' "hazir" messages came while setting up.
    ASSERT_GE(FMesajlar.size(), 2u);
    QStringList hazir = FMesajKaynaklari.mid(0, 2);
    hazir.sort();
    EXPECT_EQ(Y(hazir), Y((QStringList{Kaynak(AyniKaynak), Kaynak(Yabanci)})));
    for (TCerceve cerceve : {Ana, AyniKaynak, Yabanci}) {
        SCOPED_TRACE(cerceve);
        const size_t once = FMesajlar.size();
        Yap(cerceve, u"chrome.webview.postMessage({cmd: 'selam'})"_s);
        ASSERT_TRUE(MesajBekle(once + 1));
        EXPECT_EQ(Y(FMesajlar[once]), Y(std::make_pair(FHttp.Url(u"/ana"_s), u"{\"cmd\":\"selam\"}"_s)));
        EXPECT_EQ(Y(FMesajKaynaklari[once]), Y(Kaynak(cerceve)));
    }
}

TEST_F(KopruCerceveleri, SayfaBaskaCerceveAdinaKonusamaz) {
    // The main page reaches neither the channel nor the engine's own object, and an event it makes itself
    // does not pass for a sub-frame's message. What it hands over the way its own script does counts as
    // its own (the last request, which shows that the requests before it were well-formed).
    EXPECT_EQ(Y(Calistir(u"typeof qt"_s)), Y(u"\"undefined\""_s));
    Calistir(uR"(
        window.dispatchEvent(new MessageEvent('message', {origin: 'http://m.nuvra.localhost',
            source: frames[1], data: {__qzNuvraIc: 1, t: 'k', v: 'qzbridge://sahte-olay'}}));
        window.postMessage({__qzNuvraIc: 1, t: 'k', v: 'qzbridge://sahte-kendi'}, '*');
        const iste = (d) => window.dispatchEvent(new CustomEvent('__qzNuvraIc', {detail: JSON.stringify(d)}));
        iste({t: 'h', n: 1e9, o: '__qzMotorIc', u: 'kopru', a: ['qzbridge://sahte-ic', 'http://m.nuvra.localhost']});
        iste({t: 'k', v: 'qzbridge://ham-istek'});
        1)"_s);
    ASSERT_TRUE(SonaKadarBekle(Ana));
    EXPECT_EQ(Y(FOnceGezinme), Y(QStringList{u"qzbridge://ham-istek"_s}));
    EXPECT_EQ(Y(FGezinmeKaynaklari), Y(QStringList{Kaynak(Ana)}));
    // A sub-frame can speak only as itself.
    Yap(Yabanci, u"top.postMessage({__qzNuvraIc: 1, t: 'k', v: 'qzbridge://yabanci-kendi'}, '*')"_s);
    ASSERT_TRUE(SonaKadarBekle(Yabanci));
    EXPECT_EQ(Y(FOnceGezinme.mid(1)), Y(QStringList{u"qzbridge://yabanci-kendi"_s}));
    EXPECT_EQ(Y(FGezinmeKaynaklari.mid(1)), Y(QStringList{Kaynak(Yabanci)}));
}

TEST_F(KopruCerceveleri, BetigiAtlayanAltCerceveKopruUrlsiReddedilir) {
    // Navigations of a foreign frame asked for by the main page, and an iframe written as markup: no script
    // of the frame sees them, so the engine refuses them at the navigation request.
    const QString url = u"https://127.0.0.1/__qz/?p=%7B%22cmd%22%3A%22atla%22%7D"_s;
    const QString yollar[] = {
        u"const a = document.createElement('a'); a.href = '%U'; a.target = 'yabanci';"
        u" document.body.appendChild(a); a.click()"_s,
        u"const f = document.createElement('form'); f.action = 'https://127.0.0.1/__qz/'; f.target = "
        u"'yabanci';"
        u" f.innerHTML = '<input name=p value=atla>'; document.body.appendChild(f); f.submit()"_s,
        u"window.open('%U', 'yabanci')"_s,
        u"document.body.insertAdjacentHTML('beforeend', '<iframe src=\"%U\"></iframe>')"_s,
    };
    for (const QString& yol : yollar) {
        SCOPED_TRACE(Y(yol));
        const qsizetype once = ReddedilenAltKopruler().size();
        Yap(Ana, QString(yol).replace(u"%U"_s, url));
        ASSERT_TRUE(Bekle([&] { return ReddedilenAltKopruler().size() > once; }));
        ASSERT_TRUE(SonaKadarBekle(Ana));
        EXPECT_EQ(ReddedilenAltKopruler().size(), once + 1);
        EXPECT_TRUE(ReddedilenAltKopruler().back().endsWith(
            u"[EDGE] alt cercevede kopru URL'si reddedildi - gonderen cerceve bilinmiyor: "
            u"https://127.0.0.1/__qz/"_s))
            << Y(ReddedilenAltKopruler().back());
    }
    EXPECT_EQ(Y(FOnceGezinme), Y(QStringList()));
    // The foreign frame still shows its page.
    ASSERT_TRUE(SonaKadarBekle(Yabanci));
}

TEST_F(VarsayilanMotor, YalnizYerelKipYerelOlmayanaGitmez) {
    if (FProfilKlasoru.isEmpty())
        GTEST_SKIP() << "the shared profile was made before this suite, without its settings";
    TYerelHttp http;
    http.SayfaEkle("/sayfa", "<title>sayfa</title>");
    ASSERT_TRUE(http.Baslat());
    Kur();
    ASSERT_TRUE(Baslat());
    // 0.0.0.0 is not a loopback host by the program's rule, yet on Linux it would reach this very server:
    // the request must be refused before it is made.
    const QString url = u"http://0.0.0.0:%1/sayfa"_s.arg(http.Port());
    FWb->Navigate(url);
    ASSERT_TRUE(Bekle([&] { return !FTamamlanan.empty(); }));
    EXPECT_FALSE(FTamamlanan[0].Basarili);
    EXPECT_EQ(FTamamlanan[0].Kod, -20); // ERR_BLOCKED_BY_CLIENT
    EXPECT_EQ(http.Sayi("/sayfa"), 0);
    EXPECT_EQ(FLog.Satirlar().filter(u"[EDGE] yalniz yerel kip - istek engellendi: "_s + url).size(), 1);
    EXPECT_TRUE(Git(http.Url(u"/sayfa"_s)));
    EXPECT_EQ(http.Sayi("/sayfa"), 1);
}

TEST_F(VarsayilanMotor, KapatildiktanSonraBetikHemenBosTamamlanir) {
    TYerelHttp http;
    http.YavasSayfaEkle("yavas");
    ASSERT_TRUE(http.Baslat());
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(u"<title>kapanacak</title>"_s));
    TNuvraVarsayilanWebBrowser* motor = Motor();

    // Out in the page at that moment: completed (empty), once.
    auto& giden = FSonuclar;
    FWb->ExecuteJavaScript(u"var t = Date.now(); while (Date.now() - t < 60000) {} 1"_s,
                           [&](const QString& AS) { giden.push_back(AS); });
    ASSERT_EQ(motor->GidenBetikSayisi(), 1);
    FWb->DeInitialize();
    EXPECT_EQ(Y(giden), Y(std::vector<QString>{QString()}));
    EXPECT_EQ(motor->Gorunum(), nullptr);
    EXPECT_FALSE(FWb->IsInitialized());

    // Afterwards the stored URL stays and nothing loads.
    FWb->Navigate(http.Url(u"/yavas"_s));
    FWb->LoadHTML(u"<p>x</p>"_s);
    EXPECT_EQ(Y(FWb->GetURL()), Y(http.Url(u"/yavas"_s))) << "the stored URL, nothing loads";
    EXPECT_EQ(http.Sayi("/yavas"), 0);
    EXPECT_EQ(FLog.Satirlar().filter(u"[EDGE] web gorunumu kapatildi"_s).size(), 1);
    // Going down twice, and destroying the control afterwards, changes nothing.
    FWb->DeInitialize();
    EXPECT_EQ(giden.size(), 1u);
}

} // namespace
} // namespace nuvra::test
