// The token key from a real Secret Service (gnome-keyring-daemon on a private bus), and the fall-back to the
// key file when no keyring answers: none on the bus, a locked default collection, a service that hangs.

#include "platform/KorumaAnahtari.h"

#include "fixtures/BusIzleyici.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/GnomeAnahtarlik.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/OzelBus.h"
#include "fixtures/QtUygulamasi.h"
#include "session/TokenKoruma.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace nuvra::test {
namespace {

using platform::TAnahtarKaynagi;

const QString kToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJleHAiOjQxMDI0NDQ4MDB9.aW1nZQ");
// The attributes the program's key item carries (platform/KorumaAnahtari.h).
const TGnomeAnahtarlik::TOznitelikler kOznitelikler{{"application", "Nuvra"},
                                                    {"nuvra-anahtar", "token-koruma"}};

// Gives a test its own data folder, log and bus, so that neither a key file nor a keyring of the
// user's session takes part. Members are destroyed in reverse order: the environment guard,
// declared first, goes last, and the keyring, which uses the bus, goes before it.
class KorumaAnahtari : public ::testing::Test {
protected:
    void SetUp() override {
        QtUygulamasi::Hazirla();
        // Points the program's data folder into the temporary one before a key is asked for, so
        // the key file is looked for and made there.
        qputenv("XDG_DATA_HOME", QFile::encodeName(FKlasor.Yol("veri")));
        if (!FBus.Calisiyor())
            GTEST_SKIP() << "no dbus-daemon";
    }
    void TearDown() override {
        // The bus setting belongs to the process and not to the fixture. It is cleared while the
        // bus still exists, so that the next test does not start with a dead address.
        platform::GizliServisBusAyarla(QString());
        FAnahtarlik.reset();
    }
    // Starts the keyring; false (the test then skips) when it cannot run here.
    bool AnahtarlikBaslat() {
        // The object is made even when the keyring cannot start, because the skip messages read
        // the reason from it through Neden().
        FAnahtarlik.emplace(FBus);
        return FAnahtarlik->Hazir();
    }
    // As a new process would: the source is decided again and no key is held.
    void YeniSurec() { platform::GizliServisBusAyarla(FBus.Adres()); }
    // Together with Sonraki this isolates the log lines of one step: take the mark, run the step,
    // then read what was added after the mark.
    qsizetype Isaret() const { return FLog.Govde().size(); }
    QStringList Sonraki(qsizetype AIsaret) const { return FLog.Govde().mid(AIsaret); }
    bool AnahtarDosyasiVar() const { return QFileInfo::exists(platform::KorumaAnahtarDosyasi()); }

    TOrtamKoru FOrtam{"XDG_DATA_HOME"};
    TGeciciKlasor FKlasor;
    TGeciciLog FLog;
    TOzelBus FBus;
    std::optional<TGnomeAnahtarlik> FAnahtarlik;
};

TEST_F(KorumaAnahtari, AnAnsweringKeyringHoldsTheKeyAndItsValuesOpenInALaterProcess) {
    if (!AnahtarlikBaslat())
        GTEST_SKIP() << FAnahtarlik->Neden().toStdString();
    YeniSurec();
    qsizetype isaret = Isaret();
    // Asking for the source decides it and logs the decision, but creates nothing: the search
    // below still finds no item.
    EXPECT_EQ(platform::KorumaKaynagi(), TAnahtarKaynagi::Anahtarlik);
    EXPECT_EQ(Sonraki(isaret), QStringList{"INFO - [OT647-PREFS] token anahtari: Secret Service"});
    EXPECT_TRUE(FAnahtarlik->Ara(kOznitelikler).isEmpty());

    isaret = Isaret();
    const std::optional<QString> kayitli = TokenKoru(kToken);
    ASSERT_TRUE(kayitli);
    // The letter after "nvk1:" tells which key protects the value: k for the one in the keyring, d
    // for the one in the key file. Opening goes by this letter and not by the source chosen at the
    // moment.
    EXPECT_TRUE(kayitli->startsWith(QStringLiteral("nvk1:k:")));
    EXPECT_EQ(TokenAc(*kayitli), kToken);
    // One line for a protect and an open together: the key is created once, and opening with it
    // logs nothing.
    EXPECT_EQ(Sonraki(isaret), QStringList{"INFO - [OT647-PREFS] anahtarlikta token anahtari olusturuldu"});
    const QList<QDBusObjectPath> ogeler = FAnahtarlik->Ara(kOznitelikler);
    ASSERT_EQ(ogeler.size(), 1);
    // The item holds the raw key, so its length is that of the key itself.
    EXPECT_EQ(FAnahtarlik->Sir(ogeler[0]).size(), platform::kKorumaAnahtariBoyu);
    EXPECT_FALSE(AnahtarDosyasiVar());

    // A later process finds the same key; a second protect makes no second item.
    YeniSurec();
    // No key is held after YeniSurec, so this can succeed only by fetching the stored one from the
    // keyring.
    EXPECT_EQ(TokenAc(*kayitli), kToken);
    const std::optional<QString> ikinci = TokenKoru(QStringLiteral("refresh"));
    ASSERT_TRUE(ikinci);
    EXPECT_EQ(TokenAc(*ikinci), QStringLiteral("refresh"));
    EXPECT_EQ(FAnahtarlik->Ara(kOznitelikler).size(), 1);
    EXPECT_FALSE(AnahtarDosyasiVar());
}

TEST_F(KorumaAnahtari, AReadNeverCreatesTheKeyringItemTheNextProtectDoes) {
    if (!AnahtarlikBaslat())
        GTEST_SKIP() << FAnahtarlik->Neden().toStdString();
    YeniSurec();
    const std::optional<QString> eski = TokenKoru(kToken);
    ASSERT_TRUE(eski);
    const QList<QDBusObjectPath> ogeler = FAnahtarlik->Ara(kOznitelikler);
    ASSERT_EQ(ogeler.size(), 1);
    ASSERT_TRUE(FAnahtarlik->Sil(ogeler[0]));

    // Without this the key would still be held from the protect above, and the deleted item would
    // go unnoticed.
    YeniSurec();
    // Also settles the source before the mark is taken. Otherwise its own log line would be
    // counted with the one expected from the failed open.
    ASSERT_EQ(platform::KorumaKaynagi(), TAnahtarKaynagi::Anahtarlik);
    qsizetype isaret = Isaret();
    // A read that made a new key could not open the value anyway, and would leave a key that
    // protects nothing. It fails and leaves the keyring as it is.
    EXPECT_EQ(TokenAc(*eski), std::nullopt);
    QStringList satirlar = Sonraki(isaret);
    ASSERT_EQ(satirlar.size(), 1);
    // The length logged is that of the protected text, not of the token inside.
    EXPECT_TRUE(satirlar[0].contains(
        QStringLiteral("[OT647-PREFS] korunan token acilamadi (len=%1): anahtarlikta anahtar yok")
            .arg(eski->size())))
        << satirlar[0].toStdString();
    EXPECT_TRUE(FAnahtarlik->Ara(kOznitelikler).isEmpty());

    const std::optional<QString> yeni = TokenKoru(QStringLiteral("yeni"));
    ASSERT_TRUE(yeni);
    EXPECT_EQ(TokenAc(*yeni), QStringLiteral("yeni"));
    EXPECT_EQ(FAnahtarlik->Ara(kOznitelikler).size(), 1);
    // The new item holds a different key, so what was protected with the deleted one stays closed;
    // the caller gets no value and has to do without it.
    EXPECT_EQ(TokenAc(*eski), std::nullopt);
}

TEST_F(KorumaAnahtari, ADamagedKeyringItemIsKeptAsideAndReplacedByTheNextProtect) {
    if (!AnahtarlikBaslat())
        GTEST_SKIP() << FAnahtarlik->Neden().toStdString();
    YeniSurec();
    const std::optional<QString> eski = TokenKoru(kToken);
    ASSERT_TRUE(eski);
    QList<QDBusObjectPath> ogeler = FAnahtarlik->Ara(kOznitelikler);
    ASSERT_EQ(ogeler.size(), 1);
    ASSERT_TRUE(FAnahtarlik->Sil(ogeler[0]));
    // Five bytes under the attributes of the real key: the search finds the item, but its length
    // is wrong for a key.
    ASSERT_TRUE(FAnahtarlik->Ekle(kOznitelikler, QByteArray("kisa!")));

    YeniSurec();
    ASSERT_EQ(platform::KorumaKaynagi(), TAnahtarKaynagi::Anahtarlik);
    qsizetype isaret = Isaret();
    EXPECT_EQ(TokenAc(*eski), std::nullopt);
    QStringList satirlar = Sonraki(isaret);
    ASSERT_EQ(satirlar.size(), 1);
    EXPECT_TRUE(satirlar[0].contains(QStringLiteral("anahtarliktaki anahtar bozuk, 5 bayt, 32 olmali")))
        << satirlar[0].toStdString();
    // The failed open has left the damaged item in place, under the same attributes and with the
    // same content. Moving it aside is left to the next protect.
    ogeler = FAnahtarlik->Ara(kOznitelikler);
    ASSERT_EQ(ogeler.size(), 1);
    EXPECT_EQ(FAnahtarlik->Sir(ogeler[0]), QByteArray("kisa!"));

    isaret = Isaret();
    const std::optional<QString> yeni = TokenKoru(QStringLiteral("yeni"));
    ASSERT_TRUE(yeni);
    EXPECT_EQ(TokenAc(*yeni), QStringLiteral("yeni"));
    satirlar = Sonraki(isaret);
    ASSERT_EQ(satirlar.size(), 1);
    EXPECT_TRUE(satirlar[0].contains(QStringLiteral(
        "[OT647-PREFS] anahtarliktaki bozuk token anahtari kenara alindi (anahtarliktaki anahtar bozuk")))
        << satirlar[0].toStdString();
    ogeler = FAnahtarlik->Ara(kOznitelikler);
    // One match again, and with a secret of full length: the new key has taken over the
    // attributes, so a later search is not ambiguous.
    ASSERT_EQ(ogeler.size(), 1);
    EXPECT_EQ(FAnahtarlik->Sir(ogeler[0]).size(), platform::kKorumaAnahtariBoyu);
    // The damaged one is still there, under attributes that no longer find it as the key.
    const QList<QDBusObjectPath> hepsi = FAnahtarlik->Ara({{"application", "Nuvra"}});
    // Searching by the application attribute alone finds both items, the new key and the one set
    // aside.
    ASSERT_EQ(hepsi.size(), 2);
    // The order of the search results is not relied on: whichever of the two is not the new key is
    // the damaged one.
    const QDBusObjectPath kenar = hepsi[0] == ogeler[0] ? hepsi[1] : hepsi[0];
    EXPECT_EQ(FAnahtarlik->Sir(kenar), QByteArray("kisa!"));
    // The value has a suffix after "token-koruma", so an exact search for the key's attributes
    // passes this item by, while its content is kept.
    EXPECT_TRUE(FAnahtarlik->Oznitelikleri(kenar).value("nuvra-anahtar").startsWith("token-koruma.bozuk-"));
}

// The key is stored and read back through libsecret, and never crosses the bus as it is: the capture of
// everything the bus carried holds the encrypted session's algorithm and the calls, not the key's bytes; the
// same capture shows them as soon as a client reads the key in a plain session.
TEST_F(KorumaAnahtari, TheKeyCrossesTheBusOnlyEncrypted) {
    if (!AnahtarlikBaslat())
        GTEST_SKIP() << FAnahtarlik->Neden().toStdString();
    TBusIzleyici izleyici(FBus);
    if (!izleyici.Hazir())
        GTEST_SKIP() << "no dbus-monitor";
    YeniSurec();
    const platform::TKorumaAnahtari yapilan = platform::KorumaAnahtariHazirla();
    ASSERT_TRUE(yapilan.Var()) << yapilan.Neden.toStdString();
    ASSERT_EQ(yapilan.Kaynak, TAnahtarKaynagi::Anahtarlik);
    YeniSurec();
    const platform::TKorumaAnahtari okunan = platform::KorumaAnahtariOku(TAnahtarKaynagi::Anahtarlik);
    ASSERT_TRUE(okunan.Var()) << okunan.Neden.toStdString();
    EXPECT_EQ(okunan.Anahtar, yapilan.Anahtar);

    const QByteArray yakalanan = izleyici.Yakalanan();
    EXPECT_EQ(izleyici.DBusMetniSayisi("dh-ietf1024-sha256-aes128-cbc-pkcs7"), 2);
    EXPECT_EQ(izleyici.DBusMetniSayisi("plain"), 0);
    EXPECT_GE(izleyici.DBusMetniSayisi("CreateItem"), 1);
    EXPECT_GE(izleyici.DBusMetniSayisi("GetSecrets") + izleyici.DBusMetniSayisi("GetSecret"), 1);
    EXPECT_FALSE(yakalanan.contains(yapilan.Anahtar));

    const QList<QDBusObjectPath> ogeler = FAnahtarlik->Ara(kOznitelikler);
    ASSERT_EQ(ogeler.size(), 1);
    EXPECT_EQ(FAnahtarlik->Sir(ogeler[0]), yapilan.Anahtar);
    EXPECT_TRUE(izleyici.Yakalanan().contains(yapilan.Anahtar));
}

// Locked, the default collection is asked once to unlock through the desktop's prompt. Here there is no
// prompter on the bus, so the keyring dismisses the prompt: that counts as declined and the key file serves,
// while the keyring's values stay as they are, unreadable for now.
TEST_F(KorumaAnahtari, ALockedCollectionIsAskedOnceToUnlockAndDeclinedTheKeyFileServes) {
    if (!AnahtarlikBaslat())
        GTEST_SKIP() << FAnahtarlik->Neden().toStdString();
    // A value of the key file from a process that had no keyring opens while the keyring answers.
    platform::GizliServisBusAyarla(QString());
    const std::optional<QString> dosyadan = TokenKoru(QStringLiteral("dosyadan"));
    ASSERT_TRUE(dosyadan);
    EXPECT_TRUE(dosyadan->startsWith(QStringLiteral("nvk1:d:")));
    YeniSurec();
    EXPECT_EQ(TokenAc(*dosyadan), QStringLiteral("dosyadan"));
    const std::optional<QString> anahtarliktan = TokenKoru(kToken);
    ASSERT_TRUE(anahtarliktan);
    EXPECT_TRUE(anahtarliktan->startsWith(QStringLiteral("nvk1:k:")));

    ASSERT_TRUE(FAnahtarlik->Kilitle());
    TBusIzleyici izleyici(FBus);
    if (!izleyici.Hazir())
        GTEST_SKIP() << "no dbus-monitor";
    YeniSurec();
    qsizetype isaret = Isaret();
    EXPECT_EQ(platform::KorumaKaynagi(), TAnahtarKaynagi::Dosya);
    EXPECT_EQ(Sonraki(isaret),
              QStringList{"INFO - [OT647-PREFS] token anahtari: anahtar dosyasi (Secret Service yok: "
                          "varsayilan koleksiyon kilitli, kilit acma reddedildi)"});
    EXPECT_EQ(izleyici.DBusMetniSayisi("Unlock"), 1);
    EXPECT_EQ(izleyici.DBusMetniSayisi("Prompt"), 1);
    const std::optional<QString> kilitliyken = TokenKoru(QStringLiteral("kilitliyken"));
    ASSERT_TRUE(kilitliyken);
    EXPECT_TRUE(kilitliyken->startsWith(QStringLiteral("nvk1:d:")));
    EXPECT_EQ(TokenAc(*kilitliyken), QStringLiteral("kilitliyken"));
    EXPECT_EQ(TokenAc(*dosyadan), QStringLiteral("dosyadan"));
    isaret = Isaret();
    EXPECT_EQ(TokenAc(*anahtarliktan), std::nullopt);
    const QStringList satirlar = Sonraki(isaret);
    ASSERT_EQ(satirlar.size(), 1);
    EXPECT_TRUE(satirlar[0].contains(QStringLiteral("Secret Service yok"))) << satirlar[0].toStdString();
    // Asked once in the process: the unlock is not asked again, and the keyring's item is still its own.
    EXPECT_EQ(izleyici.DBusMetniSayisi("Unlock"), 1);
    EXPECT_EQ(FAnahtarlik->Ara(kOznitelikler).size(), 1);
}

TEST_F(KorumaAnahtari, ABusWithoutASecretServiceMeansTheKeyFile) {
    YeniSurec();
    const qsizetype isaret = Isaret();
    EXPECT_EQ(platform::KorumaKaynagi(), TAnahtarKaynagi::Dosya);
    const QStringList satirlar = Sonraki(isaret);
    ASSERT_EQ(satirlar.size(), 1);
    EXPECT_TRUE(satirlar[0].contains(
        QStringLiteral("[OT647-PREFS] token anahtari: anahtar dosyasi (Secret Service yok: OpenSession: "
                       "The name org.freedesktop.secrets was not provided by any .service files)")))
        << satirlar[0].toStdString();
    const std::optional<QString> kayitli = TokenKoru(kToken);
    ASSERT_TRUE(kayitli);
    EXPECT_TRUE(kayitli->startsWith(QStringLiteral("nvk1:d:")));
    EXPECT_TRUE(AnahtarDosyasiVar());
}

// Takes every call and never answers it.
class TSessizServis : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    // Returning true tells Qt that the message was dealt with, so it sends no reply itself and the
    // caller waits until its timeout. With false, Qt would answer with an error and the case would
    // no longer be a hanging service.
    bool handleMessage(const QDBusMessage& AMesaj, const QDBusConnection&) override {
        Cagrilar << AMesaj.member();
        return true;
    }
    QStringList Cagrilar;
};

TEST_F(KorumaAnahtari, AKeyringThatDoesNotAnswerIsGivenUpOnceAndTheKeyFileServes) {
    TSessizServis servis;
    QDBusConnection baglanti = FBus.Baglanti(QStringLiteral("sessiz-gizli-servis"));
    ASSERT_TRUE(baglanti.registerService(QStringLiteral("org.freedesktop.secrets")));
    ASSERT_TRUE(baglanti.registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"), &servis,
                                               QDBusConnection::SubPath));
    YeniSurec();
    const qsizetype isaret = Isaret();
    EXPECT_EQ(platform::KorumaKaynagi(), TAnahtarKaynagi::Dosya);
    const QStringList satirlar = Sonraki(isaret);
    ASSERT_EQ(satirlar.size(), 1);
    EXPECT_TRUE(satirlar[0].contains(QStringLiteral("(Secret Service yok: Secret Service yanit vermedi)")))
        << satirlar[0].toStdString();
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return !servis.Cagrilar.isEmpty(); }));

    // Decided: the keyring is not asked again in this process.
    const std::optional<QString> kayitli = TokenKoru(kToken);
    ASSERT_TRUE(kayitli);
    EXPECT_TRUE(kayitli->startsWith(QStringLiteral("nvk1:d:")));
    EXPECT_EQ(TokenAc(*kayitli), kToken);
    EXPECT_EQ(TokenAc(QStringLiteral("nvk1:k:") + kayitli->mid(7)), std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(servis.Cagrilar.size(), 1) << servis.Cagrilar.join(',').toStdString();
    baglanti.unregisterObject(QStringLiteral("/org/freedesktop/secrets"));
}

} // namespace
} // namespace nuvra::test
