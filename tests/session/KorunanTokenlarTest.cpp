// The stored tokens when protecting or opening them goes wrong: a failed protect leaves no earlier token
// behind, plain tokens of an older file are protected by the first start, and a key source that does not
// answer (a real keyring on a private bus, stopped where it stands) never costs a stored value.

#include "app/uIniHelper.h"
#include "fixtures/GnomeAnahtarlik.h"
#include "fixtures/KopruOrtami.h"
#include "fixtures/OzelBus.h"
#include "platform/KorumaAnahtari.h"
#include "services/uNuvraToast.h"
#include "session/PellanOturum.h"
#include "session/Prefs.h"

#include <QDateTime>
#include <QFile>
#include <QWidget>

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// An access token that is valid for an hour (the start drops expired ones).
QString Jwt(const QByteArray& AKonu) {
    const QByteArray govde = "{\"sub\":\"" + AKonu +
                             "\",\"exp\":" + QByteArray::number(QDateTime::currentSecsSinceEpoch() + 3600) +
                             "}";
    return u"eyJhbGciOiJIUzI1NiJ9."_s +
           QString::fromLatin1(
               govde.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
           u".gizli-imza"_s;
}

class KorunanTokenlar : public KopruOrtami {
protected:
    void TearDown() override {
        for (const QString& s : Satirlar())
            EXPECT_FALSE(s.contains(u"gizli-"_s)) << s.toStdString();
        FAnahtarlik.reset();
        platform::GizliServisBusAyarla(QString());
        KopruOrtami::TearDown();
    }
    void YenidenBaslat() {
        MatrixGlobal() = TMatrixGlobal();
        PellanTokenOnYukle();
    }
    QString Deger(const QString& AAnahtar) const {
        return TIniDosyasi::Oku(PrefsYolu()).Deger(QString::fromLatin1(kPrefsBolumu), AAnahtar);
    }
    // A real keyring on a private bus; why not, when there can be none here.
    QString AnahtarlikKur() {
        FBus.emplace();
        if (!FBus->Calisiyor())
            return u"no dbus-daemon"_s;
        FAnahtarlik.emplace(*FBus);
        return FAnahtarlik->Hazir() ? QString() : FAnahtarlik->Neden();
    }
    qsizetype Isaret() const { return Satirlar().size(); }
    QStringList Sonraki(qsizetype AIsaret) const { return Satirlar().mid(AIsaret); }

    TOrtamKoru FOrtam{{"XDG_DATA_HOME"}};
    std::optional<TOzelBus> FBus;
    std::optional<TGnomeAnahtarlik> FAnahtarlik;
};

TEST_F(KorunanTokenlar, WhenANewSignInCannotBeProtectedTheEarlierStoredTokensAreRemoved) {
    const QString eski = Jwt("gizli-eski");
    TokenKalicilastir(eski, u"gizli-eski-yenileme"_s, u"m.ornek.localhost"_s);
    ASSERT_TRUE(Deger(u"pellan_access_token"_s).startsWith(u"nvk1:d:"_s));

    // No key can be had any more: the data folder's place is taken by a file.
    qputenv("XDG_DATA_HOME", QFile::encodeName(FKullanici.Yol(u"dosya"_s)));
    QFile(FKullanici.Yol(u"dosya"_s)).open(QIODevice::WriteOnly);
    platform::GizliServisBusAyarla(QString());
    const QString yeni = Jwt("gizli-yeni");
    const qsizetype isaret = Isaret();
    TokenKalicilastir(yeni, u"gizli-yeni-yenileme"_s, u"m.ornek.localhost"_s);
    // The source of the new process's key is logged once; the rest is this sign-in's.
    QStringList satirlar = Sonraki(isaret);
    satirlar.removeIf([](const QString& s) { return s.contains(u"token anahtari: "_s); });
    const QByteArray icerik = DosyaOku(PrefsYolu());
    EXPECT_FALSE(icerik.contains("pellan_access_token")) << icerik.toStdString();
    EXPECT_FALSE(icerik.contains("pellan_refresh_token")) << icerik.toStdString();
    EXPECT_TRUE(icerik.contains("homeserver=m.ornek.localhost"));
    ASSERT_EQ(satirlar.size(), 2) << satirlar.join('\n').toStdString();
    EXPECT_TRUE(satirlar[0].contains(u"[OT647-PREFS] token korunamadi (len="_s)) << satirlar[0].toStdString();
    EXPECT_EQ(satirlar[1], u"WARN - [OT654d-PERSIST-MASAUSTU] token korunamadi, diske yazilmadi (len="_s +
                               QString::number(yeni.size()) + u"): onceki kayitli tokenlar silindi"_s);

    // The next start is signed out, not back in the earlier sign-in.
    YenidenBaslat();
    EXPECT_FALSE(MatrixGlobal().LoginVarMi());
    EXPECT_TRUE(MatrixGlobal().PellanRefreshToken.isEmpty());
}

TEST_F(KorunanTokenlar, PlainTokensOfAnOlderFileAreProtectedByTheFirstStart) {
    const QString access = Jwt("gizli-duz");
    TIniDosyasi ini;
    ini.Yaz(QString::fromLatin1(kPrefsBolumu), u"pellan_access_token"_s, access);
    ini.Yaz(QString::fromLatin1(kPrefsBolumu), u"pellan_refresh_token"_s, u"gizli-duz-yenileme"_s);
    ini.Yaz(QString::fromLatin1(kPrefsBolumu), u"homeserver"_s, u"m.ornek.localhost"_s);
    ASSERT_TRUE(ini.Kaydet(PrefsYolu()));

    YenidenBaslat();
    EXPECT_EQ(MatrixGlobal().PellanAccessToken, access);
    EXPECT_EQ(MatrixGlobal().PellanRefreshToken, u"gizli-duz-yenileme"_s);
    const QByteArray icerik = DosyaOku(PrefsYolu());
    EXPECT_FALSE(icerik.contains("gizli-")) << icerik.toStdString();
    EXPECT_TRUE(Deger(u"pellan_access_token"_s).startsWith(u"nvk1:d:"_s));
    EXPECT_TRUE(Deger(u"pellan_refresh_token"_s).startsWith(u"nvk1:d:"_s));
    EXPECT_EQ(Deger(u"homeserver"_s), u"m.ornek.localhost"_s);
    EXPECT_TRUE(SatirVar(u"INFO"_s, u"[OT647-PREFS] kayitli tokenlar duzenlendi: 2 duz token korundu, "
                                    u"0 bozuk deger silindi"_s));

    // Protected, they open on the next start, and nothing more changes.
    const QByteArray korunmus = DosyaOku(PrefsYolu());
    YenidenBaslat();
    EXPECT_EQ(MatrixGlobal().PellanAccessToken, access);
    EXPECT_EQ(MatrixGlobal().PellanRefreshToken, u"gizli-duz-yenileme"_s);
    EXPECT_EQ(DosyaOku(PrefsYolu()), korunmus);
}

TEST_F(KorunanTokenlar, AKeyringThatDoesNotAnswerNeverCostsAStoredValue) {
    if (const QString neden = AnahtarlikKur(); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    platform::GizliServisBusAyarla(FBus->Adres());
    const QString access = Jwt("gizli-anahtarlik");
    TokenKalicilastir(access, u"gizli-anahtarlik-yenileme"_s, QString());
    ASSERT_TRUE(Deger(u"pellan_access_token"_s).startsWith(u"nvk1:k:"_s));
    const QByteArray kayitli = DosyaOku(PrefsYolu());

    // Chosen while it answered, then hung: each value is unreadable for this run and stays in the file.
    platform::GizliServisBusAyarla(FBus->Adres());
    ASSERT_EQ(platform::KorumaKaynagi(), platform::TAnahtarKaynagi::Anahtarlik);
    ASSERT_TRUE(FAnahtarlik->Duraklat());
    qsizetype isaret = Isaret();
    YenidenBaslat();
    EXPECT_FALSE(MatrixGlobal().LoginVarMi());
    EXPECT_EQ(DosyaOku(PrefsYolu()), kayitli);
    EXPECT_EQ(Sonraki(isaret).filter(u"korunan token acilamadi"_s).size(), 2)
        << Sonraki(isaret).join('\n').toStdString();
    EXPECT_TRUE(Sonraki(isaret).filter(u"silindi"_s).filter(u"[OT647-PREFS]"_s).isEmpty());

    // A start while it hangs: the key file is chosen, the keyring's values still stay.
    platform::GizliServisBusAyarla(FBus->Adres());
    isaret = Isaret();
    YenidenBaslat();
    EXPECT_EQ(platform::KorumaKaynagi(), platform::TAnahtarKaynagi::Dosya);
    EXPECT_FALSE(MatrixGlobal().LoginVarMi());
    EXPECT_EQ(DosyaOku(PrefsYolu()), kayitli);

    // Answering again, the next start is signed in with them.
    ASSERT_TRUE(FAnahtarlik->Surdur());
    platform::GizliServisBusAyarla(FBus->Adres());
    YenidenBaslat();
    EXPECT_EQ(MatrixGlobal().PellanAccessToken, access);
    EXPECT_EQ(MatrixGlobal().PellanRefreshToken, u"gizli-anahtarlik-yenileme"_s);
}

// Kept under the key file while there was no keyring; the keyring answers at a later start: the values move
// under it and the key file goes. A start without the keyring afterwards opens nothing and changes nothing
// (no key-file copy takes the keyring's place).
TEST_F(KorunanTokenlar, ValuesOfTheKeyFileMoveUnderTheKeyringOnceItAnswers) {
    if (const QString neden = AnahtarlikKur(); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    platform::GizliServisBusAyarla(QString());
    const QString access = Jwt("gizli-tasima");
    TokenKalicilastir(access, u"gizli-tasima-yenileme"_s, QString());
    ASSERT_TRUE(Deger(u"pellan_access_token"_s).startsWith(u"nvk1:d:"_s));
    ASSERT_TRUE(QFile::exists(platform::KorumaAnahtarDosyasi()));

    platform::GizliServisBusAyarla(FBus->Adres());
    const qsizetype isaret = Isaret();
    YenidenBaslat();
    EXPECT_EQ(MatrixGlobal().PellanAccessToken, access);
    EXPECT_EQ(MatrixGlobal().PellanRefreshToken, u"gizli-tasima-yenileme"_s);
    for (const QString& a : {u"pellan_access_token"_s, u"pellan_refresh_token"_s})
        EXPECT_TRUE(Deger(a).startsWith(u"nvk1:k:"_s)) << a.toStdString();
    EXPECT_FALSE(QFile::exists(platform::KorumaAnahtarDosyasi()));
    EXPECT_EQ(Sonraki(isaret).filter(u"2 deger anahtarliga tasindi, anahtar dosyasi silindi"_s).size(), 1)
        << Sonraki(isaret).join('\n').toStdString();

    platform::GizliServisBusAyarla(QString());
    const QByteArray kayitli = DosyaOku(PrefsYolu());
    YenidenBaslat();
    EXPECT_FALSE(MatrixGlobal().LoginVarMi());
    EXPECT_EQ(DosyaOku(PrefsYolu()), kayitli);
}

// A keyring that stays locked (the unlock asked at start is declined: no prompter here) costs none of its
// values: the start opens nothing and leaves them as they are; a new sign-in is kept under the key file and
// the user is told so.
TEST_F(KorunanTokenlar, AKeyringThatStaysLockedKeepsItsValuesAndTheUserIsToldTheSignInIsInAFile) {
    if (const QString neden = AnahtarlikKur(); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    platform::GizliServisBusAyarla(FBus->Adres());
    TokenKalicilastir(Jwt("gizli-kilitli"), u"gizli-kilitli-yenileme"_s, QString());
    ASSERT_TRUE(Deger(u"pellan_access_token"_s).startsWith(u"nvk1:k:"_s));
    const QByteArray kayitli = DosyaOku(PrefsYolu());

    ASSERT_TRUE(FAnahtarlik->Kilitle());
    QWidget pencere;
    pencere.resize(396, 780);
    pencere.show();
    TNuvraToast::Initialize(&pencere);
    platform::GizliServisBusAyarla(FBus->Adres());
    qsizetype isaret = Isaret();
    YenidenBaslat();
    EXPECT_EQ(platform::KorumaKaynagi(), platform::TAnahtarKaynagi::Dosya);
    EXPECT_EQ(Sonraki(isaret).filter(u"kilit acma reddedildi"_s).size(), 1)
        << Sonraki(isaret).join('\n').toStdString();
    EXPECT_FALSE(MatrixGlobal().LoginVarMi());
    EXPECT_EQ(DosyaOku(PrefsYolu()), kayitli);
    EXPECT_FALSE(TNuvraToast::Instance().GetIsVisible());

    const QString yeni = Jwt("gizli-dosyada");
    TokenKalicilastir(yeni, u"gizli-dosyada-yenileme"_s, QString());
    EXPECT_TRUE(Deger(u"pellan_access_token"_s).startsWith(u"nvk1:d:"_s));
    EXPECT_TRUE(TNuvraToast::Instance().GetIsVisible());
    EXPECT_EQ(TNuvraToast::Instance().Mesaj(), u"Oturum dosyada saklanıyor."_s);
    TNuvraToast::Finalize();
}

} // namespace
} // namespace nuvra::test
