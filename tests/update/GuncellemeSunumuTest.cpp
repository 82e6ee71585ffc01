// The prompts end to end without the updater: a fake updater, scripted dialogs and recording pages around
// the real card, the real toast component over an offscreen window, on virtual time. Each outcome of a
// manual check shows its toast and card text; a found update shows its toast, the card (or the home page's
// modal) and its dialog; progress, statuses and errors reach the card, the toasts and the pages.

#include "update/GuncellemeSunumu.h"

#include "fixtures/GeciciLog.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SanalZaman.h"
#include "update/GuncellemeSahteleri.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// Runs the presenter against a real card and toast on one window, with fakes for the updater, the
// dialogs and the pages. Each test calls the presenter or the card directly, then reads the result
// from the card, the toast and the lists the fakes fill. Nothing deferred happens by itself:
// queued work runs on KuyruguCalistir, timed work on Ilerlet, and a dialog's callback on Kapat. A
// test therefore chooses the order in which the card, the answer and the destruction of the
// presenter occur.
class GuncellemeSunumuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because Qt needs its application object before any QWidget is constructed.
        QtUygulamasi::Hazirla();
        FAna = std::make_unique<QWidget>();
        FAna->resize(396, 780);
        FAna->show();
        TNuvraToast::Initialize(FAna.get());
        FKart = std::make_unique<TGuncellemeKarti>(FAna.get(), FGuncelleyici);
        FSunum = std::make_unique<TGuncellemeSunumu>(*FKart, FGuncelleyici, FDiyalog, FSayfalar);
    }
    void TearDown() override {
        // Reverse of the order in SetUp: the presenter was given the card by reference, and the
        // card and toast were given the window's pointer, so each goes before what it was given.
        FSunum.reset();
        FKart.reset();
        TNuvraToast::Finalize();
        FAna.reset();
    }
    TNuvraToast& Toast() { return *TNuvraToast::Mevcut(); }

    TGeciciLog FLog;
    SanalZamanKapsami FSaat;
    // The fakes are declared before the pointers below, so they are destroyed after them and the
    // references passed in SetUp stay valid.
    TSahteGuncelleyici FGuncelleyici;
    TSahteDiyalog FDiyalog;
    TSahteSayfalar FSayfalar;
    std::unique_ptr<QWidget> FAna;
    std::unique_ptr<TGuncellemeKarti> FKart;
    std::unique_ptr<TGuncellemeSunumu> FSunum;
};

TEST_F(GuncellemeSunumuTest, EachOutcomeShowsItsToastAndCardText) {
    struct TDurum {
        TKontrolSonucu Sonuc;
        // Filled into the texts: "503" becomes "(HTTP 503)" and "1.2.49" becomes "v1.2.49" in the
        // toast. The "x" of Istisna appears in no expected text.
        QString Ayrinti;
        QString Toast; // empty: none
        QString KartBasi;
    };
    const TDurum durumlar[] = {
        {TKontrolSonucu::ZatenSuruyor, {}, {}, u"Güncelleme kontrolü zaten sürüyor."_s},
        {TKontrolSonucu::Ulasilamadi,
         {},
         u"⚠️ Güncelleme sunucusuna ulaşılamadı"_s,
         u"Güncelleme sunucusuna ulaşılamadı."_s},
        {TKontrolSonucu::HttpHatasi, u"503"_s, u"⚠️ Sunucu yanıt vermedi (HTTP 503)"_s,
         u"Güncelleme sunucusuna bağlanılamadı (HTTP 503)."_s},
        {TKontrolSonucu::Islenemedi,
         {},
         u"⚠️ Güncelleme bilgileri işlenemedi"_s,
         u"Güncelleme kontrolü başarısız."_s},
        {TKontrolSonucu::Istisna, u"x"_s, {}, u"Güncelleme kontrol edilemedi."_s},
        {TKontrolSonucu::Guncel, u"1.2.49"_s, u"✅ NuvraM güncel: v1.2.49"_s, u"✓ Nuvra güncel sürümde."_s},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(static_cast<int>(d.Sonuc));
        // Clears the previous row's toast. Otherwise Istisna, which expects none, would still see
        // the one from Islenemedi.
        Toast().Hide();
        FSunum->KontrolBasladi();
        EXPECT_TRUE(FKart->SpinnerDonuyor());
        FSunum->KontrolSonucu(d.Sonuc, d.Ayrinti);
        EXPECT_EQ(Toast().GetIsVisible(), !d.Toast.isEmpty());
        if (!d.Toast.isEmpty()) {
            EXPECT_EQ(Toast().Mesaj(), d.Toast);
        }
        EXPECT_TRUE(FKart->Goruluyor());
        EXPECT_TRUE(FKart->TamamGorunur());
        // Only the start is compared, so a row passes whatever the card adds after it.
        EXPECT_TRUE(FKart->KontrolMetni().startsWith(d.KartBasi)) << FKart->KontrolMetni().toStdString();
    }
    // Hepsi is not cleared between rows, so one entry after six checks means the other five ran no
    // script.
    ASSERT_EQ(FSayfalar.Hepsi.size(), 1) << "only up to date updates the pages";
    EXPECT_TRUE(FSayfalar.Hepsi[0].contains(u"window.qzApkSurum = \"1.2.49\""_s));
}

TEST_F(GuncellemeSunumuTest, OptionalUpdateShowsCardAndDialogAndDecliningStartsNothing) {
    // The last two fields are the critical and forced flags; with both false the dialog is a
    // question that can be declined.
    FSunum->GuncellemeVar(
        {u"https://127.0.0.1/NuvraM_1.3.0_linux"_s, u"1.3.0"_s, u"1.2.49"_s, u"Notlar"_s, false, false});
    EXPECT_EQ(Toast().Mesaj(), u"🆕 Yeni sürüm mevcut: v1.3.0"_s);
    EXPECT_EQ(Toast().Tur(), TToastType::ttInfo);
    ASSERT_EQ(FDiyalog.Kutular.size(), 1u);
    EXPECT_TRUE(FDiyalog.Kutular[0].Onay);
    EXPECT_FALSE(FKart->Goruluyor()) << "the card comes through the queue";
    FSaat->KuyruguCalistir();
    EXPECT_TRUE(FKart->Goruluyor());
    EXPECT_EQ(FKart->YeniMetni(), u"YENİ  v1.3.0"_s);
    EXPECT_EQ(FKart->NotMetni(), u"Notlar"_s);

    // Answers No and removes the box, so the next offer's box is again the oldest.
    FDiyalog.Kapat(false);
    EXPECT_TRUE(FGuncelleyici.Indirmeler.isEmpty());
    EXPECT_EQ(Toast().Mesaj(), u"📝 Güncelleme menüden yapılabilir"_s);
    EXPECT_TRUE(FLog.Govde().contains(u"INFO - [AUTO-UPDATE] ⏳ User postponed update"_s));

    FSunum->GuncellemeVar({u"https://127.0.0.1/b"_s, u"1.3.1"_s, u"1.2.49"_s, {}, false, false});
    FSaat->KuyruguCalistir();
    FDiyalog.Kapat(true);
    EXPECT_EQ(FGuncelleyici.Indirmeler, QStringList{u"https://127.0.0.1/b"_s});
    EXPECT_TRUE(FKart->IndirmeAktif()) << "the card shows the download the dialog started";
    EXPECT_TRUE(FKart->ProgressGorunur());
}

TEST_F(GuncellemeSunumuTest, ForcedAndCriticalDialogsDownloadHoweverTheyAreClosed) {
    for (bool kritik : {false, true}) {
        // Only the list is cleared. The fake's Indiriyor stays true after the first pass, and the
        // second request must still reach the updater.
        FGuncelleyici.Indirmeler.clear();
        // The queue is never run in this test, so the download must start without the card having
        // been shown.
        FSunum->GuncellemeVar({u"https://127.0.0.1/z"_s, u"2.0.0"_s, u"1.2.49"_s, {}, kritik, true});
        EXPECT_EQ(Toast().Tur(), TToastType::ttWarning);
        EXPECT_EQ(Toast().Mesaj(),
                  kritik ? u"⚠️ Kritik güncelleme: v2.0.0"_s : u"🚨 Zorunlu güncelleme: v2.0.0"_s);
        ASSERT_EQ(FDiyalog.Kutular.size(), 1u);
        EXPECT_FALSE(FDiyalog.Kutular[0].Onay) << "a single OK button";
        EXPECT_EQ(FDiyalog.Kutular[0].Metin.contains(u"KRİTİK"_s), kritik);
        // For a warning box the fake ignores the argument and calls Kapandi, so false here still
        // leads to the download.
        FDiyalog.Kapat(false);
        EXPECT_EQ(FGuncelleyici.Indirmeler, QStringList{u"https://127.0.0.1/z"_s});
    }
    EXPECT_TRUE(FLog.Govde().contains(u"INFO - [AUTO-UPDATE] 🔥 Forced update dialog accepted"_s));
}

TEST_F(GuncellemeSunumuTest, TheHomePageHearsOfTheUpdateAndTheCardStillShows) {
    FSayfalar.AnaSayfa = true;
    // The apostrophe in the address would end the single-quoted script string early, so the page
    // must receive it as \'. The page call also takes the new version before the current one, the
    // reverse of this call.
    FSunum->GuncellemeFormuGoster(u"1.2.49"_s, u"1.3.0"_s, u"https://127.0.0.1/it's"_s, {});
    EXPECT_TRUE(FKart->Goruluyor());
    EXPECT_FALSE(FKart->KontrolModunda());
    // Hidden here so that the later check can tell that MenudenKontrol did not bring the card
    // back.
    FKart->Gizle();
    EXPECT_EQ(FSayfalar.Adimlar, QStringList{u"TabGec 0"_s});
    ASSERT_EQ(FSayfalar.Ana.size(), 1);
    EXPECT_TRUE(
        FSayfalar.Ana[0].contains(u"apkGuncelleModalAc('https://127.0.0.1/it\\'s','1.3.0','1.2.49')"_s))
        << FSayfalar.Ana[0].toStdString();

    bool kontrol = false;
    // The callback's result says whether the check started: true leaves the spinner turning, false
    // puts the failure text on the card.
    FSunum->MenudenKontrol([&] { return kontrol = true; });
    EXPECT_FALSE(kontrol) << "the page runs its own check";
    EXPECT_FALSE(FKart->Goruluyor());
    EXPECT_TRUE(FSayfalar.Ana.last().contains(u"window.nuvraWebGuncellemeKontrol()"_s));

    FSayfalar.AnaSayfa = false;
    FSunum->MenudenKontrol([&] { return kontrol = true; });
    EXPECT_TRUE(kontrol);
    EXPECT_TRUE(FKart->SpinnerDonuyor());
    FSunum->MenudenKontrol([] { return false; }); // no bridge
    EXPECT_EQ(FKart->KontrolMetni(), u"Güncelleme kontrolü başlatılamadı. Lütfen tekrar deneyin."_s);
}

TEST_F(GuncellemeSunumuTest, ProgressStatusesAndErrorsReachCardToastsAndPages) {
    FKart->GuncellemeModu(u"1.2.49"_s, u"1.3.0"_s, u"https://127.0.0.1/x"_s, {});
    FKart->GuncelleTiklandi();
    FSunum->Durum(TIndirmeDurumu::Indiriliyor, u"1.3.0"_s);
    EXPECT_EQ(Toast().Tur(), TToastType::ttLoading);
    EXPECT_TRUE(Toast().SpinnerDonuyor());
    // One call feeds both the card and the pages with the same percentage and text. The typeof
    // guard lets a page without that function ignore the script.
    FSunum->Ilerleme(40, u"Indiriliyor 4 / 10 MB"_s);
    EXPECT_EQ(FKart->YuzdeMetni(), u"%40"_s);
    EXPECT_EQ(FKart->DurumMetni(), u"Indiriliyor 4 / 10 MB"_s);
    ASSERT_FALSE(FSayfalar.Hepsi.isEmpty());
    EXPECT_EQ(
        FSayfalar.Hepsi.last(),
        u"if(typeof window.apkProgressGuncelle===\"function\") window.apkProgressGuncelle(40, 'Indiriliyor 4 / 10 MB');"_s);

    // Hata changes the card and the pages, while the error toast is checked after the separate
    // Durum call.
    FSunum->Hata(u"Indirme yarim kaldi"_s);
    EXPECT_FALSE(FKart->IndirmeAktif());
    EXPECT_EQ(FKart->DurumMetni(), u"Indirme yarim kaldi"_s);
    EXPECT_TRUE(FKart->GuncelleGorunur());
    EXPECT_TRUE(FSayfalar.Hepsi.last().contains(u"apk-progress modal kapatildi (hata)"_s));
    FSunum->Durum(TIndirmeDurumu::Hata, {});
    EXPECT_EQ(Toast().Mesaj(), u"❌ Güncelleme hatası!"_s);

    // Retries on the same card, using the button that the error made visible again.
    FKart->GuncelleTiklandi();
    // Reaching 100 already ends the active download on the card, before the Kuruldu status
    // arrives.
    FSunum->Ilerleme(100, u"Indirme tamamlandi"_s);
    EXPECT_FALSE(FKart->IndirmeAktif());
    EXPECT_EQ(FKart->YuzdeMetni(), u"%100"_s);
    EXPECT_EQ(FKart->DurumMetni(), u"Indirme tamamlandi"_s);
    FSunum->Durum(TIndirmeDurumu::Kuruldu, u"1.3.0"_s);
    EXPECT_EQ(Toast().Mesaj(), u"🎉 Güncelleme tamamlandı! v1.3.0 yüklendi"_s);
    // Moves the virtual clock far enough for the card to hide itself, with no real waiting.
    FSaat->Ilerlet(4000);
    EXPECT_FALSE(FKart->Goruluyor());
}

TEST_F(GuncellemeSunumuTest, AQueuedCardAfterThePresenterIsGoneDoesNothing) {
    FSunum->GuncellemeVar({u"https://127.0.0.1/q"_s, u"1.3.0"_s, u"1.2.49"_s, {}, false, false});
    // Destroys the presenter while its card is still queued and its question still open; both
    // callbacks outlive it and must do nothing, even when the answer is Yes.
    FSunum.reset();
    FSaat->KuyruguCalistir();
    EXPECT_FALSE(FKart->Goruluyor());
    FDiyalog.Kapat(true);
    EXPECT_TRUE(FGuncelleyici.Indirmeler.isEmpty());
}

} // namespace
} // namespace nuvra::test
