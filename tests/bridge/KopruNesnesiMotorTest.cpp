// The bridge object qzNative on the real engines, offscreen: a page calls
// `await chrome.webview.hostObjects.qzNative.<method>()` under the default engine and under the Chromium
// engine (its bridge shim in use) and gets the same answers; a document the trust rule does not take and a
// foreign sub-frame get no token; sign-out through the object clears the stored sign-in.

#include "app/uIniHelper.h"
#include "base/JsKacis.h"
#include "base/Surum.h"
#include "bridge/KopruGuvenligi.h"
#include "bridge/KopruNesnesi.h"
#include "engines/CefCekirdek.h"
#include "engines/u_nuvra_web_cef.h"
#include "engines/VarsayilanMotor.h"
#include "fixtures/KullaniciKlasorleri.h"
#include "fixtures/MotorTesti.h"
#include "fixtures/TestAyarlari.h"
#include "fixtures/TestCefProfili.h"
#include "fixtures/TestWebProfili.h"
#include "session/PellanOturum.h"
#include "session/Prefs.h"
#include "session/uMatrixGlobal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// The reply of the version methods: the generated version.
QString SurumCevabi() {
    return uR"({"ok":true,"v":")"_s + QString::fromLatin1(kProgramSurumu) + uR"("})"_s;
}

enum class TMotor { Varsayilan, Cef };

const QString kAltSurec = u"/opt/nuvra/cef/nuvra_cef_alt"_s;

std::string MotorAdi(const ::testing::TestParamInfo<TMotor>& AP) {
    return AP.param == TMotor::Cef ? "Cef" : "Varsayilan";
}

class KopruNesnesiMotoru : public TMotorTesti, public ::testing::WithParamInterface<TMotor> {
protected:
    // Both profiles are made before any test's log is in place: making one writes lines of its own.
    static void SetUpTestSuite() {
        TestWebProfiliHazirla();
        TestCefDurumuAyarla(kAltSurec);
        CefSurecDurumuAyarla(TCefSurecDurumu());
    }

    void SetUp() override {
        TMotorTesti::SetUp();
        MatrixGlobal() = TMatrixGlobal();
        if (GetParam() == TMotor::Cef) {
            // The sub-process program in use: pages get the bridge shim.
            TestCefDurumuAyarla(kAltSurec);
            TTMSFNCWebBrowserPlatformServices::Current()->AddPlatformService(
                std::make_shared<TNuvraCefServis>());
        } else {
            TestWebProfiliHazirla();
            VarsayilanWebMotorunuKaydet();
        }
        FHttp.SayfaEkle("/ana", "<title>ana</title><body>ana</body>");
        FHttp.SayfaEkle("/alt", kKomutCalistiranCerceve);
        ASSERT_TRUE(FHttp.Baslat());
        // The ecosystem of these tests: the hosts of m.nuvra.localhost on the test server's port.
        FAyarlar.emplace(FAyarKlasoru.path(),
                         TTestAyarlari::DuzHttpEvSunucusu(FHttp.Host(u"m.nuvra.localhost"_s)));
    }

    void TearDown() override {
        FPencere.reset();
        if (GetParam() == TMotor::Cef) {
            EXPECT_TRUE(Bekle([] { return TNuvraCefCekirdek::Cekirdekler().empty(); }));
            CefSurecDurumuAyarla(TCefSurecDurumu());
        }
        TMotorTesti::TearDown();
        MatrixGlobal() = TMatrixGlobal();
        FAyarlar.reset();
    }

    // A view with the bridge object, whose calls pass the command-source rule, on AUrl.
    void Ac(const QString& AUrl) {
        Kur();
        FWb->OnKopruNesnesiCagrisi = [this](TTMSFNCWebBrowser&, TKopruNesnesiCagrisiParams& AP) {
            FCagrilar << AP.Nesne + u"."_s + AP.Uye + u" "_s + AP.KaynakCerceve;
            AP.Izin = KopruKaynagiDegerlendir(AP.KaynakCerceve).Kabul;
        };
        FWb->AddBridge(u"qzNative"_s, &FKopru);
        ASSERT_TRUE(Baslat());
        ASSERT_TRUE(Git(AUrl));
    }

    // Runs the body of an async function in the page; answers {"ok":true,"v":<value>} or
    // {"ok":false,"hata":"<message>"} as JSON text.
    QString Bekleyerek(const QString& AGovde) {
        Calistir(
            u"window.__s = undefined; (async () => { "_s + AGovde +
            u" })().then(v => { window.__s = JSON.stringify({ok: true, v: v === undefined ? null : v}); },"
            u" e => { window.__s = JSON.stringify({ok: false, hata: String(e && e.message || e)}); }); 1"_s);
        QString s;
        if (!Bekle([&] {
                s = Calistir(u"window.__s === undefined ? null : window.__s"_s);
                return s != u"null"_s;
            }))
            return u"<cevap gelmedi>"_s;
        return QJsonDocument::fromJson((u"["_s + s + u"]"_s).toUtf8()).array().at(0).toString();
    }

    TYerelHttp FHttp;
    QTemporaryDir FAyarKlasoru;
    std::optional<TTestAyarlari> FAyarlar;
    TNuvraMNativeBridge FKopru;
    QStringList FCagrilar; // "<object>.<member> <frame>" of every call the guard was asked about
};

TEST_P(KopruNesnesiMotoru, YontemlerVarsayilanMotordakiSonuclarla) {
    TMatrixGlobal& g = MatrixGlobal();
    g.AccessToken = u"mx-erisim"_s;
    g.UserId = u"@demo:m.nuvra.localhost"_s;
    g.HomeServer = u"m.nuvra.localhost"_s;
    g.PellanAccessToken = u"pellan-erisim"_s;
    const QString ana = FHttp.Url(u"/ana"_s, u"kim.nuvra.localhost"_s);
    Ac(ana);
    const struct {
        const char* Ad;
        QString Govde;
        QString Beklenen;
    } durumlar[] = {
        {"versiyon", u"return await n.versiyon();"_s, SurumCevabi()},
        {"apkVersiyon", u"return await n.apkVersiyon();"_s, SurumCevabi()},
        {"platform", u"return await n.platform();"_s, uR"({"ok":true,"v":"desktop"})"_s},
        {"tokenAl", u"return await n.tokenAl();"_s, uR"({"ok":true,"v":"mx-erisim"})"_s},
        {"userIdAl", u"return await n.userIdAl();"_s, uR"({"ok":true,"v":"@demo:m.nuvra.localhost"})"_s},
        {"homeServerAl", u"return await n.homeServerAl();"_s, uR"({"ok":true,"v":"m.nuvra.localhost"})"_s},
        {"pellanTokenOku", u"return await n.pellanTokenOku();"_s, uR"({"ok":true,"v":"pellan-erisim"})"_s},
        {"izinKontrol", u"return await n.izinKontrol('kamera');"_s, uR"({"ok":true,"v":false})"_s},
        {"cevapsizCagriSayisi", u"return await n.cevapsizCagriSayisi();"_s, uR"({"ok":true,"v":0})"_s},
        {"dosyaPaylasB64", u"return await n.dosyaPaylasB64('', 'image/png', 'a.png');"_s,
         uR"({"ok":true,"v":"YOK"})"_s},
        {"bos sonuclu", u"return await n.log('sayfadan');"_s, uR"({"ok":true,"v":null})"_s},
        {"olmayan yontem", u"return await n.yok();"_s,
         uR"({"ok":false,"hata":"qzNative.yok bir yontem degil"})"_s},
        {"olmayan nesne", u"return await chrome.webview.hostObjects.baskasi.x();"_s,
         uR"({"ok":false,"hata":"chrome.webview.hostObjects.baskasi yok"})"_s},
        {"ic nesne ve esanli bicim",
         u"const h = chrome.webview.hostObjects; return typeof h.__qzMotorIc + ' ' + typeof h.sync;"_s,
         uR"({"ok":true,"v":"undefined undefined"})"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        EXPECT_EQ(Y(Bekleyerek(u"const n = chrome.webview.hostObjects.qzNative; "_s + d.Govde)),
                  Y(d.Beklenen));
    }
    // Every call was put to the rule first, with the main frame's document.
    EXPECT_TRUE(FCagrilar.contains(u"qzNative.pellanTokenOku "_s + ana)) << Y(FCagrilar);
    EXPECT_TRUE(FLog.Satirlar().filter(u"[JS-NATIVE] sayfadan"_s).size() == 1);
}

TEST_P(KopruNesnesiMotoru, GuvenilmeyenBelgeVeYabanciCerceveJetonAlmaz) {
    MatrixGlobal().PellanAccessToken = u"pellan-gizli-erisim"_s;
    MatrixGlobal().AccessToken = u"mx-gizli-erisim"_s;
    // A document of a host that is not the ecosystem's: refused before the object is reached.
    const QString yabanci = FHttp.Url(u"/ana"_s, u"yabanci.localhost"_s);
    Ac(yabanci);
    for (const QString& yontem : {u"pellanTokenOku"_s, u"tokenAl"_s}) {
        SCOPED_TRACE(Y(yontem));
        EXPECT_EQ(Y(Bekleyerek(u"return await chrome.webview.hostObjects.qzNative."_s + yontem + u"();"_s)),
                  Y(u"{\"ok\":false,\"hata\":\"chrome.webview.hostObjects.qzNative."_s + yontem +
                    u": reddedildi\"}"_s));
    }
    EXPECT_EQ(Y(FCagrilar),
              Y(QStringList{u"qzNative.pellanTokenOku "_s + yabanci, u"qzNative.tokenAl "_s + yabanci}));
    EXPECT_TRUE(FLog.Satirlar().filter(u"pellanTokenOku cagrildi"_s).isEmpty())
        << "the object was never reached";

    // The ecosystem's page with a foreign sub-frame: the frame has no host objects, and a call it makes up
    // by hand to the top window goes nowhere.
    FCagrilar.clear();
    ASSERT_TRUE(Git(FHttp.Url(u"/ana"_s, u"kim.nuvra.localhost"_s)));
    const size_t mesaj = FMesajlar.size();
    Calistir(u"const f = document.createElement('iframe'); f.id = 'alt'; f.src = '"_s +
             FHttp.Url(u"/alt"_s, u"yabanci.localhost"_s) + u"'; document.body.appendChild(f); 1"_s);
    ASSERT_TRUE(MesajBekle(mesaj + 1)); // the frame's "hazir"
    Calistir(
        u"window.duyulan = []; addEventListener('__qzNuvraIcCevap', e => duyulan.push(String(e.detail)));"
        u" addEventListener('message', e => duyulan.push(JSON.stringify(e.data))); 1"_s);
    const QString kod = uR"(
        const h = chrome.webview.hostObjects;
        let sonuc = typeof h.qzNative;
        try { await h.qzNative.pellanTokenOku(); sonuc += ' cozuldu'; } catch (e) { sonuc += ' ' + e.name; }
        top.postMessage({__qzNuvraIc: 1, t: 'h', n: 1, o: 'qzNative', u: 'pellanTokenOku', a: []}, '*');
        chrome.webview.postMessage(JSON.stringify({alt: sonuc}));)"_s;
    Calistir(u"document.getElementById('alt').contentWindow.postMessage({yap: "_s +
             JsMetinLiterali(u"(async () => {"_s + kod + u"})()"_s) + u"}, '*'); 1"_s);
    ASSERT_TRUE(MesajBekle(mesaj + 2));
    EXPECT_TRUE(FMesajlar.back().second.contains(u"undefined TypeError"_s)) << Y(FMesajlar.back().second);
    // Give the hand-made call the time a real one takes, then look: nothing was asked, nothing answered.
    EXPECT_EQ(Y(Bekleyerek(u"return await chrome.webview.hostObjects.qzNative.versiyon();"_s)),
              Y(SurumCevabi()));
    EXPECT_EQ(FCagrilar.filter(u"pellanTokenOku"_s).size(), 0) << Y(FCagrilar);
    const QString duyulan = Calistir(u"duyulan.join('|')"_s);
    EXPECT_FALSE(duyulan.contains(u"gizli"_s)) << Y(duyulan);
    for (const auto& [kaynak, metin] : FMesajlar)
        EXPECT_FALSE(metin.contains(u"gizli"_s)) << Y(metin);
}

TEST_P(KopruNesnesiMotoru, CikisKayitliOturumuSiler) {
    TKullaniciKlasorleri klasorler;
    TMatrixGlobal& g = MatrixGlobal();
    g.HomeServer = u"m.nuvra.localhost"_s;
    g.AccessToken = u"mx-erisim"_s;
    PellanTokenYaz(u"{\"token\":\"pellan-erisim\",\"refresh_token\":\"pellan-yenileme\"}"_s);
    const auto anahtarlar = [] {
        const TIniDosyasi ini = TIniDosyasi::Oku(PrefsYolu());
        QStringList var;
        for (const QString& a : {u"pellan_access_token"_s, u"pellan_refresh_token"_s, u"homeserver"_s})
            if (ini.Var(u"nuvram_auth"_s, a))
                var << a;
        return var;
    };
    ASSERT_EQ(Y(anahtarlar()),
              Y(QStringList{u"pellan_access_token"_s, u"pellan_refresh_token"_s, u"homeserver"_s}));

    Ac(FHttp.Url(u"/ana"_s, u"kim.nuvra.localhost"_s));
    EXPECT_EQ(Y(Bekleyerek(u"return await chrome.webview.hostObjects.qzNative.cikis();"_s)),
              Y(uR"({"ok":true,"v":null})"_s));
    EXPECT_EQ(Y(anahtarlar()), Y(QStringList{}));
    EXPECT_TRUE(g.PellanAccessToken.isEmpty());
    EXPECT_TRUE(g.PellanRefreshToken.isEmpty());
    EXPECT_TRUE(g.AccessToken.isEmpty());
    // The next start finds no sign-in.
    g = TMatrixGlobal();
    PellanTokenOnYukle();
    EXPECT_TRUE(g.PellanAccessToken.isEmpty());
    EXPECT_EQ(FLog.Satirlar().filter(u"prefs pellan_access_token BOS (ilk acilis / cikis)"_s).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(IkiMotor, KopruNesnesiMotoru, ::testing::Values(TMotor::Varsayilan, TMotor::Cef),
                         MotorAdi);

} // namespace
} // namespace nuvra::test
