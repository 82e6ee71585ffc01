/*
 * Checks how a user id becomes a folder name and how the application's folders are chosen and
 * created. Hesapla takes the path of the program file and returns a record of paths; the tests
 * compare those paths and then look at the disk to see what was really made. Where the per-user
 * places matter, a test passes its own base folders or moves HOME, so the result comes from a
 * temporary folder and not from the tester's home.
 */
#include "app/uMatrix_Sabit.h"
#include "app/uMatrixLogger.h"
#include "base/UygulamaKimligi.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/OrtamKoru.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace nuvra;

namespace {

// The leading @ goes, a colon becomes three underscores, a dot, slash, backslash or space becomes
// one, and ASCII letters, digits, hyphens and underscores stay. The other characters in the table
// are dropped, so an id whose name is a single emoji leaves just ___s.
TEST(TUserIdHelper, MatrixUserIdToSafePath) {
    struct Durum {
        const char* Kimlik;
        const char* Guvenli;
    };
    const Durum durumlar[] = {
        {"@ali.veli:sunucu", "ali_veli___sunucu"},
        {"@ali.veli:sunucu/x y", "ali_veli___sunucu_x_y"},
        {"@şule:sunucu", "ule___sunucu"},
        {"@a+b:s\\t", "ab___s_t"},
        {"@Ab-9_z:m.ornek.com:8448", "Ab-9_z___m_ornek_com___8448"},
        {"", ""},
        {"@😀:s", "___s"},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(TUserIdHelper::MatrixUserIdToSafePath(QString::fromUtf8(d.Kimlik)),
                  QString::fromUtf8(d.Guvenli))
            << d.Kimlik;
}

// Three underscores turn back into a colon wherever they occur and the @ is put in front, but a
// dot that had become an underscore stays one: ali.veli comes back as ali_veli.
TEST(TUserIdHelper, SafePathToMatrixUserIdIsAPartialInverse) {
    EXPECT_EQ(TUserIdHelper::SafePathToMatrixUserId(QStringLiteral("ali_veli___sunucu")),
              QStringLiteral("@ali_veli:sunucu"));
    EXPECT_EQ(TUserIdHelper::SafePathToMatrixUserId(QStringLiteral("a___b___c")), QStringLiteral("@a:b:c"));
}

TEST(TUygulamaKlasorleri, ComputedBesideTheProgramAndCreated) {
    nuvra::test::TGeciciKlasor k;
    // The program folder has to exist, since a missing one sends Hesapla to the Documents folder;
    // the program file Nuvra itself is not needed.
    QDir().mkpath(k.Yol("prog"));
    const TUygulamaKlasorleri a = TUygulamaKlasorleri::Hesapla(k.Yol("prog/Nuvra"));
    EXPECT_EQ(a.ProgramKlasoru, k.Yol("prog"));
    EXPECT_EQ(a.HesaplarKlasoru, k.Yol("prog/hesaplar"));
    EXPECT_EQ(a.CacheKlasoru, k.Yol("prog/cache"));
    EXPECT_EQ(a.LogKlasoru, k.Yol("prog/logs"));
    EXPECT_EQ(a.AvatarCacheKlasoru, k.Yol("prog/cache/avatar_cache"));
    for (const QString& d : {a.HesaplarKlasoru, a.CacheKlasoru, a.LogKlasoru, a.AvatarCacheKlasoru})
        EXPECT_TRUE(QFileInfo(d).isDir()) << d.toStdString();
}

TEST(TUygulamaKlasorleri, AFolderThatCannotBeCreatedIsSimplyMissing) {
    nuvra::test::TGeciciKlasor k;
    // A plain file takes the name cache, so neither that folder nor avatar_cache below it can be
    // made, while logs must still appear: one failure does not stop the rest.
    k.Yaz("prog/cache", "bir dosya, klasor degil");
    TUygulamaKlasorleri a;
    EXPECT_NO_THROW(a = TUygulamaKlasorleri::Hesapla(k.Yol("prog/Nuvra")));
    EXPECT_FALSE(QFileInfo(a.CacheKlasoru).isDir());
    EXPECT_FALSE(QFileInfo(a.AvatarCacheKlasoru).isDir());
    EXPECT_TRUE(QFileInfo(a.LogKlasoru).isDir());
}

// Makes AKlasor a folder the running user cannot call their own: another owner when we are root (root may
// write anywhere), else no write permission.
void BaskasininYap(const QString& AKlasor) {
    const QByteArray yol = QFile::encodeName(AKlasor);
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(yol.constData(), 65534, 65534), 0);
    else
        ASSERT_EQ(::chmod(yol.constData(), 0555), 0);
}

TKlasorTabanlari Tabanlar(const nuvra::test::TGeciciKlasor& AK) {
    // Starts from the platform's values so that a field not set below keeps its own, then moves
    // the four bases under the temporary folder.
    TKlasorTabanlari t = TKlasorTabanlari::Platform();
    t.Veri = AK.Yol("ev/.local/share");
    t.Yapilandirma = AK.Yol("ev/.config");
    t.Durum = AK.Yol("ev/.local/state");
    t.Onbellek = AK.Yol("ev/.cache");
    return t;
}

// The one decision: a program folder the user owns and may write keeps everything beside the program; a
// folder of someone else's, or one a package laid out (its marker beside the program, root's install too),
// puts every per-user folder under the XDG folders, made private to the user, and nothing beside the program.
TEST(TUygulamaKlasorleri, BesideTheProgramOnlyWhereTheFolderIsTheUsersAndNoPackageOwnsIt) {
    enum class TProgramKlasoru { Kendi, Baskasinin, PaketIsaretli };
    for (const TProgramKlasoru tur :
         {TProgramKlasoru::Kendi, TProgramKlasoru::Baskasinin, TProgramKlasoru::PaketIsaretli}) {
        SCOPED_TRACE(static_cast<int>(tur));
        nuvra::test::TGeciciKlasor k;
        QDir().mkpath(k.Yol("prog"));
        // The folder is still the user's own and writable here, so the marker alone has to cause
        // the move to the XDG folders.
        if (tur == TProgramKlasoru::PaketIsaretli)
            k.Yaz(QStringLiteral("prog/") + QString::fromLatin1(kPaketIsaretiDosyasi), "");
        if (tur == TProgramKlasoru::Baskasinin)
            BaskasininYap(k.Yol("prog"));
        const TUygulamaKlasorleri a = TUygulamaKlasorleri::Hesapla(k.Yol("prog/Nuvra"), Tabanlar(k));
        EXPECT_EQ(a.ProgramKlasoru, k.Yol("prog"));
        if (tur == TProgramKlasoru::Kendi) {
            EXPECT_TRUE(a.ProgramYaninda);
            EXPECT_EQ(a.LogKlasoru, k.Yol("prog/logs"));
            EXPECT_EQ(a.HesaplarKlasoru, k.Yol("prog/hesaplar"));
            EXPECT_EQ(a.DilKlasoru, k.Yol("prog/lang"));
            EXPECT_EQ(a.AyarKlasoru, k.Yol("prog"));
            EXPECT_FALSE(QFileInfo::exists(k.Yol("ev"))) << "nothing under the XDG folders";
            continue;
        }
        EXPECT_FALSE(a.ProgramYaninda);
        EXPECT_EQ(a.LogKlasoru, k.Yol("ev/.local/state/Nuvra/logs"));
        EXPECT_EQ(a.HesaplarKlasoru, k.Yol("ev/.local/share/Nuvra/hesaplar"));
        EXPECT_EQ(a.DilKlasoru, k.Yol("ev/.local/share/Nuvra/lang"));
        EXPECT_EQ(a.CacheKlasoru, k.Yol("ev/.cache/Nuvra"));
        EXPECT_EQ(a.AvatarCacheKlasoru, k.Yol("ev/.cache/Nuvra/avatar_cache"));
        EXPECT_EQ(a.AyarKlasoru, k.Yol("ev/.config/Nuvra"));
        for (const QString& d : {k.Yol("ev/.local/state/Nuvra"), a.LogKlasoru, k.Yol("ev/.local/share/Nuvra"),
                                 a.HesaplarKlasoru, a.CacheKlasoru, a.AvatarCacheKlasoru}) {
            EXPECT_TRUE(QFileInfo(d).isDir()) << d.toStdString();
            // Qt keeps permissions as one hex digit each for owner, user, group and other, so
            // 0x0077 selects the last two: mode 0700 gives 0, mode 0755 would give 0x0055.
            EXPECT_EQ(QFileInfo(d).permissions() & 0x0077, 0) << d.toStdString() << " is the user's alone";
        }
        EXPECT_EQ(QDir(k.Yol("prog")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  tur == TProgramKlasoru::PaketIsaretli
                      ? QStringList{QString::fromLatin1(kPaketIsaretiDosyasi)}
                      : QStringList{})
            << "nothing made beside the program";
    }
}

// The log's first lines say which folders this run uses.
TEST(TUygulamaKlasorleri, TheLogsFirstLinesNameTheFolders) {
    nuvra::test::TGeciciKlasor k;
    QDir().mkpath(k.Yol("prog"));
    BaskasininYap(k.Yol("prog"));
    const TUygulamaKlasorleri a = TUygulamaKlasorleri::Hesapla(k.Yol("prog/Nuvra"), Tabanlar(k));
    // The location and the opening lines have to be set before the first message, because they
    // must stand ahead of it in the file.
    TMatrixLogger::YenidenBaslat();
    TMatrixLogger::KonumAyarla(a.LogKlasoru, k.Yol("prog/Nuvra"));
    TMatrixLogger::IlkSatirlariAyarla(a.LogSatirlari());
    TMatrixLogger::Info(QStringLiteral("ilk satir"));
    const QStringList satirlar = nuvra::test::ZamansizSatirlar(a.LogKlasoru + "/Nuvra.log");
    // The logger is reset before the assertions, because a failing ASSERT_GE returns from the test
    // and would skip a reset placed after it.
    TMatrixLogger::YenidenBaslat();
    ASSERT_GE(satirlar.size(), 7) << satirlar.join('\n').toStdString();
    EXPECT_EQ(satirlar[0], "INFO - Matrix Logger initialized");
    // Entries 3 to 5 hold the folder names and entry 6 the first ordinary message, which is why at
    // least seven lines are required above.
    const QString klasorler = satirlar.mid(3, 3).join('\n');
    for (const QString& d : {a.LogKlasoru, a.HesaplarKlasoru, a.CacheKlasoru, a.DilKlasoru, a.AyarKlasoru})
        EXPECT_TRUE(klasorler.contains(d)) << d.toStdString() << " in\n" << klasorler.toStdString();
    EXPECT_TRUE(klasorler.contains("XDG"));
    EXPECT_EQ(satirlar[6], "INFO - ilk satir");
}

TEST(TUygulamaKlasorleri, MissingProgramFolderFallsBackToDocuments) {
    nuvra::test::TGeciciKlasor k;
    const nuvra::test::TOrtamKoru koru({"HOME", "XDG_CONFIG_HOME"});
    // Qt looks for the documents folder in user-dirs.dirs under XDG_CONFIG_HOME and otherwise uses
    // HOME/Documents, so both variables have to move; if not, the tester's own setting would
    // decide the path.
    qputenv("HOME", k.Yol("ev").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", k.Yol("ev/.config").toLocal8Bit());
    const TUygulamaKlasorleri a = TUygulamaKlasorleri::Hesapla(k.Yol("yok/Nuvra"));
    EXPECT_EQ(a.ProgramKlasoru, k.Yol("ev/Documents"));
}

} // namespace
