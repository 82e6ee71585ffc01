#include "base/TekUcus.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace nuvra {
namespace {

struct TSahip {
    TTekUcusBayragi FBayrak{0};
};

TEST(TekUcus, BayrakSerbestkenAlinirVeSonTutucuylaBirakilir) {
    auto sahip = std::make_shared<TSahip>();
    ASSERT_TRUE(TekUcusAl(sahip->FBayrak));
    EXPECT_FALSE(TekUcusAl(sahip->FBayrak)) << "a second flight while the first runs";

    std::function<void()> is;
    {
        auto tutucu = TekUcusTutucusu(sahip, sahip->FBayrak);
        is = [tutucu] {};
    }
    std::function<void()> kopya = is;
    is = nullptr;
    EXPECT_EQ(sahip->FBayrak.load(), 1) << "a copy of the work still holds the flag";
    kopya = nullptr;
    EXPECT_EQ(sahip->FBayrak.load(), 0);
    EXPECT_TRUE(TekUcusAl(sahip->FBayrak));
}

// The work's closure keeps the owner alive: the flag it lowers at the end is still there.
TEST(TekUcus, TutucuSahibiYasatir) {
    auto sahip = std::make_shared<TSahip>();
    ASSERT_TRUE(TekUcusAl(sahip->FBayrak));
    std::weak_ptr<TSahip> zayif = sahip;
    auto tutucu = TekUcusTutucusu(sahip, sahip->FBayrak);
    sahip.reset();
    EXPECT_FALSE(zayif.expired());
    tutucu.reset();
    EXPECT_TRUE(zayif.expired());
}

// A flag the holder did not take itself (taken over from a hung flight) is lowered all the same.
TEST(TekUcus, DevralinanBayrakDaBirakilir) {
    auto sahip = std::make_shared<TSahip>();
    ASSERT_TRUE(TekUcusAl(sahip->FBayrak));
    { auto eski = TekUcusTutucusu(sahip, sahip->FBayrak); }
    EXPECT_EQ(sahip->FBayrak.load(), 0);
}

} // namespace
} // namespace nuvra
