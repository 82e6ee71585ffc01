// The main window's local notifications over fake engines on virtual time, against a real private session
// bus with a stand-in notification server: one notification per room, the suppression rule, the
// parameters, the click that opens the room, and a desktop without a bus.

#include "base/Utf8.h"
#include "bridge/KopruCevaplari.h"
#include "fixtures/BildirimSunucusu.h"
#include "fixtures/OzelBus.h"
#include "shell/SahteMotorluPencere.h"

#include <nlohmann/json.hpp>

namespace nuvra {

namespace test {
namespace {

namespace C = KopruCevap;

class YerelBildirimPencere : public SahteMotorluPencere {
protected:
    void SetUp() override {
        SahteMotorluPencere::SetUp();
        FBus.emplace();
        if (!FBus->Calisiyor())
            GTEST_SKIP() << "no dbus-daemon";
        qputenv("DBUS_SESSION_BUS_ADDRESS", FBus->Adres().toUtf8());
        FSunucu = std::make_unique<TBildirimSunucusu>(FBus->Adres());
        ASSERT_TRUE(FSunucu->Hazir());
    }
    void TearDown() override {
        F.reset();
        FSunucu.reset();
        SahteMotorluPencere::TearDown();
    }

    // A started window whose messaging view is on the chat page, so that commands are taken and replied.
    Tf_nuvra_webform& Pencere() {
        F = Baslat();
        M(F->wb_nuvram).GezinmeTamam(kSplash);
        F->wb_nuvram->Navigate(u"https://t.nuvrabiz.com/panel/chat.html"_s);
        return *F;
    }
    // Sends yerel_bildirim with AParams and returns its reply.
    QString Bildir(const nlohmann::ordered_json& AParams) { return BildirMetin(Utf8Metin(AParams.dump())); }
    QString BildirMetin(const QString& AParams) {
        nlohmann::ordered_json zarf;
        zarf["cmd"] = "yerel_bildirim";
        zarf["params"] = Utf8(AParams);
        zarf["_cb"] = std::string("b").append(std::to_string(++FCb));
        F->KopruKomutIsle(F->wb_nuvram, Utf8Metin(zarf.dump()));
        const QString beklenen = u"window.qzCevap(\"b%1\","_s.arg(FCb);
        const QStringList cevaplar = M(F->wb_nuvram).ScriptMetinleri().filter(beklenen);
        if (cevaplar.size() != 1)
            return u"<cevap yok>"_s;
        for (const QString& c : {C::Tamam, C::Olmadi, u"{\"ok\":true,\"atlandi\":true}"_s})
            if (cevaplar[0] == BelgeyeKopruCevapBetigi(u"https://t.nuvrabiz.com"_s, u"b%1"_s.arg(FCb), c))
                return c;
        return cevaplar[0];
    }
    bool CagriBekle(size_t AAdet) {
        return QtUygulamasi::Bekle([&] { return FSunucu->Cagrilar().size() >= AAdet; });
    }
    // Runs the event loop (the bus) and the virtual main-thread queue until AKosul holds.
    bool Bekle(const std::function<bool()>& AKosul) {
        return QtUygulamasi::Bekle([&] {
            FSaat->KuyruguCalistir();
            return AKosul();
        });
    }
    bool OneGetir() {
        F->showNormal();
        F->raise();
        F->activateWindow();
        return Bekle([&] { return F->YerelBildirimPencereOnde(); });
    }
    QStringList BildirimSatirlari() const { return FLog.Satirlar().filter(u"[OT942-BILDIRIM]"_s); }

    TOrtamKoru FOrtamBus{"DBUS_SESSION_BUS_ADDRESS"};
    std::optional<TOzelBus> FBus;
    std::unique_ptr<TBildirimSunucusu> FSunucu;
    std::unique_ptr<Tf_nuvra_webform> F;
    int FCb = 0;
};

TEST_F(YerelBildirimPencere, EveryRoomKeepsItsOwnNotification) {
    Pencere();
    EXPECT_EQ(Bildir({{"oda", "!a:ornek"}, {"baslik", "Ali"}, {"metin", "selam"}}), C::Tamam);
    EXPECT_EQ(Bildir({{"oda", "!b:ornek"}, {"baslik", "Ayse"}, {"metin", "merhaba"}}), C::Tamam);
    EXPECT_EQ(Bildir({{"oda", "!A:ORNEK"}, {"baslik", "Ali"}, {"metin", "nasilsin"}}), C::Tamam);
    ASSERT_TRUE(CagriBekle(3));
    const std::vector<TNotifyCagrisi> c = FSunucu->Cagrilar();
    EXPECT_EQ(c[0].Degistirilen, 0u);
    EXPECT_EQ(c[1].Degistirilen, 0u);
    EXPECT_EQ(c[2].Degistirilen, c[0].Id) << "the room's second message replaces its first";
    EXPECT_EQ(c[2].Govde, u"nasilsin"_s);
    EXPECT_EQ(c[0].Ipuclari.value(u"suppress-sound"_s), QVariant(true));
    EXPECT_EQ(BildirimSatirlari(),
              (QStringList{u"INFO - [OT942-BILDIRIM] gosterildi ad=qzoda1 oda=!a:ornek"_s,
                           u"INFO - [OT942-BILDIRIM] gosterildi ad=qzoda2 oda=!b:ornek"_s,
                           u"INFO - [OT942-BILDIRIM] gosterildi ad=qzoda1 oda=!A:ORNEK"_s}));
}

TEST_F(YerelBildirimPencere, ParametersAreCutDefaultedOrRefused) {
    Pencere();
    EXPECT_EQ(Bildir({{"oda", std::string(60, 'r')},
                      {"baslik", std::string(200, 'b')},
                      {"metin", std::string(300, 'm')}}),
              C::Tamam);
    EXPECT_EQ(Bildir({{"oda", "!c"}, {"baslik", nullptr}, {"metin", 7}, {"aktif", "true"}}), C::Tamam);
    ASSERT_TRUE(CagriBekle(2));
    std::vector<TNotifyCagrisi> c = FSunucu->Cagrilar();
    EXPECT_EQ(c[0].Baslik, QString(120, u'b'));
    EXPECT_EQ(c[0].Govde, QString(240, u'm'));
    EXPECT_EQ(c[1].Baslik, u"Nuvra"_s);
    EXPECT_EQ(c[1].Govde, QString());
    EXPECT_EQ(BildirimSatirlari()[0],
              u"INFO - [OT942-BILDIRIM] gosterildi ad=qzoda1 oda="_s + QString(40, u'r'));

    // Nothing is shown without a room, for text that is no JSON, and for JSON that is no object (which the
    // command logs).
    const int satirlar = BildirimSatirlari().size();
    EXPECT_EQ(Bildir({{"baslik", "odasiz"}}), C::Olmadi);
    EXPECT_EQ(Bildir({{"oda", ""}}), C::Olmadi);
    EXPECT_EQ(BildirMetin(u"{bozuk"_s), C::Olmadi);
    EXPECT_EQ(BildirMetin(u"[\"!a\"]"_s), C::Olmadi);
    const QStringList hatalar = BildirimSatirlari().mid(satirlar);
    ASSERT_EQ(hatalar.size(), 1);
    EXPECT_TRUE(hatalar[0].startsWith(u"ERROR - "_s));
    EXPECT_TRUE(hatalar[0].endsWith(
        u"[OT942-BILDIRIM] yerel_bildirim hata: yerel_bildirim parametresi JSON nesnesi degil"_s))
        << hatalar[0].toStdString();
    // A last notification proves none of the refused ones was sent before it.
    EXPECT_EQ(Bildir({{"oda", "!son"}}), C::Tamam);
    ASSERT_TRUE(CagriBekle(3));
    EXPECT_EQ(FSunucu->Cagrilar().size(), 3u);
}

TEST_F(YerelBildirimPencere, TheOpenConversationInFrontIsNotNotified) {
    Tf_nuvra_webform& f = Pencere();
    f.TabGec(1);
    ASSERT_TRUE(OneGetir());
    const nlohmann::ordered_json acik = {{"oda", "!a"}, {"metin", "bir"}, {"aktif", true}};
    EXPECT_EQ(Bildir(acik), u"{\"ok\":true,\"atlandi\":true}"_s);
    // The page has another room open, the home tab is shown, or the window is minimised: shown (each waited
    // for, as a newer notification of a room replaces one still on its way).
    EXPECT_EQ(Bildir({{"oda", "!a"}, {"metin", "iki"}, {"aktif", false}}), C::Tamam);
    ASSERT_TRUE(CagriBekle(1));
    f.TabGec(0);
    EXPECT_EQ(Bildir(acik), C::Tamam);
    ASSERT_TRUE(CagriBekle(2));
    f.TabGec(1);
    f.showMinimized();
    ASSERT_TRUE(Bekle([&] { return f.isMinimized(); }));
    EXPECT_EQ(Bildir(acik), C::Tamam);
    ASSERT_TRUE(CagriBekle(3));
    const std::vector<TNotifyCagrisi> c = FSunucu->Cagrilar();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].Govde, u"iki"_s);
    EXPECT_EQ(BildirimSatirlari().size(), 3);
}

TEST_F(YerelBildirimPencere, AClickOpensTheRoomOnTheMessagingTabAndOtherNamesDoNothing) {
    Tf_nuvra_webform& f = Pencere();
    f.TabGec(2);
    f.showMinimized();
    EXPECT_EQ(Bildir({{"oda", "!a:ornek"}, {"metin", "selam"}}), C::Tamam);
    f.NotifMerkez().Sun({u"sunucu_izle_9201"_s, u"Sunucu"_s, u"ulasilamiyor"_s, true, {}});
    ASSERT_TRUE(CagriBekle(2));
    const std::vector<TNotifyCagrisi> c = FSunucu->Cagrilar();
    // The server-down notification first: when the room's click has arrived, the other one has been handled.
    FSunucu->Tikla(c[1].Id);
    FSunucu->Tikla(c[0].Id);
    ASSERT_TRUE(Bekle([&] { return f.AktifTab() == 1; }));
    EXPECT_FALSE(f.isMinimized());
    const QString betik = u"try{ if(typeof window.qzBildirimOdaAc==='function') "
                          u"window.qzBildirimOdaAc(\"!a:ornek\",\"yerel\"); }catch(e){}"_s;
    EXPECT_EQ(ScriptSay(f.wb_nuvram, u"qzBildirimOdaAc"_s), 1);
    EXPECT_EQ(M(f.wb_nuvram).ScriptMetinleri().filter(u"qzBildirimOdaAc"_s), QStringList{betik});
    EXPECT_EQ(BildirimSatirlari().filter(u"tiklandi"_s),
              QStringList{u"INFO - [OT942-BILDIRIM] tiklandi (yerel) oda=!a:ornek"_s});
}

TEST_F(YerelBildirimPencere, ARoomIdIsWrittenIntoThePageOnlyAsALiteral) {
    Tf_nuvra_webform& f = Pencere();
    EXPECT_EQ(Bildir({{"oda", "!x\");alert(1);//ç"}}), C::Tamam);
    ASSERT_TRUE(CagriBekle(1));
    FSunucu->Tikla(FSunucu->Cagrilar()[0].Id);
    ASSERT_TRUE(Bekle([&] { return ScriptSay(f.wb_nuvram, u"qzBildirimOdaAc("_s) == 1; }));
    EXPECT_EQ(ScriptSay(f.wb_nuvram, uR"(window.qzBildirimOdaAc("!x\");alert(1);//\u00e7","yerel"))"_s), 1);
}

// No session bus at all (the test process's own address leads nowhere).
class YerelBildirimBussuz : public SahteMotorluPencere {};

TEST_F(YerelBildirimBussuz, RequestsAreRefusedAndTheCentreSaysSoOnce) {
    auto f = Baslat();
    M(f->wb_nuvram).GezinmeTamam(kSplash);
    f->wb_nuvram->Navigate(u"https://t.nuvrabiz.com/panel/chat.html"_s);
    for (int i = 1; i <= 2; ++i)
        f->KopruKomutIsle(
            f->wb_nuvram,
            u"{\"cmd\":\"yerel_bildirim\",\"params\":\"{\\\"oda\\\":\\\"!a\\\"}\",\"_cb\":\"c%1\"}"_s.arg(i));
    EXPECT_EQ(M(f->wb_nuvram).ScriptMetinleri().filter(u"window.qzCevap("_s),
              (QStringList{BelgeyeKopruCevapBetigi(u"https://t.nuvrabiz.com"_s, u"c1"_s, C::Olmadi),
                           BelgeyeKopruCevapBetigi(u"https://t.nuvrabiz.com"_s, u"c2"_s, C::Olmadi)}));
    EXPECT_EQ(FLog.Satirlar().filter(u"[OT521f]"_s).size(), 1);
    // One line for the missing centre, none for each refused notification.
    EXPECT_TRUE(FLog.Satirlar().filter(u"yerel_bildirim hata"_s).isEmpty());
    EXPECT_TRUE(FLog.Satirlar().filter(u"ERROR"_s).filter(u"bildirim"_s, Qt::CaseInsensitive).isEmpty())
        << FLog.Satirlar().join('\n').toStdString();
}

} // namespace
} // namespace test
} // namespace nuvra
