// SPDX-License-Identifier: MIT
// The strength gate: on a fixed run of mirrored pairs the computer seats beat random legal play in at
// least 95% of the deals (they win about 97%). The run is deterministic, so the gate cannot flicker; a
// change that quietly weakens the computer seats fails it.
#include <gtest/gtest.h>

#include "Arena.h"

namespace {

// The sanitizer builds play fewer pairs to stay within seconds; 100 pairs still puts a 95% bar three
// standard errors below where the computer seats stand.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::uint64_t kPairs = 100;
#else
constexpr std::uint64_t kPairs = 300;
#endif

TEST(ArenaGate, TheComputerSeatsBeatRandomPlayInAtLeast95PercentOfDeals) {
    ArenaConfig config;
    config.a = findStrategy("spec");
    config.b = findStrategy("random");
    config.pairs = kPairs;
    config.seed = 2026;
    config.jobs = 2;
    const ArenaTotals totals = runArena(config, nullptr);
    ASSERT_FALSE(totals.failed) << totals.failure;
    ASSERT_EQ(totals.pairs, kPairs);
    const SideFigures& spec = totals.side[0];
    EXPECT_GE(spec.won.value(), 0.95) << "deals won: " << spec.won.value();
    // Both halves of the game hold: declaring and defending.
    EXPECT_GE(spec.wonDeclaring.value(), 0.90);
    EXPECT_GE(spec.wonDefending.value(), 0.90);
    EXPECT_GT(totals.pairedDifference.value(), 100.0);
}

}  // namespace
