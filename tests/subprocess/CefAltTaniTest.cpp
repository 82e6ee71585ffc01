// The diagnostic log of nuvra_cef_alt: its file, its line format, appending, silent failure, and the
// process type read from the command line.
#include "fixtures/GeciciKlasor.h"
#include "fixtures/OrtamKoru.h"
#include "subprocess/nuvra_cef_alt_tani.h"

#include <QRegularExpression>
#include <QTime>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace nuvra::altsurec;
using nuvra::test::TGeciciKlasor;
using nuvra::test::TOrtamKoru;

namespace {

TEST(CefAltTani, LinesCarryTimeProcessAndMessage) {
    EXPECT_EQ(TaniSatiri(9, 5, 3, 7, 4242, "nuvra_cef_alt basladi tur=zygote"),
              "09:05:03.007 pid=4242 nuvra_cef_alt basladi tur=zygote\r\n");
    EXPECT_EQ(TaniSatiri(23, 59, 59, 999, 1, ""), "23:59:59.999 pid=1 \r\n");
}

TEST(CefAltTani, TheFileLivesInTheTemporaryFolder) {
    TOrtamKoru koru({"TMPDIR"});
    qputenv("TMPDIR", "/var/gecici");
    EXPECT_EQ(TaniDosyasi(), "/var/gecici/nuvra_cef_alt_tani.txt");
    qputenv("TMPDIR", "/var/gecici/");
    EXPECT_EQ(TaniDosyasi(), "/var/gecici/nuvra_cef_alt_tani.txt");
    qputenv("TMPDIR", "");
    EXPECT_EQ(TaniDosyasi(), "/tmp/nuvra_cef_alt_tani.txt");
    qunsetenv("TMPDIR");
    EXPECT_EQ(TaniDosyasi(), "/tmp/nuvra_cef_alt_tani.txt");
}

TEST(CefAltTani, LinesAreAppendedInLocalTimeAndFailuresAreSilent) {
    TGeciciKlasor k;
    TOrtamKoru koru({"TMPDIR"});
    qputenv("TMPDIR", k.Yol().toUtf8());
    k.Yaz("nuvra_cef_alt_tani.txt", "onceki satir\r\n");
    const QTime once = QTime::currentTime();
    YerelSaatiHazirla();
    TaniYaz("birinci");
    TaniYaz("ikinci");
    const QStringList satirlar = nuvra::test::LogSatirlari(k.Yol("nuvra_cef_alt_tani.txt"));
    ASSERT_EQ(satirlar.size(), 3);
    EXPECT_EQ(satirlar[0], "onceki satir");
    const QString pid = QString::number(::getpid());
    const QRegularExpression bicim(R"(^(\d\d:\d\d:\d\d\.\d\d\d) pid=)" + pid + " (.*)$");
    const QRegularExpressionMatch bir = bicim.match(satirlar[1]);
    ASSERT_TRUE(bir.hasMatch()) << satirlar[1].toStdString();
    EXPECT_EQ(bir.captured(2), "birinci");
    EXPECT_EQ(bicim.match(satirlar[2]).captured(2), "ikinci");
    // Local time: the line's hour is the clock's (unless the hour turned in between).
    const QTime satirSaati = QTime::fromString(bir.captured(1), "hh:mm:ss.zzz");
    ASSERT_TRUE(satirSaati.isValid());
    EXPECT_TRUE(satirSaati.hour() == once.hour() || satirSaati.hour() == QTime::currentTime().hour());

    // A temporary folder that is a file: nothing written, nothing thrown.
    qputenv("TMPDIR", k.Yaz("dosya", "x").toUtf8());
    TaniYaz("kaybolur");
    EXPECT_EQ(nuvra::test::DosyaOku(k.Yol("dosya")), QByteArray("x"));
}

TEST(CefAltTani, TheProcessTypeComesFromTheTypeSwitch) {
    const struct {
        std::vector<const char*> Argumanlar;
        const char* Tur;
    } durumlar[] = {
        {{"nuvra_cef_alt", "--type=zygote", "--no-sandbox"}, "zygote"},
        {{"nuvra_cef_alt", "--lang=tr", "--type=renderer"}, "renderer"},
        {{"nuvra_cef_alt", "--type="}, ""},
        {{"nuvra_cef_alt", "x--type=renderer"}, ""},
        {{"nuvra_cef_alt"}, ""},
    };
    for (const auto& d : durumlar) {
        std::vector<char*> argv;
        for (const char* a : d.Argumanlar)
            argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        EXPECT_EQ(SurecTuru(static_cast<int>(d.Argumanlar.size()), argv.data()), d.Tur)
            << d.Argumanlar.back();
    }
}

} // namespace
