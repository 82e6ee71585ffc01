// The local message notifications without a window: a fake window and a recording centre on virtual time
// for the rules (the suppression rule, one name per room, the cuts, the refusals, the click and its steps),
// and once the platform's centre on a real private session bus whose stand-in server clicks.

#include "services/YerelBildirimler.h"

#include "fixtures/BildirimSunucusu.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/OzelBus.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SanalZaman.h"
#include "services/uNuvraToast.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// Tab and Onde are inputs that a test sets. Adimlar is the output: each step appends one text, so
// a single list comparison checks which steps ran, with what arguments and in what order.
class TSahteBildirimPenceresi final : public IYerelBildirimPenceresi {
public:
    int AktifTab() const override { return Tab; }
    bool YerelBildirimPencereOnde() const override { return Onde; }
    // The tab really changes here as well as being recorded, so a later AktifTab() answers with
    // the new tab. The click test depends on this: after its TabGec 1, the direct OdayaGit records
    // no second tab change.
    void TabGec(int AHedef) override {
        Tab = AHedef;
        Adimlar << u"TabGec %1"_s.arg(AHedef);
    }
    void BildirimIcinOneGetir() override { Adimlar << u"OneGetir"_s; }
    void BildirimOdasiniAc(const QString& AOda, const QString& AKaynak) override {
        Adimlar << u"OdaAc "_s + AOda + u" "_s + AKaynak;
    }
    // A plain cut with no other change, so the expected log lines can hold the room id exactly as
    // it was sent.
    QString BildirimLogMetni(const QString& AMetin, qsizetype AEnFazla) const override {
        return AMetin.left(AEnFazla);
    }
    int Tab = 0;
    bool Onde = false;
    QStringList Adimlar;
};

// A refusal returns before the notification is stored, so Gelenler holds accepted notifications
// only and its size does not move when Reddet is set.
class TKayitliMerkez final : public platform::IBildirimMerkezi {
public:
    bool Sun(const platform::TYerelBildirim& ABildirim) override {
        if (Reddet)
            return false;
        Gelenler.push_back(ABildirim);
        return true;
    }
    std::vector<platform::TYerelBildirim> Gelenler;
    bool Reddet = false;
};

class YerelBildirimler : public ::testing::Test {
protected:
    // The factory passes ownership to FBildirimler and keeps a bare pointer in FMerkez. That
    // pointer stays null until the first notification makes the centre, so a test must get one
    // Goster through before it touches FMerkez.
    YerelBildirimler()
        : FBildirimler(FPencere, [this] {
              auto m = std::make_unique<TKayitliMerkez>();
              FMerkez = m.get();
              ++FYapilan;
              return m;
          }) {}
    TYerelBildirimSonucu Goster(const QString& AJson) { return FBildirimler.MesajBildirimiGoster(AJson); }
    // Keeps only lines with the notification tag, so lines logged by other code cannot disturb the
    // counts.
    QStringList Satirlar() const { return FLog.Satirlar().filter(u"[OT942-BILDIRIM]"_s); }

    // Order matters: members are destroyed in reverse, so FBildirimler, declared last, goes first,
    // while the window, log and virtual time it was built after still exist. FMerkez and FYapilan
    // also have their initial values before the factory can write to them.
    SanalZamanKapsami FSaat;
    TGeciciLog FLog;
    TSahteBildirimPenceresi FPencere;
    TKayitliMerkez* FMerkez = nullptr;
    int FYapilan = 0;
    TYerelBildirimler FBildirimler;
};

using S = TYerelBildirimSonucu;

// Rooms are numbered in order of first appearance: !a:x gets qzoda1 and !b:x gets qzoda2. The
// second request has no title, so the title falls back to Nuvra.
TEST_F(YerelBildirimler, OneNamePerRoomAndTheTextsCut) {
    EXPECT_EQ(FYapilan, 0) << "the centre is made on first use";
    EXPECT_EQ(Goster(uR"({"oda":"!a:x","baslik":"Ali","metin":"selam"})"_s), S::Gosterildi);
    EXPECT_EQ(Goster(uR"({"oda":"!b:x"})"_s), S::Gosterildi);
    // !A:X differs from the first room only in case and gets qzoda1 again, yet the log line keeps
    // the spelling sent. The 200-character title is cut to 120 and the 300-character text to 240.
    EXPECT_EQ(Goster(u"{\"oda\":\"!A:X\",\"baslik\":\""_s + QString(200, u'b') + u"\",\"metin\":\""_s +
                     QString(300, u'm') + u"\"}"_s),
              S::Gosterildi);
    EXPECT_EQ(FYapilan, 1);
    ASSERT_EQ(FMerkez->Gelenler.size(), 3u);
    EXPECT_EQ(FMerkez->Gelenler[0].Ad, u"qzoda1"_s);
    EXPECT_EQ(FMerkez->Gelenler[0].Baslik, u"Ali"_s);
    EXPECT_FALSE(FMerkez->Gelenler[0].Ses);
    EXPECT_EQ(FMerkez->Gelenler[1].Ad, u"qzoda2"_s);
    EXPECT_EQ(FMerkez->Gelenler[1].Baslik, u"Nuvra"_s);
    EXPECT_EQ(FMerkez->Gelenler[2].Ad, u"qzoda1"_s);
    EXPECT_EQ(FMerkez->Gelenler[2].Baslik, QString(120, u'b'));
    EXPECT_EQ(FMerkez->Gelenler[2].Metin, QString(240, u'm'));
    EXPECT_EQ(Satirlar(), (QStringList{u"INFO - [OT942-BILDIRIM] gosterildi ad=qzoda1 oda=!a:x"_s,
                                       u"INFO - [OT942-BILDIRIM] gosterildi ad=qzoda2 oda=!b:x"_s,
                                       u"INFO - [OT942-BILDIRIM] gosterildi ad=qzoda1 oda=!A:X"_s}));
}

// A missing room, an empty room and unparsable text return Olmadi, but a well-formed array throws:
// text that is not JSON and JSON of the wrong shape take different ways out.
TEST_F(YerelBildirimler, RefusalsShowNothing) {
    EXPECT_EQ(Goster(uR"({"baslik":"odasiz"})"_s), S::Olmadi);
    EXPECT_EQ(Goster(uR"({"oda":""})"_s), S::Olmadi);
    EXPECT_EQ(Goster(u"{bozuk"_s), S::Olmadi);
    EXPECT_THROW(Goster(uR"(["!a"])"_s), std::invalid_argument);
    EXPECT_EQ(FYapilan, 0) << "no centre for a request that shows nothing";
    // This accepted request makes the centre; before it FMerkez is null and Reddet could not be
    // set.
    ASSERT_EQ(Goster(uR"({"oda":"!a"})"_s), S::Gosterildi);
    FMerkez->Reddet = true;
    EXPECT_EQ(Goster(uR"({"oda":"!b"})"_s), S::Olmadi);
    // The refused !b leaves both counts at one: it is not stored, and no tagged log line is
    // written for it.
    EXPECT_EQ(FMerkez->Gelenler.size(), 1u);
    EXPECT_EQ(Satirlar().size(), 1);
}

// Without a notification service a new message is told in the window, once: when the centre refuses it at
// once, and when one it took turns out not to have been shown.
TEST_F(YerelBildirimler, WithoutANotificationServiceTheMessageIsAToast) {
    // Qt needs the application object before any QWidget is constructed.
    QtUygulamasi::Hazirla();
    QWidget pencere;
    pencere.resize(396, 700);
    TNuvraToast::Initialize(&pencere);
    ASSERT_EQ(Goster(uR"({"oda":"!a","baslik":"Ali","metin":"selam"})"_s), S::Gosterildi);
    EXPECT_FALSE(TNuvraToast::Instance().GetIsVisible());
    FMerkez->Reddet = true;
    EXPECT_EQ(Goster(uR"({"oda":"!b","baslik":"Ayse","metin":"merhaba"})"_s), S::Olmadi);
    EXPECT_TRUE(TNuvraToast::Instance().GetIsVisible());
    EXPECT_EQ(TNuvraToast::Instance().Mesaj(), u"Ayse: merhaba"_s);
    ASSERT_TRUE(FMerkez->OnGosterilemedi);
    // Plays the late failure: the centre accepted Ali's message earlier and now reports that it
    // was not shown. The handler gets the stored notification back and builds the toast as title,
    // colon, text, replacing Ayse's.
    FMerkez->OnGosterilemedi(FMerkez->Gelenler.front());
    EXPECT_EQ(TNuvraToast::Instance().Mesaj(), u"Ali: selam"_s);
    TNuvraToast::Finalize();
}

// Skipping needs three things together: tab 1, the window in front and "aktif" true. The first row
// has them all; each other row changes just one, and the message is then shown.
TEST_F(YerelBildirimler, OnlyTheOpenConversationInFrontIsSkipped) {
    const QString acik = uR"({"oda":"!a","aktif":true})"_s;
    struct TDurum {
        int Tab;
        bool Onde;
        QString Json;
        S Beklenen;
    } const durumlar[] = {
        {1, true, acik, S::Atlandi},     {1, true, uR"({"oda":"!a","aktif":false})"_s, S::Gosterildi},
        {0, true, acik, S::Gosterildi},  {2, true, acik, S::Gosterildi},
        {1, false, acik, S::Gosterildi}, // behind another window or minimised
    };
    for (const TDurum& d : durumlar) {
        FPencere.Tab = d.Tab;
        FPencere.Onde = d.Onde;
        EXPECT_EQ(Goster(d.Json), d.Beklenen) << d.Tab << d.Onde << d.Json.toStdString();
    }
}

TEST_F(YerelBildirimler, AClickOpensTheRoomOnTheMainThreadAServerNoticeShowsTheWindowOthersNothing) {
    ASSERT_EQ(Goster(uR"({"oda":"!a:x"})"_s), S::Gosterildi);
    // Starts away from tab 1 so that the room's click has to change the tab.
    FPencere.Tab = 2;
    // Four clicks go in: a server notice, an empty name, an unknown name and the room's own name.
    // Only the first and last leave steps, one OneGetir and then the room's three.
    FMerkez->OnYerelBildirimAlindi(u"sunucu_izle_9201"_s);
    FMerkez->OnYerelBildirimAlindi(QString());
    FMerkez->OnYerelBildirimAlindi(u"baska_ad"_s);
    FMerkez->OnYerelBildirimAlindi(u"qzoda1"_s);
    EXPECT_TRUE(FPencere.Adimlar.isEmpty()) << "queued, not run from inside the centre";
    FSaat->KuyruguCalistir();
    // The server notice only shows the window; the room's click opens the room on the messaging tab.
    EXPECT_EQ(FPencere.Adimlar,
              (QStringList{u"OneGetir"_s, u"TabGec 1"_s, u"OneGetir"_s, u"OdaAc !a:x yerel"_s}));
    EXPECT_EQ(Satirlar().filter(u"tiklandi"_s),
              QStringList{u"INFO - [OT942-BILDIRIM] tiklandi (yerel) oda=!a:x"_s});

    // Already on the messaging tab: no tab change.
    FPencere.Adimlar.clear();
    // Called directly, this needs no queue run before its steps appear. It takes a room that never
    // had a notification, and the source text is passed on as given.
    FBildirimler.OdayaGit(u"!b"_s, u"sayfa"_s);
    EXPECT_EQ(FPencere.Adimlar, (QStringList{u"OneGetir"_s, u"OdaAc !b sayfa"_s}));
}

// The time scope and the window are declared outside the inner block, so the queued click outlives
// the notification object and runs after it is destroyed. It must notice that and leave the window
// alone.
TEST(YerelBildirimlerOmru, AClickQueuedBeforeTheEndDoesNothing) {
    SanalZamanKapsami saat;
    TSahteBildirimPenceresi pencere;
    TKayitliMerkez* merkez = nullptr;
    {
        TYerelBildirimler b(pencere, [&] {
            auto m = std::make_unique<TKayitliMerkez>();
            merkez = m.get();
            return m;
        });
        ASSERT_EQ(b.MesajBildirimiGoster(uR"({"oda":"!a"})"_s), S::Gosterildi);
        merkez->OnYerelBildirimAlindi(u"qzoda1"_s);
        // The handler is kept by the centre; the object it was given is gone when the queue runs.
        EXPECT_EQ(b.Odalar()->Satirlar(), QStringList{u"!a=qzoda1"_s});
    }
    saat->KuyruguCalistir();
    EXPECT_TRUE(pencere.Adimlar.isEmpty());
}

// MerkezAyarla fills OnYerelBildirimAlindi only when it is empty. The first centre arrives without
// a handler and gets one; the second brings its own, which must still be the one called.
TEST(YerelBildirimlerMerkezi, AGivenCentreGetsTheClickHandlerUnlessItHasOne) {
    SanalZamanKapsami saat;
    TSahteBildirimPenceresi pencere;
    TYerelBildirimler b(pencere);
    auto m = std::make_unique<TKayitliMerkez>();
    // Taken before the move: moving the unique_ptr changes the owner, not the object's address, so
    // the reference can be compared with Merkez() afterwards.
    TKayitliMerkez& r = *m;
    b.MerkezAyarla(std::move(m));
    EXPECT_EQ(&b.Merkez(), &r);
    ASSERT_TRUE(r.OnYerelBildirimAlindi);

    auto kendi = std::make_unique<TKayitliMerkez>();
    bool cagrildi = false;
    kendi->OnYerelBildirimAlindi = [&](const QString&) { cagrildi = true; };
    TKayitliMerkez& k = *kendi;
    b.MerkezAyarla(std::move(kendi));
    b.Merkez().OnYerelBildirimAlindi(u"x"_s);
    EXPECT_TRUE(cagrildi);
    EXPECT_EQ(&b.Merkez(), &k);
}

// The platform's centre on a real private bus: the stand-in server's click reaches the room.
TEST(YerelBildirimlerBus, TheServersClickOpensTheRoom) {
    QtUygulamasi::Hazirla();
    TOzelBus bus;
    if (!bus.Calisiyor())
        GTEST_SKIP() << "no dbus-daemon";
    TOrtamKoru ortam{"DBUS_SESSION_BUS_ADDRESS"};
    // Must be set before the first notification, since that is when the centre is made and looks
    // for its session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Adres().toUtf8());
    TBildirimSunucusu sunucu(bus.Adres());
    ASSERT_TRUE(sunucu.Hazir());
    SanalZamanKapsami saat;
    TGeciciLog log;
    TSahteBildirimPenceresi pencere;
    TYerelBildirimler b(pencere);
    ASSERT_EQ(b.MesajBildirimiGoster(uR"({"oda":"!a:ornek","baslik":"Ali","metin":"selam"})"_s),
              S::Gosterildi);
    // The call crosses a real bus, so its arrival has to be waited for; virtual time does not
    // cover it.
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return sunucu.Cagrilar().size() == 1; }));
    EXPECT_EQ(sunucu.Cagrilar()[0].Baslik, u"Ali"_s);
    // The sound hint is the bus side of the notification's Ses being false.
    EXPECT_EQ(sunucu.Cagrilar()[0].Ipuclari.value(u"suppress-sound"_s), QVariant(true));
    sunucu.Tikla(sunucu.Cagrilar()[0].Id);
    // Two queues are involved. The click comes in over the real bus and is then put on the virtual
    // queue, so that queue must be run inside the wait; otherwise the steps would never appear.
    ASSERT_TRUE(QtUygulamasi::Bekle([&] {
        saat->KuyruguCalistir();
        return !pencere.Adimlar.isEmpty();
    }));
    // The fake window starts on tab 0, so the tab change comes first.
    EXPECT_EQ(pencere.Adimlar, (QStringList{u"TabGec 1"_s, u"OneGetir"_s, u"OdaAc !a:ornek yerel"_s}));
}

} // namespace
} // namespace nuvra::test
