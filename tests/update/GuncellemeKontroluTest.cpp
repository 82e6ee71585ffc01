// The update check on virtual time: the manifest table, the version comparison, attempts and waits, the
// stale flag and the schedule. The network is a scripted GET; workers are held and run on the test thread.

#include "bridge/GuncelleyiciErisimi.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/SanalZaman.h"
#include "update/uNuvraMAutoUpdate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <deque>

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The scripted GET compares every URL with this one. A match counts as a manifest request and
// takes the next scripted answer, while any other URL is treated as a program download.
const QString kManifest =
    u"https://nuvra.localhost/x/xkavrel_kavrelltd/web/indir/linux/latest/update_manifest.json"_s;
// The "now" handed to the parser, kept fixed so that a test can tell when an unreadable release
// date has fallen back to it.
const QDateTime kSimdi = QDateTime(QDate(2026, 12, 25), QTime(12, 0), Qt::UTC);

// Parses for Linux, so in these tests "linux" is the platform object that counts and a "windows"
// one must be passed over.
std::optional<TUpdateInfo> Oku(const char* AJson) {
    return ParseUpdateInfoFromJSON(QByteArray(AJson), TUpdatePlatform::upLinux, kSimdi);
}

TEST(GuncellemeManifesti, TheTableOfKeys) {
    struct TDurum {
        const char* Ad;
        const char* Json;
        bool Kabul;
        QString Surum{}, Url{}, Notlar{};
        std::int64_t Boyut = 0;
        bool Kritik = false, Zorunlu = false;
    };
    const QString u = u"https://a.localhost/N"_s;
    const TDurum durumlar[] = {
        {"minimal", R"({"version":"1.2.50","download_url":"https://a.localhost/N"})", true, "1.2.50", u, "",
         0, false, false},
        {"platform object wins over the top level",
         R"({"version":"9","download_url":"https://x.localhost/t","linux":{"version":"1.3","url":"https://a.localhost/N"}})",
         true, "1.3", u, "", 0, false, false},
        {"a platform member that is a string: top level",
         R"({"linux":"yok","version":"1.3","download":"https://a.localhost/N"})", true, "1.3", u, "", 0,
         false, false},
        {"another platform's object is not read",
         R"({"windows":{"version":"7","download_url":"https://w.localhost/w"},"version":"1.3","downloadUrl":"https://a.localhost/N"})",
         true, "1.3", u, "", 0, false, false},
        {"numeric version, size as text, notes by their third name",
         R"({"version":1.3,"downloadUrl":"https://a.localhost/N","notes":"n","file_size":"1234"})", true,
         "1.3", u, "n", 1234, false, false},
        {"first present key wins; a value of the wrong type counts as absent",
         R"({"version":"2","download_url":{"x":1},"downloadUrl":"https://a.localhost/N","url":"https://b.localhost/b","release_notes":5,"releaseNotes":"r","download_size":"abc"})",
         true, "2", u, "r", 0, false, false},
        {"update_info overrides the flags",
         R"({"version":"2","url":"https://a.localhost/N","is_critical":true,"is_forced_update":false,"update_info":{"is_forced":true,"is_critical":false}})",
         true, "2", u, "", 0, false, true},
        {"flags that are not Booleans count as absent",
         R"({"version":"2","url":"https://a.localhost/N","is_critical":"true","is_forced_update":1})", true,
         "2", u, "", 0, false, false},
        {"no version", R"({"download_url":"https://a.localhost/N"})", false},
        {"version of the wrong type", R"({"version":[1],"download_url":"https://a.localhost/N"})", false},
        {"none of the four URL keys", R"({"version":"2","href":"https://a.localhost/N"})", false},
        {"empty URL", R"({"version":"2","download_url":""})", false},
        {"a URL that is not HTTPS counts as none", R"({"version":"2","download_url":"http://a.localhost/N"})",
         false},
        {"not an object", R"([1,2])", false},
        {"syntax error", R"({"version":)", false},
        {"a digest that is not 64 hex digits",
         R"({"version":"2","url":"https://a.localhost/N","sha256":"abc"})", false},
        // A version is digits and dots: anything else (markup, letters, empty parts) refuses the manifest.
        {"markup in the version", R"({"version":"<h1>9</h1>","url":"https://a.localhost/N"})", false},
        {"letters in the version", R"({"version":"1.3-beta","url":"https://a.localhost/N"})", false},
        {"an empty part", R"({"version":"1..3","url":"https://a.localhost/N"})", false},
        {"a leading dot", R"({"version":".3","url":"https://a.localhost/N"})", false},
        {"a trailing dot", R"({"version":"3.","url":"https://a.localhost/N"})", false},
        {"a negative number", R"({"version":-3,"url":"https://a.localhost/N"})", false},
        {"a signature that is not a string",
         R"({"version":"2","url":"https://a.localhost/N","signature":12})", false},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        const std::optional<TUpdateInfo> b = Oku(d.Json);
        ASSERT_EQ(b.has_value(), d.Kabul);
        if (!b)
            continue;
        EXPECT_EQ(b->LatestVersion, d.Surum);
        EXPECT_EQ(b->DownloadURL, d.Url);
        EXPECT_EQ(b->ReleaseNotes, d.Notlar);
        EXPECT_EQ(b->FileSize, d.Boyut);
        EXPECT_EQ(b->IsCritical, d.Kritik);
        EXPECT_EQ(b->IsForced, d.Zorunlu);
        EXPECT_EQ(b->Platform, TUpdatePlatform::upLinux);
    }
}

TEST(GuncellemeManifesti, DatesDigestAndTheLogOfATopLevelManifest) {
    // Stands before the parse because the log lines checked below are written during it.
    TGeciciLog log;
    // The digest has 64 hex digits in mixed case. It is accepted and stored in lower case, so a
    // later comparison has one form to deal with.
    const auto b = Oku(R"({"version":"2","url":"https://a.localhost/N","release_date":"2026-03-01T10:20:30",
                          "sha256":"ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789"})");
    ASSERT_TRUE(b);
    // A release date without an offset is taken as UTC, so 10:20:30 stays 10:20:30.
    EXPECT_EQ(b->UpdateDate, QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30), Qt::UTC));
    EXPECT_EQ(b->Sha256, u"abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789"_s);
    // A manifest without a platform object is still accepted, but it leaves a warning and a note
    // that the top level was used.
    EXPECT_TRUE(log.Satirlar().contains(u"WARN - [AUTO-UPDATE] ⚠️ Platform objesi bulunamadı: linux"_s));
    EXPECT_TRUE(log.Satirlar().contains(u"INFO - [AUTO-UPDATE] 📋 Top-level JSON kullanılıyor"_s));

    const auto ofset =
        Oku(R"({"version":"2","url":"https://a.localhost/N","release_date":"2026-03-01T10:20:30+02:00"})");
    ASSERT_TRUE(ofset);
    // With an offset the time is converted: 10:20:30+02:00 is 08:20:30 UTC.
    EXPECT_EQ(ofset->UpdateDate, QDateTime(QDate(2026, 3, 1), QTime(8, 20, 30), Qt::UTC));
    // An unreadable date does not reject the manifest, unlike a malformed digest in the table
    // above. The date falls back to the time passed in, and an absent digest leaves Sha256 empty.
    const auto bozuk = Oku(R"({"version":"2","url":"https://a.localhost/N","release_date":"dun"})");
    ASSERT_TRUE(bozuk);
    EXPECT_EQ(bozuk->UpdateDate, kSimdi);
    EXPECT_TRUE(bozuk->Sha256.isEmpty());
}

TEST(GuncellemeManifesti, VersionComparison) {
    struct TDurum {
        const char *A, *B;
        // The expected sign: -1 when A is the older version, 0 when they are equal, 1 when A is
        // the newer one.
        int Sonuc;
    };
    const TDurum durumlar[] = {
        {"1.2.49", "1.2.50", -1}, {"1.2.49", "1.2.49", 0},    {"1.2.49", "1.2.49.0", 0}, {"1.10", "1.9", 1},
        {"1.2.49", "1.3", -1},    {"1.2.49", "1.2", 1},       {"1.x.5", "1.0.5", 0},     {"", "0", 0},
        {"2", "10", -1},          {"1.2.49", "1.2.49.1", -1},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(std::string(d.A) + " vs " + d.B);
        EXPECT_EQ(CompareVersions(QString::fromLatin1(d.A), QString::fromLatin1(d.B)), d.Sonuc);
        // Swapping the operands must flip the sign, which covers the opposite direction without
        // extra rows. Equal versions stay at 0.
        EXPECT_EQ(CompareVersions(QString::fromLatin1(d.B), QString::fromLatin1(d.A)), -d.Sonuc);
    }
    // The current version comes first and the offered one second. An equal version is not newer,
    // so it offers no update.
    EXPECT_FALSE(IsNewerVersion(u"1.2.49"_s, u"1.2.49"_s));
    EXPECT_TRUE(IsNewerVersion(u"1.2.49"_s, u"1.3"_s));
}

// What the user would see, in order.
class TKayitGorunum : public IGuncellemeGorunumu {
public:
    void GuncellemeSonucu(const TGuncellemeSonucu& ASonuc) override { Sonuclar.push_back(ASonuc); }
    void GuncellemeIlerlemesi(int AProgress, const QString& AStatus) override {
        // Percentage and text are joined into one string such as "10 Güncelleme sunucusuna
        // bağlanılıyor...", so a single list comparison checks values, texts and order.
        Ilerlemeler << QString::number(AProgress) + u' ' + AStatus;
    }
    // Only the status is kept. The order of statuses is what the tests compare, and the update
    // data is read from the outcomes or from the updater itself.
    void GuncellemeDurumu(TUpdateStatus AStatus, const TUpdateInfo&) override { Durumlar.push_back(AStatus); }
    void GuncellemeHatasi(const QString& AErrorMsg) override { Hatalar << AErrorMsg; }

    std::vector<TGuncellemeSonucu> Sonuclar;
    QStringList Ilerlemeler;
    std::vector<TUpdateStatus> Durumlar;
    QStringList Hatalar;
};

// An HTTP error such as 503 is built here too: it is a response with a status, not a THttpHata.
// The updater treats the two differently, retrying a bad status at once and waiting after a
// connection failure.
THttpSonuc Yanit(int ADurum, const QByteArray& AGovde = {}) {
    THttpYanit y;
    y.Durum = ADurum;
    y.Govde = AGovde;
    return y;
}

THttpSonuc BaglantiHatasi() {
    THttpHata h;
    h.Tur = THttpHataTuru::htBaglanti;
    // This text comes back in the log line of the failed attempt, so the first test's expectation
    // must change with it.
    h.Metin = u"Couldn't connect to server"_s;
    h.AgKullanildi = true;
    return h;
}

// A manifest for the body ABody: its SHA-256 included, as a download without a key needs.
QByteArray IndirmeManifesti(const char* ASurum, const QByteArray& ABody) {
    return QByteArray(R"({"version":")") + ASurum + R"(","url":"https://nuvra.localhost/N","sha256":")" +
           QCryptographicHash::hash(ABody, QCryptographicHash::Sha256).toHex() + R"("})";
}

// The version is inserted without JSON escaping, so it must not contain quotes or backslashes. A
// test that needs such a version writes its own body.
QByteArray ManifestGovdesi(const char* ASurum) {
    return QByteArray(R"({"linux":{"version":")") + ASurum +
           R"(","download_url":"https://nuvra.localhost/NuvraM_yeni","release_notes":"notlar"}})";
}

class GuncellemeKontrolu : public ::testing::Test {
protected:
    void SetUp() override {
        FSaat->IscileriTut(true);
        TGuncelleyiciAyarlari a;
        a.ManifestUrl = kManifest;
        a.DownloadPath = FKlasor.Yol("updates");
        a.ProgramYolu = FKlasor.Yol("prog/Nuvra"); // not there: an install stages nothing
        a.BetikBaslat = [](const QString&, const QStringList&) {
            ADD_FAILURE() << "no installer may start here";
            return false;
        };
        a.Cikis = [] { ADD_FAILURE() << "the process must not end here"; };
        a.Indir = [this](const TDosyaIndirmeIstegi& AIstek) -> TDosyaIndirmeCevabi {
            if (FIndirmeSirasinda)
                FIndirmeSirasinda();
            QFile f(AIstek.Hedef);
            if (!f.open(QIODevice::WriteOnly) || f.write(FIndirme) != FIndirme.size())
                return THttpHata{THttpHataTuru::htDiger, u"yazilamadi"_s, 0, true};
            TDosyaIndirmeSonucu s;
            s.Durum = 200;
            s.Bayt = FIndirme.size();
            s.Sha256 = QCryptographicHash::hash(FIndirme, QCryptographicHash::Sha256);
            return s;
        };
        a.Getir = [this](const QString& AUrl, const THttpIlerleme&) {
            EXPECT_EQ(AUrl, kManifest);
            FIstekler.push_back(FSaat->Simdi());
            if (FCevaplar.empty())
                return BaglantiHatasi();
            THttpSonuc s = FCevaplar.front();
            FCevaplar.pop_front();
            return s;
        };
        FGuncelleyici = std::make_unique<TNuvraMAutoUpdate>(std::move(a));
        FGuncelleyici->SetGorunum(&FGorunum);
        FBaslangic = FSaat->Simdi();
    }
    void TearDown() override {
        FGuncelleyici.reset();
        FSaat->IscileriBirak();
    }
    // Runs held workers and queued steps until nothing is left to do now.
    void Calistir() {
        while (FSaat->IscileriCalistir() + FSaat->KuyruguCalistir() > 0) {
        }
    }
    std::vector<std::uint64_t> Gecen() const {
        std::vector<std::uint64_t> v;
        for (std::uint64_t t : FIstekler)
            v.push_back(t - FBaslangic);
        return v;
    }
    bool LogVar(const QString& ASatir) const { return FLog.Satirlar().contains(ASatir); }

    TGeciciLog FLog;
    TGeciciKlasor FKlasor;
    SanalZamanKapsami FSaat;
    // Answers for the manifest URL, taken from the front, one for each attempt.
    std::deque<THttpSonuc> FCevaplar;
    std::vector<std::uint64_t> FIstekler;
    QByteArray FIndirme = "yeni program";    // the body of every other URL
    std::function<void()> FIndirmeSirasinda; // runs while a download is on its way
    TKayitGorunum FGorunum;
    std::unique_ptr<TNuvraMAutoUpdate> FGuncelleyici;
    std::uint64_t FBaslangic = 0;
};

// The waits follow the attempt number: the first attempt at 0 ms, the second at 2000, the third
// 4000 ms after that at 6000. Each wait is checked one millisecond before its end and again at its
// end.
TEST_F(GuncellemeKontrolu, ConnectionFailuresAreTriedThreeTimesAfterWaitsOf2And4Seconds) {
    // True means that a check was started, not that it succeeded. The worker is still held, so
    // IsChecking() holds on the next line.
    ASSERT_TRUE(FGuncelleyici->CheckForUpdates(true));
    EXPECT_TRUE(FGuncelleyici->IsChecking());
    Calistir();
    FSaat->Ilerlet(1999);
    Calistir();
    EXPECT_EQ(Gecen(), (std::vector<std::uint64_t>{0}));
    FSaat->Ilerlet(1);
    Calistir();
    FSaat->Ilerlet(3999);
    Calistir();
    EXPECT_EQ(Gecen(), (std::vector<std::uint64_t>{0, 2000}));
    FSaat->Ilerlet(1);
    Calistir();
    EXPECT_EQ(Gecen(), (std::vector<std::uint64_t>{0, 2000, 6000}));
    EXPECT_EQ(FSaat->BekleyenOlaySayisi(), 0u); // no wait after the third

    // Three attempts make one check, so the view gets a single outcome.
    ASSERT_EQ(FGorunum.Sonuclar.size(), 1u);
    EXPECT_EQ(FGorunum.Sonuclar[0].Tur, TGuncellemeSonucuTuru::gsUlasilamadi);
    EXPECT_TRUE(FGorunum.Sonuclar[0].Manuel);
    EXPECT_EQ(FGorunum.Durumlar, (std::vector{TUpdateStatus::usChecking, TUpdateStatus::usError}));
    EXPECT_EQ(FGorunum.Hatalar, QStringList{u"Güncelleme kontrolü hatası: Güncelleme sunucusuna ulaşılamadı "
                                            u"(bağlantı hatası) URL: "_s +
                                            kManifest});
    EXPECT_FALSE(FGuncelleyici->IsChecking());
    // A failed check leaves the time at 0, as if no check had been made.
    EXPECT_EQ(FGuncelleyici->LastCheckTime(), 0u);
    EXPECT_TRUE(LogVar(u"WARN - [AUTO-UPDATE] ⚠️ Deneme 1 başarısız: Couldn't connect to server"_s));
    EXPECT_TRUE(LogVar(u"INFO - [AUTO-UPDATE] 2000ms bekleniyor..."_s));
    EXPECT_TRUE(LogVar(u"INFO - [AUTO-UPDATE] 4000ms bekleniyor..."_s));
    EXPECT_TRUE(LogVar(u"ERROR - ❌❌❌❌❌❌ ❌❌❌ [AUTO-UPDATE] ❌ Tüm denemeler başarısız, Response nil"_s));
    EXPECT_TRUE(LogVar(u"INFO - [AUTO-UPDATE] HTTP GET deneme 3/3"_s));
}

TEST_F(GuncellemeKontrolu, HttpErrorsAreTriedAgainAtOnceAndTheLastStatusDecides) {
    FCevaplar = {Yanit(503), Yanit(503), Yanit(503)};
    ASSERT_TRUE(FGuncelleyici->CheckForUpdates(true));
    Calistir();
    // All three requests fall at time 0: a bad status is retried without a wait, so the clock
    // never has to be moved.
    EXPECT_EQ(Gecen(), (std::vector<std::uint64_t>{0, 0, 0}));
    ASSERT_EQ(FGorunum.Sonuclar.size(), 1u);
    EXPECT_EQ(FGorunum.Sonuclar[0].Tur, TGuncellemeSonucuTuru::gsHttpHatasi);
    EXPECT_EQ(FGorunum.Sonuclar[0].HttpKodu, 503);
    EXPECT_FALSE(LogVar(u"INFO - [AUTO-UPDATE] 2000ms bekleniyor..."_s));

    // A connection failure on the second attempt waits as the second attempt's does; then a success.
    FIstekler.clear();
    // Moves the zero point to the present for the second half, together with the clearing of the
    // old requests.
    FBaslangic = FSaat->Simdi();
    // The 500 at 0 ms is retried at once. The connection failure that follows is the second
    // attempt, so it waits 4000 ms instead of 2000, and the manifest arrives at 4000.
    FCevaplar = {Yanit(500), BaglantiHatasi(), Yanit(200, ManifestGovdesi("1.2.49"))};
    ASSERT_TRUE(FGuncelleyici->CheckForUpdates(true));
    Calistir();
    FSaat->Ilerlet(4000);
    Calistir();
    EXPECT_EQ(Gecen(), (std::vector<std::uint64_t>{0, 0, 4000}));
    ASSERT_EQ(FGorunum.Sonuclar.size(), 2u);
    EXPECT_EQ(FGorunum.Sonuclar[1].Tur, TGuncellemeSonucuTuru::gsGuncel);
}

TEST_F(GuncellemeKontrolu, UpToDateAvailableAndUnreadable) {
    // The expected outcomes depend on the program's own version: 1.2.49 must not be newer than it
    // and 1.3 must be. These bodies need to change once the program reaches 1.3.
    FCevaplar = {Yanit(200, ManifestGovdesi("1.2.49"))};
    ASSERT_TRUE(FGuncelleyici->CheckForUpdates(true));
    Calistir();
    ASSERT_EQ(FGorunum.Sonuclar.size(), 1u);
    EXPECT_EQ(FGorunum.Sonuclar[0].Tur, TGuncellemeSonucuTuru::gsGuncel);
    EXPECT_EQ(FGorunum.Sonuclar[0].Bilgi.CurrentVersion, TNuvraMAutoUpdate::GetCurrentVersion());
    EXPECT_EQ(FGorunum.Ilerlemeler, QStringList({u"10 Güncelleme sunucusuna bağlanılıyor..."_s,
                                                 u"50 Güncelleme bilgileri alınıyor..."_s,
                                                 u"80 Güncelleme bilgileri işleniyor..."_s,
                                                 u"100 Güncelleme yok, en son sürüm kullanılıyor"_s}));
    EXPECT_EQ(FGorunum.Durumlar, (std::vector{TUpdateStatus::usChecking, TUpdateStatus::usNotAvailable}));
    // A check that finds nothing new still counts as done. The clock has not moved since, so the
    // times are equal.
    EXPECT_EQ(FGuncelleyici->LastCheckTime(), FSaat->Simdi());
    EXPECT_FALSE(FGuncelleyici->UpdateInfo().IsUpdateAvailable);

    FCevaplar = {Yanit(200, ManifestGovdesi("1.3"))};
    // Starts right after the previous check: a manual check is not held back by the interval.
    ASSERT_TRUE(FGuncelleyici->CheckForUpdates(true));
    Calistir();
    ASSERT_EQ(FGorunum.Sonuclar.size(), 2u);
    // Refers into the vector, so it must not be used after the next check, whose outcome may move
    // the elements.
    const TGuncellemeSonucu& m = FGorunum.Sonuclar[1];
    EXPECT_EQ(m.Tur, TGuncellemeSonucuTuru::gsMevcut);
    EXPECT_EQ(m.Bilgi.LatestVersion, u"1.3"_s);
    EXPECT_EQ(m.Bilgi.DownloadURL, u"https://nuvra.localhost/NuvraM_yeni"_s);
    EXPECT_EQ(m.Bilgi.ReleaseNotes, u"notlar"_s);
    EXPECT_TRUE(FGuncelleyici->UpdateInfo().IsUpdateAvailable);
    EXPECT_EQ(FGorunum.Ilerlemeler.last(), u"100 Yeni güncelleme bulundu: v1.3"_s);
    EXPECT_TRUE(LogVar(u"INFO - [AUTO-UPDATE] ✅ Yeni güncelleme mevcut: "_s +
                       TNuvraMAutoUpdate::GetCurrentVersion() + u" -> 1.3"_s));

    // Valid JSON, but without a download URL. This has the outcome of an unreadable manifest,
    // although the server answered with 200, and it is not retried.
    FCevaplar = {Yanit(200, "{\"version\":\"2\"}")};
    ASSERT_TRUE(FGuncelleyici->CheckForUpdates(true));
    Calistir();
    ASSERT_EQ(FGorunum.Sonuclar.size(), 3u);
    EXPECT_EQ(FGorunum.Sonuclar[2].Tur, TGuncellemeSonucuTuru::gsIslenemedi);
    EXPECT_EQ(FGorunum.Hatalar.last(), u"Güncelleme kontrolü hatası: Güncelleme bilgileri işlenemedi"_s);
    EXPECT_EQ(FGuncelleyici->UpdateInfo().LatestVersion, u"1.3"_s); // a failed check keeps the last result
}

TEST_F(GuncellemeKontrolu, TheRunningFlagGoesStaleAfter90Seconds) {
    ASSERT_TRUE(FGuncelleyici->CheckForUpdates(true)); // its worker never runs: a hung check
    FSaat->Ilerlet(1000);
    // A manual request during a running check is refused, but the user is told so through an
    // outcome.
    EXPECT_FALSE(FGuncelleyici->CheckForUpdates(true));
    ASSERT_EQ(FGorunum.Sonuclar.size(), 1u);
    EXPECT_EQ(FGorunum.Sonuclar[0].Tur, TGuncellemeSonucuTuru::gsZatenSuruyor);
    EXPECT_FALSE(FGuncelleyici->CheckForUpdates(false)); // a background one shows nothing
    EXPECT_EQ(FGorunum.Sonuclar.size(), 1u);

    FSaat->Ilerlet(89000); // exactly 90 s: not yet stale
    EXPECT_FALSE(FGuncelleyici->CheckForUpdates(true));
    EXPECT_FALSE(
        LogVar(u"WARN - [AUTO-UPDATE] ⚠️ Onceki kontrol BAYAT (>90sn) -> bayrak resetleniyor, devam"_s));
    // Now 90001 ms after the start, the first moment past the limit, so the flag is reset and a
    // second check begins.
    FSaat->Ilerlet(1);
    EXPECT_TRUE(FGuncelleyici->CheckForUpdates(true));
    EXPECT_TRUE(
        LogVar(u"WARN - [AUTO-UPDATE] ⚠️ Onceki kontrol BAYAT (>90sn) -> bayrak resetleniyor, devam"_s));
    // The hung worker is still held beside the new one. Resetting the flag does not remove it.
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 2u);

    // The hung worker answers late: its result is dropped, the new check's result stands.
    FCevaplar = {Yanit(200, ManifestGovdesi("9.0")), Yanit(200, ManifestGovdesi("1.2.49"))};
    Calistir();
    // Two refusals of manual requests and one real result. Had the late 9.0 been accepted, there
    // would be a further outcome or an available update.
    ASSERT_EQ(FGorunum.Sonuclar.size(), 3u);
    EXPECT_EQ(FGorunum.Sonuclar[2].Tur, TGuncellemeSonucuTuru::gsGuncel);
    EXPECT_FALSE(FGuncelleyici->UpdateInfo().IsUpdateAvailable);
    EXPECT_FALSE(FGuncelleyici->IsChecking());
}

TEST_F(GuncellemeKontrolu, DueTestAndTheBackgroundSchedule) {
    EXPECT_TRUE(FGuncelleyici->ShouldCheckForUpdates()); // never checked
    // The argument is the interval in minutes. The first check does not wait for it but comes
    // after a fixed 120000 ms, checked here at 119999 and one millisecond later.
    FGuncelleyici->StartBackgroundCheck(60);
    FSaat->Ilerlet(119999);
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
    FSaat->Ilerlet(1);
    EXPECT_TRUE(FGuncelleyici->IsChecking());
    EXPECT_TRUE(LogVar(u"INFO - [AUTO-UPDATE] Gecikmeli guncelleme kontrolu basliyor..."_s));
    FCevaplar = {Yanit(200, ManifestGovdesi("1.2.49"))};
    Calistir();
    // A background check that finds nothing new tells the view only for the pages' version.
    ASSERT_EQ(FGorunum.Sonuclar.size(), 1u);
    EXPECT_FALSE(FGorunum.Sonuclar[0].Manuel);
    EXPECT_EQ(FSaat->BekleyenOlaySayisi(), 0u); // one check, not repeated

    EXPECT_FALSE(FGuncelleyici->ShouldCheckForUpdates());
    // Unlike a manual check, a background one is refused until the interval is over, with a log
    // line and no outcome.
    EXPECT_FALSE(FGuncelleyici->CheckForUpdates(false));
    EXPECT_TRUE(LogVar(u"INFO - [AUTO-UPDATE] Background check henüz zamanı gelmedi"_s));
    // The interval runs from the last check: 60 minutes are 3600000 ms, and one millisecond less
    // is not yet due.
    FSaat->Ilerlet(60 * 60000 - 1);
    EXPECT_FALSE(FGuncelleyici->ShouldCheckForUpdates());
    FSaat->Ilerlet(1);
    EXPECT_TRUE(FGuncelleyici->ShouldCheckForUpdates());
    FGuncelleyici->StopBackgroundCheck();
    // The interval is over, yet stopping the background check makes the answer false.
    EXPECT_FALSE(FGuncelleyici->ShouldCheckForUpdates());

    // Stopped before its time, the schedule starts nothing; a failed background check shows no outcome.
    FGuncelleyici->StartBackgroundCheck(60);
    FGuncelleyici->StopBackgroundCheck();
    FSaat->Ilerlet(120000);
    EXPECT_FALSE(FGuncelleyici->IsChecking());
    // The due test is false after a stop, so it is turned on again before the next background
    // check.
    FGuncelleyici->SetBackgroundCheckEnabled(true);
    FSaat->Ilerlet(60 * 60000);
    // One answer for each of the three attempts. An attempt without one would become a connection
    // failure.
    FCevaplar = {Yanit(404), Yanit(404), Yanit(404)};
    ASSERT_TRUE(FGuncelleyici->CheckForUpdates(false));
    Calistir();
    EXPECT_EQ(FGorunum.Sonuclar.size(), 1u);
    // The view still receives the error status, even though no outcome is passed on.
    EXPECT_EQ(FGorunum.Durumlar.back(), TUpdateStatus::usError);
}

TEST_F(GuncellemeKontrolu, FileNamesAreCleanedAndALeftoverThatStaysGivesATimeStampedName) {
    FCevaplar = {Yanit(200, IndirmeManifesti("2.0.1", FIndirme))};
    ASSERT_TRUE(FGuncelleyici->CheckForUpdates(true));
    Calistir();
    EXPECT_EQ(FGuncelleyici->GetUpdateFileName(), u"NuvraM_2.0.1_linux"_s);
    // A leftover of that name that cannot be removed (here a folder with content).
    ASSERT_TRUE(QDir().mkpath(FKlasor.Yol("updates/NuvraM_2.0.1_linux/dolu")));
    ASSERT_TRUE(FGuncelleyici->DownloadUpdate(u"https://nuvra.localhost/N"_s));
    const QString yol = FGuncelleyici->IndirilenDosya();
    EXPECT_TRUE(QRegularExpression(u"/updates/\\d{8}_\\d{6}_NuvraM_2\\.0\\.1_linux$"_s).match(yol).hasMatch())
        << yol.toStdString();
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), FIndirme);
    const QStringList uyari =
        FLog.Satirlar().filter(u"WARN - [AUTO-UPDATE] OT140: Eski dosya silinemedi ("_s);
    ASSERT_EQ(uyari.size(), 1);
    EXPECT_TRUE(uyari[0].endsWith(u") - devam"_s));
}

TEST_F(GuncellemeKontrolu, ASecondDownloadWhileOneRunsStartsNothing) {
    FCevaplar = {Yanit(200, IndirmeManifesti("2.0.1", FIndirme))};
    ASSERT_TRUE(FGuncelleyici->CheckForUpdates(true));
    Calistir();
    std::optional<bool> ikinci;
    FIndirmeSirasinda = [&] {
        FIndirmeSirasinda = nullptr;
        EXPECT_TRUE(FGuncelleyici->IsDownloading());
        ikinci = FGuncelleyici->DownloadUpdate(u"https://nuvra.localhost/N"_s);
    };
    ASSERT_TRUE(FGuncelleyici->DownloadAndInstall(u"https://nuvra.localhost/N"_s));
    ASSERT_TRUE(FSaat->IsciCalistir()); // download, then the install, which finds no program to swap
    Calistir();
    ASSERT_TRUE(ikinci.has_value());
    EXPECT_FALSE(*ikinci);
    EXPECT_TRUE(LogVar(u"WARN - [AUTO-UPDATE] Indirme zaten devam ediyor"_s));
    EXPECT_FALSE(FGuncelleyici->IsDownloading());
    QFile f(FKlasor.Yol("updates/NuvraM_2.0.1_linux"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), FIndirme);
    EXPECT_EQ(std::count(FGorunum.Durumlar.begin(), FGorunum.Durumlar.end(), TUpdateStatus::usDownloading),
              1);
}

TEST_F(GuncellemeKontrolu, TheBridgeReachesTheInstalledUpdater) {
    // Hands over a plain pointer. The fixture keeps ownership, and the bridge functions below
    // reach the updater through it.
    GuncelleyiciAyarla(FGuncelleyici.get());
    QStringList duyulan;
    FCevaplar = {Yanit(200, ManifestGovdesi("1.2.49"))};
    ASSERT_TRUE(ManuelGuncellemeKontroluBaslat([&](int AProgress, const QString& AStatus) {
        duyulan << QString::number(AProgress) + u' ' + AStatus;
    }));
    Calistir();
    // The callback hears the same four steps as the view in an up-to-date check: 10, 50, 80 and
    // 100 percent.
    EXPECT_EQ(duyulan.size(), 4);
    EXPECT_EQ(duyulan.last(), u"100 Güncelleme yok, en son sürüm kullanılıyor"_s);
    FGuncelleyici.reset(); // uninstalls itself
    EXPECT_EQ(Guncelleyici(), nullptr);
    // With no updater installed the bridge refuses to start and returns false, instead of calling
    // into the destroyed one.
    EXPECT_FALSE(ManuelGuncellemeKontroluBaslat([](int, const QString&) {}));
}

} // namespace
} // namespace nuvra::test
