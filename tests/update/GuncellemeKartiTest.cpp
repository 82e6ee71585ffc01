// The update card over an offscreen main window on virtual time: the check mode with its 35 s watchdog and
// a late answer, the update mode's labels, "⬇  GÜNCELLE" clicked with the mouse starting the download
// itself, the progress box's clamping and both ends, the placement over the main window, and "Sonra".

#include "update/GuncellemeKarti.h"

#include "fixtures/GeciciLog.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SanalZaman.h"
#include "services/uNuvraToast.h"
#include "update/GuncellemeSahteleri.h"

#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// Builds a visible main window and the card over it for each test, with a fake updater that
// records the requested downloads and a clock the test moves by hand. Watchdog and closing delays
// are thus checked to the millisecond without waiting.
class GuncellemeKartiTest : public ::testing::Test {
protected:
    void SetUp() override {
        QtUygulamasi::Hazirla();
        FAna = std::make_unique<QWidget>();
        FAna->resize(396, 780);
        FAna->move(900, 8);
        FAna->show();
        FKart = std::make_unique<TGuncellemeKarti>(FAna.get(), FGuncelleyici);
    }
    void TearDown() override {
        // The card goes first because the main window is its Qt parent: destroying the parent
        // first would delete the card too, and FKart would then delete it a second time.
        FKart.reset();
        FAna.reset();
    }
    // A left click at the centre of the card's control named AAd, as the mouse gives it.
    void Tikla(const QString& AAd) {
        // Controls are found by object name, so renaming one in the card breaks these clicks. A
        // failed ASSERT here leaves only this helper; the calling test goes on.
        auto* hedef = FKart->findChild<QWidget*>(AAd);
        ASSERT_NE(hedef, nullptr) << AAd.toStdString();
        ASSERT_TRUE(hedef->isVisible()) << AAd.toStdString();
        const QPointF orta = QRectF(hedef->rect()).center();
        // The left button is the cause of both events, but the set of held buttons is already
        // empty on release, as Qt reports a real click.
        for (QEvent::Type tur : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent olay(tur, orta, hedef->mapToGlobal(orta), Qt::LeftButton,
                             tur == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers at once, so the effect of a directly connected click handler can
            // be checked as soon as Tikla returns.
            QApplication::sendEvent(hedef, &olay);
        }
    }

    TGeciciLog FLog;
    // Built before SetUp creates the card, so virtual time is already in place when the card
    // starts its first timer.
    SanalZamanKapsami FSaat;
    // Declared before FKart and therefore destroyed after it, so the card never outlives the
    // updater it was given.
    TSahteGuncelleyici FGuncelleyici;
    std::unique_ptr<QWidget> FAna;
    std::unique_ptr<TGuncellemeKarti> FKart;
};

TEST_F(GuncellemeKartiTest, CheckModeTimesOutAfter35SecondsAndALateAnswerReplacesTheMessage) {
    FKart->KontrolBasladi();
    ASSERT_TRUE(FKart->Goruluyor());
    EXPECT_EQ(FKart->Baslik(), u"Güncelleme Kontrolü"_s);
    EXPECT_TRUE(FKart->SpinnerDonuyor());
    EXPECT_FALSE(FKart->TamamGorunur());
    EXPECT_FALSE(FKart->SurumKartiGorunur());
    EXPECT_EQ(FKart->KontrolMetni(), u"Güncellemeler kontrol ediliyor..."_s);

    FSaat->Ilerlet(34'999);
    EXPECT_FALSE(FKart->TamamGorunur());
    FSaat->Ilerlet(1);
    EXPECT_TRUE(FKart->TamamGorunur());
    EXPECT_FALSE(FKart->SpinnerDonuyor());
    EXPECT_EQ(
        FKart->KontrolMetni(),
        u"Güncelleme kontrolü zaman aşımına uğradı.\r\nİnternet bağlantını kontrol edip tekrar dene."_s);
    EXPECT_EQ(FKart->KontrolMetniRengi(), QColor::fromRgba(0xFFE8E8E8));
    EXPECT_TRUE(FLog.Govde().contains(
        u"WARN - [OT502-GUNCELLE] watchdog: 35sn icinde sonuc gelmedi -> mesaj gosteriliyor"_s));

    // After an offer was shown, a check's answer comes under the check's title.
    FKart->GuncellemeModu(u"1.0.0"_s, u"2.0.0"_s, {}, {});
    FKart->KontrolBitti(true, {});
    EXPECT_EQ(FKart->Baslik(), u"Güncelleme Kontrolü"_s);
    EXPECT_EQ(FKart->KontrolMetni(), u"✓ Nuvra güncel sürümde. En son sürümü kullanıyorsun."_s);
    EXPECT_EQ(FKart->KontrolMetniRengi(), QColor::fromRgba(0xFF34C759));
    FKart->KontrolBitti(false, {});
    EXPECT_EQ(FKart->KontrolMetni(), u"Güncelleme kontrol edilemedi. Lütfen daha sonra tekrar dene."_s);

    // An answer in time stops the watchdog: no time-out message over it later.
    FKart->KontrolBasladi();
    FKart->KontrolBitti(true, u"tamam"_s);
    FSaat->Ilerlet(40'000);
    EXPECT_EQ(FKart->KontrolMetni(), u"tamam"_s);
    Tikla(u"FGuncelleKontrolKapatBtn"_s);
    EXPECT_FALSE(FKart->Goruluyor());
}

TEST_F(GuncellemeKartiTest, UpdateModeButtonStartsTheDownloadAndTheBoxFollowsIt) {
    FKart->GuncellemeModu(u"1.2.49"_s, u"1.3.0"_s, u"https://127.0.0.1/NuvraM_1.3.0_linux"_s, {});
    ASSERT_TRUE(FKart->Goruluyor());
    EXPECT_FALSE(FKart->KontrolModunda());
    EXPECT_EQ(FKart->Baslik(), u"Yeni Sürüm Hazır"_s);
    EXPECT_EQ(FKart->MevcutMetni(), u"MEVCUT  v1.2.49"_s);
    EXPECT_EQ(FKart->YeniMetni(), u"YENİ  v1.3.0"_s);
    EXPECT_EQ(FKart->NotMetni(), u"Yeni sürüm hazır. Güncellemek için aşağıdaki butona dokunun."_s);
    EXPECT_FALSE(FKart->ProgressGorunur());
    EXPECT_TRUE(FKart->GuncelleGorunur());
    // The phone's installer help is not part of the desktop card.
    for (const char* ad : {"Samsung", "Xiaomi", "Play Store"})
        for (QLabel* l : FKart->findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(QLatin1StringView(ad))) << ad;

    Tikla(u"FGuncelleBtn"_s);
    // Comparing the whole list shows that one click makes exactly one request, with the address
    // given to GuncellemeModu.
    EXPECT_EQ(FGuncelleyici.Indirmeler, QStringList{u"https://127.0.0.1/NuvraM_1.3.0_linux"_s});
    EXPECT_TRUE(FKart->IndirmeAktif());
    EXPECT_TRUE(FKart->ProgressGorunur());
    EXPECT_FALSE(FKart->GuncelleGorunur());
    EXPECT_EQ(FKart->DurumMetni(), u"İndirme başlatılıyor..."_s);
    EXPECT_EQ(FKart->YuzdeMetni(), u"%0"_s);

    const int iz = FKart->IzGenislik();
    // The fill widths below are derived from the track. A track of zero width would make all three
    // expected values 0 and the comparison worthless.
    ASSERT_GT(iz, 200);
    struct TDurum {
        int Yuzde;
        QString Metin;
        int Genislik;
    };
    // Percentages are held within 0 to 100 for both text and width. On a track of 300, 50 gives
    // 150, 130 gives 300 and not 390, and -5 gives 0; for an odd track the half is rounded down.
    for (const TDurum& d :
         {TDurum{50, u"%50"_s, iz / 2}, TDurum{130, u"%100"_s, iz}, TDurum{-5, u"%0"_s, 0}}) {
        FKart->ProgressGuncelle(d.Yuzde, {});
        EXPECT_EQ(FKart->YuzdeMetni(), d.Metin);
        EXPECT_EQ(FKart->DoluHedefGenislik(), d.Genislik) << d.Yuzde;
    }
    EXPECT_EQ(FKart->DurumMetni(), u"İndirme başlatılıyor..."_s) << "an empty status keeps the last text";

    // Failure ends the download but keeps the card open and brings the button back.
    FKart->ProgressBitti(false, {});
    EXPECT_EQ(FKart->DurumMetni(), u"Güncelleme başarısız."_s);
    EXPECT_EQ(FKart->DurumMetniRengi(), QColor::fromRgba(0xFFE53935));
    EXPECT_TRUE(FKart->GuncelleGorunur()) << "the user may try again";

    FKart->ProgressBitti(true, {});
    EXPECT_EQ(FKart->DurumMetni(), u"Güncelleme tamamlandı."_s);
    // The last progress set was -5, shown as %0, so the full percentage and width here come from
    // ProgressBitti itself.
    EXPECT_EQ(FKart->YuzdeMetni(), u"%100"_s);
    EXPECT_EQ(FKart->DoluHedefGenislik(), iz);
    // The closing delay is tested on both sides of its limit: still open at 3,999 ms, closed at
    // 4,000 ms.
    FSaat->Ilerlet(3999);
    EXPECT_TRUE(FKart->Goruluyor());
    FSaat->Ilerlet(1);
    EXPECT_FALSE(FKart->Goruluyor()) << "closes itself 4 s after success";
}

TEST_F(GuncellemeKartiTest, ADownloadThatDoesNotStartSaysSo) {
    // Makes the fake refuse the start, so the click must leave the card with no active download
    // and the button still there.
    FGuncelleyici.Baslar = false;
    // Empty versions leave the bare labels, without a dangling "v", and a given note replaces the
    // default sentence.
    FKart->GuncellemeModu({}, {}, u"https://127.0.0.1/x"_s, u"Notlar burada"_s);
    EXPECT_EQ(FKart->MevcutMetni(), u"MEVCUT"_s);
    EXPECT_EQ(FKart->YeniMetni(), u"YENİ"_s);
    EXPECT_EQ(FKart->NotMetni(), u"Notlar burada"_s);
    Tikla(u"FGuncelleBtn"_s);
    EXPECT_FALSE(FKart->IndirmeAktif());
    EXPECT_EQ(FKart->DurumMetni(), u"Güncelleme başlatılamadı."_s);
    EXPECT_TRUE(FKart->GuncelleGorunur());
    Tikla(u"FGuncelleSonraBtn"_s);
    EXPECT_FALSE(FKart->Goruluyor());
    EXPECT_TRUE(FLog.Govde().contains(u"INFO - [OT500g-GUNCELLE] SONRA -> ayri form kapatildi"_s));
}

TEST_F(GuncellemeKartiTest, LiesExactlyOverTheMainWindowWithTheCardWidthClamped) {
    struct TDurum {
        int Genislik;
        int Kart;
    };
    for (const TDurum& d : {TDurum{396, 372}, TDurum{250, 260}, TDurum{600, 380}}) {
        FAna->resize(d.Genislik, 780);
        FKart->KontrolBasladi();
        EXPECT_EQ(FKart->geometry(), FAna->rect());
        EXPECT_EQ(FKart->Kart()->width(), d.Kart) << d.Genislik;
        EXPECT_EQ(FKart->Kart()->height(), 470);
        EXPECT_EQ(FKart->Kart()->geometry().center().x(), FKart->rect().center().x()) << "centred";
    }
    // It follows the window's size while shown.
    FAna->resize(500, 700);
    EXPECT_EQ(FKart->geometry(), FAna->rect());
    // A surface of the main window, not a window a window manager could stack behind it.
    EXPECT_FALSE(FKart->isWindow());
    EXPECT_EQ(FKart->parentWidget(), FAna.get());
    EXPECT_TRUE(FLog.Govde().contains(u"INFO - [OT501f-GUNCELLE] modal zaten acik, konum guncellendi"_s));
}

// A toast shown before the card and one shown while it shows both stay above it.
TEST_F(GuncellemeKartiTest, ToastsStayAboveTheCard) {
    TNuvraToast::Initialize(FAna.get());
    const auto ustte = [this] {
        const QObjectList& c = FAna->children();
        return c.indexOf(TNuvraToast::Instance().Kutu()) > c.indexOf(FKart.get());
    };
    ToastInfo(u"önce"_s);
    FKart->KontrolBasladi();
    EXPECT_TRUE(FKart->Goruluyor());
    EXPECT_TRUE(ustte());
    FKart->KontrolBitti(true, {});
    EXPECT_TRUE(ustte());
    ToastInfo(u"sonra"_s);
    EXPECT_TRUE(ustte());
    TNuvraToast::Finalize();
}

} // namespace
} // namespace nuvra::test
