// SPDX-License-Identifier: MIT
// The thread-free deal loop: from any position with the true hands it plays the deal the game plays.
#include <gtest/gtest.h>

#include "ai/expert/ExpertPlayout.h"
#include "expert_test.h"
#include "flow/GameOverMsg.h"

using experttest::StoppedDeal;

namespace {

TEST(ExpertPlayout, FromAnyTurnWithTheTrueHandsItEndsAsTheDealEnds) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        for (int turns : {0, 1, 2, 3, 17, 42, 61, 99}) {
            StoppedDeal deal(seed, turns);
            ASSERT_TRUE(deal.ok) << "seed " << seed << ", turns " << turns;
            const DealPicture truth = deal.truth();
            // The playout and the deal draw from the same stream, from the same place.
            const std::mt19937 saved = experttest::generator();
            const DealOutcome imagined = playOut(truth);
            experttest::generator() = saved;
            const DealOutcome real = deal.finish();
            EXPECT_EQ(imagined.score, real.score) << "seed " << seed << ", after " << turns << " turns";
            EXPECT_EQ(imagined.upLevel, real.upLevel);
        }
    }
}

TEST(ExpertPlayout, SettlesAsTheResultScreenDoes) {
    for (int score = 0; score <= 260; score += 5) {
        for (PlayerName declarer : {PlayerNameHuman, PlayerNameRight}) {
            const DealSettlement game = settleDeal(3, 5, declarer, score);
            const DealOutcome mine = settleScore(score);
            EXPECT_EQ(mine.declarerWins, game.declarerWins) << score;
            EXPECT_EQ(mine.upLevel, game.upLevel) << score;
        }
    }
}

TEST(ExpertPlayout, ValuesAResultForEachSideOppositely) {
    const DealOutcome held = settleScore(35);
    EXPECT_GT(outcomeValue(held, PlayerNameRight, PlayerNameLeft), 0.0);
    EXPECT_LT(outcomeValue(held, PlayerNameRight, PlayerNameHuman), 0.0);
    EXPECT_DOUBLE_EQ(outcomeValue(held, PlayerNameRight, PlayerNameRight),
                     -outcomeValue(held, PlayerNameRight, PlayerNameOpposite));
    // More levels are worth more; between equal results fewer points given away are worth more.
    EXPECT_GT(outcomeValue(settleScore(0), PlayerNameHuman, PlayerNameHuman),
              outcomeValue(settleScore(35), PlayerNameHuman, PlayerNameHuman));
    EXPECT_GT(outcomeValue(settleScore(45), PlayerNameHuman, PlayerNameHuman),
              outcomeValue(settleScore(75), PlayerNameHuman, PlayerNameHuman));
    EXPECT_GT(outcomeValue(settleScore(80), PlayerNameHuman, PlayerNameRight),
              outcomeValue(settleScore(75), PlayerNameHuman, PlayerNameRight));
}

}  // namespace
