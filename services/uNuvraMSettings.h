#pragma once
// The preferences of one messaging account (theme, notifications, display, security, messaging,
// localization, advanced) as a JSON document in "settings.json" of the account's folder (the accounts root
// + TUserIdHelper::MatrixUserIdToSafePath of the user id), with a default for every value.
//
// Readers and writers work on the document in memory and never throw; only SaveSettings (and ChangeAccount
// and the destructor, which call it) touch the file. The file is written whole through the one file writer
// (temporary file, sync, rename), so a crash leaves the old file or the new one, never half of either. A
// damaged file (no JSON, or JSON that is no object) is renamed aside ("settings.json.bozuk-<time>") before
// the defaults are saved in its place, so what the user had is never overwritten.
//
// Thread rules: main thread only; no locking.

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace nuvra {

enum class TNuvraMTheme { qzAuto, qzLight, qzDark };
enum class TNotificationLevel { nlAll, nlMentionsOnly, nlOff };
enum class TDisplayDensity { ddCompact, ddNormal, ddComfortable };
enum class TSecurityLevel { slBasic, slMedium, slHigh };

class TNuvraMSettings {
public:
    // AHesaplarKlasoru: the accounts root; empty means the application folders' "hesaplar".
    explicit TNuvraMSettings(const QString& AHesaplarKlasoru = {});
    TNuvraMSettings(const QString& AMatrixUserID, const QString& AHesaplarKlasoru);
    // Saves when an account is set.
    ~TNuvraMSettings();
    TNuvraMSettings(const TNuvraMSettings&) = delete;
    TNuvraMSettings& operator=(const TNuvraMSettings&) = delete;

    // Saves the previous account (when another), then loads the new one's file or makes its defaults. An
    // empty id leaves no account and an empty document.
    void ChangeAccount(const QString& AMatrixUserID);
    QString GetCurrentUserID() const { return FCurrentUserID; }
    bool IsAccountSet() const { return !FCurrentUserID.isEmpty() && !FSettingsPath.isEmpty(); }
    QString SettingsPath() const { return FSettingsPath; }

    bool LoadSettings();
    bool SaveSettings();
    // The seven groups back to their defaults; custom top-level keys stay.
    void ResetToDefaults();

    TNuvraMTheme Theme() const;
    void SetTheme(TNuvraMTheme A);
    TNotificationLevel NotificationLevel() const;
    void SetNotificationLevel(TNotificationLevel A);
    bool SoundEnabled() const;
    void SetSoundEnabled(bool A);
    bool VibrationEnabled() const;
    void SetVibrationEnabled(bool A);
    bool ShowPreview() const;
    void SetShowPreview(bool A);
    TDisplayDensity DisplayDensity() const;
    void SetDisplayDensity(TDisplayDensity A);
    int FontSize() const;
    void SetFontSize(int A);
    bool ShowAvatars() const;
    void SetShowAvatars(bool A);
    bool ShowTimestamps() const;
    void SetShowTimestamps(bool A);
    bool CompactMode() const;
    void SetCompactMode(bool A);
    TSecurityLevel SecurityLevel() const;
    void SetSecurityLevel(TSecurityLevel A);
    bool AutoLogout() const;
    void SetAutoLogout(bool A);
    int AutoLogoutMinutes() const;
    void SetAutoLogoutMinutes(int A);
    bool RequireAuth() const;
    void SetRequireAuth(bool A);
    bool SendOnEnter() const;
    void SetSendOnEnter(bool A);
    bool MarkAsRead() const;
    void SetMarkAsRead(bool A);
    bool ShowTyping() const;
    void SetShowTyping(bool A);
    int TypingTimeout() const;
    void SetTypingTimeout(int A);
    QString Language() const;
    void SetLanguage(const QString& A);
    QString TimeFormat() const;
    void SetTimeFormat(const QString& A);
    QString DateFormat() const;
    void SetDateFormat(const QString& A);
    bool EnableLogging() const;
    void SetEnableLogging(bool A);
    QString LogLevel() const;
    void SetLogLevel(const QString& A);
    int CacheSize() const;
    void SetCacheSize(int A);
    int SyncTimeout() const;
    void SetSyncTimeout(int A);

    // The number under AElementName in theme.customColors; opaque black when missing or no number.
    std::uint32_t GetThemeColor(const QString& AElementName) const;
    void SetCustomThemeColor(const QString& AElementName, std::uint32_t AColor);
    // A top-level value (custom settings); nullopt when missing. Setting nullopt changes nothing.
    std::optional<nlohmann::ordered_json> GetCustomSetting(const QString& AKey) const;
    void SetCustomSetting(const QString& AKey, const std::optional<nlohmann::ordered_json>& AValue);
    // The document as compact JSON ("{}" when there is none).
    QString GetSettingsAsJSON() const;

private:
    bool Bool(const char* AGrup, const char* AAnahtar, bool AVarsayilan) const;
    int Sayi(const char* AGrup, const char* AAnahtar, int AVarsayilan) const;
    QString Metin(const char* AGrup, const char* AAnahtar, const char* AVarsayilan) const;
    void Yaz(const char* AGrup, const char* AAnahtar, nlohmann::ordered_json ADeger);
    // Renames a damaged settings file aside; false (logged) when it stays where it is.
    bool BozukDosyayiAyir(const QString& ANeden);

    QString FHesaplarKlasoru;
    QString FCurrentUserID;
    QString FSettingsPath;
    nlohmann::ordered_json FSettingsData = nlohmann::ordered_json::object();
    // A damaged file that could not be renamed aside: it is not overwritten.
    bool FBozukDosyaYerinde = false;
};

// The process-wide instance, without an account until a caller chooses one.
TNuvraMSettings& NuvraMSettings();

} // namespace nuvra
