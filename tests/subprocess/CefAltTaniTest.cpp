// The diagnostic log of nuvra_cef_alt: its file, its line format, appending, silent failure, and the
// process type read from the command line.
#include "fixtures/GeciciKlasor.h"
#include "fixtures/OrtamKoru.h"
#include "subprocess/nuvra_cef_alt_tani.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace nuvra::altsurec;
using nuvra::test::TGeciciKlasor;
using nuvra::test::TOrtamKoru;

namespace {

// The arguments are hour, minute, second, millisecond, process id and text. Time parts are
// zero-padded to two digits and milliseconds to three, so 9, 5, 3, 7 becomes 09:05:03.007, while
// the pid is written unpadded.
TEST(CefAltTani, LinesCarryTimeProcessAndMessage) {
    EXPECT_EQ(TaniSatiri(9, 5, 3, 7, 4242, "nuvra_cef_alt basladi tur=zygote"),
              "09:05:03.007 pid=4242 nuvra_cef_alt basladi tur=zygote\r\n");
    // An empty message still leaves the space after the pid and the CRLF, so the line keeps its
    // shape.
    EXPECT_EQ(TaniSatiri(23, 59, 59, 999, 1, ""), "23:59:59.999 pid=1 \r\n");
}

// Permission bits of AYol itself: lstat does not follow a link, and the mask drops the file type
// bits. A path that cannot be read gives 0, which can match neither 0700 nor 0600 in the checks
// below.
mode_t Kip(const QString& AYol) {
    struct stat bilgi {};
    return ::lstat(QFile::encodeName(AYol).constData(), &bilgi) == 0 ? bilgi.st_mode & 07777 : 0;
}

// A runtime folder of the test's own, 0700 (or AKip).
QString CalismaKlasoru(const TGeciciKlasor& AK, const QString& AAd, mode_t AKip = 0700) {
    const QString yol = AK.Yol(AAd);
    // mkpath creates the folder under the process's umask, so the mode is set by the chmod that
    // follows instead of being left to the environment.
    QDir().mkpath(yol);
    ::chmod(QFile::encodeName(yol).constData(), AKip);
    return yol;
}

// Each row sets only XDG_RUNTIME_DIR and asks for the path; TMPDIR stays the same, so every
// rejected runtime folder must lead to the one fallback path.
TEST(CefAltTani, TheFileLivesInTheRuntimeFolderWhenItIsPrivateElseInAPrivateFolderOfTheTemporaryOne) {
    TGeciciKlasor k;
    TOrtamKoru koru({"TMPDIR", "XDG_RUNTIME_DIR"});
    qputenv("TMPDIR", k.Yol("tmp/").toUtf8());
    // The fallback folder carries the effective user id, so uid 1000 gets nuvra-1000 and users
    // sharing a temporary folder do not collide.
    const QString gecici = k.Yol("tmp/nuvra-") + QString::number(::geteuid()) + "/nuvra_cef_alt_tani.txt";
    const QString ozel = CalismaKlasoru(k, "run");
    const QString acik = CalismaKlasoru(k, "acik", 0755);
    QFile::link(ozel, k.Yol("bag"));
    const struct {
        const char* Ad;
        // nullopt removes the variable, while an empty QString sets it to an empty value. Both
        // must end in the fallback.
        std::optional<QString> Calisma;
        QString Beklenen;
    } durumlar[] = {
        {"private runtime folder", ozel, ozel + "/nuvra_cef_alt_tani.txt"},
        {"with a trailing slash", ozel + "/", ozel + "/nuvra_cef_alt_tani.txt"},
        {"no runtime folder", std::nullopt, gecici},
        {"empty", QString(), gecici},
        {"open to others", acik, gecici},
        {"missing", k.Yol("yok"), gecici},
        {"a link", k.Yol("bag"), gecici},
    };
    for (const auto& d : durumlar) {
        if (d.Calisma)
            qputenv("XDG_RUNTIME_DIR", d.Calisma->toUtf8());
        else
            qunsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(QString::fromStdString(TaniDosyasi()), d.Beklenen) << d.Ad;
    }
    // With neither variable set the base is /tmp, under the same per-user folder name.
    qunsetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(TaniDosyasi(), "/tmp/nuvra-" + std::to_string(::geteuid()) + "/nuvra_cef_alt_tani.txt");
}

TEST(CefAltTani, TheFileIsTheUsersAloneAndALinkInItsPlaceIsNotFollowed) {
    TGeciciKlasor k;
    TOrtamKoru koru({"TMPDIR", "XDG_RUNTIME_DIR"});
    qputenv("TMPDIR", k.Yol("tmp").toUtf8());
    // Only the temporary folder itself is made here. The private folder inside it is left to
    // TaniYaz, so the 0700 checked below is the mode TaniYaz gives it.
    QDir().mkpath(k.Yol("tmp"));
    qunsetenv("XDG_RUNTIME_DIR");

    // The temporary folder's private folder is made 0700, the file 0600.
    TaniYaz("bir");
    const QString klasor = k.Yol("tmp/nuvra-") + QString::number(::geteuid());
    EXPECT_EQ(Kip(klasor), mode_t(0700));
    EXPECT_EQ(Kip(klasor + "/nuvra_cef_alt_tani.txt"), mode_t(0600));
    EXPECT_EQ(nuvra::test::LogSatirlari(klasor + "/nuvra_cef_alt_tani.txt").size(), 1);

    // A folder of that name that others may enter is not used.
    QFile::remove(klasor + "/nuvra_cef_alt_tani.txt");
    ::chmod(QFile::encodeName(klasor).constData(), 0755);
    // The folder now has mode 0755, so this line is dropped: the file removed just before must not
    // come back.
    TaniYaz("iki");
    EXPECT_FALSE(QFileInfo::exists(klasor + "/nuvra_cef_alt_tani.txt"));

    // In the runtime folder: an older file open to others becomes 0600; a link in the file's place is not
    // followed, its target stays as it was.
    const QString calisma = CalismaKlasoru(k, "run");
    // The variable changes after earlier writes in the same process, so the path has to be worked
    // out again for each line and not kept from the first one.
    qputenv("XDG_RUNTIME_DIR", calisma.toUtf8());
    const QString dosya = k.Yaz("run/nuvra_cef_alt_tani.txt", "eski\r\n");
    ::chmod(QFile::encodeName(dosya).constData(), 0644);
    TaniYaz("uc");
    EXPECT_EQ(Kip(dosya), mode_t(0600));
    // Two lines are the old "eski" and the new "uc": tightening the mode must keep the content and
    // append to it, not start a new file.
    EXPECT_EQ(nuvra::test::LogSatirlari(dosya).size(), 2);
    // QFile::link does not replace an existing name, so the regular file has to go before the link
    // can take its place.
    QFile::remove(dosya);
    const QString hedef = k.Yaz("hedef.txt", "dokunulmaz");
    ASSERT_TRUE(QFile::link(hedef, dosya));
    TaniYaz("dort");
    EXPECT_EQ(nuvra::test::DosyaOku(hedef), QByteArray("dokunulmaz"));
    // The link must also survive; replacing it with a regular file would leave the target
    // untouched but fail here.
    EXPECT_TRUE(QFileInfo(dosya).isSymLink());
}

TEST(CefAltTani, LinesAreAppendedInLocalTimeAndFailuresAreSilent) {
    TGeciciKlasor k;
    TOrtamKoru koru({"TMPDIR", "XDG_RUNTIME_DIR"});
    qputenv("XDG_RUNTIME_DIR", CalismaKlasoru(k, "run").toUtf8());
    k.Yaz("run/nuvra_cef_alt_tani.txt", "onceki satir\r\n");
    // Taken before the writes so that the hour can be bracketed: with a start at 10:59:59 and a
    // line at 11:00:00, the line's hour matches the second reading in the check below, not this
    // one.
    const QTime once = QTime::currentTime();
    YerelSaatiHazirla();
    TaniYaz("birinci");
    TaniYaz("ikinci");
    const QStringList satirlar = nuvra::test::LogSatirlari(k.Yol("run/nuvra_cef_alt_tani.txt"));
    ASSERT_EQ(satirlar.size(), 3);
    EXPECT_EQ(satirlar[0], "onceki satir");
    const QString pid = QString::number(::getpid());
    // The pid is part of the pattern, so a line with another process's id does not match. Group 1
    // is the time and group 2 the message.
    const QRegularExpression bicim(R"(^(\d\d:\d\d:\d\d\.\d\d\d) pid=)" + pid + " (.*)$");
    const QRegularExpressionMatch bir = bicim.match(satirlar[1]);
    ASSERT_TRUE(bir.hasMatch()) << satirlar[1].toStdString();
    EXPECT_EQ(bir.captured(2), "birinci");
    EXPECT_EQ(bicim.match(satirlar[2]).captured(2), "ikinci");
    // Local time: the line's hour is the clock's (unless the hour turned in between).
    const QTime satirSaati = QTime::fromString(bir.captured(1), "hh:mm:ss.zzz");
    // An invalid QTime reports hour -1, so the parse is checked before the hours are compared.
    ASSERT_TRUE(satirSaati.isValid());
    EXPECT_TRUE(satirSaati.hour() == once.hour() || satirSaati.hour() == QTime::currentTime().hour());

    // No runtime folder and a temporary folder that is a file: nothing written, nothing thrown.
    qunsetenv("XDG_RUNTIME_DIR");
    // TMPDIR names a regular file, so no private folder can be made beneath it. The single byte
    // "x" read back afterwards shows that the file was not written to either.
    qputenv("TMPDIR", k.Yaz("dosya", "x").toUtf8());
    TaniYaz("kaybolur");
    EXPECT_EQ(nuvra::test::DosyaOku(k.Yol("dosya")), QByteArray("x"));
}

// The switch may stand at any position, but the argument must begin with it: "x--type=renderer"
// gives an empty type, as do a switch without a value and a missing switch.
TEST(CefAltTani, TheProcessTypeComesFromTheTypeSwitch) {
    const struct {
        std::vector<const char*> Argumanlar;
        const char* Tur;
    } durumlar[] = {
        {{"nuvra_cef_alt", "--type=zygote", "--no-sandbox"}, "zygote"},
        {{"nuvra_cef_alt", "--lang=tr", "--type=renderer"}, "renderer"},
        {{"nuvra_cef_alt", "--type="}, ""},
        {{"nuvra_cef_alt", "x--type=renderer"}, ""},
        {{"nuvra_cef_alt"}, ""},
    };
    for (const auto& d : durumlar) {
        std::vector<char*> argv;
        for (const char* a : d.Argumanlar)
            argv.push_back(const_cast<char*>(a));
        // As in a real argv, a null pointer ends the array but is not counted: the size passed
        // below comes from Argumanlar, not from argv.
        argv.push_back(nullptr);
        EXPECT_EQ(SurecTuru(static_cast<int>(d.Argumanlar.size()), argv.data()), d.Tur)
            << d.Argumanlar.back();
    }
}

} // namespace
