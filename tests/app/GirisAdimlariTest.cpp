#include "app/ProgramGirisi.h"
#include "engines/u_nuvrax_web_motor.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/OrtamKoru.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace nuvra;

namespace {

using nuvra::test::TOrtamKoru;

// A configured port reaches both engines' roads: the WebView2 variable, and the switches Qt WebEngine reads
// (the port and only its loopback DevTools origin), added once to what is there; the warning follows.
TEST(WebMotoruOrtami, RemoteDebuggingOnlyWhenAPortIsConfigured) {
    TOrtamKoru koru({"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", "WEBVIEW2_USER_DATA_FOLDER", "XDG_DATA_HOME",
                     "QTWEBENGINE_CHROMIUM_FLAGS"});
    nuvra::test::TGeciciKlasor k;
    qputenv("XDG_DATA_HOME", k.Yol("veri").toLocal8Bit());
    struct Durum {
        const char* Ini;
        int Port;
        const char* Beklenen;  // nullptr: the variable must be absent
        const char* Bayraklar; // QTWEBENGINE_CHROMIUM_FLAGS afterwards, from "--no-sandbox"
    };
    const Durum durumlar[] = {
        {nullptr, 0, nullptr, "--no-sandbox"},
        {"[motor]\ndevtools_port=0\n", 0, nullptr, "--no-sandbox"},
        {"[motor]\ndevtools_port=-5\n", 0, nullptr, "--no-sandbox"},
        {"[motor]\ndevtools_port=yok\n", 0, nullptr, "--no-sandbox"},
        {"[MOTOR]\nDevTools_Port = 9222\n", 9222, "--remote-debugging-port=9222",
         "--no-sandbox --remote-debugging-port=9222 --remote-allow-origins=http://127.0.0.1:9222"},
    };
    for (const Durum& d : durumlar) {
        qunsetenv("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
        QFile::remove(k.Yol("prog/nuvra_motor.ini"));
        QDir().mkpath(k.Yol("prog"));
        if (d.Ini)
            k.Yaz("prog/nuvra_motor.ini", d.Ini);
        EXPECT_EQ(WebMotoruOrtaminiHazirla(k.Yol("prog")), d.Port);
        if (d.Beklenen)
            EXPECT_EQ(qgetenv("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS"), QByteArray(d.Beklenen));
        else
            EXPECT_FALSE(qEnvironmentVariableIsSet("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS"))
                << (d.Ini ? d.Ini : "-");
        EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray(d.Bayraklar));
        EXPECT_EQ(qEnvironmentVariable("WEBVIEW2_USER_DATA_FOLDER"), k.Yol("veri/Nuvra/EdgeCache"));
    }
    // A second call adds nothing twice.
    WebMotoruOrtaminiHazirla(k.Yol("prog"));
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
              "--no-sandbox --remote-debugging-port=9222 --remote-allow-origins=http://127.0.0.1:9222");

    nuvra::test::TGeciciLog log;
    UzaktanHataAyiklamaUyarisiniYaz(0);
    EXPECT_TRUE(log.Satirlar().filter(QStringLiteral("devtools_port")).isEmpty());
    UzaktanHataAyiklamaUyarisiniYaz(9222);
    EXPECT_EQ(log.Satirlar()
                  .filter(QStringLiteral("WARN - [OT321A1d] UYARI: devtools_port=9222 acik - bu makinedeki "
                                         "her yerel kullanici web gorunumlerini (oturum ve tokenler dahil) "
                                         "127.0.0.1:9222 uzerinden okuyabilir ve yonetebilir"))
                  .size(),
              1);
}

TEST(GrafikArkaUclari, WithoutOpenGlEverythingDrawsInSoftware) {
    TOrtamKoru koru({"QTWEBENGINE_CHROMIUM_FLAGS"});
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    const bool onceki = QCoreApplication::testAttribute(Qt::AA_UseSoftwareOpenGL);

    // The only candidate cannot be loaded, so the call returns false, and the switch is appended
    // after the flags already present, with one space between.
    EXPECT_FALSE(GrafikArkaUclariniAyarla({QStringLiteral("libnuvra-yok-gl.so.1")}));
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_UseSoftwareOpenGL));
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray("--no-sandbox --disable-gpu"));
    // Asked twice, the switch is not repeated.
    GrafikArkaUclariniAyarla({QStringLiteral("libnuvra-yok-gl.so.1")});
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray("--no-sandbox --disable-gpu"));

    // The first half left the attribute on; without this reset the check for hardware drawing
    // below would fail.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL, false);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "");
    // libc stands in for a library that loads: hardware drawing stays allowed, nothing is changed.
    EXPECT_TRUE(
        GrafikArkaUclariniAyarla({QStringLiteral("libnuvra-yok-gl.so.1"), QStringLiteral("libc.so.6")}));
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_UseSoftwareOpenGL));
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray(""));
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL, onceki);
}

TEST(GrafikArkaUclari, AfterTheChromiumStartItsGpuModeIsLeftAlone) {
    TOrtamKoru koru({"QTWEBENGINE_CHROMIUM_FLAGS"});
    const TCefSurecDurumu eski = CefSurecDurumu();
    const bool onceki = QCoreApplication::testAttribute(Qt::AA_UseSoftwareOpenGL);
    TCefSurecDurumu basladi;
    basladi.Basladi = true;
    CefSurecDurumuAyarla(basladi);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --lang=tr --ignore-gpu-blocklist");

    // The fallback still reports false and sets the Qt attribute; only the flags stay as they
    // were, since the start state says Chromium is already running.
    EXPECT_FALSE(GrafikArkaUclariniAyarla({QStringLiteral("libnuvra-yok-gl.so.1")}));
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_UseSoftwareOpenGL));
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
              QByteArray("--no-sandbox --lang=tr --ignore-gpu-blocklist"));

    CefSurecDurumuAyarla(eski);
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL, onceki);
}

} // namespace
