// Saving text files for the user and revealing saved files: the folder choice, the page-supplied name
// reduced to a bare file name, and the rule that only files inside Downloads are ever shown.

#include "bridge/Indirmeler.h"

#include "fixtures/GeciciKlasor.h"
#include "fixtures/KopruOrtami.h"
#include "fixtures/OrtamKoru.h"
#include "platform/DosyaYoneticisi.h"

namespace nuvra::test {
namespace {

// Points the user's profile and configuration folders at a temporary directory, so the real ones
// are not touched, and replaces the file revealer with a lambda that collects the paths in
// FGosterilen. Downloads is not created here: its absence is a case of its own, and tests that
// need it make it themselves.
class Indirmeler : public KopruOrtami {
protected:
    void SetUp() override {
        KopruOrtami::SetUp();
        qputenv("USERPROFILE", FProfil.Yol().toUtf8());
        qputenv("XDG_CONFIG_HOME", FProfil.Yol(".config").toUtf8());
        // The replaced revealer is kept and put back in TearDown, because the lambda writes to a
        // member of this fixture.
        FOnceki = platform::DosyaGostericiAyarla([this](const QString& AYol) { FGosterilen << AYol; });
    }
    void TearDown() override {
        platform::DosyaGostericiAyarla(std::move(FOnceki));
        KopruOrtami::TearDown();
    }
    QString Indirilenler() const { return FProfil.Yol("Downloads"); }

    TOrtamKoru FOrtam{"USERPROFILE", "XDG_CONFIG_HOME"};
    TGeciciKlasor FProfil;
    platform::TDosyaGosterici FOnceki;
    QStringList FGosterilen;
};

TEST_F(Indirmeler, NamesAreReducedToTheirLastComponentInsideDownloads) {
    // The folder has to exist, or the save would choose another one.
    QDir().mkpath(Indirilenler());
    // Slash and backslash both separate components on every platform, so "a/b\\c.txt" gives c.txt.
    // What remains must be a real name: "klasor/" leaves nothing and "a\\.." leaves "..", and both
    // are refused.
    const struct {
        const char* Ad;
        const char* Dosya; // nullptr: refused
    } durumlar[] = {
        {"rapor.txt", "rapor.txt"},
        {"..\\a.txt", "a.txt"},
        {"../../b.txt", "b.txt"},
        {"a/b\\c.txt", "c.txt"},
        {"/etc/d.txt", "d.txt"},
        {"C:\\x\\e.txt", "e.txt"},
        {".", nullptr},
        {"..", nullptr},
        {"", nullptr},
        {"klasor/", nullptr},
        {"a\\..", nullptr},
    };
    for (const auto& d : durumlar) {
        const QString sonuc =
            FKopru.dosyaIndirmeyeKaydet(QString::fromUtf8(d.Ad), QStringLiteral("İçerik ☃"));
        if (!d.Dosya) {
            // A refusal returns an empty path, and the error shows the name as the page gave it,
            // not the reduced form.
            EXPECT_EQ(sonuc, "") << d.Ad;
            EXPECT_TRUE(SatirVar("ERROR", QStringLiteral("[OT353g-DOSYA-KAYDET] hata: gecersiz dosya adi: ") +
                                              QString::fromUtf8(d.Ad)))
                << d.Ad;
            continue;
        }
        const QString yol = Indirilenler() + QLatin1Char('/') + QString::fromUtf8(d.Dosya);
        EXPECT_EQ(sonuc, yol) << d.Ad;
        // The text is stored as UTF-8 behind a byte order mark, the three bytes EF BB BF.
        EXPECT_EQ(DosyaOku(yol), QByteArray("\xEF\xBB\xBF") + QStringLiteral("İçerik ☃").toUtf8()) << d.Ad;
        EXPECT_TRUE(SatirVar("INFO", "[OT353g-DOSYA-KAYDET] OK: " + yol)) << d.Ad;
    }
    // Nothing was written outside the folder.
    EXPECT_EQ(QDir(FProfil.Yol()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    // The six accepted rows all reduce to different names, so each leaves exactly one file.
    EXPECT_EQ(QDir(Indirilenler()).entryList(QDir::Files).size(), 6);
    // The length counts UTF-16 units, not bytes: the text has 8 of them but takes 12 bytes in
    // UTF-8.
    EXPECT_TRUE(SatirVar("INFO", QStringLiteral("[OT353g-DOSYA-KAYDET] BASLA ad=..\\a.txt icerik_len=8")));
}

TEST_F(Indirmeler, AnExistingFileIsReplacedAndALinkIsNeverWrittenThrough) {
    QDir().mkpath(Indirilenler());
    const QString disari = FProfil.Yaz("disari.txt", "dokunma");
    // The link sits in Downloads under the name about to be saved and leads to a file outside.
    // Opening it for writing would change that outside file, so the save must replace the link
    // itself.
    ASSERT_TRUE(QFile::link(disari, Indirilenler() + "/a.txt"));
    // The old content is longer than the new, so any bytes left from it would show in the
    // comparison below.
    FProfil.Yaz("Downloads/b.txt", "eski uzun icerik");
    EXPECT_EQ(FKopru.dosyaIndirmeyeKaydet("a.txt", "yeni"), Indirilenler() + "/a.txt");
    EXPECT_EQ(FKopru.dosyaIndirmeyeKaydet("b.txt", "yeni"), Indirilenler() + "/b.txt");
    EXPECT_EQ(DosyaOku(disari), "dokunma");
    EXPECT_FALSE(QFileInfo(Indirilenler() + "/a.txt").isSymLink());
    EXPECT_EQ(DosyaOku(Indirilenler() + "/a.txt"), "\xEF\xBB\xBFyeni");
    EXPECT_EQ(DosyaOku(Indirilenler() + "/b.txt"), "\xEF\xBB\xBFyeni");
}

// One folder for saving and for showing: a saved file can always be shown. Without a Downloads folder it is
// made (the documents folder, where a saved file could not be shown, is never taken); the desktop's own
// downloads folder (XDG user directories) wins.
TEST_F(Indirmeler, SavingAndShowingUseTheOneDownloadsFolder) {
    QDir().mkpath(FProfil.Yol("Documents"));
    const QString yol = FKopru.dosyaIndirmeyeKaydet("a.txt", "x");
    EXPECT_EQ(yol, Indirilenler() + "/a.txt");
    EXPECT_FALSE(QFile::exists(FProfil.Yol("Documents/a.txt")));
    FKopru.dosyaPaylas(yol);
    EXPECT_EQ(FGosterilen, QStringList{yol});

    FProfil.Yaz(".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Indirilen Dosyalar\"\n");
    const QString xdg = FKopru.dosyaIndirmeyeKaydet("b.txt", "x");
    EXPECT_EQ(xdg, FProfil.Yol("Indirilen Dosyalar/b.txt"));
    EXPECT_EQ(DosyaOku(xdg), "\xEF\xBB\xBFx");
    FGosterilen.clear();
    FKopru.dosyaPaylas("b.txt");
    EXPECT_EQ(FGosterilen, QStringList{xdg});
}

TEST_F(Indirmeler, OnlyFilesInsideDownloadsAreShown) {
    QDir().mkpath(Indirilenler() + "/alt");
    const QString a = FProfil.Yaz("Downloads/a.txt", "a");
    const QString b = FProfil.Yaz("Downloads/alt/b.txt", "b");
    const QString disari = FProfil.Yaz("disari.txt", "d");
    // Three links test that the real target decides: kacis.txt leads to a file outside, ev leads
    // to the whole profile folder, and ic.txt stays inside. The last is shown under its target's
    // path, while the other two must show nothing although their own paths lie in Downloads.
    ASSERT_TRUE(QFile::link(disari, Indirilenler() + "/kacis.txt"));
    ASSERT_TRUE(QFile::link(FProfil.Yol(), Indirilenler() + "/ev"));
    ASSERT_TRUE(QFile::link(a, Indirilenler() + "/ic.txt"));
    // The same path with backslashes, which must find the same file.
    QString ters = b;
    ters.replace('/', '\\');

    const struct {
        QString Yol;
        QString Gosterilen; // empty: nothing shown
    } durumlar[] = {
        {"a.txt", a},
        {a, a},
        {b, b},
        {ters, b},
        {Indirilenler() + "/alt/../a.txt", a},
        {"ic.txt", a},
        {disari, ""},
        {Indirilenler() + "/../disari.txt", ""},
        {"..", ""},
        {".", ""},
        {"", ""},
        {Indirilenler(), ""},
        {"kacis.txt", ""},
        {Indirilenler() + "/ev/disari.txt", ""},
        {"Downloads/a.txt", ""},
        {"/etc/passwd", ""},
    };
    for (const auto& d : durumlar) {
        // Cleared per row, so an expected empty list really means that this path revealed nothing.
        FGosterilen.clear();
        FKopru.dosyaPaylas(d.Yol);
        EXPECT_EQ(FGosterilen, d.Gosterilen.isEmpty() ? QStringList() : QStringList{d.Gosterilen})
            << d.Yol.toStdString();
        EXPECT_TRUE(SatirVar("INFO", "[OT353g-PAYLAS] BASLA yol=" + d.Yol)) << d.Yol.toStdString();
    }
    // Refused paths are not reported as missing files; that warning is left for the two calls
    // below, whose paths lie inside Downloads but lead to no file.
    EXPECT_EQ(Say("Dosya yok"), 0);

    FKopru.dosyaPaylas("yok.txt");
    FKopru.dosyaPaylas(Indirilenler() + "/alt/yok.txt");
    EXPECT_TRUE(FGosterilen.isEmpty());
    // A bare name is looked up in Downloads, so the warning shows the full path that was tried.
    EXPECT_TRUE(SatirVar("WARN", "[OT353g-PAYLAS] Dosya yok: " + Indirilenler() + "/yok.txt"));
    EXPECT_TRUE(SatirVar("WARN", "[OT353g-PAYLAS] Dosya yok: " + Indirilenler() + "/alt/yok.txt"));
}

TEST_F(Indirmeler, NothingIsShownWithoutADownloadsFolder) {
    // The file does exist in the profile folder, so the empty result comes from the absent
    // Downloads folder and not from a missing file.
    FProfil.Yaz("a.txt", "a");
    FKopru.dosyaPaylas("a.txt");
    FKopru.dosyaPaylas("../a.txt");
    EXPECT_TRUE(FGosterilen.isEmpty());
}

} // namespace
} // namespace nuvra::test
