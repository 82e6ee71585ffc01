// Tokens protected at rest under the key file of an isolated per-user data folder (no Secret Service):
// the round trip, plain tokens of older files, damaged stored values, and a key file that is missing,
// damaged or not the one the value was protected under.

#include "session/TokenKoruma.h"

#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/OrtamKoru.h"
#include "platform/KorumaAnahtari.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace nuvra::test {
namespace {

const QString kJwt =
    QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1MSIsImV4cCI6NDEwMjQ0NDgwMH0.c2lnbmF0dXJl");
const QString kDosyaOneki = QStringLiteral("nvk1:d:");

int Kip(const QString& AYol) {
    struct stat bilgi {};
    return ::lstat(QFile::encodeName(AYol).constData(), &bilgi) == 0 ? int(bilgi.st_mode & 07777) : -1;
}

QByteArray Base64Coz(const QString& AMetin) {
    return QByteArray::fromBase64(AMetin.toLatin1(), QByteArray::Base64UrlEncoding);
}

QString Base64(const QByteArray& AVeri) {
    return QString::fromLatin1(
        AVeri.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The stored value with one byte of its nonce|ciphertext|tag changed.
QString BaytDegistir(const QString& AKayitli, qsizetype AKonum) {
    QByteArray ham = Base64Coz(AKayitli.mid(kDosyaOneki.size()));
    const qsizetype i = AKonum < 0 ? ham.size() + AKonum : AKonum;
    ham[i] = char(ham[i] ^ 0x01);
    return kDosyaOneki + Base64(ham);
}

class TokenKoruma : public ::testing::Test {
protected:
    void SetUp() override {
        platform::GizliServisBusAyarla(QString());
        VeriKlasoru("veri");
        // The source is decided once per process; decide it now, so that the counts below see only the
        // lines of the operation under test.
        ASSERT_EQ(platform::KorumaKaynagi(), platform::TAnahtarKaynagi::Dosya);
    }
    void TearDown() override { platform::GizliServisBusAyarla(QString()); }

    void VeriKlasoru(const QString& AAlt) { qputenv("XDG_DATA_HOME", QFile::encodeName(FKlasor.Yol(AAlt))); }
    QString Anahtar() const { return platform::KorumaAnahtarDosyasi(); }
    qsizetype Isaret() const { return FLog.Govde().size(); }
    QStringList Sonraki(qsizetype AIsaret) const { return FLog.Govde().mid(AIsaret); }
    // Files beside the key whose names say they were set aside.
    QStringList Kenardakiler() const {
        return QDir(QFileInfo(Anahtar()).absolutePath())
            .entryList({QStringLiteral("nuvram_token.key.bozuk-*")},
                       QDir::AllEntries | QDir::System | QDir::Hidden);
    }

    TOrtamKoru FOrtam{"XDG_DATA_HOME"};
    TGeciciKlasor FKlasor;
    TGeciciLog FLog;
};

TEST_F(TokenKoruma, TokensMakeTheRoundTripUnderANewPrivateKeyFile) {
    VeriKlasoru("yok/henuz"); // the data folder itself is missing too
    const QString tokenlar[] = {kJwt, QStringLiteral("r-0123456789abcdef"),
                                QStringLiteral("tökén ✓ 🚀 ünïcode"), QString(8192, QLatin1Char('x')),
                                QStringLiteral("nvk1:d:gibi-gorunen-duz-token")};
    const qsizetype isaret = Isaret();
    QStringList kayitlilar;
    for (const QString& token : tokenlar) {
        const std::optional<QString> kayitli = TokenKoru(token);
        ASSERT_TRUE(kayitli) << token.left(20).toStdString();
        EXPECT_TRUE(kayitli->startsWith(kDosyaOneki));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^nvk1:d:[A-Za-z0-9_-]+$")).match(*kayitli).hasMatch());
        EXPECT_FALSE(kayitli->contains(token));
        EXPECT_EQ(TokenAc(*kayitli), token);
        kayitlilar << *kayitli;
    }
    // A fresh nonce for every value: the same token never gives the same stored text.
    const std::optional<QString> yine = TokenKoru(tokenlar[0]);
    ASSERT_TRUE(yine);
    EXPECT_NE(*yine, kayitlilar[0]);
    EXPECT_EQ(TokenAc(*yine), tokenlar[0]);

    EXPECT_EQ(DosyaOku(Anahtar()).size(), platform::kKorumaAnahtariBoyu);
    EXPECT_EQ(Kip(Anahtar()), 0600);
    EXPECT_EQ(Kip(QFileInfo(Anahtar()).absolutePath()), 0700);
    EXPECT_EQ(QFileInfo(Anahtar()).absolutePath(), FKlasor.Yol("yok/henuz/Nuvra"));
    // The key is made once, and said so once; no token text reaches the log.
    const QStringList satirlar = Sonraki(isaret);
    ASSERT_EQ(satirlar.size(), 1) << satirlar.join('\n').toStdString();
    EXPECT_TRUE(satirlar[0].contains("[OT647-PREFS] anahtar dosyasi olusturuldu: " + Anahtar()));
    for (const QString& satir : FLog.Satirlar())
        EXPECT_FALSE(satir.contains(QStringLiteral("c2lnbmF0dXJl")) ||
                     satir.contains(QStringLiteral("r-0123")));
}

TEST_F(TokenKoruma, AnEmptyTokenStaysEmptyAndNeedsNoKey) {
    EXPECT_EQ(TokenKoru(QString()), QString());
    EXPECT_EQ(TokenAc(QString()), QString());
    EXPECT_FALSE(QFileInfo::exists(Anahtar()));
}

TEST_F(TokenKoruma, PlainTokensOfOlderFilesComeBackUnchanged) {
    const QString duzler[] = {kJwt,
                              QStringLiteral("opaque-refresh-token"),
                              QStringLiteral("nvk"),
                              QStringLiteral("nvk1"),
                              QStringLiteral("nvk:d:abc"),
                              QStringLiteral("nvkx1:d:abc"),
                              QStringLiteral("NVK1:d:abc"),
                              QStringLiteral(" nvk1:d:abc"),
                              QString::fromUtf8("nvk\u0661:d:abc")}; // a digit, but not an ASCII one
    const qsizetype isaret = Isaret();
    for (const QString& duz : duzler)
        EXPECT_EQ(TokenAc(duz), duz) << duz.toStdString();
    EXPECT_TRUE(Sonraki(isaret).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Anahtar()));
}

TEST_F(TokenKoruma, ADamagedStoredValueIsAbsentWithOneLogLineThatSaysWhy) {
    const std::optional<QString> iyi = TokenKoru(kJwt);
    ASSERT_TRUE(iyi);
    const QString yuk = iyi->mid(kDosyaOneki.size());
    const QByteArray anahtar = DosyaOku(Anahtar());
    struct {
        const char* Ad;
        QString Kayitli;
        const char* Neden;
    } const durumlar[] = {
        {"garbage", kDosyaOneki + QStringLiteral("!!bu base64 degil!!"), "base64 bozuk"},
        {"padding", *iyi + QStringLiteral("="), "base64 bozuk"},
        {"truncated", kDosyaOneki + Base64(Base64Coz(yuk).chopped(5)), "dogrulanamadi"},
        {"too short", kDosyaOneki + Base64(QByteArray(28, 'a')), "eksik (28 bayt)"},
        {"no payload", kDosyaOneki, "eksik (0 bayt)"},
        {"flipped nonce byte", BaytDegistir(*iyi, 0), "dogrulanamadi"},
        {"flipped ciphertext byte", BaytDegistir(*iyi, 20), "dogrulanamadi"},
        {"flipped tag byte", BaytDegistir(*iyi, -1), "dogrulanamadi"},
        {"newer format version", QStringLiteral("nvk2:d:") + yuk, "bilinmeyen bicim surumu (nvk2)"},
        {"version with a leading zero", QStringLiteral("nvk01:d:") + yuk, "bilinmeyen bicim surumu (nvk01)"},
        {"unknown key letter", QStringLiteral("nvk1:x:") + yuk, "bilinmeyen anahtar kaynagi"},
        {"no separator after the letter", QStringLiteral("nvk1:d") + yuk, "bilinmeyen anahtar kaynagi"},
        {"keyring letter without a keyring", QStringLiteral("nvk1:k:") + yuk, "Secret Service yok"},
    };
    for (const auto& d : durumlar) {
        const qsizetype isaret = Isaret();
        EXPECT_EQ(TokenAc(d.Kayitli), std::nullopt) << d.Ad;
        const QStringList satirlar = Sonraki(isaret);
        ASSERT_EQ(satirlar.size(), 1) << d.Ad << "\n" << satirlar.join('\n').toStdString();
        EXPECT_TRUE(satirlar[0].contains(
            QStringLiteral("[OT647-PREFS] korunan token acilamadi (len=%1): ").arg(d.Kayitli.size())))
            << satirlar[0].toStdString();
        EXPECT_TRUE(satirlar[0].contains(QString::fromUtf8(d.Neden)))
            << d.Ad << ": " << satirlar[0].toStdString();
        EXPECT_FALSE(satirlar[0].contains(yuk.left(16))) << d.Ad;
    }
    // Reading changed nothing, and the good value still opens.
    EXPECT_EQ(DosyaOku(Anahtar()), anahtar);
    EXPECT_EQ(TokenAc(*iyi), kJwt);
}

TEST_F(TokenKoruma, AKeyFileThatCannotServeIsNeverReplacedByAReadButSetAsideByTheNextProtect) {
    const QByteArray baskaAnahtar(32, '\x5a');
    struct TDurum {
        const char* Ad;
        std::function<void(const QString& AYol)> Boz;
        const char* Neden;
        bool KenaraAlinir;
    };
    const auto yaz = [](const QByteArray& AIcerik, int AKip) {
        return [AIcerik, AKip](const QString& AYol) {
            QFile f(AYol);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(AIcerik);
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(AYol).constData(), mode_t(AKip)), 0);
        };
    };
    const TDurum durumlar[] = {
        {"missing", [](const QString& AYol) { ASSERT_TRUE(QFile::remove(AYol)); }, "anahtar dosyasi yok",
         false},
        {"31 bytes", yaz(QByteArray(31, 'a'), 0600), "boyutu 31 bayt, 32 olmali", true},
        {"33 bytes", yaz(QByteArray(33, 'a'), 0600), "boyutu 33 bayt, 32 olmali", true},
        {"empty", yaz(QByteArray(), 0600), "boyutu 0 bayt, 32 olmali", true},
        {"readable by others", nullptr, "izinleri fazla acik: 0644", true},
        {"a folder in its place",
         [](const QString& AYol) {
             ASSERT_TRUE(QFile::remove(AYol));
             ASSERT_TRUE(QDir().mkdir(AYol));
         },
         "normal dosya degil", true},
        {"a link in its place",
         [](const QString& AYol) {
             ASSERT_TRUE(QFile::rename(AYol, AYol + ".hedef"));
             ASSERT_TRUE(QFile::link(AYol + ".hedef", AYol));
         },
         "sembolik bag", true},
        {"another key", yaz(baskaAnahtar, 0600), "dogrulanamadi", false},
    };
    int sira = 0;
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        VeriKlasoru(QStringLiteral("veri-%1").arg(++sira));
        const std::optional<QString> eski = TokenKoru(kJwt);
        ASSERT_TRUE(eski);
        const QString yol = Anahtar();
        if (d.Boz)
            d.Boz(yol);
        else
            ASSERT_EQ(::chmod(QFile::encodeName(yol).constData(), 0644), 0);
        const QByteArray bozukIcerik = DosyaOku(yol);
        const int bozukKip = Kip(yol);

        // Reading: absent, one line saying why, the file as it was.
        qsizetype isaret = Isaret();
        EXPECT_EQ(TokenAc(*eski), std::nullopt);
        QStringList satirlar = Sonraki(isaret);
        ASSERT_EQ(satirlar.size(), 1) << satirlar.join('\n').toStdString();
        EXPECT_TRUE(satirlar[0].contains(QString::fromUtf8(d.Neden))) << satirlar[0].toStdString();
        EXPECT_EQ(Kip(yol), bozukKip);
        EXPECT_EQ(DosyaOku(yol), bozukIcerik);
        EXPECT_TRUE(Kenardakiler().isEmpty());

        // The next protect: a damaged key goes aside (kept, with one line), a new one serves from then on.
        isaret = Isaret();
        const std::optional<QString> yeni = TokenKoru(QStringLiteral("yeni-token"));
        ASSERT_TRUE(yeni);
        EXPECT_EQ(TokenAc(*yeni), QStringLiteral("yeni-token"));
        satirlar = Sonraki(isaret);
        const QStringList kenar = Kenardakiler();
        if (d.KenaraAlinir) {
            ASSERT_EQ(kenar.size(), 1);
            const QString kenarYolu = QFileInfo(yol).absolutePath() + QLatin1Char('/') + kenar[0];
            // The user's alone, whatever it was: a file 0600, a folder 0700, a link as it was.
            const QFileInfo kenarBilgisi(kenarYolu);
            EXPECT_EQ(Kip(kenarYolu), kenarBilgisi.isSymLink() ? bozukKip
                                      : kenarBilgisi.isDir()   ? 0700
                                                               : 0600);
            EXPECT_EQ(DosyaOku(kenarYolu), bozukIcerik);
            ASSERT_EQ(satirlar.size(), 1) << satirlar.join('\n').toStdString();
            EXPECT_TRUE(
                satirlar[0].contains(QStringLiteral("[OT647-PREFS] bozuk anahtar dosyasi kenara alindi (") +
                                     QString::fromUtf8(d.Neden)))
                << satirlar[0].toStdString();
            EXPECT_TRUE(satirlar[0].contains(kenarYolu));
        } else {
            EXPECT_TRUE(kenar.isEmpty());
            // A missing key is simply made; another key, being a good one, is kept and used.
            EXPECT_EQ(satirlar.size(), QByteArray(d.Ad) == "missing" ? 1 : 0)
                << satirlar.join('\n').toStdString();
        }
        EXPECT_EQ(DosyaOku(yol).size(), platform::kKorumaAnahtariBoyu);
        EXPECT_EQ(Kip(yol), 0600);
        if (QByteArray(d.Ad) == "another key") {
            EXPECT_EQ(DosyaOku(yol), baskaAnahtar);
        }
        // The old value was protected under a key that no longer serves.
        EXPECT_EQ(TokenAc(*eski), std::nullopt);
    }
}

TEST_F(TokenKoruma, WhenNoKeyCanBeMadeNothingIsStoredAndTheLogSaysWhy) {
    // The data folder's place is taken by a file: no key folder can be made there.
    const QString dosya = FKlasor.Yaz("dosya", "x");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dosya));
    const qsizetype isaret = Isaret();
    EXPECT_EQ(TokenKoru(kJwt), std::nullopt);
    const QStringList satirlar = Sonraki(isaret);
    ASSERT_EQ(satirlar.size(), 1) << satirlar.join('\n').toStdString();
    EXPECT_TRUE(
        satirlar[0].contains(QStringLiteral("[OT647-PREFS] token korunamadi (len=%1): ").arg(kJwt.size())));
    EXPECT_TRUE(satirlar[0].contains(QStringLiteral("klasor degil")));
    EXPECT_FALSE(satirlar[0].contains(QStringLiteral("c2lnbmF0dXJl")));
}

} // namespace
} // namespace nuvra::test
