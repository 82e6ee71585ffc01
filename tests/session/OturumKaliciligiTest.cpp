// The persisted sign-in: what the prefs INI holds after a page hands tokens over, what a start restores
// from it, sign-out, and files that cannot be trusted. Each test has per-user folders of its own.

#include "app/uIniHelper.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/KopruOrtami.h"
#include "platform/KorumaAnahtari.h"
#include "session/OturumKapatma.h"
#include "session/PellanOturum.h"
#include "session/Prefs.h"
#include "session/ProfilKaydi.h"

#include <QDateTime>
#include <QDir>

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;

QString Jwt(std::int64_t AExp, std::optional<std::int64_t> AIat = std::nullopt) {
    QByteArray govde = "{\"sub\":\"gizli-erisim\",\"exp\":" + QByteArray::number(AExp);
    if (AIat)
        govde += ",\"iat\":" + QByteArray::number(*AIat);
    govde += "}";
    return u"eyJhbGciOiJIUzI1NiJ9."_s +
           QString::fromLatin1(
               govde.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
           u".gizli-erisim-imza"_s;
}
std::int64_t Simdi() {
    return QDateTime::currentSecsSinceEpoch();
}

class OturumKaliciligi : public KopruOrtami {
protected:
    void TearDown() override {
        for (const QString& s : Satirlar())
            EXPECT_FALSE(s.contains(u"gizli-"_s)) << s.toStdString();
        KopruOrtami::TearDown();
    }

    TMatrixGlobal& G() { return MatrixGlobal(); }
    // A new process: an empty holder, then the start-up restore.
    void YenidenBaslat() {
        G() = TMatrixGlobal();
        PellanTokenOnYukle();
    }
    TIniDosyasi Ini() const { return TIniDosyasi::Oku(PrefsYolu()); }
    bool AnahtarVar(const QString& AAnahtar) const { return Ini().Var(u"nuvram_auth"_s, AAnahtar); }
    QByteArray DosyaIcerigi() const { return DosyaOku(PrefsYolu()); }
};

TEST_F(OturumKaliciligi, PrefsLiveInTheRoamingFolderAndHoldTheTokensProtected) {
    EXPECT_EQ(PrefsYolu(), FKullanici.Yol(u"config/Nuvra/nuvram_prefs.ini"_s));
    const QString access = Jwt(Simdi() + 3600);
    G().HomeServer = u"m.ornek.localhost"_s;
    ASSERT_EQ(
        PellanTokenYazKomutu(u"{\"token\":\""_s + access + u"\",\"refresh_token\":\"gizli-yenileme-1\"}"_s),
        u"{\"ok\":true}"_s);

    const QByteArray icerik = DosyaIcerigi();
    EXPECT_FALSE(icerik.contains("gizli-")) << icerik.toStdString();
    EXPECT_FALSE(icerik.contains(access.toUtf8()));
    EXPECT_TRUE(AnahtarVar(u"pellan_access_token"_s));
    EXPECT_TRUE(AnahtarVar(u"pellan_refresh_token"_s));
    EXPECT_EQ(Ini().Deger(u"nuvram_auth"_s, u"homeserver"_s), u"m.ornek.localhost"_s);
    EXPECT_EQ(QFileInfo(PrefsYolu()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_TRUE(SatirVar(u"INFO"_s, u"[OT654d-PERSIST-MASAUSTU] token diske yazildi (len="_s +
                                        QString::number(access.length()) + u")"_s));

    YenidenBaslat();
    EXPECT_EQ(G().PellanAccessToken, access);
    EXPECT_EQ(G().PellanRefreshToken, u"gizli-yenileme-1"_s);
    EXPECT_EQ(G().HomeServer, u"m.ornek.localhost"_s);
    EXPECT_TRUE(G().LoginVarMi());
    EXPECT_TRUE(SatirVar(u"INFO"_s, u"[OT647-PELLAN-ONYUKLE-MASAUSTU] Pellan token prefs->RAM (len="_s +
                                        QString::number(access.length()) + u") -> M/S acilista login'li"_s));
}

TEST_F(OturumKaliciligi, StartUpRestoreDropsOnlyWhatHasExpired) {
    struct TDurum {
        const char* Ad;
        QString Access;
        QString Refresh;
        bool Geri;            // the access token is restored
        bool RefreshKalir;    // the refresh-token key is still in the file afterwards
        const char* LogParca; // a line that must appear
    };
    const std::int64_t t = Simdi();
    const TDurum durumlar[] = {
        {"30_sn_kalan_jwt_refresh_ile", Jwt(t + 30), u"gizli-yenileme-2"_s, false, true, "SURESI DOLMUS"},
        {"30_sn_kalan_jwt_refresh_yok", Jwt(t + 30), QString(), false, false, "SURESI DOLMUS"},
        {"noktasiz_token", u"gizli-erisim-noktasiz"_s, u"gizli-yenileme-3"_s, true, true, "prefs->RAM"},
        {"gelecekte_verilmis_jwt", Jwt(t - 100, t + 600), QString(), true, true, "saat kaymasi suphesi"},
        {"gecerli_jwt", Jwt(t + 3600), u"gizli-yenileme-4"_s, true, true, "prefs->RAM"},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        QFile::remove(PrefsYolu());
        TokenKalicilastir(d.Access, d.Refresh, QString());
        const int onceki = Say(QString::fromLatin1(d.LogParca));
        YenidenBaslat();
        EXPECT_EQ(G().PellanAccessToken, d.Geri ? d.Access : QString());
        EXPECT_EQ(G().PellanRefreshToken, d.Geri ? d.Refresh : QString());
        EXPECT_EQ(AnahtarVar(u"pellan_access_token"_s), d.Geri);
        EXPECT_EQ(AnahtarVar(u"pellan_refresh_token"_s), d.RefreshKalir);
        EXPECT_GT(Say(QString::fromLatin1(d.LogParca)), onceki);
        if (!d.Geri) {
            // The stored refresh token is kept for the silent renewal, but the user starts signed out.
            EXPECT_FALSE(G().LoginVarMi());
            EXPECT_TRUE(SatirVar(
                u"INFO"_s,
                u"[OT647-PELLAN-ONYUKLE-MASAUSTU] prefs pellan_access_token BOS (ilk acilis / cikis)"_s));
        }
    }
}

TEST_F(OturumKaliciligi, ATokenWithoutRefreshKeepsAndPersistsThePreviousRefreshToken) {
    const QString ilk = Jwt(Simdi() + 3600);
    const QString ikinci = Jwt(Simdi() + 7200);
    PellanTokenYazKomutu(u"{\"token\":\""_s + ilk + u"\",\"refresh_token\":\"gizli-yenileme-5\"}"_s);
    PellanTokenYazKomutu(u"{\"token\":\""_s + ikinci + u"\"}"_s);
    YenidenBaslat();
    EXPECT_EQ(G().PellanAccessToken, ikinci);
    EXPECT_EQ(G().PellanRefreshToken, u"gizli-yenileme-5"_s);

    // The bridge method with a bare text: the text is the access token, the refresh token is cleared.
    PellanTokenYaz(u"gizli-erisim-ciplak"_s);
    EXPECT_EQ(G().PellanRefreshToken, QString());
    YenidenBaslat();
    EXPECT_EQ(G().PellanAccessToken, u"gizli-erisim-ciplak"_s);
    EXPECT_EQ(G().PellanRefreshToken, QString());

    // An empty token is a sign-out: memory and file, so a restart is signed out too.
    PellanTokenYazKomutu(u"{\"token\":\"\"}"_s);
    EXPECT_FALSE(G().LoginVarMi());
    EXPECT_FALSE(DosyaIcerigi().contains("pellan_access_token"));
    YenidenBaslat();
    EXPECT_FALSE(G().LoginVarMi());
}

TEST_F(OturumKaliciligi, SignOutThenRestartIsSignedOut) {
    // A file of an earlier version also holds the home server's credentials.
    PrefsYaz(u"access_token"_s, u"gizli-matrix-eski"_s);
    PrefsYaz(u"user_id"_s, u"@ali:ornek.localhost"_s);
    TokenKalicilastir(Jwt(Simdi() + 3600), u"gizli-yenileme-6"_s, u"m.ornek.localhost"_s);
    YenidenBaslat();
    EXPECT_EQ(G().UserId, u"@ali:ornek.localhost"_s);
    ASSERT_TRUE(G().LoginVarMi());

    Cikis();
    EXPECT_FALSE(G().LoginVarMi());
    EXPECT_TRUE(SatirVar(u"INFO"_s, u"[OT647-CIKIS-MASAUSTU] prefs auth anahtarlari SILINDI"_s));
    EXPECT_TRUE(Ini().Anahtarlar(u"nuvram_auth"_s).isEmpty())
        << Ini().Anahtarlar(u"nuvram_auth"_s).join(',').toStdString();

    YenidenBaslat();
    EXPECT_FALSE(G().LoginVarMi());
    EXPECT_TRUE(G().UserId.isEmpty());
    EXPECT_TRUE(SatirVar(
        u"INFO"_s, u"[OT647-PELLAN-ONYUKLE-MASAUSTU] prefs pellan_access_token BOS (ilk acilis / cikis)"_s));
}

TEST_F(OturumKaliciligi, StoredHomeServerAndUserIdFillOnlyEmptyValues) {
    PrefsYaz(u"user_id"_s, u"@eski:ornek.localhost"_s);
    TokenKalicilastir(Jwt(Simdi() + 3600), QString(), u"m.eski.localhost"_s);
    G() = TMatrixGlobal();
    G().HomeServer = u"m.yeni.localhost"_s;
    PellanTokenOnYukle();
    EXPECT_EQ(G().HomeServer, u"m.yeni.localhost"_s);
    EXPECT_EQ(G().UserId, u"@eski:ornek.localhost"_s);
}

TEST_F(OturumKaliciligi, AFileThatCannotBeReadIsReportedAndNeverWrittenOver) {
    // A folder where the file should be: every operation fails with its own line and changes nothing.
    ASSERT_TRUE(QDir().mkpath(PrefsYolu()));
    PrefsYaz(u"homeserver"_s, u"m.ornek.localhost"_s);
    EXPECT_EQ(PrefsOku(u"homeserver"_s), QString());
    PrefsSil(u"homeserver"_s);
    EXPECT_EQ(Say(u"[OT647-PREFS] yaz(homeserver): "_s), 1);
    EXPECT_EQ(Say(u"[OT647-PREFS] oku(homeserver): "_s), 1);
    EXPECT_EQ(Say(u"[OT647-PREFS] sil(homeserver): "_s), 1);
    EXPECT_TRUE(QFileInfo(PrefsYolu()).isDir());
    YenidenBaslat();
    EXPECT_FALSE(G().LoginVarMi());
}

TEST_F(OturumKaliciligi, DamagedFilesStartSignedOutWithOneLineEach) {
    const QString access = Jwt(Simdi() + 3600);
    // Binary garbage: nothing in it reads as the sign-in.
    {
        QByteArray cop(4096, '\0');
        for (int i = 0; i < cop.size(); ++i)
            cop[i] = static_cast<char>((i * 7919 + 13) & 0xFF);
        QDir().mkpath(QFileInfo(PrefsYolu()).absolutePath());
        QFile f(PrefsYolu());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cop);
        f.close();
        YenidenBaslat();
        EXPECT_FALSE(G().LoginVarMi());
        EXPECT_EQ(Say(u"[OT647-PREFS] "_s), 1);
        EXPECT_EQ(Say(u" satir okunamadi, yok sayildi"_s), 1);
    }
    // A protected value cut short: the token counts as absent and is dropped from the file.
    {
        QFile::remove(PrefsYolu());
        TokenKalicilastir(access, QString(), QString());
        TIniDosyasi ini = Ini();
        const QString korunan = ini.Deger(u"nuvram_auth"_s, u"pellan_access_token"_s);
        ASSERT_GT(korunan.length(), 20);
        ini.Yaz(u"nuvram_auth"_s, u"pellan_access_token"_s, korunan.left(korunan.length() - 9));
        ASSERT_TRUE(ini.Kaydet(PrefsYolu()));
        const int onceki = Say(u"[OT647-PREFS]"_s);
        YenidenBaslat();
        EXPECT_FALSE(G().LoginVarMi());
        EXPECT_EQ(Say(u"[OT647-PREFS]"_s), onceki + 2);
        EXPECT_TRUE(SatirVar(u"INFO"_s, u"[OT647-PREFS] kayitli tokenlar duzenlendi: 0 duz token korundu, "
                                        u"1 bozuk deger silindi"_s));
        EXPECT_FALSE(AnahtarVar(u"pellan_access_token"_s));
    }
    // Another key file than the one the values were protected under: both tokens count as absent and can
    // never open, so they are dropped; the key file is left as it is, and signing in again works with it.
    {
        QFile::remove(PrefsYolu());
        TokenKalicilastir(access, u"gizli-yenileme-7"_s, QString());
        const QString anahtar = platform::KorumaAnahtarDosyasi();
        ASSERT_TRUE(QFileInfo::exists(anahtar));
        QFile f(anahtar);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(platform::kKorumaAnahtariBoyu, '\x5a'));
        f.close();
        platform::GizliServisBusAyarla(QString()); // a new process: no key held
        const QByteArray once = DosyaIcerigi();
        const int onceki = Say(u"[OT647-PREFS]"_s);
        const int kaynakOnce = Say(u"[OT647-PREFS] token anahtari: anahtar dosyasi"_s);
        YenidenBaslat();
        EXPECT_FALSE(G().LoginVarMi());
        EXPECT_TRUE(G().PellanRefreshToken.isEmpty());
        // One line for each token that did not open, one for the tidied file, one for the key source the
        // start chose (it asks, as values under the key file move under a keyring that answers).
        EXPECT_EQ(Say(u"[OT647-PREFS]"_s), onceki + 4);
        EXPECT_EQ(Say(u"[OT647-PREFS] token anahtari: anahtar dosyasi"_s), kaynakOnce + 1);
        EXPECT_NE(DosyaIcerigi(), once);
        EXPECT_FALSE(AnahtarVar(u"pellan_access_token"_s));
        EXPECT_FALSE(AnahtarVar(u"pellan_refresh_token"_s));
        EXPECT_EQ(DosyaOku(anahtar), QByteArray(platform::kKorumaAnahtariBoyu, '\x5a'));

        PellanTokenYazKomutu(u"{\"token\":\""_s + access + u"\",\"refresh_token\":\"gizli-yenileme-8\"}"_s);
        YenidenBaslat();
        EXPECT_EQ(G().PellanAccessToken, access);
        EXPECT_EQ(G().PellanRefreshToken, u"gizli-yenileme-8"_s);
    }
}

// The bar's letter and photo are kept with the session: protected in the file, only while signed in, the
// same after a restart, and gone with a sign-out.
TEST_F(OturumKaliciligi, TheProfileIsKeptProtectedWithTheSessionAndGoesWithTheSignOut) {
    ProfilKaydet(u"D"_s, u"https://m.ornek.localhost/foto/gizli-yuz.png"_s);
    EXPECT_FALSE(AnahtarVar(u"profil_harfi"_s)) << "nobody is signed in";

    ASSERT_EQ(PellanTokenYazKomutu(u"{\"token\":\""_s + Jwt(Simdi() + 3600) + u"\"}"_s), u"{\"ok\":true}"_s);
    ProfilKaydet(u"D"_s, u"https://m.ornek.localhost/foto/gizli-yuz.png"_s);
    ProfilKaydet(u"?"_s, QString()); // a page that knows no letter changes nothing
    const QByteArray icerik = DosyaIcerigi();
    EXPECT_TRUE(AnahtarVar(u"profil_harfi"_s));
    EXPECT_FALSE(icerik.contains("gizli-yuz")) << "the photo address names the user: protected";
    EXPECT_FALSE(icerik.contains("profil_harfi=D")) << icerik.toStdString();

    YenidenBaslat();
    ASSERT_TRUE(G().LoginVarMi());
    const TProfilKaydi k = ProfilOku();
    EXPECT_EQ(k.Harf, u"D"_s);
    EXPECT_EQ(k.FotoUrl, u"https://m.ornek.localhost/foto/gizli-yuz.png"_s);

    OturumuKapat(QString::fromLatin1(kCikisYoluMenu));
    EXPECT_FALSE(AnahtarVar(u"profil_harfi"_s));
    EXPECT_FALSE(AnahtarVar(u"profil_foto"_s));
    YenidenBaslat();
    EXPECT_FALSE(G().LoginVarMi());
    EXPECT_TRUE(ProfilOku().Harf.isEmpty());
}

} // namespace
} // namespace nuvra::test
