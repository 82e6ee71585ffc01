// Render-crash recovery end to end: the real main window with the default engine, offscreen. The messaging
// view's render process is killed for real; the window answers with its recovery page, which reopens the
// messaging page by itself.

#include "base/Utf8.h"
#include "engines/VarsayilanMotor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/KullaniciKlasorleri.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/PencereTesti.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/TestAyarlari.h"
#include "fixtures/TestWebProfili.h"
#include "fixtures/VarsayilanMotorKapsami.h"
#include "fixtures/YerelHttp.h"
#include "health/UrlYoklama.h"
#include "platform/KabukAc.h"
#include "session/uMatrixGlobal.h"
#include "shell/u_nuvra_webform.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <unistd.h>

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

const char* const kSayfa = R"(<!doctype html><title>sohbet</title><script>
chrome.webview.postMessage({cmd: 'voip_tani', params: 'hazir ' + location.host + location.pathname});
</script>)";

class RenderKurtarmaMotor : public TPencereTesti {
protected:
    static void SetUpTestSuite() { TestWebProfiliHazirla(); }

    void SetUp() override {
        TPencereTesti::SetUp();
        UrlYoklayiciAyarla(&HerSeyCanli());
        FMotor.emplace();
        FOncekiAcici = platform::UrlAciciAyarla([](const QUrl&) { return true; });
        FHttp.SayfaEkle("/sayfa", kSayfa);
        ASSERT_TRUE(FHttp.Baslat());
        // The ecosystem of this test: the hosts of m.localhost on the test server's port.
        FAyarlar.emplace(FEv.Yol(), TTestAyarlari::DuzHttpEvSunucusu(FHttp.Host(u"m.localhost"_s)));
    }
    void TearDown() override {
        FAyarlar.reset();
        F.reset();
        FMotor.reset();
        platform::UrlAciciAyarla(FOncekiAcici);
        UrlYoklayiciAyarla(nullptr);
        TPencereTesti::TearDown();
    }

    int Say(const QString& AParca) const { return FLog.Satirlar().filter(AParca).size(); }
    bool SatirBekle(const QString& AParca, int AAdet = 1) {
        return QtUygulamasi::Bekle([&] { return Say(AParca) >= AAdet; }, std::chrono::seconds(60));
    }
    QString Calistir(TTMSFNCWebBrowser* AWb, const QString& AScript) {
        auto sonuc = std::make_shared<std::optional<QString>>();
        AWb->ExecuteJavaScript(AScript, [sonuc](const QString& AS) { *sonuc = AS; });
        if (!QtUygulamasi::Bekle([&] { return sonuc->has_value(); }, std::chrono::seconds(30)))
            return u"<sonuc gelmedi>"_s;
        return **sonuc;
    }

    TYerelHttp FHttp;
    std::optional<TVarsayilanMotorKapsami> FMotor;
    std::optional<TTestAyarlari> FAyarlar;
    platform::TUrlAcici FOncekiAcici;
    std::unique_ptr<Tf_nuvra_webform> F;
};

TEST_F(RenderKurtarmaMotor, AKilledRenderProcessBringsTheRecoveryPageWhichReopensTheChat) {
    F = PencereAc<Tf_nuvra_webform>({396, 780});
    ASSERT_TRUE(SatirBekle(u"[OT494-GATE] 1.NavComp splash hazir"_s));
    TTMSFNCWebBrowser* wb = F->wb_nuvram;
    ASSERT_TRUE(
        QtUygulamasi::Bekle([wb] { return wb->GetURL().startsWith(u"data:"_s); }, std::chrono::seconds(60)));
    const QString sohbet = FHttp.Url(u"/sayfa"_s, u"t.localhost"_s);
    wb->Navigate(sohbet);
    const QString hazir = u"[OT710-JS] hazir "_s + FHttp.Host(u"t.localhost"_s) + u"/sayfa"_s;
    ASSERT_TRUE(SatirBekle(hazir));
    ASSERT_EQ(static_cast<const IKopruPenceresi&>(*F).SekmeSonUrl(1), sohbet);

    auto* motor = dynamic_cast<TNuvraVarsayilanWebBrowser*>(wb->Motor());
    ASSERT_NE(motor, nullptr);
    const qint64 pid = motor->Sayfa()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);

    ASSERT_TRUE(SatirBekle(u"WARN - [OT610-PF] RENDER COKTU (OOM olasi) kind=1 url="_s + sohbet));
    EXPECT_EQ(Say(u"WARN - [OT610-PF] toparlaniyor sayfasi gosterildi -> ~2.5sn oto-reload: "_s + sohbet), 1);
    // The recovery page is shown, and after its count the chat page is back in the same view.
    // Read off the view's document address, not by a script: the page reloads itself after its count, and a
    // script round trip on a loaded machine can miss it.
    EXPECT_TRUE(QtUygulamasi::Bekle(
        [wb] {
            const QString belge = QUrl::fromPercentEncoding(wb->GetURL().toUtf8());
            return belge.startsWith(u"data:"_s) && belge.contains(u"Uygulama tazeleniyor"_s);
        },
        std::chrono::seconds(120)))
        << Utf8(FLog.Satirlar()
                    .filter(QRegularExpression(u"OT610|nuvram|OT395|OT135|t\\.localhost"_s))
                    .join(u'\n'));
    ASSERT_TRUE(SatirBekle(hazir, 2));
    EXPECT_EQ(Calistir(wb, u"location.href"_s), u"\""_s + sohbet + u"\""_s);
    EXPECT_EQ(Say(u"[OT610-PF] RENDER COKTU"_s), 1);
}

} // namespace
} // namespace nuvra::test
