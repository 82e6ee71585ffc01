/*
 * Keeps the program up to date: it fetches a JSON manifest, compares versions, downloads the new
 * program, verifies it and hands the swap to a detached shell script before leaving the process.
 * CheckForUpdates starts a worker that may try several times, and KontrolBitti takes the result on
 * the main thread and stores it in FUpdateInfo. DownloadAndInstall later reads the digest,
 * signature, size and version from there, so a check has to come before a download. Workers never
 * hold the updater itself, but the shared TOrtak, which can outlive it; SahipAl gives the owner
 * back on the main thread while it still exists.
 */
#include "update/uNuvraMAutoUpdate.h"

#include "app/uMatrix_Sabit.h"
#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "base/HataKorumasi.h"
#include "base/Surum.h"
#include "base/UrlLogFormu.h"
#include "base/Utf8.h"
#include "base/UygulamaKimligi.h"
#include "bridge/GuncelleyiciErisimi.h"
#include "platform/DosyaYazici.h"
#include "platform/SurecSonu.h"
#include "platform/Zaman.h"
#include "update/GuncellemeBetikleri.h"
#include "update/GuncellemeDogrulama.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace nuvra {

namespace {

using TJson = nlohmann::ordered_json;

const QString kEtiket = QStringLiteral("[AUTO-UPDATE] ");
// A check still marked as running after this time no longer blocks a new one. Slow attempts can
// really last longer than that, so the overtaken check may still answer; its generation number
// then gets it ignored.
constexpr std::uint64_t kBayatKontrolMs = 90000;
constexpr std::uint32_t kIlkArkaPlanKontroluMs = 120000;
// One budget for both kinds of failure: an answer other than 200 and a failed connection each use
// up one attempt.
constexpr int kDenemeSayisi = 3;
// The shortest gap between two progress reports of a download. The last byte is reported
// regardless of it.
constexpr std::uint32_t kIlerlemeAraligiMs = 200;
// A manifest is a few hundred bytes; anything far beyond is not one.
constexpr std::int64_t kManifestSiniri = 256 * 1024;
// The most a download without an announced size may bring.
constexpr std::int64_t kIndirmeSiniri = std::int64_t{1} << 30;
// The download's share of the progress; the rest comes as the file passes its checks.
constexpr int kIndirmePayi = 90;
// Appended to the built-in main site when the settings name no manifest URL.
constexpr const char* kManifestYolu = "/x/xkavrel_kavrelltd/web/indir/linux/latest/update_manifest.json";

void Bilgi(const QString& A) {
    TMatrixLogger::Info(kEtiket + A);
}
void Uyari(const QString& A) {
    TMatrixLogger::Warning(kEtiket + A);
}
void Hata(const QString& A) {
    TMatrixLogger::Error(kEtiket + A);
}
void Ayrinti(const QString& A) {
    TMatrixLogger::Debug(kEtiket + A);
}

// Spelling of a flag in the log lines.
QString Evet(bool A) {
    return A ? QStringLiteral("True") : QStringLiteral("False");
}

// The value of a member as text: strings as they are, numbers as their literal; anything else nullopt.
std::optional<QString> MetinDegeri(const TJson& AObje, const char* AAd) {
    const auto it = AObje.find(AAd);
    if (it == AObje.end())
        return std::nullopt;
    if (it->is_string())
        return Utf8Metin(it->get_ref<const std::string&>());
    if (it->is_number())
        return Utf8Metin(it->dump());
    return std::nullopt;
}

// Stricter than MetinDegeri: a number is not accepted here, so an address, note, digest or
// signature has to be a JSON string.
std::optional<QString> DizgeDegeri(const TJson& AObje, const char* AAd) {
    const auto it = AObje.find(AAd);
    if (it == AObje.end() || !it->is_string())
        return std::nullopt;
    return Utf8Metin(it->get_ref<const std::string&>());
}

// Just a real JSON boolean counts. The string "true" or the number 1 gives nullopt, and the caller
// keeps its default.
std::optional<bool> MantikDegeri(const TJson& AObje, const char* AAd) {
    const auto it = AObje.find(AAd);
    if (it == AObje.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}

// The first of the keys whose value reads as AOku does.
template <typename F>
auto IlkDeger(const TJson& AObje, std::initializer_list<const char*> AAdlar, F AOku)
    -> decltype(AOku(AObje, "")) {
    // The order of the keys is their precedence. A key of the wrong type is passed over and the
    // next one is tried, but an empty string counts as found and ends the search.
    for (const char* ad : AAdlar)
        if (auto d = AOku(AObje, ad))
            return d;
    return std::nullopt;
}

// For the log: a string without its quotes, anything else as JSON text.
QString UyeMetni(const TJson& ADeger) {
    return ADeger.is_string() ? Utf8Metin(ADeger.get_ref<const std::string&>()) : Utf8Metin(ADeger.dump());
}

bool HttpsMi(const QString& AUrl) {
    return AUrl.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Keeps ASCII letters, digits, dot, hyphen and underscore and turns the rest into underscores, so
// "1.2/3" becomes "1.2_3" and a version text cannot add a folder to the file's path.
QString DosyaAdinaUygun(const QString& AMetin) {
    QString s = AMetin;
    for (QChar& c : s)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'_')
            c = u'_';
    return s;
}

std::uint64_t SimdiTick() {
    // 0 means "never" in the updater's time fields.
    return std::max<std::uint64_t>(platform::Zaman().Tick64(), 1);
}

} // namespace

// The key serves twice: as the name of the platform's object in the manifest and as the ending of
// the downloaded file's name. Changing one of these words changes both.
QString UpdatePlatformKey(TUpdatePlatform APlatform) {
    switch (APlatform) {
    case TUpdatePlatform::upWindows:
        return QStringLiteral("windows");
    case TUpdatePlatform::upLinux:
        return QStringLiteral("linux");
    case TUpdatePlatform::upAndroid:
        return QStringLiteral("android");
    case TUpdatePlatform::upIOS:
        return QStringLiteral("ios");
    case TUpdatePlatform::upMacOS:
        return QStringLiteral("macos");
    }
    return QStringLiteral("unknown");
}

// Compares part by part as numbers, not as text: "1.10" against "1.9" gives 1 because 10 > 9, and
// "1.2" against "1.2.0" gives 0 because the missing part counts as 0. The result is -1, 0 or 1.
int CompareVersions(const QString& A, const QString& B) {
    const QStringList a = A.split(QLatin1Char('.'));
    const QStringList b = B.split(QLatin1Char('.'));
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // A missing or non-numeric part counts as 0.
        const qlonglong x = i < a.size() ? a[i].trimmed().toLongLong() : 0;
        const qlonglong y = i < b.size() ? b[i].trimmed().toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::optional<TUpdateInfo> ParseUpdateInfoFromJSON(const QByteArray& ABody, TUpdatePlatform APlatform,
                                                   const QDateTime& AParseTime) {
    // Gives nullopt as soon as a field the update depends on is missing or unusable; optional
    // fields fall back to a default. It touches no updater state, so the check's worker can call
    // it. CurrentVersion and IsUpdateAvailable are left for KontrolBitti to fill.
    Bilgi(QStringLiteral("🔄 TNuvraMAutoUpdate.ParseUpdateInfoFromJSON called"));
    const QString metin = Utf8Metin(ABody);
    Bilgi(QStringLiteral("📋 JSON uzunlugu: ") + QString::number(metin.size()));
    Bilgi(QStringLiteral("📋 JSON: ") + metin.left(500));
    TJson kok;
    try {
        // The parser throws on malformed text, and an empty body is malformed too; both end in
        // nullopt.
        kok = TJson::parse(ABody.constData(), ABody.constData() + ABody.size());
    } catch (const std::exception& e) {
        Hata(QStringLiteral("❌ JSON parse hatası: ") + HataMetni(e));
        return std::nullopt;
    }
    // An array or a bare value is valid JSON but has no members to look up.
    if (!kok.is_object()) {
        Hata(QStringLiteral("❌ JSON parse failed - nil result"));
        return std::nullopt;
    }
    const QString anahtar = UpdatePlatformKey(APlatform);
    // The platform's object replaces the top level completely; the two are not merged. With a
    // "version" at the top and an empty "linux" object, the version counts as missing and the
    // manifest is refused.
    const auto platform = kok.find(Utf8(anahtar));
    const bool platformObjesi = platform != kok.end() && platform->is_object();
    if (!platformObjesi) {
        Uyari(QStringLiteral("⚠️ Platform objesi bulunamadı: ") + anahtar);
        Bilgi(QStringLiteral("📋 Top-level JSON kullanılıyor"));
    }
    const TJson& o = platformObjesi ? *platform : kok;
    for (auto it = o.begin(); it != o.end(); ++it)
        Ayrinti(QStringLiteral("  - ") + Utf8Metin(it.key()) + QStringLiteral(" = ") +
                UyeMetni(it.value()).left(100));

    TUpdateInfo bilgi;
    bilgi.Platform = APlatform;
    // A number is accepted as well, through its JSON literal: 1.5 reads as "1.5". A literal drops
    // trailing zeros, so a version such as 2.10 has to be written as a string.
    const std::optional<QString> surum = MetinDegeri(o, "version");
    if (!surum || surum->trimmed().isEmpty()) {
        Hata(QStringLiteral("❌ version alanı bulunamadı!"));
        return std::nullopt;
    }
    bilgi.LatestVersion = surum->trimmed();
    // The version goes on into a file name, the test of the new program and the script's
    // arguments, so its form is settled here. The log gets only the length of a refused text.
    if (!SurumMetniGecerli(bilgi.LatestVersion)) {
        Hata(QStringLiteral("❌ version gecersiz (yalniz rakam ve nokta): ") +
             QString::number(bilgi.LatestVersion.size()) + QStringLiteral(" karakter"));
        return std::nullopt;
    }
    const std::optional<QString> url =
        IlkDeger(o, {"download_url", "downloadUrl", "url", "download"}, DizgeDegeri);
    // Only an HTTPS download is accepted: anything else counts as no address at all.
    if (!url || url->trimmed().isEmpty() || !HttpsMi(url->trimmed())) {
        Hata(QStringLiteral("❌ download_url alanı bulunamadı veya boş!"));
        Hata(QStringLiteral("❌ Denenen alanlar: download_url, downloadUrl, url, download"));
        Hata(QStringLiteral("❌ Parse başarısız - URL boş!"));
        return std::nullopt;
    }
    bilgi.DownloadURL = url->trimmed();
    // Missing notes are no error; they become an empty text.
    bilgi.ReleaseNotes =
        IlkDeger(o, {"release_notes", "releaseNotes", "notes"}, DizgeDegeri).value_or(QString());
    // The size may be a number or a string of digits. Anything that is not a whole number above 0,
    // such as "12.5" or -3, becomes 0, which means unknown: the download then uses the general
    // limit and skips the size comparison.
    if (const auto boyut = IlkDeger(o, {"download_size", "file_size", "size"}, MetinDegeri)) {
        bool tamam = false;
        const qlonglong n = boyut->trimmed().toLongLong(&tamam);
        bilgi.FileSize = tamam && n > 0 ? n : 0;
    }
    // The time of parsing stands in when release_date is missing or cannot be read.
    bilgi.UpdateDate = AParseTime.toUTC();
    if (const auto tarih = DizgeDegeri(o, "release_date")) {
        // Tried with milliseconds first, then in the plain ISO form.
        QDateTime t = QDateTime::fromString(tarih->trimmed(), Qt::ISODateWithMs);
        if (!t.isValid())
            t = QDateTime::fromString(tarih->trimmed(), Qt::ISODate);
        if (t.isValid()) {
            // A time without an offset is UTC.
            if (t.timeSpec() == Qt::LocalTime)
                t.setTimeSpec(Qt::UTC);
            bilgi.UpdateDate = t.toUTC();
        }
    }
    bilgi.IsCritical = MantikDegeri(o, "is_critical").value_or(false);
    bilgi.IsForced = MantikDegeri(o, "is_forced_update").value_or(false);
    // The nested object has the last word, and its forced flag has another name than the one
    // above: is_forced_update true with update_info.is_forced false ends as not forced. A nested
    // flag that is missing or no boolean leaves the outer value alone.
    const auto ek = o.find("update_info");
    if (ek != o.end() && ek->is_object()) {
        if (const auto k = MantikDegeri(*ek, "is_critical"))
            bilgi.IsCritical = *k;
        if (const auto z = MantikDegeri(*ek, "is_forced"))
            bilgi.IsForced = *z;
    }
    if (o.contains("sha256")) {
        // A digest that cannot be checked is refused: it would silently turn the check off.
        static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
        const std::optional<QString> ozet = DizgeDegeri(o, "sha256");
        if (!ozet || !hex.match(ozet->trimmed()).hasMatch()) {
            Hata(QStringLiteral("❌ sha256 alanı gecersiz (64 hex karakter bekleniyor)"));
            return std::nullopt;
        }
        // Lower case because the download compares it as text with the output of toHex, which is
        // lower case.
        bilgi.Sha256 = ozet->trimmed().toLower();
    }
    // As with the digest, a signature that is present but unusable refuses the whole manifest
    // rather than counting as absent. Only its outer form is tested here; IndirmeGovdesi checks it
    // against the file.
    if (o.contains("signature")) {
        const std::optional<QString> imza = DizgeDegeri(o, "signature");
        if (!imza || imza->trimmed().isEmpty() || imza->size() > 200) {
            Hata(QStringLiteral("❌ signature alanı gecersiz (base64 Ed25519 imzasi bekleniyor)"));
            return std::nullopt;
        }
        bilgi.Signature = imza->trimmed();
    }
    Bilgi(QStringLiteral("✅ Parse completed:"));
    Bilgi(QStringLiteral("   Version: ") + bilgi.LatestVersion);
    Bilgi(QStringLiteral("   URL: ") + UrlLogFormu(bilgi.DownloadURL));
    Bilgi(QStringLiteral("   Critical: ") + Evet(bilgi.IsCritical));
    Bilgi(QStringLiteral("   Forced: ") + Evet(bilgi.IsForced));
    return bilgi;
}

// ---- Shared state ----

struct TNuvraMAutoUpdate::TOrtak {
    // Main thread: the updater while it lives.
    TNuvraMAutoUpdate* Sahip = nullptr;
    // Raised once, by the destructor, and not lowered again. It is atomic because the transfer
    // handlers read it on worker threads.
    std::atomic<bool> Kapandi{false};

    // Fixed after creation.
    TUpdatePlatform Platform = TUpdatePlatform::upLinux;
    QString DownloadPath;
    // The program file that an installation replaces. When it is empty, there is no installation
    // lock and the staging refuses to start.
    QString ProgramYolu;
    long Pid = 0;
    // When set, Getir and Indir take the place of the real manifest fetch and file download.
    std::function<THttpSonuc(const QString&, const THttpIlerleme&)> Getir;
    std::function<TDosyaIndirmeCevabi(const TDosyaIndirmeIstegi&)> Indir;
    // Decides how a download is verified: with a key the manifest must carry a signature, without
    // one it must carry a SHA-256.
    QString ImzaAnahtari;
    // When set, BetikBaslat starts the install script and Cikis ends the program in place of the
    // defaults.
    std::function<bool(const QString&, const QStringList&)> BetikBaslat;
    std::function<void()> Cikis;
    std::unique_ptr<THttpIstemci> HttpClient;
    THttpAyarlari IndirmeAyarlari; // the client's, with the download progress handler

    // Claimed by IndirmeGovdesi with an atomic exchange, so one download runs at a time.
    // IlerlemeBildir also reads it to tell a download from a manifest fetch.
    std::atomic<bool> FIsDownloading{false};
    // -1 stands for nothing reported yet, so even 0 percent differs from it.
    std::atomic<int> FSonProgressYuzde{-1};
    // 0 stands for no report yet; a real clock value of 0 is stored as 1.
    std::atomic<std::uint32_t> FSonProgressTick{0};

    std::mutex Kilit; // the two below
    TUpdateInfo FUpdateInfo;
    QString FIndirilenDosya;

    // A replacement fetch gets the client's progress handler too, so it can be stopped when the
    // updater goes.
    THttpSonuc Get(const QString& AUrl) const {
        return Getir ? Getir(AUrl, HttpClient->Ayarlar().Ilerleme) : HttpClient->Get(AUrl);
    }
    // Hands out a copy made under the lock. Workers read the offer through it while a check on the
    // main thread may be replacing it.
    TUpdateInfo Bilgi() {
        std::lock_guard kilit(Kilit);
        return FUpdateInfo;
    }
    QString Indirilen() {
        std::lock_guard kilit(Kilit);
        return FIndirilenDosya;
    }
    QString Klasor() const { return DownloadPath.isEmpty() ? QDir::tempPath() : DownloadPath; }
    // A package install or a folder this user cannot write: left to whoever installed it.
    QString KurulumKilidi() const {
        // Gives the text to show when this installation may not update itself, else an empty
        // string. DownloadAndInstall asks it before anything is fetched.
        if (ProgramYolu.isEmpty())
            return {};
        const QString klasor = QFileInfo(ProgramYolu).absolutePath();
        // A folder that is not there is no install at all: the staging refuses it later.
        if (!QFileInfo(klasor).isDir())
            return {};
        QString neden;
        // The marker file is looked for first and is enough by itself, even in a writable folder.
        // Write access to the folder matters because the staging creates the ".new" file beside
        // the program.
        if (QFileInfo::exists(QDir(klasor).filePath(QLatin1String(kPaketIsaretiDosyasi))))
            neden = QStringLiteral("paket isareti var");
        else if (::access(QFile::encodeName(klasor).constData(), W_OK) != 0)
            neden = QStringLiteral("program klasoru yazilamaz");
        if (neden.isEmpty())
            return {};
        // The namespace is needed: inside this struct, plain Bilgi names the member that returns
        // the offer, not the log function.
        nuvra::Bilgi(QStringLiteral("📋 Kendi kendine guncelleme yok (") + neden + QStringLiteral("): ") +
                     klasor);
        return QStringLiteral("Bu kurulum paket yöneticisiyle güncellenir");
    }
    QString BetikYolu() const { return QDir(Klasor()).filePath(QStringLiteral("nuvram_update.sh")); }
    QString BetikLogYolu() const { return QDir(Klasor()).filePath(QStringLiteral("nuvram_update.log")); }
    void IlerlemeBildir(std::int64_t AToplam, std::int64_t AAlinan, const std::shared_ptr<TOrtak>& ABen);
};

namespace {

// The owner on the main thread, nullptr once it is gone.
template <typename T> auto* SahipAl(const std::shared_ptr<T>& AOrtak) {
    // To be called on the main thread, where the owner also goes away, so the pointer stays valid
    // until the running callback returns. It must not be kept for later.
    return AOrtak->Kapandi ? nullptr : AOrtak->Sahip;
}

} // namespace

// ---- Creation ----

TNuvraMAutoUpdate::TNuvraMAutoUpdate(TGuncelleyiciAyarlari AAyarlar) : FOrtak(std::make_shared<TOrtak>()) {
    TOrtak& o = *FOrtak;
    o.Sahip = this;
    // The values below replace whatever the caller set in the same fields; a certificate file is
    // kept when one was given. With YalnizHttps and the redirect limit, the manifest and the
    // download follow the same connection rules.
    THttpAyarlari http = std::move(AAyarlar.Http);
    http.BaglantiZamanAsimiMs = 30000;
    http.YanitZamanAsimiMs = 60000;
    http.YonlendirmeSiniri = 5;
    http.KullaniciAjani = QStringLiteral("NuvraM/") + GetCurrentVersion();
    http.YalnizHttps = true;
    if (http.CaDosyasi.isEmpty())
        http.CaDosyasi = YerlesikAyarlar().CaDosyasi;
    // The client lives inside the shared state, so the handler may point at it; it aborts a transfer once
    // the updater is gone.
    TOrtak* ham = &o;
    // The handler is stored inside the shared state, so a shared_ptr in it would keep that state
    // alive forever. The weak one is locked just for a report, which needs shared ownership to be
    // queued.
    std::weak_ptr<TOrtak> zayif = FOrtak;
    // Copied before the manifest's body limit is set below; in the other order the program
    // download would be held to that limit as well.
    o.IndirmeAyarlari = http;
    o.IndirmeAyarlari.Ilerleme = [ham, zayif](std::int64_t AToplam, std::int64_t AAlinan) {
        // Returning false is how the handler stops a transfer.
        if (ham->Kapandi)
            return false;
        if (auto ben = zayif.lock())
            ham->IlerlemeBildir(AToplam, AAlinan, ben);
        return true;
    };
    // The client fetches only the manifest: its body stops at the manifest's limit; a fetch still running
    // when the updater goes is aborted.
    http.GovdeSiniri = kManifestSiniri;
    http.Ilerleme = [ham](std::int64_t, std::int64_t) { return !ham->Kapandi; };
    // Moves the settings away, so it has to come after the last change to them.
    o.HttpClient = std::make_unique<THttpIstemci>(std::move(http));
    o.Getir = std::move(AAyarlar.Getir);
    o.Indir = std::move(AAyarlar.Indir);
    o.ImzaAnahtari =
        AAyarlar.ImzaAnahtari.isEmpty() ? YerlesikAyarlar().GuncellemeImzaAnahtari : AAyarlar.ImzaAnahtari;
    o.BetikBaslat = std::move(AAyarlar.BetikBaslat);
    o.Cikis = std::move(AAyarlar.Cikis);
    o.Platform = FCurrentPlatform;
    o.ProgramYolu = AAyarlar.ProgramYolu;
    // Qt knows the program's path only once an application object exists. Without one the path
    // stays empty and nothing can be installed.
    if (o.ProgramYolu.isEmpty() && QCoreApplication::instance())
        o.ProgramYolu = QCoreApplication::applicationFilePath();
    // Passed to the install script as the process it has to deal with.
    o.Pid = AAyarlar.Pid > 0 ? AAyarlar.Pid : static_cast<long>(QCoreApplication::applicationPid());
    o.DownloadPath = AAyarlar.DownloadPath.isEmpty()
                         ? UygulamaKlasorleri().CacheKlasoru + QStringLiteral("/updates")
                         : AAyarlar.DownloadPath;
    FManifestUrl = AAyarlar.ManifestUrl.isEmpty() ? YerlesikAyarlar().AnaSite + QLatin1String(kManifestYolu)
                                                  : AAyarlar.ManifestUrl;
    // Filled before any check, so UpdateInfo already tells the running version and says that no
    // update is known.
    o.FUpdateInfo.CurrentVersion = GetCurrentVersion();
    o.FUpdateInfo.Platform = FCurrentPlatform;
    o.FUpdateInfo.IsUpdateAvailable = false;
    // Leaves the path as it is; the call is here because it creates the folder.
    o.DownloadPath = GetDownloadDirectory();
    Bilgi(QStringLiteral("✅ Auto-update sistemi başlatıldı. Platform: ") +
          UpdatePlatformKey(FCurrentPlatform));
}

TNuvraMAutoUpdate::~TNuvraMAutoUpdate() {
    // The destructor waits for no worker. It gives up the registration first, so that no new check
    // arrives through it, then marks the shared state as closed: running transfers stop at their
    // next progress call, and callbacks still queued find no owner.
    StopBackgroundCheck();
    // Another updater may have been registered since; its registration must stay.
    if (Guncelleyici() == this)
        GuncelleyiciAyarla(nullptr);
    FOrtak->Kapandi = true;
    FOrtak->Sahip = nullptr;
}

QString TNuvraMAutoUpdate::GetCurrentVersion() {
    return QString::fromLatin1(kProgramSurumu);
}

TUpdateInfo TNuvraMAutoUpdate::UpdateInfo() const {
    return FOrtak->Bilgi();
}

bool TNuvraMAutoUpdate::IsDownloading() const {
    return FOrtak->FIsDownloading;
}

QString TNuvraMAutoUpdate::IndirilenDosya() const {
    return FOrtak->Indirilen();
}

QString TNuvraMAutoUpdate::BetikYolu() const {
    return FOrtak->BetikYolu();
}

QString TNuvraMAutoUpdate::BetikLogYolu() const {
    return FOrtak->BetikLogYolu();
}

// ---- Notifiers ----

void TNuvraMAutoUpdate::DoProgress(const std::shared_ptr<TOrtak>& AOrtak, int AProgress,
                                   const QString& AStatus) {
    // Progress goes through AnaKuyruk, while statuses and errors go through AnaSenkron. The lambda
    // holds the shared state, not the updater, and looks for the owner only when it runs.
    platform::Zaman().AnaKuyruk([AOrtak, AProgress, AStatus] {
        TNuvraMAutoUpdate* s = SahipAl(AOrtak);
        if (!s)
            return;
        // Each receiver has a guard of its own, so an exception in one does not keep the report
        // from the other.
        if (s->FOnProgress)
            Korumali(kEtiket + QStringLiteral("OnProgress hata: "),
                     [&] { s->FOnProgress(AProgress, AStatus); });
        if (s->FGorunum)
            Korumali(kEtiket + QStringLiteral("ilerleme gorunumu hata: "),
                     [&] { s->FGorunum->GuncellemeIlerlemesi(AProgress, AStatus); });
    });
}

void TNuvraMAutoUpdate::DoStatusChange(const std::shared_ptr<TOrtak>& AOrtak, TUpdateStatus AStatus) {
    platform::Zaman().AnaSenkron([AOrtak, AStatus] {
        TNuvraMAutoUpdate* s = SahipAl(AOrtak);
        if (!s)
            return;
        // Read once, so both receivers see the same offer even if it changes between the two
        // calls.
        const TUpdateInfo bilgi = AOrtak->Bilgi();
        if (s->FOnStatusChange)
            Korumali(kEtiket + QStringLiteral("OnStatusChange hata: "),
                     [&] { s->FOnStatusChange(AStatus, bilgi); });
        Bilgi(QStringLiteral("🔄 DoStatusChange: Status=") + QString::number(static_cast<int>(AStatus)));
        Bilgi(QStringLiteral("📋 Captured: URL=") + UrlLogFormu(bilgi.DownloadURL) + QStringLiteral(", Ver=") +
              bilgi.LatestVersion);
        if (s->FGorunum)
            Korumali(kEtiket + QStringLiteral("durum gorunumu hata: "),
                     [&] { s->FGorunum->GuncellemeDurumu(AStatus, bilgi); });
    });
}

void TNuvraMAutoUpdate::DoError(const std::shared_ptr<TOrtak>& AOrtak, const QString& AErrorMsg) {
    // Logged where the error happens, so the line is written even when the updater is already gone
    // and no receiver hears of it.
    Hata(QStringLiteral("Error: ") + AErrorMsg);
    platform::Zaman().AnaSenkron([AOrtak, AErrorMsg] {
        TNuvraMAutoUpdate* s = SahipAl(AOrtak);
        if (!s)
            return;
        if (s->FOnError)
            Korumali(kEtiket + QStringLiteral("OnError hata: "), [&] { s->FOnError(AErrorMsg); });
        if (s->FGorunum)
            Korumali(kEtiket + QStringLiteral("hata gorunumu hata: "),
                     [&] { s->FGorunum->GuncellemeHatasi(AErrorMsg); });
    });
}

void TNuvraMAutoUpdate::SonucGoster(const TGuncellemeSonucu& ASonuc) {
    // Called directly, without a queue, because its callers already run on the main thread.
    if (FGorunum)
        Korumali(kEtiket + QStringLiteral("sonuc gorunumu hata: "),
                 [&] { FGorunum->GuncellemeSonucu(ASonuc); });
}

// ---- Check ----

bool TNuvraMAutoUpdate::CheckForUpdates(bool AManualCheck) {
    Bilgi(QStringLiteral("🔄 TNuvraMAutoUpdate.CheckForUpdates called (Manual: ") + Evet(AManualCheck) +
          QStringLiteral(")"));
    if (FIsChecking) {
        // With a start at 10,000 and a clock at 100,500, 90,500 ms have passed; that is over
        // 90,000, so the old check is given up and this one goes on. At 95,000 it would still be
        // refused.
        if (FCheckStartTime != 0 && SimdiTick() - FCheckStartTime > kBayatKontrolMs) {
            Uyari(QStringLiteral("⚠️ Onceki kontrol BAYAT (>90sn) -> bayrak resetleniyor, devam"));
            FIsChecking = false;
        } else {
            Uyari(QStringLiteral("⚠️ Güncelleme kontrolü zaten devam ediyor"));
            // Someone who asked for the check is told that one is already running; a background
            // call just gets false.
            if (AManualCheck) {
                TGuncellemeSonucu s;
                s.Tur = TGuncellemeSonucuTuru::gsZatenSuruyor;
                s.Manuel = true;
                SonucGoster(s);
            }
            return false;
        }
    }
    // The interval and the background switch hold back background checks only; a manual one goes
    // ahead.
    if (!AManualCheck && !ShouldCheckForUpdates()) {
        Bilgi(QStringLiteral("Background check henüz zamanı gelmedi"));
        return false;
    }
    FIsChecking = true;
    FCheckStartTime = SimdiTick();
    // Every later step of this check carries this number. If check 1 goes stale and check 2
    // starts, the counter stands at 2, and a late answer carrying 1 is dropped in KontrolBitti.
    const std::uint64_t nesil = ++FKontrolNesli;
    DoStatusChange(FOrtak, TUpdateStatus::usChecking);
    KontrolDenemesi(nesil, 1, AManualCheck);
    return true;
}

void TNuvraMAutoUpdate::KontrolDenemesi(std::uint64_t ANesil, int ADeneme, bool AManualCheck) {
    // The worker takes the shared state and the URL by value and never touches the updater, which
    // may be destroyed during the fetch.
    platform::Zaman().Isci([o = FOrtak, url = FManifestUrl, ANesil, ADeneme, AManualCheck] {
        // Later attempts stay quiet, so the shown progress does not start over.
        if (ADeneme == 1)
            DoProgress(o, 10, QStringLiteral("Güncelleme sunucusuna bağlanılıyor..."));
        // The loop goes round only for answers other than 200. A failed connection leaves the
        // worker and comes back through a delayed call: with failures throughout, attempt 1 is
        // followed by 2000 ms of waiting, attempt 2 by 4000 ms, and attempt 3 ends the check.
        for (int n = ADeneme; n <= kDenemeSayisi; ++n) {
            Bilgi(QStringLiteral("HTTP GET deneme %1/%2").arg(n).arg(kDenemeSayisi));
            THttpSonuc sonuc = o->Get(url);
            if (sonuc.Basarili()) {
                // Another status is tried again at once; the last one decides.
                if (sonuc.Durum() != 200 && n < kDenemeSayisi)
                    continue;
                std::optional<TUpdateInfo> bilgi;
                // Parsed here on the worker. After another status the info stays nullopt, which
                // KontrolBitti does not mistake for a bad manifest because it looks at the status
                // first.
                if (sonuc.Durum() == 200) {
                    DoProgress(o, 50, QStringLiteral("Güncelleme bilgileri alınıyor..."));
                    bilgi = ParseUpdateInfoFromJSON(sonuc.Yanit().Govde, o->Platform,
                                                    QDateTime::currentDateTimeUtc());
                }
                platform::Zaman().AnaKuyruk([o, ANesil, AManualCheck, sonuc = std::move(sonuc), bilgi] {
                    if (TNuvraMAutoUpdate* s = SahipAl(o))
                        s->KontrolBitti(ANesil, AManualCheck, sonuc, bilgi);
                });
                return;
            }
            Uyari(QStringLiteral("⚠️ Deneme %1 başarısız: ").arg(n) + sonuc.HataMetni());
            // A failure before the network was touched (a URL that is not HTTPS, a host that is not
            // allowed) comes out the same every time: no more attempts.
            if (n == kDenemeSayisi || !sonuc.Hata().AgKullanildi) {
                platform::Zaman().AnaKuyruk([o, ANesil, AManualCheck, sonuc = std::move(sonuc)] {
                    if (TNuvraMAutoUpdate* s = SahipAl(o))
                        s->KontrolBitti(ANesil, AManualCheck, sonuc, std::nullopt);
                });
                return;
            }
            const std::uint32_t bekleme = n == 1 ? 2000 : 4000;
            Bilgi(QString::number(bekleme) + QStringLiteral("ms bekleniyor..."));
            // The wait is a timer and not a sleep, so no worker is held meanwhile. When it fires,
            // the updater may be gone, or this check may have ended or been overtaken, so all
            // three are tested before the next attempt.
            platform::Zaman().Gecikmeli(bekleme, [o, ANesil, n, AManualCheck] {
                TNuvraMAutoUpdate* s = SahipAl(o);
                if (s && s->FIsChecking && s->FKontrolNesli == ANesil)
                    s->KontrolDenemesi(ANesil, n + 1, AManualCheck);
            });
            return;
        }
    });
}

void TNuvraMAutoUpdate::KontrolBitti(std::uint64_t ANesil, bool AManualCheck, const THttpSonuc& ASonuc,
                                     const std::optional<TUpdateInfo>& ABilgi) {
    // An overtaken check may change nothing, not even FIsChecking, which by now belongs to the
    // newer check.
    if (ANesil != FKontrolNesli) {
        Uyari(QStringLiteral("⚠️ Eski bir kontrolun sonucu yok sayildi"));
        return;
    }
    TGuncellemeSonucu s;
    s.Manuel = AManualCheck;
    try {
        // The order of the tests matters: a status exists only when there was an answer, and a
        // missing info means an unreadable manifest only when the status was 200.
        if (!ASonuc.Basarili()) {
            Hata(QStringLiteral("❌ Tüm denemeler başarısız, Response nil"));
            s.Tur = TGuncellemeSonucuTuru::gsUlasilamadi;
            s.Mesaj = QStringLiteral("Güncelleme sunucusuna ulaşılamadı (bağlantı hatası) URL: ") +
                      UrlLogFormu(FManifestUrl);
            return KontrolBasarisiz(s);
        }
        if (ASonuc.Durum() != 200) {
            s.Tur = TGuncellemeSonucuTuru::gsHttpHatasi;
            s.HttpKodu = ASonuc.Durum();
            s.Mesaj = QStringLiteral("Güncelleme sunucusuna ulaşılamadı (HTTP %1) URL: ").arg(s.HttpKodu) +
                      UrlLogFormu(FManifestUrl);
            return KontrolBasarisiz(s);
        }
        if (!ABilgi) {
            s.Tur = TGuncellemeSonucuTuru::gsIslenemedi;
            s.Mesaj = QStringLiteral("Güncelleme bilgileri işlenemedi");
            return KontrolBasarisiz(s);
        }
        DoProgress(FOrtak, 80, QStringLiteral("Güncelleme bilgileri işleniyor..."));
        TUpdateInfo bilgi = *ABilgi;
        // The running version and the platform come from this program, whatever the manifest says,
        // and the comparison is made with them.
        bilgi.CurrentVersion = GetCurrentVersion();
        bilgi.Platform = FCurrentPlatform;
        bilgi.IsUpdateAvailable = IsNewerVersion(bilgi.CurrentVersion, bilgi.LatestVersion);
        {
            std::lock_guard kilit(FOrtak->Kilit);
            // Stored before anyone is notified, because DoStatusChange passes on what is stored
            // here and DownloadAndInstall takes its URL from it.
            FOrtak->FUpdateInfo = bilgi;
        }
        // Set only after a readable manifest. A failed check leaves the old time, so it does not
        // postpone the next background check.
        FLastCheckTime = SimdiTick();
        FIsChecking = false;
        s.Bilgi = bilgi;
        // A found update is announced through the progress and the outcome, without a status;
        // usNotAvailable is sent in the other case alone.
        if (bilgi.IsUpdateAvailable) {
            DoProgress(FOrtak, 100, QStringLiteral("Yeni güncelleme bulundu: v") + bilgi.LatestVersion);
            Bilgi(QStringLiteral("✅ Yeni güncelleme mevcut: ") + bilgi.CurrentVersion +
                  QStringLiteral(" -> ") + bilgi.LatestVersion);
            s.Tur = TGuncellemeSonucuTuru::gsMevcut;
        } else {
            DoProgress(FOrtak, 100, QStringLiteral("Güncelleme yok, en son sürüm kullanılıyor"));
            DoStatusChange(FOrtak, TUpdateStatus::usNotAvailable);
            Bilgi(QStringLiteral("✅ En son sürüm kullanılıyor: ") + bilgi.CurrentVersion);
            s.Tur = TGuncellemeSonucuTuru::gsGuncel;
        }
        SonucGoster(s);
    } catch (const std::exception& e) {
        s.Tur = TGuncellemeSonucuTuru::gsIstisna;
        s.Mesaj = HataMetni(e);
        KontrolBasarisiz(s);
    }
    FIsChecking = false;
}

void TNuvraMAutoUpdate::KontrolBasarisiz(const TGuncellemeSonucu& ASonuc) {
    // The common end of every failed check. The flag goes down first, then come the error and the
    // status, and for a manual check the outcome with its kind and message.
    FIsChecking = false;
    Hata(QStringLiteral("❌ Güncelleme kontrolü hatası: ") + ASonuc.Mesaj);
    DoError(FOrtak, QStringLiteral("Güncelleme kontrolü hatası: ") + ASonuc.Mesaj);
    DoStatusChange(FOrtak, TUpdateStatus::usError);
    // A background check fails silently apart from the two notifiers.
    if (ASonuc.Manuel)
        SonucGoster(ASonuc);
}

bool TNuvraMAutoUpdate::ShouldCheckForUpdates() const {
    if (!FBackgroundCheckEnabled)
        return false;
    // No successful check yet in this run, so one is due whatever the interval.
    if (FLastCheckTime == 0)
        return true;
    const std::uint64_t gecen = SimdiTick() - FLastCheckTime;
    // Minutes to milliseconds: an interval of 30 gives 1,800,000. A negative interval counts as 0,
    // which makes a check due at once. The 64-bit product keeps long intervals from overflowing.
    return gecen >= static_cast<std::uint64_t>(std::max(FCheckInterval, 0)) * 60000ULL;
}

void TNuvraMAutoUpdate::StartBackgroundCheck(int AIntervalMinutes) {
    Bilgi(QStringLiteral("🔄 TNuvraMAutoUpdate.StartBackgroundCheck called: ") +
          QString::number(AIntervalMinutes) + QStringLiteral(" dakika"));
    FBackgroundCheckEnabled = true;
    FCheckInterval = AIntervalMinutes;
    Bilgi(QStringLiteral("Ilk guncelleme kontrolu 120 saniye sonra yapilacak..."));
    // Schedules one delayed check. The interval stored above is the least time that must pass
    // since the last successful check before a background check goes ahead.
    platform::Zaman().Gecikmeli(kIlkArkaPlanKontroluMs, [o = FOrtak] {
        TNuvraMAutoUpdate* s = SahipAl(o);
        // Stopping does not cancel the timer; it still fires, finds the switch off and does
        // nothing.
        if (!s || !s->FBackgroundCheckEnabled)
            return;
        Bilgi(QStringLiteral("Gecikmeli guncelleme kontrolu basliyor..."));
        s->CheckForUpdates(false);
    });
}

void TNuvraMAutoUpdate::StopBackgroundCheck() {
    FBackgroundCheckEnabled = false;
}

// ---- Download ----

QString TNuvraMAutoUpdate::GetUpdateFileName() const {
    // Builds the same name as IndirmeGovdesi does for its target, for instance
    // "NuvraM_2.4.1_linux", or "NuvraM_update_linux" before a version is known. The two must be
    // changed together.
    const QString surum = FOrtak->Bilgi().LatestVersion;
    Ayrinti(QStringLiteral("📋 GetUpdateFileName: Version=\"") + surum + QStringLiteral("\""));
    const QString ad = QStringLiteral("NuvraM_") +
                       DosyaAdinaUygun(surum.isEmpty() ? QStringLiteral("update") : surum) +
                       QLatin1Char('_') + UpdatePlatformKey(FCurrentPlatform);
    Ayrinti(QStringLiteral("📋 GetUpdateFileName result: ") + ad);
    return ad;
}

QString TNuvraMAutoUpdate::GetDownloadDirectory() const {
    // A failure to create the folder goes unnoticed here; the download tests the folder again
    // before using it.
    QDir().mkpath(FOrtak->DownloadPath);
    return FOrtak->DownloadPath;
}

QString TNuvraMAutoUpdate::KurulumKilidi() const {
    return FOrtak->KurulumKilidi();
}

bool TNuvraMAutoUpdate::DownloadAndInstall(const QString& AOverrideURL) {
    Bilgi(QStringLiteral("🔄 TNuvraMAutoUpdate.DownloadAndInstall called"));
    // Tested before the URL and the worker, so an installation that may not replace itself
    // downloads nothing. The lock's text goes out as the error.
    if (const QString kilit = FOrtak->KurulumKilidi(); !kilit.isEmpty()) {
        DoError(FOrtak, kilit);
        return false;
    }
    const TUpdateInfo bilgi = FOrtak->Bilgi();
    QString url;
    // An override changes only the address. Size, digest, signature and version still come from
    // the stored offer, so the address has to deliver that very file.
    if (!AOverrideURL.trimmed().isEmpty()) {
        Bilgi(QStringLiteral("📋 Using override URL"));
        url = AOverrideURL.trimmed();
    } else {
        Ayrinti(QStringLiteral("📋 Using FUpdateInfo URL"));
        url = bilgi.DownloadURL;
    }
    // A missing address and one that is not HTTPS are handled alike. Offers from the manifest have
    // passed this test already; an override has not.
    if (url.isEmpty() || !HttpsMi(url)) {
        Uyari(QStringLiteral("⚠️ Download URL boş!"));
        Ayrinti(QStringLiteral("📋 Debug: IsUpdateAvailable=") + Evet(bilgi.IsUpdateAvailable) +
                QStringLiteral(", LatestVersion=") + bilgi.LatestVersion);
        DoError(FOrtak, QStringLiteral("Güncelleme URL bilgisi bulunamadı. Lütfen tekrar deneyin."));
        return false;
    }
    Bilgi(QStringLiteral("📥 Downloading from: ") + UrlLogFormu(url));
    // The worker owns a share of the state, so it does not depend on the updater's lifetime.
    // Installation begins only when the download returned true, which means the file was verified
    // and is in place.
    platform::Zaman().Isci([o = FOrtak, url] {
        Korumali(
            [&] {
                if (IndirmeGovdesi(o, url))
                    KurulumGovdesi(o);
            },
            [](const QString& AHata) {
                Hata(QStringLiteral("OT285.8j async DownloadAndInstall hata: ") + AHata);
            });
    });
    // Says that the work was handed to a worker, not that it succeeded; what happens from here on
    // arrives through the notifiers.
    return true;
}

bool TNuvraMAutoUpdate::DownloadUpdate(const QString& AURL) {
    // Runs on the calling thread and returns when the download has ended, unlike
    // DownloadAndInstall.
    return IndirmeGovdesi(FOrtak, AURL);
}

bool TNuvraMAutoUpdate::InstallUpdate() {
    // Also runs on the calling thread. It needs the file of an earlier download, and on success it
    // ends the program.
    return KurulumGovdesi(FOrtak);
}

void TNuvraMAutoUpdate::TOrtak::IlerlemeBildir(std::int64_t AToplam, std::int64_t AAlinan,
                                               const std::shared_ptr<TOrtak>& ABen) {
    // Only the download reports; the manifest's few bytes are no download progress.
    if (!FIsDownloading || AToplam <= 0)
        return;
    // The download alone never reaches 100: that is said only once the file has passed its checks.
    const int yuzde =
        static_cast<int>(std::lround(static_cast<double>(AAlinan) * 100.0 / static_cast<double>(AToplam)));
    // Scales to the download's share in whole numbers: 50 percent becomes 45, 33 becomes 29 and
    // 100 becomes 90. The minimum holds the value down if more arrives than was announced.
    const int p = std::min(yuzde, 100) * kIndirmePayi / 100;
    const std::uint32_t simdi = platform::Zaman().Tick32();
    const std::uint32_t son = FSonProgressTick;
    const bool bitti = AAlinan >= AToplam;
    // A report needs a changed value and, after the first, a gap of 200 ms; the last byte is
    // exempt. The unsigned difference stays right when the 32-bit clock wraps: last report 50 ms
    // before the wrap, now 100 ms after it, gives 150.
    if (!bitti && !(p != FSonProgressYuzde && (son == 0 || simdi - son >= kIlerlemeAraligiMs)))
        return;
    FSonProgressYuzde = p;
    FSonProgressTick = simdi == 0 ? 1 : simdi;
    const QLocale yerel;
    // The number and the text differ on purpose of scale: halfway through the file the value is
    // 45, while the text says 50% with the byte counts.
    DoProgress(ABen, p,
               QStringLiteral("İndiriliyor... %1% (%2 / %3)")
                   .arg(std::min(yuzde, 100))
                   .arg(yerel.toString(static_cast<qlonglong>(AAlinan)),
                        yerel.toString(static_cast<qlonglong>(AToplam))));
}

bool TNuvraMAutoUpdate::IndirmeGovdesi(const std::shared_ptr<TOrtak>& AOrtak, const QString& AURL) {
    TOrtak& o = *AOrtak;
    const QString url = AURL.trimmed();
    Bilgi(QStringLiteral("OT140: DownloadUpdate called: ") + UrlLogFormu(url));
    if (url.isEmpty()) {
        Hata(QStringLiteral("OT140: URL bos"));
        DoError(AOrtak, QStringLiteral("Indirme adresi gecersiz"));
        return false;
    }
    QString klasor = o.DownloadPath;
    if (klasor.isEmpty()) {
        Bilgi(QStringLiteral("OT140: FDownloadPath bos - TPath.GetTempPath kullanilacak"));
        klasor = QDir::tempPath();
    }
    QDir().mkpath(klasor);
    if (!QFileInfo(klasor).isDir()) {
        Hata(QStringLiteral("OT140: Indirme klasoru olusturulamadi: ") + klasor);
        DoError(AOrtak, QStringLiteral("Indirme klasoru olusturulamadi"));
        return false;
    }
    // Test and claim are one step, so of two threads arriving together only one goes on. The other
    // leaves with a log line alone, and before the guard below exists, so it cannot clear the flag
    // of the running download.
    if (o.FIsDownloading.exchange(true)) {
        Uyari(QStringLiteral("Indirme zaten devam ediyor"));
        return false;
    }
    // Lowers the flag on every way out, early returns and exceptions included; otherwise one
    // failure would block all later downloads.
    struct TBayrak {
        std::atomic<bool>& B;
        ~TBayrak() { B = false; }
    } bayrak{o.FIsDownloading};
    DoStatusChange(AOrtak, TUpdateStatus::usDownloading);
    // Sends the error text first and then the status, and returns false so that a failing step can
    // simply return its result.
    const auto basarisiz = [&](const QString& AMetin) {
        DoError(AOrtak, AMetin);
        DoStatusChange(AOrtak, TUpdateStatus::usError);
        return false;
    };

    // One copy for the whole download: name, size limit, digest and signature stay those of one
    // offer even if a check replaces it meanwhile.
    const TUpdateInfo bilgi = o.Bilgi();
    const QString ad =
        QStringLiteral("NuvraM_") +
        DosyaAdinaUygun(bilgi.LatestVersion.isEmpty() ? QStringLiteral("update") : bilgi.LatestVersion) +
        QLatin1Char('_') + UpdatePlatformKey(o.Platform);
    QString hedef = QDir(klasor).filePath(ad);
    // Reset for each download, or the last percentage of the previous one could hold back the
    // first report.
    o.FSonProgressYuzde = -1;
    o.FSonProgressTick = 0;
    DoProgress(AOrtak, 0, QStringLiteral("Indirme basliyor..."));
    // The link test is needed as well, because exists follows a symbolic link and says false when
    // its target is gone. remove deletes the link, not what it points to.
    if (QFileInfo::exists(hedef) || QFileInfo(hedef).isSymLink()) {
        QFile eski(hedef);
        if (!eski.remove()) {
            Uyari(QStringLiteral("OT140: Eski dosya silinemedi (") + eski.errorString() +
                  QStringLiteral(") - devam"));
            // An old file that cannot be deleted does not stop the update: a time stamp before the
            // name gives a new target.
            hedef = QDir(klasor).filePath(
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_")) + ad);
        }
    }
    {
        std::lock_guard kilit(o.Kilit);
        // Noted before the file exists, since the install step finds its file through this path.
        // That step tests for the file itself, so a failed download is noticed there.
        o.FIndirilenDosya = hedef;
    }

    // Nothing is fetched that could not be verified: a signature when a key is set, else a digest.
    if (!o.ImzaAnahtari.isEmpty() && bilgi.Signature.isEmpty()) {
        Hata(QStringLiteral(
            "OT140: imza anahtari ayarli ama manifestte signature yok: guncelleme reddedildi"));
        return basarisiz(QStringLiteral("Güncelleme imzasız, kurulmadı"));
    }
    // Without a key the digest is required. With a key the signature decides, and a digest is an
    // additional test that runs only if the manifest has one.
    if (o.ImzaAnahtari.isEmpty()) {
        if (bilgi.Sha256.isEmpty()) {
            Hata(QStringLiteral("OT140: manifestte sha256 yok ve imza anahtari ayarli degil: indirme yok"));
            return basarisiz(QStringLiteral("Güncelleme doğrulanamıyor (SHA-256 yok), indirilmedi"));
        }
        Uyari(QStringLiteral("⚠️ Guncelleme imzasiz: yalniz SHA-256 ile denetleniyor "
                             "(guncelleme_imza_anahtari ayarli degil)"));
    }

    TDosyaIndirmeIstegi istek;
    istek.Url = url;
    // The data goes to a ".part" name first, so the target name never holds a file that has not
    // passed the checks.
    istek.Hedef = hedef + QStringLiteral(".part");
    // The announced size is also the limit; without one the limit is 1 GiB.
    istek.EnFazlaBayt = bilgi.FileSize > 0 ? bilgi.FileSize : kIndirmeSiniri;
    istek.Ayarlar = o.IndirmeAyarlari;
    const TDosyaIndirmeCevabi cevap = o.Indir ? o.Indir(istek) : DosyaIndir(istek);
    if (const auto* h = std::get_if<THttpHata>(&cevap)) {
        QFile::remove(istek.Hedef);
        Hata(QStringLiteral("OT140: HTTP GET exception: ") + h->Metin);
        // The prefix marks an error in writing the file rather than in the connection. It is cut
        // off before the text is shown.
        if (h->Metin.startsWith(QLatin1String(kYazmaHatasiOneki)))
            return basarisiz(QStringLiteral("Indirme yarim kaldi: ") +
                             h->Metin.mid(static_cast<qsizetype>(std::strlen(kYazmaHatasiOneki))));
        // A transfer can be cancelled by the size limit or because the updater is going away. With
        // a known size and the updater still there, the limit is taken as the cause.
        if (h->Tur == THttpHataTuru::htIptal && bilgi.FileSize > 0 && !o.Kapandi)
            return basarisiz(QStringLiteral("Indirme yarim kaldi: dosya bildirilen %1 byte boyutunu asti")
                                 .arg(bilgi.FileSize));
        return basarisiz(QStringLiteral("Sunucuya baglanilamadi: ") + h->Metin);
    }
    const TDosyaIndirmeSonucu& sonuc = std::get<TDosyaIndirmeSonucu>(cevap);
    // From here on a file may lie under the ".part" name, so every refusal deletes it before
    // reporting.
    const auto reddet = [&](const QString& AMetin) {
        QFile::remove(istek.Hedef);
        return basarisiz(AMetin);
    };
    // The status comes first, because an error page has a body too and would otherwise be reported
    // as a wrong size.
    if (sonuc.Durum != 200)
        return reddet(QStringLiteral("Indirme hatasi (HTTP %1)").arg(sonuc.Durum));
    if (sonuc.Bayt == 0)
        return reddet(QStringLiteral("Sunucu icerik gondermedi"));
    // The size must match exactly: 4,999,000 bytes of an announced 5,000,000 are refused. An
    // unknown size, 0, skips this test.
    if (bilgi.FileSize > 0 && sonuc.Bayt != bilgi.FileSize)
        return reddet(
            QStringLiteral("Indirme yarim kaldi: %1 / %2 byte").arg(sonuc.Bayt).arg(bilgi.FileSize));
    DoProgress(AOrtak, kIndirmePayi + 2, QStringLiteral("Dogrulaniyor..."));
    if (!bilgi.Sha256.isEmpty()) {
        const QString ozet = QString::fromLatin1(sonuc.Sha256.toHex());
        if (ozet != bilgi.Sha256) {
            Hata(QStringLiteral("OT140: SHA-256 uyusmuyor: beklenen ") + bilgi.Sha256 +
                 QStringLiteral(", gelen ") + ozet);
            return reddet(QStringLiteral("Indirme yarim kaldi: SHA-256 uyusmuyor"));
        }
    }
    if (!o.ImzaAnahtari.isEmpty()) {
        // Gives the reason for a refusal, or nothing when the signature fits. It checks the file
        // on disk, while it still has its ".part" name.
        if (const auto neden = ImzaDenetimi(istek.Hedef, bilgi.Signature, o.ImzaAnahtari)) {
            Hata(QStringLiteral("OT140: imza reddedildi: ") + *neden);
            return reddet(QStringLiteral("Güncelleme imzası doğrulanamadı: ") + *neden);
        }
        Bilgi(QStringLiteral("OT140: imza dogrulandi"));
    }
    // QFile::rename does not replace an existing file, so the target has to be cleared first. Both
    // names lie in the same folder.
    QFile::remove(hedef);
    if (!QFile::rename(istek.Hedef, hedef)) {
        Hata(QStringLiteral("OT140: FileStream create hata: yerine konamadi ") + hedef);
        return reddet(QStringLiteral("Dosya olusturulamadi (yetki yok mu?)"));
    }
    DoProgress(AOrtak, kIndirmePayi + 4, QStringLiteral("Indirme tamamlandi"));
    DoStatusChange(AOrtak, TUpdateStatus::usDownloaded);
    Bilgi(QStringLiteral("OT140: Guncelleme indirildi: ") + hedef);
    return true;
}

// ---- Install ----

namespace {

bool BetikBaslatVarsayilan(const QString& AScript, const QStringList& AArgumanlar) {
    QStringList argumanlar{AScript};
    argumanlar += AArgumanlar;
    // Detached, because the script must go on after this program has left. The shell gets the
    // script as its first argument.
    return QProcess::startDetached(QStringLiteral("/bin/sh"), argumanlar, QFileInfo(AScript).absolutePath());
}

} // namespace

bool TNuvraMAutoUpdate::InstallLinuxUpdate(const QString& AFileName) {
    QString neden;
    // The reason for a refusal is dropped here and stands only in the log; KurulumGovdesi calls
    // Sahnele directly to show it.
    return Sahnele(FOrtak, AFileName, neden);
}

bool TNuvraMAutoUpdate::Sahnele(const std::shared_ptr<TOrtak>& AOrtak, const QString& AFileName,
                                QString& ANeden) {
    // Prepares the swap without changing the running program: copy to ".new", test the copy, write
    // the script, start it. True means the script was started; replacing the program is left to
    // it. ANeden is set only when the new program is refused, and stays empty for other failures.
    TOrtak& o = *AOrtak;
    try {
        // Only a program file that is there is swapped: an unknown path must never become "<cwd>.new".
        if (o.ProgramYolu.isEmpty() || !QFileInfo(o.ProgramYolu).isAbsolute() ||
            !QFileInfo(o.ProgramYolu).isFile()) {
            Hata(QStringLiteral("❌ Calisan program dosyasi bulunamadi: ") + o.ProgramYolu);
            return false;
        }
        const QString exe = QFileInfo(o.ProgramYolu).absoluteFilePath();
        const QString yeni = exe + QStringLiteral(".new");
        const QString yedek = exe + QStringLiteral(".backup");
        const QString betik = o.BetikYolu();
        const QString log = o.BetikLogYolu();
        Bilgi(QStringLiteral("📋 ExePath (current exe): ") + exe);
        Bilgi(QStringLiteral("📋 NewExePath (temp): ") + yeni);
        Bilgi(QStringLiteral("📋 BackupPath: ") + yedek);
        Bilgi(QStringLiteral("📋 UpdateFileName (downloaded): ") + AFileName);
        Bilgi(QStringLiteral("📋 ScriptPath: ") + betik);
        Bilgi(QStringLiteral("📋 Current PID: ") + QString::number(o.Pid));
        const QFileInfo indirilen(AFileName);
        Bilgi(QStringLiteral("📋 UpdateFile exists: ") + Evet(indirilen.exists()));
        if (!indirilen.isFile())
            return false;
        Bilgi(QStringLiteral("📋 UpdateFile size: ") + QString::number(indirilen.size()));

        // QFile::copy does not overwrite, so a ".new" left from an earlier attempt would make the
        // copy fail.
        QFile::remove(yeni);
        if (!QFile::copy(AFileName, yeni)) {
            Hata(QStringLiteral("❌ Yeni surum yerine kopyalanamadi: ") + yeni);
            return false;
        }
        // The execute bits must be set before the tests below, which need a program that can be
        // started.
        QFile::setPermissions(yeni, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::ExeOther);
        // Only a program that runs here and says it is the announced, newer version is swapped in.
        const TUpdateInfo bilgi = o.Bilgi();
        // Each test runs only if the one before found nothing, so the first reason is the one
        // reported. The version is compared again because an override URL can lead here without a
        // newer offer: with 2.1.0 stored and 2.1.0 running, the copy is refused before it is asked
        // for its version.
        std::optional<QString> red = ProgramDenetimi(yeni);
        if (!red && !IsNewerVersion(GetCurrentVersion(), bilgi.LatestVersion))
            red = QStringLiteral("surum %1 calisan %2 surumunden yeni degil")
                      .arg(bilgi.LatestVersion, GetCurrentVersion());
        if (!red)
            red = SurumDenetimi(yeni, bilgi.LatestVersion);
        if (red) {
            QFile::remove(yeni);
            Hata(QStringLiteral("❌ Yeni surum reddedildi, hicbir sey degistirilmedi: ") + *red);
            ANeden = *red;
            return false;
        }
        Bilgi(QStringLiteral("✅ Yeni surum dogrulandi: ") + bilgi.LatestVersion);
        DoProgress(AOrtak, kIndirmePayi + 8, QStringLiteral("Güncelleme doğrulandı"));
        // Written only after the new program has been accepted, so a refusal leaves no new script
        // behind.
        const platform::TDosyaYazmaSonucu yazma = platform::DosyaYaz(betik, LinuxGuncellemeBetigi().toUtf8());
        if (!yazma) {
            Hata(QStringLiteral("❌ Kurulum betigi yazilamadi: ") + yazma.Hata);
            return false;
        }
        QFile::setPermissions(betik,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        Bilgi(QStringLiteral("✅ Kurulum betigi olusturuldu"));
        // Every path travels as an argument of its own; the script's text holds none.
        const QStringList argumanlar{exe,
                                     yeni,
                                     yedek,
                                     AFileName,
                                     log,
                                     QString::number(o.Pid),
                                     QStringLiteral("30"),
                                     bilgi.LatestVersion,
                                     QStringLiteral("30")};
        // The arguments have no names, so their order is an agreement with the script's text; both
        // must change together. A replacement starter gets the same list.
        const bool basladi =
            o.BetikBaslat ? o.BetikBaslat(betik, argumanlar) : BetikBaslatVarsayilan(betik, argumanlar);
        if (!basladi) {
            Hata(QStringLiteral("❌ Kurulum betigi baslatilamadi"));
            return false;
        }
        Bilgi(QStringLiteral("✅ Kurulum betigi baslatildi"));
        return true;
    } catch (const std::exception& e) {
        Hata(QStringLiteral("❌ InstallLinuxUpdate error: ") + HataMetni(e));
        return false;
    }
}

bool TNuvraMAutoUpdate::KurulumGovdesi(const std::shared_ptr<TOrtak>& AOrtak) {
    try {
        Bilgi(QStringLiteral("🔄 TNuvraMAutoUpdate.InstallUpdate called"));
        const QString dosya = AOrtak->Indirilen();
        // The path may be empty because nothing was downloaded, or name a file that a failed
        // download never put there.
        if (dosya.isEmpty() || !QFileInfo(dosya).isFile()) {
            Hata(QStringLiteral("❌ Güncelleme dosyası bulunamadı: ") + dosya);
            DoError(AOrtak, QStringLiteral("Güncelleme dosyası bulunamadı"));
            return false;
        }
        Bilgi(QStringLiteral("📋 Update file: ") + dosya);
        Bilgi(QStringLiteral("📋 File size: ") + QString::number(QFileInfo(dosya).size()) +
              QStringLiteral(" bytes"));
        DoStatusChange(AOrtak, TUpdateStatus::usInstalling);
        Bilgi(QStringLiteral("💻 Linux güncelleme başlatılıyor..."));
        QString neden;
        if (!Sahnele(AOrtak, dosya, neden)) {
            // The specific reason is shown when the staging gave one, else a general text.
            DoError(AOrtak, neden.isEmpty() ? QStringLiteral("Linux güncelleme başarısız")
                                            : QStringLiteral("Güncelleme kurulmadı: ") + neden);
            DoStatusChange(AOrtak, TUpdateStatus::usError);
            return false;
        }
        // 100 is reported only here, after the script has started.
        DoProgress(AOrtak, 100, QStringLiteral("Güncelleme uygulandı, program yeniden başlatılıyor..."));
        DoStatusChange(AOrtak, TUpdateStatus::usInstalled);
        Bilgi(QStringLiteral("✅ Linux güncelleme tamamlandı, çıkış yapılıyor"));
        // Leaves half a second between the last notifications and the end of the process.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Without a replacement the process ends here with code 0, and the return below is not
        // reached.
        if (AOrtak->Cikis)
            AOrtak->Cikis();
        else
            platform::SurectenHemenCik(0);
        return true;
    } catch (const std::exception& e) {
        Hata(QStringLiteral("❌ Güncelleme kurulum hatası: ") + HataMetni(e));
        DoError(AOrtak, QStringLiteral("Güncelleme kurulum hatası: ") + HataMetni(e));
        DoStatusChange(AOrtak, TUpdateStatus::usError);
        return false;
    }
}

// ---- The process-wide updater ----

namespace {

TNuvraMAutoUpdate*& Kayitli() {
    // Holds a plain pointer and owns nothing: whoever created the updater keeps it, and its
    // destructor clears the entry.
    static TNuvraMAutoUpdate* guncelleyici = nullptr;
    return guncelleyici;
}

} // namespace

TNuvraMAutoUpdate* Guncelleyici() {
    return Kayitli();
}

void GuncelleyiciAyarla(TNuvraMAutoUpdate* AGuncelleyici) {
    Kayitli() = AGuncelleyici;
    if (!AGuncelleyici) {
        // An empty starter goes in with the null pointer, so the bridge keeps no way to start a
        // check on an updater that is gone.
        ManuelKontrolBaslaticiKur({});
        return;
    }
    ManuelKontrolBaslaticiKur([](TGuncellemeIlerlemesi AIlerleme) {
        // Looked up at each call rather than captured, so the starter always uses the updater
        // registered at that moment.
        TNuvraMAutoUpdate* g = Guncelleyici();
        if (!g)
            return false;
        // Set before the check starts, so the caller hears its first step. It takes the place of
        // the progress receiver set before.
        g->SetOnProgress(std::move(AIlerleme));
        return g->CheckForUpdates(true);
    });
}

std::unique_ptr<TNuvraMAutoUpdate> GuncelleyiciKur(TGuncelleyiciAyarlari AAyarlar) {
    auto guncelleyici = std::make_unique<TNuvraMAutoUpdate>(std::move(AAyarlar));
    // The registration stays valid when the unique_ptr is returned, since moving it does not move
    // the updater. The caller decides its lifetime.
    GuncelleyiciAyarla(guncelleyici.get());
    return guncelleyici;
}

} // namespace nuvra
