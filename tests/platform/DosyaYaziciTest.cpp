// The one file writer: the target's mode and links, and a full disk (a real small tmpfs when the tests run
// as root, and the writer's write call failing as a full disk does) under the prefs and the version file.

#include "platform/DosyaYazici.h"

#include "app/uWebViewCacheTemizle.h"
#include "fixtures/DoluDisk.h"
#include "fixtures/KopruOrtami.h"
#include "session/PellanOturum.h"
#include "session/Prefs.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using platform::DosyaYaz;
using platform::TDosyaIzni;

// Checks what DosyaYaz leaves on disk after a good and a failed write: content, mode bits, links
// and stray files. Then the same failure is driven through two of its callers, the prefs store and
// the version check at start-up. Those fixture cases share one order: point an XDG variable below
// Kok, write a good file, call Doldur, mark the log, act, and compare file, folder and new log
// lines. The good write has to come before Doldur, since afterwards there is no room for it.
mode_t Izin(const QString& AYol) {
    struct stat bilgi {};
    // lstat looks at the name itself, so a link would report its own mode and not its target's.
    // The mask drops the file type: 0100640 becomes 0640. A missing path gives 0, which no
    // expectation here accepts.
    return ::lstat(QFile::encodeName(AYol).constData(), &bilgi) == 0 ? bilgi.st_mode & 07777 : 0;
}

// Names in the folder beside the target: a failed write leaves no temporary file behind.
QStringList KlasorIcerigi(const QString& AKlasor) {
    // Hidden and System are listed too, otherwise a leftover with a leading dot would go
    // unnoticed. Entries come sorted by name, which the fixed lists below rely on.
    return QDir(AKlasor).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

TEST(DosyaYazici, KeepsTheTargetsModeOrMakesItOwnerOnlyAndReplacesALinkInsteadOfFollowingIt) {
    TGeciciKlasor k;
    const QString hedef = k.Yaz("a.ini", "eski");
    // 0640 differs from the 0644 expected of a new file further down, so a writer that ignored the
    // old mode would be caught.
    ASSERT_EQ(::chmod(QFile::encodeName(hedef).constData(), 0640), 0);
    ASSERT_TRUE(DosyaYaz(hedef, "yeni"));
    EXPECT_EQ(DosyaOku(hedef), QByteArray("yeni"));
    EXPECT_EQ(Izin(hedef), mode_t(0640));
    ASSERT_TRUE(DosyaYaz(hedef, "gizli", TDosyaIzni::YalnizSahip));
    EXPECT_EQ(Izin(hedef), mode_t(0600));
    ASSERT_TRUE(DosyaYaz(k.Yol("alt/klasor/yeni.txt"), "x"));
    EXPECT_EQ(Izin(k.Yol("alt/klasor/yeni.txt")), mode_t(0644));

    const QString baska = k.Yaz("baska.txt", "dokunulmaz");
    ASSERT_TRUE(QFile::link(baska, k.Yol("bag.txt")));
    ASSERT_TRUE(DosyaYaz(k.Yol("bag.txt"), "bagin yerine"));
    EXPECT_FALSE(QFileInfo(k.Yol("bag.txt")).isSymLink());
    EXPECT_EQ(DosyaOku(k.Yol("bag.txt")), QByteArray("bagin yerine"));
    EXPECT_EQ(DosyaOku(baska), QByteArray("dokunulmaz"));
    EXPECT_EQ(KlasorIcerigi(k.Yol()), QStringList({"a.ini", "alt", "bag.txt", "baska.txt"}));
}

TEST(DosyaYazici, AFailedWriteOrSyncLeavesTheOldFileAndNoTemporaryFile) {
    TGeciciKlasor k;
    const QString hedef = k.Yaz("a.ini", "eski icerik");
    {
        // The quota lives only in this block. The next case needs its write to get through, or the
        // sync would not be reached.
        TYazmaKotasi kota(3);
        const platform::TDosyaYazmaSonucu s = DosyaYaz(hedef, "cok daha uzun yeni icerik");
        EXPECT_FALSE(s);
        EXPECT_EQ(s.Errno, ENOSPC);
        EXPECT_TRUE(s.Hata.startsWith(hedef + u": yazilamadi: "_s)) << s.Hata.toStdString();
    }
    {
        // Only the second call is replaced; it fails with EIO, and the message expected below
        // names the sync, not the write.
        platform::DosyaYazmaCagrilariAyarla({{}, [](int) {
                                                 errno = EIO;
                                                 return -1;
                                             }});
        const platform::TDosyaYazmaSonucu s = DosyaYaz(hedef, "yeni");
        // Put back before the expectations: the replacement would otherwise still be in force for
        // the DosyaYaz calls that follow.
        platform::DosyaYazmaCagrilariAyarla({});
        EXPECT_EQ(s.Errno, EIO);
        EXPECT_TRUE(s.Hata.startsWith(hedef + u": diske esitlenemedi: "_s)) << s.Hata.toStdString();
    }
    // Two targets that cannot be written at all: a name already taken by a folder, and an empty
    // path. The folder must still be there in the listing at the end.
    QDir().mkpath(k.Yol("klasor"));
    EXPECT_FALSE(DosyaYaz(k.Yol("klasor"), "x"));
    EXPECT_FALSE(DosyaYaz(QString(), "x"));
    EXPECT_EQ(DosyaOku(hedef), QByteArray("eski icerik"));
    EXPECT_EQ(KlasorIcerigi(k.Yol()), QStringList({"a.ini", "klasor"}));
}

// ----- a full disk under the prefs and the version file -----

enum class TDisk { Kota, Tmpfs };

// Runs each case once per TDisk value. FTmpfs is set only for Tmpfs, and both Kok and Doldur
// choose their way by it.
class DoluDisk : public KopruOrtami, public ::testing::WithParamInterface<TDisk> {
protected:
    void SetUp() override {
        KopruOrtami::SetUp();
        if (GetParam() == TDisk::Tmpfs) {
            FTmpfs.emplace();
            if (!FTmpfs->Hazir())
                GTEST_SKIP() << FTmpfs->Neden();
        }
    }
    void TearDown() override {
        // The quota ends first, so that the base class does not tear down while writes still fail.
        FKota.reset();
        KopruOrtami::TearDown();
    }
    // The folder whose file system fills up: the tmpfs, or a folder of the test's own under the write quota.
    QString Kok() const { return FTmpfs ? FTmpfs->Yol() : FKullanici.Yol(u"kok"_s); }
    // The return type must stay void, because ASSERT_TRUE leaves the function without a value.
    void Doldur() {
        if (FTmpfs)
            ASSERT_TRUE(FTmpfs->Doldur());
        else
            FKota.emplace(0);
    }
    // The number of log lines so far; Sonraki returns what came after it. With a mark of 12 and 14
    // lines now, it gives the last two.
    qsizetype Isaret() const { return Satirlar().size(); }
    QStringList Sonraki(qsizetype AIsaret) const { return Satirlar().mid(AIsaret); }

    TOrtamKoru FOrtam{{"XDG_CONFIG_HOME", "XDG_DATA_HOME"}};
    std::optional<TKucukTmpfs> FTmpfs;
    std::optional<TYazmaKotasi> FKota;
};

TEST_P(DoluDisk, APrefsWriteThatFindsTheDiskFullLeavesTheOldFileByteForByteAndSaysSo) {
    // The key file stays on the test's own disk; only the prefs file's folder fills up.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Kok() + u"/config"_s));
    MatrixGlobal().HomeServer = u"m.ornek.localhost"_s;
    TokenKalicilastir(u"gizli-erisim-1"_s, u"gizli-yenileme-1"_s, u"m.ornek.localhost"_s);
    const QByteArray eski = DosyaOku(PrefsYolu());
    // Guards the comparison further down: two empty reads would be equal and prove nothing.
    ASSERT_TRUE(eski.contains("pellan_access_token=nvk1:")) << eski.toStdString();
    const QString klasor = QFileInfo(PrefsYolu()).absolutePath();
    const QStringList eskiKlasor = KlasorIcerigi(klasor);

    Doldur();
    // Taken after Doldur, so that only lines from the failing write are counted.
    const qsizetype isaret = Isaret();
    TokenKalicilastir(u"gizli-erisim-2-daha-uzun-bir-token"_s, u"gizli-yenileme-2"_s, u"m.ornek.localhost"_s);
    const QStringList satirlar = Sonraki(isaret);
    EXPECT_EQ(DosyaOku(PrefsYolu()), eski);
    EXPECT_EQ(Izin(PrefsYolu()), mode_t(0600));
    EXPECT_EQ(KlasorIcerigi(klasor), eskiKlasor);
    // Asserted before the lines are indexed: first the prefs store's error, then the token code's
    // own warning.
    ASSERT_EQ(satirlar.size(), 2) << satirlar.join('\n').toStdString();
    EXPECT_TRUE(satirlar[0].startsWith(u"ERROR - "_s)) << satirlar[0].toStdString();
    EXPECT_TRUE(
        satirlar[0].contains(u"[OT647-PREFS] yaz(pellan_access_token,pellan_refresh_token,homeserver): "_s +
                             PrefsYolu() + u": yazilamadi: No space left on device (eski dosya korundu)"_s))
        << satirlar[0].toStdString();
    // len is the length of the new access token: gizli-erisim-2-daha-uzun-bir-token has 34
    // characters.
    EXPECT_EQ(satirlar[1],
              u"WARN - [OT654d-PERSIST-MASAUSTU] token diske yazilamadi (len=34): dosya degismedi"_s);
    EXPECT_EQ(Say(u"token diske yazildi"_s), 1); // the first write's only

    // Sign-out on a full disk: the stored sign-in is not reported gone.
    const qsizetype cikis = Isaret();
    Cikis();
    EXPECT_EQ(DosyaOku(PrefsYolu()), eski);
    // The filter matches substrings, and SILINEMEDI does not contain SILINDI, so the failure line
    // expected next cannot trip this check.
    EXPECT_TRUE(Sonraki(cikis).filter(u"SILINDI"_s).isEmpty()) << Sonraki(cikis).join('\n').toStdString();
    EXPECT_EQ(Sonraki(cikis).filter(u"prefs auth anahtarlari SILINEMEDI"_s).size(), 1);
}

TEST_P(DoluDisk, AVersionFileWriteThatFindsTheDiskFullLeavesTheOldVersionAndSaysSo) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(Kok() + u"/data"_s));
    const QString dosya = TWebViewCacheTemizleyici::SonSurumDosyaPath();
    ASSERT_TRUE(DosyaYaz(dosya, "1.0.0"));
    Doldur();
    const qsizetype isaret = Isaret();
    TWebViewCacheTemizleyici::AcilisKontrolEt();
    EXPECT_EQ(DosyaOku(dosya), QByteArray("1.0.0"));
    // The version file alone: a temporary file left by the failed write would be a second entry.
    EXPECT_EQ(KlasorIcerigi(QFileInfo(dosya).absolutePath()), QStringList{u"qz_son_surum.txt"_s});
    const QStringList satirlar = Sonraki(isaret);
    EXPECT_EQ(satirlar
                  .filter(u"WARN - [CACHE-TEMIZLE] Surum yazma hata: "_s + dosya +
                          u": yazilamadi: No space left on device"_s)
                  .size(),
              1)
        << satirlar.join('\n').toStdString();
    EXPECT_TRUE(satirlar.filter(u"Yeni surum kaydedildi"_s).isEmpty());
}

// The empty prefix leaves the suite name as DoluDisk; the returned text becomes the suffix of each
// test name, so the two must differ.
INSTANTIATE_TEST_SUITE_P(, DoluDisk, ::testing::Values(TDisk::Kota, TDisk::Tmpfs), [](const auto& AInfo) {
    return AInfo.param == TDisk::Kota ? "WriteSeam" : "RealTmpfs";
});

} // namespace
} // namespace nuvra::test
