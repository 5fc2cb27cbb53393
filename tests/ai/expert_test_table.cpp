// SPDX-License-Identifier: MIT
// The expert level at the table: the game thread lets the computer seats decide as the expert, and the
// level is a stored setting.
#include <gtest/gtest.h>

#include "ai/expert/ExpertLevel.h"
#include "flow/GameLoopTestSupport.h"

namespace {

using ExpertTable = GameLoopTest;

TEST_P(ExpertTable, ComputerSeatsAtTheExpertLevelPlayTheDealToTheResult) {
    storeLevels(store, 4, 3, PlayerNameRight);
    const StackedDeck deck =
        makeStackedDeck("BJ SJ AS KS QS 10S 3S AH KH JH 9H 5H 2H AC QC 10C 8C 6C KD JD 9D 7D 5D 2D 3D",
                        "4S 4S 4H 4H 4C 4C 4D 4D");
    auto cp = makeDeal(deck);
    cp->setComputerLevel(ComputerLevel::Expert, ExpertBudget{2, 4, 1.0});
    TableSide table(*cp, mode());
    runDeal(*cp, table, mode());
    // Every expert choice passed the game's own checks (none had to be replaced), and the deal came to
    // its result with every card played.
    EXPECT_EQ(cp->getComputerPlayFaults(), 0);
    EXPECT_EQ(table.cardsPlayed(), kDealPlayCards);
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(cp->getPlayer(static_cast<PlayerName>(seat)).getCardSize(), 0);
    EXPECT_EQ(cp->getGameManager().getGameStatus(), GameStatusOver);
    ASSERT_FALSE(table.log().empty());
    EXPECT_EQ(table.log().back().type, CmdType::GameOver);
    EXPECT_EQ(cp->getComputerLevel(), ComputerLevel::Expert);
}

INSTANTIATE_TEST_SUITE_P(Loop, ExpertTable, testing::Values(LoopMode::Stepped, LoopMode::Threads),
                         loopModeName);

TEST(ComputerLevelSetting, NormalUnlessTheExpertIsStored) {
    MemoryKeyValueStore store;
    EXPECT_EQ(readComputerLevel(store), ComputerLevel::Normal);
    storeComputerLevel(store, ComputerLevel::Expert);
    EXPECT_EQ(readComputerLevel(store), ComputerLevel::Expert);
    EXPECT_EQ(store.getFlushCount(), 1);
    storeComputerLevel(store, ComputerLevel::Normal);
    EXPECT_EQ(readComputerLevel(store), ComputerLevel::Normal);
    // A value edited by hand into something unknown plays the default.
    for (int odd : {-1, 2, 7}) {
        store.setIntegerForKey(kComputerLevelKey, odd);
        EXPECT_EQ(readComputerLevel(store), ComputerLevel::Normal) << odd;
    }
    CardPlay cp(&store);
    EXPECT_EQ(cp.getComputerLevel(), ComputerLevel::Normal);
}

}  // namespace
