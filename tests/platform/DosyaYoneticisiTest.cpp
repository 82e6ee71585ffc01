// Revealing a file in the file manager over D-Bus, on a private message bus of the test's own (a real
// dbus-daemon) with a stand-in file manager on it; without a file manager the folder is opened instead.

#include "platform/DosyaYoneticisi.h"

#include "fixtures/GeciciKlasor.h"
#include "fixtures/OzelBus.h"
#include "fixtures/QtUygulamasi.h"
#include "platform/KabukAc.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <gtest/gtest.h>

#include <optional>

namespace nuvra::test {
namespace {

// The file manager's object: records each call; answers it, or fails it when told to.
class TSahteDosyaYoneticisi : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& AMesaj, const QDBusConnection& ABaglanti) override {
        // One line per call: interface, member and D-Bus signature. In "ShowItems ass" the
        // signature is an array of strings (as) followed by a string (s).
        Cagrilar << AMesaj.interface() + QLatin1Char('.') + AMesaj.member() + QLatin1Char(' ') +
                        AMesaj.signature();
        // Holds the last call's arguments only, while Cagrilar grows with each call.
        Argumanlar = AMesaj.arguments();
        ABaglanti.send(Reddet ? AMesaj.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                                        QStringLiteral("olmadi"))
                              : AMesaj.createReply());
        // True tells Qt that the message was dealt with; on false it would send an error reply of
        // its own.
        return true;
    }
    QStringList Cagrilar;
    QVariantList Argumanlar;
    bool Reddet = false;
};

// Replaces the URL opener with one that records, so no real folder window opens and FAcilan shows
// whether the fallback was taken.
class DosyaYoneticisi : public ::testing::Test {
protected:
    void SetUp() override {
        QtUygulamasi::Hazirla();
        FOncekiAcici = platform::UrlAciciAyarla([this](const QUrl& AUrl) {
            FAcilan << AUrl.toString();
            return true;
        });
        FDosya = FKlasor.Yaz("Downloads/rapor 1.txt", "x");
    }
    void TearDown() override {
        platform::DosyaYoneticisiBusAyarla(QString());
        if (FYoneticiBaglantisi) {
            FYoneticiBaglantisi->unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
            // Qt keeps connections by name, and connectToBus returns an existing one for a known
            // name. Without this the next test would get the connection to the previous bus. It
            // also comes before the bus itself is ended.
            QDBusConnection::disconnectFromBus(FYoneticiBaglantisi->name());
        }
        FBus.reset();
        platform::UrlAciciAyarla(std::move(FOncekiAcici));
    }

    // Starts a private bus; empty when dbus-daemon is not there or does not start.
    QString BusBaslat() {
        FBus.emplace();
        return FBus->Adres();
    }

    // Puts the stand-in file manager on the bus, on a connection of its own.
    bool YoneticiKaydet(const QString& AAdres) {
        FYoneticiBaglantisi = QDBusConnection::connectToBus(AAdres, QStringLiteral("sahte-dosya-yoneticisi"));
        return FYoneticiBaglantisi->isConnected() &&
               FYoneticiBaglantisi->registerService(QStringLiteral("org.freedesktop.FileManager1")) &&
               FYoneticiBaglantisi->registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"),
                                                          &FYonetici);
    }

    // Waits for the callback of DosyaGoster. The optional keeps "no answer" apart from an answer
    // of false, so a comparison with false fails if the callback did not come.
    std::optional<bool> Goster() {
        std::optional<bool> sonuc;
        platform::DosyaGoster(FDosya, [&](bool AGosterdi) { sonuc = AGosterdi; });
        EXPECT_TRUE(QtUygulamasi::Bekle([&] { return sonuc.has_value(); }));
        return sonuc;
    }
    QString Klasor() const { return QUrl::fromLocalFile(FKlasor.Yol("Downloads")).toString(); }

    TGeciciKlasor FKlasor;
    QString FDosya;
    platform::TUrlAcici FOncekiAcici;
    QStringList FAcilan;
    std::optional<TOzelBus> FBus;
    TSahteDosyaYoneticisi FYonetici;
    // Optional because a QDBusConnection cannot be made without a name; TearDown also reads from
    // it whether there is anything to unregister.
    std::optional<QDBusConnection> FYoneticiBaglantisi;
};

TEST_F(DosyaYoneticisi, WithoutABusTheFolderIsOpened) {
    // Nothing listens at this path, so the connection fails without a dbus-daemon and the test
    // needs no skip.
    platform::DosyaYoneticisiBusAyarla(QStringLiteral("unix:path=") + FKlasor.Yol("bus-yok"));
    // False means the file itself was not shown, even though the folder was opened.
    EXPECT_EQ(Goster(), false);
    EXPECT_EQ(FAcilan, QStringList{Klasor()});
}

TEST_F(DosyaYoneticisi, TheFileManagerShowsTheFileByItsUri) {
    const QString adres = BusBaslat();
    if (adres.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(YoneticiKaydet(adres));
    platform::DosyaYoneticisiBusAyarla(adres);
    EXPECT_EQ(Goster(), true);
    EXPECT_EQ(FYonetici.Cagrilar, QStringList{"org.freedesktop.FileManager1.ShowItems ass"});
    ASSERT_EQ(FYonetici.Argumanlar.size(), 2);
    EXPECT_EQ(FYonetici.Argumanlar[0].toStringList(),
              QStringList{QUrl::fromLocalFile(FDosya).toString(QUrl::FullyEncoded)});
    // The expectation above builds its value with the same Qt conversion; this one fixes the text
    // itself, with the space of "rapor 1.txt" as %20.
    EXPECT_TRUE(
        FYonetici.Argumanlar[0].toStringList().value(0).endsWith(QLatin1String("/Downloads/rapor%201.txt")));
    EXPECT_EQ(FYonetici.Argumanlar[1].toString(), "");
    EXPECT_TRUE(FAcilan.isEmpty());
}

TEST_F(DosyaYoneticisi, AFileManagerThatFailsOrIsMissingLeadsToTheFolder) {
    const QString adres = BusBaslat();
    if (adres.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    platform::DosyaYoneticisiBusAyarla(adres);
    // The bus runs here but nobody owns the file manager's name yet: the missing case. The failing
    // one follows on the same bus.
    EXPECT_EQ(Goster(), false);
    EXPECT_EQ(FAcilan, QStringList{Klasor()});

    ASSERT_TRUE(YoneticiKaydet(adres));
    FYonetici.Reddet = true;
    // Cleared so that the folder expected below can only come from the second attempt.
    FAcilan.clear();
    EXPECT_EQ(Goster(), false);
    // Shows that the manager was really asked, and once only, so the false above is its error
    // reply and not a missing service.
    EXPECT_EQ(FYonetici.Cagrilar.size(), 1);
    EXPECT_EQ(FAcilan, QStringList{Klasor()});
}

TEST_F(DosyaYoneticisi, AReplacementTakesTheWholeOperation) {
    QStringList gosterilen;
    auto onceki = platform::DosyaGostericiAyarla([&](const QString& AYol) { gosterilen << AYol; });
    EXPECT_EQ(Goster(), true);
    // Put back before the test ends, since the replacement holds a reference to the local list.
    platform::DosyaGostericiAyarla(std::move(onceki));
    // The replacement gets the plain path, not a URI.
    EXPECT_EQ(gosterilen, QStringList{FDosya});
    EXPECT_TRUE(FAcilan.isEmpty());
}

} // namespace
} // namespace nuvra::test
