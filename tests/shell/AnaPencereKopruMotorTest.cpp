// The bridge command protocol end to end: the real main window with the default engine, offscreen, its
// three views on pages of ecosystem hosts (t., s., kim. under localhost) served over loopback. Pages send
// commands as bridge URLs and as posted messages; the replies are read back from the pages.

#include "app/EkosistemHostlari.h"
#include "base/Utf8.h"
#include "bridge/KopruCevaplari.h"
#include "bridge/u_nuvram_masaustu_kopru.h"
#include "engines/VarsayilanMotor.h"
#include "engines/WebProfili.h"
#include "fixtures/BoruIstemcisi.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/KullaniciKlasorleri.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/PencereTesti.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/QtYazdir.h"
#include "fixtures/TestAyarlari.h"
#include "fixtures/TestWebProfili.h"
#include "fixtures/VarsayilanMotorKapsami.h"
#include "fixtures/YerelHttp.h"
#include "health/UrlYoklama.h"
#include "platform/KabukAc.h"
#include "session/uMatrixGlobal.h"
#include "shell/u_nuvra_webform.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// Every probe of the window's watchdogs answers: the network and the test's own hosts are up. Never
// destroyed, so that a worker still probing after the test is safe.
IUrlYoklayici& HerSeyCanli() {
    struct THerSeyCanli final : IUrlYoklayici {
        bool UrlCanliMi(const QString&, int) override { return true; }
    };
    static auto* y = new THerSeyCanli();
    return *y;
}

// Every page keeps the replies it hears and says when it is ready, through the bridge itself.
const char* const kSayfa = R"(<!doctype html><title>sayfa</title><script>
window.__cevaplar = [];
window.qzCevap = function (cb, json) { window.__cevaplar.push([cb, json]); };
chrome.webview.postMessage({cmd: 'voip_tani', params: 'hazir ' + location.host + location.pathname});
</script>)";

class AnaPencereKopruMotor : public TPencereTesti {
protected:
    static void SetUpTestSuite() { TestWebProfiliHazirla(); }

    void SetUp() override {
        TPencereTesti::SetUp();
        UrlYoklayiciAyarla(&HerSeyCanli());
        FMotor.emplace();
        FOncekiAcici = platform::UrlAciciAyarla([this](const QUrl& AUrl) {
            FAcilanlar << AUrl.toString();
            return true;
        });
        for (const char* yol : {"/sayfa", "/oauth/authorize"})
            FHttp.Sunucu().Get(yol, [](const httplib::Request&, httplib::Response& AYanit) {
                AYanit.set_content(kSayfa, "text/html");
            });
        ASSERT_TRUE(FHttp.Baslat());
        // The ecosystem of these tests: the hosts of m.localhost on the test server's port.
        FAyarlar.emplace(FEv.Yol(), TTestAyarlari::DuzHttpEvSunucusu(FHttp.Host(u"m.localhost"_s)));
    }

    void TearDown() override {
        F.reset();
        FMotor.reset();
        platform::UrlAciciAyarla(FOncekiAcici);
        UrlYoklayiciAyarla(nullptr);
        FAyarlar.reset();
        TPencereTesti::TearDown();
    }

    bool SatirVar(const QString& AParca) const {
        for (const QString& s : FLog.Satirlar())
            if (s.contains(AParca))
                return true;
        return false;
    }
    int Say(const QString& AParca) const {
        int n = 0;
        for (const QString& s : FLog.Satirlar())
            n += s.contains(AParca) ? 1 : 0;
        return n;
    }
    bool SatirBekle(const QString& AParca) {
        return QtUygulamasi::Bekle([&] { return SatirVar(AParca); }, std::chrono::seconds(30));
    }

    // The window up, each view on its page: messaging on t., social on s., home on kim.
    bool Kur() {
        F = PencereAc<Tf_nuvra_webform>({396, 780});
        if (!QtUygulamasi::Bekle([&] { return SatirVar(u"[OT494-GATE] 1.NavComp splash hazir"_s); },
                                 std::chrono::seconds(60)))
            return false;
        const std::pair<TTMSFNCWebBrowser*, const char*> gorunumler[] = {
            {F->wb_nuvram, "t.localhost"}, {F->wb_nuvras, "s.localhost"}, {F->wb_nuvra, "kim.localhost"}};
        for (const auto& [wb, host] : gorunumler) {
            // Each view waits for its local splash before it is sent on. The home view goes on from its
            // splash to its own start page by itself (refused here: not loopback): the test page comes
            // after that has completed.
            const bool hazir = wb == F->wb_nuvra
                                   ? SatirBekle(u"[OT352-NUVRA-NAVCOMP] URL="_s)
                                   : QtUygulamasi::Bekle([wb] { return wb->GetURL().startsWith(u"data:"_s); },
                                                         std::chrono::seconds(60));
            if (!hazir)
                return false;
            wb->Navigate(FHttp.Url(u"/sayfa"_s, QString::fromLatin1(host)));
        }
        for (const auto& [wb, host] : gorunumler)
            if (!SatirBekle(u"[OT710-JS] hazir "_s + FHttp.Host(QString::fromLatin1(host)) + u"/sayfa"_s))
                return false;
        return true;
    }

    QString Calistir(TTMSFNCWebBrowser* AWb, const QString& AScript) {
        auto sonuc = std::make_shared<std::optional<QString>>();
        AWb->ExecuteJavaScript(AScript, [sonuc](const QString& AS) { *sonuc = AS; });
        if (!QtUygulamasi::Bekle([&] { return sonuc->has_value(); }, std::chrono::seconds(30)))
            return u"<sonuc gelmedi>"_s;
        return **sonuc;
    }
    // The replies a page has heard, as [cb, json] pairs. Scripts run in order, so every reply sent before
    // this call has reached the page.
    nlohmann::json Cevaplar(TTMSFNCWebBrowser* AWb) {
        return nlohmann::json::parse(Utf8(Calistir(AWb, u"window.__cevaplar"_s)), nullptr, false);
    }
    QString Konum(TTMSFNCWebBrowser* AWb) { return Calistir(AWb, u"location.href"_s); }
    static QString KopruKomutu(const char* AZarfJs) {
        return u"location.href = 'qzbridge://' + encodeURIComponent(JSON.stringify("_s +
               QString::fromLatin1(AZarfJs) + u")); 1"_s;
    }

    TYerelHttp FHttp;
    std::optional<TVarsayilanMotorKapsami> FMotor;
    std::optional<TTestAyarlari> FAyarlar;
    platform::TUrlAcici FOncekiAcici;
    QStringList FAcilanlar;
    std::unique_ptr<Tf_nuvra_webform> F;
};

TEST_F(AnaPencereKopruMotor, BridgeUrlCommandsAreCancelledAndRepliedToTheSenderOnly) {
    ASSERT_TRUE(Kur());
    const QString sohbet = FHttp.Url(u"/sayfa"_s, u"t.localhost"_s);

    // qzbridge:// with a callback id: cancelled, and only the sending page hears ("c1", "{\"ok\":false}").
    Calistir(F->wb_nuvram, KopruKomutu("{cmd: 'voip_yerel_cagri', _cb: 'c1'}"));
    ASSERT_TRUE(SatirBekle(u"[OT156-CB] JSCevapGonder cb=c1 json_len=12"_s));
    const nlohmann::json beklenen = nlohmann::json::array({nlohmann::json::array({"c1", "{\"ok\":false}"})});
    EXPECT_EQ(Cevaplar(F->wb_nuvram), beklenen);
    for (TTMSFNCWebBrowser* wb : {F->wb_nuvras, F->wb_nuvra})
        EXPECT_EQ(Cevaplar(wb), nlohmann::json::array()) << Utf8(wb->objectName());
    // The reply script checks the page's origin when it runs: in a document of another origin it is silent.
    Calistir(F->wb_nuvram, BelgeyeKopruCevapBetigi(u"http://baska.localhost"_s, u"o1"_s, u"{}"_s) + u"; 1"_s);
    Calistir(F->wb_nuvram,
             BelgeyeKopruCevapBetigi(WebAdresiOku(sohbet).Koken(), u"o2"_s, u"{}"_s) + u"; 1"_s);
    EXPECT_EQ(Cevaplar(F->wb_nuvram).back(), nlohmann::json::array({"o2", "{}"}));
    EXPECT_EQ(Cevaplar(F->wb_nuvram).size(), 2u);
    EXPECT_EQ(Utf8(Konum(F->wb_nuvram)), Utf8(u"\""_s + sohbet + u"\""_s));

    // "/__qz/" without "?p=": cancelled and ignored.
    const int okunan = Say(u"[OT137d-URLscheme] cmd="_s);
    const int bos = Say(u"[OT137d-URLscheme] cmd JSON: "_s) - okunan;
    Calistir(F->wb_nuvram, u"location.href = '/__qz/yok'; 1"_s);
    ASSERT_TRUE(SatirBekle(u"[OT137j-URLscheme] BeforeNavigate yakalandi: "_s +
                           FHttp.Url(u"/__qz/yok"_s, u"t.localhost"_s)));
    EXPECT_EQ(Say(u"[OT137d-URLscheme] cmd JSON: "_s) - Say(u"[OT137d-URLscheme] cmd="_s), bos + 1);
    EXPECT_EQ(Say(u"[OT137d-URLscheme] cmd="_s), okunan) << "an empty command text is no command";
    EXPECT_EQ(FHttp.Sayi("/__qz/yok"), 0);
    EXPECT_EQ(Utf8(Konum(F->wb_nuvram)), Utf8(u"\""_s + sohbet + u"\""_s));

    // params sent as an object reads as empty: rozet_yaz says so and still answers.
    Calistir(F->wb_nuvras, KopruKomutu("{cmd: 'rozet_yaz', params: {kaynak: 'nuvram', sayi: 3}, _cb: 'r1'}"));
    ASSERT_TRUE(SatirBekle(u"[OT156-CB] JSCevapGonder cb=r1"_s));
    EXPECT_EQ(Say(u"[OT658-ROZET] params JSON degil: "_s), 1);
    EXPECT_EQ(Cevaplar(F->wb_nuvras).back(), nlohmann::json({"r1", "{\"ok\":true}"}));

    // The command name in capitals, in the "/__qz/?p=" form of the social page.
    MatrixGlobal().PellanAccessToken = u"gizli-erisim-7f3a"_s;
    MatrixGlobal().PellanRefreshToken = u"gizli-yenile-9b2c"_s;
    Calistir(F->wb_nuvras, u"location.href = '/__qz/?p=' + encodeURIComponent(JSON.stringify("
                           u"{cmd: 'PELLAN_TOKEN_OKU', _cb: 'p1'})); 1"_s);
    ASSERT_TRUE(SatirBekle(u"[OT156-CB] JSCevapGonder cb=p1"_s));
    // The tokens reach the asking view only.
    EXPECT_EQ(Cevaplar(F->wb_nuvras).back(),
              nlohmann::json(
                  {"p1", R"({"ok":true,"token":"gizli-erisim-7f3a","refresh_token":"gizli-yenile-9b2c"})"}));
    for (TTMSFNCWebBrowser* wb : {F->wb_nuvram, F->wb_nuvra})
        EXPECT_EQ(Cevaplar(wb).dump().find("gizli-erisim"), std::string::npos) << Utf8(wb->objectName());
    EXPECT_EQ(Say(u"gizli-"_s), 0);
}

TEST_F(AnaPencereKopruMotor, PostedMessagesAreUnwrappedOrIgnored) {
    ASSERT_TRUE(Kur());

    // The envelope posted as a JSON string.
    F->TabGec(1);
    Calistir(F->wb_nuvram, u"chrome.webview.postMessage(JSON.stringify({cmd: 'geri_bos'})); 1"_s);
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return F->AktifTab() == 0; }));
    EXPECT_EQ(Say(u"[OT509-GERI] web geri_bos -> native karar (tab=1)"_s), 1);

    // No member named cmd: ignored. The marker behind it shows it has been handled.
    F->TabGec(1);
    Calistir(F->wb_nuvram, u"chrome.webview.postMessage({command: 'geri_bos'});"
                           u" chrome.webview.postMessage({cmd: 'voip_tani', params: 'isaret'}); 1"_s);
    ASSERT_TRUE(SatirBekle(u"[OT710-JS] isaret"_s));
    EXPECT_EQ(F->AktifTab(), 1);
    EXPECT_EQ(Say(u"command"_s), 0) << "not even taken in";

    // masaustu_kopru_yaz answers only when a callback id comes with it (the writes: tests/bridge).
    Calistir(F->wb_nuvram,
             u"chrome.webview.postMessage({cmd: 'masaustu_kopru_yaz', params: 'satir1'});"
             u" chrome.webview.postMessage({cmd: 'masaustu_kopru_yaz', params: 'satir2', _cb: 'm2'}); 1"_s);
    ASSERT_TRUE(SatirBekle(u"[OT156-CB] JSCevapGonder cb=m2"_s));
    EXPECT_EQ(Say(u"[OT156-CB] JSCevapGonder cb=m"_s), 1);
    EXPECT_EQ(Cevaplar(F->wb_nuvram).back(),
              nlohmann::json({"m2", "{\"ok\":false,\"bagli\":false,\"hata\":\"kabuk bagli degil\"}"}));
}

TEST_F(AnaPencereKopruMotor, ForeignLinksLeaveIdentityPagesAndAboutBlankStay) {
    ASSERT_TRUE(Kur());
    const QString sohbet = FHttp.Url(u"/sayfa"_s, u"t.localhost"_s);

    // A foreign host (dis.localhost is none of ours) goes to the user's browser, never into the view.
    const QString yabanci = FHttp.Url(u"/x"_s, u"dis.localhost"_s);
    Calistir(F->wb_nuvram, u"location.href = '"_s + yabanci + u"'; 1"_s);
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return !FAcilanlar.isEmpty(); }));
    EXPECT_EQ(FAcilanlar, QStringList{yabanci});
    EXPECT_EQ(Say(u"[OT329b-EKO] BeforeNavigate -> dis Chrome ac: "_s + yabanci), 1);
    EXPECT_EQ(FHttp.Sayi("/x"), 0);
    EXPECT_EQ(Utf8(Konum(F->wb_nuvram)), Utf8(u"\""_s + sohbet + u"\""_s));

    // An identity page loads (which seam checks it: tests/bridge/KopruDagiticiTest.cpp) and is the tab's
    // last URL.
    const QString kimlik = FHttp.Url(u"/oauth/authorize?client_id=x"_s, u"t.localhost"_s);
    Calistir(F->wb_nuvra, u"location.href = '"_s + kimlik + u"'; 1"_s);
    ASSERT_TRUE(SatirBekle(u"[OT710-JS] hazir "_s + FHttp.Host(u"t.localhost"_s) + u"/oauth/authorize"_s));
    EXPECT_EQ(static_cast<const IKopruPenceresi&>(*F).SekmeSonUrl(0), kimlik);

    // about:blank passes untouched. This engine does not even ask the shell about it (the dispatcher's
    // own answer is covered over the fake engine): the page simply goes blank.
    Calistir(F->wb_nuvras, u"location.href = 'about:blank'; 1"_s);
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return Konum(F->wb_nuvras) == u"\"about:blank\""_s; }));
    EXPECT_EQ(FAcilanlar.size(), 1);
}

TEST_F(AnaPencereKopruMotor, CommandsFromAForeignFrameAreDropped) {
    const char* const komutcu = R"(<script>
chrome.webview.postMessage({cmd: 'voip_tani', params: location.hostname + '-mesaj'});
location.href = 'qzbridge://' + encodeURIComponent(JSON.stringify({cmd: 'voip_tani', params: location.hostname + '-url'}));
</script>)";
    FHttp.Sunucu().Get("/komutcu", [komutcu](const httplib::Request&, httplib::Response& AYanit) {
        AYanit.set_content(komutcu, "text/html");
    });
    const std::string cerceveler = "<iframe src='" + Utf8(FHttp.Url(u"/komutcu"_s, u"dis.localhost"_s)) +
                                   "'></iframe><iframe src='" +
                                   Utf8(FHttp.Url(u"/komutcu"_s, u"s.localhost"_s)) + "'></iframe>";
    FHttp.Sunucu().Get("/cerceveli", [cerceveler](const httplib::Request&, httplib::Response& AYanit) {
        AYanit.set_content(std::string(kSayfa) + cerceveler, "text/html");
    });
    ASSERT_TRUE(Kur());
    F->wb_nuvram->Navigate(FHttp.Url(u"/cerceveli"_s, u"t.localhost"_s));
    // The ecosystem frame is heard, the foreign one is dropped: its first command's line, and a second
    // later the count of the others from that source.
    ASSERT_TRUE(SatirBekle(u"[OT710-JS] s.localhost-mesaj"_s));
    ASSERT_TRUE(SatirBekle(u"[OT710-JS] s.localhost-url"_s));
    const QString red = u"[OT137s-KOPRU-KAYNAK] komut reddedildi (ekosistem disi kaynak): "_s +
                        FHttp.Url(QString(), u"dis.localhost"_s) + u" gorunum=wb_nuvram"_s;
    const QString ozet = u"[OT137s-KOPRU-KAYNAK] reddedildi (ekosistem disi kaynak): "_s +
                         FHttp.Url(QString(), u"dis.localhost"_s) + u" gorunum=wb_nuvram ... 1 kez daha"_s;
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return Say(ozet) == 1; }));
    EXPECT_EQ(Say(red), 1);
    EXPECT_EQ(Say(u"dis.localhost-"_s), 0);
}

TEST_F(AnaPencereKopruMotor, DesktopPipeCarriesLinesBetweenAShellAndThePage) {
    ASSERT_TRUE(Kur());
    // The window started the process's pipe in the user's runtime folder (the test's own).
    ASSERT_NE(MasaustuKopru(), nullptr);
    const QString yol = qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/NuvraM_Komut"_s;
    EXPECT_EQ(MasaustuKopru()->SoketYolu(), yol);
    ASSERT_TRUE(SatirBekle(u"[OT814-KOPRU] boru hazir, kabuk bekleniyor: "_s + yol));
    const auto cevap = [&](const char* ACb) {
        nlohmann::json bulunan;
        QtUygulamasi::Bekle(
            [&] {
                for (const nlohmann::json& c : Cevaplar(F->wb_nuvram))
                    if (c.is_array() && c.size() == 2 && c[0] == ACb)
                        bulunan = c[1];
                return !bulunan.is_null();
            },
            std::chrono::seconds(30));
        return bulunan.is_string() ? bulunan.get<std::string>() : std::string("<cevap yok>");
    };
    const auto gonder = [&](const QString& AZarfJs) {
        Calistir(F->wb_nuvram, u"chrome.webview.postMessage("_s + AZarfJs + u"); 1"_s);
    };

    // No shell yet: a page's line is refused.
    gonder(u"{cmd: 'masaustu_kopru_yaz', params: 'erken', _cb: 'y0'}"_s);
    EXPECT_EQ(cevap("y0"), R"({"ok":false,"bagli":false,"hata":"kabuk bagli degil"})");

    TBoruIstemcisi kabuk(yol);
    ASSERT_TRUE(kabuk.Bagli);
    ASSERT_TRUE(QtUygulamasi::Bekle([] { return MasaustuKopru()->Bagli(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(kabuk.Gonder("\xEF\xBB\xBFkabuktan \xC3\xA7"
                             "ay\r\n\r\nikinci\n"));
    ASSERT_TRUE(SatirBekle(u"[OT814-KOPRU] kabuk -> ikinci"_s));
    gonder(u"{cmd: 'masaustu_kopru_al', _cb: 'a1'}"_s);
    EXPECT_EQ(cevap("a1"), R"({"ok":true,"bagli":true,"satirlar":["kabuktan \u00e7ay","ikinci"]})");

    gonder(u"{cmd: 'masaustu_kopru_yaz', params: 'sayfadan\\nmerhaba', _cb: 'y1'}"_s);
    EXPECT_EQ(cevap("y1"), R"({"ok":true,"bagli":true})");
    EXPECT_EQ(kabuk.Satir(), std::optional<QByteArray>("sayfadan merhaba"));

    // The window goes, and the pipe with it.
    F.reset();
    EXPECT_EQ(MasaustuKopru(), nullptr);
    EXPECT_TRUE(kabuk.KapandiMi());
    EXPECT_FALSE(QFileInfo::exists(yol));
}

} // namespace
} // namespace nuvra::test
