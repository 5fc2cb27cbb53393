// SPDX-License-Identifier: MIT
// The controller's members: seats, payloads and the state it starts a deal with.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "flow/CardPlayTestSupport.h"

TEST(CardPlayShell, StartsRunningWithNothingToReport) {
    MemoryKeyValueStore store;
    CardPlay cp(&store);
    EXPECT_TRUE(cp.isRunning());
    EXPECT_EQ(cp.getPlayCode(), -1);
    EXPECT_EQ(cp.getGameManager().getGameStatus(), GameStatusNotStarted);
    EXPECT_EQ(cp.getGameManager().getKeyValueStore(), &store);
}

TEST(CardPlayShell, SeatsAreNamedAndDistinct) {
    MemoryKeyValueStore store;
    CardPlay cp(&store);
    cp.prepareDeal();
    std::set<const Player*> seen;
    for (int s = PlayerNameHuman; s <= PlayerNameLeft; ++s) {
        const auto seat = static_cast<PlayerName>(s);
        Player& p = cp.getPlayer(seat);
        EXPECT_EQ(p.getPlayerName(), seat);
        EXPECT_EQ(p.getCardSize(), 0);
        seen.insert(&p);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(&cp.getPlayer(PlayerNameHuman), &cp.getGamePlayer());
    EXPECT_EQ(&cp.getPlayer(PlayerNameRight), &cp.getAiPlayer(PlayerNameRight));
    EXPECT_EQ(Player::getGameManager(), &cp.getGameManager());
    // The deck is full and the stored levels are read.
    EXPECT_EQ(cp.getGameManager().getDeck().size(), static_cast<std::size_t>(kCardCount));
    EXPECT_EQ(cp.getGameManager().getMainName(), PlayerNameNone);
}

TEST(CardPlayShell, LetsGoOfTheSeatsRulesObject) {
    MemoryKeyValueStore store;
    {
        CardPlay cp(&store);
        cp.prepareDeal();
    }
    EXPECT_EQ(Player::getGameManager(), nullptr);
}

TEST(CardPlayShell, GoesWithPayloadsStillQueued) {
    MemoryKeyValueStore store;
    auto cp = std::make_unique<CardPlay>(&store);
    cp->prepareDeal();
    // A card list on its way to the table and one on its way back, and a result: the controller goes
    // without leaking or touching freed memory.
    cp->getThreadCmdManager().pushCmdToUI(CmdMsg::cards(CmdType::Seat1PlayCards, CardList{card("AS")}));
    cp->getThreadCmdManager().pushCmdToBack(CmdMsg::cards(CmdType::PlayerPlay, CardList{card("KH")}));
    GameOverMsg over;
    over.pressCards = CardIds(CardList{card("5D")});
    cp->getThreadCmdManager().pushCmdToUI(CmdMsg(CmdType::GameOver, over));
    cp.reset();
    SUCCEED();
}

// A deal's controller on a thread where one has gone before starts with that one's room for the cards as
// dealt, the bottom and the trick, and with none of its cards.
TEST(CardPlayShell, StartsWithTheRoomOfTheControllerBeforeAndNoneOfItsCards) {
    MemoryKeyValueStore store;
    {
        CardPlay before(&store);
        before.setTickInterval(std::chrono::milliseconds(0));
        before.beginDeal();
        for (int i = 0; i < 40 && before.getDealtCards(PlayerNameLeft).size() < 5; ++i) before.stepTick();
        ASSERT_FALSE(before.getDealtCards(PlayerNameLeft).empty());
        before.requestStop();
        before.endDeal();
    }
    CardPlay cp(&store);
    for (int s = PlayerNameHuman; s <= PlayerNameLeft; ++s) {
        SCOPED_TRACE(s);
        const auto seat = static_cast<PlayerName>(s);
        EXPECT_TRUE(cp.getDealtCards(seat).empty());
        EXPECT_GE(cp.getDealtCards(seat).capacity(), static_cast<std::size_t>(kDealHandCards));
        EXPECT_TRUE(cp.getGameManager().getPlayCardSession().plays[static_cast<std::size_t>(s)].empty());
        EXPECT_GE(cp.getGameManager().getPlayCardSession().plays[static_cast<std::size_t>(s)].capacity(),
                  static_cast<std::size_t>(kMaxSeatCards));
    }
    EXPECT_TRUE(cp.getBottomDrawn().empty());
    EXPECT_GE(cp.getBottomDrawn().capacity(), static_cast<std::size_t>(kBottomCards));
}
