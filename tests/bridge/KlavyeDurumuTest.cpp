/*
 * Tests how the keyboard state sent by the page is read from JSON and written to the log.
 * KlavyeDurumuOku accepts only a JSON object, and a field that is missing or does not convert
 * takes its default without failing the whole read. It also derives Yukseklik as Klavye times Dpr,
 * rounded to an int. KlavyeDurumuLogSatiri then formats such a state as one line.
 */
#include "bridge/KlavyeDurumu.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

TEST(KlavyeDurumu, DegerlerVeYuvarlama) {
    // The halves in numbers: 5 * 1.5 = 7.5 gives 8, 3 * 1.5 = 4.5 gives 4, and -4.5 gives -4. A
    // decimal comma is read like a point. An ih of 12.5 becomes 0 and is not cut to 12, and a
    // product too large for int stops at its maximum.
    struct {
        QString Params;
        bool Acik;
        int Klavye, Ih;
        double Dpr;
        int Yukseklik;
    } const durumlar[] = {
        {uR"({"acik":true,"klavye":300,"ih":700,"dpr":1.5})"_s, true, 300, 700, 1.5, 450},
        // Halves go to the even neighbour.
        {uR"({"acik":"true","klavye":"5","dpr":"1,5"})"_s, true, 5, 0, 1.5, 8},
        {uR"({"acik":1,"klavye":3,"dpr":1.5})"_s, true, 3, 0, 1.5, 4},
        {uR"({"acik":"1","klavye":1,"dpr":2.5})"_s, true, 1, 0, 2.5, 2},
        {uR"({"klavye":-3,"dpr":1.5})"_s, false, -3, 0, 1.5, -4},
        {uR"({"klavye":7,"dpr":1.3})"_s, false, 7, 0, 1.3, 9},
        // Only "true" and "1" open; what does not convert takes its default.
        {uR"({"acik":"TRUE","klavye":"abc","ih":12.5,"dpr":"x"})"_s, false, 0, 0, 1.0, 0},
        {uR"({"acik":1.0,"klavye":{},"dpr":null})"_s, false, 0, 0, 1.0, 0},
        {uR"({"acik":false,"klavye":10,"dpr":"inf"})"_s, false, 10, 0, 1.0, 10},
        {uR"({"klavye":2147483647,"dpr":4})"_s, false, 2147483647, 0, 4.0, std::numeric_limits<int>::max()},
        {uR"({})"_s, false, 0, 0, 1.0, 0},
    };
    for (const auto& d : durumlar) {
        const std::optional<TKlavyeDurumu> k = KlavyeDurumuOku(d.Params);
        // The fields are read through k below, so an empty result has to end the test here.
        ASSERT_TRUE(k.has_value()) << Utf8(d.Params);
        EXPECT_EQ(k->Acik, d.Acik) << Utf8(d.Params);
        EXPECT_EQ(k->Klavye, d.Klavye) << Utf8(d.Params);
        EXPECT_EQ(k->Ih, d.Ih) << Utf8(d.Params);
        EXPECT_DOUBLE_EQ(k->Dpr, d.Dpr) << Utf8(d.Params);
        EXPECT_EQ(k->Yukseklik, d.Yukseklik) << Utf8(d.Params);
    }
    // These are refused as a whole, unlike "{}", which gives a state full of defaults. The last
    // one is a JSON string that merely contains braces.
    for (const QString& nesneDegil : {u""_s, u"[1]"_s, u"5"_s, u"{"_s, uR"("{}")"_s})
        EXPECT_FALSE(KlavyeDurumuOku(nesneDegil).has_value()) << Utf8(nesneDegil);
}

TEST(KlavyeDurumu, LogSatiri) {
    EXPECT_EQ(
        Utf8(KlavyeDurumuLogSatiri(*KlavyeDurumuOku(uR"({"acik":true,"klavye":300,"ih":700,"dpr":1.5})"_s))),
        "[OT316_KALICI-URLscheme] acik=True kbCss=300 ih=700 dpr=1.5");
    // Missing fields appear with their defaults, and a whole dpr is written as 1, without a
    // decimal part.
    EXPECT_EQ(Utf8(KlavyeDurumuLogSatiri(*KlavyeDurumuOku(uR"({"acik":0})"_s))),
              "[OT316_KALICI-URLscheme] acik=False kbCss=0 ih=0 dpr=1");
}

} // namespace
} // namespace nuvra
