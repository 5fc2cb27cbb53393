// SPDX-License-Identifier: MIT
// The game loop from the first card to the first turn: dealing with the human's options, the calling
// window and the countdown, the human's call, the end of calling and burying by either declarer.
#include <gtest/gtest.h>

#include "flow/GameLoopTestSupport.h"

namespace {

using DealPhases = GameLoopTest;

// Leaves at the first turn of the deal.
bool exitAtFirstTurn(TableSide& t, const Seen& s) {
    if (s.type != CmdType::PlayerTurn && s.type != CmdType::Seat1PlayCards &&
        s.type != CmdType::Seat2PlayCards && s.type != CmdType::Seat3PlayCards)
        return false;
    if (!t.exitSent()) t.sendExit();
    return s.type == CmdType::PlayerTurn;
}

TEST_P(DealPhases, NobodyCallsSoTheHumanDeclaresAndBuries) {
    const StackedDeck deck = makeStackedDeck(kPairFreeHuman, kAllTwos);
    auto cp = makeDeal(deck);
    TableSide table(*cp, mode());
    table.onMessage = exitAtFirstTurn;
    runDeal(*cp, table, mode());

    const Seen* info = table.first(CmdType::GameInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->info.playerPoint, 2);
    EXPECT_EQ(info->info.aiPoint, 2);
    EXPECT_EQ(info->info.mainName, PlayerNameNone);

    EXPECT_EQ(table.count(CmdType::DealCard), kDealHandCards);
    EXPECT_EQ(table.count(CmdType::CallMainShow), kDealHandCards);
    EXPECT_EQ(table.count(CmdType::CallMain), 0);
    for (const Seen& s : table.log()) {
        if (s.type == CmdType::CallMainShow) {
            EXPECT_FALSE(s.options.any());
        }
    }
    for (int seat = 0; seat < 4; ++seat) {
        const std::vector<Card*>& dealt = cp->getDealtCards(static_cast<PlayerName>(seat));
        EXPECT_EQ(CardList(dealt.begin(), dealt.end()), deck.hands[seat]) << "seat " << seat;
    }

    // Nobody called in a first deal: no trump suit, and the human declares.
    ASSERT_EQ(table.count(CmdType::CallMainCountdown), 1);
    const Seen* over = table.first(CmdType::CallMainOver);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->call.callSuit, CardTypeNone);
    EXPECT_TRUE(over->call.mainDecided);
    EXPECT_EQ(cp->getGameManager().getMainName(), PlayerNameHuman);

    // The bottom comes to the human in the order drawn, and goes back as the buried cards.
    const Seen* bottom = table.first(CmdType::PressCards);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->cards, deck.bottom);
    EXPECT_EQ(CardList(cp->getBottomDrawn().begin(), cp->getBottomDrawn().end()), deck.bottom);
    EXPECT_EQ(table.count(CmdType::PressOver), 1);
    EXPECT_EQ(cp->getGameManager().getPressCard(), deck.bottom);
    EXPECT_EQ(cp->getGamePlayer().getCardSize(), kDealHandCards);
    EXPECT_EQ(table.log().back().type, CmdType::ExitGame);

    if (mode() == LoopMode::Stepped) {
        // A deal step every 7 ticks; the countdown 40 ticks after the last; the end of calling in the tick
        // after the table's answer.
        std::vector<std::int64_t> dealTicks;
        for (const Seen& s : table.log()) {
            if (s.type == CmdType::DealCard) dealTicks.push_back(s.tick);
        }
        EXPECT_EQ(dealTicks.front(), kDealStepTicks - 1);
        for (std::size_t i = 1; i < dealTicks.size(); ++i)
            EXPECT_EQ(dealTicks[i] - dealTicks[i - 1], kDealStepTicks);
        EXPECT_EQ(table.first(CmdType::CallMainCountdown)->tick - dealTicks.back(), kCallWindowTicks);
        EXPECT_EQ(over->tick, table.first(CmdType::CallMainCountdown)->tick + 1);
        // The declarer's first turn comes one paced turn after burying.
        EXPECT_EQ(table.first(CmdType::PlayerTurn)->tick - table.first(CmdType::PressOver)->tick, kTurnTicks);
    }
}

TEST_P(DealPhases, HumanCallDuringTheDealIsAnsweredAndDecidesTheDeclarer) {
    // The human's second card is the only level card out: hearts are offered at the second step.
    const StackedDeck deck =
        makeStackedDeck("BJ 2H SJ AS KS QS 10S 3S AH KH JH 9H 5H 4H AC QC 10C 8C 6C KD JD 9D 7D 5D 4D",
                        "2S 2S 2H 2C 2C 2D 2D 3D");
    auto cp = makeDeal(deck);
    TableSide table(*cp, mode());
    table.callWhenOffered = true;
    table.onMessage = exitAtFirstTurn;
    runDeal(*cp, table, mode());

    const auto& log = table.log();
    auto call =
        std::find_if(log.begin(), log.end(), [](const Seen& s) { return s.type == CmdType::CallMain; });
    ASSERT_NE(call, log.end());
    EXPECT_EQ(call->call.caller, PlayerNameHuman);
    EXPECT_EQ(call->call.callSuit, CardTypeHeart);
    EXPECT_EQ(call->call.callPoint, CardPoint2);
    EXPECT_EQ(call->call.count, 1);
    EXPECT_EQ(call->call.kindE, CallMainKindEFirst);
    EXPECT_EQ(table.count(CmdType::CallMain), 1);
    // The new options follow the call at once: a single of the human's own is reinforced only by its pair.
    ASSERT_NE(call + 1, log.end());
    EXPECT_EQ((call + 1)->type, CmdType::CallMainShow);
    EXPECT_FALSE((call + 1)->options.any());

    const Seen* over = table.first(CmdType::CallMainOver);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->call.callSuit, CardTypeHeart);
    EXPECT_EQ(over->call.caller, PlayerNameHuman);
    EXPECT_TRUE(over->call.mainDecided);
    EXPECT_EQ(cp->getGameManager().getMainName(), PlayerNameHuman);
    EXPECT_EQ(cp->getGameManager().getCallSuit(), CardTypeHeart);
    EXPECT_EQ(table.count(CmdType::PressOver), 1);

    if (mode() == LoopMode::Stepped) {
        // Offered at the second deal step, handled in the very next tick.
        const Seen* offered = nullptr;
        for (const Seen& s : log) {
            if (s.type == CmdType::CallMainShow && s.options.any()) {
                offered = &s;
                break;
            }
        }
        ASSERT_NE(offered, nullptr);
        EXPECT_EQ(offered->tick, 2 * kDealStepTicks - 1);
        EXPECT_EQ(call->tick, offered->tick + 1);
    }
}

TEST_P(DealPhases, SecondDealComputerDeclarerBuriesItself) {
    storeLevels(store, 4, 3, PlayerNameOpposite);
    // At level 4 the human holds no level card (the 4s go to the bottom), so nobody can call.
    const StackedDeck deck =
        makeStackedDeck("BJ SJ AS KS QS 10S 3S AH KH JH 9H 5H 2H AC QC 10C 8C 6C KD JD 9D 7D 5D 2D 3D",
                        "4S 4S 4H 4H 4C 4C 4D 4D");
    auto cp = makeDeal(deck);
    TableSide table(*cp, mode());
    table.onMessage = exitAtFirstTurn;
    runDeal(*cp, table, mode());

    const Seen* info = table.first(CmdType::GameInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->info.playerPoint, 4);
    EXPECT_EQ(info->info.aiPoint, 3);
    EXPECT_EQ(info->info.mainName, PlayerNameOpposite);

    const Seen* over = table.first(CmdType::CallMainOver);
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(over->call.mainDecided);
    EXPECT_EQ(cp->getGameManager().getMainName(), PlayerNameOpposite);

    // No bottom for the table, burying over, and the declarer opens the play.
    EXPECT_EQ(table.count(CmdType::PressCards), 0);
    EXPECT_EQ(table.count(CmdType::PressOver), 1);
    EXPECT_EQ(cp->getGameManager().getPressCard().size(), static_cast<std::size_t>(kBottomCards));
    EXPECT_EQ(CardList(cp->getBottomDrawn().begin(), cp->getBottomDrawn().end()), deck.bottom);
    const Seen* firstPlay = table.first(CmdType::Seat2PlayCards);
    ASSERT_NE(firstPlay, nullptr);
    // Stepped, the exit sent on the first play ends the deal before the next seat plays; on its own
    // thread the game may get further first.
    if (mode() == LoopMode::Stepped) {
        EXPECT_EQ(table.first(CmdType::Seat1PlayCards), nullptr);
        EXPECT_EQ(table.first(CmdType::Seat3PlayCards), nullptr);
    }
}

TEST_P(DealPhases, BuryThatIsNotEightHeldCardsChangesNothing) {
    const StackedDeck deck = makeStackedDeck(kPairFreeHuman, kAllTwos);
    auto cp = makeDeal(deck);
    TableSide table(*cp, mode());
    table.onMessage = [&](TableSide& t, const Seen& s) {
        if (s.type == CmdType::PressCards) {
            CardList seven = s.cards;
            seven.pop_back();
            t.sendBury(seven);
            CardList notHeld = seven;
            notHeld.push_back(deck.hands[1].front());
            t.sendBury(notHeld);
            t.sendBury(s.cards);
            return true;
        }
        return exitAtFirstTurn(t, s);
    };
    runDeal(*cp, table, mode());

    EXPECT_EQ(table.count(CmdType::PressOver), 1);
    EXPECT_EQ(cp->getGameManager().getPressCard(), deck.bottom);
    EXPECT_EQ(cp->getGamePlayer().getCardSize(), kDealHandCards);
    if (mode() == LoopMode::Stepped) {
        // Two refused lists, then the good one: one tick each.
        EXPECT_EQ(table.first(CmdType::PressOver)->tick, table.first(CmdType::PressCards)->tick + 3);
    }
}

TEST_P(DealPhases, CountdownEndWhileDealingChangesNothing) {
    const StackedDeck deck = makeStackedDeck(kPairFreeHuman, kAllTwos);
    auto cp = makeDeal(deck);
    TableSide table(*cp, mode());
    bool early = false;
    table.onMessage = [&](TableSide& t, const Seen& s) {
        if (s.type == CmdType::CallMainShow && !early) {
            early = true;
            t.send(CmdMsg::none(CmdType::CallMainTimeOver));
        }
        return exitAtFirstTurn(t, s);
    };
    runDeal(*cp, table, mode());
    EXPECT_EQ(table.count(CmdType::DealCard), kDealHandCards);
    EXPECT_EQ(table.count(CmdType::CallMainOver), 1);
    EXPECT_EQ(table.count(CmdType::PressOver), 1);
}

INSTANTIATE_TEST_SUITE_P(Loop, DealPhases, testing::Values(LoopMode::Stepped, LoopMode::Threads),
                         loopModeName);

TEST(GameLoopSettings, TickIsFiftyMillisecondsUnlessSet) {
    MemoryKeyValueStore store;
    CardPlay cp(&store);
    EXPECT_EQ(cp.getTickInterval(), std::chrono::milliseconds(50));
    cp.setTickInterval(std::chrono::milliseconds(0));
    EXPECT_EQ(cp.getTickInterval(), std::chrono::milliseconds(0));
}

}  // namespace
