/*
 * Checks how a user id becomes a folder name and back, and which folders are derived from the
 * program file's path. The folder tests work on real temporary directories, because Hesapla both
 * computes the paths and creates the folders. What exists beforehand decides the result: a present
 * program folder is used, a missing one leads to Documents, and a blocked subfolder is tolerated.
 */
#include "app/uMatrix_Sabit.h"
#include "app/uMatrixLogger.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/OrtamKoru.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace nuvra;

namespace {

TEST(TUserIdHelper, MatrixUserIdToSafePath) {
    struct Durum {
        const char* Kimlik;
        const char* Guvenli;
    };
    // The leading @ goes, a colon becomes three underscores, and dot, slash, backslash and space
    // become one each. Other characters outside ASCII letters, digits, hyphen and underscore
    // vanish, so "@a+b:s\t" with a real backslash gives ab___s_t. Different ids can therefore
    // share one path.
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

TEST(TUserIdHelper, SafePathToMatrixUserIdIsAPartialInverse) {
    // Three underscores turn back into a colon, but a single one stays, so the dot of ali.veli is
    // not recovered.
    EXPECT_EQ(TUserIdHelper::SafePathToMatrixUserId(QStringLiteral("ali_veli___sunucu")),
              QStringLiteral("@ali_veli:sunucu"));
    EXPECT_EQ(TUserIdHelper::SafePathToMatrixUserId(QStringLiteral("a___b___c")), QStringLiteral("@a:b:c"));
}

TEST(TUygulamaKlasorleri, ComputedBesideTheProgramAndCreated) {
    nuvra::test::TGeciciKlasor k;
    // The program's folder must exist first, or Hesapla would fall back to Documents.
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
    // A file takes the name of the cache folder. The avatar folder lies beneath it and fails too,
    // while logs is still created.
    k.Yaz("prog/cache", "bir dosya, klasor degil");
    TUygulamaKlasorleri a;
    EXPECT_NO_THROW(a = TUygulamaKlasorleri::Hesapla(k.Yol("prog/Nuvra")));
    EXPECT_FALSE(QFileInfo(a.CacheKlasoru).isDir());
    EXPECT_FALSE(QFileInfo(a.AvatarCacheKlasoru).isDir());
    EXPECT_TRUE(QFileInfo(a.LogKlasoru).isDir());
}

TEST(TUygulamaKlasorleri, MissingProgramFolderFallsBackToDocuments) {
    nuvra::test::TGeciciKlasor k;
    const nuvra::test::TOrtamKoru koru({"HOME", "XDG_CONFIG_HOME"});
    qputenv("HOME", k.Yol("ev").toLocal8Bit());
    // Keeps the user's own directory settings, which may place Documents elsewhere, out of the
    // expected path.
    qputenv("XDG_CONFIG_HOME", k.Yol("ev/.config").toLocal8Bit());
    const TUygulamaKlasorleri a = TUygulamaKlasorleri::Hesapla(k.Yol("yok/Nuvra"));
    EXPECT_EQ(a.ProgramKlasoru, k.Yol("ev/Documents"));
}

} // namespace
