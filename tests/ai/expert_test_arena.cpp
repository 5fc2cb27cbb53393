// SPDX-License-Identifier: MIT
// The expert in the arena: its games keep every rule the arena holds a strategy to, and a seed plays the
// same game again.
#include <gtest/gtest.h>

#include <memory>

#include "Arena.h"
#include "ArenaRandom.h"
#include "ExpertStrategy.h"

namespace {

#ifdef SHENGJI_SANITIZED_BUILD
constexpr std::uint64_t kPairs = 1;
constexpr ArenaMode kModes[] = {ArenaMode::Fixed};
#else
constexpr std::uint64_t kPairs = 4;
constexpr ArenaMode kModes[] = {ArenaMode::Fixed, ArenaMode::Match};
#endif

// The expert on a small budget: the tests are about the rules it keeps, not its strength.
const StrategyKind& smallExpert() {
    static const StrategyKind kind{
        "expert-small", "the expert on 2 worlds and 4 plays", [](std::uint64_t seed) {
            return std::unique_ptr<Strategy>(new ExpertStrategy(seed, ExpertBudget{2, 4, 1.0}));
        }};
    return kind;
}

ArenaConfig config(const char* b, ArenaMode mode) {
    ArenaConfig c;
    c.a = &smallExpert();
    c.b = findStrategy(b);
    c.pairs = kPairs;
    c.seed = 41;
    c.mode = mode;
    c.jobs = 1;
    return c;
}

TEST(ExpertArena, TheExpertsAreKnownByName) {
    for (const char* name : {"expert", "expert-lite", "expert-deep"})
        EXPECT_NE(findStrategy(name), nullptr) << name;
}

TEST(ExpertArena, GamesAgainstSpecAndRandomKeepEveryRule) {
    for (const char* other : {"normal", "random"}) {
        for (ArenaMode mode : kModes) {
            const ArenaTotals totals = runArena(config(other, mode), nullptr);
            EXPECT_FALSE(totals.failed) << other << ": " << totals.failure;
            EXPECT_EQ(totals.pairs, kPairs);
        }
    }
}

TEST(ExpertArena, ASeedPlaysTheSameGameAgain) {
    const ArenaConfig c = config("normal", ArenaMode::Fixed);
    arena::GameRandomScope randomness;
    GameSetup setup = fixedSetup(c, arena::pairSeed(c.seed, 1), 0);
    setup.record = true;
    const GameResult first = playGame(setup);
    const GameResult again = playGame(setup);
    ASSERT_TRUE(first.ok) << first.failure;
    ASSERT_EQ(first.plays.size(), again.plays.size());
    for (std::size_t i = 0; i < first.plays.size(); ++i)
        EXPECT_EQ(first.plays[i].cards, again.plays[i].cards) << i;
    EXPECT_EQ(first.score, again.score);
}

}  // namespace
