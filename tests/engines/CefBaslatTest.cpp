// The Chromium start as a whole, on the machine's real files and with the process's answers given by the
// test: status texts and log lines of every outcome, the state it leaves, and sub-process detection.
#include "engines/u_nuvrax_web_motor.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/QtYazdir.h"
#include "platform/Kayit.h"
#include "platform/WebCalismaZamani.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>

using namespace nuvra;
using nuvra::test::TGeciciKlasor;

namespace {

// Adds the owner's execute bit and leaves the file's other permissions as they are. Both the main
// program and the sub-process program need the bit, because a start refuses a program that cannot
// run.
void Calistirilabilir(const QString& AYol) {
    QFile::setPermissions(AYol, QFile::permissions(AYol) | QFileDevice::ExeOwner);
}

// Each test gets a small installation in a temporary folder: an executable main program, a runtime
// folder with its marker file, and a variable that points to that folder. Tests then change files
// or members and call Baslat(), which returns the result, while FLog and FPlanlar keep what was
// logged and what would have been applied. The registry and the Chromium state are process-wide,
// so the fixture sets them up and puts them back.
class CefBaslat : public ::testing::Test {
protected:
    // FEskiDurum copies the process-wide state before the test's first start can change it. The
    // registry is redirected to two files in the temporary folder, so values of the real machine
    // cannot decide an outcome.
    CefBaslat()
        : FKayit(FKlasor.Yol("makine.ini"), FKlasor.Yol("kullanici.ini")), FEskiDurum(CefSurecDurumu()) {
        platform::KayitAyarla(&FKayit);
        Calistirilabilir(FKlasor.Yaz("prog/Nuvra", "program"));
        FKlasor.Yaz("cef/" + platform::CefIsaretDosyasi(), "isaret");
        FOrtam["NUVRAX_WEB_CALISMA_ZAMANI"] = FKlasor.Yol("cef");
    }
    // The registry pointer is taken back here, while FKayit still exists; members are destroyed
    // only after this body has run.
    ~CefBaslat() override {
        platform::KayitAyarla(nullptr);
        CefSurecDurumuAyarla(FEskiDurum);
    }

    // Results and status texts carry the runtime folder with a trailing slash, unlike the path the
    // test puts into the environment.
    QString Rt() const { return FKlasor.Yol("cef") + "/"; }
    QString AltProgram() {
        const QString yol = FKlasor.Yaz("cef/nuvra_cef_alt", "alt");
        Calistirilabilir(yol);
        return yol;
    }
    // Puts the given lines under the [motor] section. An empty argument leaves just the section
    // header, which is how the outcome table drops the settings of the case before.
    void Ayar(const QByteArray& AIcerik) { FKlasor.Yaz("prog/nuvra_motor.ini", "[motor]\n" + AIcerik); }

    // The functions capture the fixture and read its members when they are called, so a test can
    // change FKomut, FOrtam or FAdaptor between two starts and the next one sees the new value.
    TCefBaslatmaOrtami Ortam() {
        TCefBaslatmaOrtami o;
        o.KomutSatiri = [this] { return FKomut; };
        o.ProgramDosyasi = [this] { return FKlasor.Yol("prog/Nuvra"); };
        // Looks in the test's map alone, so variables of the machine do not leak in. An unset name
        // gives nullopt, which differs from a name set to empty text.
        o.Ortam = [this](const QString& AAd) -> std::optional<QString> {
            const auto it = FOrtam.find(AAd);
            return it == FOrtam.end() ? std::nullopt : std::optional<QString>(it->second);
        };
        o.NuvraXSistemi = [this] { return FNuvraX; };
        // Counts the calls as well as answering, because some tests must show that the adapter was
        // not asked at all.
        o.GrafikAdaptoruVar = [this] {
            ++FYoklama;
            return FAdaptor;
        };
        // Keeps the plan instead of applying it, so the environment of the test process stays as
        // it was. The exception comes before the push, so a plan that fails to apply is not
        // recorded.
        o.PlaniUygula = [this](const TCefBaslatmaPlani& APlan) {
            if (FUygulamaHatasi)
                throw std::runtime_error("ortam yazilamadi");
            FPlanlar.push_back(APlan);
        };
        return o;
    }
    TNxwCefSonucu Baslat(bool AAltSurecProgramiKullan = true) {
        return NxwCefBaslat(
            Ortam(), FKlasor.Yol("prog/nuvra_motor.ini"), FKlasor.Yol("veri/Nuvra"),
            [this](const QString& AMetin) { FLog << AMetin; }, AAltSurecProgramiKullan);
    }
    // Reads the latest plan and needs at least one, since back() on an empty vector is undefined.
    // "<yok>" tells a name the plan does not hold from one it sets to empty text.
    QString Ortamdaki(const char* AAd) const {
        for (const TCefOrtamDegeri& o : FPlanlar.back().Ortam)
            if (o.Ad == AAd)
                return o.Deger;
        return "<yok>";
    }

    // Must stay the first member: FKayit is built from its paths, and members are destroyed in
    // reverse order, so the folder outlives the registry.
    TGeciciKlasor FKlasor;
    platform::TKayit FKayit;
    TCefSurecDurumu FEskiDurum;
    // Just the program name, so a start counts as the main process until a test adds a "--type="
    // argument.
    QStringList FKomut = {"/opt/nuvra/Nuvra"};
    std::map<QString, QString> FOrtam;
    bool FNuvraX = false;
    bool FAdaptor = false;
    int FYoklama = 0;
    bool FUygulamaHatasi = false;
    std::vector<TCefBaslatmaPlani> FPlanlar;
    QStringList FLog;
};

TEST_F(CefBaslat, StartedWithTheSubProcessProgramAndTheStateFilledForTheAdapter) {
    const QString alt = AltProgram();
    // The resource file and both locale files are what make the plan name the two paths checked
    // below; the next test leaves some out and expects neither path.
    FKlasor.Yaz("cef/qtwebengine_resources.pak", "pak");
    FKlasor.Yaz("cef/locales/tr.pak", "pak");
    FKlasor.Yaz("cef/locales/en-US.pak", "pak");
    FOrtam["QTWEBENGINE_CHROMIUM_FLAGS"] = "--no-sandbox";

    const TNxwCefSonucu s = Baslat();
    EXPECT_TRUE(s.Basladi);
    EXPECT_FALSE(s.AltSurec);
    EXPECT_EQ(s.CalismaZamaniKlasoru, Rt());
    EXPECT_EQ(s.DurumMetni, "CEF " + Rt() + " (gpu_kipi=donanim)");
    EXPECT_EQ(FLog, QStringList({"CEF hazir: CEF " + Rt() + " (gpu_kipi=donanim)"}));
    // The mode is "donanim" although FAdaptor is false: outside the own edition the probe is not
    // consulted.
    EXPECT_EQ(FYoklama, 0);

    const TCefSurecDurumu& d = CefSurecDurumu();
    EXPECT_TRUE(d.Basladi);
    EXPECT_EQ(d.DurumMetni, s.DurumMetni);
    EXPECT_EQ(d.CalismaZamaniKlasoru, Rt());
    EXPECT_EQ(d.AltSurecProgrami, alt);
    EXPECT_EQ(d.ProfilKoku, FKlasor.Yol("veri/Nuvra/cef"));
    EXPECT_EQ(d.OnbellekKlasoru, FKlasor.Yol("veri/Nuvra/cef/onbellek"));
    EXPECT_TRUE(QFileInfo(d.ProfilKoku).isDir());
    EXPECT_TRUE(QFileInfo(FKlasor.Yol("prog/logs")).isDir());

    ASSERT_EQ(FPlanlar.size(), 1u);
    // Flags already in the environment stay in front and the start adds its own after them. The
    // trailing space in the expected text shows that more flags follow the language.
    EXPECT_TRUE(Ortamdaki("QTWEBENGINE_CHROMIUM_FLAGS").startsWith("--no-sandbox --lang=tr "));
    EXPECT_EQ(Ortamdaki("QTWEBENGINEPROCESS_PATH"), alt);
    EXPECT_EQ(Ortamdaki("QTWEBENGINE_RESOURCES_PATH"), FKlasor.Yol("cef"));
    EXPECT_EQ(Ortamdaki("QTWEBENGINE_LOCALES_PATH"), Rt() + "locales");

    // Program end: Chromium is no longer in use.
    NxwCefKapat();
    // Closing clears the started flag but keeps the folders, so the profile root can still be read
    // afterwards.
    EXPECT_FALSE(CefSurecDurumu().Basladi);
    EXPECT_EQ(CefSurecDurumu().ProfilKoku, FKlasor.Yol("veri/Nuvra/cef"));
}

TEST_F(CefBaslat, WithoutTheSubProcessProgramTheMainProgramServesChromium) {
    FKlasor.Yaz("cef/locales/tr.pak", "pak"); // en-US missing: Qt WebEngine keeps its own locales
    EXPECT_TRUE(Baslat().Basladi);
    EXPECT_EQ(CefSurecDurumu().AltSurecProgrami, "");
    EXPECT_EQ(Ortamdaki("QTWEBENGINEPROCESS_PATH"), FKlasor.Yol("prog/Nuvra"));
    EXPECT_EQ(Ortamdaki("QTWEBENGINE_RESOURCES_PATH"), "<yok>");
    EXPECT_EQ(Ortamdaki("QTWEBENGINE_LOCALES_PATH"), "<yok>");

    // Present but not to be used.
    AltProgram();
    // The sub-process program now exists, so only the false argument can explain why the main
    // program is named again.
    EXPECT_TRUE(Baslat(/*AAltSurecProgramiKullan=*/false).Basladi);
    EXPECT_EQ(CefSurecDurumu().AltSurecProgrami, "");
    EXPECT_EQ(Ortamdaki("QTWEBENGINEPROCESS_PATH"), FKlasor.Yol("prog/Nuvra"));
}

TEST_F(CefBaslat, NotStartedOutcomesLogTheirStatusText) {
    // Metin is a function because several texts contain the temporary folder's path. KlasorBilinir
    // says whether the result still names the runtime folder in spite of the failure.
    struct TDurum {
        const char* Ad;
        std::function<void()> Hazirla;
        std::function<QString()> Metin;
        bool KlasorBilinir;
    };
    const TDurum durumlar[] = {
        {"cef=0", [this] { Ayar("cef=0\n"); },
         [] { return QStringLiteral("CEF ayarla kapali ([motor] cef=0)"); }, false},
        {"no runtime",
         [this] {
             // The setting names a folder that is not there, so this candidate is tried and misses
             // too.
             Ayar("cef_klasor=" + FKlasor.Yol("bos").toUtf8() + "\n");
             FOrtam.erase("NUVRAX_WEB_CALISMA_ZAMANI");
             // The runtime also sits at "<exe>/../cef" here.
             QFile::remove(FKlasor.Yol("cef/") + platform::CefIsaretDosyasi());
         },
         [] {
             return QStringLiteral("CEF calisma zamani yok (libcef.dll: NUVRAX_WEB_CALISMA_ZAMANI, "
                                   "HKLM\\SOFTWARE\\NuvraX\\WebCalismaZamani\\Yol, ini [motor] cef_klasor, "
                                   "<exe>\\cef)");
         },
         false},
        {"sub-process program cannot run",
         [this] { QFile::setPermissions(FKlasor.Yaz("cef/nuvra_cef_alt", "alt"), QFileDevice::ReadOwner); },
         [this] {
             // A sub-process program that is present but not executable stops the start; the main
             // program stands in only when the other is absent or not wanted.
             return "CEF baslatilamadi (durum 1: alt surec programi calistirilamiyor: " + Rt() +
                    "nuvra_cef_alt)";
         },
         true},
        {"main program cannot run",
         [this] { QFile::setPermissions(FKlasor.Yol("prog/Nuvra"), QFileDevice::ReadOwner); },
         [this] {
             // No sub-process program exists in this case, so the main program would serve
             // Chromium and its own missing execute bit is what gets reported.
             return "CEF baslatilamadi (durum 1: alt surec programi calistirilamiyor: " +
                    FKlasor.Yol("prog/Nuvra") + ")";
         },
         true},
        {"profile root cannot be made", [this] { FKlasor.Yaz("veri/Nuvra", "dosya"); },
         [this] {
             // A plain file sits at "veri/Nuvra", where a folder is needed, so "veri/Nuvra/cef"
             // cannot be created below it.
             return "CEF baslatilamadi (durum 2: profil klasoru olusturulamadi: " +
                    FKlasor.Yol("veri/Nuvra/cef") + ")";
         },
         true},
        {"applying fails", [this] { FUygulamaHatasi = true; },
         [] { return QStringLiteral("CEF baslatilamadi (durum 0: ortam yazilamadi)"); }, false},
    };
    for (const TDurum& d : durumlar) {
        d.Hazirla();
        // Cleared after the preparation, so the comparison below proves that this one start logged
        // exactly one line.
        FLog.clear();
        FPlanlar.clear();
        const TNxwCefSonucu s = Baslat();
        EXPECT_FALSE(s.Basladi) << d.Ad;
        EXPECT_FALSE(s.AltSurec) << d.Ad;
        EXPECT_EQ(s.DurumMetni, d.Metin()) << d.Ad;
        EXPECT_EQ(FLog, QStringList({"CEF: " + d.Metin()})) << d.Ad;
        EXPECT_EQ(s.CalismaZamaniKlasoru, d.KlasorBilinir ? Rt() : QString()) << d.Ad;
        // A failed start still replaces the process-wide state: the status text is kept there for
        // later readers, with no profile root.
        EXPECT_FALSE(CefSurecDurumu().Basladi) << d.Ad;
        EXPECT_EQ(CefSurecDurumu().DurumMetni, d.Metin()) << d.Ad;
        EXPECT_EQ(CefSurecDurumu().ProfilKoku, "") << d.Ad;
        if (QString(d.Ad) != "applying fails") {
            EXPECT_TRUE(FPlanlar.empty()) << d.Ad;
        }
        // Back to a startable machine for the next case.
        Ayar("");
        FOrtam["NUVRAX_WEB_CALISMA_ZAMANI"] = FKlasor.Yol("cef");
        // Left in place, this file would be picked up by the next case, which is about the main
        // program.
        QFile::remove(FKlasor.Yol("cef/nuvra_cef_alt"));
        // Takes away the plain file that blocked the profile folder along with anything else made
        // below "veri".
        QDir(FKlasor.Yol("veri")).removeRecursively();
        FKlasor.Yaz("cef/" + platform::CefIsaretDosyasi(), "isaret");
        Calistirilabilir(FKlasor.Yol("prog/Nuvra"));
        FUygulamaHatasi = false;
    }
    // After the last reset the same process starts normally, so an earlier failure does not stick.
    EXPECT_TRUE(Baslat().Basladi);
}

// Three starts in one test: no adapter gives "yazilim", an adapter gives "webgl_donanim", and a
// mode in the settings overrides both.
TEST_F(CefBaslat, OnTheOwnEditionTheAdapterProbeDecidesTheGpuMode) {
    FNuvraX = true;
    FAdaptor = false;
    const TNxwCefSonucu s = Baslat();
    EXPECT_EQ(s.DurumMetni, "CEF " + Rt() + " (gpu_kipi=yazilim)");
    EXPECT_EQ(FYoklama, 1);
    EXPECT_TRUE(FPlanlar.back().Bayraklar.contains("--disable-gpu"));

    FAdaptor = true;
    EXPECT_EQ(Baslat().DurumMetni, "CEF " + Rt() + " (gpu_kipi=webgl_donanim)");
    EXPECT_FALSE(FPlanlar.back().Bayraklar.contains("--disable-gpu"));
    EXPECT_TRUE(FPlanlar.back().Bayraklar.contains("--ignore-gpu-blocklist"));

    // A mode named in the settings needs no probe.
    Ayar("gpu_kipi = WebGL \n");
    // The setting was written as " WebGL " with spaces and capitals, and is still read as "webgl".
    EXPECT_EQ(Baslat().DurumMetni, "CEF " + Rt() + " (gpu_kipi=webgl)");
    // Still 2: the first two starts probed once each, the third did not.
    EXPECT_EQ(FYoklama, 2);
}

TEST_F(CefBaslat, ASubProcessEndsWithoutStartingOrLogging) {
    FKomut = {"/opt/nuvra/Nuvra", "--type=renderer", "--lang=tr"};
    const TNxwCefSonucu s = Baslat();
    EXPECT_TRUE(s.AltSurec);
    EXPECT_FALSE(s.Basladi);
    EXPECT_EQ(s.CalismaZamaniKlasoru, Rt());
    EXPECT_TRUE(FLog.isEmpty());
    EXPECT_TRUE(FPlanlar.empty());
    // A sub-process must leave no traces on disk, so not even the profile folder is made.
    EXPECT_FALSE(QFileInfo::exists(FKlasor.Yol("veri/Nuvra/cef")));

    // Without a runtime a sub-process is not told to end, and still logs nothing.
    FOrtam.erase("NUVRAX_WEB_CALISMA_ZAMANI");
    QFile::remove(FKlasor.Yol("cef/") + platform::CefIsaretDosyasi());
    // The missing runtime outweighs the "--type=" argument: the result carries the usual failure
    // text but AltSurec stays false.
    const TNxwCefSonucu yok = Baslat();
    EXPECT_FALSE(yok.AltSurec);
    EXPECT_FALSE(yok.Basladi);
    EXPECT_TRUE(yok.DurumMetni.startsWith("CEF calisma zamani yok ("));
    EXPECT_TRUE(FLog.isEmpty());
}

TEST(CefAltSurecMi, OnlyAnArgumentHoldingTypeEqualsMakesASubProcess) {
    // The match is case-sensitive and may sit anywhere inside an argument, so
    // "x--type=gpu-process" counts, while "--TYPE=renderer" and a separate "--type" do not.
    const struct {
        std::vector<const char*> Argumanlar;
        bool Beklenen;
    } durumlar[] = {
        {{"Nuvra"}, false},
        {{"Nuvra", "--type=renderer"}, true},
        {{"Nuvra", "--no-sandbox", "--type=zygote"}, true},
        {{"Nuvra", "x--type=gpu-process"}, true},
        {{"Nuvra", "--TYPE=renderer"}, false},
        {{"Nuvra", "--type", "renderer"}, false},
        // The program name itself does not count.
        {{"/opt/--type=/Nuvra"}, false},
    };
    for (const auto& d : durumlar) {
        std::vector<char*> argv;
        QStringList liste;
        for (const char* a : d.Argumanlar) {
            // The cast only fits the char** parameter; these are string literals, so the called
            // function must not write to them.
            argv.push_back(const_cast<char*>(a));
            liste << QString::fromLatin1(a);
        }
        // The closing null pointer follows the argv convention and is not part of the count passed
        // below.
        argv.push_back(nullptr);
        EXPECT_EQ(CefAltSureciMi(static_cast<int>(d.Argumanlar.size()), argv.data()), d.Beklenen)
            << liste.join(' ').toStdString();
        // The list overload has to agree with the argv one on every row.
        EXPECT_EQ(CefAltSureciMi(liste), d.Beklenen) << liste.join(' ').toStdString();
    }
}

} // namespace
