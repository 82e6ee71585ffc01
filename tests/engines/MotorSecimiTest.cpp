/*
 * Checks how the program picks its web engine at start. TMotorSecici first decides between keeping
 * the registered default (Edge) and replacing it with MSHTML, then tries to start Chromium, which
 * takes over from either, and finally logs the choice. The result lives in the process-wide
 * service registry, so the tests compare the registered service object as well as the returned
 * value and the exact log lines. The fixture supplies the probes, factories and process exit as
 * callables whose answers are fields, which lets a test stage a machine without that machine. The
 * last test covers the profile made ahead for the registered engine and depends on no application
 * object existing yet.
 */
#include "engines/MotorSecimi.h"

#include "app/uWebViewCacheTemizle.h"
#include "engines/u_nuvra_web_cef.h"
#include "engines/u_nuvra_web_mshtml.h"
#include "engines/WebProfili.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SahteMotor.h"
#include "platform/Kayit.h"
#include "platform/Klasorler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace nuvra;
using nuvra::test::TGeciciKlasor;
using nuvra::test::TGeciciLog;
using nuvra::test::TOrtamKoru;
using nuvra::test::TSahteServisKapsami;

namespace {

const QString kBelgeKipi =
    QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION");
// Has to match the key path exactly, or a seeded value would not be found and the case would look
// like "no value yet".
const QString kBelgeKipiBolumu = QStringLiteral("[") + kBelgeKipi + QStringLiteral("]\n");

// Also serves as a marker in the table of probes: a row that lists this line expects a Dword in
// the registry, and any other row expects no value at all.
const char* const kDocYazildi = "INFO - [MSHTML] belge kipi: Nuvra = 11001 yazildi (IE11)";
// A prefix; each expected line adds the engine's name.
const char* const kSecilen = "INFO - [MOTOR] secilen motor: ";

// The current user's registry value of the document mode for the program "Nuvra".
platform::TKayitDegeri BelgeKipiDegeri() {
    // A value that does not exist comes back with the type Yok, so callers can check for absence
    // through Tur.
    return platform::Kayit().Oku(platform::TKayitKoku::GecerliKullanici, kBelgeKipi, QStringLiteral("Nuvra"));
}

// Every test gets its own user folders (the registry stand-in lives in XDG_CONFIG_HOME), its own log and a
// stand-in for the default engine's service; the switch's answers come from the fields below.
class MotorSecimi : public ::testing::Test {
protected:
    // Members are built before this body runs, so FOrtamKoru has been given the names, and FKlasor
    // exists, before either variable changes.
    MotorSecimi() {
        platform::OrtamAyarla("XDG_CONFIG_HOME", FKlasor.Yol("config"));
        platform::OrtamAyarla("XDG_DATA_HOME", FKlasor.Yol("data"));
    }

    // The callables capture the fixture and read its fields when called, not when this returns. A
    // test may therefore change an answer after making the selector, which EachStepRunsOnce relies
    // on.
    TMotorSecimOrtami Ortam() {
        TMotorSecimOrtami o;
        o.WebView2YukleyiciVar = [this] {
            ++FYukleyiciSorusu;
            return FYukleyici;
        };
        o.WebView2Surumu = [this] {
            ++FSurumSorusu;
            return FSurum;
        };
        o.NuvraXSistemi = [this] { return FNuvraX; };
        o.ProgramDosyaAdi = [] { return QStringLiteral("Nuvra"); };
        o.ProgramKlasoru = [this] { return FKlasor.Yol("prog"); };
        o.CefBaslat = [this](const QString& AAyar, const QString& AVeri) {
            // Recorded before the possible throw, so a start that fails still counts as a call.
            FCefCagrilari << AAyar + "|" + AVeri;
            if (FCefHatasi)
                throw std::runtime_error(FCefHatasi);
            return FCef;
        };
        // Stores the exit code instead of ending the process. Control therefore comes back to the
        // selector, and a test can check what it does afterwards.
        o.SurecBitir = [this](int AKod) { FCikisKodlari.push_back(AKod); };
        // Returns the real registry, or null to act as a program without one; the real registry
        // stays untouched in that case and can still be inspected.
        o.ServisKaydi = [this] { return FKayitYok ? nullptr : TTMSFNCWebBrowserPlatformServices::Current(); };
        o.MshtmlServisiYap = [this]() -> std::shared_ptr<ITMSFNCWebBrowserService> {
            if (FMshtmlHatasi)
                throw std::runtime_error(FMshtmlHatasi);
            return std::make_shared<TNuvraMshtmlServis>();
        };
        o.CefServisiYap = [this]() -> std::shared_ptr<ITMSFNCWebBrowserService> {
            if (FCefServisHatasi)
                throw std::runtime_error(FCefServisHatasi);
            return std::make_shared<TNuvraCefServis>();
        };
        return o;
    }

    // A successful start. The "(gpu_kipi=otomatik)" ending appears in no expected log line: on
    // success the switch logs the folder with its own ending, "(GPU)" or "(yazilim birlestirici)",
    // whereas the text of a start that did not happen is logged as it is.
    static TNxwCefSonucu CefBasladi(const QString& AKlasor) {
        TNxwCefSonucu s;
        s.Basladi = true;
        s.CalismaZamaniKlasoru = AKlasor;
        s.DurumMetni = QStringLiteral("CEF ") + AKlasor + QStringLiteral(" (gpu_kipi=otomatik)");
        return s;
    }

    // The returned pointer shares ownership, so keeping it keeps the service alive even after the
    // registry lets go of it.
    std::shared_ptr<ITMSFNCWebBrowserService> Kayitli() const {
        return TTMSFNCWebBrowserPlatformServices::Current()->GetPlatformService();
    }
    // Compares object identity: another service of the same kind would not count as the default.
    bool EdgeKaldi() const { return Kayitli() == FVarsayilan.Paylasilan(); }

    TOrtamKoru FOrtamKoru{{"XDG_CONFIG_HOME", "XDG_DATA_HOME"}};
    TGeciciKlasor FKlasor;
    TGeciciLog FLog;
    TSahteServisKapsami FVarsayilan; // stands for the default engine's service

    // The defaults describe a machine with a working WebView2 runtime and a Chromium that does not
    // start, so a test that changes nothing ends with Edge.
    bool FYukleyici = true;
    QString FSurum = QStringLiteral("108.0.5359.220");
    bool FNuvraX = false;
    TNxwCefSonucu FCef;
    bool FKayitYok = false;
    const char* FCefHatasi = nullptr;
    const char* FMshtmlHatasi = nullptr;
    const char* FCefServisHatasi = nullptr;

    // The counters and lists below show how often and with what the switch asked, which the
    // returned engine alone would not reveal.
    int FYukleyiciSorusu = 0;
    int FSurumSorusu = 0;
    QStringList FCefCagrilari;
    std::vector<int> FCikisKodlari;
};

// Each row runs the whole switch on a clean state. Step 1 needs both the loader and a version that
// is not blank to keep Edge; Chromium, once started, wins over whatever step 1 left.
TEST_F(MotorSecimi, TheTableOfProbesDecidesTheEngine) {
    struct Durum {
        const char* Ad;
        bool Yukleyici;
        const char* Surum;
        std::optional<QString> CefKlasoru; // started with this runtime folder; nullopt: not started
        bool NuvraX;
        TWebMotoru Beklenen;
        QStringList Satirlar;
    };
    const QString cefYok = QStringLiteral("CEF calisma zamani yok (libcef.dll: ...)");
    // In the last row MSHTML is installed and logged although Chromium wins in the end, because
    // step 1 finishes before the Chromium start is known. The two Chromium rows also differ in the
    // ending of their log line: "(GPU)" when FNuvraX is false, "(yazilim birlestirici)" when it is
    // true.
    const Durum durumlar[] = {
        {"webview2 var",
         true,
         "108.0.5359.220",
         std::nullopt,
         false,
         TWebMotoru::Edge,
         {"INFO - [MSHTML] WebView2 calisma zamani var (108.0.5359.220) - Edge motoru korunuyor",
          "INFO - [CEF] " + cefYok, QString(kSecilen) + "Edge"}},
        {"surum bos",
         true,
         "",
         std::nullopt,
         false,
         TWebMotoru::Mshtml,
         {kDocYazildi,
          "INFO - [MSHTML] motor MSHTML olarak degistirildi - WebView2 calisma zamani yok (EdgeVersion bos)",
          "INFO - [CEF] " + cefYok, QString(kSecilen) + "MSHTML"}},
        {"surum yalniz bosluk",
         true,
         " \t ",
         std::nullopt,
         false,
         TWebMotoru::Mshtml,
         {kDocYazildi,
          "INFO - [MSHTML] motor MSHTML olarak degistirildi - WebView2 calisma zamani yok (EdgeVersion bos)",
          "INFO - [CEF] " + cefYok, QString(kSecilen) + "MSHTML"}},
        {"yukleyici yok",
         false,
         "108.0.5359.220",
         std::nullopt,
         false,
         TWebMotoru::Mshtml,
         {kDocYazildi, "INFO - [MSHTML] motor MSHTML olarak degistirildi - WebView2 yukleyici DLL yok",
          "INFO - [CEF] " + cefYok, QString(kSecilen) + "MSHTML"}},
        {"cef ve webview2",
         true,
         "108.0.5359.220",
         QStringLiteral("/opt/nuvra/cef/"),
         false,
         TWebMotoru::Cef,
         {"INFO - [MSHTML] WebView2 calisma zamani var (108.0.5359.220) - Edge motoru korunuyor",
          "INFO - [CEF] motor CEF olarak degistirildi - CEF /opt/nuvra/cef/ (GPU)",
          QString(kSecilen) + "CEF"}},
        {"cef, kendi sistemi, webview2 yok",
         false,
         "",
         QStringLiteral("/opt/nuvra/cef/"),
         true,
         TWebMotoru::Cef,
         {kDocYazildi, "INFO - [MSHTML] motor MSHTML olarak degistirildi - WebView2 yukleyici DLL yok",
          "INFO - [CEF] motor CEF olarak degistirildi - CEF /opt/nuvra/cef/ (yazilim birlestirici)",
          QString(kSecilen) + "CEF"}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        // Without this, the 11001 written by one row would still be there for the next, which
        // would then log "zaten IE11" instead of "yazildi".
        TGeciciKlasor kullanici; // a fresh registry for each case
        platform::OrtamAyarla("XDG_CONFIG_HOME", kullanici.Yol("config"));
        TGeciciLog log;
        // The row's own default service; the engine installed by the previous row must not be what
        // this one starts from.
        TSahteServisKapsami varsayilan;
        FYukleyici = d.Yukleyici;
        FSurum = QString::fromUtf8(d.Surum);
        FNuvraX = d.NuvraX;
        // A row without a folder gets an empty result, and its status text is then set to the one
        // the table expects in the log.
        FCef = d.CefKlasoru ? CefBasladi(*d.CefKlasoru) : TNxwCefSonucu();
        if (!d.CefKlasoru)
            FCef.DurumMetni = cefYok;
        // Reset because the check below expects the count for this row alone, 0 or 1.
        FSurumSorusu = 0;

        TMotorSecici secici(Ortam());
        EXPECT_EQ(secici.Sec(), d.Beklenen);
        EXPECT_EQ(KayitliWebMotoru(), d.Beklenen);
        // Both sides are booleans: the default object is still registered exactly when Edge is
        // expected, so a needless replacement fails as surely as a missing one.
        EXPECT_EQ(Kayitli() == varsayilan.Paylasilan(), d.Beklenen == TWebMotoru::Edge);
        EXPECT_EQ(secici.CefKuruldu(), d.Beklenen == TWebMotoru::Cef);
        // The full log is compared, which fixes the order of the steps and rules out extra lines.
        EXPECT_EQ(log.Govde(), d.Satirlar);
        // The version comes from the loader: without the loader it is not asked for.
        EXPECT_EQ(FSurumSorusu, d.Yukleyici ? 1 : 0);
        EXPECT_EQ(BelgeKipiDegeri().Tur,
                  d.Satirlar.contains(kDocYazildi) ? platform::TKayitTuru::Dword : platform::TKayitTuru::Yok);
    }
}

// Checks the two arguments of the start, joined by "|" in the fixture: nuvra_motor.ini beside the
// program, and "Nuvra" under the user's data folder.
TEST_F(MotorSecimi, TheChromiumStartGetsTheSettingsFileAndTheDataFolder) {
    TMotorSecici secici(Ortam());
    secici.Sec();
    EXPECT_EQ(FCefCagrilari,
              QStringList({FKlasor.Yol("prog") + "/nuvra_motor.ini|" + FKlasor.Yol("data") + "/Nuvra"}));
    // The data folder handed to Chromium and the one the cache cleaner works on must be the same
    // path, or cleaning would miss the engine's files.
    EXPECT_EQ(FKlasor.Yol("data") + "/Nuvra", TWebViewCacheTemizleyici::AppDataPathAl());
    // The status text of a start that did not happen is logged as it is.
    EXPECT_TRUE(FLog.Govde().contains("INFO - [CEF] CEF baslatilmadi"));
}

// A trailing slash on either folder must not end up doubled. An empty data folder falls back to
// "veri" beside the program, so the result is not a path at the root.
TEST(MotorVeriKlasoru, LocalApplicationDataOrTheProgramsOwnFolder) {
    EXPECT_EQ(CefVeriKlasoru("/home/ali/.local/share", "/opt/nuvra"), "/home/ali/.local/share/Nuvra");
    EXPECT_EQ(CefVeriKlasoru("/home/ali/.local/share/", "/opt/nuvra"), "/home/ali/.local/share/Nuvra");
    EXPECT_EQ(CefVeriKlasoru("", "/opt/nuvra"), "/opt/nuvra/veri");
    EXPECT_EQ(CefVeriKlasoru("", "/opt/nuvra/"), "/opt/nuvra/veri");
}

// Steps remember that they have run. The first pass goes through both replacements, MSHTML and
// then Chromium, so a step run twice would show in the registry, the counters or the log.
TEST_F(MotorSecimi, EachStepRunsOnce) {
    FYukleyici = false;
    FCef = CefBasladi("/opt/nuvra/cef/");
    TMotorSecici secici(Ortam());
    EXPECT_EQ(secici.Sec(), TWebMotoru::Cef);
    // Copied here, before the later calls, as the reference for "nothing more was logged".
    const QStringList satirlar = FLog.Govde();
    const auto cefServisi = Kayitli();

    // A later call, even with other answers, changes nothing and logs nothing.
    FYukleyici = true;
    // An empty result means "not started". CefAdimi still returns true below, which shows that it
    // reports the remembered outcome and does not start Chromium again.
    FCef = TNxwCefSonucu();
    secici.MshtmlAdimi();
    EXPECT_TRUE(secici.CefAdimi());
    EXPECT_EQ(secici.Sec(), TWebMotoru::Cef);
    EXPECT_EQ(FYukleyiciSorusu, 1);
    EXPECT_EQ(FCefCagrilari.size(), 1);
    EXPECT_EQ(Kayitli(), cefServisi);
    EXPECT_EQ(FLog.Govde(), satirlar);
    // One line each for the document mode, the MSHTML replacement, the Chromium replacement and
    // the final choice.
    EXPECT_EQ(satirlar.size(), 4);
}

// Only the result of the Chromium start tells that this process is a sub-process, so step 1 has
// already run by then. After the exit call nothing more may be installed, and Sec answers Yok.
TEST_F(MotorSecimi, AChromiumSubProcessEndsAtOnceWithExitCodeZero) {
    FCef.AltSurec = true;
    TMotorSecici secici(Ortam());
    EXPECT_EQ(secici.Sec(), TWebMotoru::Yok);
    // Compares the whole list, so a second exit call would fail too.
    EXPECT_EQ(FCikisKodlari, std::vector<int>({0}));
    EXPECT_TRUE(EdgeKaldi());
    // Only step 1 has spoken; neither the Chromium step nor the choice logs anything.
    EXPECT_EQ(FLog.Govde(),
              QStringList(
                  {"INFO - [MSHTML] WebView2 calisma zamani var (108.0.5359.220) - Edge motoru korunuyor"}));
}

// Without the loader and with a started Chromium both steps would normally replace the service, so
// the unchanged state can only come from the null registry. The final choice is still logged, as
// "yok".
TEST_F(MotorSecimi, WithoutAServiceRegistryNothingIsReplacedAndTheStepsStaySilent) {
    FKayitYok = true;
    FYukleyici = false;
    FCef = CefBasladi("/opt/nuvra/cef/");
    TMotorSecici secici(Ortam());
    EXPECT_EQ(secici.Sec(), TWebMotoru::Yok);
    // Looks at the real registry, not at the null one the selector was given.
    EXPECT_TRUE(EdgeKaldi());
    EXPECT_FALSE(secici.CefKuruldu());
    EXPECT_EQ(FLog.Govde(), QStringList({QString(kSecilen) + "yok"}));
    // Not even the document mode was touched.
    EXPECT_EQ(BelgeKipiDegeri().Tur, platform::TKayitTuru::Yok);
}

// An exception from a factory or from the Chromium start is caught and logged, and the engine
// installed up to then stays. A failure in step 1 leaves Edge, and a failure in the Chromium step
// leaves the MSHTML service that step 1 put in.
TEST_F(MotorSecimi, AFailingReplacementKeepsThePreviousService) {
    struct Durum {
        const char* Ad;
        const char* MshtmlHatasi;
        const char* CefHatasi;
        const char* CefServisHatasi;
        TWebMotoru Beklenen;
        QStringList Satirlar;
    };
    // In the first row the document mode is written although the MSHTML service then fails,
    // because it is set before the service is made; it is not taken back. In the third row
    // Chromium itself has started and only its service cannot be made, which must still count as
    // not installed.
    const Durum durumlar[] = {
        {"mshtml servisi",
         "servis yapilamadi",
         nullptr,
         nullptr,
         TWebMotoru::Edge,
         {kDocYazildi, "INFO - [MSHTML] servis degisimi hatasi: servis yapilamadi",
          "INFO - [CEF] CEF baslatilmadi", QString(kSecilen) + "Edge"}},
        {"cef baslangici",
         nullptr,
         "baslangic patladi",
         nullptr,
         TWebMotoru::Mshtml,
         {kDocYazildi, "INFO - [MSHTML] motor MSHTML olarak degistirildi - WebView2 yukleyici DLL yok",
          "INFO - [CEF] CEF kurulum hatasi: baslangic patladi", QString(kSecilen) + "MSHTML"}},
        {"cef servisi",
         nullptr,
         nullptr,
         "cef servisi yok",
         TWebMotoru::Mshtml,
         {kDocYazildi, "INFO - [MSHTML] motor MSHTML olarak degistirildi - WebView2 yukleyici DLL yok",
          "INFO - [CEF] CEF kurulum hatasi: cef servisi yok", QString(kSecilen) + "MSHTML"}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        TGeciciKlasor kullanici;
        platform::OrtamAyarla("XDG_CONFIG_HOME", kullanici.Yol("config"));
        TGeciciLog log;
        TSahteServisKapsami varsayilan;
        // No loader in any row, so step 1 always attempts the MSHTML replacement.
        FYukleyici = false;
        FMshtmlHatasi = d.MshtmlHatasi;
        FCefHatasi = d.CefHatasi;
        FCefServisHatasi = d.CefServisHatasi;
        // The service factory is reached only after a successful start, so the row that makes it
        // throw needs a started result.
        FCef = d.CefServisHatasi ? CefBasladi("/opt/nuvra/cef/") : TNxwCefSonucu();

        TMotorSecici secici(Ortam());
        EXPECT_EQ(secici.Sec(), d.Beklenen);
        EXPECT_EQ(Kayitli() == varsayilan.Paylasilan(), d.Beklenen == TWebMotoru::Edge);
        EXPECT_FALSE(secici.CefKuruldu());
        EXPECT_EQ(log.Govde(), d.Satirlar);
    }
}

// The document mode is a side step: failing to set it is logged, and the engine is replaced all
// the same.
TEST_F(MotorSecimi, ARefusedDocumentModeStillInstallsMshtml) {
    QDir().mkpath(FKlasor.Yol("config/Nuvra/kayit.ini")); // a folder where the file should be
    FYukleyici = false;
    TMotorSecici secici(Ortam());
    EXPECT_EQ(secici.Sec(), TWebMotoru::Mshtml);
    // Only the first two lines matter here; the Chromium line and the final choice follow them.
    EXPECT_EQ(FLog.Govde().mid(0, 2),
              QStringList({"INFO - [MSHTML] belge kipi: FEATURE_BROWSER_EMULATION anahtari acilamadi, hata 5",
                           "INFO - [MSHTML] motor MSHTML olarak degistirildi - WebView2 yukleyici DLL yok"}));
}

// A value is left alone only if it is a Dword of at least 11001; anything else, a missing value
// included, becomes a Dword of 11001.
TEST_F(MotorSecimi, TheDocumentModeValueIsRaisedToIe11OnlyWhenNeeded) {
    struct Durum {
        const char* Ad;
        const char* Onceki; // the value line before, nullptr: no file
        bool Degismez;
        const char* Satir;
        bool BaskasiKorunur = false; // another program's value stays as it was
    };
    // 11000 and 11001 mark the two sides of the limit. 4294967295 is the largest unsigned 32-bit
    // number and would be -1 if read as signed, so this row fails if the comparison is signed. The
    // "sz:" and untyped rows hold the right digits but the wrong type and are written again.
    const Durum durumlar[] = {
        {"yok", nullptr, false, "belge kipi: Nuvra = 11001 yazildi (IE11)"},
        {"11001", "Nuvra=dword:11001", true, "belge kipi: Nuvra = 11001 (zaten IE11)"},
        {"11002", "Nuvra=dword:11002", true, "belge kipi: Nuvra = 11002 (zaten IE11)"},
        {"en buyuk", "Nuvra=dword:4294967295", true, "belge kipi: Nuvra = 4294967295 (zaten IE11)"},
        {"10000", "Nuvra=dword:10000", false, "belge kipi: Nuvra = 11001 yazildi (IE11)"},
        {"11000", "Nuvra=dword:11000", false, "belge kipi: Nuvra = 11001 yazildi (IE11)"},
        {"metin", "Nuvra=sz:11001", false, "belge kipi: Nuvra = 11001 yazildi (IE11)"},
        {"tursuz", "Nuvra=11001", false, "belge kipi: Nuvra = 11001 yazildi (IE11)"},
        {"baska program", "Baska.exe=dword:10000", false, "belge kipi: Nuvra = 11001 yazildi (IE11)", true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        TGeciciKlasor kullanici;
        platform::OrtamAyarla("XDG_CONFIG_HOME", kullanici.Yol("config"));
        const QString dosya = kullanici.Yol("config/Nuvra/kayit.ini");
        if (d.Onceki)
            kullanici.Yaz("config/Nuvra/kayit.ini", (kBelgeKipiBolumu + d.Onceki + "\n").toUtf8());
        // Taken before the call, so the rows marked Degismez can compare the file byte for byte.
        const QByteArray once = nuvra::test::DosyaOku(dosya);
        TGeciciLog log;

        MshtmlBelgeKipiniAyarla("Nuvra");

        EXPECT_EQ(log.Govde(), QStringList({QStringLiteral("INFO - [MSHTML] ") + d.Satir}));
        const platform::TKayitDegeri deger = BelgeKipiDegeri();
        EXPECT_EQ(deger.Tur, platform::TKayitTuru::Dword);
        // Holds for every row; the exact number is checked below for the rows that write.
        EXPECT_GE(deger.Dword, 11001u);
        if (d.Degismez) {
            // Equal bytes show that the file's content was left alone, not just that the value
            // came out the same.
            EXPECT_EQ(nuvra::test::DosyaOku(dosya), once);
        } else {
            EXPECT_EQ(deger.Dword, 11001u);
        }
        if (d.BaskasiKorunur) {
            // Writing the program's own value must not drop or change another name under the same
            // key.
            EXPECT_EQ(
                platform::Kayit().Oku(platform::TKayitKoku::GecerliKullanici, kBelgeKipi, "Baska.exe").Dword,
                10000u);
        }
    }
}

// Three calls but two log lines: the one with an empty program name returns without logging or
// creating a file. The two failures have different messages, one for opening the key and one for
// writing the value.
TEST_F(MotorSecimi, ARegistryThatCannotBeOpenedOrWrittenIsLogged) {
    // The user's registry file is a folder: the key cannot be opened.
    QDir().mkpath(FKlasor.Yol("config/Nuvra/kayit.ini"));
    MshtmlBelgeKipiniAyarla("Nuvra");
    // The user's folder lies under a plain file: the value cannot be written.
    const QString engel = FKlasor.Yaz("engel", "dosya");
    platform::OrtamAyarla("XDG_CONFIG_HOME", engel);
    MshtmlBelgeKipiniAyarla("Nuvra");
    // Without a program name there is nothing to name the value after.
    platform::OrtamAyarla("XDG_CONFIG_HOME", FKlasor.Yol("config2"));
    MshtmlBelgeKipiniAyarla("");
    EXPECT_FALSE(QFileInfo::exists(FKlasor.Yol("config2/Nuvra/kayit.ini")));

    EXPECT_EQ(FLog.Govde(),
              QStringList({"INFO - [MSHTML] belge kipi: FEATURE_BROWSER_EMULATION anahtari acilamadi, hata 5",
                           "INFO - [MSHTML] belge kipi: Nuvra yazilamadi, hata 29"}));
}

// Kapat removes the service only when the selector itself installed Chromium. A default that was
// kept belongs to others and must survive the call.
TEST_F(MotorSecimi, TheServiceIsReleasedAtProgramEndOnlyIfTheChromiumStepInstalledIt) {
    {
        TMotorSecici secici(Ortam());
        secici.Sec(); // Edge kept
        secici.Kapat();
        EXPECT_TRUE(EdgeKaldi());
    }
    FCef = CefBasladi("/opt/nuvra/cef/");
    TMotorSecici secici(Ortam());
    EXPECT_EQ(secici.Sec(), TWebMotoru::Cef);
    // A weak pointer, because a shared one would keep the service alive and hide whether it was
    // released.
    std::weak_ptr<ITMSFNCWebBrowserService> cef = Kayitli();
    secici.Kapat();
    EXPECT_EQ(Kayitli(), nullptr);
    // The registry let go of the last owner, so the service is destroyed during Kapat and not at
    // some later point of the program's end.
    EXPECT_TRUE(cef.expired());
}

// Unlike the tests above, the first part asks the real platform callables. The second returns to
// the fixture's answers to check the hook that Sec takes for registering the default.
TEST_F(MotorSecimi, ThePlatformAnswersAndTheDefaultIsRegisteredFirst) {
    // The platform's answers: the default engine is built in, its version is the Qt WebEngine Chromium's.
    const TMotorSecimOrtami p = TMotorSecimOrtami::Platform();
    EXPECT_TRUE(p.WebView2YukleyiciVar());
    EXPECT_EQ(p.WebView2Surumu(), QString::fromLatin1(qWebEngineChromiumVersion()));
    EXPECT_FALSE(p.WebView2Surumu().trimmed().isEmpty());
    // Compared with the machine's actual state, so the test holds with or without that path.
    EXPECT_EQ(p.NuvraXSistemi(), QFileInfo::exists("/etc/nuvrax"));
    EXPECT_EQ(p.ProgramDosyaAdi(), QFileInfo(platform::ProgramDosyasi()).fileName());
    EXPECT_EQ(p.ServisKaydi(), TTMSFNCWebBrowserPlatformServices::Current());
    // The platform's Chromium start, kept from starting by its settings (the test program's folder holds the
    // built runtime): it logs through the switch's "[CEF] " writer.
    {
        TGeciciLog log;
        // The start changes a state shared by the whole process, even when the settings forbid
        // Chromium; it is saved here and put back at the end of the block so that later tests do
        // not see it.
        const TCefSurecDurumu onceki = CefSurecDurumu();
        // With cef=0 the call must return before any start, leaving both flags false and the
        // reason in the status text.
        FKlasor.Yaz("prog/nuvra_motor.ini", "[motor]\ncef=0\n");
        const TNxwCefSonucu cef = p.CefBaslat(FKlasor.Yol("prog/nuvra_motor.ini"), FKlasor.Yol("data/Nuvra"));
        EXPECT_FALSE(cef.Basladi);
        EXPECT_FALSE(cef.AltSurec);
        EXPECT_EQ(cef.DurumMetni, "CEF ayarla kapali ([motor] cef=0)");
        EXPECT_EQ(log.Govde(), QStringList({"INFO - [CEF] CEF: CEF ayarla kapali ([motor] cef=0)"}));
        CefSurecDurumuAyarla(onceki);
    }

    // The switch registers the default first, so that step 1 finds it; the hook runs once.
    int kayitlar = 0;
    std::shared_ptr<ITMSFNCWebBrowserService> kaydedilen;
    const auto kaydet = [&] {
        ++kayitlar;
        EXPECT_EQ(FYukleyiciSorusu, 0);
        kaydedilen = std::make_shared<nuvra::test::TSahteServis>();
        TTMSFNCWebBrowserPlatformServices::Current()->RemovePlatformService();
        TTMSFNCWebBrowserPlatformServices::Current()->AddPlatformService(kaydedilen);
    };
    TMotorSecici secici(Ortam());
    EXPECT_EQ(secici.Sec(kaydet), TWebMotoru::Edge);
    // The second call returns the remembered engine and does not run the hook again, so the count
    // stays at 1.
    EXPECT_EQ(secici.Sec(kaydet), TWebMotoru::Edge);
    EXPECT_EQ(kayitlar, 1);
    EXPECT_EQ(Kayitli(), kaydedilen);

    // A throwing hook is logged and the switch still runs.
    TGeciciLog log;
    TMotorSecici ikinci(Ortam());
    // The service stays the one registered above, since this hook throws before registering
    // anything; step 1 finds it and keeps Edge.
    EXPECT_EQ(ikinci.Sec([] { throw std::runtime_error("kayit bozuk"); }), TWebMotoru::Edge);
    EXPECT_EQ(log.Govde().value(0), "WARN - [MOTOR] varsayilan motor kaydi hatasi: kayit bozuk");
    // The warning comes in addition to the usual three lines: step 1, the Chromium step and the
    // final choice.
    EXPECT_EQ(log.Govde().size(), 4);
}

// NUVRA_EDGE_YOK=1 makes the platform's runtime probe answer "missing"; with the real probe and Chromium
// off, step 1 then puts the MSHTML service in place of the default one.
TEST_F(MotorSecimi, EdgeYokMakesTheRuntimeProbeAnswerMissingAndMshtmlServes) {
    TOrtamKoru koru({"NUVRA_EDGE_YOK"});
    // The variable works only with the exact value "1". "0", a word or an empty value leaves the
    // real version in place.
    for (const char* deger : {"0", "evet", ""}) {
        qputenv("NUVRA_EDGE_YOK", deger);
        EXPECT_EQ(TMotorSecimOrtami::Platform().WebView2Surumu(),
                  QString::fromLatin1(qWebEngineChromiumVersion()))
            << deger;
    }
    qputenv("NUVRA_EDGE_YOK", "1");
    TMotorSecimOrtami o = Ortam();
    // Only the version probe is taken from the platform. The loader still answers true from the
    // fixture, so step 1 gets as far as asking for the version and finds it empty.
    o.WebView2Surumu = TMotorSecimOrtami::Platform().WebView2Surumu;
    EXPECT_TRUE(o.WebView2Surumu().isEmpty());
    TGeciciLog log;
    TMotorSecici secici(o);
    // Calls step 1 by itself, so the Chromium step cannot replace the service before it is
    // examined.
    secici.MshtmlAdimi();
    // The registry hands out the interface type, so the cast is what tells which engine's service
    // it holds.
    EXPECT_NE(dynamic_cast<TNuvraMshtmlServis*>(Kayitli().get()), nullptr);
    EXPECT_EQ(
        log.Govde().filter("motor MSHTML olarak degistirildi").value(0),
        "INFO - [MSHTML] motor MSHTML olarak degistirildi - WebView2 calisma zamani yok (EdgeVersion bos)");
}

} // namespace

// The profile made ahead of the start step is the one of the registered engine, and only once the
// application object exists (the engine's context needs it). Each step is checked in one process, since
// a profile, once made, lives as long as the process.
TEST(WebProfiliHazirligi, MakesTheRegisteredEnginesProfileOnceTheApplicationExists) {
    TOrtamKoru koru{{"WEBVIEW2_USER_DATA_FOLDER"}};
    TGeciciKlasor klasor;
    // Set before any profile is made, since the storage path checked at the end is derived from
    // it.
    platform::OrtamAyarla("WEBVIEW2_USER_DATA_FOLDER", klasor.Yol("edge"));
    TGeciciLog log;
    // The order of tests matters here: if an earlier one in the same process has created the
    // application object, the first half cannot be checked and the test stops.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    TSahteServisKapsami varsayilan; // the default engine, Edge
    WebProfiliniHazirla();
    // The call above must return quietly without a profile, so calling it too early does no harm
    // and a later call can still make one.
    EXPECT_FALSE(VarsayilanWebProfiliVarMi()); // no application object yet

    nuvra::test::QtUygulamasi::Hazirla();
    {
        // No engine registered: nothing to make.
        auto onceki = TTMSFNCWebBrowserPlatformServices::Current()->GetPlatformService();
        // onceki holds the service meanwhile, so the same object can be registered again at the
        // end of the block.
        TTMSFNCWebBrowserPlatformServices::Current()->RemovePlatformService();
        ASSERT_EQ(KayitliWebMotoru(), TWebMotoru::Yok);
        WebProfiliniHazirla();
        EXPECT_FALSE(VarsayilanWebProfiliVarMi());
        EXPECT_FALSE(CefWebProfiliVarMi());
        TTMSFNCWebBrowserPlatformServices::Current()->AddPlatformService(onceki);
    }
    ASSERT_EQ(KayitliWebMotoru(), TWebMotoru::Edge);
    WebProfiliniHazirla();
    // The first call with both an application object and a registered engine is the one that makes
    // the profile, which also shows that the earlier calls did not use up the chance.
    ASSERT_TRUE(VarsayilanWebProfiliVarMi());
    EXPECT_FALSE(CefWebProfiliVarMi());
    // The folder from the variable is normalised and "EBWebView/Default" is added to it, so
    // ".../edge" gives ".../edge/EBWebView/Default".
    EXPECT_EQ(VarsayilanWebProfili()->persistentStoragePath(),
              QDir::cleanPath(klasor.Yol("edge")) + "/EBWebView/Default");
    EXPECT_TRUE(log.Govde().contains("INFO - [EDGE] profil: " + QDir::cleanPath(klasor.Yol("edge")) +
                                     "/EBWebView/Default"));
    // Joined into one text because contains on a string list matches whole entries, while here any
    // line holding the phrase has to be caught.
    EXPECT_FALSE(log.Govde().join('\n').contains("profil on hazirligi hatasi"));
}
