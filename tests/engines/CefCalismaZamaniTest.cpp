// Finding the Chromium runtime: the five candidates in order, the registry value with its %NAME%
// expansion, and the two failure texts.
#include "engines/CefCalismaZamani.h"

#include "fixtures/GeciciKlasor.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/QtYazdir.h"
#include "platform/Kayit.h"
#include "platform/WebCalismaZamani.h"

#include <gtest/gtest.h>

#include <map>

using namespace nuvra;
using nuvra::test::TGeciciKlasor;
using nuvra::test::TOrtamKoru;

namespace {

// The text names four places although five candidates are tried: the "cef" folder one level above
// the program is not mentioned.
const QString kBulunamadi = QStringLiteral("CEF calisma zamani yok (libcef.dll: NUVRAX_WEB_CALISMA_ZAMANI, "
                                           "HKLM\\SOFTWARE\\NuvraX\\WebCalismaZamani\\Yol, "
                                           "ini [motor] cef_klasor, <exe>\\cef)");

// The map is moved into the returned function, which therefore stays valid after this call. A name
// set to empty text is returned as such, and only a missing name gives nullopt; the expansion
// treats the two differently.
TOrtamSorgusu Sozluk(std::map<QString, QString> ADegerler) {
    return [d = std::move(ADegerler)](const QString& AAd) -> std::optional<QString> {
        const auto it = d.find(AAd);
        if (it == d.end())
            return std::nullopt;
        return it->second;
    };
}

TEST(CefCalismaZamani, ExpansionReplacesSetVariablesAndKeepsTheRest) {
    const TOrtamSorgusu ortam = Sozluk({{"KOK", "/opt/nuvrax"}, {"BOS", ""}, {"SURUM", "120"}});
    // "%BOS%" is set but empty and vanishes, while the unset "%YOK%" stays as written. In
    // "%YOK%KOK%/x" the text "%YOK" is kept, the next "%" then opens "%KOK%", and the result is
    // "%YOK/opt/nuvrax/x". A lone "%" and an empty name "%%" are left alone.
    const struct {
        const char* Girdi;
        const char* Beklenen;
    } durumlar[] = {
        {"%KOK%/cef", "/opt/nuvrax/cef"},
        {"%KOK%/cef-%SURUM%", "/opt/nuvrax/cef-120"},
        {"%BOS%/cef", "/cef"},
        {"%YOK%/cef", "%YOK%/cef"},
        // The closing "%" of an unknown name may open the next one.
        {"%YOK%KOK%/x", "%YOK/opt/nuvrax/x"},
        {"50%/cef", "50%/cef"},
        {"%%/cef", "%%/cef"},
        {"/yalniz/yol", "/yalniz/yol"},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(OrtamlaGenislet(QString::fromLatin1(d.Girdi), ortam), QString::fromLatin1(d.Beklenen))
            << d.Girdi;

    // 259 characters fit the 260 with the terminator; 260 do not, and the text stays unexpanded.
    const TOrtamSorgusu uzun = Sozluk({{"U", QString(249, 'u')}});
    // The variable gives 249 characters and "/123456789" ten more, 259 in all.
    EXPECT_EQ(OrtamlaGenislet("%U%/123456789", uzun), QString(249, 'u') + "/123456789");
    // One character more makes 260, and the original text comes back whole rather than cut off.
    EXPECT_EQ(OrtamlaGenislet("%U%/1234567890", uzun), "%U%/1234567890");
}

// Builds runtime folders and a registry file below one temporary folder, then runs the search on
// them. Girdi() gathers the candidates' sources and Bul() picks the first folder that holds the
// marker file. The registry is read inside Girdi(), so KayitYaz() has to come before it.
class CefCalismaZamaniBul : public ::testing::Test {
protected:
    CefCalismaZamaniBul() : FKayit(FKlasor.Yol("makine.ini"), FKlasor.Yol("kullanici.ini")) {
        platform::KayitAyarla(&FKayit);
    }
    // Withdraws the pointer before FKayit is destroyed.
    ~CefCalismaZamaniBul() override { platform::KayitAyarla(nullptr); }

    // A runtime folder: the marker file in it.
    QString CalismaZamani(const QString& AAlt) {
        FKlasor.Yaz(AAlt + "/" + platform::CefIsaretDosyasi(), "isaret");
        return FKlasor.Yol(AAlt);
    }
    // Writes the machine file with this single value. The caller supplies the type prefix, such as
    // "sz:" or "dword:", so a test can also store something that is not a string.
    void KayitYaz(const QByteArray& ADeger) {
        FKlasor.Yaz("makine.ini", "[SOFTWARE\\NuvraX\\WebCalismaZamani]\nYol=" + ADeger + "\n");
    }
    TCalismaZamaniGirdisi Girdi(const QString& AOrtam = {}, const QString& AIni = {}) {
        TCalismaZamaniGirdisi g;
        g.Ortam = AOrtam;
        g.Kayit = KayittakiCalismaZamani(SurecOrtami());
        g.IniKlasor = AIni;
        // With this program folder the last two candidates are "kurulum/prog/cef" and
        // "kurulum/cef".
        g.ProgramKlasoru = FKlasor.Yol("kurulum/prog");
        return g;
    }
    TCalismaZamaniSonucu Bul(const TCalismaZamaniGirdisi& AGirdi, const TMotorAyarlari& AAyarlar = {}) {
        return CalismaZamaniBul(AAyarlar, AGirdi, platform::CefIsaretDosyasi());
    }

    TGeciciKlasor FKlasor;
    platform::TKayit FKayit;
};

TEST_F(CefCalismaZamaniBul, TheFiveCandidatesAreTriedInOrder) {
    QDir().mkpath(FKlasor.Yol("kurulum/prog"));
    const QString ortam = CalismaZamani("ortam");
    const QString kayit = CalismaZamani("kayit");
    const QString ini = CalismaZamani("ini");
    const QString yaninda = CalismaZamani("kurulum/prog/cef");
    const QString ustunde = CalismaZamani("kurulum/cef");
    KayitYaz("sz:" + kayit.toUtf8());

    // The blanks around the environment value are trimmed before it becomes a candidate.
    EXPECT_EQ(CalismaZamaniAdaylari(Girdi(" " + ortam + " ", ini)),
              QStringList({ortam, kayit, ini, yaninda, ustunde}));
    // All five folders hold the marker here. Each following step takes the current winner out, by
    // an empty value or a removed marker, so the next candidate in order must win.
    EXPECT_EQ(Bul(Girdi(ortam, ini)).Klasor, ortam + "/");
    EXPECT_EQ(Bul(Girdi({}, ini)).Klasor, kayit + "/");
    KayitYaz("sz:");
    EXPECT_EQ(Bul(Girdi({}, ini)).Klasor, ini + "/");
    EXPECT_EQ(Bul(Girdi()).Klasor, yaninda + "/");
    QFile::remove(yaninda + "/" + platform::CefIsaretDosyasi());
    EXPECT_EQ(Bul(Girdi()).Klasor, ustunde + "/");
    EXPECT_TRUE(Bul(Girdi()).Neden.isEmpty());

    // A candidate without the marker file (or with a folder of that name) is passed over.
    QDir().mkpath(FKlasor.Yol("bos"));
    QDir().mkpath(FKlasor.Yol("sahte/") + platform::CefIsaretDosyasi());
    // The registry value is empty and the folder beside the program has lost its marker by now, so
    // only the one above is left.
    EXPECT_EQ(Bul(Girdi(FKlasor.Yol("bos"), FKlasor.Yol("sahte"))).Klasor, ustunde + "/");

    QFile::remove(ustunde + "/" + platform::CefIsaretDosyasi());
    const TCalismaZamaniSonucu yok = Bul(Girdi());
    EXPECT_FALSE(yok.Bulundu());
    EXPECT_EQ(yok.Neden, kBulunamadi);
}

TEST_F(CefCalismaZamaniBul, TheRegistryValueIsExpandedBeforeTheMarkerIsLookedFor) {
    TOrtamKoru koru({"NUVRA_TEST_CEF_KOKU"});
    const QString kayit = CalismaZamani("kurulum/runtime");
    qputenv("NUVRA_TEST_CEF_KOKU", FKlasor.Yol("kurulum").toUtf8());
    // Blanks on both sides and a variable inside: the value must be trimmed as well as expanded to
    // name the folder.
    KayitYaz("sz:  %NUVRA_TEST_CEF_KOKU%/runtime  ");
    EXPECT_EQ(KayittakiCalismaZamani(SurecOrtami()), kayit);
    EXPECT_EQ(Bul(Girdi()).Klasor, kayit + "/");

    // Unexpandable, or not a string, or unreadable: that candidate is empty or misses.
    qunsetenv("NUVRA_TEST_CEF_KOKU");
    EXPECT_EQ(KayittakiCalismaZamani(SurecOrtami()), "%NUVRA_TEST_CEF_KOKU%/runtime");
    // The unexpanded text names no existing folder and this test creates no other runtime, so
    // nothing is found.
    EXPECT_FALSE(Bul(Girdi()).Bulundu());
    KayitYaz("dword:5");
    EXPECT_EQ(KayittakiCalismaZamani(SurecOrtami()), "");
    QFile::remove(FKlasor.Yol("makine.ini"));
    // A folder now has the registry file's name, so it cannot be read as a file; the result is an
    // empty value, not an exception.
    QDir().mkpath(FKlasor.Yol("makine.ini"));
    EXPECT_EQ(KayittakiCalismaZamani(SurecOrtami()), "");
}

// The setting is checked with a valid runtime in the first candidate, so only "cef=0" can explain
// the failure.
TEST_F(CefCalismaZamaniBul, CefZeroForbidsChromiumWhateverIsInstalled) {
    const QString ortam = CalismaZamani("ortam");
    TMotorAyarlari a;
    a.Cef = "0";
    const TCalismaZamaniSonucu s = Bul(Girdi(ortam), a);
    EXPECT_FALSE(s.Bulundu());
    EXPECT_EQ(s.Neden, "CEF ayarla kapali ([motor] cef=0)");
    // A value that merely begins with a zero does not forbid Chromium; the search runs as usual.
    a.Cef = " 0 1";
    EXPECT_EQ(Bul(Girdi(ortam), a).Klasor, ortam + "/");
}

TEST_F(CefCalismaZamaniBul, WithoutAProgramFolderOnlyTheNamedCandidatesRemain) {
    TCalismaZamaniGirdisi g;
    g.Ortam = "/x";
    // The list keeps five entries, with empty text for sources that are not given, so a position
    // always means the same source.
    EXPECT_EQ(CalismaZamaniAdaylari(g), QStringList({"/x", "", "", "", ""}));
    g.ProgramKlasoru = "/opt/nuvra/";
    // The trailing slash does not count as a level: the parent of "/opt/nuvra/" is "/opt", which
    // gives "/opt/cef".
    EXPECT_EQ(CalismaZamaniAdaylari(g), QStringList({"/x", "", "", "/opt/nuvra/cef", "/opt/cef"}));
    EXPECT_EQ(SonEgikCizgiyle("/opt/cef"), "/opt/cef/");
    EXPECT_EQ(SonEgikCizgiyle("/opt/cef//"), "/opt/cef/");
    // Empty text stays empty; a slash added here would turn a missing folder into the root folder.
    EXPECT_EQ(SonEgikCizgiyle(""), "");
}

} // namespace
