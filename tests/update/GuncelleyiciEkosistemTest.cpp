// The updater against the local ecosystem's update cases, started through the bridge method a page calls
// (apkGuncellemeKontrol), and its downloads: progress into the card and the pages, the size and SHA-256
// checks, HTTPS only through redirects, a full disk. Real HTTPS on loopback; waits run on virtual time.

#include "base/UygulamaKimligi.h"
#include "fixtures/DoluDisk.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/KopruOrtami.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/YerelEkosistem.h"
#include "services/uNuvraToast.h"
#include "update/GuncellemeArayuzu.h"
#include "update/GuncellemeSahteleri.h"
#include "update/uNuvraMAutoUpdate.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QLocale>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// Keeps what the updater reports so a test can examine it afterwards. The lists grow over the
// whole test, so a test that runs several checks compares sizes or reads the last entry. Progress
// is dropped here because the tests read it from the calls recorded in FPencere.
class TKayitGorunum : public IGuncellemeGorunumu {
public:
    void GuncellemeSonucu(const TGuncellemeSonucu& ASonuc) override { Sonuclar.push_back(ASonuc); }
    void GuncellemeIlerlemesi(int, const QString&) override {}
    void GuncellemeDurumu(TUpdateStatus AStatus, const TUpdateInfo&) override { Durumlar.push_back(AStatus); }
    void GuncellemeHatasi(const QString& AErrorMsg) override { Hatalar << AErrorMsg; }

    std::vector<TGuncellemeSonucu> Sonuclar;
    std::vector<TUpdateStatus> Durumlar;
    QStringList Hatalar;
};

// For "yeni" this gives ".../deneme/yeni/update_manifest.json". Kur uses it as the manifest
// address and Istekler as the path to count, so both stay in step when the layout changes.
QString DenemeYolu(const QString& ADurum) {
    return u"/x/xkavrel_kavrelltd/web/indir/deneme/"_s + ADurum + u"/update_manifest.json"_s;
}

class GuncelleyiciEkosistem : public KopruOrtami {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an
    // ecosystem that did not start. TearDown still runs then, with FGuncelleyici possibly empty,
    // which its reset accepts.
    void SetUp() override {
        KopruOrtami::SetUp();
        ASSERT_TRUE(FEkosistem.Hazir()) << FEkosistem.Hata().toStdString();
    }
    // The order matters: the bridge's pointer is cleared first so nothing can reach a destroyed
    // updater, then the updater goes while the base environment, with its clock and window, still
    // exists.
    void TearDown() override {
        GuncelleyiciAyarla(nullptr);
        FGuncelleyici.reset();
        KopruOrtami::TearDown();
    }
    // Builds an updater for one ecosystem case and registers it for the bridge. It overwrites the
    // manifest address, download folder and CA file in AAyarlar, and leaves the other settings as
    // the caller gave them. It may be called repeatedly in one test: the updater is replaced,
    // while FGorunum, the log and the download folder carry over from case to case.
    void Kur(const QString& ADurum, TGuncelleyiciAyarlari AAyarlar = {}) {
        AAyarlar.ManifestUrl = FEkosistem.Url(QString(), DenemeYolu(ADurum));
        AAyarlar.DownloadPath = FKlasor.Yol("updates");
        AAyarlar.Http.CaDosyasi = FEkosistem.CaDosyasi();
        // A caller that set its own program path keeps it, as the test with a package folder
        // needs. The small program file below is written either way.
        if (AAyarlar.ProgramYolu.isEmpty())
            AAyarlar.ProgramYolu = FKlasor.Yol("prog/Nuvra");
        QDir().mkpath(FKlasor.Yol("prog"));
        QFile program(FKlasor.Yol("prog/Nuvra"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("eski");
        FGuncelleyici = std::make_unique<TNuvraMAutoUpdate>(std::move(AAyarlar));
        FGuncelleyici->SetGorunum(&FGorunum);
        GuncelleyiciAyarla(FGuncelleyici.get());
    }
    // Runs the main-thread queue while the workers work, and lets virtual time flow (50 ms per turn, or
    // straight to the next wait), until AKosul holds; at most 60 s of real time.
    bool Surdur(const std::function<bool()>& AKosul) {
        // The limit is counted in real time because virtual time may jump by seconds in one turn,
        // while the HTTPS traffic it waits for needs real milliseconds.
        const auto son = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < son) {
            // The queue runs before the condition is tested, so that results the workers have
            // already posted count in this turn.
            FSaat->KuyruguCalistir();
            if (AKosul())
                return true;
            // Virtual time does not move the network; this short real pause gives the worker
            // threads a chance to get on.
            std::this_thread::sleep_for(5ms);
            const std::optional<std::uint64_t> sonraki = FSaat->SonrakiOlay();
            // With the clock at 1000 and the next wait due at 3000 the clock moves 2000 at once. A
            // wait due right now gives a difference of 0, which is raised to 1 so the clock still
            // moves. With nothing waiting it moves 50.
            FSaat->Ilerlet(sonraki ? std::max<std::uint64_t>(*sonraki - FSaat->Simdi(), 1) : 50);
        }
        // A last run of the queue after the limit, so a result that arrived during the final pause
        // is still seen.
        FSaat->KuyruguCalistir();
        return AKosul();
    }
    // A manual check as a page starts it, to its outcome.
    TGuncellemeSonucu Kontrol() {
        // The count is taken before the start, because the outcomes of earlier checks stay in
        // Sonuclar and would otherwise end the wait at once. IsChecking is part of the condition
        // too, so the updater is idle again when the caller goes on to a download.
        const std::size_t once = FGorunum.Sonuclar.size();
        FKopru.apkGuncellemeKontrol();
        EXPECT_TRUE(Surdur([&] { return FGorunum.Sonuclar.size() > once && !FGuncelleyici->IsChecking(); }));
        // After a timeout the list may be empty, and back() on an empty vector is undefined; a
        // default outcome lets the caller's own expectations report the failure.
        return FGorunum.Sonuclar.empty() ? TGuncellemeSonucu{} : FGorunum.Sonuclar.back();
    }
    // Counts the manifest requests the ecosystem received for one case. A test that uses the same
    // case twice has to subtract an earlier reading.
    qint64 Istekler(const QString& ADurum) {
        return FEkosistem.IstekSayisi(QString(), u"GET"_s, DenemeYolu(ADurum));
    }
    // Hidden files are listed as well, so a partial download under a dot name would be noticed. A
    // folder that does not exist gives an empty list, which suits the cases where a download is
    // refused before anything is written.
    QStringList IndirmeKlasoru() const {
        return QDir(FKlasor.Yol("updates")).entryList(QDir::Files | QDir::Hidden);
    }

    // The ecosystem is handed the path of a built program to serve as the new version; the path
    // comes in as a string literal at compile time.
    TYerelEkosistem FEkosistem{{u"--guncelleme-programi"_s, QStringLiteral(NUVRA_YENI_SURUM_DENEME)}};
    TGeciciKlasor FKlasor;
    TKayitGorunum FGorunum;
    // Holds the address of FGorunum, which is declared before it and therefore outlives it.
    std::unique_ptr<TNuvraMAutoUpdate> FGuncelleyici;
};

// Each row names a different case folder, so the request count can be compared directly without
// subtracting an earlier one.
TEST_F(GuncelleyiciEkosistem, EveryCaseOfTheCheck) {
    struct TDurum {
        const char* Ad;
        TGuncellemeSonucuTuru Tur;
        // Manifest requests expected for the case. The 503 answer is asked for 3 times, while an
        // answer that arrived but could not be used ("bozuk", "http_url") is final after 1.
        qint64 Istek;
        QString Yeni{};
        bool Kritik = false, Zorunlu = false;
        int Kod = 0;
    };
    // The version of the running build, which must be lower than the 99.0.0 of the manifests for
    // the gsMevcut rows to hold.
    const QString surum = TNuvraMAutoUpdate::GetCurrentVersion();
    const TDurum durumlar[] = {
        {"guncel", TGuncellemeSonucuTuru::gsGuncel, 1},
        {"yeni", TGuncellemeSonucuTuru::gsMevcut, 1, u"99.0.0"_s},
        {"zorunlu", TGuncellemeSonucuTuru::gsMevcut, 1, u"99.0.0"_s, false, true},
        {"kritik", TGuncellemeSonucuTuru::gsMevcut, 1, u"99.0.0"_s, true, false},
        {"windows_uyesi", TGuncellemeSonucuTuru::gsGuncel, 1},
        {"ust_duzey", TGuncellemeSonucuTuru::gsMevcut, 1, u"99.0.0"_s},
        {"503", TGuncellemeSonucuTuru::gsHttpHatasi, 3, {}, false, false, 503},
        {"bozuk", TGuncellemeSonucuTuru::gsIslenemedi, 1},
        {"http_url", TGuncellemeSonucuTuru::gsIslenemedi, 1},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        Kur(QString::fromLatin1(d.Ad));
        const TGuncellemeSonucu s = Kontrol();
        EXPECT_EQ(s.Tur, d.Tur);
        EXPECT_TRUE(s.Manuel);
        EXPECT_EQ(s.HttpKodu, d.Kod);
        EXPECT_EQ(Istekler(QString::fromLatin1(d.Ad)), d.Istek);
        // HTTP errors are tried again without waiting.
        EXPECT_EQ(Say(u"ms bekleniyor..."_s), 0);
        // The details are compared only when an update was found; in the other rows Yeni is empty
        // and the flags keep their defaults.
        if (d.Tur == TGuncellemeSonucuTuru::gsMevcut) {
            EXPECT_EQ(s.Bilgi.CurrentVersion, surum);
            EXPECT_EQ(s.Bilgi.LatestVersion, d.Yeni);
            EXPECT_EQ(s.Bilgi.IsCritical, d.Kritik);
            EXPECT_EQ(s.Bilgi.IsForced, d.Zorunlu);
            // Only the start is compared, because the rest holds the port the local server listens
            // on.
            EXPECT_TRUE(s.Bilgi.DownloadURL.startsWith(u"https://nuvra.localhost:"_s));
        }
    }
    // The pages heard the progress of every check through the bridge's handler.
    EXPECT_TRUE(FPencere.Cagrilar.contains(
        u"JSCalistirPublic try{if(typeof window.qzGuncellemeProgress===\"function\")"
        u"window.qzGuncellemeProgress(10,'Güncelleme sunucusuna bağlanılıyor...');}catch(e){}"_s));
}

TEST_F(GuncelleyiciEkosistem, AnUnreachableServerIsTriedThreeTimesWithWaits) {
    Kur(u"guncel"_s);
    ASSERT_TRUE(FEkosistem.HostDurdur(QString())) << FEkosistem.Hata().toStdString();
    // Read from the virtual clock, so the seconds waited below cost the test hardly any real time.
    const std::uint64_t basla = FSaat->Simdi();
    const TGuncellemeSonucu s = Kontrol();
    EXPECT_EQ(s.Tur, TGuncellemeSonucuTuru::gsUlasilamadi);
    // The ecosystem counts attempts on the stopped host as well, which is how the three tries can
    // be seen from outside the updater.
    EXPECT_EQ(Istekler(u"guncel"_s), 3);
    // The waits between three tries are 2000 + 4000 = 6000 ms, with none after the last. The bound
    // is a minimum because Surdur also moves the clock by 50 ms whenever nothing is waiting.
    EXPECT_GE(FSaat->Simdi() - basla, 6000u);
    EXPECT_TRUE(SatirVar("INFO", u"[AUTO-UPDATE] 2000ms bekleniyor..."_s));
    EXPECT_TRUE(SatirVar("INFO", u"[AUTO-UPDATE] 4000ms bekleniyor..."_s));
    EXPECT_EQ(FGorunum.Durumlar.back(), TUpdateStatus::usError);
}

TEST_F(GuncelleyiciEkosistem, ASlowDownloadReportsProgressToTheCardAndThePages) {
    // The default locale belongs to the whole process, so the previous one is remembered and put
    // back once the download is over. Turkish groups digits with a dot, which is why 262144 bytes
    // are expected as "262.144" below.
    const QLocale onceki;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    bool basladi = false, cikti = false;
    TGuncelleyiciAyarlari a;
    // The assignment yields true, so the lambda both records the call and tells the updater that
    // the install script was started; no script runs in this test.
    a.BetikBaslat = [&](const QString&, const QStringList&) { return basladi = true; };
    // Takes the place of ending the process, and serves as the signal that the whole path from
    // download to install is through.
    a.Cikis = [&] { cikti = true; };
    Kur(u"yavas"_s, std::move(a));
    ASSERT_EQ(Kontrol().Tur, TGuncellemeSonucuTuru::gsMevcut);
    // Calls recorded during the check are dropped, so the list below starts with the download's
    // own first message.
    FPencere.Cagrilar.clear();
    FPencere.IndirmeAktif = true; // the card's button was pressed
    // A true result says only that the work has begun. The download and the checks go on in the
    // workers, so Surdur has to run until the exit is asked for.
    ASSERT_TRUE(FGuncelleyici->DownloadAndInstall());
    EXPECT_TRUE(Surdur([&] { return cikti; })) << Satirlar().join(u'\n').toStdString();
    QLocale::setDefault(onceki);

    QStringList kart;
    // The prefix with its space is 27 characters long, so mid(27) leaves the percentage and the
    // text, such as "98 Güncelleme doğrulandı".
    for (const QString& c : FPencere.Cagrilar)
        if (c.startsWith(u"GuncellemeProgressGuncelle "_s))
            kart << c.mid(27);
    // The least a complete run can give: the start, one download report, 98 and 100. Stopping here
    // also keeps first() from being called on an empty list.
    ASSERT_GE(kart.size(), 4) << kart.join(u'\n').toStdString();
    EXPECT_EQ(kart.first(), u"0 Indirme basliyor..."_s);
    // The download itself ends below 100: that comes only once the file and the program passed their checks.
    EXPECT_TRUE(kart.contains(u"90 İndiriliyor... 100% (262.144 / 262.144)"_s))
        << kart.join(u'\n').toStdString();
    // Downloading fills the card's scale up to 90, so "100%" in the text and 90 in front belong
    // together. The remaining steps are 98 once the file is verified and 100 once the script has
    // been handed over, in that order and with nothing after them.
    EXPECT_EQ(kart.mid(kart.size() - 2),
              (QStringList{u"98 Güncelleme doğrulandı"_s,
                           u"100 Güncelleme uygulandı, program yeniden başlatılıyor..."_s}));
    // Starting at -1 and skipping the first entry allows the download to report 0 once more after
    // the opening "0 Indirme basliyor...". From there each percentage must be higher than the one
    // before.
    int son = -1;
    for (const QString& k : kart.mid(1)) {
        const int p = k.section(u' ', 0, 0).toInt();
        EXPECT_GT(p, son) << k.toStdString(); // never the same percentage twice
        son = p;
    }
    EXPECT_TRUE(FPencere.Cagrilar.contains(
        u"GuncellemeProgressBitti true Güncelleme uygulandı, program yeniden başlatılıyor..."_s));
    // The pages get the same percentage and text as the card, wrapped in a script that does
    // nothing when the page has no handler.
    EXPECT_TRUE(FPencere.Cagrilar.contains(
        u"JSCalistirPublic try{if(typeof window.qzGuncellemeProgress===\"function\")"
        u"window.qzGuncellemeProgress(90,'İndiriliyor... 100% (262.144 / 262.144)');}catch(e){}"_s));
    EXPECT_TRUE(basladi);
    // The comparison covers the complete list from the check to the install, so an extra, missing
    // or reordered status fails here, an error in between included.
    EXPECT_EQ(FGorunum.Durumlar, (std::vector{TUpdateStatus::usChecking, TUpdateStatus::usDownloading,
                                              TUpdateStatus::usDownloaded, TUpdateStatus::usInstalling,
                                              TUpdateStatus::usInstalled}));
}

// In these cases the check itself succeeds and the manifest offers an update; the refusal comes
// from the download.
TEST_F(GuncelleyiciEkosistem, AWrongFileIsRefusedAndNothingThatLooksCompleteStays) {
    struct TDurum {
        const char* Ad;
        // The start of the expected error. The rest may hold sizes or network details that the
        // test does not pin down.
        QString Hata;
    };
    // "http_yonlendirme" has to stay the last row, because the check after the loop reads its
    // message as the last error. "sha_yok" is refused before downloading since no signature key is
    // set here; with a key the same case is accepted, as the next test shows.
    const TDurum durumlar[] = {
        {"yanlis_boyut", u"Indirme yarim kaldi: "_s},
        {"yanlis_sha", u"Indirme yarim kaldi: SHA-256 uyusmuyor"_s},
        {"sha_yok", u"Güncelleme doğrulanamıyor (SHA-256 yok), indirilmedi"_s},
        {"buyuk", u"Indirme yarim kaldi: dosya bildirilen 1000 byte boyutunu asti"_s},
        {"http_yonlendirme", u"Sunucuya baglanilamadi: "_s},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        Kur(QString::fromLatin1(d.Ad));
        ASSERT_EQ(Kontrol().Tur, TGuncellemeSonucuTuru::gsMevcut);
        // DownloadUpdate returns the outcome of the finished download, unlike DownloadAndInstall,
        // so the error, the folder and the status can be examined right after it.
        EXPECT_FALSE(FGuncelleyici->DownloadUpdate(FGuncelleyici->UpdateInfo().DownloadURL));
        ASSERT_FALSE(FGorunum.Hatalar.isEmpty());
        EXPECT_TRUE(FGorunum.Hatalar.last().startsWith(d.Hata)) << FGorunum.Hatalar.last().toStdString();
        // The folder is not emptied between the cases, so a leftover of one case would also fail
        // those after it.
        EXPECT_EQ(IndirmeKlasoru(), QStringList());
        EXPECT_EQ(FGorunum.Durumlar.back(), TUpdateStatus::usError);
        EXPECT_FALSE(FGuncelleyici->IsDownloading());
    }
    // The redirect was refused before it was followed: the plain-http address was never asked for.
    EXPECT_TRUE(FGorunum.Hatalar.last().contains(u"https"_s)) << FGorunum.Hatalar.last().toStdString();

    // An http address starts nothing at all.
    const qint64 once = FEkosistem.IstekSayisi(QString(), u"GET"_s,
                                               u"/x/xkavrel_kavrelltd/web/indir/deneme/dosya/NuvraM_yeni"_s);
    // Only the scheme differs from an address the ecosystem serves; host, port and path are the
    // same. The refusal therefore rests on the scheme alone, and the unchanged count shows that no
    // request went out over https in its place.
    EXPECT_FALSE(FGuncelleyici->DownloadAndInstall(
        FEkosistem.Url(QString(), u"/x/xkavrel_kavrelltd/web/indir/deneme/dosya/NuvraM_yeni"_s)
            .replace(u"https:"_s, u"http:"_s)));
    EXPECT_EQ(FGorunum.Hatalar.last(), u"Güncelleme URL bilgisi bulunamadı. Lütfen tekrar deneyin."_s);
    EXPECT_EQ(FEkosistem.IstekSayisi(QString(), u"GET"_s,
                                     u"/x/xkavrel_kavrelltd/web/indir/deneme/dosya/NuvraM_yeni"_s),
              once);
}

// With the ecosystem's key set, only a file signed with it is kept; without a signature, or with one over
// other bytes, the download is refused and nothing stays.
TEST_F(GuncelleyiciEkosistem, WithAKeySetOnlyAFileSignedWithItIsKept) {
    struct TDurum {
        const char* Ad;
        QString Anahtar;
        QString Hata; // empty: kept
    };
    // The key arrives as base64 text; checking that it decodes to 32 bytes keeps a broken fixture
    // from passing as a refused signature in the cases below.
    const QString anahtar = FEkosistem.GuncellemeImzaAnahtari();
    ASSERT_EQ(QByteArray::fromBase64(anahtar.toLatin1()).size(), 32);
    // Another key, valid as a key: the right file is still refused.
    const QString baska = QString::fromLatin1(QByteArray(32, '\x11').toBase64());
    // "sha_yok" is kept here although it has no digest: the signature takes over that role. A
    // missing signature and a wrong one give different messages. "yeni" appears twice to show that
    // the same file passes or fails depending on the key alone.
    const TDurum durumlar[] = {
        {"yeni", anahtar, {}},
        {"sha_yok", anahtar, {}},
        {"imzasiz", anahtar, u"Güncelleme imzasız, kurulmadı"_s},
        {"yanlis_imza", anahtar, u"Güncelleme imzası doğrulanamadı: imza dogrulanamadi"_s},
        {"yeni", baska, u"Güncelleme imzası doğrulanamadı: "_s},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(std::string(d.Ad) + (d.Anahtar == anahtar ? "" : " (baska anahtar)"));
        // The accepted cases leave NuvraM_99.0.0_linux behind, which would break the empty-folder
        // expectation of the refused ones that follow.
        QDir(FKlasor.Yol("updates")).removeRecursively();
        TGuncelleyiciAyarlari a;
        a.ImzaAnahtari = d.Anahtar;
        Kur(QString::fromLatin1(d.Ad), std::move(a));
        ASSERT_EQ(Kontrol().Tur, TGuncellemeSonucuTuru::gsMevcut);
        const bool tamam = FGuncelleyici->DownloadUpdate(FGuncelleyici->UpdateInfo().DownloadURL);
        if (d.Hata.isEmpty()) {
            EXPECT_TRUE(tamam) << FGorunum.Hatalar.join(u'\n').toStdString();
            // Exactly one file under its final name: a partial file left beside it would fail this
            // as well.
            EXPECT_EQ(IndirmeKlasoru(), QStringList{u"NuvraM_99.0.0_linux"_s});
            EXPECT_TRUE(SatirVar("INFO", u"[AUTO-UPDATE] OT140: imza dogrulandi"_s));
        } else {
            EXPECT_FALSE(tamam);
            ASSERT_FALSE(FGorunum.Hatalar.isEmpty());
            EXPECT_TRUE(FGorunum.Hatalar.last().startsWith(d.Hata)) << FGorunum.Hatalar.last().toStdString();
            EXPECT_EQ(IndirmeKlasoru(), QStringList());
        }
    }
}

// Without a key the update is said to be unsigned, once per download.
TEST_F(GuncelleyiciEkosistem, WithoutAKeyTheDigestIsRequiredAndTheUpdateIsSaidToBeUnsigned) {
    Kur(u"yeni"_s);
    ASSERT_EQ(Kontrol().Tur, TGuncellemeSonucuTuru::gsMevcut);
    ASSERT_TRUE(FGuncelleyici->DownloadUpdate(FGuncelleyici->UpdateInfo().DownloadURL));
    // The whole log of the test is searched, so the count of 1 also shows that the check before
    // the download adds no such line.
    EXPECT_EQ(Satirlar().filter(u"Guncelleme imzasiz"_s).size(), 1);
}

TEST_F(GuncelleyiciEkosistem, ACorrectDownloadIsWrittenWholeAndAFullDiskFailsClearly) {
    Kur(u"yeni"_s);
    ASSERT_EQ(Kontrol().Tur, TGuncellemeSonucuTuru::gsMevcut);
    {
        // The write limit lasts as long as this object, so it ends with the block and the second
        // download can write its file in full.
        TYazmaKotasi kota(10);
        EXPECT_FALSE(FGuncelleyici->DownloadUpdate(FGuncelleyici->UpdateInfo().DownloadURL));
    }
    EXPECT_TRUE(FGorunum.Hatalar.last().startsWith(u"Indirme yarim kaldi: disk dolu"_s))
        << FGorunum.Hatalar.last().toStdString();
    EXPECT_EQ(IndirmeKlasoru(), QStringList());

    // The same updater is used again without a new check: a failed write must leave the update's
    // details in place and the updater ready for another try.
    ASSERT_TRUE(FGuncelleyici->DownloadUpdate(FGuncelleyici->UpdateInfo().DownloadURL));
    EXPECT_EQ(IndirmeKlasoru(), QStringList{u"NuvraM_99.0.0_linux"_s});
    EXPECT_EQ(FGuncelleyici->IndirilenDosya(), FKlasor.Yol("updates/NuvraM_99.0.0_linux"));
    QFile f(FGuncelleyici->IndirilenDosya());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The digest is computed from the bytes on disk, so a file cut short while writing would be
    // caught even if the updater had hashed the complete stream. toHex gives lower-case digits,
    // which the manifest's digest has to match.
    EXPECT_EQ(QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()),
              FGuncelleyici->UpdateInfo().Sha256);
}

// The prompts the main window holds, installed as the updater's view: a manual check a page starts ends
// in its toast over the window and its text on the card.
class GuncellemeIstemleriEkosistem : public GuncelleyiciEkosistem {
protected:
    // Qt needs its application object before the first widget is created, so Hazirla comes ahead
    // of FAna. The window is shown because a child widget counts as visible only inside a shown
    // window, and the toast is given that window.
    void SetUp() override {
        GuncelleyiciEkosistem::SetUp();
        QtUygulamasi::Hazirla();
        FAna = std::make_unique<QWidget>();
        FAna->resize(396, 780);
        FAna->show();
        TNuvraToast::Initialize(FAna.get());
    }
    // Goes from the users to the used: the prompts refer to the window and the updater, the toast
    // to the window, so the window goes after both and the updater last.
    void TearDown() override {
        FIstemler.reset();
        TNuvraToast::Finalize();
        FAna.reset();
        GuncelleyiciEkosistem::TearDown();
    }
    // The old prompts hold a reference to the old updater, so they are destroyed before Kur
    // replaces it. The new ones come after Kur, which installs FGorunum as the view, and take its
    // place.
    void IstemleriKur(const QString& ADurum) {
        FIstemler.reset();
        Kur(ADurum);
        FIstemler = std::make_unique<TGuncellemeArayuzu>(FAna.get(), *FGuncelleyici, FSayfalar);
    }
    // A box that was answered may remain a child of the window for a while, so only visible ones
    // count as open.
    std::vector<QMessageBox*> AcikKutular() const {
        std::vector<QMessageBox*> kutular;
        for (QMessageBox* k : FAna->findChildren<QMessageBox*>(u"GuncellemeDiyalogu"_s))
            if (k->isVisible())
                kutular.push_back(k);
        return kutular;
    }

    std::unique_ptr<QWidget> FAna;
    TSahteSayfalar FSayfalar;
    // Declared after the window and the pages it refers to, so it would be destroyed before them.
    std::unique_ptr<TGuncellemeArayuzu> FIstemler;
};

TEST_F(GuncellemeIstemleriEkosistem, AManualCheckFromAPageShowsItsToastAndCardText) {
    struct TDurum {
        const char* Ad;
        bool SunucuKapali;
        qint64 Istek;
        int Bekleme; // "... ms bekleniyor..." lines
        TToastType Toast;
        QString ToastMetni;
        QString KartMetni; // empty: the card is in update mode
    };
    const QString surum = TNuvraMAutoUpdate::GetCurrentVersion();
    const TDurum durumlar[] = {
        {"guncel", false, 1, 0, TToastType::ttInfo, u"✅ NuvraM güncel: v"_s + surum,
         u"✓ Nuvra güncel sürümde.\r\nMevcut sürüm: v"_s + surum + u"\r\nDaha yeni sürüm bulunmadı."_s},
        {"yeni",
         false,
         1,
         0,
         TToastType::ttInfo,
         u"🆕 "_s + SurumluMetin(u"update.available"_s, u"99.0.0"_s),
         {}},
        {"503", false, 3, 0, TToastType::ttWarning, u"⚠️ Sunucu yanıt vermedi (HTTP 503)"_s,
         u"Güncelleme sunucusuna bağlanılamadı (HTTP 503).\r\nİnternet bağlantını kontrol edip tekrar dene."_s},
        {"bozuk", false, 1, 0, TToastType::ttWarning, u"⚠️ Güncelleme bilgileri işlenemedi"_s,
         u"Güncelleme kontrolü başarısız.\r\nSunucu yanıtı işlenemedi. Lütfen tekrar dene."_s},
        {"guncel", true, 3, 2, TToastType::ttWarning, u"⚠️ Güncelleme sunucusuna ulaşılamadı"_s,
         u"Güncelleme sunucusuna ulaşılamadı.\r\nİnternet bağlantını kontrol edip tekrar dene."_s},
    };
    for (const TDurum& d : durumlar) {
        const QString ad = QString::fromLatin1(d.Ad);
        SCOPED_TRACE(d.Ad + std::string(d.SunucuKapali ? " (kapali)" : ""));
        IstemleriKur(ad);
        // "guncel" occurs in two rows and the log spans the whole test, so both counts are
        // compared as differences from these readings.
        const qint64 istekOnce = Istekler(ad);
        const int beklemeOnce = Say(u"ms bekleniyor..."_s);
        if (d.SunucuKapali) {
            ASSERT_TRUE(FEkosistem.HostDurdur(QString())) << FEkosistem.Hata().toStdString();
        }
        FKopru.apkGuncellemeKontrol();
        // Nothing has run the queue since the call, so this shows that the bridge method starts
        // the check and returns while it is still under way.
        ASSERT_TRUE(FGuncelleyici->IsChecking());
        // The card belongs to FIstemler; the reference holds until the next IstemleriKur.
        TGuncellemeKarti& kart = FIstemler->Kart();
        // An update shows the card in update mode from a queued step.
        ASSERT_TRUE(Surdur([&] {
            return !FGuncelleyici->IsChecking() && kart.Goruluyor() && TNuvraToast::Mevcut() &&
                   TNuvraToast::Mevcut()->GetIsVisible();
        }));
        EXPECT_EQ(Istekler(ad) - istekOnce, d.Istek);
        EXPECT_EQ(Say(u"ms bekleniyor..."_s) - beklemeOnce, d.Bekleme);
        EXPECT_EQ(TNuvraToast::Mevcut()->Tur(), d.Toast);
        EXPECT_EQ(TNuvraToast::Mevcut()->Mesaj(), d.ToastMetni);
        // An outcome has to stop the spinner whichever way the check ended.
        EXPECT_FALSE(kart.SpinnerDonuyor());
        if (d.KartMetni.isEmpty()) {
            EXPECT_FALSE(kart.KontrolModunda());
            EXPECT_TRUE(kart.GuncelleGorunur());
            EXPECT_TRUE(kart.MevcutMetni().contains(surum)) << kart.MevcutMetni().toStdString();
            EXPECT_TRUE(kart.YeniMetni().contains(u"99.0.0"_s)) << kart.YeniMetni().toStdString();
            // The optional question came with it; No postpones.
            const std::vector<QMessageBox*> kutular = AcikKutular();
            ASSERT_EQ(kutular.size(), 1u);
            EXPECT_TRUE(kutular.front()->text().contains(u"99.0.0"_s));
            // The click is handled before it returns, so the postponing toast can be read at once.
            // The current toast is asked for again because a new message may have replaced the
            // earlier one.
            kutular.front()->button(QMessageBox::No)->click();
            EXPECT_EQ(TNuvraToast::Mevcut()->Mesaj(), ErtelemeToastu().Metin);
        } else {
            // Without an update the card stays in check mode with its text and a button to close
            // it, and no question is asked.
            EXPECT_TRUE(kart.KontrolModunda());
            EXPECT_TRUE(kart.TamamGorunur());
            EXPECT_EQ(kart.KontrolMetni(), d.KartMetni);
            EXPECT_TRUE(AcikKutular().empty());
        }
        if (d.SunucuKapali) {
            // The host was stopped for this row alone; starting it again keeps the outcome of
            // other rows independent of their position in the table.
            ASSERT_TRUE(FEkosistem.HostBaslat(QString())) << FEkosistem.Hata().toStdString();
        }
        // Toast and card are hidden so that the next case's wait cannot be satisfied by what this
        // one left on screen.
        TNuvraToast::Mevcut()->Hide();
        kart.Gizle();
    }
}

// An install the program may not change (a package laid its marker, or the folder cannot be written): the
// check still says a new version exists, the card says who updates it and offers no download, and nothing
// is fetched or written into the program folder.
TEST_F(GuncellemeIstemleriEkosistem, AnInstallTheProgramMayNotChangeOffersNoDownload) {
    // Creates the parent folders before opening, since QFile does not create them. The file is
    // closed, and its contents written out, when the lambda returns.
    const auto Yaz = [](const QString& AYol, const QByteArray& AIcerik) {
        QFile f(AYol);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(AYol).absolutePath()) && f.open(QIODevice::WriteOnly));
        f.write(AIcerik);
    };
    for (const bool saltOkunur : {false, true}) {
        SCOPED_TRACE(saltOkunur ? "read-only folder" : "package marker");
        TKucukTmpfs tmpfs;
        QString klasor = FKlasor.Yol("paket");
        if (saltOkunur) {
            if (!tmpfs.Hazir()) {
                // The mount may not be possible on every machine. Printing and continuing leaves
                // the result of the package case standing, whereas GTEST_SKIP would mark the whole
                // test as skipped.
                std::cout << "[  SKIPPED ] read-only case: " << tmpfs.Neden() << '\n';
                continue;
            }
            klasor = tmpfs.Yol();
            // The program has to be written before the remount, after which the folder takes no
            // more files.
            Yaz(klasor + u"/Nuvra"_s, "eski");
            // Even root cannot write a file system mounted read-only.
            ASSERT_EQ(::mount("tmpfs", QFile::encodeName(klasor).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                              nullptr),
                      0)
                << std::strerror(errno);
        } else {
            Yaz(klasor + u"/Nuvra"_s, "eski");
            // The marker is an empty file: its presence under this name is what counts.
            Yaz(klasor + u'/' + QLatin1String(kPaketIsaretiDosyasi), {});
        }
        // Taken before the updater exists, with folders and hidden names included, so a staged
        // copy, a backup or a write probe left behind would show in the comparison at the end.
        const QStringList once = QDir(klasor).entryList(QDir::AllEntries | QDir::Hidden);
        // The same order as in IstemleriKur, written out because this case passes its own program
        // path.
        FIstemler.reset();
        TGuncelleyiciAyarlari a;
        a.ProgramYolu = klasor + u"/Nuvra"_s;
        Kur(u"yeni"_s, std::move(a));
        FIstemler = std::make_unique<TGuncellemeArayuzu>(FAna.get(), *FGuncelleyici, FSayfalar);
        const QString dosyaYolu = u"/x/xkavrel_kavrelltd/web/indir/deneme/dosya/NuvraM_yeni"_s;
        const qint64 indirmeOnce = FEkosistem.IstekSayisi(QString(), u"GET"_s, dosyaYolu);
        FKopru.apkGuncellemeKontrol();
        TGuncellemeKarti& kart = FIstemler->Kart();
        ASSERT_TRUE(Surdur([&] { return !FGuncelleyici->IsChecking() && kart.Goruluyor(); }));
        EXPECT_FALSE(kart.KontrolModunda());
        EXPECT_TRUE(kart.YeniMetni().contains(u"99.0.0"_s)) << kart.YeniMetni().toStdString();
        EXPECT_EQ(kart.NotMetni(), u"Bu kurulum paket yöneticisiyle güncellenir"_s);
        EXPECT_FALSE(kart.GuncelleGorunur());
        // The loop answers the optional question if it was asked and does nothing when no box is
        // open, so the test does not depend on either.
        for (QMessageBox* k : AcikKutular())
            k->button(QMessageBox::No)->click();
        // Any road that still asks for the download is refused with the same text.
        QStringList hatalar;
        FGuncelleyici->SetOnError([&](const QString& AHata) { hatalar << AHata; });
        // The refusal is immediate: the error is in the list when the call returns, without
        // running the queue.
        EXPECT_FALSE(FGuncelleyici->DownloadAndInstall());
        EXPECT_EQ(hatalar, QStringList{u"Bu kurulum paket yöneticisiyle güncellenir"_s});
        EXPECT_EQ(FEkosistem.IstekSayisi(QString(), u"GET"_s, dosyaYolu), indirmeOnce);
        EXPECT_EQ(QDir(klasor).entryList(QDir::AllEntries | QDir::Hidden), once);
        FIstemler.reset();
    }
}

} // namespace
} // namespace nuvra::test
