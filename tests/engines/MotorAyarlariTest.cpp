// The engine settings file nuvra_motor.ini: every key of [motor], its reading rule and its default.
#include "engines/MotorAyarlari.h"

#include "fixtures/GeciciKlasor.h"
#include "fixtures/QtYazdir.h"

#include <gtest/gtest.h>

using namespace nuvra;
using nuvra::test::TGeciciKlasor;

namespace {

// Three ways to have no settings: no such path, a folder in the file's place, and an empty file.
// None of them may fail or give a half-filled result.
TEST(MotorAyarlari, AMissingOrUnreadableFileMeansEveryDefault) {
    TGeciciKlasor k;
    QDir().mkpath(k.Yol("klasor.ini"));
    for (const QString& yol : {k.Yol("yok.ini"), k.Yol("klasor.ini"), k.Yaz("bos.ini", "")}) {
        const TMotorAyarlari a = MotorAyarlariniOku(yol);
        // Cef is kept as text, with "1" as its default, while the autoplay and port settings are
        // integers.
        EXPECT_EQ(a.Cef, "1") << yol.toStdString();
        EXPECT_FALSE(a.CefYasak());
        EXPECT_EQ(a.GpuKipi, "");
        EXPECT_EQ(a.EkBayraklar, "");
        EXPECT_EQ(a.CefKlasor, "");
        EXPECT_FALSE(a.GunlukAcik());
        EXPECT_FALSE(a.GunlukBilgi());
        EXPECT_EQ(a.AutoplaySerbest, 1);
        EXPECT_EQ(a.DevtoolsPort, 0);
    }
}

// Section and key names match without regard to case: "[Motor]" and "CEF" are found. The "cef = 1"
// under [baska] comes later and must not override the 0.
TEST(MotorAyarlari, EveryKeyIsReadByItsOwnRule) {
    TGeciciKlasor k;
    const QString yol = k.Yaz("nuvra_motor.ini", "[Motor]\n"
                                                 "CEF = 0\n"
                                                 "gpu_kipi =  WebGL \n"
                                                 "ek_bayraklar =   --a=1  --b  \n"
                                                 "cef_klasor =  /opt/cef runtime  \n"
                                                 "cef_gunluk = 1 \n"
                                                 "cef_gunluk_duzey = BILGI\n"
                                                 "autoplay_serbest = 0\n"
                                                 "devtools_port = 9222abc\n"
                                                 "[baska]\n"
                                                 "cef = 1\n");
    const TMotorAyarlari a = MotorAyarlariniOku(yol);
    EXPECT_EQ(a.Cef, "0");
    EXPECT_TRUE(a.CefYasak());
    EXPECT_EQ(a.GpuKipi, "webgl");
    // Blanks are trimmed at the ends only; the two between the switches stay, and so does the one
    // inside the folder name below.
    EXPECT_EQ(a.EkBayraklar, "--a=1  --b");
    EXPECT_EQ(a.CefKlasor, "/opt/cef runtime");
    EXPECT_TRUE(a.GunlukAcik());
    EXPECT_TRUE(a.GunlukBilgi());
    EXPECT_EQ(a.AutoplaySerbest, 0);
    // "9222abc" is read up to the first character that is not a digit.
    EXPECT_EQ(a.DevtoolsPort, 9222);
}

// Each row writes a file with a single key, so the columns of the other keys hold their defaults.
// This also shows that an odd value in one key does not disturb the rest.
TEST(MotorAyarlari, OddValuesFallBackOrStayAsWritten) {
    struct TDurum {
        const char* Satir;
        QString Cef;
        bool Yasak;
        bool Gunluk;
        bool Bilgi;
        int Autoplay;
        int Port;
    };
    // Integers are not limited to a range on reading: -3 and -1 come through unchanged, so code
    // using these fields has to expect negative numbers.
    const TDurum durumlar[] = {
        // Only "0" forbids Chromium; anything else, empty included, allows it.
        {"cef=00", "00", false, false, false, 1, 0},
        {"cef=", "", false, false, false, 1, 0},
        {"cef=kapali", "kapali", false, false, false, 1, 0},
        // "1" only turns logging on; the level word is compared without regard to case.
        {"cef_gunluk=evet", "1", false, false, false, 1, 0},
        {"cef_gunluk_duzey= Bilgi ", "1", false, false, true, 1, 0},
        {"cef_gunluk_duzey=bilgiler", "1", false, false, false, 1, 0},
        // Integers: leading digits; no digits means the default.
        {"autoplay_serbest=hayir", "1", false, false, false, 1, 0},
        {"autoplay_serbest=-3", "1", false, false, false, -3, 0},
        {"devtools_port=-1", "1", false, false, false, 1, -1},
        {"devtools_port=", "1", false, false, false, 1, 0},
    };
    TGeciciKlasor k;
    for (const TDurum& d : durumlar) {
        // The same file name is written again for every row, so a row sees only its own key.
        const QString yol = k.Yaz("nuvra_motor.ini", QByteArray("[motor]\n") + d.Satir + "\n");
        const TMotorAyarlari a = MotorAyarlariniOku(yol);
        EXPECT_EQ(a.Cef, d.Cef) << d.Satir;
        EXPECT_EQ(a.CefYasak(), d.Yasak) << d.Satir;
        EXPECT_EQ(a.GunlukAcik(), d.Gunluk) << d.Satir;
        EXPECT_EQ(a.GunlukBilgi(), d.Bilgi) << d.Satir;
        EXPECT_EQ(a.AutoplaySerbest, d.Autoplay) << d.Satir;
        EXPECT_EQ(a.DevtoolsPort, d.Port) << d.Satir;
    }
}

} // namespace
