// Render-crash recovery over a real page of the default engine, offscreen: the view's render process is
// killed for real; the recovery object answers with its page, which reopens the last URL by itself. No
// window (the window's wiring of the same path is tested in tests/shell/RenderKurtarmaMotorTest.cpp).

#include "engines/VarsayilanMotor.h"
#include "fixtures/MotorTesti.h"
#include "fixtures/TestWebProfili.h"
#include "fixtures/YerelHttp.h"
#include "health/RenderKurtarma.h"

#include <QUrl>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// One tab, the messaging one, on the test's view.
class TSohbetSekmesi final : public ISekmeGorunumleri {
public:
    TTMSFNCWebBrowser* SekmeGorunumu(int ATab) const override { return ATab == 1 ? Wb : nullptr; }
    QString SekmeSonUrl(int ATab) const override { return ATab == 1 ? Url : QString(); }
    TTMSFNCWebBrowser* Wb = nullptr;
    QString Url;
};

class RenderKurtarmaGercekMotor : public TMotorTesti {
protected:
    static void SetUpTestSuite() { TestWebProfiliHazirla(); }
    void SetUp() override {
        TMotorTesti::SetUp();
        VarsayilanWebMotorunuKaydet();
        FHttp.SayfaEkle("/sayfa", "<!doctype html><title>sohbet</title><p>sohbet</p>");
        ASSERT_TRUE(FHttp.Baslat());
    }
    int Say(const QString& AParca) const { return FLog.Satirlar().filter(AParca).size(); }

    TYerelHttp FHttp;
};

TEST_F(RenderKurtarmaGercekMotor, AKilledRenderProcessBringsTheRecoveryPageWhichReopensTheLastUrl) {
    TSohbetSekmesi sekme;
    sekme.Wb = Kur();
    ASSERT_TRUE(Baslat());
    sekme.Url = FHttp.Url(u"/sayfa"_s);
    ASSERT_TRUE(Git(sekme.Url));
    TRenderKurtarma kurtarma(sekme);
    kurtarma.WebViewProcessFailedBagla(FWb);

    auto* motor = dynamic_cast<TNuvraVarsayilanWebBrowser*>(FWb->Motor());
    ASSERT_NE(motor, nullptr);
    const qint64 pid = motor->Sayfa()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);

    ASSERT_TRUE(Bekle(
        [&] { return Say(u"WARN - [OT610-PF] RENDER COKTU (OOM olasi) kind=1 url="_s + sekme.Url) == 1; },
        std::chrono::seconds(60)));
    EXPECT_EQ(Say(u"WARN - [OT610-PF] toparlaniyor sayfasi gosterildi -> ~2.5sn oto-reload: "_s + sekme.Url),
              1);
    // The recovery page is shown, and after its count the last page is back in the same view.
    // Read off the view's document address, not by a script: the page reloads itself after its count, and a
    // script round trip on a loaded machine can miss it.
    EXPECT_TRUE(Bekle(
        [&] {
            const QString belge = QUrl::fromPercentEncoding(FWb->GetURL().toUtf8());
            return belge.startsWith(u"data:"_s) && belge.contains(u"Uygulama tazeleniyor"_s);
        },
        std::chrono::seconds(120)));
    EXPECT_TRUE(Bekle([&] { return Calistir(u"location.href"_s) == u"\""_s + sekme.Url + u"\""_s; },
                      std::chrono::seconds(120)));
    EXPECT_EQ(Calistir(u"document.title"_s), u"\"sohbet\""_s);
    EXPECT_EQ(Say(u"[OT610-PF] RENDER COKTU"_s), 1);
}

} // namespace
} // namespace nuvra::test
