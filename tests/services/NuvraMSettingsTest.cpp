// Per-account settings in the account's folder: what is written is read back, every value has its
// default, a damaged file is kept aside, and a write that dies before its rename leaves the old file.

#include "fixtures/DoluDisk.h"
#include "fixtures/GeciciLog.h"
#include "platform/DosyaYazici.h"
#include "services/uNuvraMSettings.h"

#include <QDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

// The folder name is derived from this: the leading '@' goes, '.' becomes "_" and ':' becomes
// "___", which gives ali_veli___sunucu. The fixture's paths are written out by hand, so a new name
// here needs new paths there.
const QString kKullanici = u"@ali.veli:sunucu"_s;

// Gives each test its own temporary root and log. Log lines add up during a test, so a check for
// one line means once since the test began, not since the last step.
class NuvraMSettings : public ::testing::Test {
protected:
    QString Kok() const { return FLog.Klasor().Yol(u"hesaplar"_s); }
    QString Dosya() const { return Kok() + u"/ali_veli___sunucu/settings.json"_s; }
    // Has to be called before the settings object is built, because the constructor already loads
    // the file.
    void DosyaYaz(const QByteArray& AIcerik) const {
        FLog.Klasor().Yaz(u"hesaplar/ali_veli___sunucu/settings.json"_s, AIcerik);
    }
    QStringList Satirlar(const QString& AIceren) const { return FLog.Satirlar().filter(AIceren); }
    // Returns bare file names, so callers put the folder in front before opening or removing one.
    QStringList AyriDosyalar() const {
        return QDir(Kok() + u"/ali_veli___sunucu"_s).entryList({u"settings.json.bozuk-*"_s}, QDir::Files);
    }

    TGeciciLog FLog;
};

TEST_F(NuvraMSettings, ANewAccountGetsEveryDefaultWrittenCompactWithAByteOrderMark) {
    // Construction alone creates the file; no save is called before it is read below.
    TNuvraMSettings a(kKullanici, Kok());
    ASSERT_TRUE(a.IsAccountSet());
    EXPECT_EQ(a.SettingsPath(), Dosya());
    const QByteArray dosya = DosyaOku(Dosya());
    ASSERT_TRUE(dosya.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the byte order mark. The rest is compared as text, which fixes the
    // order of the keys and the absence of spaces as well as the values.
    EXPECT_EQ(
        dosya.mid(3),
        R"({"theme":{"mode":"auto","customColors":{}},"notifications":{"level":"all","sound":true,)"
        R"("vibration":true,"showPreview":true},"display":{"density":"normal","fontSize":18,"showAvatars":)"
        R"(true,"showTimestamps":true,"compactMode":false},"security":{"level":"medium","autoLogout":false,)"
        R"("autoLogoutMinutes":30,"requireAuth":false},"messaging":{"sendOnEnter":true,"markAsRead":true,)"
        R"("showTyping":true,"typingTimeout":3000},"localization":{"language":"auto","timeFormat":"24",)"
        R"("dateFormat":"dd.mm.yyyy"},"advanced":{"enableLogging":true,"logLevel":"info","cacheSize":100,)"
        R"("syncTimeout":30000}})");
    EXPECT_EQ(a.Theme(), TNuvraMTheme::qzAuto);
    EXPECT_EQ(a.NotificationLevel(), TNotificationLevel::nlAll);
    EXPECT_EQ(a.DisplayDensity(), TDisplayDensity::ddNormal);
    EXPECT_EQ(a.SecurityLevel(), TSecurityLevel::slMedium);
    EXPECT_EQ(a.Language(), u"auto"_s);
    // No colour of this name is stored, so the getter falls back to 0xFF000000.
    EXPECT_EQ(a.GetThemeColor(u"arkaplan"_s), 0xFF000000u);
    EXPECT_EQ(Satirlar(u"📁 Hesap ayarları bulunamadı, varsayılanlar oluşturuluyor..."_s).size(), 1);
}

TEST_F(NuvraMSettings, WhatIsWrittenIsReadBackByTheNextInstanceAndCustomKeysStay) {
    {
        // The inner block ends the first instance before the second one opens the file; its
        // destructor has to have saved by then.
        TNuvraMSettings a(kKullanici, Kok());
        a.SetTheme(TNuvraMTheme::qzDark);
        a.SetNotificationLevel(TNotificationLevel::nlMentionsOnly);
        a.SetDisplayDensity(TDisplayDensity::ddCompact);
        a.SetSecurityLevel(TSecurityLevel::slHigh);
        a.SetFontSize(22);
        a.SetCompactMode(true);
        a.SetSoundEnabled(false);
        a.SetTypingTimeout(1500);
        a.SetLanguage(u"tr"_s);
        a.SetDateFormat(u"yyyy-mm-dd"_s);
        a.SetCustomThemeColor(u"vurgu"_s, 0xFFE91E63u);
        a.SetCustomSetting(u"eklenti"_s, Json{{"acik", true}});
        // Setting a key to nullopt leaves nothing to read back, unlike a stored JSON null.
        a.SetCustomSetting(u"yok"_s, std::nullopt);
        ASSERT_TRUE(a.SaveSettings());
        a.SetSyncTimeout(5000); // saved by the destructor
    }
    TNuvraMSettings b(kKullanici, Kok());
    EXPECT_EQ(b.Theme(), TNuvraMTheme::qzDark);
    EXPECT_EQ(b.NotificationLevel(), TNotificationLevel::nlMentionsOnly);
    EXPECT_EQ(b.DisplayDensity(), TDisplayDensity::ddCompact);
    EXPECT_EQ(b.SecurityLevel(), TSecurityLevel::slHigh);
    EXPECT_EQ(b.FontSize(), 22);
    EXPECT_TRUE(b.CompactMode());
    EXPECT_FALSE(b.SoundEnabled());
    EXPECT_EQ(b.TypingTimeout(), 1500);
    EXPECT_EQ(b.Language(), u"tr"_s);
    EXPECT_EQ(b.DateFormat(), u"yyyy-mm-dd"_s);
    EXPECT_EQ(b.GetThemeColor(u"vurgu"_s), 0xFFE91E63u);
    EXPECT_EQ(b.GetCustomSetting(u"eklenti"_s), Json({{"acik", true}}));
    EXPECT_FALSE(b.GetCustomSetting(u"yok"_s));
    // This value was set after the explicit save, so it can only have reached the file through the
    // destructor.
    EXPECT_EQ(b.SyncTimeout(), 5000);
    EXPECT_TRUE(DosyaOku(Dosya()).contains(R"("mode":"qzdark")")); // the lower-cased name

    // Resetting brings the groups back and keeps the custom key.
    b.ResetToDefaults();
    EXPECT_EQ(b.FontSize(), 18);
    // Custom colours live inside the theme group and go with it, while a custom setting is a key
    // of its own and stays.
    EXPECT_EQ(b.GetThemeColor(u"vurgu"_s), 0xFF000000u);
    EXPECT_TRUE(b.GetCustomSetting(u"eklenti"_s));
}

TEST_F(NuvraMSettings, ReadersFallBackToTheDefaultForMissingKeysAndWrongTypes) {
    // One wrong value per reader: a text for a number, null and 0 for a bool, an unknown name, an
    // empty text, a fraction and a number that is too large.
    DosyaYaz(R"({"theme":{"mode":"QZLIGHT"},"display":{"density":"compact","fontSize":"buyuk"},)"
             R"("security":{"level":0.0},"notifications":{"level":"hepsi","sound":null,"vibration":0},)"
             R"("localization":{"language":""},"advanced":{"cacheSize":250.9,"syncTimeout":1e12}})");
    TNuvraMSettings a(kKullanici, Kok());
    EXPECT_EQ(a.Theme(), TNuvraMTheme::qzLight);              // names compared without case
    EXPECT_EQ(a.GetThemeColor(u"x"_s), 0xFF000000u);          // the group has no customColors
    EXPECT_EQ(a.DisplayDensity(), TDisplayDensity::ddNormal); // a text is not parsed
    EXPECT_EQ(a.SecurityLevel(), TSecurityLevel::slBasic);    // the number 0
    EXPECT_EQ(a.FontSize(), 18);
    EXPECT_EQ(a.NotificationLevel(), TNotificationLevel::nlAll);
    EXPECT_TRUE(a.SoundEnabled());
    // The file has the number 0 here. It isn't taken as false; a value of the wrong type gives the
    // default, true.
    EXPECT_TRUE(a.VibrationEnabled());
    EXPECT_EQ(a.Language(), u"auto"_s);
    // The fraction is cut off, not rounded: 250.9 gives 250.
    EXPECT_EQ(a.CacheSize(), 250);
    // 1e12 is far above 2147483647, the largest 32-bit int, so the default is used instead of a
    // wrapped or clipped number.
    EXPECT_EQ(a.SyncTimeout(), 30000);
    // A missing key inside a group stays missing; a missing group comes back whole.
    EXPECT_EQ(a.ShowAvatars(), true);
    // Looks at the document itself, because the getter returns the same true for a missing key and
    // for a stored default.
    const Json belge = Json::parse(a.GetSettingsAsJSON().toStdString());
    EXPECT_FALSE(belge["display"].contains("showAvatars"));
    EXPECT_EQ(belge["messaging"]["typingTimeout"], 3000);
    // A setter has to replace a value of the wrong type, and the next one has to create the
    // customColors object that this file lacks.
    a.SetDisplayDensity(TDisplayDensity::ddComfortable);
    a.SetCustomThemeColor(u"x"_s, 0x11223344u);
    EXPECT_EQ(a.DisplayDensity(), TDisplayDensity::ddComfortable);
    EXPECT_EQ(a.GetThemeColor(u"x"_s), 0x11223344u);
}

TEST_F(NuvraMSettings, ADamagedFileIsKeptAsideWithOneLineAndTheDefaultsTakeItsPlace) {
    // The first content is cut off and can't be parsed. The second is valid JSON but an array, so
    // it passes the parser and has to be caught by a separate check with its own message.
    const struct {
        QByteArray Icerik;
        QString Satir;
    } durumlar[] = {
        {"{\"theme\":{\"mode\":\"qzdark\"",
         u"[SETTINGS] ⚠️ Ayarlar JSON parse edilemedi -> bozuk dosya ayrildi: "_s},
        {"[1,2,3]",
         u"[SETTINGS] ❌ Ayarlar yükleme hatası: JSON bir nesne degil (array) -> bozuk dosya ayrildi: "_s},
    };
    for (const auto& d : durumlar) {
        // Clears what the previous round set aside, so that the count of one below belongs to this
        // round.
        for (const QString& eski : AyriDosyalar())
            QFile::remove(Kok() + u"/ali_veli___sunucu/"_s + eski);
        DosyaYaz(d.Icerik);
        TNuvraMSettings a(kKullanici, Kok());
        EXPECT_EQ(a.Theme(), TNuvraMTheme::qzAuto);
        const QStringList ayri = AyriDosyalar();
        ASSERT_EQ(ayri.size(), 1) << d.Icerik.toStdString();
        // The set-aside file holds the damaged bytes unchanged, so its content can still be
        // recovered by hand.
        EXPECT_EQ(DosyaOku(Kok() + u"/ali_veli___sunucu/"_s + ayri[0]), d.Icerik);
        EXPECT_EQ(Satirlar(d.Satir).size(), 1);
        // value(0) gives an empty string when no line matched, which fails the check instead of
        // reading past the end of the list.
        EXPECT_TRUE(Satirlar(d.Satir).value(0).endsWith(ayri[0]));
        EXPECT_TRUE(DosyaOku(Dosya()).contains(R"("fontSize":18)"));
    }
}

TEST_F(NuvraMSettings, AWriteCutOffBeforeItsRenameLeavesTheOldFile) {
    TNuvraMSettings a(kKullanici, Kok());
    a.SetFontSize(20);
    ASSERT_TRUE(a.SaveSettings());
    // The reference copy holds font size 20, while memory moves on to 30; a partly or wrongly
    // saved file would differ from it.
    const QByteArray eski = DosyaOku(Dosya());
    a.SetFontSize(30);
    {
        // The disk fills after a few bytes: the save fails and says so.
        TYazmaKotasi kota(10);
        // The quota object lives in this block, so later writes aren't limited by it.
        EXPECT_FALSE(a.SaveSettings());
    }
    EXPECT_EQ(DosyaOku(Dosya()), eski);
    EXPECT_EQ(Satirlar(u"❌ Ayarlar kaydetme hatası: "_s).size(), 1);
    // The process dies in the middle of the write: the file is still the old one, whole.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The block runs in a forked child, which inherits the object with font size 30 and the same
    // folder. The replaced write call exists in the child alone, and the parent can inspect the
    // file afterwards.
    EXPECT_EXIT(
        {
            platform::DosyaYazmaCagrilariAyarla({[](int AFd, const void* AVeri, size_t ABoy) -> ssize_t {
                                                     (void)::write(AFd, AVeri, ABoy / 2);
                                                     ::raise(SIGKILL);
                                                     // Not reached, since SIGKILL can't be caught; it
                                                     // satisfies the return type. The kill also keeps
                                                     // destructors from running, so nothing tidies up or
                                                     // saves again.
                                                     return -1;
                                                 },
                                                 {}});
            a.SaveSettings();
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(DosyaOku(Dosya()), eski);
    TNuvraMSettings b(kKullanici, Kok());
    EXPECT_EQ(b.FontSize(), 20);
}

TEST_F(NuvraMSettings, AnotherAccountSavesThePreviousOneFirstTheSameOneDoesNot) {
    TNuvraMSettings a(kKullanici, Kok());
    a.SetFontSize(25);
    // Choosing the current account again discards the unsaved 25 and returns to the 18 that
    // construction wrote to the file.
    a.ChangeAccount(kKullanici);
    EXPECT_EQ(a.FontSize(), 18); // reloaded from the file, nothing saved in between
    a.SetFontSize(26);
    // A different account saves first, so 26 is in the old file although SaveSettings wasn't
    // called.
    a.ChangeAccount(u"@veli:sunucu"_s);
    EXPECT_EQ(Satirlar(u"💾 Önceki hesap ayarları kaydediliyor: @ali.veli:sunucu"_s).size(), 1);
    EXPECT_TRUE(DosyaOku(Dosya()).contains(R"("fontSize":26)"));
    EXPECT_TRUE(QFileInfo::exists(Kok() + u"/veli___sunucu/settings.json"_s));

    // A name of blanks counts as no account. Saving and loading then return false, and the JSON is
    // an empty object.
    a.ChangeAccount(u"  "_s);
    EXPECT_FALSE(a.IsAccountSet());
    EXPECT_EQ(a.GetSettingsAsJSON(), u"{}"_s);
    EXPECT_FALSE(a.SaveSettings());
    EXPECT_FALSE(a.LoadSettings());
    EXPECT_EQ(Satirlar(u"⚠️ Hesap ayarlanmamış, ayarlar kaydedilemiyor"_s).size(), 1);
    // With one argument the constructor takes the root folder, not an account. The getters still
    // work and return their defaults.
    TNuvraMSettings hesapsiz(Kok());
    EXPECT_FALSE(hesapsiz.IsAccountSet());
    EXPECT_EQ(hesapsiz.FontSize(), 18);
}

} // namespace
} // namespace nuvra::test
