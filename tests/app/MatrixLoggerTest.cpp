/*
 * Runs the static TMatrixLogger against a log file in a temporary folder and checks what lands on
 * disk: which lines are written, which are dropped, and where the file is placed, rotated or
 * refused. The log is opened by the first line that is really written, so a test must put old
 * files, folders and settings in place before that line. A second run inside one test is made by
 * YenidenBaslat, then any size limit, then KonumAyarla, then a logging call. Results are read back
 * as message bodies through Govde, as whole lines through LogSatirlari, or as raw bytes.
 * MatrixLogSatiri and MatrixFormat are plain functions and are tested without the fixture.
 */
#include "app/uMatrixLogger.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/SanalZaman.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace nuvra;
using nuvra::test::LogSatirlari;
using nuvra::test::TGeciciKlasor;

namespace {

class MatrixLoggerTest : public ::testing::Test {
protected:
    QString LogYolu() const { return FLog.Dosya(); }
    // The messages without their time stamp and without the start lines: after a lone Info("a")
    // the list is just "INFO - a". Tests that care about the start lines read the file with
    // LogSatirlari instead.
    QStringList Govde() const { return FLog.Govde(); }

    nuvra::test::TGeciciLog FLog;
    // Refers into FLog, so it must stay declared after it: members are initialised in order of
    // declaration.
    const TGeciciKlasor& FKlasor = FLog.Klasor();
};

TEST_F(MatrixLoggerTest, NewRunReplacesOldFileAndStartsWithBomAndStartLines) {
    // Both old files must exist before the first Info, because that call opens the log and moves
    // Nuvra.log to Nuvra.log.1, replacing the older one.
    FKlasor.Yaz("prog/logs/Nuvra.log", "eski calisma\r\n");
    FKlasor.Yaz("prog/logs/Nuvra.log.1", "daha eski calisma\r\n");
    TMatrixLogger::Info(QStringLiteral("ilk"));
    const QByteArray ham = nuvra::test::DosyaOku(LogYolu());
    // The three bytes are the UTF-8 byte-order mark; the bracket right after it opens the first
    // line's time field, so nothing may come between them.
    ASSERT_TRUE(ham.startsWith("\xEF\xBB\xBF["));
    EXPECT_FALSE(ham.contains("eski calisma"));
    // The previous run's file is kept (it tells why a restarted run started), the one before it is gone.
    EXPECT_EQ(nuvra::test::DosyaOku(LogYolu() + ".1"), QByteArray("eski calisma\r\n"));
    const QStringList s = LogSatirlari(LogYolu());
    // Three start lines (initialised, log file, executable) and then the message itself.
    ASSERT_EQ(s.size(), 4);
    EXPECT_TRUE(s[0].endsWith(QStringLiteral("] INFO - Matrix Logger initialized")));
    EXPECT_TRUE(s[1].endsWith(QStringLiteral("INFO - Log file: ") + LogYolu()));
    // The program file of this fixture does not exist: its time cannot be read.
    EXPECT_TRUE(s[2].endsWith(QStringLiteral("INFO - Executable: ") + FKlasor.Yol("prog/Nuvra") +
                              " (mtime=unknown)"));
    EXPECT_TRUE(s[3].endsWith(QStringLiteral("INFO - ilk")));
    EXPECT_EQ(TMatrixLogger::LogDosyasi(), LogYolu());
}

TEST(MatrixLogSatiri, TimeFieldHasNoLeadingZerosNoDateNoFraction) {
    struct Durum {
        QTime Zaman;
        TMatrixLogLevel Seviye;
        const char* Beklenen;
    };
    // Hour, minute and second are printed as bare numbers, so 9:05:03 gives "[9:5.3]". The 999 ms
    // case shows that the fraction is cut and not rounded: 23:59:59.999 stays 59.59.
    const Durum durumlar[] = {
        {QTime(0, 0, 0), TMatrixLogLevel::mllInfo, "[0:0.0] INFO - x"},
        {QTime(23, 59, 59, 999), TMatrixLogLevel::mllWarning, "[23:59.59] WARN - x"},
        {QTime(9, 5, 3), TMatrixLogLevel::mllTrace, "[9:5.3] TRACE - x"},
        {QTime(12, 0, 7), TMatrixLogLevel::mllException, "[12:0.7] EXCEPT - x"},
    };
    for (const Durum& d : durumlar) {
        // The date is fixed only because the entry needs one; the expected texts hold no trace of
        // it.
        const TMatrixLogEntry e{QDateTime(QDate(2026, 1, 2), d.Zaman), d.Seviye, QStringLiteral("x")};
        EXPECT_EQ(MatrixLogSatiri(e), QString::fromUtf8(d.Beklenen));
    }
}

// Error with plain text gets the long prefix, Error with a format argument the short one, and
// exceptions get none but are written with their type name. Nine calls give ten entries, since
// EIzliHata adds its stack trace as an entry of its own.
TEST_F(MatrixLoggerTest, LevelsAndErrorPrefixes) {
    TMatrixLogger::Error(QStringLiteral("x"));
    TMatrixLogger::Error(QStringLiteral("kod %d"), {7});
    TMatrixLogger::Warning(QStringLiteral("w"));
    TMatrixLogger::LogError(QStringLiteral("y"));
    TMatrixLogger::Error(std::runtime_error("patladi"));
    // The bare line feed in the trace stays inside one entry, so Govde must not split lines at a
    // lone "\n".
    TMatrixLogger::Error(EIzliHata(QStringLiteral("izli"), QStringLiteral("a\nb")));
    TMatrixLogger::LogSync(QStringLiteral("op"));
    TMatrixLogger::LogSync(QStringLiteral("op"), QStringLiteral("ayrinti"));
    TMatrixLogger::LogRoom(QStringLiteral("!oda"), QStringLiteral("katil"));
    EXPECT_EQ(Govde(), QStringList({
                           QStringLiteral("ERROR - ❌❌❌❌❌❌ ❌❌❌ x"),
                           QStringLiteral("ERROR - ❌❌❌❌❌❌ kod 7"),
                           QStringLiteral("WARN - w"),
                           QStringLiteral("ERROR - ❌❌❌❌❌❌ ❌❌❌ y"),
                           QStringLiteral("EXCEPT - std::runtime_error: patladi"),
                           QStringLiteral("EXCEPT - nuvra::EIzliHata: izli"),
                           QStringLiteral("EXCEPT - StackTrace: a\nb"),
                           QStringLiteral("INFO - [SYNC] op"),
                           QStringLiteral("INFO - [SYNC] op - ayrinti"),
                           QStringLiteral("INFO - [ROOM] !oda - katil"),
                       }));
}

TEST_F(MatrixLoggerTest, InactiveLogStillWritesWarningsErrorsAndExceptions) {
    // Written while the log is still active, so the file is already open when SetActive(false)
    // follows.
    TMatrixLogger::Info(QStringLiteral("acik"));
    TMatrixLogger::SetActive(false);
    TMatrixLogger::Info(QStringLiteral("i"));
    TMatrixLogger::Debug(QStringLiteral("d"));
    TMatrixLogger::Trace(QStringLiteral("t"));
    // Status 200 makes this a debug line, so it is dropped with the three above; a status of 400
    // or more would be a warning or an error and would get through.
    TMatrixLogger::LogAPI(QStringLiteral("GET"), QStringLiteral("/a"), 200);
    TMatrixLogger::Warning(QStringLiteral("w"));
    TMatrixLogger::Error(QStringLiteral("e"));
    TMatrixLogger::Error(std::logic_error("x"));
    TMatrixLogger::SetActive(true);
    EXPECT_EQ(Govde(), QStringList({QStringLiteral("INFO - acik"), QStringLiteral("WARN - w"),
                                    QStringLiteral("ERROR - ❌❌❌❌❌❌ ❌❌❌ e"),
                                    QStringLiteral("EXCEPT - std::logic_error: x")}));
}

TEST_F(MatrixLoggerTest, InactiveFromTheStartDefersInitialisationToTheFirstWarning) {
    TMatrixLogger::SetActive(false);
    TMatrixLogger::Info(QStringLiteral("kayip"));
    EXPECT_FALSE(QFile::exists(LogYolu()));
    TMatrixLogger::Warning(QStringLiteral("w"));
    // The start lines are information lines: an inactive log leaves them out too.
    EXPECT_EQ(LogSatirlari(LogYolu()).size(), 1);
}

TEST_F(MatrixLoggerTest, LogApiLevelsByStatus) {
    struct Durum {
        int Kod;
        const char* Beklenen;
    };
    // The cases sit on the borders: 399 is still debug, 400 is the first warning and 500 is an
    // error with the short prefix. A status of 0 or below counts as no status, so the " -> " part
    // is left out.
    const Durum durumlar[] = {
        {0, "DEBUG - [API] GET /x"},
        {-1, "DEBUG - [API] GET /x"},
        {200, "DEBUG - [API] GET /x -> 200"},
        {399, "DEBUG - [API] GET /x -> 399"},
        {400, "WARN - [API] GET /x -> 400"},
        {404, "WARN - [API] GET /x -> 404"},
        {500, "ERROR - ❌❌❌❌❌❌ [API] GET /x -> 500"},
    };
    QStringList beklenen;
    for (const Durum& d : durumlar) {
        TMatrixLogger::LogAPI(QStringLiteral("GET"), QStringLiteral("/x"), d.Kod);
        beklenen << QString::fromUtf8(d.Beklenen);
    }
    EXPECT_EQ(Govde(), beklenen);
}

// The third argument is the message text; a fixed marker stands in its place in the line. The raw
// file is searched as well, so the text can't have slipped into any other line.
TEST_F(MatrixLoggerTest, LogMessageNeverWritesTheContent) {
    TMatrixLogger::LogMessage(QStringLiteral("!oda:s"), QStringLiteral("@ali:s"),
                              QStringLiteral("GIZLI-ICERIK"), QStringLiteral("yeni"));
    const QStringList g = Govde();
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0],
              QStringLiteral(
                  "INFO - [MSG] ARoomId= !oda:s | Asender=@ali:s: [CONTENT_LOGGED_DISABLED] BİLGİ=yeni"));
    EXPECT_FALSE(nuvra::test::DosyaOku(LogYolu()).contains("GIZLI-ICERIK"));
}

TEST_F(MatrixLoggerTest, ConcurrentThreadsNeverInterleaveCharacters) {
    // Opens the log before the threads start, so they contend over writing lines and not over the
    // first opening.
    TMatrixLogger::Info(QStringLiteral("basla"));
    constexpr int kIsParcacigi = 8;
    constexpr int kSatir = 300;
    std::vector<std::thread> isler;
    for (int t = 0; t < kIsParcacigi; ++t) {
        isler.emplace_back([t]() {
            // Long lines make a torn write visible.
            const QString govde = QString(200, QChar('a' + t));
            for (int i = 0; i < kSatir; ++i)
                TMatrixLogger::Info(QStringLiteral("T%1-%2 ").arg(t).arg(i) + govde);
        });
    }
    for (auto& i : isler)
        i.join();
    // Drops "basla", leaving the 8 * 300 = 2400 lines of the threads.
    const QStringList g = Govde().mid(1);
    ASSERT_EQ(g.size(), kIsParcacigi * kSatir);
    // One letter followed by 199 repeats of that same letter makes exactly the 200 written, so a
    // character from another thread, or a missing one, breaks the match.
    const QRegularExpression kalip(QStringLiteral(R"(^INFO - T(\d)-\d+ ([a-h])\2{199}$)"));
    for (const QString& s : g) {
        const auto m = kalip.match(s);
        ASSERT_TRUE(m.hasMatch()) << s.toStdString();
        // Ties the number in the line to its filler: thread 2 must have written the letter c. This
        // catches a line whose head and tail come from different threads.
        EXPECT_EQ(QChar('a' + m.captured(1).toInt()), m.captured(2)[0]);
    }
}

TEST_F(MatrixLoggerTest, FileHeldByAnotherWriterLosesLinesButNeverBlocksOrThrows) {
    TMatrixLogger::Info(QStringLiteral("once"));
    // flock locks belong to the open file description, so this separate open conflicts with the
    // logger's own lock although both are in one process.
    const int fd = ::open(LogYolu().toLocal8Bit().constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_NO_THROW(TMatrixLogger::Info(QStringLiteral("kilitliyken")));
    EXPECT_NO_THROW(TMatrixLogger::Error(QStringLiteral("kilitliyken hata")));
    ::flock(fd, LOCK_UN);
    ::close(fd);
    TMatrixLogger::Info(QStringLiteral("sonra"));
    // The two lines logged under the lock are lost for good, not queued, and the logger works
    // again once the lock is released.
    EXPECT_EQ(Govde(), QStringList({QStringLiteral("INFO - once"), QStringLiteral("INFO - sonra")}));
}

// Permission bits of the path itself; lstat does not follow a link. A failed call returns 07777,
// which matches neither 0600 nor 0700, so a missing file fails the comparison.
mode_t Kip(const QString& AYol) {
    struct stat st {};
    return ::lstat(AYol.toLocal8Bit().constData(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

TEST_F(MatrixLoggerTest, FallsBackToProgramFolderThenAPrivateFolderOfTheUserNeverASharedOne) {
    // The application's log folder is missing: "logs" beside the program is created and used, privately.
    TMatrixLogger::YenidenBaslat();
    TMatrixLogger::KonumAyarla(FKlasor.Yol("yok/logs"), FKlasor.Yol("prog2/Nuvra"));
    // The program's folder only has to exist by the first logged line; its "logs" folder is left
    // for the logger to make.
    QDir().mkpath(FKlasor.Yol("prog2"));
    TMatrixLogger::Info(QStringLiteral("a"));
    EXPECT_EQ(TMatrixLogger::LogDosyasi(), FKlasor.Yol("prog2/logs/Nuvra.log"));
    EXPECT_EQ(Kip(FKlasor.Yol("prog2/logs")), 0700u);
    EXPECT_EQ(Kip(FKlasor.Yol("prog2/logs/Nuvra.log")), 0600u);

    // Neither can be created (a file stands where the folder would be): "logs" in the user's private
    // runtime folder, here the one made in the temporary folder, not the temporary folder itself.
    TMatrixLogger::YenidenBaslat();
    // A plain file used as a path component makes creating anything below it fail, even for root,
    // which permission bits alone would not ensure.
    FKlasor.Yaz("dosya", "engel");
    const nuvra::test::TOrtamKoru koru({"TMPDIR", "XDG_RUNTIME_DIR"});
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", FKlasor.Yol("gecici").toLocal8Bit());
    QDir().mkpath(FKlasor.Yol("gecici"));
    TMatrixLogger::KonumAyarla(FKlasor.Yol("dosya/logs"), FKlasor.Yol("dosya/Nuvra"));
    TMatrixLogger::Info(QStringLiteral("b"));
    // The folder name carries the effective user id: for user 1000 it is "gecici/nuvra-1000".
    const QString ozel = FKlasor.Yol("gecici/nuvra-") + QString::number(::geteuid());
    const QString dosya = TMatrixLogger::LogDosyasi();
    TMatrixLogger::Info(QStringLiteral("c"));
    EXPECT_EQ(dosya, ozel + "/logs/Nuvra.log");
    EXPECT_TRUE(LogSatirlari(dosya).last().endsWith(QStringLiteral("INFO - c")));
    EXPECT_EQ(Kip(ozel + "/logs"), 0700u);
    EXPECT_EQ(Kip(dosya), 0600u);
    EXPECT_FALSE(QFileInfo::exists(FKlasor.Yol("gecici/Nuvra.log")));

    // That folder planted by someone else (here: open to everyone): no log at all rather than a shared one.
    TMatrixLogger::YenidenBaslat();
    QDir(ozel).removeRecursively();
    QDir().mkpath(ozel);
    // mkpath's mode is narrowed by the umask, so the open mode has to be set explicitly.
    ASSERT_EQ(::chmod(ozel.toLocal8Bit().constData(), 0777), 0);
    TMatrixLogger::KonumAyarla(FKlasor.Yol("dosya/logs"), FKlasor.Yol("dosya/Nuvra"));
    TMatrixLogger::Warning(QStringLiteral("d"));
    EXPECT_EQ(TMatrixLogger::LogDosyasi(), QString());
    // The refused folder stays empty: not even a "logs" folder was made in it before it was turned
    // down.
    EXPECT_EQ(QDir(ozel).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// A file put at the log's path during the run, a link to another file or a file of another user, is never
// written to: the line is lost, the other file stays as it was. A file of the user's open to others is
// narrowed to 0600.
TEST_F(MatrixLoggerTest, APlantedFileAtTheLogPathIsNeverWrittenTo) {
    // Opens the log normally first, so the files below appear in the middle of a run.
    TMatrixLogger::Info(QStringLiteral("once"));
    const QString kurban = FKlasor.Yaz("kurban", "dokunulmaz\n");
    struct TDurum {
        const char* Ad;
        std::function<void()> Yerlestir;
        bool Yazilir;
    };
    const TDurum durumlar[] = {
        {"link", [&] { ASSERT_TRUE(QFile::link(kurban, LogYolu())); }, false},
        {"baskasinin dosyasi",
         [&] {
             FKlasor.Yaz("prog/logs/Nuvra.log", "baskasinin\n");
             if (::geteuid() != 0 || ::chown(LogYolu().toLocal8Bit().constData(), 12345, 12345) != 0)
                 GTEST_SKIP() << "only root can give a file to another user";
         },
         false},
        {"herkese acik kendi dosyasi",
         [&] {
             FKlasor.Yaz("prog/logs/Nuvra.log", "");
             ::chmod(LogYolu().toLocal8Bit().constData(), 0666);
         },
         true},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        // Frees the name for the next case. Where the last case left a link, only the link goes
        // and its target stays.
        QFile::remove(LogYolu());
        d.Yerlestir();
        if (testing::Test::IsSkipped())
            continue;
        // Read before the warning, so a refused write can be shown to have left the content
        // exactly as it was.
        const QByteArray once = nuvra::test::DosyaOku(LogYolu());
        TMatrixLogger::Warning(QStringLiteral("sonra"));
        const QByteArray sonra = nuvra::test::DosyaOku(LogYolu());
        EXPECT_EQ(sonra.contains("sonra"), d.Yazilir);
        if (!d.Yazilir)
            EXPECT_EQ(sonra, once);
        else
            EXPECT_EQ(Kip(LogYolu()), 0600u);
    }
    EXPECT_EQ(nuvra::test::DosyaOku(kurban), QByteArray("dokunulmaz\n"));
}

// Past its size limit the run's file moves to "<name>.log.0" and a new one starts with its byte-order mark;
// no line is lost on the way and neither file grows far past the limit. The next run starts afresh.
TEST_F(MatrixLoggerTest, TheSizeLimitRotatesTheFileDuringTheRun) {
    TMatrixLogger::YenidenBaslat();
    TMatrixLogger::BoyutSiniriAyarla(4096);
    TMatrixLogger::KonumAyarla(FKlasor.Yol("prog/logs"), FLog.ProgramDosyasi());
    // With time, level and number a line takes about 110 bytes, so 4096 bytes hold fewer than 40
    // lines and the 200 lines rotate the file several times.
    const QString satir(90, u'x');
    for (int i = 0; i < 200; ++i)
        TMatrixLogger::Info(satir + QString::number(i));
    const QString eski = LogYolu() + ".0";
    ASSERT_TRUE(QFileInfo::exists(eski));
    for (const QString& f : {eski, LogYolu()}) {
        EXPECT_LE(QFileInfo(f).size(), 4096);
        EXPECT_TRUE(nuvra::test::DosyaOku(f).startsWith("\xEF\xBB\xBF[")) << f.toStdString();
        EXPECT_EQ(Kip(f), 0600u);
    }
    // The newest lines, in order, across the two files.
    QStringList hepsi = nuvra::test::ZamansizSatirlar(eski) + nuvra::test::ZamansizSatirlar(LogYolu());
    // Leaves out lines that do not come from the loop, such as the start lines.
    hepsi = hepsi.filter(satir);
    // More than a single file can hold, so the lines must come from both files.
    ASSERT_GE(hepsi.size(), 40);
    // The lines kept must be the last ones without a gap: with 56 left, the first is number 200 -
    // 56 = 144 and the last is 199.
    for (qsizetype i = 0; i < hepsi.size(); ++i)
        EXPECT_EQ(hepsi[i], QStringLiteral("INFO - ") + satir + QString::number(200 - hepsi.size() + i));

    TMatrixLogger::YenidenBaslat();
    TMatrixLogger::KonumAyarla(FKlasor.Yol("prog/logs"), FLog.ProgramDosyasi());
    TMatrixLogger::Info(QStringLiteral("yeni calisma"));
    // The ".0" file belongs to one run only; the next run removes it and keeps the last file of
    // the old run as ".1".
    EXPECT_FALSE(QFileInfo::exists(eski));
    EXPECT_TRUE(nuvra::test::DosyaOku(LogYolu() + ".1").contains("199"));
}

// A flood of one refusal (10,000 in no time) writes its first line and, a second later, one summary; a
// different source is not held back by it; after the quiet second the next line is written again.
TEST_F(MatrixLoggerTest, RepeatedRefusalsAreSummarisedAtMostOnceASecond) {
    // The seconds below are virtual: time moves only by Ilerlet, so the limits can be checked to
    // the millisecond.
    nuvra::test::SanalZamanKapsami saat;
    const QString a = QStringLiteral("[OT137s-KOPRU-KAYNAK] reddedildi: https://a.localhost");
    // The first argument is the key that repeats are counted under, the second the text. Number 0
    // is written and the other 9999 are only counted.
    for (int i = 0; i < 10000; ++i)
        TMatrixLogger::TekrarliUyari(a, a + QStringLiteral(" #") + QString::number(i));
    TMatrixLogger::TekrarliUyari(QStringLiteral("b"), QStringLiteral("b #0"));
    EXPECT_EQ(Govde(), (QStringList{QStringLiteral("WARN - ") + a + " #0", QStringLiteral("WARN - b #0")}));
    saat->Ilerlet(999);
    EXPECT_EQ(Govde().size(), 2);
    // Completes the 1000 ms; the summary appears through the passing of time alone, without
    // another call.
    saat->Ilerlet(1);
    EXPECT_EQ(Govde().last(), QStringLiteral("WARN - ") + a + QStringLiteral(" ... 9999 kez daha"));
    // Within the second after the summary: held back again, told a second later.
    TMatrixLogger::TekrarliUyari(a, a + QStringLiteral(" #x"));
    saat->Ilerlet(1000);
    EXPECT_EQ(Govde().last(), QStringLiteral("WARN - ") + a + QStringLiteral(" ... 1 kez daha"));
    saat->Ilerlet(5000);
    TMatrixLogger::TekrarliUyari(a, a + QStringLiteral(" #y"));
    EXPECT_EQ(Govde().last(), QStringLiteral("WARN - ") + a + QStringLiteral(" #y"));
    // "#0" of both sources, the two summaries and "#y": the quiet five seconds added no empty
    // summary.
    EXPECT_EQ(Govde().size(), 5);
    EXPECT_LT(QFileInfo(LogYolu()).size(), 2000);
}

TEST_F(MatrixLoggerTest, AfterFinalizeNothingIsWritten) {
    TMatrixLogger::Info(QStringLiteral("a"));
    TMatrixLogger::Finalize();
    // Even an error, which an inactive log would still write, is dropped after Finalize.
    TMatrixLogger::Error(QStringLiteral("b"));
    EXPECT_EQ(Govde(), QStringList({QStringLiteral("INFO - a")}));
}

TEST(MatrixFormat, DelphiStylePlaceholders) {
    struct Durum {
        const char* Bicim;
        std::initializer_list<TFormatArg> Args;
        const char* Beklenen;
    };
    // A width pads with spaces, on the right with a minus sign, while a precision on %x pads with
    // zeros: 10 becomes 000a. 1.005 gives "1.00" because the nearest double lies just below it. A
    // placeholder without an argument, an unknown letter and a lone percent sign at the end stay
    // in the text as they are.
    const Durum durumlar[] = {
        {"[API] %s %s", {"GET", "/x"}, "[API] GET /x"},
        {" -> %d", {404}, " -> 404"},
        {"BİLGİ=%S", {"yeni"}, "BİLGİ=yeni"},
        {"%x|%X|%.4x", {255, 255, 10}, "ff|FF|000a"},
        {"[%5d][%-4s]", {42, "ab"}, "[   42][ab  ]"},
        {"%u %s", {4294967295u, 3}, "4294967295 3"},
        {"%.2f", {1.005}, "1.00"},
        {"100%% %s", {"tamam"}, "100% tamam"},
        {"eksik %s %d", {"bir"}, "eksik bir %d"},
        {"bilinmeyen %q", {1}, "bilinmeyen %q"},
        {"sonda %", {1}, "sonda %"},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(MatrixFormat(QString::fromUtf8(d.Bicim), d.Args), QString::fromUtf8(d.Beklenen)) << d.Bicim;
}

} // namespace
