// SPDX-License-Identifier: MIT
// The expert's strength gate: on a fixed run of mirrored pairs the expert seat wins more deals against
// the computer seats than they win against it, by at least three standard errors. The run is
// deterministic, so the gate cannot flicker; a change that quietly weakens the expert fails it.
#include <gtest/gtest.h>

#include <iostream>

#include "Arena.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define EXPERT_GATE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define EXPERT_GATE_SANITIZED 1
#endif
#endif

struct GateRun {
    const char* expert;
    std::uint64_t pairs;
    double errors;  // how many standard errors above an even share the expert must stand
};

// On seed 2027 the expert wins 65.0% of the deals over 80 pairs (standard error 3.0, five errors above an
// even share). The sanitizer builds play the light expert on 24 pairs to stay near half a minute there,
// and only hold it ahead of an even share by half an error (it wins 56.3% +- 6.9): a run that short
// cannot show more, and the strength is the full build's to show.
#ifdef EXPERT_GATE_SANITIZED
constexpr GateRun kRun{"expert-lite", 24, 0.5};
#else
constexpr GateRun kRun{"expert", 80, 3.0};
#endif

TEST(ArenaExpertGate, TheExpertWinsClearlyMoreDealsThanTheComputerSeats) {
    ArenaConfig config;
    config.a = findStrategy(kRun.expert);
    config.b = findStrategy("normal");
    ASSERT_NE(config.a, nullptr);
    config.pairs = kRun.pairs;
    config.seed = 2027;
    config.jobs = 2;
    const ArenaTotals totals = runArena(config, nullptr);
    ASSERT_FALSE(totals.failed) << totals.failure;
    ASSERT_EQ(totals.pairs, kRun.pairs);
    const PairRatio& won = totals.side[0].won;
    EXPECT_GT(won.value() - 0.5, kRun.errors * won.standardError())
        << "deals won: " << won.value() << " +- " << won.standardError();
    std::cout << "[ gate ] " << kRun.expert << " wins " << won.value() << " +- " << won.standardError()
              << " of the deals over " << kRun.pairs << " pairs\n";
}

}  // namespace
