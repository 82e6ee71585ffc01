// A hidden tab's view in a real page of the default engine, offscreen: it draws nothing while its container
// is hidden, also after its page moved to a new render process (a cross-site navigation while hidden, as the
// start-up does with the two background tabs), and its scripts still answer the watchdogs' probes. Without
// the container's pulse the engine's display compositor draws 60 frames a second for that view.

#include "engines/VarsayilanMotor.h"
#include "fixtures/MotorTesti.h"
#include "fixtures/TekGorunumPenceresi.h"
#include "fixtures/TestWebProfili.h"
#include "fixtures/YerelHttp.h"
#include "health/BosDokBekcisi.h"
#include "health/CizimBekcisi.h"
#include "shell/GizliKulNabzi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// An animating page with an empty body: it asks for a frame in every frame and counts them.
constexpr char kCanliSayfa[] =
    "<!doctype html><html><head><script>window.__kare=0;"
    "(function r(){window.__kare++;requestAnimationFrame(r);})();</script></head><body></body></html>";

// Context switches of this process's display compositor thread so far: it wakes for every frame it draws.
long CizimIpligiGecisleri() {
    long toplam = 0;
    const QString gorevler = QStringLiteral("/proc/self/task");
    for (const QString& t : QDir(gorevler).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile ad(gorevler + u'/' + t + u"/comm"_s);
        if (!ad.open(QIODevice::ReadOnly) || !ad.readAll().startsWith("VizCompositor"))
            continue;
        QFile durum(gorevler + u'/' + t + u"/status"_s);
        if (!durum.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& satir : durum.readAll().split('\n'))
            if (satir.contains("ctxt_switches"))
                toplam += satir.split(':').last().trimmed().toLong();
    }
    return toplam;
}

class GizliKulNabziMotor : public TMotorTesti {
protected:
    static void SetUpTestSuite() { TestWebProfiliHazirla(); }
    void SetUp() override {
        TMotorTesti::SetUp();
        VarsayilanWebMotorunuKaydet();
        FHttp.SayfaEkle("/canli", kCanliSayfa);
        ASSERT_TRUE(FHttp.Baslat());
        TTMSFNCWebBrowser* wb = Kur();
        // The control in a container of its own, as each tab's view is.
        FKulu = new QWidget(FPencere.get());
        FKulu->setGeometry(0, 0, 360, 640);
        wb->setParent(FKulu);
        wb->setGeometry(0, 0, 360, 640);
        wb->show();
        FKulu->show();
        FGorunum.Wb = wb;
        FGorunum.Aktif = 1; // another tab is the active one
        ASSERT_TRUE(Baslat());
        ASSERT_TRUE(Yukle(u"<body style=\"background:#000\"></body>"_s)); // the splash: a data: document
    }
    void GercekZamanBekle(int AMs) {
        QElapsedTimer saat;
        saat.start();
        Bekle([&] { return saat.elapsed() >= AMs; }, std::chrono::milliseconds(AMs + 5000));
    }
    int Kare() { return Calistir(u"window.__kare"_s).remove(u'"').toInt(); }
    // The compositor's wake-ups over two seconds: a few when nothing is drawn, about 120 at 60 frames a
    // second.
    long IkiSaniyedeGecis() {
        const long once = CizimIpligiGecisleri();
        GercekZamanBekle(2000);
        return CizimIpligiGecisleri() - once;
    }
    // Hides the tab, moves its page to a new render process and lets the load settle.
    void GizliykenBaskaSureceGec() {
        FKulu->hide();
        ASSERT_TRUE(Git(FHttp.Url(u"/canli"_s)));
        ASSERT_TRUE(Bekle([&] { return (!FNabiz || !FNabiz->Suruyor()) && !FKulu->isVisible(); }));
        GercekZamanBekle(500);
    }

    TYerelHttp FHttp;
    QWidget* FKulu = nullptr;
    TTekGorunumPenceresi FGorunum;
    std::unique_ptr<TGizliKulNabzi> FNabiz;
};

TEST_F(GizliKulNabziMotor, AHiddenViewDrawsNothingAndStillAnswersTheProbes) {
    // The window wires every view this way; here the tab stays hidden when the pulse ends.
    FNabiz = std::make_unique<TGizliKulNabzi>(*FKulu, [] { return false; });
    FGorunum.Wb->OnRenderSureciDegisti = [this](TTMSFNCWebBrowser&) { FNabiz->Vur(); };
    GizliykenBaskaSureceGec();

    EXPECT_LT(IkiSaniyedeGecis(), 30);
    EXPECT_EQ(Calistir(u"document.visibilityState"_s), u"\"hidden\""_s);
    const int kare = Kare();
    GercekZamanBekle(1000);
    EXPECT_EQ(Kare(), kare) << "a hidden page ran animation frames";

    // The watchdogs' probes are answered: hidden, not blank, not stalled.
    TBosDokBekcisi bosDok{FGorunum};
    bosDok.BosDokYokla(0, FGorunum.Wb);
    ASSERT_TRUE(Bekle([&] { return bosDok.Cevapsiz(0) == 0; }));
    EXPECT_EQ(bosDok.Sayac(0), 0) << "the empty body counted as blank: the page did not answer QZ_GIZLI";
    TCizimBekcisi cizim{FGorunum};
    cizim.Tik();
    ASSERT_TRUE(Bekle([&] { return !cizim.SonOlcum().isEmpty(); }));
    cizim.Tik();
    ASSERT_TRUE(Bekle([&] { return !cizim.SonOlcum().isEmpty(); }));
    EXPECT_TRUE(cizim.SonOlcum().startsWith(u"0:hidden|"_s)) << Y(cizim.SonOlcum());
    EXPECT_FALSE(cizim.Olu());
    EXPECT_EQ(FLog.Satirlar().filter(u"CIZMIYOR"_s).size(), 0);

    // Shown again (its tab became the active one), the page draws.
    FKulu->show();
    ASSERT_TRUE(Bekle([&] { return Kare() > kare + 10; }));
    EXPECT_EQ(Calistir(u"document.visibilityState"_s), u"\"visible\""_s);
}

TEST_F(GizliKulNabziMotor, WithoutThePulseTheEngineKeepsDrawingForTheHiddenView) {
    // What the pulse is there for, shown on this engine: if Qt WebEngine stops doing this, the pulse can go.
    GizliykenBaskaSureceGec();
    EXPECT_GT(IkiSaniyedeGecis(), 60);
    EXPECT_EQ(Calistir(u"document.visibilityState"_s), u"\"hidden\""_s);
}

TEST_F(GizliKulNabziMotor, ThePulseLeavesTheTabAsTheActiveTabWants) {
    bool aktif = false;
    FNabiz = std::make_unique<TGizliKulNabzi>(*FKulu, [&aktif] { return aktif; });
    FKulu->hide();
    QElapsedTimer saat;
    saat.start();
    FNabiz->Vur();
    EXPECT_TRUE(FKulu->isVisible());
    FNabiz->Vur(); // asked again while it runs: a second pulse follows the first
    ASSERT_TRUE(Bekle([&] { return !FNabiz->Suruyor(); }));
    EXPECT_GE(saat.elapsed(), 2 * TGizliKulNabzi::kNabizMs);
    EXPECT_FALSE(FKulu->isVisible());
    // The tab becomes the active one during a pulse: it stays shown.
    FNabiz->Vur();
    aktif = true;
    ASSERT_TRUE(Bekle([&] { return !FNabiz->Suruyor(); }));
    EXPECT_TRUE(FKulu->isVisible());
    // A shown container and a hidden window are left alone.
    FNabiz->Vur();
    EXPECT_FALSE(FNabiz->Suruyor());
    FKulu->hide();
    FPencere->hide();
    FNabiz->Vur();
    EXPECT_FALSE(FNabiz->Suruyor());
    EXPECT_FALSE(FKulu->isVisibleTo(FPencere.get()));
}

} // namespace
} // namespace nuvra::test
