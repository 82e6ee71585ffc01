#pragma once
// The program's self-update: fetch and read the update manifest (bounded), compare versions, download the
// new program (HTTPS only, streamed to a temporary file with its size bounded and its SHA-256 computed on
// the way, its Ed25519 signature checked when the settings name a key, else its SHA-256 required), stage it
// beside the running program, check that it is a program of this machine reporting the manifest's version,
// and hand over to nuvram_update.sh, which waits for this process to end, swaps the programs (keeping a
// backup), waits for the new copy to report that it started and rolls back when it does not.
//
// The updater is an object of its own. Whoever shows updates to the user (the update card, toasts, page
// scripts) subscribes to the notifiers below or installs a view (IGuncellemeGorunumu); the updater itself
// touches no widget and no web view.
//
// Thread rules: CheckForUpdates, DownloadAndInstall, the setters and the view run on the main thread. The
// check body and the download run on workers started through the time seam (platform/Zaman.h); waits
// between attempts run on the seam too, so tests drive them on virtual time. Every notifier and every view
// call reaches the main thread: OnProgress and the view's progress queued, OnStatusChange, OnError and the
// other view calls synchronously (a worker waits for them). Destroying the updater on the main thread while
// a worker runs is safe: the worker's results are dropped and a running download is aborted.

#include "services/HttpDosyaIndirme.h"
#include "services/HttpIstemci.h"
#include "update/IGuncellemeDurumu.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace nuvra {

enum class TUpdatePlatform { upWindows, upLinux, upAndroid, upIOS, upMacOS };

// Numbered 0 to 7 in this order (the log shows the number).
enum class TUpdateStatus {
    usChecking,
    usAvailable,
    usNotAvailable,
    usDownloading,
    usDownloaded,
    usInstalling,
    usInstalled,
    usError
};

struct TUpdateInfo {
    QString CurrentVersion;
    QString LatestVersion;
    bool IsUpdateAvailable = false;
    QString DownloadURL;
    QString ReleaseNotes;
    std::int64_t FileSize = 0; // announced by the manifest; 0 when absent
    TUpdatePlatform Platform = TUpdatePlatform::upLinux;
    QDateTime UpdateDate; // UTC: the manifest's release date, else the time of parsing
    bool IsCritical = false;
    bool IsForced = false;
    // Lower-case hex SHA-256 of the download; empty when the manifest gives none.
    QString Sha256;
    // Base64 Ed25519 signature over the download's bytes ("signature"); empty when the manifest gives none.
    QString Signature;
};

// The manifest key of a platform: "windows", "linux", "android", "ios", "macos".
QString UpdatePlatformKey(TUpdatePlatform APlatform);

// Reads one manifest body (the object named after APlatform when it is an object, else the top level).
// nullopt when the manifest is rejected (the log says why). Only CurrentVersion and IsUpdateAvailable are
// left for the caller. Pure; any thread.
std::optional<TUpdateInfo> ParseUpdateInfoFromJSON(const QByteArray& ABody, TUpdatePlatform APlatform,
                                                   const QDateTime& AParseTime);

// Negative, 0, positive as version A is older than, equal to or newer than version B (parts split at ".",
// missing or non-numeric parts count as 0). Pure.
int CompareVersions(const QString& A, const QString& B);
inline bool IsNewerVersion(const QString& ACurrent, const QString& ALatest) {
    return CompareVersions(ACurrent, ALatest) < 0;
}

// What a check ended with, for the prompts. A background check hands over only gsMevcut.
enum class TGuncellemeSonucuTuru {
    gsZatenSuruyor, // already checking (the running check was started less than 90 s ago)
    gsUlasilamadi,  // unreachable: three attempts without an HTTP answer
    gsHttpHatasi,   // the last attempt's HTTP status was not 200 (HttpKodu)
    gsIslenemedi,   // the manifest could not be read
    gsIstisna,      // anything else went wrong (Mesaj)
    gsGuncel,       // up to date (Bilgi.CurrentVersion)
    gsMevcut        // update available (Bilgi: URL, both versions, notes, the two flags)
};

struct TGuncellemeSonucu {
    TGuncellemeSonucuTuru Tur = TGuncellemeSonucuTuru::gsIstisna;
    // A check the user asked for; a background check hands over gsMevcut, and gsGuncel only for the
    // pages' version (no toast, no card).
    bool Manuel = false;
    int HttpKodu = 0;
    QString Mesaj;
    TUpdateInfo Bilgi;
};

// What the user sees of an update (the card, the toasts, the page scripts); installed by the window.
// Main thread; a call that throws is logged and ignored.
class IGuncellemeGorunumu {
public:
    virtual ~IGuncellemeGorunumu() = default;
    // Outcome of a check: every outcome of a manual check; of a background one gsMevcut and gsGuncel.
    virtual void GuncellemeSonucu(const TGuncellemeSonucu& ASonuc) = 0;
    // Every DoProgress, also without an OnProgress subscriber (the pages' own progress widgets).
    virtual void GuncellemeIlerlemesi(int AProgress, const QString& AStatus) = 0;
    // Every DoStatusChange (the status toasts).
    virtual void GuncellemeDurumu(TUpdateStatus AStatus, const TUpdateInfo& AInfo) = 0;
    // Every DoError.
    virtual void GuncellemeHatasi(const QString& AErrorMsg) = 0;
};

using TOnProgress = std::function<void(int AProgress, const QString& AStatus)>;
using TOnStatusChange = std::function<void(TUpdateStatus AStatus, const TUpdateInfo& AInfo)>;
using TOnError = std::function<void(const QString& AErrorMsg)>;

// Everything the updater takes from its surroundings; the defaults are the running program's.
struct TGuncelleyiciAyarlari {
    // The manifest's URL: the main web origin + "/x/xkavrel_kavrelltd/web/indir/linux/latest/
    // update_manifest.json" (empty: from the built-in settings).
    QString ManifestUrl;
    // Download folder (empty: the application's cache folder + "updates").
    QString DownloadPath;
    // The running program's file (empty: the program's own) and process id (0: this process).
    QString ProgramYolu;
    long Pid = 0;
    // The HTTP client's settings; the updater forces HTTPS only, its time-outs, redirects and user agent.
    THttpAyarlari Http;
    // The one blocking GET of the manifest (worker thread); empty: the updater's HTTP client.
    std::function<THttpSonuc(const QString& AUrl, const THttpIlerleme& AIlerleme)> Getir;
    // The download into a file (worker thread); empty: DosyaIndir (services/HttpDosyaIndirme.h).
    std::function<TDosyaIndirmeCevabi(const TDosyaIndirmeIstegi& AIstek)> Indir;
    // Base64 Ed25519 public key of the updates (empty: the built-in setting guncelleme_imza_anahtari).
    QString ImzaAnahtari;
    // Starts the installer script (worker thread): true when it runs. Empty: a detached
    // /bin/sh <script> <arguments...>, paths as arguments.
    std::function<bool(const QString& AScript, const QStringList& AArgumanlar)> BetikBaslat;
    // Ends the process after a started install (worker thread). Empty: at once, exit code 0.
    std::function<void()> Cikis;
};

class TNuvraMAutoUpdate final : public IGuncellemeDurumu {
public:
    explicit TNuvraMAutoUpdate(TGuncelleyiciAyarlari AAyarlar = {});
    ~TNuvraMAutoUpdate() override;
    TNuvraMAutoUpdate(const TNuvraMAutoUpdate&) = delete;
    TNuvraMAutoUpdate& operator=(const TNuvraMAutoUpdate&) = delete;

    // Part of the check (main thread).
    bool CheckForUpdates(bool AManualCheck);
    bool ShouldCheckForUpdates() const;
    void StartBackgroundCheck(int AIntervalMinutes);
    void StopBackgroundCheck();
    static QString GetCurrentVersion();
    QString CurrentVersion() const override { return GetCurrentVersion(); }

    // Download and install.
    QString GetUpdateFileName() const; // "NuvraM_<version>_linux", the version cleaned
    QString GetDownloadDirectory() const;
    // Starts download and installation on a worker; true when started. Main thread.
    bool DownloadAndInstall(const QString& AOverrideURL) override;
    bool DownloadAndInstall() { return DownloadAndInstall(QString()); }
    // "Bu kurulum paket yöneticisiyle güncellenir" when the program folder holds the package marker
    // (base/UygulamaKimligi.h) or is not writable by this user; empty otherwise. Any thread.
    QString KurulumKilidi() const override;
    // Blocking; worker thread. InstallUpdate does not return when the install started (the process ends).
    bool DownloadUpdate(const QString& AURL);
    bool InstallUpdate();
    bool InstallLinuxUpdate(const QString& AFileName);

    // Properties.
    TUpdatePlatform CurrentPlatform() const { return FCurrentPlatform; }
    TUpdateInfo UpdateInfo() const; // a copy, any thread
    bool IsChecking() const { return FIsChecking; }
    bool IsDownloading() const override;
    bool BackgroundCheckEnabled() const { return FBackgroundCheckEnabled; }
    void SetBackgroundCheckEnabled(bool A) { FBackgroundCheckEnabled = A; }
    int CheckInterval() const { return FCheckInterval; }
    void SetCheckInterval(int AMinutes) { FCheckInterval = AMinutes; }
    // Tick of the seam when a manifest was last read successfully; 0 = never.
    std::uint64_t LastCheckTime() const { return FLastCheckTime; }
    const QString& ManifestUrl() const { return FManifestUrl; }
    // The file the last download wrote (for InstallUpdate); empty before one.
    QString IndirilenDosya() const;
    // Where the installer script goes and logs: the download folder's "nuvram_update.sh" and
    // "nuvram_update.log".
    QString BetikYolu() const;
    QString BetikLogYolu() const;

    void SetOnProgress(TOnProgress A) { FOnProgress = std::move(A); }
    void SetOnStatusChange(TOnStatusChange A) { FOnStatusChange = std::move(A); }
    void SetOnError(TOnError A) { FOnError = std::move(A); }
    // nullptr for none. The view must outlive the updater or be uninstalled first.
    void SetGorunum(IGuncellemeGorunumu* AGorunum) { FGorunum = AGorunum; }

private:
    // What the workers share with the updater; it outlives the updater while a worker holds it, and its
    // owner pointer is cleared (under the lock) when the updater goes, so late results are dropped.
    struct TOrtak;
    void KontrolDenemesi(std::uint64_t ANesil, int ADeneme, bool AManualCheck);
    void KontrolBitti(std::uint64_t ANesil, bool AManualCheck, const THttpSonuc& ASonuc,
                      const std::optional<TUpdateInfo>& ABilgi);
    void KontrolBasarisiz(const TGuncellemeSonucu& ASonuc);
    void SonucGoster(const TGuncellemeSonucu& ASonuc);
    static bool IndirmeGovdesi(const std::shared_ptr<TOrtak>& AOrtak, const QString& AURL);
    static bool KurulumGovdesi(const std::shared_ptr<TOrtak>& AOrtak);
    static bool Sahnele(const std::shared_ptr<TOrtak>& AOrtak, const QString& AFileName, QString& ANeden);

    // The notifiers: from any thread, their effects on the main thread.
    static void DoProgress(const std::shared_ptr<TOrtak>& AOrtak, int AProgress, const QString& AStatus);
    static void DoStatusChange(const std::shared_ptr<TOrtak>& AOrtak, TUpdateStatus AStatus);
    static void DoError(const std::shared_ptr<TOrtak>& AOrtak, const QString& AErrorMsg);

    std::shared_ptr<TOrtak> FOrtak; // the HTTP client, the download state, the update information
    TUpdatePlatform FCurrentPlatform = TUpdatePlatform::upLinux;
    bool FIsChecking = false;
    std::uint64_t FCheckStartTime = 0; // tick of the seam; 0 = not set
    std::uint64_t FKontrolNesli = 0;   // the running check; an older check's results are dropped
    bool FBackgroundCheckEnabled = true;
    int FCheckInterval = 60;
    std::uint64_t FLastCheckTime = 0;
    TOnProgress FOnProgress;
    TOnStatusChange FOnStatusChange;
    TOnError FOnError;
    IGuncellemeGorunumu* FGorunum = nullptr;
    QString FManifestUrl;
};

// The process-wide updater, for the menu and the card: installed by its owner (the main window), nullptr
// when there is none. Installing one also connects the bridge's update check (bridge/GuncelleyiciErisimi.h)
// to it; nullptr disconnects it. Main thread.
TNuvraMAutoUpdate* Guncelleyici();
void GuncelleyiciAyarla(TNuvraMAutoUpdate* AGuncelleyici);
// Makes an updater and installs it as the process-wide one (its destructor uninstalls it). Main thread.
std::unique_ptr<TNuvraMAutoUpdate> GuncelleyiciKur(TGuncelleyiciAyarlari AAyarlar = {});

} // namespace nuvra
