// SPDX-License-Identifier: MIT
// The strength gate: on a fixed run of mirrored pairs the computer seats beat random legal play in at
// least 95% of the deals (they win about 97%). The run is deterministic, so the gate cannot flicker; a
// change that quietly weakens the computer seats fails it.
#include <gtest/gtest.h>

#include "Arena.h"

namespace {

// The sanitizer builds play fewer pairs to stay within seconds. On these seeds the computer seats win
// 97.3% of the deals at 300 pairs (standard error 0.65) and 97.25% at 200 (0.81): the 95% bar stands
// about three and two and a half standard errors below them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ARENA_GATE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ARENA_GATE_SANITIZED 1
#endif
#endif
#ifdef ARENA_GATE_SANITIZED
constexpr std::uint64_t kPairs = 200;
#else
constexpr std::uint64_t kPairs = 300;
#endif

TEST(ArenaGate, TheComputerSeatsBeatRandomPlayInAtLeast95PercentOfDeals) {
    ArenaConfig config;
    config.a = findStrategy("normal");
    config.b = findStrategy("random");
    config.pairs = kPairs;
    config.seed = 2026;
    config.jobs = 2;
    const ArenaTotals totals = runArena(config, nullptr);
    ASSERT_FALSE(totals.failed) << totals.failure;
    ASSERT_EQ(totals.pairs, kPairs);
    const SideFigures& normal = totals.side[0];
    EXPECT_GE(normal.won.value(), 0.95) << "deals won: " << normal.won.value();
    // Both halves of the game hold: declaring and defending.
    EXPECT_GE(normal.wonDeclaring.value(), 0.90);
    EXPECT_GE(normal.wonDefending.value(), 0.90);
    EXPECT_GT(totals.pairedDifference.value(), 100.0);
}

}  // namespace
