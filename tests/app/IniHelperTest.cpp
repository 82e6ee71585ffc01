/*
 * Pins down how ini text is parsed, queried, edited and written back. Content comes in either as
 * bytes or from a file and becomes a TIniDosyasi, which keeps the lines in order, comments
 * included, so that an edited file can be saved without losing what was not touched. Lookups
 * ignore case, and when a key occurs twice the first one counts. Lines that make no sense are
 * counted instead of failing the parse, while refused edits and failed saves return false and
 * leave the old content alone.
 */
#include "app/uIniHelper.h"
#include "fixtures/GeciciKlasor.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

using nuvra::TIniDosyasi;
using nuvra::test::DosyaOku;
using nuvra::test::TGeciciKlasor;

namespace {

struct TAyristirmaDurumu {
    // Also becomes the name of the generated test, so it must be unique and consist of letters,
    // digits and underscores.
    const char* Ad;
    // A byte array rather than a C string, because the UTF-16 row contains zero bytes and needs
    // its explicit length of 16.
    QByteArray Icerik;
    const char* Bolum;
    const char* Anahtar;
    std::optional<QString> Beklenen; // nullopt: the key is absent
    int BozukSatir;
};

// Found by the test library when it prints the parameter; it shows the row's name in place of the
// whole structure.
void PrintTo(const TAyristirmaDurumu& A, std::ostream* AOs) {
    *AOs << A.Ad;
}

class TIniDosyasiAyristirma : public ::testing::TestWithParam<TAyristirmaDurumu> {};

// Runs once for each row of the table below. The lookup is checked twice, by presence and by
// value, because a key with an empty value exists and must not be taken for a missing one.
TEST_P(TIniDosyasiAyristirma, ReadsTheValueAsTheProfileRoutinesDo) {
    const TAyristirmaDurumu& d = GetParam();
    const TIniDosyasi ini = TIniDosyasi::Ayristir(d.Icerik);
    const QString bolum = QString::fromUtf8(d.Bolum);
    const QString anahtar = QString::fromUtf8(d.Anahtar);
    EXPECT_EQ(ini.Var(bolum, anahtar), d.Beklenen.has_value());
    // The default is a text that no row contains, so getting it back proves the key absent; an
    // empty default would look the same as an empty value.
    EXPECT_EQ(ini.Deger(bolum, anahtar, QStringLiteral("<yok>")),
              d.Beklenen.value_or(QStringLiteral("<yok>")));
    EXPECT_EQ(ini.BozukSatirSayisi(), d.BozukSatir);
    // Bad lines do not change the state: even text with nothing usable counts as read.
    EXPECT_EQ(ini.Durum(), TIniDosyasi::TDurum::Okundu);
}

// Just one outer pair of quotes is removed, and only when both ends are there, so ""x"" gives "x"
// and a lone quote stays. A semicolon after a value belongs to the value. An unclosed header
// counts as one bad line and opens no section, so the key after it is bad too, which makes 2; the
// empty header works the same way. Text behind the closing bracket is ignored.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, TIniDosyasiAyristirma,
    ::testing::Values(
        TAyristirmaDurumu{"duz", "[motor]\ncef=1\n", "motor", "cef", QStringLiteral("1"), 0},
        TAyristirmaDurumu{"bosluklar_kirpilir", "[motor]\n  cef  =  0 \t\n", "motor", "cef",
                          QStringLiteral("0"), 0},
        TAyristirmaDurumu{"buyuk_kucuk_harf", "[Motor]\nGPU_Kipi=yazilim\n", "MOTOR", "gpu_kipi",
                          QStringLiteral("yazilim"), 0},
        TAyristirmaDurumu{"tirnak_cifti_atilir", "[a]\nk= \"  x y \" \n", "a", "k", QStringLiteral("  x y "),
                          0},
        TAyristirmaDurumu{"yalniz_bir_cift", "[a]\nk=\"\"x\"\"\n", "a", "k", QStringLiteral("\"x\""), 0},
        TAyristirmaDurumu{"tek_tirnak_kalir", "[a]\nk=\"x\n", "a", "k", QStringLiteral("\"x"), 0},
        TAyristirmaDurumu{"tek_karakter_tirnak", "[a]\nk=\"\n", "a", "k", QStringLiteral("\""), 0},
        TAyristirmaDurumu{"satir_ici_yorum_yok", "[a]\nk=v ; not\n", "a", "k", QStringLiteral("v ; not"), 0},
        TAyristirmaDurumu{"esittir_degerde", "[a]\nk=a=b\n", "a", "k", QStringLiteral("a=b"), 0},
        TAyristirmaDurumu{"bos_deger_var", "[a]\nk=\n", "a", "k", QString(), 0},
        TAyristirmaDurumu{"yorumlar", "; [a]\n# k=1\n[a]\n;k=2\n  # k=3\n", "a", "k", std::nullopt, 0},
        TAyristirmaDurumu{"utf8_bom", "\xEF\xBB\xBF[a]\nk=\xC3\xA7\n", "a", "k", QStringLiteral("\u00E7"), 0},
        TAyristirmaDurumu{"utf16_bom", QByteArray("\xFF\xFE[\0a\0]\0\n\0k\0=\0v\0", 16), "a", "k",
                          QStringLiteral("v"), 0},
        TAyristirmaDurumu{"crlf", "[a]\r\nk=v\r\n", "a", "k", QStringLiteral("v"), 0},
        TAyristirmaDurumu{"ilk_anahtar_kazanir", "[a]\nk=1\nK=2\n", "a", "k", QStringLiteral("1"), 0},
        TAyristirmaDurumu{"tekrarlanan_bolum_birlesir", "[a]\nk=1\n[b]\n[A]\nk=2\nj=3\n", "a", "j",
                          QStringLiteral("3"), 0},
        TAyristirmaDurumu{"baslik_bosluklu", "[ motor ] artik\nk=v\n", "motor", "k", QStringLiteral("v"), 0},
        TAyristirmaDurumu{"esittirsiz_satir_bozuk", "[a]\nbozuk satir\nk=v\n", "a", "k", QStringLiteral("v"),
                          1},
        TAyristirmaDurumu{"kapanmayan_baslik_bozuk", "[a\nk=v\n", "a", "k", std::nullopt, 2},
        TAyristirmaDurumu{"bolumsuz_anahtar_bozuk", "k=v\n[a]\n", "a", "k", std::nullopt, 1},
        TAyristirmaDurumu{"adsiz_anahtar_bozuk", "[a]\n=v\n", "a", "", std::nullopt, 1},
        TAyristirmaDurumu{"bos_baslik_bozuk", "[]\nk=v\n", "", "k", std::nullopt, 2},
        TAyristirmaDurumu{"bos_dosya", "", "a", "k", std::nullopt, 0}),
    [](const auto& AInfo) { return std::string(AInfo.param.Ad); });

TEST(TIniDosyasiTamsayi, LeadingDigitsOrTheDefault) {
    // Values for each way a number can end: 12abc gives 12, and 0x10 gives 0 because reading stops
    // at the x. Without any digits, or beyond the int range as in 99999999999, the default is
    // returned. The smallest int is still accepted, and quotes are removed before the number is
    // read.
    const TIniDosyasi ini = TIniDosyasi::Ayristir("[m]\n"
                                                  "a=12\n"
                                                  "b=  -7 \n"
                                                  "c=12abc\n"
                                                  "d=abc\n"
                                                  "e=\n"
                                                  "f=+5\n"
                                                  "g=99999999999\n"
                                                  "h=0x10\n"
                                                  "i=-2147483648\n"
                                                  "j=\"9222\"\n");
    struct {
        const char* Anahtar;
        int Beklenen;
    } const durumlar[] = {{"a", 12}, {"b", -7}, {"c", 12},      {"d", -1},   {"e", -1},  {"f", 5},
                          {"g", -1}, {"h", 0},  {"i", INT_MIN}, {"j", 9222}, {"yok", -1}};
    for (const auto& d : durumlar)
        EXPECT_EQ(ini.Tamsayi(QStringLiteral("M"), QString::fromLatin1(d.Anahtar), -1), d.Beklenen)
            << d.Anahtar;
}

TEST(TIniDosyasiListeler, SectionsAndKeysInFileOrderWithoutDuplicates) {
    // Section b appears twice, the second time as B, and is listed once in its first spelling. Its
    // keys are merged: Z repeats z and is left out, and m joins at the end.
    const TIniDosyasi ini = TIniDosyasi::Ayristir("[b]\nz=1\na=2\nZ=3\n[a]\n[B]\nm=4\n");
    EXPECT_EQ(ini.Bolumler(), (QStringList{"b", "a"}));
    EXPECT_EQ(ini.Anahtarlar(QStringLiteral("B")), (QStringList{"z", "a", "m"}));
    EXPECT_TRUE(ini.Anahtarlar(QStringLiteral("a")).isEmpty());
    // A section with no keys still exists; asking for the keys of an unknown one gives an empty
    // list as well, so only this call tells the two apart.
    EXPECT_TRUE(ini.BolumVar(QStringLiteral("A")));
    EXPECT_FALSE(ini.BolumVar(QStringLiteral("c")));
    EXPECT_TRUE(ini.Anahtarlar(QStringLiteral("c")).isEmpty());
}

TEST(TIniDosyasiOku, StatesOfTheFile) {
    TGeciciKlasor k;
    const TIniDosyasi yok = TIniDosyasi::Oku(k.Yol("yok.ini"));
    // A missing file is a state of its own, without an error text, and lookups simply return the
    // caller's default.
    EXPECT_EQ(yok.Durum(), TIniDosyasi::TDurum::Yok);
    EXPECT_TRUE(yok.Hata().isEmpty());
    EXPECT_EQ(yok.Deger("a", "k", "varsayilan"), "varsayilan");

    const TIniDosyasi okundu = TIniDosyasi::Oku(k.Yaz("var.ini", "[a]\nk=v\n"));
    EXPECT_EQ(okundu.Durum(), TIniDosyasi::TDurum::Okundu);
    EXPECT_EQ(okundu.Deger("a", "k"), "v");

    QDir(k.Yol()).mkdir("klasor.ini");
    const TIniDosyasi klasor = TIniDosyasi::Oku(k.Yol("klasor.ini"));
    // The path exists but cannot be read as a file, so it is reported as unreadable with a reason,
    // not as missing.
    EXPECT_EQ(klasor.Durum(), TIniDosyasi::TDurum::Okunamadi);
    EXPECT_FALSE(klasor.Hata().isEmpty());

    if (::geteuid() != 0) { // root reads whatever the permissions say
        const QString kilitli = k.Yaz("kilitli.ini", "[a]\nk=v\n");
        // Leaves the owner only the right to write, so opening for reading fails although the file
        // is there.
        QFile::setPermissions(kilitli, QFileDevice::WriteOwner);
        const TIniDosyasi okunamaz = TIniDosyasi::Oku(kilitli);
        EXPECT_EQ(okunamaz.Durum(), TIniDosyasi::TDurum::Okunamadi);
        EXPECT_FALSE(okunamaz.Hata().isEmpty());
    }
}

TEST(TIniDosyasiKaydet, RoundTripKeepsOrderCommentsAndEveryValue) {
    TGeciciKlasor k;
    const QString yol = k.Yaz("ayar.ini", "\xEF\xBB\xBF; baslik yorumu\n"
                                          "[Motor]\n"
                                          "cef = 1\n"
                                          "; ara yorum\n"
                                          "gpu_kipi=yazilim\n"
                                          "\n"
                                          "[sunucu]\n"
                                          "ev_sunucusu=m.nuvra.localhost\n");
    TIniDosyasi ini = TIniDosyasi::Oku(yol);
    ASSERT_EQ(ini.Durum(), TIniDosyasi::TDurum::Okundu);

    // Values that a plain key=value line could damage: outer spaces, quotes of their own,
    // characters outside ASCII, an empty text, and signs with a meaning elsewhere in the format.
    const QString zorDegerler[] = {QStringLiteral("  bosluklu  "), QStringLiteral("\"tirnakli\""),
                                   QStringLiteral("\u00e7\u011f\u0131\u015f \U0001F600"), QString(),
                                   QStringLiteral("a=b;c#d")};
    int i = 0;
    for (const QString& d : zorDegerler)
        ASSERT_TRUE(ini.Yaz(QStringLiteral("yeni"), QStringLiteral("k%1").arg(i++), d));
    ASSERT_TRUE(ini.Yaz(QStringLiteral("MOTOR"), QStringLiteral("CEF"), QStringLiteral("0"))); // in place
    // A new key for an existing section goes below the section's last entry and before the blank
    // line, so the gap to the next section stays.
    ASSERT_TRUE(ini.Yaz(QStringLiteral("motor"), QStringLiteral("ek_bayraklar"), QStringLiteral("--x")));

    const QString hedef = k.Yol("alt/klasor/ayar.ini"); // the parent folders do not exist yet
    // Starts with a text so that the check after the save shows that success clears it.
    QString hata = QStringLiteral("eski");
    ASSERT_TRUE(ini.Kaydet(hedef, &hata)) << hata.toStdString();
    EXPECT_TRUE(hata.isEmpty());

    const QByteArray yazilan = DosyaOku(hedef);
    EXPECT_FALSE(yazilan.startsWith("\xEF\xBB\xBF"));
    // The changed line keeps the file's spelling cef but loses the spaces around the equals sign.
    // Values with outer spaces or outer quotes get one more pair, which the parser takes off
    // again; the semicolon in k4 needs none. The new section is set off by a blank line.
    EXPECT_EQ(QString::fromUtf8(yazilan),
              QString::fromUtf8("; baslik yorumu\n"
                                "[Motor]\n"
                                "cef=0\n"
                                "; ara yorum\n"
                                "gpu_kipi=yazilim\n"
                                "ek_bayraklar=--x\n"
                                "\n"
                                "[sunucu]\n"
                                "ev_sunucusu=m.nuvra.localhost\n"
                                "\n"
                                "[yeni]\n"
                                "k0=\"  bosluklu  \"\n"
                                "k1=\"\"tirnakli\"\"\n"
                                "k2=\xC3\xA7\xC4\x9F\xC4\xB1\xC5\x9F \xF0\x9F\x98\x80\n"
                                "k3=\n"
                                "k4=a=b;c#d\n"));

    // Reads the saved file back instead of asking the object in memory, so quoting and encoding
    // have to survive both directions.
    const TIniDosyasi geri = TIniDosyasi::Oku(hedef);
    i = 0;
    for (const QString& d : zorDegerler)
        EXPECT_EQ(geri.Deger(QStringLiteral("yeni"), QStringLiteral("k%1").arg(i++), QStringLiteral("<yok>")),
                  d);
    EXPECT_EQ(geri.Bolumler(), (QStringList{"Motor", "sunucu", "yeni"}));
}

// Lines that end in more than one CR (a file converted twice) read as plain lines, so writing the file back
// gives the same bytes every time instead of one CR fewer on each save.
TEST(TIniDosyasiKaydet, ExtraCarriageReturnsBelongToTheLineEnd) {
    const TIniDosyasi ini = TIniDosyasi::Ayristir("; yorum\r\r\r\n[a]\r\r\nk=v\r\r\n");
    EXPECT_EQ(ini.Deger("a", "k"), "v");
    EXPECT_EQ(ini.BozukSatirSayisi(), 0);
    const QByteArray bir = ini.Metin();
    EXPECT_EQ(bir, QByteArray("; yorum\n[a]\nk=v\n"));
    // Parsing the output and writing it again must change nothing, so repeated saves are stable.
    EXPECT_EQ(TIniDosyasi::Ayristir(bir).Metin(), bir);
}

TEST(TIniDosyasiYaz, RefusesWhatCannotBeStoredAndChangesNothing) {
    TIniDosyasi ini = TIniDosyasi::Ayristir("[a]\nk=v\n");
    // Kept for the comparison at the end, which covers all the refused calls together.
    const QByteArray once = ini.Metin();
    // A line break in a value, key or section would split the line, and the rest would be read as
    // something else.
    EXPECT_FALSE(ini.Yaz("a", "k", "iki\nsatir"));
    EXPECT_FALSE(ini.Yaz("a", "k", "cr\r"));
    EXPECT_FALSE(ini.Yaz("a", "k\n", "v"));
    EXPECT_FALSE(ini.Yaz("a\n", "k", "v"));
    // A name of spaces is empty once trimmed, and an empty section or key could not be read back.
    EXPECT_FALSE(ini.Yaz(" ", "k", "v"));
    EXPECT_FALSE(ini.Yaz("a", "", "v"));
    // A closing bracket would end the header early, and an equals sign in a key would move its
    // rest into the value.
    EXPECT_FALSE(ini.Yaz("a]", "k", "v"));
    EXPECT_FALSE(ini.Yaz("a", "k=x", "v"));
    // A key starting with one of these signs would come back as a comment or a section header.
    EXPECT_FALSE(ini.Yaz("a", ";k", "v"));
    EXPECT_FALSE(ini.Yaz("a", "#k", "v"));
    EXPECT_FALSE(ini.Yaz("a", "[k", "v"));
    EXPECT_EQ(ini.Metin(), once);
}

TEST(TIniDosyasiSil, KeysAndSectionsGoWithTheirDuplicatesAndComments) {
    TIniDosyasi ini = TIniDosyasi::Ayristir("[a]\nk=1\nj=2\nK=3\n[b]\n; b yorumu\nx=1\n[c]\ny=2\n");
    // Removes k=1 and K=3 in one call. If only the first went, the first-one-wins rule would make
    // the value 3 appear.
    EXPECT_TRUE(ini.Sil("A", "k"));
    EXPECT_FALSE(ini.Var("a", "k")); // the duplicate does not come to light
    // False means there was nothing to remove, whether the key or the whole section is missing.
    EXPECT_FALSE(ini.Sil("a", "k"));
    EXPECT_FALSE(ini.Sil("yok", "k"));
    // Takes everything from the header up to the next header, so the comment inside the section
    // goes with it.
    EXPECT_TRUE(ini.BolumSil("B"));
    EXPECT_FALSE(ini.BolumSil("b"));
    EXPECT_EQ(QString::fromUtf8(ini.Metin()), "[a]\nj=2\n[c]\ny=2\n");
}

TEST(TIniDosyasiKaydet, FailureIsReportedAndLeavesTheOldFile) {
    TGeciciKlasor k;
    const QString dosya = k.Yaz("dosya", "eski");
    const TIniDosyasi ini = TIniDosyasi::Ayristir("[a]\nk=v\n");
    QString hata;
    // A folder cannot be created below a regular file, so the save fails before anything is
    // written.
    EXPECT_FALSE(ini.Kaydet(dosya + "/alt.ini", &hata)); // the parent is a file
    EXPECT_FALSE(hata.isEmpty());
    // Emptied so that the next check can only be met by the second call's own message.
    hata.clear();
    EXPECT_FALSE(ini.Kaydet(k.Yol(), &hata)); // a folder
    EXPECT_FALSE(hata.isEmpty());
    // The error text is optional; a caller may look at the result alone.
    EXPECT_FALSE(ini.Kaydet(QString()));
    EXPECT_EQ(DosyaOku(dosya), "eski");
}

} // namespace
