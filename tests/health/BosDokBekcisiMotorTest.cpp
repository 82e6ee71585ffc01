// The blank-document watchdog's probe in a real page of the default engine, offscreen, on the time seam:
// a page that answers is healthy; a renderer that stays busy leaves every probe unanswered, and the
// engine's empty completion of each one at its answer limit counts neither as a blank answer nor as an
// answer at all, so the watchdog does not take a silent view for a blank one.

#include "engines/VarsayilanMotor.h"
#include "fixtures/MotorTesti.h"
#include "fixtures/TekGorunumPenceresi.h"
#include "fixtures/TestWebProfili.h"
#include "health/BosDokBekcisi.h"

#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

class BosDokGercekMotor : public TMotorTesti {
protected:
    static void SetUpTestSuite() { TestWebProfiliHazirla(); }
    void SetUp() override {
        TMotorTesti::SetUp();
        FSaat.emplace(); // the engine's answer limit on virtual time
        VarsayilanWebMotorunuKaydet();
        FPencere_.Wb = Kur();
        ASSERT_TRUE(Baslat());
    }
    TNuvraVarsayilanWebBrowser* Motor() const {
        return dynamic_cast<TNuvraVarsayilanWebBrowser*>(FWb->Motor());
    }

    TTekGorunumPenceresi FPencere_;
};

TEST_F(BosDokGercekMotor, ABusyRenderersProbesAreSilenceNotBlankAnswers) {
    SanalZaman& saat = **FSaat;
    ASSERT_TRUE(Yukle(u"<body><p>dolu</p></body>"_s));
    TBosDokBekcisi b(FPencere_);
    b.BosDokYokla(0, FWb);
    ASSERT_TRUE(Bekle([&] { return b.Cevapsiz(0) == 0; }));
    const std::uint32_t cevap = b.SonCevapTick(0);
    ASSERT_NE(cevap, 0u);
    ASSERT_EQ(b.Sayac(0), 0);

    // The page's main thread is taken for good; three probes go unanswered, each completed empty at the
    // limit (the control hands the view one script at a time).
    FWb->ExecuteJavaScript(u"var t = Date.now(); while (Date.now() - t < 120000) {} 1"_s);
    for (int i = 0; i < 3; ++i)
        b.BosDokYokla(0, FWb);
    const QString satir = u"[EDGE] betik sonucu gelmedi - bos sonucla tamamlandi"_s;
    for (int n = 1; n <= 3; ++n) {
        saat.Ilerlet(kBetikCevapSiniriMs + TNuvraVarsayilanWebBrowser::kYoklamaAraligiMs);
        ASSERT_TRUE(Bekle([&] { return FLog.Satirlar().filter(satir).size() >= n; }))
            << n << Y(FLog.Satirlar());
    }
    EXPECT_EQ(FWb->BekleyenScriptSayisi(), 0);
    EXPECT_EQ(b.Cevapsiz(0), 3);
    EXPECT_EQ(b.Sayac(0), 0) << "an empty completion is no blank answer";
    EXPECT_EQ(b.SonCevapTick(0), cevap) << "nor an answer";
    b.BosDokKararVer();
    EXPECT_EQ(FLog.Satirlar().filter(u"[OT644-BOSDOK]"_s).size(), 0);

    // The busy page goes; the next document answers as ever.
    ASSERT_EQ(::kill(static_cast<pid_t>(Motor()->Sayfa()->renderProcessPid()), SIGKILL), 0);
    ASSERT_TRUE(Bekle([&] {
        return std::count(FCokmeler.begin(), FCokmeler.end(),
                          TTMSFNCWebBrowserProcessFailedKind::pfkRenderProcessExited) > 0;
    }));
    ASSERT_TRUE(Yukle(u"<body><p>yeni</p></body>"_s));
    b.BosDokYokla(0, FWb);
    ASSERT_TRUE(Bekle([&] { return b.Cevapsiz(0) == 0; }));
    EXPECT_EQ(b.Sayac(0), 0);
    EXPECT_NE(b.SonCevapTick(0), cevap);
}

} // namespace
} // namespace nuvra::test
