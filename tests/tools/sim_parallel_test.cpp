// SPDX-License-Identifier: MIT
// Two matches stepped on two threads at once: each thread's seats read their own rules object and draw
// from their own deal's stream, so each match writes the log it writes when it runs alone.
#include <gtest/gtest.h>

#include <cstdio>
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

// A whole run through Simulator::run: its log and its summary's counts.
struct RunResult {
    std::string log;
    std::string report;
    SimSummary summary;
};

std::string readBack(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
}

RunResult runWithJobs(std::uint64_t seed, std::uint64_t deals, int jobs, std::uint64_t stretchDeals) {
    SimOptions options;
    options.deals = deals;
    options.seed = seed;
    options.jobs = jobs;
    options.stretchDeals = stretchDeals;
    Simulator sim(options);
    std::FILE* log = std::tmpfile();
    std::FILE* report = std::tmpfile();
    RunResult out;
    out.summary = sim.run(log, report);
    out.log = readBack(log);
    out.report = readBack(report);
    return out;
}

// The run's log and counts are those of one thread for any number of threads. Short stretches make
// most guessed starts wrong and cross many blocks, so that every way of putting them right is taken.
TEST(SimParallel, AnyNumberOfJobsWritesTheLogOfOne) {
    constexpr std::uint64_t kDeals = 150;
    const RunResult one = runWithJobs(11, kDeals, 1, 20);
    ASSERT_EQ(one.summary.deals, kDeals);
    EXPECT_EQ(one.summary.failedDeals, 0u) << one.report;
    for (const int jobs : {2, 4}) {
        const RunResult many = runWithJobs(11, kDeals, jobs, 20);
        EXPECT_EQ(many.log, one.log) << jobs << " jobs";
        EXPECT_EQ(many.report, one.report) << jobs << " jobs";
        const SimSummary& a = one.summary;
        const SimSummary& b = many.summary;
        EXPECT_EQ(b.deals, a.deals);
        EXPECT_EQ(b.finished, a.finished);
        EXPECT_EQ(b.declarerWins, a.declarerWins);
        EXPECT_EQ(b.totalScore, a.totalScore);
        EXPECT_EQ(b.bottomsTaken, a.bottomsTaken);
        EXPECT_EQ(b.matchesWon02, a.matchesWon02);
        EXPECT_EQ(b.matchesWon13, a.matchesWon13);
        EXPECT_EQ(b.failedDumps + b.rejected + b.computerFailedDumps + b.fallbacks + b.failedDeals,
                  a.failedDumps + a.rejected + a.computerFailedDumps + a.fallbacks + a.failedDeals);
        EXPECT_FALSE(b.interrupted);
        EXPECT_FALSE(b.logFailed);
    }
    // More jobs than deals, and the default stretch.
    EXPECT_EQ(runWithJobs(11, 3, 8, 2'000).log, runWithJobs(11, 3, 1, 2'000).log);
}

}  // namespace
