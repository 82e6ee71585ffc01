// The drawing watchdog's probe in a real page of the default engine, offscreen: an idle page paints only
// the one frame each probe asks for, and a view that stops painting while it claims to be visible is still
// found. The page counts the animation frames it gets by wrapping requestAnimationFrame.

#include "engines/VarsayilanMotor.h"
#include "fixtures/MotorTesti.h"
#include "fixtures/TekGorunumPenceresi.h"
#include "fixtures/TestWebProfili.h"
#include "health/CizimBekcisi.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// Counts every animation-frame callback the page runs; AGorunurDe makes the document claim to be visible
// whatever its view does.
QString SayanSayfa(bool AGorunurDe) {
    return u"<!doctype html><body><p>bos</p><script>window.__kare=0;"
           "var o=window.requestAnimationFrame.bind(window);"
           "window.requestAnimationFrame=function(f){return o(function(t){window.__kare++;f(t);});};"_s +
           (AGorunurDe ? u"Object.defineProperty(Document.prototype,'visibilityState',"
                         "{get:function(){return 'visible';}});"_s
                       : QString()) +
           u"</script></body>"_s;
}

class CizimGercekMotor : public TMotorTesti {
protected:
    static void SetUpTestSuite() { TestWebProfiliHazirla(); }
    void SetUp() override {
        TMotorTesti::SetUp();
        VarsayilanWebMotorunuKaydet();
        FPencere_.Wb = Kur();
        ASSERT_TRUE(Baslat());
    }
    int Sayi(const QString& AScript) { return Calistir(AScript).remove(u'"').toInt(); }
    // One pass of the watchdog, waiting for the view's answer.
    QString Tur() {
        FBekci.Tik();
        EXPECT_TRUE(Bekle([&] { return !FBekci.SonOlcum().isEmpty(); }));
        return FBekci.SonOlcum();
    }
    void GercekZamanBekle(int AMs) {
        QElapsedTimer saat;
        saat.start();
        Bekle([&] { return saat.elapsed() >= AMs; }, std::chrono::milliseconds(AMs + 5000));
    }
    int Say(const QString& AParca) const { return FLog.Satirlar().filter(AParca).size(); }

    TTekGorunumPenceresi FPencere_;
    TCizimBekcisi FBekci{FPencere_};
};

TEST_F(CizimGercekMotor, AnIdlePagePaintsOnlyTheFrameEachProbeAsksFor) {
    ASSERT_TRUE(Yukle(SayanSayfa(false)));
    EXPECT_EQ(Tur(), u"0:kuruldu "_s);
    constexpr int kTurlar = 4;
    for (int i = 1; i < kTurlar; ++i) {
        // The frame asked for comes; time passes in which a frame loop would have painted dozens more.
        ASSERT_TRUE(Bekle([&] { return Sayi(u"window.__kare"_s) == i; }));
        GercekZamanBekle(400);
        EXPECT_EQ(Sayi(u"window.__kare"_s), i);
        const QString olcum = Tur();
        EXPECT_TRUE(olcum.startsWith(u"0:visible|"_s)) << Y(olcum);
        EXPECT_FALSE(FBekci.Olu()) << Y(olcum);
    }
    ASSERT_TRUE(Bekle([&] { return Sayi(u"window.__kare"_s) == kTurlar; }));
    GercekZamanBekle(400);
    EXPECT_EQ(Sayi(u"window.__kare"_s), kTurlar);
    EXPECT_EQ(Say(u"CIZMIYOR"_s), 0);
}

TEST_F(CizimGercekMotor, AViewThatStopsPaintingWhileClaimingVisibleIsFound) {
    ASSERT_TRUE(Yukle(SayanSayfa(true)));
    EXPECT_EQ(Tur(), u"0:kuruldu "_s);
    ASSERT_TRUE(Bekle([&] { return Sayi(u"window.__kare"_s) == 1; }));
    // The engine stops producing frames for a hidden view; its document still says "visible".
    FPencere_.Wb->hide();
    QElapsedTimer saat;
    saat.start();
    bool bulundu = false;
    while (!bulundu && saat.elapsed() < 60000) {
        GercekZamanBekle(1500);
        const QString olcum = Tur();
        ASSERT_TRUE(olcum.startsWith(u"0:visible|"_s)) << Y(olcum);
        bulundu = FBekci.Olu();
    }
    EXPECT_TRUE(bulundu);
    EXPECT_EQ(Sayi(u"window.__kare"_s), 1);
    // Found no sooner than the silence passed 6000 ms.
    EXPECT_GE(saat.elapsed(), 6000);
    EXPECT_EQ(Say(u"WARN - [OT660-CIZIM] webview#0 GORUNUR ama rAF "_s), Say(u"CIZMIYOR"_s));
    EXPECT_GE(Say(u"ms sessiz -> CIZMIYOR"_s), 1);
    // Shown again, it paints the frame it owes and the next answer is a small delay.
    FPencere_.Wb->show();
    ASSERT_TRUE(Bekle([&] { return Sayi(u"window.__kare"_s) == 2; }));
    Tur();
    EXPECT_FALSE(FBekci.Olu()) << Y(FBekci.SonOlcum());
}

} // namespace
} // namespace nuvra::test
