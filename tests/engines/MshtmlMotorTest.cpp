// The MSHTML engine: its steps against a small fake host on virtual time (the completion poll, LoadHTML's
// wait, the script fall-backs), and a real legacy host over a Qt WebEngine page (window.external, the
// bridge script, the context menu), and the engine's recipe for the contract suite (MotorSozlesmesi.h).

#include "engines/MotorSozlesmesi.h"
#include "engines/u_nuvra_web_mshtml.h"
#include "engines/WebBrowser.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/MotorTesti.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SanalZaman.h"
#include "fixtures/TestWebProfili.h"

#include <QWebEngineView>
#include <QWidget>

#include <gtest/gtest.h>

using namespace nuvra;
using namespace Qt::Literals::StringLiterals;

namespace {

// A host that answers what the test sets; the scripts' stages answer from FCevaplar (one per stage).
class TSahteKonak : public IEskiTarayiciKonagi {
public:
    // Only notes the address. The fake never loads anything by itself, so a test plays the
    // browser's part by calling OnOnceGezinme, OnBelgeTamam or OnGezinmeKesildi.
    void Git(const QString& AUrl) override { Gidilen << AUrl; }
    QString HazirDurumu() const override { return Durum; }
    bool BelgeVar() const override { return Belge; }
    // The HTML is noted even when Belge is false and the write is reported as failed, so an empty
    // Yazilan proves the engine did not attempt a write.
    bool BelgeYaz(const QString& AHtml) override {
        Yazilan << AHtml;
        return Belge;
    }
    QString KonumUrl() const override { return {}; }
    QString GosterilenUrl() const override { return Gosterilen; }
    // The first of the three script stages, and the only one that Sakla can hold back; the other
    // two answer at once whatever Sakla says.
    void ExecScript(const QString& ABetik, TBetikCevabi ACevap) override {
        if (Sakla) {
            Asamalar << u"exec:"_s + ABetik;
            // Kept rather than dropped, so that a test can still call it after the engine has
            // given up on the script.
            Saklanan.push_back(std::move(ACevap)); // its answer never comes
            return;
        }
        Asama(u"exec"_s, ABetik, ACevap);
    }
    void GecBagliExecScript(const QString& ABetik, TBetikCevabi ACevap) override {
        Asama(u"gecbagli"_s, ABetik, ACevap);
    }
    void BetikElemani(const QString& ABetik, TBetikCevabi ACevap) override {
        Asama(u"eleman"_s, ABetik, ACevap);
    }
    void Eylem(int) override {}
    void DisNesnesiKur(const QString&, QObject*) override {}
    void DisNesnesiKaldir() override {}
    void BagMenu(bool AIzin) override { Menu = AIzin; }
    void StilSayfasi(const QString&) override {}

    // Answers inside the call, so the engine may already start the next stage or the next script
    // before this returns. The stage is noted first, which keeps Asamalar in the order the stages
    // began.
    void Asama(const QString& AAd, const QString& ABetik, TBetikCevabi& ACevap) {
        Asamalar << AAd + u":"_s + ABetik;
        // A stage without an entry in Cevaplar succeeds with an empty result, so a test needs to
        // list only the stages that fail or return a value.
        const auto c = Cevaplar.value(AAd, {true, QString()});
        ACevap(c.first, c.second);
    }

    QString Durum;
    QString Gosterilen;
    bool Belge = false;
    // Starts as true, so a false here can only come from the engine's BagMenu call.
    bool Menu = true;
    bool Sakla = false;
    std::vector<TBetikCevabi> Saklanan;
    // Asamalar holds entries of the form "stage:script", for example "exec:b" followed by
    // "gecbagli:b" when the first stage failed.
    QStringList Gidilen, Yazilan, Asamalar;
    QMap<QString, std::pair<bool, QString>> Cevaplar;
};

// Base classes are constructed before members, so inheriting from this prepares Qt before the
// fixture's FForm, a QWidget, is built.
struct TQtHazir {
    TQtHazir() { nuvra::test::QtUygulamasi::Hazirla(); }
};

class MshtmlMotor : public ::testing::Test, private TQtHazir {
protected:
    MshtmlMotor() {
        FWb = new TTMSFNCWebBrowser(&FForm);
        TMshtmlOrtami o;
        // The engine owns the host it gets from here; the fixture keeps only a plain pointer.
        // FKonak stays null until the engine asks for a host, which is why the tests check it
        // after Navigate or Initialize.
        o.KonakYap = [this](QWidget*) {
            auto k = std::make_unique<TSahteKonak>();
            FKonak = k.get();
            return k;
        };
        // The engine's waiting step moves the virtual clock instead of sleeping, so a wait of 15
        // seconds ends at once in real time and has an exact length.
        o.BekleAdimi = [this](std::uint32_t AMs) { FSaat->Ilerlet(AMs); };
        FMotor = std::make_unique<TNuvraMshtmlWebBrowser>(*FWb, std::move(o));
    }

    // Members are destroyed in reverse order: the engine goes first, while the form, the log and
    // this clock still exist. Keep FSaat at the top and FMotor at the bottom.
    nuvra::test::SanalZamanKapsami FSaat;
    nuvra::test::TGeciciLog FLog;
    QWidget FForm;
    TTMSFNCWebBrowser* FWb = nullptr;
    TSahteKonak* FKonak = nullptr;
    std::unique_ptr<TNuvraMshtmlWebBrowser> FMotor;
};

// Drives one navigation whose readyState stays at "interactive", then a second one that completes.
// The virtual clock is stopped just before and just after the limit to pin down when the poll
// gives up.
TEST_F(MshtmlMotor, APageThatNeverCompletesEndsThePollAt30Seconds) {
    QStringList olaylar;
    FWb->OnNavigateComplete = [&](TTMSFNCWebBrowser&, TTMSFNCCustomWebBrowserNavigateCompleteParams& AP) {
        olaylar << u"tamam "_s + AP.URL;
    };
    FMotor->Navigate(u"http://127.0.0.1:1/a?gizli=1"_s);
    ASSERT_NE(FKonak, nullptr);
    FKonak->Durum = u"interactive"_s;
    FKonak->OnOnceGezinme(u"http://127.0.0.1:1/a?gizli=1"_s);
    // The document is reported as finished while readyState is not yet complete, so the engine
    // must start its timer and poll instead of announcing the page.
    FKonak->OnBelgeTamam(u"http://127.0.0.1:1/a?gizli=1"_s, true, 0);
    EXPECT_TRUE(FMotor->TamamlanmaBekliyor());
    EXPECT_TRUE(FMotor->ZamanlayiciCalisiyor());
    FSaat->Ilerlet(29900);
    EXPECT_TRUE(olaylar.isEmpty());
    EXPECT_FALSE(FMotor->BelgeHazir());
    // 29900 + 200 = 30100 ms, just past the limit. The page is announced although it never
    // completed, and the timer stops.
    FSaat->Ilerlet(200);
    EXPECT_EQ(olaylar, QStringList{u"tamam http://127.0.0.1:1/a?gizli=1"_s});
    EXPECT_TRUE(FMotor->BelgeHazir());
    EXPECT_FALSE(FMotor->ZamanlayiciCalisiyor());
    // The filter keeps lines that contain this text, so whatever else the log puts on the line
    // does not matter; a size of 1 means it was reported once.
    EXPECT_EQ(FLog.Satirlar()
                  .filter(u"[MSHTML] belge 30 sn icinde complete olmadi (readyState=interactive) - "
                          u"yine de bildiriliyor: http://127.0.0.1:1/a"_s)
                  .size(),
              1);

    // A document that turns complete within the limit is ready at the next tick.
    FKonak->OnOnceGezinme(u"http://127.0.0.1:1/b"_s);
    FKonak->OnBelgeTamam(u"http://127.0.0.1:1/b"_s, true, 0);
    // The capital C is deliberate input: the other tests use "complete", and both spellings must
    // count as ready.
    FKonak->Durum = u"Complete"_s;
    FSaat->Ilerlet(100);
    EXPECT_EQ(olaylar.size(), 2);
    EXPECT_EQ(FMotor->GetURL(), u"http://127.0.0.1:1/b"_s);
}

// A script whose answer never comes is completed empty after 60 s, one whose document went away as soon as
// the next document is ready, and a navigation that brings no document leaves the shown one ready and
// named: in every case the view's next script runs.
TEST_F(MshtmlMotor, ALostAnswerOrANavigationWithoutADocumentNeverStopsTheScripts) {
    const QString a = u"http://127.0.0.1:1/a"_s, b = u"http://127.0.0.1:1/b"_s, c = u"http://127.0.0.1:1/c"_s;
    FMotor->Navigate(a);
    ASSERT_NE(FKonak, nullptr);
    // The state is already complete when OnBelgeTamam comes, so the document is ready without any
    // time passing.
    FKonak->Durum = u"complete"_s;
    FKonak->OnOnceGezinme(a);
    FKonak->OnBelgeTamam(a, true, 0);
    ASSERT_TRUE(FMotor->BelgeHazir());

    QStringList sira;
    // Each finished script adds two entries to sira, its "name=result" and then "z" from the chain
    // callback. The offsets 2 and 4 below skip one and two finished scripts.
    const auto betik = [&](const QString& AAd) {
        FMotor->ExecuteJavaScript(
            AAd, [&sira, AAd](const QString& AS) { sira << AAd + u"="_s + AS; }, [&sira] { sira << u"z"_s; });
    };
    FKonak->Sakla = true;
    betik(u"bir"_s);
    betik(u"iki"_s);
    // One second short of the limit. Only "bir" has reached the host: "iki" waits because one
    // script at a time is out.
    FSaat->Ilerlet(59000);
    EXPECT_TRUE(sira.isEmpty());
    EXPECT_EQ(FKonak->Asamalar, QStringList{u"exec:bir"_s});
    // 59000 + 1000 = 60000 ms: "bir" ends with an empty result, its chain callback runs, and "iki"
    // is sent in the same step.
    FSaat->Ilerlet(1000);
    EXPECT_EQ(sira, (QStringList{u"bir="_s, u"z"_s}));
    EXPECT_EQ(FKonak->Asamalar, (QStringList{u"exec:bir"_s, u"exec:iki"_s}));
    EXPECT_EQ(FLog.Satirlar().filter(u"[MSHTML] betik sonucu gelmedi - bos sonucla tamamlandi"_s).size(), 1);

    // "iki" is out in a when b replaces it.
    FKonak->OnOnceGezinme(b);
    // The kept answer of "iki" belongs to document a, so once b is ready the engine completes it
    // empty without waiting out the 60 seconds.
    FKonak->OnBelgeTamam(b, true, 0);
    EXPECT_EQ(sira.mid(2), (QStringList{u"iki="_s, u"z"_s}));
    EXPECT_EQ(FLog.Satirlar().filter(u"[MSHTML] betigin belgesi gitti - bos sonucla tamamlandi"_s).size(), 1);
    // The front entry is the answer to "bir", which already ended by the time limit. Calling it
    // now must not complete that script a second time, so sira stays at 4 entries.
    FKonak->Saklanan.front()(true, u"\"gec\""_s); // a late answer is ignored
    EXPECT_EQ(sira.size(), 4);

    // A navigation to c that brings no document (an HTTP 204): b stays, ready, and named.
    FKonak->Sakla = false;
    FKonak->Cevaplar[u"exec"_s] = {true, u"\"b\""_s};
    // The address the host says is on show. After the broken-off navigation GetURL must return
    // this one and not c, the last address asked for.
    FKonak->Gosterilen = b;
    FKonak->OnOnceGezinme(c);
    EXPECT_FALSE(FMotor->BelgeHazir());
    // Sent while c is pending, so it is held back; it runs only when OnGezinmeKesildi makes b
    // ready again, and then gets b's answer.
    betik(u"uc"_s);
    EXPECT_EQ(sira.size(), 4);
    FKonak->OnGezinmeKesildi();
    EXPECT_TRUE(FMotor->BelgeHazir());
    EXPECT_EQ(sira.mid(4), (QStringList{u"uc=\"b\""_s, u"z"_s}));
    EXPECT_EQ(FMotor->GetURL(), b);
    EXPECT_EQ(FLog.Satirlar()
                  .filter(u"[MSHTML] gezinme belge getirmeden bitti - gosterilen belge kaldi: "_s + b)
                  .size(),
              1);
    // Nothing may be left marked as out at the end, since that would hold back every later script.
    EXPECT_FALSE(FMotor->BetikDisarida());
}

TEST_F(MshtmlMotor, LoadHtmlWaitsForTheFirstDocumentAndGivesUpAt15Seconds) {
    QStringList olaylar;
    FWb->OnNavigateComplete = [&](TTMSFNCWebBrowser&, TTMSFNCCustomWebBrowserNavigateCompleteParams& AP) {
        olaylar << AP.URL;
    };
    // Creates the host without a navigation of the test's own, so the about:blank seen below comes
    // from the engine.
    FMotor->Initialize();
    ASSERT_NE(FKonak, nullptr);
    const std::uint64_t bas = FSaat->Tick64();
    // Belge is still false, so this call blocks and steps the virtual clock through BekleAdimi
    // until it gives up; hence the exact difference of 15000 ms.
    FMotor->LoadHTML(u"<p>splash</p>"_s);
    EXPECT_EQ(FSaat->Tick64() - bas, 15000u);
    EXPECT_EQ(FKonak->Gidilen, QStringList{u"about:blank"_s});
    // The HTML is dropped after the wait, not written late, yet completion is still announced for
    // about:blank.
    EXPECT_TRUE(FKonak->Yazilan.isEmpty());
    EXPECT_EQ(FLog.Satirlar()
                  .filter(u"[MSHTML] LoadHTML: belge 15 sn icinde olusmadi - splash ATLANDI, zincir "
                          u"kopmasin diye tamamlanma yine de bildiriliyor"_s)
                  .size(),
              1);
    EXPECT_EQ(olaylar, QStringList{u"about:blank"_s}) << "the start-up chain goes on";

    // With a document the HTML is written at once.
    FKonak->Belge = true;
    FMotor->LoadHTML(u"<p>ikinci</p>"_s);
    EXPECT_EQ(FKonak->Yazilan, QStringList{u"<p>ikinci</p>"_s});
    // The count of 1 belongs to the second call alone; the first one timed out and must not have
    // logged a ready document.
    EXPECT_EQ(FLog.Satirlar().filter(u"[MSHTML] BelgeyiBekle: belge 0 ms'de hazir"_s).size(), 1);
}

TEST_F(MshtmlMotor, ScriptResultsThroughEachFallBack) {
    FMotor->Initialize();
    ASSERT_NE(FKonak, nullptr);
    // With a document present LoadHTML returns with the page ready, so the scripts below run
    // inside their ExecuteJavaScript call and need no clock.
    FKonak->Belge = true;
    FMotor->LoadHTML(u"<p>x</p>"_s);
    // Each row gives the stages' answers, then the expected result, the expected stages in order
    // and a log line, if one is due. In "gec bagli" only exec fails; gecbagli has no entry and so
    // succeeds by default, and the script element is never tried.
    const struct {
        const char* Ad;
        QMap<QString, std::pair<bool, QString>> Cevaplar;
        QString Sonuc;
        QStringList Asamalar;
        QString Satir;
    } durumlar[] = {
        {"deger", {{u"exec"_s, {true, u"3"_s}}}, u"3"_s, {u"exec:b"_s}, {}},
        {"gec bagli", {{u"exec"_s, {false, u"eval engellendi"_s}}}, {}, {u"exec:b"_s, u"gecbagli:b"_s}, {}},
        {"eleman",
         {{u"exec"_s, {false, u"e1"_s}}, {u"gecbagli"_s, {false, u"e2"_s}}},
         {},
         {u"exec:b"_s, u"gecbagli:b"_s, u"eleman:b"_s},
         u"[MSHTML] betik <script> elemaniyla kosuldu (vtable: e1 / execScript: e2)"_s},
        {"hicbiri",
         {{u"exec"_s, {false, u"e1"_s}}, {u"gecbagli"_s, {false, u"e2"_s}}, {u"eleman"_s, {false, u"e3"_s}}},
         {},
         {u"exec:b"_s, u"gecbagli:b"_s, u"eleman:b"_s},
         u"[MSHTML] betik kosulamadi (eval: e1 / execScript: e2 / script: e3)"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        // The host and the engine are shared by the rows, so the stages are cleared for each. The
        // log is not, which works because the expected lines differ from row to row.
        FKonak->Asamalar.clear();
        FKonak->Cevaplar = d.Cevaplar;
        QStringList adimlar;
        FMotor->ExecuteJavaScript(
            u"b"_s, [&](const QString& AS) { adimlar << u"tamam:"_s + AS; }, [&] { adimlar << u"zincir"_s; });
        // Even when all three stages fail the script completes with an empty result, and the chain
        // callback follows the result callback.
        EXPECT_EQ(adimlar, (QStringList{u"tamam:"_s + d.Sonuc, u"zincir"_s}));
        EXPECT_EQ(FKonak->Asamalar, d.Asamalar);
        if (!d.Satir.isEmpty()) {
            EXPECT_EQ(FLog.Satirlar().filter(d.Satir).size(), 1);
        }
    }
}

TEST_F(MshtmlMotor, ScriptsWaitForTheDocumentAndTheContextMenuFollowsTheSettingAtOnce) {
    FMotor->Navigate(u"http://127.0.0.1:1/"_s);
    ASSERT_NE(FKonak, nullptr);
    QStringList adimlar;
    // The chain callback is left empty here, so the engine must also cope with a script that has
    // nothing to chain to.
    FMotor->ExecuteJavaScript(u"1"_s, [&](const QString& AS) { adimlar << AS; }, {});
    EXPECT_TRUE(adimlar.isEmpty());
    EXPECT_EQ(FMotor->BekleyenBetikSayisi(), 1);
    // The setting reaches the host at once, without a bridge and with one, and every document keeps it.
    FMotor->SetEnableContextMenu(false);
    EXPECT_FALSE(FKonak->Menu);
    FKonak->Durum = u"complete"_s;
    FKonak->OnBelgeTamam(u"http://127.0.0.1:1/"_s, true, 0);
    EXPECT_FALSE(FKonak->Menu);
    // One entry that is an empty string: the held-back script ran once the document was ready and
    // got the fake's default answer. An empty list would mean it had not run.
    EXPECT_EQ(adimlar, QStringList{QString()});
    QObject kopru;
    FMotor->AddBridge(u"qzNative"_s, &kopru);
    EXPECT_FALSE(FKonak->Menu);
    FMotor->SetEnableContextMenu(true);
    EXPECT_TRUE(FKonak->Menu);
    FKonak->OnOnceGezinme(u"http://127.0.0.1:1/b"_s);
    EXPECT_TRUE(FKonak->Menu);
    FMotor->SetEnableContextMenu(false);
    // Taking the bridge away must not bring the menu back. It also happens while kopru, a local
    // that goes before the fixture's engine does, still exists.
    FMotor->RemoveBridge(u"qzNative"_s);
    EXPECT_FALSE(FKonak->Menu);
}

// Without a form there is no host: every script completes at once with an empty result, then chains.
TEST(MshtmlMotorKonaksiz, ScriptsCompleteAtOnceWithAnEmptyResult) {
    nuvra::test::QtUygulamasi::Hazirla();
    nuvra::test::TGeciciLog log;
    // Built without a parent, which is what leaves the engine with no window to put a host in.
    TTMSFNCWebBrowser wb;
    TNuvraMshtmlWebBrowser motor(wb);
    QStringList olaylar;
    for (const char* s : {"a", "b"})
        motor.ExecuteJavaScript(
            s, [&, s](const QString& ASonuc) { olaylar << QString("tamam %1 '%2'").arg(s, ASonuc); },
            [&, s] { olaylar << QString("zincir %1").arg(s); });
    // The order matters as much as the content: the chain callback of "a" runs before "b"
    // completes, and both happen inside the calls.
    EXPECT_EQ(olaylar, QStringList({"tamam a ''", "zincir a", "tamam b ''", "zincir b"}));
    EXPECT_EQ(motor.Konak(), nullptr);
    // At least one, since the engine may look for the parent window more than once.
    EXPECT_GE(log.Satirlar()
                  .filter("[MSHTML] ebeveyn pencere bulunamadi (form henuz yok) - sonra denenecek")
                  .size(),
              1);
}

// Covers three inputs: a blank agent gets a built-in one, a given agent is kept and extended, and
// an agent that already carries the mark comes back unchanged, so applying it twice is harmless.
TEST(MshtmlKullaniciAjani, MarkedOnceWithTheProgram) {
    EXPECT_TRUE(
        MshtmlKullaniciAjani(u"  "_s).startsWith(u"Mozilla/5.0 (Windows NT 6.1; Win64; x64; Trident/7.0"_s));
    const QString a = MshtmlKullaniciAjani(u"Mozilla/5.0 X"_s);
    EXPECT_TRUE(a.startsWith(u"Mozilla/5.0 X Nuvra/"_s));
    EXPECT_TRUE(a.endsWith(u" (uygulama; win64; mshtml)"_s));
    EXPECT_EQ(MshtmlKullaniciAjani(a), a);
}

// ---- the real host over a Qt WebEngine page

class MshtmlGercek : public nuvra::test::TMotorTesti {
protected:
    static void SetUpTestSuite() { nuvra::test::TestWebProfiliHazirla(); }
    void SetUp() override {
        TMotorTesti::SetUp();
        // Registered here, before the test bodies call Kur and Baslat, so the service is known by
        // the time a browser is set up.
        TTMSFNCWebBrowserPlatformServices::Current()->AddPlatformService(
            std::make_shared<TNuvraMshtmlServis>());
    }
};

// The MSHTML engine in the contract suite (MotorSozlesmesiTest.cpp), over the real legacy host.
class TMshtmlTarifi final : public nuvra::test::IMotorTarifi {
public:
    const char* Ad() const override { return "Mshtml"; }
    void SurecHazirla() const override { nuvra::test::TestWebProfiliHazirla(); }
    void Kaydet() const override {
        TTMSFNCWebBrowserPlatformServices::Current()->AddPlatformService(
            std::make_shared<TNuvraMshtmlServis>());
    }
    QWidget* Kap(TTMSFNCWebBrowser& AWb) const override { return K(AWb); }
    // Null until the browser has a real host, as is Sayfa; a caller must check before using
    // either.
    QWebEngineView* Gorunum(TTMSFNCWebBrowser& AWb) const override {
        return K(AWb) ? K(AWb)->Gorunum() : nullptr;
    }
    QWebEnginePage* Sayfa(TTMSFNCWebBrowser& AWb) const override {
        return K(AWb) ? K(AWb)->Sayfa() : nullptr;
    }
    int BekleyenBetikSayisi(TTMSFNCWebBrowser& AWb) const override {
        return M(AWb) ? M(AWb)->BekleyenBetikSayisi() : 0;
    }
    // One script at a time is out in the page.
    int GidenBetikSayisi(TTMSFNCWebBrowser& AWb) const override {
        return M(AWb) && M(AWb)->BetikDisarida() ? 1 : 0;
    }
    // A browser without this engine counts as not loading, because M gives null and the expression
    // ends there.
    bool BelgeYukleniyor(TTMSFNCWebBrowser& AWb) const override { return M(AWb) && !M(AWb)->BelgeHazir(); }
    QString LogOneki() const override { return u"[MSHTML] "_s; }
    // window.external.__nuvraKopruMesaj hands a posted string over unchanged.
    QString MetinMesaji(const QString& AMetin) const override { return AMetin; }
    bool YuklemeHatasiOnErrorVerir() const override { return false; }
    QString OldurulenRenderSatiri() const override {
        return u"[MSHTML] render sureci bitti: durum=olduruldu kod=9"_s;
    }
    // Applies to scripts still queued, which wait for the next ready document. One already out in
    // the page is completed empty when its document goes.
    bool KuyruktakiBetikSonrakiBelgeyeKalir() const override { return true; }
    QString IptalSatiri() const override { return u"gezinme iptal edildi: "_s; }
    // chrome.webview.postMessage rides on window.external, which a page has only with a bridge object.
    bool MesajKopruIster() const override { return true; }

private:
    // Gives null when the browser has no engine or one of another kind; the methods above rely on
    // that for their fallback values.
    static TNuvraMshtmlWebBrowser* M(TTMSFNCWebBrowser& AWb) {
        return dynamic_cast<TNuvraMshtmlWebBrowser*>(AWb.Motor());
    }
    // Null as well when the engine has no host yet, since a dynamic_cast of a null pointer stays
    // null.
    static TEskiTarayiciKonagi* K(TTMSFNCWebBrowser& AWb) {
        return M(AWb) ? dynamic_cast<TEskiTarayiciKonagi*>(M(AWb)->Konak()) : nullptr;
    }
};
// The suite below keeps only the address, so the recipe must live as long as the test program; at
// namespace scope it does.
const TMshtmlTarifi kMshtmlTarifi;
using nuvra::test::MotorSozlesmesi;
INSTANTIATE_TEST_SUITE_P(Mshtml, MotorSozlesmesi, ::testing::Values(&kMshtmlTarifi));

TEST_F(MshtmlGercek, WindowExternalCarriesMessagesAndTheBridgeScriptOffersPostMessage) {
    Kur();
    QObject kopru;
    FWb->AddBridge(u"qzNative"_s, &kopru);
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(u"<title>ana</title><body>ana</body>"_s));
    EXPECT_EQ(Calistir(u"document.title"_s), u"\"ana\""_s);
    EXPECT_TRUE(FWb->GetURL().startsWith(u"data:text/html"_s)) << nuvra::test::Y(FWb->GetURL());
    // Three messages by two routes: a string passes unchanged, while the object {a: 1} arrives as
    // its JSON text. The closing 1 gives the script a simple result of its own.
    Calistir(u"window.external.__nuvraKopruMesaj('dogrudan'); chrome.webview.postMessage({a: 1}); "
             u"chrome.webview.postMessage('metin'); 1"_s);
    ASSERT_TRUE(MesajBekle(3));
    EXPECT_EQ(FMesajlar[0].second, u"dogrudan"_s);
    EXPECT_EQ(FMesajlar[1].second, u"{\"a\":1}"_s);
    EXPECT_EQ(FMesajlar[2].second, u"metin"_s);
    EXPECT_EQ(FMesajlar[0].first, FWb->GetURL());
    EXPECT_EQ(FMesajKaynaklari.value(0), FWb->GetURL()) << "the main frame names its document";
    // Both names must be the very same object as window.external, not a copy or a wrapper, hence
    // the strict comparison.
    EXPECT_EQ(Calistir(u"window.qzNative === window.external && "
                       u"chrome.webview.hostObjects.qzNative === window.external"_s),
              u"true"_s);
    // Reading a member without calling it runs nothing: it is a function, and no message came.
    EXPECT_EQ(Calistir(u"typeof window.qzNative.Kaydet"_s), u"\"function\""_s);
    EXPECT_EQ(FMesajlar.size(), 3u);
    EXPECT_GE(
        FLog.Satirlar().filter(u"[MSHTML] kopru enjekte edildi: window.qzNative = window.external"_s).size(),
        1);
}

TEST_F(MshtmlGercek, ScriptsRunThroughTheHostWithJsonResults) {
    Kur();
    ASSERT_TRUE(Baslat());
    ASSERT_TRUE(Yukle(u"<title>betik</title>"_s));
    EXPECT_EQ(Calistir(u"1 + 2"_s), u"3"_s);
    EXPECT_EQ(Calistir(u"({x: [1, 'y']})"_s), u"{\"x\":[1,\"y\"]}"_s);
    // A script that throws still gives an answer, the JSON text null, so the caller is not left
    // waiting.
    EXPECT_EQ(Calistir(u"throw new Error('x')"_s), u"null"_s);
    auto* gorunum = nuvra::test::TMotorTesti::FWb->findChild<QWebEngineView*>();
    ASSERT_NE(gorunum, nullptr);
    // The web view must sit directly inside a widget with this object name.
    EXPECT_EQ(gorunum->parentWidget()->objectName(), u"AtlAxWin"_s);
}

// A sub-frame's __nuvraKopruMesaj names the frame's origin as the browser vouched for it, so the shell's one
// trust rule judges the frame, not the page around it: a foreign frame inside the page cannot pass as it.
TEST_F(MshtmlGercek, SubFrameMessagesNameTheirOwnOrigin) {
    nuvra::test::TYerelHttp http;
    http.SayfaEkle("/ana", "<title>ana</title><body>ana</body>");
    http.SayfaEkle("/alt",
                   "<body><script>window.external.__nuvraKopruMesaj(location.hostname);</script></body>");
    ASSERT_TRUE(http.Baslat());
    Kur();
    QObject kopru;
    FWb->AddBridge(u"qzNative"_s, &kopru);
    ASSERT_TRUE(Baslat());
    // The page is opened under one host name, and the frames use that name and a second one on the
    // same server and port, so only the host tells the two origins apart.
    const QString ana = http.Url(u"/ana"_s, u"m.localhost"_s);
    ASSERT_TRUE(Git(ana));
    for (const QString& host : {u"m.localhost"_s, u"yabanci.localhost"_s}) {
        // The number of messages so far is also the index of the next one: 0 in the first round
        // and 1 in the second.
        const size_t once = FMesajlar.size();
        Calistir(u"const f = document.createElement('iframe'); f.src = '"_s + http.Url(u"/alt"_s, host) +
                 u"'; document.body.appendChild(f); 1"_s);
        ASSERT_TRUE(MesajBekle(once + 1)) << nuvra::test::Y(host);
        // The first part is the page's address in both rounds, even for the foreign frame, so it
        // cannot tell who sent the message; the source checked next can.
        EXPECT_EQ(FMesajlar[once], std::make_pair(ana, host));
        EXPECT_EQ(FMesajKaynaklari[once], u"http://%1:%2"_s.arg(host).arg(http.Port()));
    }
}

} // namespace
