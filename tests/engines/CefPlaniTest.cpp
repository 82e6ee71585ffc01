// The launch plan of Chromium: the GPU mode, the GPU settings of ek_bayraklar and the mode, the exact
// switches in their order, the environment handed to Qt WebEngine, and the step that applies it.
#include "engines/CefPlani.h"

#include "fixtures/OrtamKoru.h"
#include "fixtures/QtYazdir.h"

#include <gtest/gtest.h>

using namespace nuvra;
using nuvra::test::TOrtamKoru;

namespace {

// The switches expected at the head of a plan whose extra switches, log level and GPU settings
// leave them alone. A test that extends the feature list or changes the log level has to spell out
// its own list, since both values are baked in here.
const QStringList kAyarAnahtarlari = {"--lang=tr",
                                      "--disable-features=Glic,GlicActor,GlicActorUi",
                                      "--disable-component-update",
                                      "--disable-background-networking",
                                      "--metrics-recording-only",
                                      "--log-level=1"};

TEST(CefPlani, TheGpuModeComesFromTheSettingOrTheMachine) {
    struct TDurum {
        const char* Ayar;
        bool NuvraX;
        bool Adaptor;
        const char* Beklenen;
        // How often the adapter probe may run. Zero is a real expectation: a recognised setting,
        // or a machine outside the own edition, must settle the mode without probing.
        int YoklamaSayisi;
    };
    // The first row shows that the setting is trimmed and compared without regard to case: " WebGL
    // " gives "webgl". An unknown word such as "hizli" is treated like an empty setting, not as an
    // error.
    const TDurum durumlar[] = {
        {" WebGL ", false, false, "webgl", 0},
        {"YAZILIM", true, true, "yazilim", 0},
        {"webgl_donanim", false, false, "webgl_donanim", 0},
        {"donanim", true, false, "donanim", 0},
        {"", false, true, "donanim", 0},
        {"hizli", false, false, "donanim", 0},
        // The own edition: the adapter probe decides.
        {"", true, true, "webgl_donanim", 1},
        {"bilinmiyor", true, false, "yazilim", 1},
    };
    for (const TDurum& d : durumlar) {
        int yoklama = 0;
        // Both machine facts go in as callables, so the function can skip a question it does not
        // need and the test can count the probes.
        const QString kip = GpuKipiniCoz(
            QString::fromLatin1(d.Ayar), [&] { return d.NuvraX; },
            [&] {
                ++yoklama;
                return d.Adaptor;
            });
        EXPECT_EQ(kip, d.Beklenen) << d.Ayar << " " << d.NuvraX;
        EXPECT_EQ(yoklama, d.YoklamaSayisi) << d.Ayar << " " << d.NuvraX;
    }
}

TEST(CefPlani, FourPartExtraSwitchesFillTheFeatureListsAndAddExactlyOneSwitch) {
    // Three of the four parts start with "--"; the bare word "kelime" is dropped. The two feature
    // switches go into the lists, the upper-case one included, which leaves --js-flags as the only
    // separate switch.
    const TCefGpuAyarlari g =
        CefGpuAyarlari("donanim", "--disable-features=Foo --js-flags=--max-old-space-size=512 kelime "
                                  "--ENABLE-FEATURES=Bar");
    // The extra feature is appended to the built-in ones, so a user's --disable-features cannot
    // replace them.
    EXPECT_EQ(g.DisableFeatures, "Glic,GlicActor,GlicActorUi,Foo");
    EXPECT_EQ(g.EnableFeatures, "Bar");
    EXPECT_TRUE(g.EnableGPU);
    // An assertion rather than an expectation, because the lines below index the first element.
    ASSERT_EQ(g.Anahtarlar.size(), 1);
    EXPECT_EQ(g.Anahtarlar[0].Ad, "--js-flags");
    // The split is at the first "=" only, so a value that itself contains "=" stays whole.
    EXPECT_EQ(g.Anahtarlar[0].Deger, "--max-old-space-size=512");
    EXPECT_EQ(g.Anahtarlar[0].Metin(), "--js-flags=--max-old-space-size=512");

    // Repeated lists append; a switch without "=" has no value; empty parts vanish.
    const TCefGpuAyarlari h = CefGpuAyarlari("donanim", "  --enable-features=A   --enable-features=B --x ");
    EXPECT_EQ(h.EnableFeatures, "A,B");
    ASSERT_EQ(h.Anahtarlar.size(), 1);
    EXPECT_EQ(h.Anahtarlar[0].Metin(), "--x");
}

TEST(CefPlani, EachModeAddsItsSwitchesInOrderAfterTheExtraOnes) {
    struct TDurum {
        const char* Kip;
        bool Gpu;
        QStringList Anahtarlar;
    };
    // "--ek" stands for any extra switch and shows that the mode's own switches follow it.
    // "yazilim" turns EnableGPU off and adds nothing here; its --disable-gpu appears only in the
    // finished plan.
    const TDurum durumlar[] = {
        {"yazilim", false, {"--ek"}},
        {"webgl",
         true,
         {"--ek", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
          "--disable-gpu-compositing", "--disable-gpu-rasterization", "--disable-accelerated-2d-canvas",
          "--disable-accelerated-video-decode"}},
        {"webgl_donanim",
         true,
         {"--ek", "--ignore-gpu-blocklist", "--disable-gpu-compositing", "--disable-gpu-rasterization",
          "--disable-accelerated-2d-canvas"}},
        {"donanim", true, {"--ek"}},
    };
    for (const TDurum& d : durumlar) {
        const TCefGpuAyarlari g = CefGpuAyarlari(QString::fromLatin1(d.Kip), "--ek");
        EXPECT_EQ(g.EnableGPU, d.Gpu) << d.Kip;
        QStringList metin;
        for (const TCefAnahtari& a : g.Anahtarlar)
            metin << a.Metin();
        EXPECT_EQ(metin, d.Anahtarlar) << d.Kip;
        EXPECT_EQ(g.DisableFeatures, "Glic,GlicActor,GlicActorUi");
        EXPECT_EQ(g.EnableFeatures, "");
    }
}

// The smallest input the plan tests share; each test changes its own copy. The runtime folder ends
// in a slash on purpose: paths built from it are expected without a doubled or trailing one.
TCefPlanGirdisi Girdi() {
    TCefPlanGirdisi g;
    g.CalismaZamani = "/opt/nuvra/cef/";
    g.GpuKipi = "donanim";
    g.ProgramDosyasi = "/opt/nuvra/Nuvra";
    g.VeriKlasoru = "/home/ayse/.local/share/Nuvra";
    return g;
}

TEST(CefPlani, TheDefaultPlanWithoutSubProcessProgramOrResources) {
    const TCefBaslatmaPlani p = CefBaslatmaPlaniKur(Girdi());
    EXPECT_EQ(p.Bayraklar, kAyarAnahtarlari + QStringList({"--autoplay-policy=no-user-gesture-required"}));
    // Two entries only: without resources or locales the plan leaves those variables out instead
    // of giving them empty values.
    ASSERT_EQ(p.Ortam.size(), 2u);
    EXPECT_EQ(p.Ortam[0], (TCefOrtamDegeri{"QTWEBENGINE_CHROMIUM_FLAGS", p.Bayraklar.join(' ')}));
    // No sub-process program: Chromium starts the main program for its sub-processes.
    EXPECT_EQ(p.Ortam[1], (TCefOrtamDegeri{"QTWEBENGINEPROCESS_PATH", "/opt/nuvra/Nuvra"}));
    EXPECT_EQ(p.AltSurecProgrami, "");
    // The configured program stays empty while the one to be run falls back to the main program,
    // so the two fields must not be used for each other.
    EXPECT_EQ(p.CalistirilacakAltSurec, "/opt/nuvra/Nuvra");
    EXPECT_EQ(p.ProfilKoku, "/home/ayse/.local/share/Nuvra/cef");
    EXPECT_EQ(p.OnbellekKlasoru, "/home/ayse/.local/share/Nuvra/cef/onbellek");
    // With no log folder given, the log goes to "logs" beside the program file: /opt/nuvra/Nuvra
    // gives /opt/nuvra/logs.
    EXPECT_EQ(p.GunlukDosyasi, "/opt/nuvra/logs/cef_gunluk.txt");
    EXPECT_FALSE(p.GunlugeYaz);
    EXPECT_EQ(p.Klasorler, QStringList({"/home/ayse/.local/share/Nuvra/cef", "/opt/nuvra/logs"}));
}

// A program folder the user cannot write (a package install): Chromium's log goes with the program's own log.
TEST(CefPlani, ChromiumsLogLivesInTheApplicationsLogFolder) {
    TCefPlanGirdisi g = Girdi();
    // The trailing slash must disappear both from the file path and from the folder list.
    g.LogKlasoru = "/home/ayse/.local/state/Nuvra/logs/";
    const TCefBaslatmaPlani p = CefBaslatmaPlaniKur(g);
    EXPECT_EQ(p.GunlukDosyasi, "/home/ayse/.local/state/Nuvra/logs/cef_gunluk.txt");
    EXPECT_EQ(p.Klasorler,
              QStringList({"/home/ayse/.local/share/Nuvra/cef", "/home/ayse/.local/state/Nuvra/logs"}));
}

TEST(CefPlani, EverySettingInItsPlaceAndTheAddedSwitchesInTheOrderAdded) {
    TCefPlanGirdisi g = Girdi();
    g.GpuKipi = "yazilim";
    // The order typed here is not the order of the plan: the feature lists move to the front,
    // while --js-flags stays among the later switches with its value "--x=1" intact.
    g.Ayarlar.EkBayraklar = "--enable-features=Bar --js-flags=--x=1 --disable-features=Foo";
    g.Ayarlar.CefGunluk = "1";
    g.Ayarlar.CefGunlukDuzey = "Bilgi";
    // One port yields two switches, the debugging port itself and, at the very end, the allowed
    // origin with the same number.
    g.Ayarlar.DevtoolsPort = 9222;
    g.AltSurecProgrami = "/opt/nuvra/cef/nuvra_cef_alt";
    g.KaynaklarVar = true;
    g.DillerVar = true;
    // The uneven spaces must not survive into the result, and --disable-gpu collides with the
    // switch that the "yazilim" mode adds.
    g.MevcutBayraklar = " --no-sandbox  --disable-gpu ";
    const TCefBaslatmaPlani p = CefBaslatmaPlaniKur(g);
    const QStringList beklenen = {"--lang=tr",
                                  "--disable-features=Glic,GlicActor,GlicActorUi,Foo",
                                  "--enable-features=Bar",
                                  "--disable-gpu",
                                  "--disable-component-update",
                                  "--disable-background-networking",
                                  "--metrics-recording-only",
                                  "--log-level=0",
                                  "--remote-debugging-port=9222",
                                  "--js-flags=--x=1",
                                  "--enable-logging",
                                  "--autoplay-policy=no-user-gesture-required",
                                  "--remote-allow-origins=http://127.0.0.1:9222"};
    // The plan's own list keeps --disable-gpu although the environment already had it; duplicates
    // are dropped only when the environment value is put together.
    EXPECT_EQ(p.Bayraklar, beklenen);
    // What was there stays first; a switch it already has is not given twice.
    QStringList ortamda = {"--no-sandbox", "--disable-gpu"};
    for (const QString& b : beklenen)
        if (b != "--disable-gpu")
            ortamda << b;
    const std::vector<TCefOrtamDegeri> ortam = {
        {"QTWEBENGINE_CHROMIUM_FLAGS", ortamda.join(' ')},
        {"QTWEBENGINEPROCESS_PATH", "/opt/nuvra/cef/nuvra_cef_alt"},
        {"QTWEBENGINE_RESOURCES_PATH", "/opt/nuvra/cef"},
        {"QTWEBENGINE_LOCALES_PATH", "/opt/nuvra/cef/locales"},
    };
    // Compares the order as well as the values: flags, process path, resources, locales.
    EXPECT_EQ(p.Ortam, ortam);
    EXPECT_EQ(p.AltSurecProgrami, "/opt/nuvra/cef/nuvra_cef_alt");
    EXPECT_TRUE(p.GunlugeYaz);

    // Autoplay off, no port: neither switch; warning level.
    g.Ayarlar = TMotorAyarlari();
    // Zero has to be set explicitly, since the default settings add the autoplay switch.
    g.Ayarlar.AutoplaySerbest = 0;
    g.GpuKipi = "webgl_donanim";
    g.MevcutBayraklar.clear();
    // The sub-process program, resources and locales are still set from above; they reach the
    // environment only and add no switch. The mode's switches come after --log-level.
    EXPECT_EQ(CefBaslatmaPlaniKur(g).Bayraklar,
              kAyarAnahtarlari +
                  QStringList({"--ignore-gpu-blocklist", "--disable-gpu-compositing",
                               "--disable-gpu-rasterization", "--disable-accelerated-2d-canvas"}));
}

TEST(CefPlani, ApplyingSetsTheEnvironmentInOrder) {
    // Applying a plan writes to the environment of the whole test process, so all four variables
    // are handed over before the first change.
    TOrtamKoru koru({"QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINEPROCESS_PATH", "QTWEBENGINE_RESOURCES_PATH",
                     "QTWEBENGINE_LOCALES_PATH"});
    // A value inherited from outside would make the last check fail even though the plan never set
    // it.
    qunsetenv("QTWEBENGINE_RESOURCES_PATH");
    qunsetenv("QTWEBENGINE_LOCALES_PATH");
    TCefPlanGirdisi g = Girdi();
    g.MevcutBayraklar = "--no-sandbox";
    // Locales without resources: each of the two variables depends on its own flag.
    g.DillerVar = true;
    const TCefBaslatmaPlani p = CefBaslatmaPlaniKur(g);
    CefBaslatmaPlaniniUygula(p);
    EXPECT_EQ(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"), "--no-sandbox " + p.Bayraklar.join(' '));
    EXPECT_EQ(qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"), "/opt/nuvra/Nuvra");
    EXPECT_EQ(qEnvironmentVariable("QTWEBENGINE_LOCALES_PATH"), "/opt/nuvra/cef/locales");
    // The plan has no entry for the resources, so applying it must leave the variable unset, not
    // set to empty.
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_RESOURCES_PATH"));
}

} // namespace
