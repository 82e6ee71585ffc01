/*
 * Drives the browser control through a fake engine, so each test decides when a script finishes,
 * when a navigation starts and when an event arrives. Requests go in through the control, and the
 * fake records what reached it; results come back through the completions and handlers that the
 * tests install. Most script tests first call Hazir, because the control drops scripts requested
 * before that. The script tests compare two records: the texts handed to the engine and the
 * results delivered to the callers. The last test uses no fixture, since it creates and removes
 * the service registration itself.
 */
#include "engines/WebBrowser.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SahteMotor.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace nuvra;
using nuvra::test::SahteMotoru;
using nuvra::test::TSahteMotor;
using nuvra::test::TSahteServisKapsami;

namespace {

class WebBrowserKontrol : public ::testing::Test {
protected:
    // Requests a script whose completion appends "<name>=<result>" to FTamamlananlar.
    void Iste(const QString& AAd) {
        // AAd is captured by value because the completion can run long after Iste has returned,
        // when the caller's temporary string is gone.
        FKontrol->ExecuteJavaScript(
            AAd, [this, AAd](const QString& ASonuc) { FTamamlananlar << AAd + "=" + ASonuc; });
    }

    QApplication& FUygulama = nuvra::test::QtUygulamasi::Hazirla(); // before the first widget
    // Must stand before FKontrol: the control gets its engine from the service registered at its
    // construction. Reverse destruction then removes the control while the fake service is still
    // registered.
    TSahteServisKapsami FKapsam;
    std::unique_ptr<TTMSFNCWebBrowser> FKontrol = std::make_unique<TTMSFNCWebBrowser>();
    // Dereferenced without a check, so this relies on FKapsam having given FKontrol a fake engine.
    TSahteMotor& FMotor = *SahteMotoru(*FKontrol);
    QStringList FTamamlananlar;
};

TEST_F(WebBrowserKontrol, ScriptsRunInRequestOrderOneAtATime) {
    FMotor.Hazir();
    Iste("a");
    Iste("b");
    Iste("c");
    EXPECT_EQ(FMotor.ScriptMetinleri(), QStringList({"a"}));
    // The script in the engine is not counted as waiting: of three requests, a is running, and b
    // and c make 2.
    EXPECT_EQ(FKontrol->BekleyenScriptSayisi(), 2);

    // The completion alone does not release the next script; the chaining does.
    FMotor.TamamlanmayiCagir(0, "1");
    EXPECT_EQ(FTamamlananlar, QStringList({"a=1"}));
    EXPECT_EQ(FMotor.ScriptMetinleri(), QStringList({"a"}));
    FMotor.ZinciriCagir(0);
    EXPECT_EQ(FMotor.ScriptMetinleri(), QStringList({"a", "b"}));

    // ScriptiTamamla does both steps for the script now held, completion and then chaining. Here
    // it finishes b, and c moves in. The quotes stay in the result: the control passes on the
    // engine's text without decoding it.
    FMotor.ScriptiTamamla("\"iki\"");
    EXPECT_EQ(FMotor.ScriptMetinleri(), QStringList({"a", "b", "c"}));
    // A script requested while one is in the engine waits behind the queue, not in front of it.
    Iste("d");
    // Finishes c, which lets d in; the next call finishes d with an empty result. Both "null" and
    // an empty text are delivered as ordinary results.
    FMotor.ScriptiTamamla("null");
    FMotor.ScriptiTamamla("");
    // Nothing is held and nothing waits any more, so the fake has no script to finish and returns
    // false.
    EXPECT_FALSE(FMotor.ScriptiTamamla());
    EXPECT_EQ(FMotor.ScriptMetinleri(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(FTamamlananlar, QStringList({"a=1", "b=\"iki\"", "c=null", "d="}));
    EXPECT_EQ(FKontrol->BekleyenScriptSayisi(), 0);
}

TEST_F(WebBrowserKontrol, AScriptWithoutCompletionStillChains) {
    FMotor.Hazir();
    FKontrol->ExecuteJavaScript("sessiz");
    Iste("sonra");
    // The result "x" belongs to the script without a completion and is discarded; it must not slip
    // to the next caller, which gets "y".
    FMotor.ScriptiTamamla("x");
    FMotor.ScriptiTamamla("y");
    EXPECT_EQ(FMotor.ScriptMetinleri(), QStringList({"sessiz", "sonra"}));
    EXPECT_EQ(FTamamlananlar, QStringList({"sonra=y"}));
}

TEST_F(WebBrowserKontrol, AFaultyEngineCausesNoDuplicatesAndNoSkipping) {
    FMotor.Hazir();
    Iste("a");
    Iste("b");
    Iste("c");

    // Script a: completion twice, then chaining twice in a row.
    FMotor.TamamlanmayiCagir(0, "1");
    // A repeated completion must not reach the caller again: the final list holds "a=1" and no
    // "a=1-tekrar".
    FMotor.TamamlanmayiCagir(0, "1-tekrar");
    FMotor.ZinciriCagir(0);
    // By now b is in the engine. If this call were taken for the end of b, c would be handed over
    // while b still runs.
    FMotor.ZinciriCagir(0);
    EXPECT_EQ(FMotor.ScriptMetinleri(), QStringList({"a", "b"})) << "a second chaining must not skip b";

    // A late chaining and completion of a while b is in the engine change nothing.
    FMotor.ZinciriCagir(0);
    FMotor.TamamlanmayiCagir(0, "1-gec");
    EXPECT_EQ(FMotor.ScriptMetinleri(), QStringList({"a", "b"}));

    // Script b: chaining first, then completion (wrong order): b completes once, c is handed over once.
    FMotor.ZinciriCagir(1);
    // Index 1 still means b, even though its chaining has already been reported. Its result must
    // arrive despite the reversed order, and the repeat on the next call must be ignored.
    FMotor.TamamlanmayiCagir(1, "2");
    FMotor.TamamlanmayiCagir(1, "2-tekrar");
    EXPECT_EQ(FMotor.ScriptMetinleri(), QStringList({"a", "b", "c"}));

    FMotor.ZinciriCagir(1); // late chaining of b while c is in the engine
    // Requested right after the stale chaining of b: if that call had wrongly marked the engine as
    // free, d would be handed over here beside c.
    Iste("d");
    EXPECT_EQ(FMotor.ScriptMetinleri(), QStringList({"a", "b", "c"}));
    FMotor.TamamlanmayiCagir(2, "3");
    FMotor.ZinciriCagir(2);
    FMotor.ScriptiTamamla("4");
    EXPECT_EQ(FMotor.ScriptMetinleri(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(FTamamlananlar, QStringList({"a=1", "b=2", "c=3", "d=4"}));
}

TEST_F(WebBrowserKontrol, ScriptsRequestedBeforeInitializationNeverRun) {
    Iste("erken");
    FKontrol->ExecuteJavaScript("erken-sessiz");
    // Zero shows that the early requests were dropped, not stored, so becoming ready has nothing
    // old to start.
    EXPECT_EQ(FKontrol->BekleyenScriptSayisi(), 0);
    FMotor.Hazir();
    EXPECT_TRUE(FKontrol->IsInitialized());
    Iste("sonra");
    FMotor.ScriptiTamamla("1");
    EXPECT_EQ(FMotor.ScriptMetinleri(), QStringList({"sonra"}));
    EXPECT_EQ(FTamamlananlar, QStringList({"sonra=1"}));
}

TEST_F(WebBrowserKontrol, DeInitializeDropsTheWaitingScripts) {
    FMotor.Hazir();
    Iste("a");
    Iste("b");
    Iste("c");
    FKontrol->DeInitialize();
    // The engine completes the script it held (empty result); the waiting ones are never handed over nor
    // completed, and later requests are not run either.
    EXPECT_FALSE(FKontrol->IsInitialized());
    EXPECT_EQ(FKontrol->BekleyenScriptSayisi(), 0);
    // Requested after the shutdown, so it is dropped like a request made before initialization: no
    // hand-over and no "d=" entry.
    Iste("d");
    EXPECT_EQ(FMotor.ScriptMetinleri(), QStringList({"a"}));
    EXPECT_EQ(FTamamlananlar, QStringList({"a="}));
    EXPECT_TRUE(FMotor.Islemler().contains("DeInitialize"));
}

TEST_F(WebBrowserKontrol, EnginesThatCompleteAtOnceDrainALongQueue) {
    // One script is held, many wait behind it; then the engine answers each at once (for example after
    // it was taken down). The queue must drain without nesting one call per script.
    FMotor.Hazir();
    Iste("ilk");
    // Large enough that a nested call for each script would be likely to exhaust the stack instead
    // of passing unnoticed.
    constexpr int kSayi = 200000;
    int tamam = 0;
    for (int i = 0; i < kSayi; ++i)
        FKontrol->ExecuteJavaScript(QString::number(i), [&tamam](const QString&) { ++tamam; });
    // Installed only after the queue is full. Set earlier, it would have answered "ilk" at once
    // and nothing would have piled up.
    FMotor.Yanitlayici = [](const QString&) { return std::optional<QString>(QString()); };
    // Finishing "ilk" starts the whole drain, which is over before this call returns.
    FMotor.ScriptiTamamla("0");
    EXPECT_EQ(tamam, kSayi);
    EXPECT_EQ(FKontrol->BekleyenScriptSayisi(), 0);
    // One more than kSayi because "ilk" was handed over too; tamam leaves it out, since its
    // completion goes through Iste.
    EXPECT_EQ(FMotor.Scriptler().size(), static_cast<std::size_t>(kSayi + 1));
}

TEST_F(WebBrowserKontrol, CancelSetByTheHandlerReachesTheEngine) {
    QStringList gorulen;
    FKontrol->OnBeforeNavigate = [&](TTMSFNCWebBrowser& ASender,
                                     TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams) {
        EXPECT_EQ(&ASender, FKontrol.get());
        // Cancel arrives as false, so a handler that doesn't touch it lets the navigation proceed.
        EXPECT_FALSE(AParams.Cancel);
        gorulen << AParams.URL;
        AParams.Cancel = AParams.URL.startsWith("https://127.0.0.1/__qz/");
    };
    // GezinmeOncesi returns the Cancel value the engine sees: true for the address with the
    // prefix, false for "/sayfa".
    EXPECT_TRUE(FMotor.GezinmeOncesi("https://127.0.0.1/__qz/?p=komut"));
    EXPECT_FALSE(FMotor.GezinmeOncesi("https://127.0.0.1/sayfa"));
    EXPECT_EQ(gorulen, QStringList({"https://127.0.0.1/__qz/?p=komut", "https://127.0.0.1/sayfa"}));
    // Without a handler nothing is cancelled.
    FKontrol->OnBeforeNavigate = nullptr;
    EXPECT_FALSE(FMotor.GezinmeOncesi("https://127.0.0.1/__qz/?p=komut"));
}

TEST_F(WebBrowserKontrol, AThrowingHandlerIsLoggedAndTheEngineCarriesOn) {
    nuvra::test::TGeciciLog log;
    const auto at = [](const char* AMesaj) { throw std::runtime_error(AMesaj); };
    FKontrol->OnInitialized = [&](TTMSFNCWebBrowser&) { at("hazir bozuk"); };
    FKontrol->OnBeforeNavigate = [&](TTMSFNCWebBrowser&,
                                     TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams) {
        AParams.Cancel = true; // set before the throw: the engine still sees it
        at("gezinme bozuk");
    };
    FKontrol->OnNavigateComplete = [&](TTMSFNCWebBrowser&, TTMSFNCCustomWebBrowserNavigateCompleteParams&) {
        at("tamam bozuk");
    };
    FKontrol->OnDocumentComplete = [&](TTMSFNCWebBrowser&) { at("belge bozuk"); };
    FKontrol->OnWebMessageReceived = [&](TTMSFNCWebBrowser&, TTMSFNCWebBrowserWebMessageReceivedParams&) {
        // With no message to read from an int, the log line ends in "bilinmeyen hata" instead of
        // an exception text.
        throw 42; // not an exception object
    };
    FKontrol->OnError = [&](TTMSFNCWebBrowser&, TTMSFNCWebBrowserError&) { at("hata bozuk"); };
    FKontrol->OnProcessFailed = [&](TTMSFNCWebBrowser&, TTMSFNCWebBrowserProcessFailedParams&) {
        at("surec bozuk");
    };

    FMotor.Hazir();
    EXPECT_TRUE(FMotor.GezinmeOncesi("https://127.0.0.1/"));
    // This single call raises both NavigateComplete and DocumentComplete, in that order. A throw
    // in the first handler must not suppress the second, hence two log lines.
    FMotor.GezinmeTamam("https://127.0.0.1/");
    FMotor.WebMesaji("https://127.0.0.1/", "\"x\"");
    FMotor.Hata("m", "t");
    FMotor.SurecCoktu(TTMSFNCWebBrowserProcessFailedKind::pfkRenderProcessExited);
    // The throw happens during completion, before chaining, so b gets its turn only if the
    // exception is contained.
    FKontrol->ExecuteJavaScript("a", [&](const QString&) { at("sonuc bozuk"); });
    Iste("b");
    FMotor.ScriptiTamamla("1");
    FMotor.ScriptiTamamla("2");

    // The queue opened despite the throwing OnInitialized, and a throwing completion did not stop it.
    EXPECT_EQ(FTamamlananlar, QStringList({"b=2"}));
    // The exact list also proves that each failure is logged once and in the order of the events.
    // Each line names the event and then the exception's text.
    EXPECT_EQ(log.Govde(), QStringList({
                               "WARN - [SAHTE] Initialized hatasi: hazir bozuk",
                               "WARN - [SAHTE] BeforeNavigate hatasi: gezinme bozuk",
                               "WARN - [SAHTE] NavigateComplete hatasi: tamam bozuk",
                               "WARN - [SAHTE] DocumentComplete hatasi: belge bozuk",
                               "WARN - [SAHTE] WebMessageReceived hatasi: bilinmeyen hata",
                               "WARN - [SAHTE] Error hatasi: hata bozuk",
                               "WARN - [SAHTE] ProcessFailed hatasi: surec bozuk",
                               "WARN - [SAHTE] JavaScriptComplete hatasi: sonuc bozuk",
                           }));
}

TEST_F(WebBrowserKontrol, OperationsAndSettingsReachTheEngine) {
    QObject kopru;
    // Hazir is not called in this test: unlike scripts, these operations reach the engine without
    // waiting for initialization.
    FKontrol->SetURL("https://127.0.0.1/a");
    FKontrol->Navigate("https://127.0.0.1/b");
    FKontrol->Navigate();
    FKontrol->LoadHTML("<p>bekle</p>");
    // The Windows path is turned into a file URL with forward slashes and then takes the Navigate
    // route, so the engine records a navigation rather than a separate file operation.
    FKontrol->LoadFile("C:\\yol\\sayfa.html");
    FKontrol->AddBridge("qzNative", &kopru);
    FKontrol->Initialize();
    FKontrol->Reload();
    FKontrol->RemoveBridge("qzNative");
    EXPECT_EQ(FMotor.Islemler(),
              QStringList({"SetURL https://127.0.0.1/a", "Navigate https://127.0.0.1/b", "NavigateStored",
                           "LoadHTML <p>bekle</p>", "Navigate file:///C:/yol/sayfa.html",
                           "AddBridge qzNative", "Initialize", "Reload", "RemoveBridge qzNative"}));
    // Navigating to an address also stores it: the last one replaces the value given to SetURL.
    EXPECT_EQ(FKontrol->GetURL(), "file:///C:/yol/sayfa.html");

    FKontrol->SetEnableContextMenu(true);
    FKontrol->SetUserAgent("Nuvra/1");
    FKontrol->SetCacheFolder("/tmp/c");
    EXPECT_TRUE(FKontrol->GetEnableContextMenu());
    EXPECT_EQ(FKontrol->GetUserAgent(), "Nuvra/1");
    EXPECT_EQ(FMotor.GetCacheFolder(), "/tmp/c");
}

TEST(WebBrowserKontrolServis, TheServiceKeepsItsControlsAndTheScopeRestoresThePreviousService) {
    nuvra::test::QtUygulamasi::Hazirla();
    TTMSFNCWebBrowserPlatformServices* kayit = TTMSFNCWebBrowserPlatformServices::Current();
    // Can be null when no service was registered; the restore at the end allows for that.
    const auto onceki = kayit->GetPlatformService();
    {
        TSahteServisKapsami kapsam;
        EXPECT_EQ(kayit->GetPlatformService(), kapsam.Paylasilan());
        {
            TTMSFNCWebBrowser bir, iki;
            // ASSERT rather than EXPECT, because the next line indexes the list and must not run
            // if it is shorter.
            ASSERT_EQ(kapsam.Servis().Motorlar().size(), 2u);
            EXPECT_EQ(kapsam.Servis().Motorlar()[0], SahteMotoru(bir));
            EXPECT_EQ(&SahteMotoru(iki)->Kontrol(), &iki);
            EXPECT_EQ(kapsam.Servis().BrowserSayisi(), 2);
        }
        // Destroying the controls takes their engines off the service's list, so it holds no
        // pointers to dead ones.
        EXPECT_TRUE(kapsam.Servis().Motorlar().empty());
        EXPECT_EQ(kapsam.Servis().BrowserSayisi(), 0);
    }
    EXPECT_EQ(kayit->GetPlatformService(), onceki);

    // Without any service the control stays empty and drops every request quietly.
    kayit->RemovePlatformService();
    {
        TTMSFNCWebBrowser bos;
        EXPECT_EQ(bos.Motor(), nullptr);
        bos.Navigate("https://127.0.0.1/");
        bool cagrildi = false;
        bos.ExecuteJavaScript("1", [&](const QString&) { cagrildi = true; });
        // The completion is not called even with an empty result, so a caller can't count on an
        // answer when there is no engine.
        EXPECT_FALSE(cagrildi);
        EXPECT_EQ(bos.GetURL(), QString());
    }
    // The registry outlives this test, so the earlier service is put back for the tests that
    // follow; if there was none, it stays empty.
    if (onceki)
        kayit->AddPlatformService(onceki);
}

} // namespace
