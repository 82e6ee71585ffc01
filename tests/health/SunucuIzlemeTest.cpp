// The server monitor's pure pieces: the page's liveness stamp and the home server's host.

#include "health/SunucuIzleme.h"

#include "fixtures/TestSayfasi.h"
#include "health/UrlYoklama.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(JsTemasDamgasi, AnswersOfThePageAreParsedStrictly) {
    struct TDurum {
        QString Cevap;
        std::optional<std::int64_t> Yas;
    };
    const TDurum durumlar[] = {
        {u"12345"_s, 12345},
        {u"\"12345\""_s, 12345}, // a string result as the engine serialises it
        {u"  \"42\"\n"_s, 42},   // trimmed first
        {u"'500'"_s, 500},
        {u"\"'700'\""_s, 700},           // double quotes, then single ones
        {u"'\"5\"'"_s, std::nullopt},    // ... not the other way round
        {u"\"\"12\"\""_s, std::nullopt}, // one pair only
        {u"0"_s, 0},
        {u"+8"_s, 8},
        {u"9223372036854775807"_s, INT64_C(9223372036854775807)},
        {u"9223372036854775808"_s, std::nullopt},
        {u"-5"_s, std::nullopt},
        {u"YOK"_s, std::nullopt},
        {u"\"YOK\""_s, std::nullopt},
        {u"'12YOK'"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"\"\""_s, std::nullopt},
        {u"null"_s, std::nullopt},
        {u"12.5"_s, std::nullopt},
        {u"0x10"_s, std::nullopt},
        {u"\" 12\""_s, std::nullopt},
    };
    for (const TDurum& d : durumlar)
        EXPECT_EQ(JsTemasCevabiCoz(d.Cevap), d.Yas) << d.Cevap.toStdString();
}

TEST(JsTemasDamgasi, FreshnessAgesTheReadingByTheTimeSince) {
    constexpr std::uint64_t t = 5'000'000;
    struct TDurum {
        std::uint64_t Simdi, Tick;
        std::int64_t Yas;
        bool Taze;
        std::int64_t Efektif;
    };
    const TDurum durumlar[] = {
        {t, 0, 100, false, -1},              // never read
        {t - 1, t, 100, false, -1},          // a clock behind the reading
        {t + 25000, t, 10000, false, 35000}, // read 25 s ago, 10 s old then
        {t + 5000, t, 10000, true, 15000},
        {t, t, 0, true, 0},
        {t + 20000, t, 9999, true, 29999},
        {t + 20000, t, 10000, false, 30000},
    };
    for (const TDurum& d : durumlar) {
        std::int64_t efektif = 123;
        EXPECT_EQ(JsTemasDamgasiTazeMi(d.Simdi, d.Tick, d.Yas, efektif), d.Taze) << d.Simdi << ' ' << d.Yas;
        EXPECT_EQ(efektif, d.Efektif) << d.Simdi << ' ' << d.Yas;
    }
}

// The stamp script in a real page: its answer goes through the parser as the window's would.
TEST(JsTemasDamgasi, TheScriptReportsTheStampsAgeInARealPage) {
    test::TTestSayfasi sayfa;
    struct TDurum {
        const char* Kurulum;
        std::int64_t EnAz; // -1: no usable age
    };
    const TDurum durumlar[] = {
        {"window.__qzSonBasari = 1;", INT64_C(1'600'000'000'000)}, // a stamp of 1970: very old
        {"window.__qzSonBasari = Date.now() - 3600000;", 3'600'000},
        {"", -1},                                             // no stamp: 'YOK'
        {"window.__qzSonBasari = Date.now() + 3600000;", -1}, // a stamp from the future
        {"Object.defineProperty(window, '__qzSonBasari', {get() { throw new Error('x'); }});", -1},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Kurulum);
        ASSERT_TRUE(sayfa.Yukle(u"<html><body><script>"_s + QString::fromUtf8(d.Kurulum) +
                                u"</script></body></html>"_s));
        const std::optional<std::int64_t> yas = JsTemasCevabiCoz(sayfa.Calistir(JsTemasDamgaBetigi()));
        if (d.EnAz < 0) {
            EXPECT_FALSE(yas.has_value());
        } else {
            ASSERT_TRUE(yas.has_value());
            EXPECT_GE(*yas, d.EnAz);
        }
    }
}

TEST(SunucuHostu, SchemeAndTrailingSlashesGo) {
    for (const QString& hs : {u"m.nuvra.localhost"_s, u"HTTPS://m.nuvra.localhost/"_s,
                              u"Http://m.nuvra.localhost//"_s, u"https://m.nuvra.localhost"_s})
        EXPECT_EQ(SunucuHostu(hs), u"m.nuvra.localhost"_s) << hs.toStdString();
    EXPECT_EQ(SunucuHostu(u"ftp://m.x/"_s), u"ftp://m.x"_s);
}

} // namespace
} // namespace nuvra
