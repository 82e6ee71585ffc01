// The theme file under the user's profile folder: temaBildir writes it, temaOku reads it back.

#include "fixtures/GeciciKlasor.h"
#include "fixtures/KopruOrtami.h"
#include "fixtures/OrtamKoru.h"

namespace nuvra::test {
namespace {

class TemaDosyasi : public KopruOrtami {
protected:
    void SetUp() override {
        KopruOrtami::SetUp();
        qputenv("USERPROFILE", FProfil.Yol().toUtf8());
    }
    QString Dosya() const { return FProfil.Yol("NuvraM/qz_tema.txt"); }

    TOrtamKoru FOrtam{"USERPROFILE"};
    TGeciciKlasor FProfil;
};

TEST_F(TemaDosyasi, ReadsSistemBeforeAnyThemeAndTheTrimmedThemeAfterwards) {
    EXPECT_EQ(FKopru.temaOku(), "sistem");
    FKopru.temaBildir(QStringLiteral("  koyu  "));
    EXPECT_EQ(DosyaOku(Dosya()), QByteArray("\xEF\xBB\xBF  koyu  "));
    EXPECT_EQ(FKopru.temaOku(), "koyu");
    EXPECT_EQ(Satirlar(), QStringList({"INFO - [JS-NATIVE] temaBildir:   koyu  ",
                                       "INFO - [JS-NATIVE] tema dosyaya yazildi: " + Dosya()}));

    // The whole content is replaced; non-ASCII survives the round trip.
    FKopru.temaBildir(QStringLiteral("açık"));
    EXPECT_EQ(DosyaOku(Dosya()), QByteArray("\xEF\xBB\xBF") + QStringLiteral("açık").toUtf8());
    EXPECT_EQ(FKopru.temaOku(), QStringLiteral("açık"));
    // A file written without a byte-order mark reads the same.
    FProfil.Yaz("NuvraM/qz_tema.txt", " acik\r\n");
    EXPECT_EQ(FKopru.temaOku(), "acik");
}

TEST_F(TemaDosyasi, FailuresAreLoggedAndReadAsSistem) {
    // A folder where the file should be: neither writable nor readable as a file.
    QDir().mkpath(Dosya());
    FKopru.temaBildir(QStringLiteral("koyu"));
    EXPECT_EQ(FKopru.temaOku(), "sistem");
    EXPECT_EQ(Say("[JS-NATIVE] temaBildir hata: " + Dosya()), 1);
    EXPECT_EQ(Say("[JS-NATIVE] temaOku hata: " + Dosya()), 1);
    EXPECT_EQ(Say("tema dosyaya yazildi"), 0);
}

} // namespace
} // namespace nuvra::test
