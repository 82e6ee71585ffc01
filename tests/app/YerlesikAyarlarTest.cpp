/*
 * Checks how the start-up settings are read from an ini file and completed. The chat origin,
 * message servers, identity server and main site are derived from the home server unless the file
 * gives a valid value of its own. Oku has to return full settings even for a missing or damaged
 * file, and to report the outcome in a single [AYAR] log line.
 */
#include "app/YerlesikAyarlar.h"

#include "app/uMatrixLogger.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/OrtamKoru.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace nuvra;

namespace {

class YerlesikAyarlarTest : public ::testing::Test {
protected:
    QStringList AyarSatirlari() const { return FLog.Satirlar().filter(QStringLiteral("[AYAR]")); }
    nuvra::test::TGeciciLog FLog;
    // Refers to the folder that FLog provides, so it has to be declared after it.
    const nuvra::test::TGeciciKlasor& FKlasor = FLog.Klasor();
};

TEST_F(YerlesikAyarlarTest, MissingFileGivesTheDerivedDefaults) {
    const TYerlesikAyarlar a = TYerlesikAyarlar::Oku(FKlasor.Yol("yok.ini"));
    EXPECT_EQ(a.EvSunucusu, "m.nuvrabiz.com");
    EXPECT_EQ(a.SohbetKokeni, "https://t.nuvrabiz.com");
    EXPECT_EQ(a.MesajSunuculari, QStringList({"m.nuvrabiz.com"}));
    EXPECT_EQ(a.KimlikSunucusu, "kim.nuvrabiz.com");
    EXPECT_EQ(a.AnaSite, "https://nuvrabiz.com");
    EXPECT_TRUE(a.Yoklama204Birincil.endsWith("/generate_204"));
    EXPECT_TRUE(a.Yoklama204Ikincil.endsWith("/generate_204"));
    EXPECT_NE(a.Yoklama204Birincil, a.Yoklama204Ikincil);
    EXPECT_TRUE(a.CaDosyasi.isEmpty());
    ASSERT_EQ(AyarSatirlari().size(), 1);
    EXPECT_TRUE(AyarSatirlari()[0].contains("INFO - [AYAR] ayar dosyasi yok"));
}

TEST_F(YerlesikAyarlarTest, HomeServerWithPortCarriesIntoEveryDerivedHost) {
    const QString yol =
        FKlasor.Yaz("a.ini", "[Sunucu]\nev_sunucusu = m.nuvra.localhost:8443\nca_dosyasi=/x/ca.pem\n");
    // The leading m. is taken off and the rest, port included, is reused: m.nuvra.localhost:8443
    // leaves nuvra.localhost:8443, which gets t. or kim. in front or stands alone as the main
    // site. The capital in the section name and the blanks around the equals sign must not matter.
    const TYerlesikAyarlar a = TYerlesikAyarlar::Oku(yol);
    EXPECT_EQ(a.EvSunucusu, "m.nuvra.localhost:8443");
    EXPECT_EQ(a.SohbetKokeni, "https://t.nuvra.localhost:8443");
    EXPECT_EQ(a.MesajSunuculari, QStringList({"m.nuvra.localhost:8443"}));
    EXPECT_EQ(a.KimlikSunucusu, "kim.nuvra.localhost:8443");
    EXPECT_EQ(a.AnaSite, "https://nuvra.localhost:8443");
    EXPECT_EQ(a.CaDosyasi, "/x/ca.pem");
    ASSERT_EQ(AyarSatirlari().size(), 1);
    EXPECT_TRUE(AyarSatirlari()[0].contains("INFO - [AYAR] ayarlar okundu"));
}

TEST_F(YerlesikAyarlarTest, ExplicitValuesWinAndInvalidOnesFallBackWithOneWarning) {
    const QString yol = FKlasor.Yaz("a.ini", "[sunucu]\n"
                                             "ev_sunucusu=m.ornek.localhost\n"
                                             "sohbet_kokeni=https://sohbet.localhost:9000/\n"
                                             "mesaj_sunuculari= m.ornek.localhost , m2.ornek.localhost\n"
                                             "kimlik_sunucusu=javascript:alert(1)\n"
                                             "ana_site=ftp://ornek\n"
                                             "yoklama_204_birincil=https://127.0.0.1:8443/generate_204\n"
                                             "bozuk satir\n");
    // The trailing slash of the origin is dropped, and the server list is split at commas and
    // trimmed. The javascript and ftp values are refused, so both fall back to what
    // m.ornek.localhost yields.
    const TYerlesikAyarlar a = TYerlesikAyarlar::Oku(yol);
    EXPECT_EQ(a.SohbetKokeni, "https://sohbet.localhost:9000");
    EXPECT_EQ(a.MesajSunuculari, QStringList({"m.ornek.localhost", "m2.ornek.localhost"}));
    EXPECT_EQ(a.KimlikSunucusu, "kim.ornek.localhost");
    EXPECT_EQ(a.AnaSite, "https://ornek.localhost");
    EXPECT_EQ(a.Yoklama204Birincil, "https://127.0.0.1:8443/generate_204");
    const QStringList s = AyarSatirlari();
    ASSERT_EQ(s.size(), 1);
    // The line without an equals sign is counted, and the refused keys are named in alphabetical
    // order, not in that of the file.
    EXPECT_TRUE(s[0].contains(
        "WARN - [AYAR] ayar dosyasi kismen bozuk (bozuk satir=1, gecersiz=ana_site,kimlik_sunucusu)"))
        << s[0].toStdString();
}

TEST_F(YerlesikAyarlarTest, HomeServerMustBeAnMHost) {
    // Each value breaks one rule: no m. in front, a scheme, a path, a port above 65535, an empty
    // label. The built-in home server then takes over.
    for (const char* deger :
         {"t.ornek.com", "https://m.ornek.com", "m.ornek.com/yol", "m.ornek.com:99999", "m..x"}) {
        const QString yol = FKlasor.Yaz("a.ini", QByteArray("[sunucu]\nev_sunucusu=") + deger + "\n");
        EXPECT_EQ(TYerlesikAyarlar::Oku(yol).EvSunucusu, "m.nuvrabiz.com") << deger;
    }
}

TEST_F(YerlesikAyarlarTest, EnvironmentVariableNamesTheFile) {
    const nuvra::test::TOrtamKoru koru({"NUVRA_AYAR_DOSYASI"});
    // The variable wins over the folder passed in; without it the path is nuvra_ayar.ini in that
    // folder.
    qputenv("NUVRA_AYAR_DOSYASI", "/bir/yer/ayar.ini");
    EXPECT_EQ(TYerlesikAyarlar::DosyaYolu("/prog"), "/bir/yer/ayar.ini");
    qunsetenv("NUVRA_AYAR_DOSYASI");
    EXPECT_EQ(TYerlesikAyarlar::DosyaYolu("/prog"), "/prog/nuvra_ayar.ini");
}

} // namespace
