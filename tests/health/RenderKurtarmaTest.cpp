// Render-crash recovery and the socket-staleness restart over fake-engine views on virtual time: which
// failures count, the recovery page's target and crash-loop rule, and the staleness check with a scripted
// prober, held workers and watched restart and termination. No window.

#include "health/RenderKurtarma.h"

#include "app/uWebViewCacheTemizle.h"
#include "health/SahteSekmeler.h"
#include "health/SoketTazeleyici.h"
#include "platform/Klasorler.h"

#include <QDir>
#include <QFile>

#include <mutex>

namespace nuvra::test {
namespace {

using K = TTMSFNCWebBrowserProcessFailedKind;

// The level is part of both prefixes, so a line logged at another level fails the comparisons.
const QString kPf = u"WARN - [OT610-PF] "_s;
const QString kSt = u"WARN - [OT573f] "_s;

// One recovery object serves all three tab views, as the crash-loop test needs: the time of the
// last failure is shared between them.
class RenderKurtarma : public SahteSekmeTesti {
protected:
    void SetUp() override {
        SahteSekmeTesti::SetUp();
        FKurtarma = std::make_unique<TRenderKurtarma>(*FSekmeler);
        for (int i = 0; i < 3; ++i)
            FKurtarma->WebViewProcessFailedBagla(FSekmeler->SekmeGorunumu(i));
    }
    // The pages that were loaded into the view as HTML text, oldest first; the recovery page
    // arrives this way, so a longer list means that it was shown again.
    QStringList Sayfalar(TTMSFNCWebBrowser* AWb) const { return M(AWb).HtmlYuklemeleri(); }
    QStringList PfSatirlari() const { return FLog.Satirlar().filter(u"[OT610-PF]"_s); }

    std::unique_ptr<TRenderKurtarma> FKurtarma;
};

TEST_F(RenderKurtarma, OnlyRenderFailuresShowTheRecoveryPage) {
    TTMSFNCWebBrowser* wb = FSekmeler->Sohbet();
    FSekmeler->SonUrl[1] = u"https://t.nuvrabiz.com/panel/chat.html?t=gizli"_s;
    const struct {
        K Tur;
        bool Render;
    } turler[] = {
        {K::pfkBrowserProcessExited, false},     {K::pfkRenderProcessExited, true},
        {K::pfkRenderProcessUnresponsive, true}, {K::pfkFrameRenderProcessExited, true},
        {K::pfkUtilityProcessExited, false},     {K::pfkSandboxHelperProcessExited, false},
        {K::pfkGpuProcessExited, false},         {K::pfkPpapiPluginProcessExited, false},
        {K::pfkPpapiBrokerProcessExited, false}, {K::pfkUnknownProcessExited, false},
    };
    // Pages and log lines pile up over the rows, so each row compares against the counts taken
    // just before its own failure.
    for (const auto& t : turler) {
        const int n = static_cast<int>(t.Tur);
        const int sayfalar = Sayfalar(wb).size();
        const int satirlar = PfSatirlari().size();
        FSaat->Ilerlet(20000); // never a crash loop
        M(wb).SurecCoktu(t.Tur);
        EXPECT_EQ(Sayfalar(wb).size(), sayfalar + (t.Render ? 1 : 0)) << n;
        // Cuts off the lines of earlier rows. A render failure must add exactly two lines, in this
        // order, and any other kind exactly one.
        const QStringList yeni = PfSatirlari().mid(satirlar);
        if (t.Render)
            EXPECT_EQ(
                yeni,
                (QStringList{
                    kPf +
                        u"RENDER COKTU (OOM olasi) kind=%1 url=https://t.nuvrabiz.com/panel/chat.html"_s.arg(
                            n),
                    kPf + u"toparlaniyor sayfasi gosterildi -> ~2.5sn oto-reload: "
                          u"https://t.nuvrabiz.com/panel/chat.html"_s}))
                << n;
        else
            EXPECT_EQ(yeni, QStringList{kPf + u"ProcessFailed kind=%1 (render disi -> atlandi)"_s.arg(n)})
                << n;
    }
    // The page reopens the full last URL; the log shows only its part before the query.
    EXPECT_TRUE(
        Sayfalar(wb).last().contains(u"var _u=\"https://t.nuvrabiz.com/panel/chat.html?t=gizli\";"_s));
    EXPECT_EQ(FLog.Satirlar().filter(u"gizli"_s), QStringList());
}

// The second tab's last URL is two spaces, not an empty string: blank text has to count as empty
// too, or the page would reopen a blank target.
TEST_F(RenderKurtarma, EachViewReopensItsOwnLastUrlAndAnEmptyOneTheChatPage) {
    FSekmeler->SonUrl = {u"https://kim.nuvrabiz.com/x/ev"_s, u"  "_s,
                         u"https://s.nuvrabiz.com/x/xnuvras/web/panel/"_s};
    const struct {
        TTMSFNCWebBrowser* Wb;
        QString Hedef;
    } gorunumler[] = {
        {FSekmeler->Ev(), u"https://kim.nuvrabiz.com/x/ev"_s},
        {FSekmeler->Sohbet(), u"https://t.nuvrabiz.com/panel/chat.html"_s},
        {FSekmeler->Sosyal(), u"https://s.nuvrabiz.com/x/xnuvras/web/panel/"_s},
    };
    for (const auto& g : gorunumler) {
        // Keeps the three failures more than 15 seconds apart, since the views share one
        // crash-loop window.
        FSaat->Ilerlet(20000);
        M(g.Wb).SurecCoktu(K::pfkRenderProcessExited);
        // Stops the test here if no page was loaded, because last() must not be called on an empty
        // list.
        ASSERT_FALSE(Sayfalar(g.Wb).isEmpty()) << g.Wb->objectName().toStdString();
        EXPECT_TRUE(Sayfalar(g.Wb).last().contains(u"var _u=\""_s + g.Hedef + u"\";"_s))
            << g.Wb->objectName().toStdString();
    }

    // A sender that is not one of the tabs' views is none of this object's business.
    TTMSFNCWebBrowser yabanci;
    // The foreign view is bound like the others, so its failure does reach the object; it is the
    // lookup among the tabs that turns it away.
    FKurtarma->WebViewProcessFailedBagla(&yabanci);
    const int satirlar = PfSatirlari().size();
    M(&yabanci).SurecCoktu(K::pfkRenderProcessExited);
    TTMSFNCWebBrowserProcessFailedParams p;
    p.ProcessFailedKind = K::pfkGpuProcessExited;
    // A missing sender is handled in the same way. For a tab's view this kind would log a "render
    // disi" line, so the unchanged line count shows that the sender is checked before the kind is
    // logged.
    FKurtarma->WebBrowserProcessFailed(nullptr, p);
    EXPECT_EQ(PfSatirlari().size(), satirlar);
    EXPECT_TRUE(M(&yabanci).HtmlYuklemeleri().isEmpty());
}

// The window is strict: 14999 ms after the previous failure is a loop, 15000 ms is not.
TEST_F(RenderKurtarma, ASecondFailureWithin15SecondsStopsTheAutomaticReopening) {
    TTMSFNCWebBrowser* wb = FSekmeler->Sohbet();
    FSekmeler->SonUrl[1] = u"https://t.nuvrabiz.com/panel/chat.html"_s;
    const struct {
        std::uint64_t Sonra;
        // Sonra is the time since the previous step, so the failures fall at 0, 10000, 30000,
        // 44999 and 59999 ms. The first has no predecessor and cannot be a loop.
        bool Dongu;
    } adimlar[] = {{0, false}, {10000, true}, {20000, false}, {14999, true}, {15000, false}};
    for (const auto& a : adimlar) {
        FSaat->Ilerlet(a.Sonra);
        const int satirlar = PfSatirlari().size();
        M(wb).SurecCoktu(K::pfkRenderProcessExited);
        const QString sayfa = Sayfalar(wb).last();
        EXPECT_TRUE(sayfa.contains(a.Dongu ? u"var _dongu=true;"_s : u"var _dongu=false;"_s)) << a.Sonra;
        // The second line of this failure; the first is the "RENDER COKTU" line. value() gives an
        // empty string when the line is missing, so the comparison fails without an out-of-range
        // access.
        EXPECT_EQ(
            PfSatirlari().mid(satirlar).value(1),
            a.Dongu
                ? kPf + u"toparlaniyor sayfasi gosterildi (crash-loop -> OTO-reload DURDURULDU, elle ac)"_s
                : kPf + u"toparlaniyor sayfasi gosterildi -> ~2.5sn oto-reload: "
                        u"https://t.nuvrabiz.com/panel/chat.html"_s)
            << a.Sonra;
    }
    // One page per failure: in a loop the page is still shown, and only its automatic reopening is
    // off.
    EXPECT_EQ(Sayfalar(wb).size(), 5);
    // The loop is the object's, not the view's: another view's crash right after counts as one as well.
    M(FSekmeler->Sosyal()).SurecCoktu(K::pfkRenderProcessExited);
    EXPECT_TRUE(Sayfalar(FSekmeler->Sosyal()).last().contains(u"var _dongu=true;"_s));
}

// ---- the socket-staleness check

// Answers probes from a table (unknown URLs are dead) and records them.
class TYoklayici : public IUrlYoklayici {
public:
    bool UrlCanliMi(const QString& AUrl, int ATimeoutMs) override {
        std::lock_guard kilit(FKilit);
        FSorulan << AUrl + u" "_s + QString::number(ATimeoutMs);
        return FCanli.contains(AUrl);
    }
    // Returns a copy taken under the lock, so a test can look at it while a worker may still be
    // adding to the list.
    QStringList Sorulan() {
        std::lock_guard kilit(FKilit);
        return FSorulan;
    }
    // Tests fill this directly, without the lock, so it has to be complete before a worker is run.
    QStringList FCanli;

private:
    std::mutex FKilit;
    QStringList FSorulan;
};

class SoketTazeleme : public SahteSekmeTesti {
protected:
    void SetUp() override {
        SahteSekmeTesti::SetUp();
        // The prober is a member of the fixture and is handed over by address, so no check may
        // probe after the fixture is gone.
        UrlYoklayiciAyarla(&FYoklayici);
    }
    void TearDown() override {
        // The check goes first, while everything the base fixture provides still stands; its
        // callbacks also point into this fixture.
        F.reset();
        SahteSekmeTesti::TearDown();
    }
    // A program's staleness check, with watched restart and termination.
    TSoketTazeleyici& Tazeleyici() {
        // Replaces the check made by an earlier call and destroys it, so a reference returned
        // before is no longer valid.
        F = std::make_unique<TSoketTazeleyici>();
        // Stands in for starting a new copy: it records the request and returns 4242 as the new
        // process id, or -1 for a failed start. The request is recorded in both cases, so tests
        // can tell a failed attempt from none.
        F->YenidenBaslaticiAyarla([this](const QString& AProgram, const QString& ANeden) {
            FYenidenBaslatilan << AProgram;
            FNedenler << ANeden;
            return FBaslatilabilir ? 4242L : -1L;
        });
        // Counts instead of ending the process, which would take the test run down with it.
        F->SonlandiriciAyarla([this] { ++FSonlandirma; });
        return *F;
    }
    QStringList StSatirlari() const { return FLog.Satirlar().filter(u"[OT573f]"_s); }

    TYoklayici FYoklayici;
    std::unique_ptr<TSoketTazeleyici> F;
    QStringList FYenidenBaslatilan;
    QStringList FNedenler;
    bool FBaslatilabilir = true;
    int FSonlandirma = 0;
};

// The prober's table is empty here, so the fresh connection fails as well. That makes it a real
// outage, which a restart would not mend.
TEST_F(SoketTazeleme, AServerThatDoesNotAnswerIsAnOutageNotAStaleSocket) {
    MatrixGlobal().HomeServer = u"https://m.ornek.localhost"_s;
    TSoketTazeleyici& f = Tazeleyici();
    f.SoketCurumesiTazele(u"95"_s);
    // The report does no probing itself; it hands the probe to a worker, which the test clock
    // holds until it is told to run.
    ASSERT_EQ(FSaat->TutulanIsciSayisi(), 1u);
    EXPECT_TRUE(f.Suruyor());
    ASSERT_TRUE(FSaat->IsciCalistir());
    // Gives a restart or termination that was merely postponed the time to show up, so that the
    // checks for none mean something.
    FSaat->Ilerlet(1000);
    EXPECT_EQ(FYoklayici.Sorulan(), QStringList{u"https://m.ornek.localhost/_matrix/client/versions 5000"_s});
    EXPECT_EQ(StSatirlari(), QStringList{kSt + u"JS imza (95sn) var AMA taze baglanti DA basarisiz -> GERCEK "
                                               u"kesinti/ag sorunu, oz-tazeleme YAPILMIYOR"_s});
    EXPECT_TRUE(FYenidenBaslatilan.isEmpty());
    EXPECT_EQ(FSonlandirma, 0);
    // Released: the next report is checked again, without a cooldown.
    EXPECT_FALSE(f.Suruyor());
    f.SoketCurumesiTazele(u"96"_s);
    // One and not two: the first worker has run, so the one held now belongs to the second report.
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
}

// The second report is dropped without a log line. The single result names 90 seconds, so the
// first report is the one that is carried through.
TEST_F(SoketTazeleme, ASecondReportWhileTheFirstIsCheckedIsIgnored) {
    TSoketTazeleyici& f = Tazeleyici();
    f.SoketCurumesiTazele(u"90"_s);
    f.SoketCurumesiTazele(u"91"_s);
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
    EXPECT_EQ(StSatirlari(), QStringList());
    FSaat->IscileriCalistir();
    EXPECT_EQ(FYoklayici.Sorulan().size(), 1);
    EXPECT_EQ(StSatirlari().size(), 1);
    EXPECT_TRUE(StSatirlari()[0].contains(u"(90sn)"_s));
}

TEST_F(SoketTazeleme, TheHomeServerIsProbedOverHttpsWhenStoredAsABareHost) {
    TSoketTazeleyici& f = Tazeleyici();
    const struct {
        QString Sunucu;
        QString Url;
    } durumlar[] = {
        {u"m.ornek.localhost"_s, u"https://m.ornek.localhost/_matrix/client/versions"_s},
        {u"http://m.ornek.localhost:8008"_s, u"http://m.ornek.localhost:8008/_matrix/client/versions"_s},
        {QString(), u"https://m.nuvrabiz.com/_matrix/client/versions"_s},
    };
    for (const auto& d : durumlar) {
        MatrixGlobal().HomeServer = d.Sunucu;
        f.SoketCurumesiTazele(u"90"_s);
        ASSERT_TRUE(FSaat->IsciCalistir()) << d.Sunucu.toStdString();
        EXPECT_EQ(FYoklayici.Sorulan().last(), d.Url + u" 5000"_s);
    }
}

TEST_F(SoketTazeleme, AHealthyServerRestartsTheProgramOnceAndThenCoolsDownForTenMinutes) {
    MatrixGlobal().HomeServer = u"m.ornek.localhost"_s;
    FYoklayici.FCanli << u"https://m.ornek.localhost/_matrix/client/versions"_s;
    TSoketTazeleyici& f = Tazeleyici();
    f.SoketCurumesiTazele(u"120"_s);
    ASSERT_TRUE(FSaat->IsciCalistir());
    const QString program = platform::ProgramDosyasi();
    EXPECT_EQ(FYenidenBaslatilan, QStringList{program});
    // The check is already released although the termination is still queued; from here on it is
    // the cooldown that holds back a second restart.
    EXPECT_FALSE(f.Suruyor());
    // The termination waits for the main thread.
    EXPECT_EQ(FSonlandirma, 0);
    FSaat->KuyruguCalistir();
    EXPECT_EQ(FSonlandirma, 1);
    EXPECT_EQ(StSatirlari(),
              (QStringList{kSt +
                               u"SOKET CURUMESI DOGRULANDI (JS imza 120sn cevapsiz, taze baglanti "
                               u"SAGLIKLI) -> EXE OZ-TAZELEME: "_s +
                               program,
                           kSt + u"EXE kapaniyor - yeni kopya bu surec bitince acilir (pid=4242)"_s}));
    // The new copy's log says why it started.
    ASSERT_EQ(FNedenler.size(), 1);
    // Just the beginning is compared, because the process id at the end differs from run to run.
    EXPECT_TRUE(FNedenler[0].startsWith(u"soket_tazele (JS imza 120sn cevapsiz), onceki pid="_s))
        << FNedenler[0].toStdString();

    // The process outlived its termination: no second restart for ten minutes.
    FSaat->Ilerlet(599999);
    // One millisecond short of ten minutes (600000 ms). The report is refused before a worker is
    // created, so the server is not probed either.
    f.SoketCurumesiTazele(u"120"_s);
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
    EXPECT_EQ(StSatirlari().last(), kSt + u"soket_tazele istegi cooldown icinde (10dk) - atlandi"_s);
    EXPECT_FALSE(f.Suruyor());
    // Exactly ten minutes after the restart the check is allowed again. The refused report in
    // between did not extend the wait.
    FSaat->Ilerlet(1);
    f.SoketCurumesiTazele(u"120"_s);
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
}

TEST_F(SoketTazeleme, TheCooldownHoldsForTheNewCopyThatTheRestartStarted) {
    FYoklayici.FCanli << u"https://m.nuvrabiz.com/_matrix/client/versions"_s;
    TSoketTazeleyici& f = Tazeleyici();
    f.SoketCurumesiTazele(u"120"_s);
    ASSERT_TRUE(FSaat->IsciCalistir());
    FSaat->KuyruguCalistir();
    ASSERT_EQ(FSonlandirma, 1);
    const QString dosya = SoketTazeleBeklemeDosyasi(TWebViewCacheTemizleyici::AppDataPathAl());
    // The clock has not moved since the restart, so the stored time equals the current one.
    ASSERT_EQ(SoketTazeleSonYenidenBaslatma(dosya), std::optional<std::uint64_t>(FSaat->Simdi()));

    // The new copy: a check of its own (nothing in memory) over the same per-user data, 9 minutes later.
    FSaat->Ilerlet(9 * 60000);
    // From here f refers to a destroyed object; the steps below have to use yeni.
    TSoketTazeleyici& yeni = Tazeleyici();
    yeni.SoketCurumesiTazele(u"120"_s);
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
    EXPECT_EQ(StSatirlari().last(), kSt + u"soket_tazele istegi cooldown icinde (10dk) - atlandi"_s);
    EXPECT_EQ(FYenidenBaslatilan.size(), 1);
    // Ten minutes after the restart the check runs again.
    FSaat->Ilerlet(60000);
    // Nine minutes and one more make exactly ten since the stored restart, the same limit as
    // within one process.
    yeni.SoketCurumesiTazele(u"120"_s);
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
}

TEST_F(SoketTazeleme, WithoutAPersistedCooldownThereIsNoRestart) {
    FYoklayici.FCanli << u"https://m.nuvrabiz.com/_matrix/client/versions"_s;
    // The per-user data folder cannot be made: a file stands where it would be.
    const QString veri = qEnvironmentVariable("XDG_DATA_HOME");
    QFile engel(veri);
    // The folder has to go before a file can be created under its name. The QFile above merely
    // holds the path and touches nothing until it is opened.
    QDir(veri).removeRecursively();
    ASSERT_TRUE(engel.open(QIODevice::WriteOnly));
    engel.close();
    TSoketTazeleyici& f = Tazeleyici();
    f.SoketCurumesiTazele(u"120"_s);
    ASSERT_TRUE(FSaat->IsciCalistir());
    FSaat->KuyruguCalistir();
    // The restart time has to be stored before the new copy is started. Without it, the new copy
    // would know of no cooldown and could restart in turn, again and again.
    EXPECT_TRUE(FYenidenBaslatilan.isEmpty());
    EXPECT_EQ(FSonlandirma, 0);
    EXPECT_TRUE(StSatirlari().last().contains(u"bekleme suresi kaydedilemedi"_s))
        << StSatirlari().last().toStdString();
    EXPECT_FALSE(f.Suruyor());
    // Removes the blocking file, so that the data folder can be created at this path again.
    QFile::remove(veri);
}

TEST_F(SoketTazeleme, WithoutANewCopyOnItsWayTheProgramStays) {
    FYoklayici.FCanli << u"https://m.nuvrabiz.com/_matrix/client/versions"_s;
    FBaslatilabilir = false;
    TSoketTazeleyici& f = Tazeleyici();
    f.SoketCurumesiTazele(u"80"_s);
    ASSERT_TRUE(FSaat->IsciCalistir());
    FSaat->Ilerlet(5000);
    // The start was tried once and failed. Ending the program then would leave the user with no
    // running copy, so the termination count has to stay at zero.
    EXPECT_EQ(FYenidenBaslatilan.size(), 1);
    EXPECT_EQ(FSonlandirma, 0);
    EXPECT_EQ(StSatirlari().last(), kSt + u"yeni kopya baslatilamadi - EXE kapanmiyor"_s);
    EXPECT_FALSE(f.Suruyor());
}

} // namespace
} // namespace nuvra::test
