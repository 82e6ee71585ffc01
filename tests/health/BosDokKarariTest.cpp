// The blank-document watchdog's decision from the counters of the three views, and how an answer moves
// the blank counter.

#include "health/BosDokKarari.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

// Checks the decision as a pure function of counters and a tick passed in, so no clock, window or
// engine takes part. One table feeds answer texts to the health check, a second feeds counter sets
// built by S to the decision, and a last test asks for the sibling witness directly. This tick is
// well above the longest cooldown of 300000 ms, so subtracting an age from it does not wrap.
constexpr std::uint32_t kSimdi = 1'000'000;

// An answer counts as healthy with or without the quotes around it. Whatever is not one of the two
// healthy words, including an empty text, "null" or the right word in lower case, leaves the view
// blank.
TEST(BosDokKarari, AnswersThatResetTheBlankCounter) {
    const struct {
        QString Cevap;
        bool Saglam;
    } durumlar[] = {
        {u"QZ_DOLU"_s, true},  {u"\"QZ_DOLU\""_s, true}, {u"QZ_GIZLI"_s, true}, {u"\"QZ_GIZLI\""_s, true},
        {u"QZ_BOS"_s, false},  {u"\"QZ_BOS\""_s, false}, {u""_s, false},        {u"null"_s, false},
        {u"qz_dolu"_s, false}, {u"hata"_s, false},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(BosDokCevabiSaglam(d.Cevap), d.Saglam) << d.Cevap.toStdString();
}

// One row of the decision table. Gorunum is -1 when nothing is to be done; Sebep stays empty for
// Yok and Mesgul, but a reload held back by a cooldown still carries its reason.
struct TDurum {
    const char* Ad;
    TBosDokSayaclari Sayaclar;
    std::uint32_t Simdi;
    TBosDokEylem Eylem;
    int Gorunum;
    QString Sebep;
};

// Arguments left out, and {} for an array, become zeros: no counts, no answer or reload so far,
// and view 0 as the active tab.
TBosDokSayaclari S(std::array<std::int32_t, 3> ASayac, std::array<std::int32_t, 3> ACevapsiz,
                   std::array<std::uint32_t, 3> ASonCevap = {}, int AAktif = 0,
                   std::array<std::uint32_t, 3> ASonReload = {}, std::uint32_t AGenel = 0) {
    TBosDokSayaclari s;
    s.Sayac = ASayac;
    s.Cevapsiz = ACevapsiz;
    s.SonCevapTick = ASonCevap;
    s.SonReloadTick = ASonReload;
    s.GenelReloadTick = AGenel;
    s.AktifTab = AAktif;
    return s;
}

// The rows fix an order of rules: three blanks win over silence, ten silent probes need a
// sibling's witness, and without one only the active tab is reloaded, at 30. Otherwise the first
// silent view is reported busy. Cooldowns come last, the program's 30000 ms before the view's own
// 300000 ms.
TEST(BosDokKarari, RulesWitnessesAndCooldowns) {
    using enum TBosDokEylem;
    const QString bos3 = u"ACIK-BOS x3"_s;
    const QString sessiz10 = u"SESSIZ x10 + kardes SAHIT (render ayakta)"_s;
    // An answer exactly 8000 ms old still counts; the row with 8001 turns the same silence into
    // Mesgul.
    const std::uint32_t taze = kSimdi - 8000; // a witness just in time
    // Limits are tested on both sides, so changing a comparison by one breaks a row. Across the
    // wrap, 5000 minus (0xFFFFFFFF - 9999) is 15000 ms, inside the program cooldown, and the
    // witness there is exactly 8000 ms old. With tick 0 read as a real time, the last row would be
    // only 5000 ms after a reload and be held back.
    const TDurum durumlar[] = {
        {"nothing counted", S({}, {}), kSimdi, Yok, -1, {}},
        {"two blanks are not enough", S({2, 2, 2}, {9, 9, 9}), kSimdi, Yok, -1, {}},
        {"three blanks", S({0, 3, 0}, {}), kSimdi, Reload, 1, bos3},
        {"the count is written", S({0, 0, 7}, {}), kSimdi, Reload, 2, u"ACIK-BOS x7"_s},
        {"first blank view wins", S({0, 3, 4}, {}), kSimdi, Reload, 1, bos3},
        {"blank before silent", S({0, 0, 3}, {10, 0, 0}, {0, taze, 0}), kSimdi, Reload, 2, bos3},
        {"silent with witness", S({}, {0, 0, 10}, {taze, 0, 0}), kSimdi, Reload, 2, sessiz10},
        {"silent, nine only", S({}, {0, 0, 9}, {taze, 0, 0}), kSimdi, Yok, -1, {}},
        {"witness 8001 ms old", S({}, {0, 0, 10}, {kSimdi - 8001, 0, 0}), kSimdi, Mesgul, 2, {}},
        {"own answer is no witness", S({}, {0, 0, 10}, {0, 0, kSimdi}), kSimdi, Mesgul, 2, {}},
        {"first silent view with witness", S({}, {10, 12, 0}, {0, 0, taze}), kSimdi, Reload, 0, sessiz10},
        {"silent with witness before active tab", S({}, {10, 30, 0}, {0, taze, 0}, 1), kSimdi, Reload, 0,
         sessiz10},
        {"active tab reaches 30", S({}, {0, 30, 0}, {}, 1), kSimdi, Reload, 1,
         u"SAHITSIZ-UZADI x30 (yalniz aktif sekme)"_s},
        {"active tab at 29", S({}, {0, 29, 0}, {}, 1), kSimdi, Mesgul, 1, {}},
        {"inactive tab at 30", S({}, {30, 0, 0}, {}, 1), kSimdi, Mesgul, 0, {}},
        {"no active tab", S({}, {0, 30, 0}, {}, -1), kSimdi, Mesgul, 1, {}},
        {"first silent view is busy", S({}, {0, 12, 15}, {}, 0), kSimdi, Mesgul, 1, {}},
        {"program cooldown", S({3, 0, 0}, {}, {}, 0, {}, kSimdi - 29999), kSimdi, GenelCooldown, 0, bos3},
        {"program cooldown over", S({3, 0, 0}, {}, {}, 0, {}, kSimdi - 30000), kSimdi, Reload, 0, bos3},
        {"view cooldown", S({3, 0, 0}, {}, {}, 0, {kSimdi - 299999, 0, 0}, kSimdi - 299999), kSimdi,
         GorunumCooldown, 0, bos3},
        {"view cooldown over", S({3, 0, 0}, {}, {}, 0, {kSimdi - 300000, 0, 0}, kSimdi - 300000), kSimdi,
         Reload, 0, bos3},
        {"other view's cooldown", S({3, 0, 0}, {}, {}, 0, {0, kSimdi - 40000, 0}, kSimdi - 40000), kSimdi,
         Reload, 0, bos3},
        {"program cooldown first", S({3, 0, 0}, {}, {}, 0, {kSimdi - 1000, 0, 0}, kSimdi - 1000), kSimdi,
         GenelCooldown, 0, bos3},
        // Ticks wrap: differences are unsigned.
        {"cooldown across the wrap", S({3, 0, 0}, {}, {}, 0, {}, 0xFFFFFFFFu - 9999), 5000, GenelCooldown, 0,
         bos3},
        {"witness across the wrap", S({}, {10, 0, 0}, {0, 0xFFFFFFFFu - 2999, 0}), 5000, Reload, 0, sessiz10},
        // 0 is "never", even when the clock is young.
        {"never reloaded", S({3, 0, 0}, {}, {}, 0, {}, 0), 5000, Reload, 0, bos3},
    };
    for (const TDurum& d : durumlar) {
        const TBosDokKarari k = BosDokKarariVer(d.Sayaclar, d.Simdi);
        EXPECT_EQ(k.Eylem, d.Eylem) << d.Ad;
        EXPECT_EQ(k.Gorunum, d.Gorunum) << d.Ad;
        EXPECT_EQ(k.Sebep, d.Sebep) << d.Ad;
    }
}

TEST(BosDokKarari, SiblingWitness) {
    // View 0 answered 100 ms ago, view 1 never, view 2 9000 ms ago, so view 0 is the only possible
    // witness and serves both of the others.
    const TBosDokSayaclari s = S({}, {}, {kSimdi - 100, 0, kSimdi - 9000});
    EXPECT_FALSE(BosDokKardesSahitVar(s, 0, kSimdi)); // view 2 is too old, its own answer does not count
    EXPECT_TRUE(BosDokKardesSahitVar(s, 1, kSimdi));
    EXPECT_TRUE(BosDokKardesSahitVar(s, 2, kSimdi));
    EXPECT_FALSE(BosDokKardesSahitVar(S({}, {}), 1, kSimdi));
}

} // namespace
} // namespace nuvra
