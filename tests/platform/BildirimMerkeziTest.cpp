// The desktop notification centre over D-Bus, on a private bus of the test's own (a real dbus-daemon) with a
// stand-in notification server on it: the Notify call as it goes over the wire, one notification per name,
// clicks from the server and from nobody else, and a missing bus or server.

#include "platform/BildirimMerkezi.h"

#include "fixtures/BildirimSunucusu.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/OzelBus.h"
#include "fixtures/QtUygulamasi.h"

#include <QDBusMessage>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

class BildirimMerkezi : public ::testing::Test {
protected:
    void SetUp() override { QtUygulamasi::Hazirla(); }
    void TearDown() override {
        FMerkez.reset();
        FSunucu.reset();
    }

    // A private bus that the process's session-bus address now names; false without dbus-daemon.
    bool BusKur() {
        FBus.emplace();
        if (!FBus->Calisiyor())
            return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", FBus->Adres().toUtf8());
        return true;
    }
    bool SunucuKur(QStringList AYetenekler = {u"actions"_s, u"body"_s, u"body-markup"_s}) {
        FSunucu = std::make_unique<TBildirimSunucusu>(FBus->Adres(), std::move(AYetenekler));
        return FSunucu->Hazir();
    }
    platform::IBildirimMerkezi& Merkez() {
        if (!FMerkez) {
            FMerkez = platform::BildirimMerkeziOlustur();
            FMerkez->OnYerelBildirimAlindi = [this](const QString& AAd) { FTiklanan << AAd; };
        }
        return *FMerkez;
    }
    static platform::TYerelBildirim B(const QString& AAd, const QString& AMetin = u"govde"_s,
                                      bool ASes = false) {
        return {AAd, u"baslik "_s + AAd, AMetin, ASes, {}};
    }
    bool CagriBekle(size_t AAdet) {
        return QtUygulamasi::Bekle([&] { return FSunucu->Cagrilar().size() >= AAdet; });
    }
    int Say(const QString& AParca) const { return FLog.Satirlar().filter(AParca).size(); }

    TOrtamKoru FOrtam{"DBUS_SESSION_BUS_ADDRESS"};
    TGeciciLog FLog;
    TGeciciKlasor FKlasor;
    std::optional<TOzelBus> FBus;
    std::unique_ptr<TBildirimSunucusu> FSunucu;
    std::unique_ptr<platform::IBildirimMerkezi> FMerkez;
    QStringList FTiklanan;
};

TEST_F(BildirimMerkezi, NotifyCarriesTheAppNameItsIconAndEntryTheDefaultActionAndSilence) {
    if (!BusKur())
        GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(SunucuKur());
    Merkez().Sun(B(u"qzoda1"_s, u"a <b>&amp;</b> ç"_s));
    Merkez().Sun(B(u"sunucu_izle_9201"_s, u"duz"_s, true));
    ASSERT_TRUE(CagriBekle(2));
    const std::vector<TNotifyCagrisi> c = FSunucu->Cagrilar();
    EXPECT_EQ(c[0].Uygulama, u"Nuvra"_s);
    EXPECT_EQ(c[0].Degistirilen, 0u);
    // The server ties the notification to the program: its icon and its desktop entry.
    EXPECT_EQ(c[0].Ikon, u"com.nuvrabiz.Nuvra"_s);
    EXPECT_EQ(c[0].Baslik, u"baslik qzoda1"_s);
    // The server reads markup: message text is escaped so that it stays text.
    EXPECT_EQ(c[0].Govde, u"a &lt;b&gt;&amp;amp;&lt;/b&gt; ç"_s);
    EXPECT_EQ(c[0].Eylemler, (QStringList{u"default"_s, QString()}));
    EXPECT_EQ(c[0].Ipuclari,
              (QVariantMap{{u"suppress-sound"_s, true}, {u"desktop-entry"_s, u"com.nuvrabiz.Nuvra"_s}}));
    EXPECT_EQ(c[0].Sure, -1);
    EXPECT_EQ(c[1].Ipuclari, (QVariantMap{{u"desktop-entry"_s, u"com.nuvrabiz.Nuvra"_s}}))
        << "with sound: no silence hint";
    EXPECT_EQ(FSunucu->YetenekSorgulari(), 1);
    EXPECT_EQ(Say(u"[OT521f]"_s), 0);
}

// The server monitor's "back" notice takes the place of its "down" notice on screen (and a new "down" that
// of "back"); a server without the "actions" capability is offered no click.
TEST_F(BildirimMerkezi, ANoticeTakesThePlaceOfTheOneItNamesAndNoActionsWithoutTheCapability) {
    if (!BusKur())
        GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(SunucuKur({u"body"_s}));
    Merkez().Sun(B(u"sunucu_izle_9201"_s));
    ASSERT_TRUE(CagriBekle(1));
    platform::TYerelBildirim geri = B(u"sunucu_izle_9202"_s);
    geri.Yerine = u"sunucu_izle_9201"_s;
    Merkez().Sun(geri);
    ASSERT_TRUE(CagriBekle(2));
    platform::TYerelBildirim yine = B(u"sunucu_izle_9201"_s);
    yine.Yerine = u"sunucu_izle_9202"_s;
    Merkez().Sun(yine);
    ASSERT_TRUE(CagriBekle(3));
    const std::vector<TNotifyCagrisi> c = FSunucu->Cagrilar();
    EXPECT_EQ(c[1].Degistirilen, c[0].Id);
    EXPECT_EQ(c[2].Degistirilen, c[1].Id);
    EXPECT_EQ(c[2].Eylemler, QStringList()) << "the server cannot click";
    EXPECT_EQ(Say(u"tiklamayi desteklemiyor"_s), 1);
}

TEST_F(BildirimMerkezi, AServerWithoutMarkupGetsThePlainText) {
    if (!BusKur())
        GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(SunucuKur({u"actions"_s, u"body"_s}));
    // The second notification of a name always goes out after the server's capabilities have come back.
    Merkez().Sun(B(u"qzoda1"_s, u"x<y"_s));
    Merkez().Sun(B(u"qzoda1"_s, u"x<y"_s));
    ASSERT_TRUE(CagriBekle(2));
    EXPECT_EQ(FSunucu->Cagrilar()[1].Govde, u"x<y"_s);
}

TEST_F(BildirimMerkezi, OneNameKeepsOneNotification) {
    if (!BusKur())
        GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(SunucuKur());
    Merkez().Sun(B(u"qzoda1"_s));
    Merkez().Sun(B(u"qzoda2"_s));
    ASSERT_TRUE(CagriBekle(2));
    Merkez().Sun(B(u"qzoda1"_s, u"ikinci"_s));
    ASSERT_TRUE(CagriBekle(3));
    std::vector<TNotifyCagrisi> c = FSunucu->Cagrilar();
    EXPECT_EQ(c[1].Degistirilen, 0u);
    EXPECT_NE(c[0].Id, c[1].Id);
    EXPECT_EQ(c[2].Degistirilen, c[0].Id);
    EXPECT_EQ(c[2].Govde, u"ikinci"_s);

    // Three of one name in a row, before any answer: the newest waits for the id, the middle one is dropped.
    Merkez().Sun(B(u"qzoda3"_s, u"1"_s));
    Merkez().Sun(B(u"qzoda3"_s, u"2"_s));
    Merkez().Sun(B(u"qzoda3"_s, u"3"_s));
    ASSERT_TRUE(CagriBekle(5));
    c = FSunucu->Cagrilar();
    EXPECT_EQ(c[3].Govde, u"1"_s);
    EXPECT_EQ(c[4].Govde, u"3"_s);
    EXPECT_EQ(c[4].Degistirilen, c[3].Id);
    // Nothing more comes.
    Merkez().Sun(B(u"son"_s));
    ASSERT_TRUE(CagriBekle(6));
    EXPECT_EQ(FSunucu->Cagrilar().back().Baslik, u"baslik son"_s);
}

TEST_F(BildirimMerkezi, OnlyTheServersDefaultActionOfAKnownIdIsAClick) {
    if (!BusKur())
        GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(SunucuKur());
    Merkez().Sun(B(u"qzoda1"_s));
    Merkez().Sun(B(u"qzoda2"_s));
    ASSERT_TRUE(CagriBekle(2));
    const quint32 id1 = FSunucu->Cagrilar()[0].Id;
    const quint32 id2 = FSunucu->Cagrilar()[1].Id;
    // A later notification of a name goes out only once the centre has its id: then it knows both.
    Merkez().Sun(B(u"qzoda1"_s));
    ASSERT_TRUE(CagriBekle(3));
    Merkez().Sun(B(u"qzoda2"_s));
    ASSERT_TRUE(CagriBekle(4));

    // Another program on the bus sends the same signal: not a click. The round trip on its connection
    // makes sure the bus has passed the signal on before the server's own signals follow.
    QDBusConnection yabanci = FBus->Baglanti(u"yabanci-program"_s);
    QDBusMessage sahte = QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                                    u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
    sahte << id1 << u"default"_s;
    ASSERT_TRUE(yabanci.send(sahte));
    yabanci.call(QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                                u"org.freedesktop.DBus"_s, u"GetId"_s));

    FSunucu->Tikla(id1, u"baska"_s);
    FSunucu->Tikla(9999);
    FSunucu->KapandiBildir(id1); // a closed notification's click may still follow
    FSunucu->Tikla(id1);
    FSunucu->Tikla(id2);
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return FTiklanan.size() >= 2; }));
    EXPECT_EQ(FTiklanan, (QStringList{u"qzoda1"_s, u"qzoda2"_s}));
}

// A click may reach the centre before the reply that names its id (the two take different roads to the main
// thread; on a busy machine the click wins). The server here clicks every notification before it replies:
// each click still counts once, and an early click of another program for the same id does not.
TEST_F(BildirimMerkezi, AClickThatOvertakesItsReplyIsTakenOnceTheReplyNamesItsId) {
    if (!BusKur())
        GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(SunucuKur());
    FSunucu->CevaptanOnceTikla();
    Merkez();
    QDBusConnection yabanci = FBus->Baglanti(u"yabanci-program"_s);
    QDBusMessage sahte = QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                                    u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
    sahte << quint32(1) << u"default"_s;
    ASSERT_TRUE(yabanci.send(sahte));
    yabanci.call(QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                                u"org.freedesktop.DBus"_s, u"GetId"_s));

    Merkez().Sun(B(u"qzoda1"_s));
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return FTiklanan.size() >= 1; }));
    Merkez().Sun(B(u"qzoda2"_s));
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return FTiklanan.size() >= 2; }));
    EXPECT_EQ(FSunucu->Cagrilar()[0].Id, 1u);
    EXPECT_EQ(FTiklanan, (QStringList{u"qzoda1"_s, u"qzoda2"_s}));
}

TEST_F(BildirimMerkezi, WithoutABusItLogsOnceAndRefusesQuietly) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + FKlasor.Yol("bus-yok").toUtf8());
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(Merkez().Sun(B(u"qzoda1"_s)));
    const QStringList satirlar = FLog.Satirlar().filter(u"[OT521f]"_s);
    ASSERT_EQ(satirlar.size(), 1);
    EXPECT_TRUE(
        satirlar[0].startsWith(u"WARN - [OT521f] bildirim merkezi kullanilamiyor: D-Bus oturum veri yoluna "
                               u"baglanilamadi ("_s))
        << satirlar[0].toStdString();
}

TEST_F(BildirimMerkezi, WithoutAServerItLogsOnceAndTakesOneThatComesLater) {
    if (!BusKur())
        GTEST_SKIP() << "no dbus-daemon";
    Merkez().Sun(B(u"qzoda1"_s)); // the bus answers later that nobody serves the name
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return Say(u"[OT521f]"_s) == 1; }));
    EXPECT_EQ(FLog.Satirlar().filter(u"[OT521f]"_s),
              QStringList{u"WARN - [OT521f] bildirim merkezi kullanilamiyor: bildirim sunucusu yok "
                          u"(org.freedesktop.DBus.Error.ServiceUnknown) - bildirimler gosterilmeyecek"_s});
    EXPECT_FALSE(Merkez().Sun(B(u"qzoda1"_s)));

    ASSERT_TRUE(SunucuKur());
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return Merkez().Sun(B(u"qzoda1"_s, u"geldi"_s)); }));
    ASSERT_TRUE(CagriBekle(1));
    EXPECT_EQ(FSunucu->Cagrilar()[0].Govde, u"geldi"_s);
    EXPECT_EQ(Say(u"[OT521f]"_s), 1);
}

TEST_F(BildirimMerkezi, ACentreGoneBeforeTheAnswerIsNoProblem) {
    if (!BusKur())
        GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(SunucuKur());
    Merkez().Sun(B(u"qzoda1"_s));
    FMerkez.reset();
    ASSERT_TRUE(CagriBekle(1));
    FSunucu->Tikla(FSunucu->Cagrilar()[0].Id);
    // A fresh centre on the same bus works as the first did.
    Merkez().Sun(B(u"qzoda1"_s));
    ASSERT_TRUE(CagriBekle(2));
    EXPECT_EQ(FSunucu->Cagrilar()[1].Degistirilen, 0u);
    EXPECT_TRUE(FTiklanan.isEmpty());
}

} // namespace
} // namespace nuvra::test
