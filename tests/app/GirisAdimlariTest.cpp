/*
 * Exercises two start-up steps that act on process-wide state. One turns an ini file into
 * environment variables for WebView2; the other tries a list of OpenGL library names and falls
 * back to software drawing when none of them loads. The tests put that state into a known form,
 * call the step and read the variables or the Qt attribute back. Because the state outlives a
 * test, the attribute and the Chromium start state are saved first and put back at the end.
 */
#include "app/ProgramGirisi.h"
#include "engines/u_nuvrax_web_motor.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/OrtamKoru.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace nuvra;

namespace {

using nuvra::test::TOrtamKoru;

TEST(WebMotoruOrtami, RemoteDebuggingOnlyWhenAPortIsConfigured) {
    TOrtamKoru koru({"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", "WEBVIEW2_USER_DATA_FOLDER", "XDG_DATA_HOME"});
    nuvra::test::TGeciciKlasor k;
    // Moves the data root into the temporary folder, so the expected cache path below can be
    // computed from it.
    qputenv("XDG_DATA_HOME", k.Yol("veri").toLocal8Bit());
    struct Durum {
        const char* Ini;
        const char* Beklenen; // nullptr: the variable must be absent
    };
    // Zero, a negative number and a word all count as no port. The last row also shows that
    // section and key match in any case and that spaces around the equals sign are dropped.
    const Durum durumlar[] = {
        {nullptr, nullptr},
        {"[motor]\ndevtools_port=0\n", nullptr},
        {"[motor]\ndevtools_port=-5\n", nullptr},
        {"[motor]\ndevtools_port=yok\n", nullptr},
        {"[MOTOR]\nDevTools_Port = 9222\n", "--remote-debugging-port=9222"},
    };
    for (const Durum& d : durumlar) {
        // The variable and the ini file of the previous row must go first, or a row that expects
        // no variable would see an old one.
        qunsetenv("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS");
        QFile::remove(k.Yol("prog/nuvra_motor.ini"));
        QDir().mkpath(k.Yol("prog"));
        if (d.Ini)
            k.Yaz("prog/nuvra_motor.ini", d.Ini);
        WebMotoruOrtaminiHazirla(k.Yol("prog"));
        if (d.Beklenen)
            EXPECT_EQ(qgetenv("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS"), QByteArray(d.Beklenen));
        else
            EXPECT_FALSE(qEnvironmentVariableIsSet("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS"))
                << (d.Ini ? d.Ini : "-");
        // The user data folder is set in every row, whether or not a port is configured.
        EXPECT_EQ(qEnvironmentVariable("WEBVIEW2_USER_DATA_FOLDER"), k.Yol("veri/Nuvra/EdgeCache"));
    }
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
