// The worker pool with real threads: jobs one after another reuse one worker, jobs that block one another
// each get a worker of their own at once, and no more workers than allowed stay idle.

#include "platform/IsciHavuzu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <thread>

namespace nuvra::platform {
namespace {

using namespace std::chrono_literals;

// Waits with a generous bound for a condition that other threads make true.
template <class F> bool Bekle(F AKosul) {
    const auto son = std::chrono::steady_clock::now() + 30s;
    while (!AKosul()) {
        if (std::chrono::steady_clock::now() > son)
            return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(IsciHavuzu, JobsOneAfterAnotherReuseTheirWorker) {
    TIsciHavuzu havuz(2);
    std::set<std::thread::id> iplikler;
    for (int i = 0; i < 20; ++i) {
        std::promise<std::thread::id> kim;
        havuz.Calistir([&kim] { kim.set_value(std::this_thread::get_id()); });
        iplikler.insert(kim.get_future().get());
        // The worker is idle again before the next job comes.
        ASSERT_TRUE(Bekle([&] { return havuz.Bostakiler() == 1; }));
    }
    EXPECT_EQ(iplikler.size(), 1u);
    EXPECT_EQ(havuz.Iplikler(), 1u);
    EXPECT_EQ(iplikler.count(std::this_thread::get_id()), 0u);
}

TEST(IsciHavuzu, BlockedJobsNeverWaitForOneAnotherAndOnlyTheIdleLimitStays) {
    constexpr int kIs = 6;
    TIsciHavuzu havuz(2);
    std::mutex kilit;
    std::condition_variable degisti;
    int basladi = 0;
    bool birak = false;
    std::set<std::thread::id> iplikler;
    for (int i = 0; i < kIs; ++i)
        havuz.Calistir([&] {
            std::unique_lock k(kilit);
            ++basladi;
            iplikler.insert(std::this_thread::get_id());
            degisti.notify_all();
            // Every job holds its worker until all of them have started: possible only when each has one.
            degisti.wait(k, [&] { return birak; });
        });
    {
        std::unique_lock k(kilit);
        ASSERT_TRUE(degisti.wait_for(k, 30s, [&] { return basladi == kIs; }));
        birak = true;
        degisti.notify_all();
    }
    EXPECT_EQ(iplikler.size(), static_cast<size_t>(kIs));
    EXPECT_TRUE(Bekle([&] { return havuz.Iplikler() == 2 && havuz.Bostakiler() == 2; }));

    // The two idle workers serve the next jobs; none is started for them.
    std::set<std::thread::id> sonra;
    for (int i = 0; i < 2; ++i) {
        std::promise<std::thread::id> kim;
        havuz.Calistir([&kim] { kim.set_value(std::this_thread::get_id()); });
        sonra.insert(kim.get_future().get());
        ASSERT_TRUE(Bekle([&] { return havuz.Bostakiler() == 2; }));
        EXPECT_EQ(havuz.Iplikler(), 2u);
    }
    for (const auto& id : sonra)
        EXPECT_EQ(iplikler.count(id), 1u);
}

} // namespace
} // namespace nuvra::platform
