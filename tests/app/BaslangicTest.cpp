// Starts the real program from a copy in a temporary program folder, with an isolated home, and reads
// what it leaves on disk.
#include "fixtures/AltSurec.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/TestSunucusu.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;
using nuvra::test::KosulBekle;
using nuvra::test::LogSatirlari;
using nuvra::test::TAltSurec;
using nuvra::test::TGeciciKlasor;

namespace {

const QString kHazir = QStringLiteral("[MAIN] ana pencere acildi, olay dongusu basliyor");

class BaslangicTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(FKlasor.Yol("prog"));
        QDir().mkpath(FKlasor.Yol("ev/tmp"));
        QDir().mkpath(FKlasor.Yol("ev/run"));
        QFile::setPermissions(FKlasor.Yol("ev/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(NUVRA_PROGRAM_YOLU), Program()));
        QFile::setPermissions(Program(), QFile::permissions(Program()) | QFileDevice::ExeOwner);
    }

    QString Program() const { return FKlasor.Yol("prog/Nuvra"); }
    QString Log() const { return FKlasor.Yol("prog/logs/Nuvra.log"); }
    QStringList Ortam() const {
        QStringList o = {"HOME=" + FKlasor.Yol("ev"),
                         "XDG_DATA_HOME=" + FKlasor.Yol("ev/.local/share"),
                         "XDG_CONFIG_HOME=" + FKlasor.Yol("ev/.config"),
                         "TMPDIR=" + FKlasor.Yol("ev/tmp"),
                         "XDG_RUNTIME_DIR=" + FKlasor.Yol("ev/run"),
                         "QT_QPA_PLATFORM=offscreen",
                         "NUVRA_YALNIZ_YEREL=1",
                         "NUVRA_AYAR_DOSYASI=" + FAyarDosyasi};
        if (qEnvironmentVariableIsSet("LANG"))
            o << "LANG=" + qEnvironmentVariable("LANG");
        // A variable given again in FEkOrtam replaces the default (the first entry of a name would win).
        for (const QString& ek : FEkOrtam)
            o.removeIf([&](const QString& AVar) { return AVar.section('=', 0, 0) == ek.section('=', 0, 0); });
        return o + FEkOrtam;
    }
    // Starts the program, waits until its event loop runs, asks it to close and returns its exit code.
    int CalistirVeKapat(const QString& ALog, const std::function<void()>& AAcikken = {}) {
        // The previous run's file would satisfy the wait below before the new run has replaced it.
        QFile::remove(ALog);
        TAltSurec s(Program(), Ortam());
        EXPECT_TRUE(s.Basladi());
        const bool hazir =
            KosulBekle([&]() { return LogSatirlari(ALog).filter(kHazir).size() == 1 || s.Bitti(); }, 60s);
        EXPECT_TRUE(hazir) << "program did not reach its event loop";
        if (AAcikken)
            AAcikken();
        s.SinyalGonder(SIGTERM);
        return s.Bekle(60s);
    }
    static QStringList Mesajlar(const QString& AYol) { return nuvra::test::ZamansizSatirlar(AYol); }

    TGeciciKlasor FKlasor;
    QString FAyarDosyasi = FKlasor.Yol("yok/nuvra_ayar.ini");
    QStringList FEkOrtam;
    int FKilitliFd = -1;
};

TEST_F(BaslangicTest, FirstAndSecondStartWriteTheLogInOrder) {
    ASSERT_EQ(CalistirVeKapat(Log()), 0);
    const QByteArray ham = nuvra::test::DosyaOku(Log());
    EXPECT_TRUE(ham.startsWith("\xEF\xBB\xBF[")) << ham.left(20).toHex().toStdString();
    const QStringList m = Mesajlar(Log());
    ASSERT_GE(m.size(), 25);
    const QString surumDosyasi = FKlasor.Yol("ev/.local/share/Nuvra/qz_son_surum.txt");
    int i = 0;
    EXPECT_EQ(m[i++], "INFO - Matrix Logger initialized");
    EXPECT_EQ(m[i++], "INFO - Log file: " + Log());
    EXPECT_TRUE(m[i++].startsWith("INFO - Executable: " + Program() + " (mtime="));
    // The folders this run uses: the copy's folder is ours, so everything stays beside it.
    const QString programKlasoru = QFileInfo(Program()).absolutePath();
    EXPECT_EQ(m[i++], "INFO - [SABIT] klasorler: program yaninda, program=" + programKlasoru);
    EXPECT_TRUE(
        m[i++].startsWith("INFO - [SABIT] log=" + programKlasoru + "/logs hesaplar=" + programKlasoru))
        << m[i - 1].toStdString();
    EXPECT_TRUE(m[i++].startsWith("INFO - [SABIT] cache=" + programKlasoru + "/cache"))
        << m[i - 1].toStdString();
    // The engine switch runs before the main body.
    EXPECT_TRUE(m[i++].startsWith("INFO - [MSHTML] WebView2 calisma zamani var ("));
    // No Chromium runtime beside the copied program: the start says why, the switch repeats it.
    const QString yok = "CEF calisma zamani yok (libcef.dll: NUVRAX_WEB_CALISMA_ZAMANI, "
                        "HKLM\\SOFTWARE\\NuvraX\\WebCalismaZamani\\Yol, ini [motor] cef_klasor, <exe>\\cef)";
    EXPECT_EQ(m[i++], "INFO - [CEF] CEF: " + yok);
    EXPECT_EQ(m[i++], "INFO - [CEF] " + yok);
    EXPECT_EQ(m[i++], "INFO - [MOTOR] secilen motor: Edge");
    const QString crash = FKlasor.Yol("ev/Documents/NuvraM/crash_logs");
    EXPECT_EQ(m[i++], "INFO - [EXCEPTION-HANDLER] 🛡️ Initializing Global Exception Handler...");
    EXPECT_EQ(m[i++], "INFO - [EXCEPTION-HANDLER] ✅ Global Exception Handler initialized");
    EXPECT_EQ(m[i++], "INFO - [EXCEPTION-HANDLER] 📁 Crash logs: " + crash);
    EXPECT_EQ(m[i++], "INFO - [EXCEPTION-HANDLER] 🎯 Profile: Silent (Default: Log & Continue)");
    EXPECT_TRUE(QFileInfo(crash).isDir());
    EXPECT_EQ(m[i++], "INFO - [CACHE-TEMIZLE] Acilis kontrol: onceki= yeni=1.2.49");
    EXPECT_EQ(m[i++], "INFO - [CACHE-TEMIZLE] SURUM DEGISTI ( -> 1.2.49) - WebView cache temizleniyor");
    EXPECT_EQ(m[i++], "INFO - [CACHE-TEMIZLE] WebView2 Default YOK (ilk acilis)");
    EXPECT_EQ(m[i++], "INFO - [CACHE-TEMIZLE] Yeni surum kaydedildi: " + surumDosyasi);
    EXPECT_EQ(m[i++], "INFO - [EXCEPTION-HANDLER] 🔧 Setting up Application.OnException handler...");
    EXPECT_EQ(m[i++], "INFO - [EXCEPTION-HANDLER] ✅ Application.OnException handler set successfully");
    EXPECT_EQ(m[i++], "INFO - [BUILD] gunluk acik=True");
    EXPECT_EQ(m[i++], "INFO - " + QString(62, '='));
    EXPECT_TRUE(
        QRegularExpression(
            R"(^INFO - \[BUILD\] OT150 SADE \| START: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d \| VER: 1\.2\.49 \| BUILD_NO: 1507$)")
            .match(m[i++])
            .hasMatch())
        << m[i - 1].toStdString();
    EXPECT_EQ(m[i++], "INFO - [BUILD] exe=" + Program());
    EXPECT_EQ(m[i++], "INFO - " + QString(62, '='));
    EXPECT_EQ(m[i++], "INFO - [MAIN] OT150 sade NuvraM baslatiliyor — sadece WebView + native bridge");
    EXPECT_EQ(m[i++], "INFO - [MAIN] Crash logs: " + crash);
    EXPECT_EQ(nuvra::test::DosyaOku(surumDosyasi), QByteArray("1.2.49"));
    EXPECT_EQ(m.filter("INFO - [MAIN] olay dongusu bitti, cikis kodu=0").size(), 1);
    // The exception policy's statistics come at the end, before the log's own end.
    const QStringList son = m.filter("[EXCEPTION-HANDLER]").mid(6);
    EXPECT_EQ(son, QStringList({"INFO - [EXCEPTION-HANDLER] 🔚 Finalizing Global Exception Handler...",
                                "INFO - [EXCEPTION-HANDLER] 📊 Total exceptions caught: 0",
                                "INFO - [EXCEPTION-HANDLER] ✅ Global Exception Handler finalized"}));
    for (const char* klasor : {"hesaplar", "cache", "logs", "cache/avatar_cache"})
        EXPECT_TRUE(QFileInfo(FKlasor.Yol("prog/") + klasor).isDir()) << klasor;

    ASSERT_EQ(CalistirVeKapat(Log()), 0);
    const QStringList ikinci = Mesajlar(Log());
    EXPECT_EQ(ikinci[0], "INFO - Matrix Logger initialized");
    EXPECT_EQ(ikinci[14], "INFO - [CACHE-TEMIZLE] Acilis kontrol: onceki=1.2.49 yeni=1.2.49");
    EXPECT_EQ(
        ikinci[15],
        "INFO - [CACHE-TEMIZLE] Surum AYNI (1.2.49) - cache KORUNUYOR (login persistensi devam ediyor)");
}

TEST_F(BaslangicTest, StartsDespiteUnusableFoldersFilesAndSettings) {
    // "logs" and "hesaplar" cannot be folders, the version file cannot be written, the settings file
    // cannot be read: the program still comes up and logs to "logs" in the user's private runtime folder,
    // never into the shared temporary folder.
    FKlasor.Yaz("prog/logs", "dosya");
    FKlasor.Yaz("prog/hesaplar", "dosya");
    QDir().mkpath(FKlasor.Yol("ev/.local/share/Nuvra/qz_son_surum.txt"));
    QDir().mkpath(FKlasor.Yol("ayar-klasor"));
    FAyarDosyasi = FKlasor.Yol("ayar-klasor");
    const QString log = FKlasor.Yol("ev/run/logs/Nuvra.log");
    ASSERT_EQ(CalistirVeKapat(log), 0);
    EXPECT_FALSE(QFileInfo::exists(FKlasor.Yol("ev/tmp/Nuvra.log")));
    const QStringList m = Mesajlar(log);
    EXPECT_EQ(m.filter(QRegularExpression(R"(^WARN - \[CACHE-TEMIZLE\] Surum yazma hata: )")).size(), 1);
    EXPECT_EQ(m.filter(QRegularExpression(R"(^WARN - \[AYAR\] ayar dosyasi okunamadi)")).size(), 1);
}

TEST_F(BaslangicTest, DamagedSettingsFileMeansDefaultsAndOneLine) {
    FAyarDosyasi = FKlasor.Yaz("nuvra_ayar.ini",
                               QByteArray(1, '\0') + "\x01\xff garbage\n[sunucu]\nev_sunucusu=http://x y\n");
    ASSERT_EQ(CalistirVeKapat(Log()), 0);
    EXPECT_EQ(Mesajlar(Log()).filter(QStringLiteral("[AYAR]")).size(), 1);
    EXPECT_EQ(Mesajlar(Log()).filter(QStringLiteral("WARN - [AYAR] ayar dosyasi kismen bozuk")).size(), 1);
}

TEST_F(BaslangicTest, LogHeldByAnotherWriterDoesNotHoldTheProgramUp) {
    int kod = CalistirVeKapat(Log(), [&]() {
        const int fd = ::open(Log().toLocal8Bit().constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        FKilitliFd = fd;
    });
    EXPECT_EQ(kod, 0);
    ::close(FKilitliFd);
    // The closing line was lost to the held file; nothing else went wrong.
    EXPECT_TRUE(Mesajlar(Log()).filter(QStringLiteral("olay dongusu bitti")).isEmpty());
}

TEST_F(BaslangicTest, ASecondStartHandsOverToTheRunningCopyAndLeavesItsLogAlone) {
    TAltSurec ilk(Program(), Ortam());
    ASSERT_TRUE(ilk.Basladi());
    ASSERT_TRUE(
        KosulBekle([&]() { return LogSatirlari(Log()).filter(kHazir).size() == 1 || ilk.Bitti(); }, 60s));
    const QString soket = FKlasor.Yol("ev/run/nuvra-tek-kopya");
    const QString pidDosyasi = FKlasor.Yol("ev/run/nuvra-tek-kopya.pid");
    EXPECT_EQ(QFileInfo(soket).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::Permissions());
    EXPECT_EQ(nuvra::test::DosyaOku(pidDosyasi), "[tek_kopya]\npid=" + QByteArray::number(ilk.Pid()) + "\n");

    const QString cikti = FKlasor.Yol("ikinci_stdout.txt");
    TAltSurec ikinci(Program(), Ortam(), {"--mesaj"}, cikti);
    ASSERT_TRUE(ikinci.Basladi());
    EXPECT_EQ(ikinci.Bekle(30s), 0);
    EXPECT_EQ(nuvra::test::DosyaOku(cikti),
              "Nuvra zaten calisiyor: istek calisan kopyaya iletildi (TAMAM pid=" +
                  QByteArray::number(ilk.Pid()) + ")\n");

    // The running copy raised its window on the messaging tab; its log was neither cleared nor moved.
    EXPECT_TRUE(KosulBekle(
        [&]() {
            return !Mesajlar(Log()).filter("[TEK-KOPYA] pencere one getirildi (mesaj sekmesi)").isEmpty();
        },
        30s));
    const QStringList m = Mesajlar(Log());
    EXPECT_EQ(m.filter("INFO - [TEK-KOPYA] ikinci baslatma istegi alindi (arguman=1 sekme=mesaj)").size(), 1);
    EXPECT_EQ(m.filter("INFO - [OT438-TABGEC] FAktifTab=1").size(), 1);
    EXPECT_EQ(m.filter("Matrix Logger initialized").size(), 1);
    EXPECT_FALSE(QFileInfo::exists(Log() + ".1"));

    ilk.SinyalGonder(SIGTERM);
    EXPECT_EQ(ilk.Bekle(60s), 0);
    // Nothing of it is left for the next start to find.
    EXPECT_FALSE(QFileInfo::exists(soket));
    EXPECT_FALSE(QFileInfo::exists(pidDosyasi));
}

TEST_F(BaslangicTest, AfterTheRunningCopyWasKilledTheNextStartRunsNormally) {
    {
        TAltSurec ilk(Program(), Ortam());
        ASSERT_TRUE(
            KosulBekle([&]() { return LogSatirlari(Log()).filter(kHazir).size() == 1 || ilk.Bitti(); }, 60s));
        ilk.SinyalGonder(SIGKILL);
        EXPECT_EQ(ilk.Bekle(30s), -1);
    }
    const QString soket = FKlasor.Yol("ev/run/nuvra-tek-kopya");
    ASSERT_TRUE(QFileInfo::exists(soket));
    ASSERT_EQ(CalistirVeKapat(Log()), 0);
    const QStringList m = Mesajlar(Log());
    EXPECT_EQ(m.filter("WARN - [TEK-KOPYA] bayat soket dosyasi kaldirildi: " + soket).size(), 1);
    EXPECT_EQ(m.filter("INFO - [TEK-KOPYA] istekler dinleniyor: " + soket).size(), 1);
}

TEST_F(BaslangicTest, ACopyThatDoesNotAnswerIsNotWaitedForAndTheNewStartSaysWhy) {
    // Something listens at the socket and never answers, as a hung copy would.
    const QByteArray yol = FKlasor.Yol("ev/run/nuvra-tek-kopya").toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, yol.constData(), static_cast<std::size_t>(yol.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    ASSERT_EQ(CalistirVeKapat(Log()), 0);
    ::close(fd);
    const QStringList m = Mesajlar(Log());
    EXPECT_EQ(m.filter("WARN - [TEK-KOPYA] calisan kopya 2000 ms icinde yanit vermedi").size(), 1);
    EXPECT_EQ(m.filter("WARN - [TEK-KOPYA] bu kopya ikinci olarak calisiyor").size(), 1);
    EXPECT_TRUE(m.filter("[TEK-KOPYA] istekler dinleniyor").isEmpty());
}

// Probes to a loopback HTTPS server that holds every answer until the test lets it go, so that a probe is
// on its way when the program is asked to end. Letting the answers go just as the event loop has ended puts
// the probes' next steps (the next request's handshake, which loads the CA file) right into the program's
// end, where OpenSSL's exit handler and the static destructors once freed what they were using.
class ProgramSonuTest : public BaslangicTest {
protected:
    void SetUp() override {
        BaslangicTest::SetUp();
        FSunucu.Sunucu().Get(".*", [this](const httplib::Request&, httplib::Response& ACevap) {
            const int tur = FTur.load();
            ++FIstek;
            std::unique_lock kilit(FKilit);
            FSerbest.wait_for(kilit, 20s, [&] { return FSerbestTur >= tur; });
            ACevap.status = 204;
        });
        ASSERT_TRUE(FSunucu.Baslat()) << FSunucu.Hata().toStdString();
        const QString host = QStringLiteral("localhost:") + QString::number(FSunucu.Port());
        FAyarDosyasi =
            FKlasor.Yaz("nuvra_ayar.ini",
                        ("[sunucu]\nev_sunucusu=m." + host + "\nkimlik_sunucusu=" + host + "\nca_dosyasi=" +
                         FSunucu.CaDosyasi() + "\nyoklama_204_birincil=" + FSunucu.Url("/generate_204") +
                         "\nyoklama_204_ikincil=" + FSunucu.Url("/generate_204", "m.localhost") + "\n")
                            .toUtf8());
    }
    void TearDown() override { SerbestBirak(1 << 30); }

    void SerbestBirak(int ATur) {
        {
            std::lock_guard kilit(FKilit);
            FSerbestTur = std::max(FSerbestTur, ATur);
        }
        FSerbest.notify_all();
    }

    // One run: started, a probe held on its way, AKapat, and the held answers let go as soon as the event
    // loop has ended (AYanitlarKapanista) or only after the program has gone. The exit code (-1 for a signal
    // death or no end within the bound).
    int ProbeSirasindaBitir(int ATur, bool AYanitlarKapanista,
                            const std::function<void(TAltSurec&)>& AKapat) {
        FTur = ATur;
        QFile::remove(Log());
        TAltSurec s(Program(), Ortam());
        EXPECT_TRUE(s.Basladi());
        const int once = FIstek.load();
        EXPECT_TRUE(KosulBekle(
            [&]() { return (LogSatirlari(Log()).filter(kHazir).size() == 1 && FIstek > once) || s.Bitti(); },
            60s))
            << "no probe reached the server";
        AKapat(s);
        if (AYanitlarKapanista) {
            KosulBekle(
                [&]() {
                    return !LogSatirlari(Log()).filter("[MAIN] olay dongusu bitti").isEmpty() || s.Bitti();
                },
                30s);
            SerbestBirak(ATur);
        }
        const int kod = s.Bekle(60s);
        SerbestBirak(ATur);
        return kod;
    }
    static std::string LogSonu(const QString& AYol) {
        return nuvra::test::DosyaOku(AYol).right(3000).toStdString();
    }

    nuvra::test::TTestSunucusu FSunucu;
    std::atomic<int> FIstek{0};
    std::atomic<int> FTur{0};
    std::mutex FKilit;
    std::condition_variable FSerbest;
    int FSerbestTur = -1;
};

TEST_F(ProgramSonuTest, EndsInOrderOnSigtermWhileProbesAreOnTheirWay) {
    for (int tur = 0; tur < 20; ++tur) {
        ASSERT_EQ(ProbeSirasindaBitir(tur, true, [](TAltSurec& AS) { AS.SinyalGonder(SIGTERM); }), 0)
            << "round " << tur << "\n"
            << LogSonu(Log());
        const QStringList m = Mesajlar(Log());
        EXPECT_EQ(m.filter("INFO - [MAIN] sinyal alindi (SIGTERM), program kapatiliyor").size(), 1);
        EXPECT_EQ(m.filter("INFO - [MAIN] olay dongusu bitti, cikis kodu=0").size(), 1);
        EXPECT_EQ(m.filter("[OT135-WEBFORM] FormDestroy tamam").size(), 1);
    }
}

// A probe that is still held when the program ends does not hold the end up beyond its bound: the program
// says so and leaves with its exit code.
TEST_F(ProgramSonuTest, AProbeThatOutlastsTheEndIsNotWaitedForBeyondItsBound) {
    const auto bas = std::chrono::steady_clock::now();
    ASSERT_EQ(ProbeSirasindaBitir(0, false, [](TAltSurec& AS) { AS.SinyalGonder(SIGTERM); }), 0)
        << LogSonu(Log());
    EXPECT_LT(std::chrono::steady_clock::now() - bas, 30s);
    const QStringList m = Mesajlar(Log());
    EXPECT_EQ(
        m.filter("WARN - [MAIN] isci iplikleri 3000 ms icinde bitmedi, surec beklemeden sonlandiriliyor")
            .size(),
        1);
    EXPECT_EQ(m.filter("[OT135-WEBFORM] FormDestroy tamam").size(), 1);
}

// The stop request is repeated while the program is already ending (a run script that stops the whole
// process group after asking the program itself): the end goes on in order, nothing runs twice.
TEST_F(ProgramSonuTest, ASecondSignalDuringTheEndChangesNothing) {
    for (int tur = 0; tur < 6; ++tur) {
        ASSERT_EQ(ProbeSirasindaBitir(
                      tur, true,
                      [&](TAltSurec& AS) {
                          AS.SinyalGonder(SIGTERM);
                          KosulBekle(
                              [&]() {
                                  return !LogSatirlari(Log()).filter("FormDestroy ENTRY").isEmpty() ||
                                         AS.Bitti();
                              },
                              30s);
                          AS.SinyalGonder(SIGINT);
                          AS.SinyalGonder(SIGHUP);
                      }),
                  0)
            << "round " << tur << "\n"
            << LogSonu(Log());
        const QStringList m = Mesajlar(Log());
        EXPECT_EQ(m.filter("[OT135-WEBFORM] FormDestroy tamam").size(), 1);
        EXPECT_EQ(m.filter("program kapatiliyor").size(), 1);
    }
}

} // namespace

// A 1366 x 768 screen without panels: the window hugs the right edge, 8 px in, as tall as fits, its frame
// included.
TEST_F(BaslangicTest, WindowOpensAtTheRightEdgeOfTheWorkArea) {
    const QString ekran = FKlasor.Yol("ekran.json");
    QFile f(ekran);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        R"({"screens":[{"name":"sanal","x":0,"y":0,"width":1366,"height":768,"logicalDpi":96,"dpr":1}]})");
    f.close();
    FEkOrtam << "QT_QPA_PLATFORM=offscreen:configfile=" + ekran;
    ASSERT_EQ(CalistirVeKapat(Log()), 0);
    // The offscreen platform gives a shown window a frame of 2 px: once it is known, the window is placed
    // again so that the frame keeps 8 px in.
    EXPECT_EQ(Mesajlar(Log()).filter("[OT745-PENCERE]"),
              (QStringList{"INFO - [OT745-PENCERE] calisma=(0,0,1366,768) pencere=396x752 @(962,8)",
                           "INFO - [OT745-PENCERE] calisma=(0,0,1366,768) pencere=396x748 @(960,10) "
                           "cerceve=(2,2,2,2)"}));
}
