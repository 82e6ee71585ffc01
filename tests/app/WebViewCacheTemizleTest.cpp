/*
 * Checks the start-up step that clears web caches when the program version has changed.
 * AcilisKontrolEt reads the version saved by the last start, compares it with the running one,
 * deletes the cache folders of the browser profile if they differ, and then saves the new version.
 * Sign-in data such as cookies and local storage must survive. The tests lay out a small profile
 * on disk, run the step, and judge it by the files that are left and the lines in the log.
 */
#include "app/uMatrixLogger.h"
#include "app/uWebViewCacheTemizle.h"
#include "base/Surum.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/OrtamKoru.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace nuvra;
using nuvra::test::TGeciciKlasor;

namespace {

class WebViewCacheTemizleTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("XDG_DATA_HOME", FKlasor.Yol("veri").toLocal8Bit()); }

    QString Profil(const QString& AAlt = {}) const {
        return FKlasor.Yol("veri/Nuvra/EdgeCache/EBWebView/Default") + (AAlt.isEmpty() ? "" : "/" + AAlt);
    }
    QStringList Log() const { return FLog.Govde(); }
    QStringList ProfilDosyalari() const {
        QStringList l;
        // Folders and hidden entries are listed too, so a leftover of either kind shows up; the
        // sort is needed because the iterator promises no order.
        QDirIterator it(Profil(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            l << QDir(Profil()).relativeFilePath(it.next());
        l.sort();
        return l;
    }

    // FLog must stay ahead of FKlasor, which refers to the folder it provides, since members are
    // built in the order they are declared. FOrtam too is built before SetUp changes
    // XDG_DATA_HOME.
    nuvra::test::TGeciciLog FLog;
    const TGeciciKlasor& FKlasor = FLog.Klasor();
    nuvra::test::TOrtamKoru FOrtam{"XDG_DATA_HOME"};
};

TEST_F(WebViewCacheTemizleTest, PerUserFolderAndVersionFile) {
    EXPECT_EQ(TWebViewCacheTemizleyici::AppDataPathAl(), FKlasor.Yol("veri/Nuvra"));
    EXPECT_EQ(TWebViewCacheTemizleyici::SonSurumDosyaPath(), FKlasor.Yol("veri/Nuvra/qz_son_surum.txt"));
}

TEST_F(WebViewCacheTemizleTest, FirstStartSavesTheVersionAndSecondStartKeepsEverything) {
    // No version file exists yet, so the old version reads as empty, counts as a change and takes
    // the cleaning path, which finds no profile and goes on to save the version.
    TWebViewCacheTemizleyici::AcilisKontrolEt();
    // The version is spelled out here, in the log lines below and in the next test, so all of them
    // have to follow kProgramSurumu when it changes.
    EXPECT_EQ(nuvra::test::DosyaOku(TWebViewCacheTemizleyici::SonSurumDosyaPath()), QByteArray("1.2.49"));
    FKlasor.Yaz("veri/Nuvra/EdgeCache/EBWebView/Default/Cache/data_0", "x");
    TWebViewCacheTemizleyici::AcilisKontrolEt();
    EXPECT_TRUE(QFileInfo::exists(Profil("Cache/data_0")));
    EXPECT_EQ(
        Log(),
        QStringList({
            "INFO - [CACHE-TEMIZLE] Acilis kontrol: onceki= yeni=1.2.49",
            "INFO - [CACHE-TEMIZLE] SURUM DEGISTI ( -> 1.2.49) - WebView cache temizleniyor",
            "INFO - [CACHE-TEMIZLE] WebView2 Default YOK (ilk acilis)",
            "INFO - [CACHE-TEMIZLE] Yeni surum kaydedildi: " + TWebViewCacheTemizleyici::SonSurumDosyaPath(),
            "INFO - [CACHE-TEMIZLE] Acilis kontrol: onceki=1.2.49 yeni=1.2.49",
            "INFO - [CACHE-TEMIZLE] Surum AYNI (1.2.49) - cache KORUNUYOR (login persistensi devam ediyor)",
        }));
}

TEST_F(WebViewCacheTemizleTest, VersionFileIsComparedTrimmedAndDecodedByItsMark) {
    // Four spellings of one version: with a line end, with blanks around it, with a UTF-8 mark,
    // and as UTF-16 little endian. The literals are split because an escape would otherwise
    // swallow the digit after it: \0 followed by 2 reads as one octal escape. The length is given
    // because the text holds zero bytes: 2 for the mark and 6 characters of 2 bytes make 14.
    const QByteArray icerikler[] = {"1.2.49\r\n", "  1.2.49\n",
                                    "\xEF\xBB\xBF"
                                    "1.2.49",
                                    QByteArray("\xFF\xFE"
                                               "1\0.\0"
                                               "2\0.\0"
                                               "4\0"
                                               "9\0",
                                               14)};
    for (const QByteArray& icerik : icerikler) {
        FKlasor.Yaz("veri/Nuvra/qz_son_surum.txt", icerik);
        FKlasor.Yaz("veri/Nuvra/EdgeCache/EBWebView/Default/Cache/x", "x");
        TWebViewCacheTemizleyici::AcilisKontrolEt();
        // The cache file still being there shows that the versions compared equal; a difference
        // would have deleted its folder.
        EXPECT_TRUE(QFileInfo::exists(Profil("Cache/x"))) << icerik.toHex().toStdString();
    }
}

TEST_F(WebViewCacheTemizleTest, VersionChangeDeletesExactlyTheCacheFoldersThatExist) {
    FKlasor.Yaz("veri/Nuvra/qz_son_surum.txt", "1.2.48");
    // Near misses stand here as well as sign-in data: Cache.txt only begins like the Cache folder,
    // and Service Worker/Database sits beside the CacheStorage folder that goes.
    const QStringList kalanlar = {"Cookies",
                                  "Local Storage/leveldb/000003.log",
                                  "IndexedDB/https_t.x_0/a",
                                  "Service Worker/Database/x",
                                  "Session Storage/y",
                                  "Preferences",
                                  "Cache.txt"};
    for (const QString& d : kalanlar)
        FKlasor.Yaz("veri/Nuvra/EdgeCache/EBWebView/Default/" + d, "korunur");
    for (const char* d : {"Cache/Cache_Data/f_1", "Code Cache/js/a", "Service Worker/CacheStorage/b",
                          "GPUCache/data_1", "GrShaderCache/c"})
        FKlasor.Yaz("veri/Nuvra/EdgeCache/EBWebView/Default/" + QString(d), "silinir");

    TWebViewCacheTemizleyici::AcilisKontrolEt();

    // Parent folders are entries of their own, so Service Worker stays listed although its
    // CacheStorage is gone.
    QStringList beklenen = {"Cookies",
                            "IndexedDB",
                            "IndexedDB/https_t.x_0",
                            "IndexedDB/https_t.x_0/a",
                            "Local Storage",
                            "Local Storage/leveldb",
                            "Local Storage/leveldb/000003.log",
                            "Preferences",
                            "Cache.txt",
                            "Service Worker",
                            "Service Worker/Database",
                            "Service Worker/Database/x",
                            "Session Storage",
                            "Session Storage/y"};
    beklenen.sort();
    EXPECT_EQ(ProfilDosyalari(), beklenen);
    const QStringList log = Log();
    const QStringList silinenler = log.filter(QStringLiteral("silindi: "));
    // The filter keeps the order of the log, so this also fixes the order in which the deletions
    // are reported.
    EXPECT_EQ(silinenler, QStringList({"INFO - [CACHE-TEMIZLE]   silindi: Cache",
                                       "INFO - [CACHE-TEMIZLE]   silindi: Code Cache",
                                       "INFO - [CACHE-TEMIZLE]   silindi: Service Worker/CacheStorage",
                                       "INFO - [CACHE-TEMIZLE]   silindi: GPUCache",
                                       "INFO - [CACHE-TEMIZLE]   silindi: GrShaderCache"}));
    EXPECT_TRUE(log.contains(
        "INFO - [CACHE-TEMIZLE] SW/HTTP cache temizlendi, Cookies+LocalStorage+IndexedDB KORUNDU"));
    EXPECT_EQ(nuvra::test::DosyaOku(TWebViewCacheTemizleyici::SonSurumDosyaPath()),
              QByteArray(kProgramSurumu));
}

// The engine in use has a profile of its own (Chromium's, as a built program runs): a version change clears
// its caches and its HTTP cache folder too, and keeps its sign-in data; the same version touches nothing.
TEST_F(WebViewCacheTemizleTest, AVersionChangeAlsoClearsTheCachesOfTheEngineInUse) {
    const QString profil = FKlasor.Yol("veri/Nuvra/cef");
    const QString onbellek = profil + "/onbellek";
    for (const bool degisti : {false, true}) {
        SCOPED_TRACE(degisti ? "changed" : "same");
        // Both passes lay out the same files, so the saved version alone decides the outcome; it
        // is written anew for each pass because a start can replace it.
        FKlasor.Yaz("veri/Nuvra/qz_son_surum.txt",
                    degisti ? QByteArray("1.0.0") : QByteArray(kProgramSurumu));
        for (const char* d : {"Cookies", "Local Storage/leveldb/1.log", "Code Cache/js/a", "GPUCache/d",
                              "onbellek/Cache_Data/f_1"})
            FKlasor.Yaz("veri/Nuvra/cef/" + QString(d), "x");
        TWebViewCacheTemizleyici::AcilisKontrolEt(profil, onbellek);
        EXPECT_TRUE(QFileInfo::exists(profil + "/Cookies"));
        EXPECT_TRUE(QFileInfo::exists(profil + "/Local Storage/leveldb/1.log"));
        EXPECT_EQ(QFileInfo::exists(profil + "/Code Cache"), !degisti);
        EXPECT_EQ(QFileInfo::exists(profil + "/GPUCache"), !degisti);
        EXPECT_EQ(QFileInfo::exists(onbellek), !degisti);
    }
}

TEST_F(WebViewCacheTemizleTest, UnwritableVersionFileIsAWarningAndTheNextStartCleansAgain) {
    // A folder where the version file should be: it can be neither read as text nor replaced.
    QDir().mkpath(FKlasor.Yol("veri/Nuvra/qz_son_surum.txt"));
    EXPECT_NO_THROW(TWebViewCacheTemizleyici::AcilisKontrolEt());
    // The log is read before the second start, which meets the same obstacle and could add a
    // warning of its own.
    const QStringList uyarilar = Log().filter(QStringLiteral("WARN - [CACHE-TEMIZLE] Surum yazma hata: "));
    EXPECT_EQ(uyarilar.size(), 1);
    FKlasor.Yaz("veri/Nuvra/EdgeCache/EBWebView/Default/GPUCache/x", "x");
    // The version could not be saved, so this start sees a change again and removes the new
    // GPUCache.
    TWebViewCacheTemizleyici::AcilisKontrolEt();
    EXPECT_FALSE(QFileInfo::exists(Profil("GPUCache")));
}

} // namespace
