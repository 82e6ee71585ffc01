// Chromium's sub-processes for real. The built program beside its runtime folder chooses Chromium; a real
// Qt WebEngine page, started with what the real Chromium start hands to Qt WebEngine, gets its render
// processes from nuvra_cef_alt (which logs them), or, without nuvra_cef_alt in the runtime folder, from the
// main program itself (and the diagnostic log stays silent).
//
// The page tests need a process of their own (Qt WebEngine reads its environment once), as CTest gives
// every test; run together in one process they skip.

#include "engines/u_nuvrax_web_motor.h"
#include "fixtures/AltSurec.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/QtYazdir.h"
#include "platform/Grafik.h"
#include "platform/Klasorler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>

using namespace nuvra;
using namespace std::chrono_literals;
using nuvra::test::KosulBekle;
using nuvra::test::QtUygulamasi;
using nuvra::test::TAltSurec;
using nuvra::test::TGeciciKlasor;
using nuvra::test::TOrtamKoru;

namespace {

const QString kCefKlasoru = QStringLiteral(NUVRA_CEF_KLASORU);

// A copy of the built program in a folder of the test's own.
QString ProgramKopyala(const TGeciciKlasor& AKlasor) {
    QDir().mkpath(AKlasor.Yol("prog"));
    const QString program = AKlasor.Yol("prog/Nuvra");
    if (!QFile::copy(QStringLiteral(NUVRA_PROGRAM_YOLU), program))
        return {};
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    return program;
}

TEST(CefAltSurec, TheBuiltProgramChoosesChromiumFromTheRuntimeBesideIt) {
    TGeciciKlasor k;
    const QString program = ProgramKopyala(k);
    ASSERT_FALSE(program.isEmpty());
    ASSERT_TRUE(QFile::link(kCefKlasoru, k.Yol("prog/cef")));
    k.Yaz("prog/nuvra_motor.ini", "[motor]\ncef_gunluk=1\n");
    for (const char* klasor : {"ev/tmp", "ev/run"})
        QDir().mkpath(k.Yol(klasor));
    QFile::setPermissions(k.Yol("ev/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStringList ortam = {"HOME=" + k.Yol("ev"),
                         "XDG_DATA_HOME=" + k.Yol("ev/.local/share"),
                         "XDG_CONFIG_HOME=" + k.Yol("ev/.config"),
                         "TMPDIR=" + k.Yol("ev/tmp"),
                         "XDG_RUNTIME_DIR=" + k.Yol("ev/run"),
                         "QT_QPA_PLATFORM=offscreen",
                         "NUVRA_YALNIZ_YEREL=1",
                         "NUVRA_AYAR_DOSYASI=" + k.Yol("yok/nuvra_ayar.ini")};
    if (qEnvironmentVariableIsSet("LANG"))
        ortam << "LANG=" + qEnvironmentVariable("LANG");

    const QString log = k.Yol("prog/logs/Nuvra.log");
    TAltSurec surec(program, ortam);
    ASSERT_TRUE(surec.Basladi());
    const bool hazir = KosulBekle(
        [&] {
            return !nuvra::test::LogSatirlari(log).filter("[MAIN] ana pencere acildi").isEmpty() ||
                   surec.Bitti();
        },
        60s);
    const QStringList m = nuvra::test::ZamansizSatirlar(log);
    surec.SinyalGonder(SIGTERM);
    EXPECT_EQ(surec.Bekle(60s), 0);
    ASSERT_TRUE(hazir) << m.join('\n').toStdString();

    const QString rt = k.Yol("prog/cef/");
    const bool nuvraX = platform::NuvraXSistemi();
    const QString kip = !nuvraX                                ? "donanim"
                        : platform::DonanimGrafikAdaptoruVar() ? "webgl_donanim"
                                                               : "yazilim";
    const QString durum = "CEF " + rt + " (gpu_kipi=" + kip + ")";
    const QStringList cef = m.filter(QRegularExpression(R"(\[(CEF|MOTOR)\] )"));
    EXPECT_EQ(cef, QStringList({"INFO - [CEF] CEF hazir: " + durum,
                                "INFO - [CEF] motor CEF olarak degistirildi - CEF " + rt +
                                    (nuvraX ? " (yazilim birlestirici)" : " (GPU)"),
                                "INFO - [MOTOR] secilen motor: CEF"}));
    // The profile root for the Chromium adapter, and Chromium's log file (standard error goes there).
    EXPECT_TRUE(QFileInfo(k.Yol("ev/.local/share/Nuvra/cef")).isDir());
    EXPECT_TRUE(QFileInfo(k.Yol("prog/logs/cef_gunluk.txt")).isFile());
}

// The real Chromium start of this process, with a runtime folder of the test's choosing and a copy of the
// built program as the main program; then a real page with a frame in Qt WebEngine.
class CefSayfasi : public ::testing::Test {
protected:
    void SetUp() override {
        if (QCoreApplication::instance())
            GTEST_SKIP() << "needs a process of its own (Qt WebEngine reads its environment once)";
        FProgram = ProgramKopyala(FKlasor);
        ASSERT_FALSE(FProgram.isEmpty());
        QDir().mkpath(FKlasor.Yol("tmp"));
        qputenv("TMPDIR", FKlasor.Yol("tmp").toUtf8());
        // The sub-process log goes to the runtime folder: one of this test's own.
        QDir().mkpath(FKlasor.Yol("run"));
        QFile::setPermissions(FKlasor.Yol("run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", FKlasor.Yol("run").toUtf8());
        for (const char* ad : {"QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINEPROCESS_PATH",
                               "QTWEBENGINE_RESOURCES_PATH", "QTWEBENGINE_LOCALES_PATH"})
            qunsetenv(ad);
    }
    void TearDown() override { CefSurecDurumuAyarla(FEskiDurum); }

    TNxwCefSonucu Baslat(const QString& ARt, const QByteArray& AAyar = {}) {
        qputenv("NUVRAX_WEB_CALISMA_ZAMANI", ARt.toUtf8());
        FKlasor.Yaz("prog/nuvra_motor.ini", "[motor]\n" + AAyar);
        TCefBaslatmaOrtami o = TCefBaslatmaOrtami::Platform();
        o.ProgramDosyasi = [this] { return FProgram; };
        // The stand-in program keeps its logs beside itself, as a program in a folder of the user's does.
        o.LogKlasoru = [this] { return FKlasor.Yol("prog/logs"); };
        o.NuvraXSistemi = [] { return false; };
        return NxwCefBaslat(o, FKlasor.Yol("prog/nuvra_motor.ini"), FKlasor.Yol("veri/Nuvra"),
                            [this](const QString& AMetin) { FLog << AMetin; });
    }

    // Loads a page with an iframe; true when it loaded and its script runs.
    bool SayfaAc(const QString& AGovde = {}) {
        QtUygulamasi::Hazirla();
        FProfil = std::make_unique<QWebEngineProfile>();
        FSayfa = std::make_unique<QWebEnginePage>(FProfil.get());
        std::optional<bool> yuklendi;
        QObject::connect(FSayfa.get(), &QWebEnginePage::loadFinished, [&](bool AOk) { yuklendi = AOk; });
        FSayfa->setHtml("<html><body><iframe srcdoc='<p>cerceve</p>'></iframe>" + AGovde + "</body></html>");
        if (!QtUygulamasi::Bekle([&] { return yuklendi.has_value(); }, 60s) || !*yuklendi)
            return false;
        return Deger("1 + 1") == "2";
    }
    QString Deger(const QString& AIfade) {
        std::optional<QString> sonuc;
        FSayfa->runJavaScript(AIfade, [&](const QVariant& AV) { sonuc = AV.toString(); });
        QtUygulamasi::Bekle([&] { return sonuc.has_value(); }, 30s);
        return sonuc.value_or("<yanit yok>");
    }
    static QString Program(qint64 APid) {
        return QFileInfo("/proc/" + QString::number(APid) + "/exe").symLinkTarget();
    }
    QString TaniDosyasi() const { return FKlasor.Yol("run/nuvra_cef_alt_tani.txt"); }

    TOrtamKoru FKoru{"TMPDIR",
                     "XDG_RUNTIME_DIR",
                     "NUVRAX_WEB_CALISMA_ZAMANI",
                     "QTWEBENGINE_CHROMIUM_FLAGS",
                     "QTWEBENGINEPROCESS_PATH",
                     "QTWEBENGINE_RESOURCES_PATH",
                     "QTWEBENGINE_LOCALES_PATH"};
    TGeciciKlasor FKlasor;
    TCefSurecDurumu FEskiDurum = CefSurecDurumu();
    QString FProgram;
    QStringList FLog;
    // Declared in this order so that the page goes before its profile.
    std::unique_ptr<QWebEngineProfile> FProfil;
    std::unique_ptr<QWebEnginePage> FSayfa;
};

TEST_F(CefSayfasi, RenderProcessesComeFromTheSubProcessProgramWhichLogsThem) {
    const TNxwCefSonucu s = Baslat(kCefKlasoru, "cef_gunluk=1\ncef_gunluk_duzey=bilgi\n");
    const QString rt = kCefKlasoru + "/";
    ASSERT_TRUE(s.Basladi) << s.DurumMetni.toStdString();
    EXPECT_EQ(FLog, QStringList({"CEF hazir: CEF " + rt + " (gpu_kipi=donanim)"}));
    EXPECT_EQ(CefSurecDurumu().AltSurecProgrami, rt + "nuvra_cef_alt");
    EXPECT_EQ(qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"), rt + "nuvra_cef_alt");
    EXPECT_EQ(qEnvironmentVariable("QTWEBENGINE_RESOURCES_PATH"), kCefKlasoru);
    EXPECT_EQ(qEnvironmentVariable("QTWEBENGINE_LOCALES_PATH"), rt + "locales");

    ASSERT_TRUE(SayfaAc("<script>console.error('nuvra-cef-gunluk-denemesi')</script>"));
    // The switches reached Chromium: the page speaks the start's language.
    EXPECT_EQ(Deger("navigator.language"), "tr");
    const qint64 pid = FSayfa->renderProcessPid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Program(pid), rt + "nuvra_cef_alt");

    // The render process's own line, written when the zygote forked it, and the zygote's start line.
    const QRegularExpression cocuk(R"(^\d\d:\d\d:\d\d\.\d{3} pid=)" + QString::number(pid) +
                                   R"( nuvra_cef_alt zygote cocugu basladi ust=(\d+)$)");
    QString ust;
    const bool yazildi = QtUygulamasi::Bekle(
        [&] {
            for (const QString& satir : nuvra::test::LogSatirlari(TaniDosyasi())) {
                const QRegularExpressionMatch e = cocuk.match(satir);
                if (e.hasMatch())
                    ust = e.captured(1);
            }
            return !ust.isEmpty();
        },
        30s);
    const QStringList tani = nuvra::test::LogSatirlari(TaniDosyasi());
    ASSERT_TRUE(yazildi) << tani.join('\n').toStdString();
    EXPECT_EQ(tani.filter(QRegularExpression(R"(^\d\d:\d\d:\d\d\.\d{3} pid=)" + ust +
                                             " nuvra_cef_alt basladi tur=zygote$"))
                  .size(),
              1)
        << tani.join('\n').toStdString();

    // Chromium's log: what the engine writes to standard error is in the log file.
    EXPECT_TRUE(QtUygulamasi::Bekle(
        [&] {
            return nuvra::test::DosyaOku(FKlasor.Yol("prog/logs/cef_gunluk.txt"))
                .contains("nuvra-cef-gunluk-denemesi");
        },
        30s));
}

TEST_F(CefSayfasi, WithoutTheSubProcessProgramTheMainProgramServesChromiumAndNothingIsLogged) {
    // A runtime folder like the built one, but without nuvra_cef_alt.
    QDir().mkpath(FKlasor.Yol("rt"));
    for (const QFileInfo& f :
         QDir(kCefKlasoru).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (f.fileName() == "nuvra_cef_alt")
            continue;
        ASSERT_TRUE(QFile::link(f.absoluteFilePath(), FKlasor.Yol("rt/") + f.fileName()));
    }
    const TNxwCefSonucu s = Baslat(FKlasor.Yol("rt"));
    ASSERT_TRUE(s.Basladi) << s.DurumMetni.toStdString();
    EXPECT_EQ(CefSurecDurumu().AltSurecProgrami, "");
    EXPECT_EQ(qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"), FProgram);

    // The page runs: the main program, started with --type=, served as Chromium's sub-process.
    ASSERT_TRUE(SayfaAc());
    const qint64 pid = FSayfa->renderProcessPid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Program(pid), FProgram);
    EXPECT_EQ(Deger("navigator.language"), "tr");
    EXPECT_FALSE(QFileInfo::exists(TaniDosyasi()));
    // The sub-processes wrote nothing of the program's own: no log folder of the main program appeared.
    EXPECT_FALSE(QFileInfo::exists(FKlasor.Yol("prog/logs/Nuvra.log")));
}

} // namespace
