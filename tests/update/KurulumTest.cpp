// The install end to end on a copy of a program in a temporary folder: downloaded from the local ecosystem,
// staged, checked (a program of this machine reporting the announced version), handed to nuvram_update.sh,
// which waits for the old process, swaps, starts the new version, waits for it to report its start and
// keeps the backup; a swap that fails, and a new version that does not start, bring the old program back,
// which still starts and is told why. And the Windows script's text.

#include "fixtures/AltSurec.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/SanalZaman.h"
#include "fixtures/YerelEkosistem.h"
#include "update/GuncellemeBaslangici.h"
#include "update/GuncellemeBetikleri.h"
#include "update/uNuvraMAutoUpdate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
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

// A file that cannot be opened reads as empty, so comparisons fail with a plain difference. Where
// empty contents could mislead, the caller checks for them.
QByteArray Oku(const QString& AYol) {
    QFile f(AYol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a file with its folders, by default as a program its owner can run. It is closed before
// the permissions are set, both to write out the buffer and because Linux refuses to execute a
// file that is still open for writing. Data files pass false.
void Yaz(const QString& AYol, const QByteArray& AIcerik, bool ACalisir = true) {
    QDir().mkpath(QFileInfo(AYol).absolutePath());
    QFile f(AYol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(AIcerik);
    f.close();
    if (ACalisir)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(GuncellemeKurulumu, DownloadedSwappedStartedAndTheBackupKept) {
    TGeciciLog log;
    TYerelEkosistem ekosistem({u"--guncelleme-programi"_s, QStringLiteral(NUVRA_YENI_SURUM_DENEME)});
    ASSERT_TRUE(ekosistem.Hazir()) << ekosistem.Hata().toStdString();
    // A folder whose path holds characters a shell would read: the paths travel only as arguments.
    TGeciciKlasor klasor;
    const QString programKlasoru = klasor.Yol("prog %x $(echo y) 'q'");
    const QString program = programKlasoru + u"/Nuvra"_s;
    Yaz(program, kEskiProgram);
    // The old program is really running, so the script has a live process to wait for.
    QProcess eski;
    eski.start(program, {});
    ASSERT_TRUE(eski.waitForStarted(10000));
    // The marker shows that the first run is past its check. Without this wait the process could
    // be ended before leaving it, and a second start would sleep instead of reporting itself. The
    // later exec keeps the PID, so the signal sent below still reaches the sleeping process.
    ASSERT_TRUE(KosulBekle([&] { return QFileInfo::exists(programKlasoru + u"/ilk_calisma"_s); }, 10s));

    // Declared before the updater, so the clock and its queue outlive it.
    SanalZamanKapsami saat;
    // Atomic, so it may be set from another thread while the test polls it.
    std::atomic<bool> cikti{false};
    TGuncelleyiciAyarlari a;
    a.ManifestUrl =
        ekosistem.Url(QString(), u"/x/xkavrel_kavrelltd/web/indir/deneme/yeni/update_manifest.json"_s);
    a.DownloadPath = klasor.Yol("cache %d/updates");
    a.Http.CaDosyasi = ekosistem.CaDosyasi();
    a.ProgramYolu = program;
    // The script is told to wait for the old program, not for the test process, which stays alive.
    a.Pid = static_cast<long>(eski.processId());
    // The program's end: the old process goes, as the real exit would take it.
    const qint64 eskiPid = eski.processId();
    // No BetikBaslat is set in this test, so the updater starts the real script. The flag follows
    // the signal, so the old process has already been told to end when the wait below finishes.
    a.Cikis = [&cikti, eskiPid] {
        ::kill(static_cast<pid_t>(eskiPid), SIGTERM);
        cikti = true;
    };
    TNuvraMAutoUpdate guncelleyici(std::move(a));

    // The check runs in the background; the true result says that it started, and UpdateInfo is
    // read only once IsChecking is false.
    ASSERT_TRUE(guncelleyici.CheckForUpdates(true));
    ASSERT_TRUE(saat->BekleVeCalistir([&] { return !guncelleyici.IsChecking(); }, 30s));
    ASSERT_TRUE(guncelleyici.UpdateInfo().IsUpdateAvailable);
    ASSERT_TRUE(guncelleyici.DownloadAndInstall());
    ASSERT_TRUE(saat->BekleVeCalistir([&] { return cikti.load(); }, 30s));

    // This also collects the ended child. Until its parent does so, a killed process stays as a
    // zombie whose PID still exists, and the script is waiting on that PID.
    EXPECT_TRUE(eski.waitForFinished(30000));
    const QString isaret = programKlasoru + u"/nuvram_yeni_surum_calisti.txt"_s;
    // The script and the new program are separate processes, so this waits in real time; on a
    // timeout the script's log tells how far it got.
    ASSERT_TRUE(KosulBekle([&] { return QFileInfo::exists(isaret); }, 60s))
        << Oku(guncelleyici.BetikLogYolu()).toStdString();
    EXPECT_EQ(Oku(isaret), "yeni surum calisti: 99.0.0\n");
    // After the swap the program is the new file byte for byte, the backup is the old one, and the
    // staged copy is gone because it was moved rather than copied.
    EXPECT_EQ(Oku(program), Oku(QStringLiteral(NUVRA_YENI_SURUM_DENEME)));
    EXPECT_EQ(Oku(program + u".backup"_s), kEskiProgram);
    EXPECT_FALSE(QFileInfo::exists(program + u".new"_s));
    // The marker appears while the script is still at work. Its own file disappears later, so the
    // remaining leftovers and the log are examined after that.
    ASSERT_TRUE(KosulBekle([&] { return !QFileInfo::exists(guncelleyici.BetikYolu()); }, 10s));
    EXPECT_FALSE(QFileInfo::exists(guncelleyici.IndirilenDosya()));
    const QString betikLogu = QString::fromUtf8(Oku(guncelleyici.BetikLogYolu()));
    EXPECT_TRUE(betikLogu.contains(u"Waiting for PID "_s + QString::number(eskiPid)));
    EXPECT_TRUE(betikLogu.contains(u"Update completed successfully"_s)) << betikLogu.toStdString();
    EXPECT_TRUE(betikLogu.contains(u"Start result: version 99.0.0 started"_s)) << betikLogu.toStdString();
    // A successful update must leave no reason for the next start to report.
    EXPECT_FALSE(GeriDonusNedeniAl(klasor.Yol("cache %d/updates")).has_value());
}

// What the checks before the swap refuse: the old program stays untouched (and nothing is staged), the card
// hears why. Each case is a file the manifest names with its right digest, so only the program check can
// stop it.
TEST(GuncellemeKurulumu, WhatIsNotAStartingProgramOfTheAnnouncedVersionIsNeverSwappedIn) {
    TGeciciKlasor klasor;
    const QByteArray yeni = Oku(QStringLiteral(NUVRA_YENI_SURUM_DENEME));
    // Oku gives empty data for a missing file, and the bytes at offset 18 are read from it below.
    ASSERT_FALSE(yeni.isEmpty());
    QByteArray baskaMakine = yeni;
    // e_machine of another architecture.
    const quint16 makine = *reinterpret_cast<const quint16*>(yeni.constData() + 18) == 62 ? 183 : 62;
    // In an ELF header the two bytes at offset 18 name the machine. On x86-64 the value 62 is
    // replaced by 183, which is AArch64; in other builds 62 is written. The rest of the file stays
    // as it was, so the machine is the only thing to object to.
    std::memcpy(baskaMakine.data() + 18, &makine, sizeof makine);
    struct TDurum {
        const char* Ad;
        QByteArray Govde;
        QByteArray SurumYaz; // beside the program: what the stand-in reports
        QString Neden;
    };
    const TDurum durumlar[] = {
        {"a text file",
         "Bu bir program degildir, kurulamaz.\n",
         {},
         u"bir program degil (ELF basligi yok)"_s},
        {"a shell script", "#!/bin/sh\necho 99.0.0\n", {}, u"bir program degil (ELF basligi yok)"_s},
        {"a program of another machine", baskaMakine, {}, u"bu makinenin programi degil"_s},
        {"a program reporting another version", yeni, "98.0.0\n",
         u"program baska bir surum bildiriyor: '98.0.0' (beklenen 99.0.0)"_s},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        TGeciciLog log;
        // The folder carries the case's name, so the cases cannot see each other's files.
        const QString programKlasoru = klasor.Yol(QByteArray("prog ") + d.Ad);
        const QString program = programKlasoru + u"/Nuvra"_s;
        Yaz(program, kEskiProgram);
        // The built program reads its version from this file, so it reports 98.0.0 while the
        // manifest announces 99.0.0. It is data and gets no execute permission.
        if (!d.SurumYaz.isEmpty())
            Yaz(programKlasoru + u"/surum_yaz"_s, d.SurumYaz, false);
        SanalZamanKapsami saat;
        // Worker tasks are held back and run by the loops below on the test's own thread, which
        // makes the order repeatable; they are released again after the second loop.
        saat->IscileriTut(true);
        QStringList hatalar;
        TGuncelleyiciAyarlari a;
        a.ManifestUrl = u"https://nuvra.localhost/m.json"_s;
        a.DownloadPath = programKlasoru + u"/updates"_s;
        a.ProgramYolu = program;
        // Answers the manifest request without a network. The digest is computed from the body of
        // the case, so the digest check passes and the program check decides.
        a.Getir = [&](const QString&, const THttpIlerleme&) -> THttpSonuc {
            THttpYanit y;
            y.Durum = 200;
            y.Govde = R"({"version":"99.0.0","url":"https://nuvra.localhost/N","sha256":")" +
                      QCryptographicHash::hash(d.Govde, QCryptographicHash::Sha256).toHex() + R"("})";
            return y;
        };
        // Writes the body where the updater asked for it, without execute permission, and reports
        // the matching size and digest.
        a.Indir = [&](const TDosyaIndirmeIstegi& AIstek) -> TDosyaIndirmeCevabi {
            Yaz(AIstek.Hedef, d.Govde, false);
            TDosyaIndirmeSonucu s;
            s.Durum = 200;
            s.Bayt = d.Govde.size();
            s.Sha256 = QCryptographicHash::hash(d.Govde, QCryptographicHash::Sha256);
            return s;
        };
        a.BetikBaslat = [](const QString&, const QStringList&) {
            ADD_FAILURE() << "nothing may be handed to the installer";
            return false;
        };
        a.Cikis = [] { ADD_FAILURE() << "the program must not end"; };
        TNuvraMAutoUpdate guncelleyici(std::move(a));
        guncelleyici.SetOnError([&](const QString& AHata) { hatalar << AHata; });
        ASSERT_TRUE(guncelleyici.CheckForUpdates(true));
        // A worker's result may queue a step and a queued step may start a worker, so both are run
        // in turn until a round in which neither had anything to do.
        while (saat->IscileriCalistir() + saat->KuyruguCalistir() > 0) {
        }
        ASSERT_TRUE(guncelleyici.UpdateInfo().IsUpdateAvailable);
        // True although the file will be refused: the call only starts the work, and the refusal
        // arrives through the error callback while the loop runs.
        ASSERT_TRUE(guncelleyici.DownloadAndInstall());
        while (saat->IscileriCalistir() + saat->KuyruguCalistir() > 0) {
        }
        saat->IscileriTut(false);
        ASSERT_FALSE(hatalar.isEmpty());
        EXPECT_TRUE(hatalar.last().startsWith(u"Güncelleme kurulmadı: "_s + d.Neden))
            << hatalar.last().toStdString();
        // The program is compared byte for byte, and neither a staged copy, a backup nor a script
        // may exist: the refusal has to come before the first change to the installation.
        EXPECT_EQ(Oku(program), kEskiProgram);
        EXPECT_FALSE(QFileInfo::exists(program + u".new"_s));
        EXPECT_FALSE(QFileInfo::exists(program + u".backup"_s));
        EXPECT_FALSE(QFileInfo::exists(guncelleyici.BetikYolu()));
        // The log is new for each case, so the count of 1 means that this refusal was logged once.
        EXPECT_EQ(
            log.Satirlar().filter(u"Yeni surum reddedildi, hicbir sey degistirilmedi: "_s + d.Neden).size(),
            1);
    }
}

// After the swap: a new version that ends at once, or that never reports its start, is ended and replaced
// by the old program again, which starts and is told the reason.
TEST(GuncellemeKurulumu, ANewVersionThatDoesNotStartIsRolledBack) {
    struct TDurum {
        const char* Ad;
        bool HemenCik;    // the stand-in ends with code 3
        QByteArray Betik; // else this program, which never reports its start
        QString Neden;
    };
    const TDurum durumlar[] = {
        {"ends at once", true, {}, u"yeni surum baslar baslamaz kapandi (cikis kodu 3)"_s},
        {"never reports its start", false, "#!/bin/sh\nexec sleep 600\n",
         u"yeni surum 2 sn icinde baslamadi"_s},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        TGeciciKlasor klasor;
        const QString program = klasor.Yol("prog/Nuvra");
        Yaz(program, kEskiProgram);
        // With this marker in place the old program takes its second-run branch: when the script
        // starts it again it writes eski_surum_calisti.txt and exits instead of sleeping.
        Yaz(klasor.Yol("prog/ilk_calisma"), {}, false);
        // The file hemen_cik makes the built program end with code 3. The other case stages a
        // shell script directly, which works because the program check belongs to the updater and
        // the script is run here without it.
        if (d.HemenCik) {
            Yaz(program + u".new"_s, Oku(QStringLiteral(NUVRA_YENI_SURUM_DENEME)));
            Yaz(klasor.Yol("prog/hemen_cik"), {}, false);
        } else {
            Yaz(program + u".new"_s, d.Betik);
        }
        const QString betik = klasor.Yol("updates/nuvram_update.sh");
        Yaz(betik, LinuxGuncellemeBetigi().toUtf8());
        const QString log = klasor.Yol("updates/nuvram_update.log");
        QProcess p;
        // The arguments are the script, the program, its staged copy, the backup, the downloaded
        // file, the log and the PID, with the version and the seconds to wait for a start at the
        // end. The PID lies above what Linux hands out, so the script finds no process to wait
        // for. The final 2 is the "2 sn" of the second reason.
        p.start(u"/bin/sh"_s, {betik, program, program + u".new"_s, program + u".backup"_s,
                               klasor.Yol("updates/x"), log, u"999999999"_s, u"1"_s, u"99.0.0"_s, u"2"_s});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_EQ(Oku(program), kEskiProgram);
        // The restored program is started apart from the script, so its marker can appear after
        // the script has ended.
        ASSERT_TRUE(
            KosulBekle([&] { return QFileInfo::exists(klasor.Yol("prog/eski_surum_calisti.txt")); }, 20s))
            << Oku(log).toStdString();
        const QString metin = QString::fromUtf8(Oku(log));
        EXPECT_TRUE(metin.contains(u"Start result: rolled back to the previous program ("_s + d.Neden + u')'))
            << metin.toStdString();
        EXPECT_FALSE(metin.contains(u"Update completed successfully"_s));
        // The program that comes back is told why, once.
        EXPECT_EQ(GeriDonusNedeniAl(klasor.Yol("updates")), std::optional<QString>(d.Neden));
        EXPECT_FALSE(GeriDonusNedeniAl(klasor.Yol("updates")).has_value());
        EXPECT_EQ(GeriDonusMetni(d.Neden), u"Güncelleme başarısız, önceki sürüme dönüldü: "_s + d.Neden);
    }
}

TEST(GuncellemeKurulumu, AFailedSwapRestoresTheOldProgramWhichStillStarts) {
    TGeciciKlasor klasor;
    const QString program = klasor.Yol("prog/Nuvra");
    Yaz(program, kEskiProgram);
    Yaz(klasor.Yol("prog/ilk_calisma"), {}, false);
    const QString betik = klasor.Yol("updates/nuvram_update.sh");
    Yaz(betik, LinuxGuncellemeBetigi().toUtf8());
    const QString log = klasor.Yol("updates/nuvram_update.log");
    // The staged file is missing: moving it into place fails after the program went to the backup.
    QProcess p;
    // The number of seconds to wait for a start is left out; the swap fails before a new version
    // could be started.
    p.start(u"/bin/sh"_s, {betik, program, program + u".new"_s, program + u".backup"_s,
                           klasor.Yol("updates/x"), log, u"999999999"_s, u"1"_s, u"99.0.0"_s});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    // The old program had already been moved to the backup, so equal contents show that the backup
    // was moved back.
    EXPECT_EQ(Oku(program), kEskiProgram);
    ASSERT_TRUE(KosulBekle([&] { return QFileInfo::exists(klasor.Yol("prog/eski_surum_calisti.txt")); }, 20s))
        << Oku(log).toStdString();
    const QString metin = QString::fromUtf8(Oku(log));
    EXPECT_TRUE(metin.contains(u"HATA: yeni dosya yerine konamadi, yedek geri aliniyor"_s))
        << metin.toStdString();
    EXPECT_TRUE(metin.contains(u"Backup restored"_s));
    // The script removes itself on this failure path too.
    EXPECT_FALSE(QFileInfo::exists(betik));
}

TEST(GuncellemeKurulumu, TheWindowsScriptAsText) {
    // The paths hold percent signs because a batch file reads a single one as the start of a
    // variable or parameter: "C:\Pro%g" has to appear as "C:\Pro%%g" in the script. Only the text
    // is examined, so the test needs no Windows.
    const QString metin = WindowsGuncellemeBetigi(
        u"C:\\Pro%g\\NuvraM.exe"_s, u"C:\\Pro%g\\NuvraM.exe.new"_s, u"C:\\Pro%g\\NuvraM.exe.backup"_s,
        u"C:\\c%1\\NuvraM_2_windows.exe"_s, u"C:\\c%1\\nuvram_update.log"_s, 4242);
    // A byte order mark would become part of the first command and break "@echo off".
    EXPECT_FALSE(metin.startsWith(QChar(0xFEFF)));
    ASSERT_TRUE(metin.endsWith(u"\r\n"_s));
    // Once the CRLF pairs are removed, any line feed or carriage return still present would be a
    // lone one.
    EXPECT_FALSE(QString(metin).remove(u"\r\n"_s).contains(u'\n'));
    EXPECT_FALSE(QString(metin).remove(u"\r\n"_s).contains(u'\r'));
    // The final line end is cut off first; otherwise split would add an empty entry and give 72
    // instead of 71. The expectations below use fixed positions, so a line added to the script
    // shifts those after it.
    const QStringList s = metin.chopped(2).split(u"\r\n"_s);
    ASSERT_EQ(s.size(), 71);
    EXPECT_EQ(s[0], u"@echo off"_s);
    EXPECT_EQ(s[2], QString());
    EXPECT_EQ(s[4], u"set LOGFILE=C:\\c%%1\\nuvram_update.log"_s);
    // The single ">" starts the log afresh. The percent signs around date, time and LOGFILE stay
    // single, because these are variables meant to be expanded when the script runs.
    EXPECT_EQ(s[5], u"echo [%date% %time%] NuvraM Update Script Started > \"%LOGFILE%\""_s);
    EXPECT_EQ(s[14], u"taskkill /PID 4242 /F >nul 2>&1"_s);
    // The previous backup is deleted before the current program is moved to that name.
    EXPECT_EQ(s[21],
              u"if exist \"C:\\Pro%%g\\NuvraM.exe.backup\" del /f /q \"C:\\Pro%%g\\NuvraM.exe.backup\""_s);
    EXPECT_EQ(
        s[26],
        u"if exist \"C:\\Pro%%g\\NuvraM.exe\" move /y \"C:\\Pro%%g\\NuvraM.exe\" \"C:\\Pro%%g\\NuvraM.exe.backup\""_s);
    EXPECT_EQ(s[32], u"    taskkill /IM NuvraM.exe /F >nul 2>&1"_s);
    EXPECT_EQ(s[45], u"move /y \"C:\\Pro%%g\\NuvraM.exe.new\" \"C:\\Pro%%g\\NuvraM.exe\""_s);
    // The restore is indented because it belongs to the branch for a failed move, and it asks for
    // the backup first since there may be none.
    EXPECT_EQ(
        s[49],
        u"    if exist \"C:\\Pro%%g\\NuvraM.exe.backup\" move /y \"C:\\Pro%%g\\NuvraM.exe.backup\" \"C:\\Pro%%g\\NuvraM.exe\""_s);
    EXPECT_EQ(s[60], u"start \"\" \"C:\\Pro%%g\\NuvraM.exe\""_s);
    EXPECT_EQ(s[64],
              u"if exist \"C:\\c%%1\\NuvraM_2_windows.exe\" del /f /q \"C:\\c%%1\\NuvraM_2_windows.exe\""_s);
    // The bare goto ends the batch context, so cmd does not look for further lines in the file
    // that the del then removes.
    EXPECT_EQ(s[70], u"(goto) 2>nul & del \"%~f0\""_s);
}

} // namespace
} // namespace nuvra::test
