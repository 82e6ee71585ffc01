// The prompts' texts and page scripts: the outcome table of a manual check, the toasts of a found update
// and of the download statuses, both dialog texts, and the scripts run in a real script engine with a
// status text that holds quotes, backslashes and line breaks.

#include "update/GuncellemeMetinleri.h"

#include "bridge/GuncellemeBetigi.h"
#include "fixtures/QtUygulamasi.h"

#include <QJSEngine>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

TEST(GuncellemeMetinleri, EveryOutcomeOfAManualCheckHasItsToastAndCardText) {
    struct TDurum {
        TKontrolSonucu Sonuc;
        QString Ayrinti;
        // An empty value means that the outcome shows no toast and has its card text alone.
        std::optional<TToastType> Toast;
        QString ToastMetni;
        bool Guncel;
        QString Kart;
    };
    // The meaning of Ayrinti depends on the outcome: the HTTP status, the exception's text or the
    // current version. For HttpHatasi, "503" must appear in both the toast and the card, while for
    // Istisna "disk dolu" becomes the second line of the card. Lines are separated by \r\n.
    const TDurum durumlar[] = {
        {TKontrolSonucu::ZatenSuruyor,
         {},
         std::nullopt,
         {},
         false,
         u"Güncelleme kontrolü zaten sürüyor.\r\nLütfen birkaç saniye sonra tekrar dene."_s},
        {TKontrolSonucu::Ulasilamadi,
         {},
         TToastType::ttWarning,
         u"⚠️ Güncelleme sunucusuna ulaşılamadı"_s,
         false,
         u"Güncelleme sunucusuna ulaşılamadı.\r\nİnternet bağlantını kontrol edip tekrar dene."_s},
        {TKontrolSonucu::HttpHatasi, u"503"_s, TToastType::ttWarning,
         u"⚠️ Sunucu yanıt vermedi (HTTP 503)"_s, false,
         u"Güncelleme sunucusuna bağlanılamadı (HTTP 503).\r\nİnternet bağlantını kontrol edip tekrar dene."_s},
        {TKontrolSonucu::Islenemedi,
         {},
         TToastType::ttWarning,
         u"⚠️ Güncelleme bilgileri işlenemedi"_s,
         false,
         u"Güncelleme kontrolü başarısız.\r\nSunucu yanıtı işlenemedi. Lütfen tekrar dene."_s},
        {TKontrolSonucu::Istisna,
         u"disk dolu"_s,
         std::nullopt,
         {},
         false,
         u"Güncelleme kontrol edilemedi.\r\ndisk dolu"_s},
        {TKontrolSonucu::Guncel, u"1.2.49"_s, TToastType::ttInfo, u"✅ NuvraM güncel: v1.2.49"_s, true,
         u"✓ Nuvra güncel sürümde.\r\nMevcut sürüm: v1.2.49\r\nDaha yeni sürüm bulunmadı."_s},
    };
    for (const TDurum& d : durumlar) {
        // The trace shows the outcome as its number, which identifies the failing row.
        SCOPED_TRACE(static_cast<int>(d.Sonuc));
        const TSonucGorunumu g = KontrolSonucuGorunumu(d.Sonuc, d.Ayrinti);
        EXPECT_EQ(g.Toast, d.Toast);
        EXPECT_EQ(g.ToastMetni, d.ToastMetni);
        EXPECT_EQ(g.Guncel, d.Guncel);
        EXPECT_EQ(g.KartMetni, d.Kart);
    }
}

TEST(GuncellemeMetinleri, FoundUpdateToastsAndDialogTexts) {
    // Starts with empty notes and both flags off. The steps below change this one offer and build
    // on each other, so their order matters.
    TGuncellemeTeklifi t{u"https://x/NuvraM_1.3.0_linux"_s, u"1.3.0"_s, u"1.2.49"_s, {}, false, false};
    EXPECT_EQ(TeklifToastu(t).Tur, TToastType::ttInfo);
    EXPECT_EQ(TeklifToastu(t).Metin, u"🆕 Yeni sürüm mevcut: v1.3.0"_s);
    t.IsForced = true;
    // Being forced changes the kind of toast as well as its text, from information to a warning.
    EXPECT_EQ(TeklifToastu(t).Tur, TToastType::ttWarning);
    EXPECT_EQ(TeklifToastu(t).Metin, u"🚨 Zorunlu güncelleme: v1.3.0"_s);
    EXPECT_EQ(ZorunluDiyalogMetni(t),
              u"🚨 ZORUNLU GÜNCELLEME\r\n\r\nYeni sürüm: v1.3.0\r\nMevcut sürüm: v1.2.49\r\n\r\n"
              u"Uygulama güncellenmeden kullanılamaz.\r\nLütfen \"Güncelle\" butonuna basın."_s);
    t.IsCritical = true; // critical wins over forced
    EXPECT_EQ(TeklifToastu(t).Metin, u"⚠️ Kritik güncelleme: v1.3.0"_s);
    // The expected part runs from the current version to the start of the closing text, so it also
    // fixes the blank lines around the inserted critical warning.
    EXPECT_TRUE(ZorunluDiyalogMetni(t).contains(
        u"Mevcut sürüm: v1.2.49\r\n\r\n⚠️ Bu güncelleme KRİTİK güvenlik düzeltmeleri içermektedir!\r\n\r\nUygulama"_s));

    // Both flags are still set here, yet the optional dialog mentions neither. With empty notes it
    // has no section for changes either.
    EXPECT_EQ(SecmeliDiyalogMetni(t),
              u"🆕 Yeni Güncelleme Mevcut!\r\n\r\nYeni sürüm: v1.3.0\r\nMevcut sürüm: v1.2.49\r\n\r\n"
              u"Şimdi güncellemek ister misiniz?"_s);
    // With notes, the section goes between the versions and the question. Only the end of the text
    // is compared, since the start was checked above.
    t.Notlar = u"Hızlı açılış"_s;
    EXPECT_TRUE(SecmeliDiyalogMetni(t).endsWith(
        u"\r\n\r\nDeğişiklikler:\r\nHızlı açılış\r\n\r\nŞimdi güncellemek ister misiniz?"_s));
    EXPECT_EQ(ErtelemeToastu().Metin, u"📝 Güncelleme menüden yapılabilir"_s);

    // The version is passed for every status, but only the toast for Kuruldu shows it.
    const std::tuple<TIndirmeDurumu, TToastType, QString> durumlar[] = {
        {TIndirmeDurumu::Indiriliyor, TToastType::ttLoading, u"⬇️ Güncelleme indiriliyor..."_s},
        {TIndirmeDurumu::Indirildi, TToastType::ttSuccess, u"✅ Güncelleme indirildi!"_s},
        {TIndirmeDurumu::Kuruluyor, TToastType::ttLoading, u"📦 Güncelleme kuruluyor..."_s},
        {TIndirmeDurumu::Kuruldu, TToastType::ttSuccess, u"🎉 Güncelleme tamamlandı! v1.3.0 yüklendi"_s},
        {TIndirmeDurumu::Hata, TToastType::ttError, u"❌ Güncelleme hatası!"_s},
    };
    for (const auto& [durum, tur, metin] : durumlar) {
        EXPECT_EQ(DurumToastu(durum, u"1.3.0"_s).Tur, tur);
        EXPECT_EQ(DurumToastu(durum, u"1.3.0"_s).Metin, metin);
    }
}

// Runs a page script against a window whose update functions record their arguments.
class SayfaBetigi : public ::testing::Test {
protected:
    // Defines the stubs afresh on each call, so the records and the removal counter start empty
    // for every script. Making window the global object lets Json() read what a script stores on
    // it. A script that throws gives an error value, which the callers check with isError().
    QJSValue Calistir(const QString& AKod) {
        FMotor.evaluate(uR"(
            var window = this; var kayit = [];
            window.apkProgressGuncelle = function(p, t) { kayit.push([p, t]); };
            window.qzGuncellemeProgress = function(p, t) { kayit.push([p, t]); };
            window.apkGuncelleModalAc = function(u, y, m) { kayit.push([u, y, m]); };
            var saklanan = {}; var localStorage = { setItem: function(k, v) { saklanan[k] = v; } };
            var silinen = 0; var document = { getElementById: function(id) {
                return id === "apk-guncelle-overlay" ? { remove: function() { silinen++; } } : null; } };
            var console = { log: function() {} };
        )"_s);
        return FMotor.evaluate(AKod);
    }
    // Takes an expression, not a statement, and returns its value as JSON text, so nested arrays
    // compare as one string. Quotes and backslashes inside strings therefore appear escaped in the
    // expected texts.
    QString Json(const QString& AIfade) {
        return FMotor.evaluate(u"JSON.stringify("_s + AIfade + u")"_s).toString();
    }
    // Members are initialised in the order of declaration, so this must stay above FMotor. The
    // comma expression calls Hazirla() and then yields true.
    bool FUygulama = (QtUygulamasi::Hazirla(), true); // the engine needs the application object
    QJSEngine FMotor;
};

TEST_F(SayfaBetigi, ProgressTextsReachThePagesWhole) {
    // Holds the characters that can break a script literal: an apostrophe, a backslash and a line
    // break.
    const QString zor = u"Ali'nin \\ dosyası\r\nbitti"_s;
    for (const QString& kod : {ApkProgressBetigi(42, zor), GuncellemeProgressBetigi(42, zor)}) {
        const QJSValue s = Calistir(kod);
        ASSERT_FALSE(s.isError()) << s.toString().toStdString() << "\n" << kod.toStdString();
        // The CR and the LF each become a space, hence the two spaces before "bitti". The doubled
        // backslash is JSON's way of writing the single one in the text.
        EXPECT_EQ(Json(u"kayit"_s), uR"([[42,"Ali'nin \\ dosyası  bitti"]])"_s) << kod.toStdString();
    }
    // The apostrophe in the URL and the backslash in the version must arrive unchanged. Left
    // unescaped in the script, \49 would be read as an escape sequence.
    const QJSValue s = Calistir(WebModalBetigi(u"https://x/a'b"_s, u"1.3.0"_s, u"1.2\\49"_s));
    ASSERT_FALSE(s.isError()) << s.toString().toStdString();
    EXPECT_EQ(Json(u"kayit"_s), uR"([["https://x/a'b","1.3.0","1.2\\49"]])"_s);
}

TEST_F(SayfaBetigi, CurrentVersionAndErrorScripts) {
    ASSERT_FALSE(Calistir(GuncelSurumBetigi(u"1.2.49\"x"_s)).isError());
    // One script has three effects: it sets the version on the window, stores it under
    // nuvra_apk_surum and removes the open overlay once. The double quote in the version must
    // survive in both places.
    EXPECT_EQ(Json(u"[window.qzApkSurum, saklanan.nuvra_apk_surum, silinen]"_s),
              uR"(["1.2.49\"x","1.2.49\"x",1])"_s);
    ASSERT_FALSE(Calistir(HataOverlayBetigi()).isError());
    // The counter was reset by the second Calistir(), so this 1 comes from the error script alone.
    EXPECT_EQ(Json(u"silinen"_s), u"1"_s);
}

} // namespace
} // namespace nuvra::test
