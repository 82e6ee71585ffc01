// The install end to end on a copy of a program in a temporary folder: downloaded from the local ecosystem,
// staged, handed to nuvram_update.sh, which waits for the old process, swaps, starts the new version and
// keeps the backup; a swap that fails restores the old program, which still starts. And the Windows
// script's text.

#include "fixtures/AltSurec.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/SanalZaman.h"
#include "fixtures/YerelEkosistem.h"
#include "update/GuncellemeBetikleri.h"
#include "update/uNuvraMAutoUpdate.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// The old program: waits until it is ended; started again (after a restore) it leaves its marker.
const QByteArray kEskiProgram = "#!/bin/sh\n"
                                "if [ -e \"$(dirname -- \"$0\")/ilk_calisma\" ]; then\n"
                                "    echo eski > \"$(dirname -- \"$0\")/eski_surum_calisti.txt\"; exit 0\n"
                                "fi\n"
                                "touch \"$(dirname -- \"$0\")/ilk_calisma\"\n"
                                "exec sleep 600\n";

// Installs over a small shell program and judges by the files left on disk. The first test runs
// the whole way from check to swap, the second runs the Linux script alone with its staged file
// missing, and the third compares the Windows script as text. The old and the new program each
// leave a marker file when started, which tells which one ran. The script works in its own
// process, so its results are polled for in real time. A file that cannot be opened reads as empty
// bytes, so comparisons with expected content fail normally.
QByteArray Oku(const QString& AYol) {
    QFile f(AYol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the missing folders and replaces the old content. A failed ASSERT returns from here
// only, not from the test that called it.
void Yaz(const QString& AYol, const QByteArray& AIcerik, bool ACalisir = true) {
    QDir().mkpath(QFileInfo(AYol).absolutePath());
    QFile f(AYol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(AIcerik);
    f.close();
    // The execute bit is what lets the file be started as a program; a plain marker file goes
    // without it.
    if (ACalisir)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(GuncellemeKurulumu, DownloadedSwappedStartedAndTheBackupKept) {
    TGeciciLog log;
    TYerelEkosistem ekosistem;
    ASSERT_TRUE(ekosistem.Hazir()) << ekosistem.Hata().toStdString();
    // A folder whose path holds characters a shell would read: the paths travel only as arguments.
    TGeciciKlasor klasor;
    const QString programKlasoru = klasor.Yol("prog %x $(echo y) 'q'");
    const QString program = programKlasoru + u"/Nuvra"_s;
    Yaz(program, kEskiProgram);
    QProcess eski;
    eski.start(program, {});
    ASSERT_TRUE(eski.waitForStarted(10000));
    // A started process has not yet run its script. The marker shows that it has, and it makes any
    // later start of the old program leave eski_surum_calisti.txt instead of sleeping.
    ASSERT_TRUE(KosulBekle([&] { return QFileInfo::exists(programKlasoru + u"/ilk_calisma"_s); }, 10s));

    SanalZamanKapsami saat;
    // Atomic, so the hook may set it from another thread than the one that waits.
    std::atomic<bool> cikti{false};
    TGuncelleyiciAyarlari a;
    a.ManifestUrl =
        ekosistem.Url(QString(), u"/x/xkavrel_kavrelltd/web/indir/deneme/yeni/update_manifest.json"_s);
    a.DownloadPath = klasor.Yol("cache %d/updates");
    a.Http.CaDosyasi = ekosistem.CaDosyasi();
    a.ProgramYolu = program;
    // The script waits for this process to end, so it has to be the old program and not the test
    // that hosts the updater.
    a.Pid = static_cast<long>(eski.processId());
    // The program's end: the old process goes, as the real exit would take it.
    const qint64 eskiPid = eski.processId();
    // The shell replaced itself with sleep through exec, so the PID is still the same and SIGTERM
    // ends the sleep itself.
    a.Cikis = [&cikti, eskiPid] {
        ::kill(static_cast<pid_t>(eskiPid), SIGTERM);
        cikti = true;
    };
    TNuvraMAutoUpdate guncelleyici(std::move(a));

    ASSERT_TRUE(guncelleyici.CheckForUpdates(true));
    ASSERT_TRUE(saat->BekleVeCalistir([&] { return !guncelleyici.IsChecking(); }, 30s));
    ASSERT_TRUE(guncelleyici.UpdateInfo().IsUpdateAvailable);
    ASSERT_TRUE(guncelleyici.DownloadAndInstall());
    ASSERT_TRUE(saat->BekleVeCalistir([&] { return cikti.load(); }, 30s));

    // An ended child keeps its PID until its parent collects it. This call does that, so the PID
    // really disappears for the waiting script.
    EXPECT_TRUE(eski.waitForFinished(30000));
    const QString isaret = programKlasoru + u"/nuvram_yeni_surum_calisti.txt"_s;
    // Written by the new program, so it proves the start as well as the swap; the script's log
    // explains a timeout.
    ASSERT_TRUE(KosulBekle([&] { return QFileInfo::exists(isaret); }, 60s))
        << Oku(guncelleyici.BetikLogYolu()).toStdString();
    EXPECT_EQ(Oku(isaret), "yeni surum calisti: 99.0.0\n");
    EXPECT_TRUE(Oku(program).contains("guncelleme denemesinin yeni surumu"));
    // The backup must equal the old program byte for byte, and the staged copy must be gone
    // because it was moved, not copied.
    EXPECT_EQ(Oku(program + u".backup"_s), kEskiProgram);
    EXPECT_FALSE(QFileInfo::exists(program + u".new"_s));
    // The script removes itself when it is through, so this wait comes before the checks below,
    // which look just once.
    ASSERT_TRUE(KosulBekle([&] { return !QFileInfo::exists(guncelleyici.BetikYolu()); }, 10s));
    EXPECT_FALSE(QFileInfo::exists(guncelleyici.IndirilenDosya()));
    const QString betikLogu = QString::fromUtf8(Oku(guncelleyici.BetikLogYolu()));
    EXPECT_TRUE(betikLogu.contains(u"Waiting for PID "_s + QString::number(eskiPid)));
    EXPECT_TRUE(betikLogu.contains(u"Update completed successfully"_s)) << betikLogu.toStdString();
}

TEST(GuncellemeKurulumu, AFailedSwapRestoresTheOldProgramWhichStillStarts) {
    TGeciciKlasor klasor;
    const QString program = klasor.Yol("prog/Nuvra");
    Yaz(program, kEskiProgram);
    // With the marker already there, the restored program reports its start and exits instead of
    // sleeping for 600 seconds.
    Yaz(klasor.Yol("prog/ilk_calisma"), {}, false);
    const QString betik = klasor.Yol("updates/nuvram_update.sh");
    Yaz(betik, LinuxGuncellemeBetigi().toUtf8());
    const QString log = klasor.Yol("updates/nuvram_update.log");
    // The staged file is missing: moving it into place fails after the program went to the backup.
    QProcess p;
    // The arguments are the program, the staged file, the backup, the download, the log and the
    // PID, then a last value. 999999999 lies above the highest PID Linux gives out, so there is no
    // process to wait for.
    p.start(u"/bin/sh"_s, {betik, program, program + u".new"_s, program + u".backup"_s,
                           klasor.Yol("updates/x"), log, u"999999999"_s, u"1"_s});
    ASSERT_TRUE(p.waitForFinished(30000));
    // A successful restore still counts as a failed update, hence exit code 1.
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(Oku(program), kEskiProgram);
    // The restored program runs apart from the script, so its marker may come after the script has
    // ended.
    ASSERT_TRUE(KosulBekle([&] { return QFileInfo::exists(klasor.Yol("prog/eski_surum_calisti.txt")); }, 20s))
        << Oku(log).toStdString();
    const QString metin = QString::fromUtf8(Oku(log));
    EXPECT_TRUE(metin.contains(u"HATA: yeni dosya yerine konamadi, yedek geri aliniyor"_s))
        << metin.toStdString();
    EXPECT_TRUE(metin.contains(u"Backup restored"_s));
    EXPECT_FALSE(QFileInfo::exists(betik));
}

TEST(GuncellemeKurulumu, TheWindowsScriptAsText) {
    // The paths hold percent signs because a batch file expands them: c%1 has to be written as
    // c%%1, or %1 would become the script's first argument.
    const QString metin = WindowsGuncellemeBetigi(
        u"C:\\Pro%g\\NuvraM.exe"_s, u"C:\\Pro%g\\NuvraM.exe.new"_s, u"C:\\Pro%g\\NuvraM.exe.backup"_s,
        u"C:\\c%1\\NuvraM_2_windows.exe"_s, u"C:\\c%1\\nuvram_update.log"_s, 4242);
    // A byte order mark would become part of the first command and spoil @echo off.
    EXPECT_FALSE(metin.startsWith(QChar(0xFEFF)));
    ASSERT_TRUE(metin.endsWith(u"\r\n"_s));
    // Once every \r\n pair is removed, a \n or \r that is left would be a lone one.
    EXPECT_FALSE(QString(metin).remove(u"\r\n"_s).contains(u'\n'));
    EXPECT_FALSE(QString(metin).remove(u"\r\n"_s).contains(u'\r'));
    // The last line break is cut off first, otherwise split would add an empty entry and give 72
    // instead of 71.
    const QStringList s = metin.chopped(2).split(u"\r\n"_s);
    ASSERT_EQ(s.size(), 71);
    EXPECT_EQ(s[0], u"@echo off"_s);
    EXPECT_EQ(s[2], QString());
    // The indexes count from 0 and are fixed, so a line added to the script shifts all the checks
    // after it.
    EXPECT_EQ(s[4], u"set LOGFILE=C:\\c%%1\\nuvram_update.log"_s);
    EXPECT_EQ(s[5], u"echo [%date% %time%] NuvraM Update Script Started > \"%LOGFILE%\""_s);
    EXPECT_EQ(s[14], u"taskkill /PID 4242 /F >nul 2>&1"_s);
    EXPECT_EQ(s[21],
              u"if exist \"C:\\Pro%%g\\NuvraM.exe.backup\" del /f /q \"C:\\Pro%%g\\NuvraM.exe.backup\""_s);
    // Line order matters from here on: the old program goes to the backup at 26, the new one takes
    // its place at 45, 49 moves the backup back, and the start follows at 60.
    EXPECT_EQ(
        s[26],
        u"if exist \"C:\\Pro%%g\\NuvraM.exe\" move /y \"C:\\Pro%%g\\NuvraM.exe\" \"C:\\Pro%%g\\NuvraM.exe.backup\""_s);
    EXPECT_EQ(s[32], u"    taskkill /IM NuvraM.exe /F >nul 2>&1"_s);
    EXPECT_EQ(s[45], u"move /y \"C:\\Pro%%g\\NuvraM.exe.new\" \"C:\\Pro%%g\\NuvraM.exe\""_s);
    EXPECT_EQ(
        s[49],
        u"    if exist \"C:\\Pro%%g\\NuvraM.exe.backup\" move /y \"C:\\Pro%%g\\NuvraM.exe.backup\" \"C:\\Pro%%g\\NuvraM.exe\""_s);
    EXPECT_EQ(s[60], u"start \"\" \"C:\\Pro%%g\\NuvraM.exe\""_s);
    EXPECT_EQ(s[64],
              u"if exist \"C:\\c%%1\\NuvraM_2_windows.exe\" del /f /q \"C:\\c%%1\\NuvraM_2_windows.exe\""_s);
    // A goto without a label ends the batch run, so cmd does not look for a next line in the file
    // that del has just removed. It therefore has to be the last line.
    EXPECT_EQ(s[70], u"(goto) 2>nul & del \"%~f0\""_s);
}

} // namespace
} // namespace nuvra::test
