/*
 * Keeps one account's preferences as an ordered JSON document in memory and moves it between that
 * document and the account's settings.json. ChangeAccount drives the life cycle: it saves the
 * account being left, works out the new path, then loads the file or builds and saves defaults.
 * Typed getters go through Deger, which tolerates missing or wrongly typed values, so each getter
 * falls back to its own default. Typed setters go through Yaz and change memory only, so a change
 * reaches the disk at the next SaveSettings, whether called directly, by ChangeAccount or by the
 * destructor. A damaged file that cannot be renamed aside sets a flag that makes SaveSettings
 * refuse to write.
 */
#include "services/uNuvraMSettings.h"

#include "app/uMatrix_Sabit.h"
#include "app/uMatrixLogger.h"
#include "base/Utf8.h"
#include "platform/DosyaYazici.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <array>
#include <cmath>
#include <limits>

namespace nuvra {

namespace {

using Json = nlohmann::ordered_json;

const QString kEtiket = QStringLiteral("[SETTINGS] ");
// EksikGruplariEkle creates these groups and ResetToDefaults erases them, so a top-level key
// outside this list survives a reset. A new group needs an entry here and a branch in
// VarsayilanGrup.
constexpr std::array<const char*, 7> kGruplar{"theme",     "notifications", "display", "security",
                                              "messaging", "localization",  "advanced"};

// Builds the members of a whole group when the document lacks it. The same defaults stand again as
// the fallback arguments of the getters, which apply when a group exists but one member is
// missing, so a changed default has to be changed in both places.
Json VarsayilanGrup(std::string_view AGrup) {
    if (AGrup == "theme")
        return {{"mode", "auto"}, {"customColors", Json::object()}};
    if (AGrup == "notifications")
        return {{"level", "all"}, {"sound", true}, {"vibration", true}, {"showPreview", true}};
    if (AGrup == "display")
        return {{"density", "normal"},
                {"fontSize", 18},
                {"showAvatars", true},
                {"showTimestamps", true},
                {"compactMode", false}};
    if (AGrup == "security")
        return {
            {"level", "medium"}, {"autoLogout", false}, {"autoLogoutMinutes", 30}, {"requireAuth", false}};
    if (AGrup == "messaging")
        return {{"sendOnEnter", true}, {"markAsRead", true}, {"showTyping", true}, {"typingTimeout", 3000}};
    if (AGrup == "localization")
        return {{"language", "auto"}, {"timeFormat", "24"}, {"dateFormat", "dd.mm.yyyy"}};
    // No name test here: "advanced" lands on this line, and so would any name without a branch
    // above.
    return {{"enableLogging", true}, {"logLevel", "info"}, {"cacheSize", 100}, {"syncTimeout", 30000}};
}

// Fills in whole groups only. A document with "display" holding nothing but fontSize stays like
// that, and the getters supply the rest. A group key holding a wrong type is kept too; Deger
// treats it as missing and Yaz replaces it with an object on the next write.
void EksikGruplariEkle(Json& ABelge) {
    for (const char* grup : kGruplar)
        if (!ABelge.contains(grup))
            ABelge[grup] = VarsayilanGrup(grup);
}

// The one lookup behind the typed getters: null when the document or the group is no object, or
// when the key is absent. The pointer leads into the document itself, so use it before anything
// changes the document; ordered_json keeps members in a vector, and an insertion or erasure can
// move them.
const Json* Deger(const Json& ABelge, const char* AGrup, const char* AAnahtar) {
    if (!ABelge.is_object())
        return nullptr;
    const auto g = ABelge.find(AGrup);
    if (g == ABelge.end() || !g->is_object())
        return nullptr;
    const auto d = g->find(AAnahtar);
    return d == g->end() ? nullptr : &*d;
}

// Bytes of the file as text: UTF-8 (a byte-order mark dropped), or the system's code page when they are no
// valid UTF-8.
std::string DosyaMetni(QByteArray AVeri) {
    if (AVeri.startsWith("\xEF\xBB\xBF"))
        AVeri.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError means something only after
    // this line. The decoded text itself is not used; valid bytes are returned as they came.
    const QString metin = utf8(AVeri);
    if (!utf8.hasError())
        return AVeri.toStdString();
    // Re-encoded as UTF-8 because the JSON parser expects UTF-8, whatever the system's code page
    // is.
    return Utf8(QString::fromLocal8Bit(AVeri));
}

// Uses the enum's ordinal as the index, so each name table must list its names in the order of the
// enumerators. Theme and NotificationLevel rely on the same order when they turn a found index
// back into the enum.
template <typename E> QString AdKucuk(E ADeger, const std::array<const char*, 3>& AAdlar) {
    return QString::fromLatin1(AAdlar[std::size_t(ADeger)]);
}

constexpr std::array<const char*, 3> kTemaAdlari{"qzauto", "qzlight", "qzdark"};
constexpr std::array<const char*, 3> kBildirimAdlari{"nlall", "nlmentionsonly", "nloff"};

} // namespace

// Leaves the object without an account: LoadSettings and SaveSettings return false until
// ChangeAccount gives it one, while getters already answer with their defaults.
TNuvraMSettings::TNuvraMSettings(const QString& AHesaplarKlasoru) : FHesaplarKlasoru(AHesaplarKlasoru) {}

// The accounts root is set first because ChangeAccount builds the file path from it, and it may
// already read or create the file during construction.
TNuvraMSettings::TNuvraMSettings(const QString& AMatrixUserID, const QString& AHesaplarKlasoru)
    : FHesaplarKlasoru(AHesaplarKlasoru) {
    ChangeAccount(AMatrixUserID);
}

TNuvraMSettings::~TNuvraMSettings() {
    if (!IsAccountSet())
        return;
    // An exception leaving a destructor ends the program. SaveSettings handles errors of the
    // writing itself, but its first log calls stand outside its own try block, so everything is
    // caught here again.
    try {
        TMatrixLogger::Info(kEtiket + QStringLiteral("🔍 TNuvraMSettings.Destroy -> Ayarlar kaydediliyor..."));
        SaveSettings();
    } catch (const std::exception& e) {
        TMatrixLogger::Error(kEtiket + QStringLiteral("❌ Ayarlar kaydedilemedi: %s"), {Utf8Metin(e.what())});
    } catch (...) {
    }
}

void TNuvraMSettings::ChangeAccount(const QString& AMatrixUserID) {
    TMatrixLogger::Info(kEtiket +
                        QStringLiteral("🔄 TNuvraMSettings.ChangeAccount -> Hesap değiştiriliyor: ") +
                        AMatrixUserID);
    // Trimming serves the test alone; a non-empty id is stored and turned into a path exactly as
    // given.
    if (AMatrixUserID.trimmed().isEmpty()) {
        TMatrixLogger::Warning(kEtiket + QStringLiteral("⚠️ Boş MatrixUserID, ayarlar temizleniyor"));
        FCurrentUserID.clear();
        FSettingsPath.clear();
        FSettingsData = Json::object();
        FBozukDosyaYerinde = false;
        return;
    }
    // Has to come before the id and path change, because SaveSettings writes the current document
    // to the current FSettingsPath. Done later, it would put the old account's values into the new
    // account's file.
    if (IsAccountSet() && FCurrentUserID != AMatrixUserID) {
        TMatrixLogger::Info(kEtiket + QStringLiteral("💾 Önceki hesap ayarları kaydediliyor: ") +
                            FCurrentUserID);
        SaveSettings();
    }
    FCurrentUserID = AMatrixUserID;
    TMatrixLogger::Warning(kEtiket + QStringLiteral("⚠️ uMatrix_Sabit aktif hesabı güncellenmemiş!"));
    const QString kok = FHesaplarKlasoru.isEmpty() ? UygulamaKlasorleri().HesaplarKlasoru : FHesaplarKlasoru;
    FSettingsPath = QDir(QDir(kok).filePath(TUserIdHelper::MatrixUserIdToSafePath(AMatrixUserID)))
                        .filePath(QStringLiteral("settings.json"));
    TMatrixLogger::Info(kEtiket + QStringLiteral("📁 Yeni ayarlar dosyası: ") + FSettingsPath);
    // Emptied before loading because LoadSettings leaves the document alone when the file does not
    // exist, and ResetToDefaults keeps custom top-level keys. Without this, the previous account's
    // custom settings would end up in the new account's file.
    FSettingsData = Json::object();
    // The flag speaks of the previous path's file. This method is the only place that clears it,
    // so a blocked file stays blocked until an account is chosen again.
    FBozukDosyaYerinde = false;
    // False covers a first use as well as a damaged file. If the damaged file was renamed aside,
    // the save below creates a fresh one; if it is still in place, the defaults live in memory
    // only, because SaveSettings refuses.
    if (!LoadSettings()) {
        TMatrixLogger::Info(kEtiket +
                            QStringLiteral("📁 Hesap ayarları bulunamadı, varsayılanlar oluşturuluyor..."));
        ResetToDefaults();
        SaveSettings();
    }
    TMatrixLogger::Info(kEtiket + QStringLiteral("✅ Hesap ayarları yüklendi: "));
}

bool TNuvraMSettings::BozukDosyayiAyir(const QString& ANeden) {
    // The time goes down to milliseconds so that repeated damage gives separate names.
    // QFile::rename does not replace an existing target, so an earlier set-aside copy is never
    // lost; a name clash counts as a failed rename.
    const QString ayri = FSettingsPath + QStringLiteral(".bozuk-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_zzz"));
    if (QFile::rename(FSettingsPath, ayri)) {
        TMatrixLogger::Warning(kEtiket + ANeden + QStringLiteral(" -> bozuk dosya ayrildi: ") + ayri);
        return true;
    }
    // From here SaveSettings returns false before it touches the file, which keeps the damaged
    // content for the user.
    FBozukDosyaYerinde = true;
    TMatrixLogger::Warning(kEtiket + ANeden +
                           QStringLiteral(" -> bozuk dosya ayrilamadi, uzerine yazilmayacak: ") +
                           FSettingsPath);
    return false;
}

// True only when a JSON object was read and its missing groups were added. Without an account or a
// file the document stays as it was; damaged content or an exception leaves it empty, and the
// caller must then build defaults, as ChangeAccount does.
bool TNuvraMSettings::LoadSettings() {
    TMatrixLogger::Info(kEtiket + QStringLiteral("🔍 TNuvraMSettings.LoadSettings -> Ayarlar yükleniyor..."));
    if (!IsAccountSet()) {
        TMatrixLogger::Warning(kEtiket +
                               QStringLiteral("⚠️ Hesap ayarlanmamış, ayarlar yüklenemiyor"));
        return false;
    }
    try {
        QFile f(FSettingsPath);
        if (!QFileInfo(FSettingsPath).isFile()) {
            TMatrixLogger::Info(kEtiket + QStringLiteral("ℹ️ Hesap ayarları dosyası mevcut değil: ") +
                                FSettingsPath);
            return false;
        }
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(Utf8(FSettingsPath + QStringLiteral(": okunamadi: ") + f.errorString()));
        const std::string metin = DosyaMetni(f.readAll());
        // Closed before the content is judged, because BozukDosyayiAyir may rename this file and
        // Windows refuses that while it is open.
        f.close();
        // With exceptions switched off, bad input gives a discarded value instead of a throw, so
        // damaged text takes the set-aside path and not the handlers below. An empty file counts
        // as damaged as well.
        Json belge = Json::parse(metin, nullptr, false);
        if (belge.is_discarded()) {
            FSettingsData = Json::object();
            BozukDosyayiAyir(QStringLiteral("⚠️ Ayarlar JSON parse edilemedi"));
            return false;
        }
        // Valid JSON can still be an array or a bare number, such as [1,2] or 5, which cannot hold
        // groups; it is set aside like unparsable text.
        if (!belge.is_object()) {
            FSettingsData = Json::object();
            BozukDosyayiAyir(QStringLiteral("❌ Ayarlar yükleme hatası: JSON bir nesne degil (") +
                             QString::fromLatin1(belge.type_name()) + QStringLiteral(")"));
            return false;
        }
        FSettingsData = std::move(belge);
        EksikGruplariEkle(FSettingsData);
        TMatrixLogger::Info(kEtiket + QStringLiteral("✅ Hesap ayarları başarıyla yüklendi: ") +
                            FCurrentUserID);
        return true;
    } catch (const std::exception& e) {
        TMatrixLogger::Error(kEtiket + QStringLiteral("❌ Ayarlar yükleme hatası: %s"), {Utf8Metin(e.what())});
    } catch (...) {
        TMatrixLogger::Error(kEtiket + QStringLiteral("❌ Ayarlar yükleme hatası: bilinmeyen hata"), {});
    }
    // Reached only after an exception; the document is emptied so that no half-finished load
    // remains.
    FSettingsData = Json::object();
    return false;
}

// Writes the whole document and returns true only when the file writer reports success. No
// account, a blocked damaged file, a failed write or an exception all give false, and the document
// in memory stays unchanged.
bool TNuvraMSettings::SaveSettings() {
    TMatrixLogger::Info(kEtiket +
                        QStringLiteral("🔍 TNuvraMSettings.SaveSettings -> Ayarlar kaydediliyor..."));
    if (!IsAccountSet()) {
        TMatrixLogger::Warning(kEtiket +
                               QStringLiteral("⚠️ Hesap ayarlanmamış, ayarlar kaydedilemiyor"));
        return false;
    }
    try {
        if (FBozukDosyaYerinde) {
            TMatrixLogger::Error(
                kEtiket + QStringLiteral("❌ Ayarlar kaydetme hatası: %s"),
                {FSettingsPath + QStringLiteral(": bozuk dosya ayrilamadi, uzerine yazilmiyor")});
            return false;
        }
        // A first save for an account finds no folder yet. The result of mkpath only decides the
        // log line; whether the save worked is judged by the write further down.
        const QString klasor = QFileInfo(FSettingsPath).absolutePath();
        if (!QFileInfo(klasor).isDir() && QDir().mkpath(klasor))
            TMatrixLogger::Info(kEtiket + QStringLiteral("📁 Hesap klasörü oluşturuldu: ") + klasor);
        TMatrixLogger::Info(kEtiket + QStringLiteral("SaveSettings path=") + FSettingsPath +
                            QStringLiteral(" fontSize=") + QString::number(FontSize()));
        // dump throws when a string in the document is not valid UTF-8; the handler below then
        // logs it, and the file is not touched because nothing has been written yet.
        const std::string metin = FSettingsData.dump();
        // The byte-order mark put in front here is the one DosyaMetni drops on loading.
        const platform::TDosyaYazmaSonucu sonuc =
            platform::DosyaYaz(FSettingsPath, QByteArray("\xEF\xBB\xBF") + QByteArray::fromStdString(metin));
        if (!sonuc) {
            TMatrixLogger::Error(kEtiket + QStringLiteral("❌ Ayarlar kaydetme hatası: %s"), {sonuc.Hata});
            return false;
        }
        TMatrixLogger::Info(kEtiket + QStringLiteral("Hesap ayarlari kaydedildi: ") + FCurrentUserID);
        return true;
    } catch (const std::exception& e) {
        TMatrixLogger::Error(kEtiket + QStringLiteral("❌ Ayarlar kaydetme hatası: %s"),
                             {Utf8Metin(e.what())});
    } catch (...) {
    }
    return false;
}

void TNuvraMSettings::ResetToDefaults() {
    TMatrixLogger::Info(
        kEtiket + QStringLiteral("🔍 TNuvraMSettings.ResetToDefaults -> Varsayılan ayarlar oluşturuluyor..."));
    if (!FSettingsData.is_object())
        FSettingsData = Json::object();
    // Erased first because EksikGruplariEkle skips groups that exist. The new groups are appended,
    // so custom keys that were kept now come before them in the file.
    for (const char* grup : kGruplar)
        FSettingsData.erase(grup);
    EksikGruplariEkle(FSettingsData);
    TMatrixLogger::Info(kEtiket + QStringLiteral("✅ Varsayılan ayarlar oluşturuldu"));
}

bool TNuvraMSettings::Bool(const char* AGrup, const char* AAnahtar, bool AVarsayilan) const {
    const Json* d = Deger(FSettingsData, AGrup, AAnahtar);
    // No conversion between types: 1 or "true" in the file gives the default, not true.
    return d && d->is_boolean() ? d->get<bool>() : AVarsayilan;
}

int TNuvraMSettings::Sayi(const char* AGrup, const char* AAnahtar, int AVarsayilan) const {
    const Json* d = Deger(FSettingsData, AGrup, AAnahtar);
    if (!d || !d->is_number())
        return AVarsayilan;
    const double v = d->get<double>();
    // Checked as a double before narrowing, since converting an out-of-range double to int is
    // undefined. For example, 3000000000 gives the default rather than a wrapped number.
    if (!std::isfinite(v) || v < double(std::numeric_limits<int>::min()) ||
        v > double(std::numeric_limits<int>::max()))
        return AVarsayilan;
    // Fractions are cut towards zero: 18.9 reads as 18 and -2.7 as -2.
    return d->is_number_float() ? static_cast<int>(std::trunc(v)) : d->get<int>();
}

// A null counts as missing. Other non-string values come back as their JSON text, so a timeFormat
// stored as the number 24 still reads as "24".
QString TNuvraMSettings::Metin(const char* AGrup, const char* AAnahtar, const char* AVarsayilan) const {
    const Json* d = Deger(FSettingsData, AGrup, AAnahtar);
    if (!d || d->is_null())
        return QString::fromUtf8(AVarsayilan);
    if (d->is_string())
        return Utf8Metin(d->get_ref<const std::string&>());
    return Utf8Metin(d->dump());
}

// Replaces a document or group of the wrong type with an object, then sets the value, in memory
// only. Exceptions are swallowed to keep the promise that setters do not throw, so a caller gets
// no sign of a failed write.
void TNuvraMSettings::Yaz(const char* AGrup, const char* AAnahtar, Json ADeger) {
    try {
        if (!FSettingsData.is_object())
            FSettingsData = Json::object();
        Json& grup = FSettingsData[AGrup];
        if (!grup.is_object())
            grup = Json::object();
        // Erasing first moves the key to the end of its group, since ordered_json keeps insertion
        // order; a plain assignment would keep its old place.
        grup.erase(AAnahtar);
        grup[AAnahtar] = std::move(ADeger);
    } catch (...) {
    }
}

// Compares in lower case, so "qzDark" and "qzdark" both match. The default document's "auto" is
// not in the table and reaches the final return, which gives qzAuto; unknown texts end there too.
TNuvraMTheme TNuvraMSettings::Theme() const {
    const QString ad = Metin("theme", "mode", "auto").toLower();
    for (std::size_t i = 0; i < kTemaAdlari.size(); ++i)
        if (ad == QLatin1String(kTemaAdlari[i]))
            return static_cast<TNuvraMTheme>(i);
    return TNuvraMTheme::qzAuto;
}

void TNuvraMSettings::SetTheme(TNuvraMTheme A) {
    const QString ad = AdKucuk(A, kTemaAdlari);
    Yaz("theme", "mode", Utf8(ad));
    TMatrixLogger::Info(kEtiket + QStringLiteral("Tema degistirildi: ") + ad);
}

// Works like Theme: the default document's "all" matches no table entry and becomes nlAll through
// the final return.
TNotificationLevel TNuvraMSettings::NotificationLevel() const {
    const QString ad = Metin("notifications", "level", "all").toLower();
    for (std::size_t i = 0; i < kBildirimAdlari.size(); ++i)
        if (ad == QLatin1String(kBildirimAdlari[i]))
            return static_cast<TNotificationLevel>(i);
    return TNotificationLevel::nlAll;
}

void TNuvraMSettings::SetNotificationLevel(TNotificationLevel A) {
    Yaz("notifications", "level", Utf8(AdKucuk(A, kBildirimAdlari)));
}

namespace {
// Stored as an ordinal; anything outside 0..2 (the defaults' texts included) reads as the middle value.
int UcluSira(int A) {
    return A < 0 || A > 2 ? 1 : A;
}
} // namespace

// The default document holds the text "normal", which Sayi does not accept as a number, so it
// returns 1, ddNormal. A stored 2 gives ddComfortable, while 7 or -1 falls back to 1.
TDisplayDensity TNuvraMSettings::DisplayDensity() const {
    return static_cast<TDisplayDensity>(UcluSira(Sayi("display", "density", 1)));
}
void TNuvraMSettings::SetDisplayDensity(TDisplayDensity A) {
    // The ordinal is what lands in the file, so reordering the enumerators would change the
    // meaning of files already saved.
    Yaz("display", "density", static_cast<int>(A));
}
// Same path as DisplayDensity: the default text "medium" yields 1, slMedium.
TSecurityLevel TNuvraMSettings::SecurityLevel() const {
    return static_cast<TSecurityLevel>(UcluSira(Sayi("security", "level", 1)));
}
void TNuvraMSettings::SetSecurityLevel(TSecurityLevel A) {
    Yaz("security", "level", static_cast<int>(A));
}

// Each of these macros defines a getter and its setter from one row, so both use the same group
// and key. The setter does no range check: SetFontSize(-5) is stored and read back as -5.
#define NUVRA_BOOL(Ad, Grup, Anahtar, Varsayilan)                                                            \
    bool TNuvraMSettings::Ad() const {                                                                       \
        return Bool(Grup, Anahtar, Varsayilan);                                                              \
    }                                                                                                        \
    void TNuvraMSettings::Set##Ad(bool A) {                                                                  \
        Yaz(Grup, Anahtar, A);                                                                               \
    }
#define NUVRA_SAYI(Ad, Grup, Anahtar, Varsayilan)                                                            \
    int TNuvraMSettings::Ad() const {                                                                        \
        return Sayi(Grup, Anahtar, Varsayilan);                                                              \
    }                                                                                                        \
    void TNuvraMSettings::Set##Ad(int A) {                                                                   \
        Yaz(Grup, Anahtar, A);                                                                               \
    }
#define NUVRA_METIN(Ad, Grup, Anahtar, Varsayilan)                                                           \
    QString TNuvraMSettings::Ad() const {                                                                    \
        return Metin(Grup, Anahtar, Varsayilan);                                                             \
    }                                                                                                        \
    void TNuvraMSettings::Set##Ad(const QString& A) {                                                        \
        Yaz(Grup, Anahtar, Utf8(A));                                                                         \
    }

// The last argument applies when the member is missing or of an unusable type; keep it equal to
// the value in VarsayilanGrup, or the result would depend on whether the group was created or only
// lacked the member.
NUVRA_BOOL(SoundEnabled, "notifications", "sound", true)
NUVRA_BOOL(VibrationEnabled, "notifications", "vibration", true)
NUVRA_BOOL(ShowPreview, "notifications", "showPreview", true)
NUVRA_SAYI(FontSize, "display", "fontSize", 18)
NUVRA_BOOL(ShowAvatars, "display", "showAvatars", true)
NUVRA_BOOL(ShowTimestamps, "display", "showTimestamps", true)
NUVRA_BOOL(CompactMode, "display", "compactMode", false)
NUVRA_BOOL(AutoLogout, "security", "autoLogout", false)
NUVRA_SAYI(AutoLogoutMinutes, "security", "autoLogoutMinutes", 30)
NUVRA_BOOL(RequireAuth, "security", "requireAuth", false)
NUVRA_BOOL(SendOnEnter, "messaging", "sendOnEnter", true)
NUVRA_BOOL(MarkAsRead, "messaging", "markAsRead", true)
NUVRA_BOOL(ShowTyping, "messaging", "showTyping", true)
NUVRA_SAYI(TypingTimeout, "messaging", "typingTimeout", 3000)
NUVRA_METIN(TimeFormat, "localization", "timeFormat", "24")
NUVRA_METIN(DateFormat, "localization", "dateFormat", "dd.mm.yyyy")
NUVRA_BOOL(EnableLogging, "advanced", "enableLogging", true)
NUVRA_METIN(LogLevel, "advanced", "logLevel", "info")
NUVRA_SAYI(CacheSize, "advanced", "cacheSize", 100)
NUVRA_SAYI(SyncTimeout, "advanced", "syncTimeout", 30000)

#undef NUVRA_BOOL
#undef NUVRA_SAYI
#undef NUVRA_METIN

QString TNuvraMSettings::Language() const {
    // A stored empty text is read as "auto", the same as a missing value.
    const QString dil = Metin("localization", "language", "auto");
    return dil.isEmpty() ? QStringLiteral("auto") : dil;
}

void TNuvraMSettings::SetLanguage(const QString& A) {
    TMatrixLogger::Info(kEtiket + QStringLiteral("SetLanguage cagriliyor: ") + A);
    try {
        // Yaz would create a document here; this setter leaves it alone and returns instead.
        if (!FSettingsData.is_object()) {
            TMatrixLogger::Info(kEtiket + QStringLiteral("FSettingsData nil - SetLanguage atlaniyor"));
            return;
        }
        Yaz("localization", "language", Utf8(A));
        TMatrixLogger::Info(kEtiket + QStringLiteral("Dil JSON'a yazildi: ") + A);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(kEtiket + QStringLiteral("SetLanguage hatasi: %s"), {Utf8Metin(e.what())});
    }
}

// Colours are stored as plain numbers and reduced to 32 bits. Both 4278190335 and the signed form
// -16776961 give 0xFF0000FF, so files that hold either form read alike.
std::uint32_t TNuvraMSettings::GetThemeColor(const QString& AElementName) const {
    constexpr std::uint32_t kSiyah = 0xFF000000u;
    const Json* renkler = Deger(FSettingsData, "theme", "customColors");
    if (!renkler || !renkler->is_object())
        return kSiyah;
    const auto r = renkler->find(Utf8(AElementName));
    if (r == renkler->end() || !r->is_number())
        return kSiyah;
    // Goes through a 64-bit signed integer because a value such as 4278190335.0 does not fit a
    // 32-bit signed one.
    if (r->is_number_float())
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(r->get<double>()));
    return r->is_number_unsigned() ? static_cast<std::uint32_t>(r->get<std::uint64_t>())
                                   : static_cast<std::uint32_t>(r->get<std::int64_t>());
}

void TNuvraMSettings::SetCustomThemeColor(const QString& AElementName, std::uint32_t AColor) {
    try {
        if (!FSettingsData.is_object())
            FSettingsData = Json::object();
        // Works from the outside in, and each reference is taken only after its parent is known to
        // be an object. Adding another member to a parent while holding a reference to its child
        // could leave that reference dangling, as the members live in a vector.
        Json& tema = FSettingsData["theme"];
        if (!tema.is_object())
            tema = Json::object();
        Json& renkler = tema["customColors"];
        if (!renkler.is_object())
            renkler = Json::object();
        const std::string ad = Utf8(AElementName);
        renkler.erase(ad);
        renkler[ad] = AColor;
    } catch (...) {
    }
}

// Looks at the same top level as the groups, so the key "display" returns that whole group. The
// caller gets a copy; changing it does not change the document.
std::optional<Json> TNuvraMSettings::GetCustomSetting(const QString& AKey) const {
    if (!FSettingsData.is_object())
        return std::nullopt;
    const auto d = FSettingsData.find(Utf8(AKey));
    if (d == FSettingsData.end())
        return std::nullopt;
    return *d;
}

// Replaces whatever stands under the key, a built-in group included, so custom keys must differ
// from the seven group names. An optional that holds a JSON null does get stored; only an empty
// optional is ignored.
void TNuvraMSettings::SetCustomSetting(const QString& AKey, const std::optional<Json>& AValue) {
    if (!AValue)
        return;
    try {
        if (!FSettingsData.is_object())
            FSettingsData = Json::object();
        const std::string ad = Utf8(AKey);
        FSettingsData.erase(ad);
        FSettingsData[ad] = *AValue;
    } catch (...) {
    }
}

QString TNuvraMSettings::GetSettingsAsJSON() const {
    if (FSettingsData.is_null())
        return QStringLiteral("{}");
    return Utf8Metin(FSettingsData.dump());
}

// Built on the first call and destroyed at program end. If an account is still set then, the
// destructor saves it, so the logger and the file writer must still be usable at that point.
TNuvraMSettings& NuvraMSettings() {
    static TNuvraMSettings ayarlar;
    return ayarlar;
}

} // namespace nuvra
