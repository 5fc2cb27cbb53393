// SPDX-License-Identifier: MIT
// Two matches stepped on two threads at once: each thread's seats read their own rules object and draw
// from their own deal's stream, so each match writes the log it writes when it runs alone.
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>

#include "Simulator.h"

namespace {

// The log of `deals` deals of the match with the given seed, played with playDeal on the calling thread.
std::string matchLog(std::uint64_t seed, std::uint64_t deals, int& failed) {
    SimOptions options;
    options.deals = deals;
    options.seed = seed;
    Simulator sim(options);
    SimRandomScope randomness;
    DealOutcome out;
    std::string log;
    for (std::uint64_t d = 1; d <= deals; ++d) {
        sim.playDeal(d, out);
        failed += out.failures.empty() ? 0 : 1;
        appendDealJson(log, out.record);
    }
    return log;
}

TEST(SimParallel, TwoMatchesOnTwoThreadsWriteTheLogsTheyWriteAlone) {
    constexpr std::uint64_t kDeals = 80;
    int failedAlone = 0;
    const std::string aloneA = matchLog(31, kDeals, failedAlone);
    const std::string aloneB = matchLog(32, kDeals, failedAlone);
    ASSERT_NE(aloneA, aloneB);

    std::string sideA;
    std::string sideB;
    int failedA = 0;
    int failedB = 0;
    // Both start together, so that their deals run side by side.
    std::latch start(2);
    std::thread a([&] {
        start.arrive_and_wait();
        sideA = matchLog(31, kDeals, failedA);
    });
    std::thread b([&] {
        start.arrive_and_wait();
        sideB = matchLog(32, kDeals, failedB);
    });
    a.join();
    b.join();

    EXPECT_EQ(failedAlone + failedA + failedB, 0);
    EXPECT_EQ(sideA, aloneA);
    EXPECT_EQ(sideB, aloneB);
}

}  // namespace
