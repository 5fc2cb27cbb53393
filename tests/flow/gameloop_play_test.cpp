// SPDX-License-Identifier: MIT
// The game loop while playing: the human's refused play and retry, a failed dump cut down, the
// previous-trick pause in the human's turn, whole deals to the result, and card lists held back by the
// table.
#include <gtest/gtest.h>

#include <numeric>

#include "flow/GameLoopTestSupport.h"

namespace {

using PlayPhases = GameLoopTest;

// The human leads first: nobody can call in a first deal, so the human declares.
StackedDeck humanDeclares() { return makeStackedDeck(kPairFreeHuman, kAllTwos); }

// A play the rules refuse whatever the hand: two groups led together, or one card more than the lead.
CardList refusedPlay(const TableSide& t, bool leads, const GameManager& gm) {
    CardList out;
    if (leads) {
        for (Card* c : t.hand()) {
            if (out.empty() || (out.size() == 1 && gm.getCardType(c) != gm.getCardType(out.front())))
                out.push_back(c);
        }
        return out;
    }
    const std::size_t count = t.currentTrick().plays.front().second.size() + 1;
    for (Card* c : t.hand()) {
        if (out.size() < count) out.push_back(c);
    }
    return out;
}

// Leaves once the human's first play has been taken.
bool exitAfterFirstHumanPlay(TableSide& t, const Seen& s) {
    if (s.type == CmdType::TrickWinner && t.count(CmdType::PlayerPlayCards) > 0 && !t.exitSent())
        t.sendExit();
    return false;
}

TEST_P(PlayPhases, RefusedPlayLeavesTheTurnOpenAndTheRetryIsTaken) {
    auto cp = makeDeal(humanDeclares());
    TableSide table(*cp, mode());
    bool refusedSeen = false;
    table.choosePlay = [](TableSide& t, bool leads) {
        // Two groups cannot be led together.
        return leads && t.sentPlays().empty() ? CardList{card("AS"), card("AH")} : CardList{};
    };
    table.onMessage = [&](TableSide& t, const Seen& s) {
        if (s.type == CmdType::PlayError && s.value == 0 && !refusedSeen) {
            refusedSeen = true;
            // The refusal says why, in the message itself, in either mode.
            EXPECT_EQ(s.reason, PlayRejectReason::TwoGroups);
            // Still the human's turn, with the hand as it was.
            EXPECT_EQ(cp->getGameManager().getGameStatus(), GameStatusHumanPlay);
            EXPECT_EQ(t.count(CmdType::PlaySound), 0);
            if (mode() == LoopMode::Stepped) {
                EXPECT_EQ(cp->getPlayRejectReason(), PlayRejectReason::TwoGroups);
                EXPECT_EQ(cp->getGamePlayer().getCardSize(), kDealHandCards);
                EXPECT_EQ(cp->getPlayCode(), -1);
            }
        }
        return exitAfterFirstHumanPlay(t, s);
    };
    runDeal(*cp, table, mode());

    EXPECT_TRUE(refusedSeen);
    // On its own thread the game may reach the human's next turn before the exit arrives.
    if (mode() == LoopMode::Stepped) {
        ASSERT_EQ(table.sentPlays().size(), 2u);
    } else {
        ASSERT_GE(table.sentPlays().size(), 2u);
    }
    const Seen* played = table.first(CmdType::PlayerPlayCards);
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->cards, table.sentPlays()[1]);
    EXPECT_EQ(table.count(CmdType::PlayError), 1);
}

TEST_P(PlayPhases, FailedDumpIsCutDownToItsSmallestPart) {
    auto cp = makeDeal(humanDeclares());
    TableSide table(*cp, mode());
    // Other hands hold spades between the three and the ace, so the three does not stand.
    table.choosePlay = [](TableSide& t, bool leads) {
        return leads && t.sentPlays().empty() ? CardList{card("AS"), card("3S")} : CardList{};
    };
    table.onMessage = [](TableSide& t, const Seen& s) {
        if (s.type == CmdType::PlayError && s.value == 1 && !t.exitSent()) t.sendExit();
        return false;
    };
    runDeal(*cp, table, mode());

    const auto& log = table.log();
    auto played = std::find_if(log.begin(), log.end(),
                               [](const Seen& s) { return s.type == CmdType::PlayerPlayCards; });
    ASSERT_NE(played, log.end());
    EXPECT_EQ(played->cards, CardList{card("3S")});
    // The voice before, the winner and the failed-dump notice after.
    ASSERT_TRUE(played != log.begin());
    EXPECT_EQ((played - 1)->type, CmdType::PlaySound);
    if (mode() == LoopMode::Stepped) {
        EXPECT_EQ((played - 1)->value, 53);  // a spade lead
    }
    ASSERT_TRUE(played + 2 < log.end());
    EXPECT_EQ((played + 1)->type, CmdType::TrickWinner);
    EXPECT_EQ((played + 2)->type, CmdType::PlayError);
    EXPECT_EQ((played + 2)->value, 1);
    // Only the cut-down part left the hand.
    EXPECT_NE(std::find(table.hand().begin(), table.hand().end(), card("AS")), table.hand().end());
    EXPECT_EQ(cp->getGamePlayer().getCardSize(), kDealHandCards - 1);
    EXPECT_EQ(cp->getPlayCode(), -1);
}

TEST_P(PlayPhases, PreviousTrickPauseInTheHumansTurn) {
    auto cp = makeDeal(humanDeclares());
    TableSide table(*cp, mode());
    table.lookBackTurns = {2};
    table.onMessage = [&](TableSide& t, const Seen& s) {
        if (s.type == CmdType::ShowPreCards && t.count(CmdType::ShowPreCards) == 1) {
            // The pause cannot be stretched: a second request during it is ignored.
            t.sendLookBack();
        } else if (s.type == CmdType::PreCardsOver && mode() == LoopMode::Stepped) {
            EXPECT_EQ(cp->getGameManager().getGameStatus(), GameStatusHumanPlay);
        } else if (s.type == CmdType::PlayerPlayCards && t.count(CmdType::PreCardsOver) > 0 &&
                   !t.exitSent()) {
            t.sendExit();
        }
        return false;
    };
    runDeal(*cp, table, mode());

    // On its own thread the second request may arrive only after the pause has ended, and so start
    // another, which the play sent at the first one's end then waits out; stepped, it lands inside the
    // pause and is ignored.
    if (mode() == LoopMode::Stepped) {
        EXPECT_EQ(table.count(CmdType::ShowPreCards), 1);
        EXPECT_EQ(table.count(CmdType::PreCardsOver), 1);
    } else {
        // Every pause ends with its message, but the exit may land inside the last one, which then
        // ends with the game.
        EXPECT_GE(table.count(CmdType::ShowPreCards), 1);
        EXPECT_LE(table.count(CmdType::ShowPreCards), 2);
        EXPECT_GE(table.count(CmdType::PreCardsOver), table.count(CmdType::ShowPreCards) - 1);
        EXPECT_LE(table.count(CmdType::PreCardsOver), table.count(CmdType::ShowPreCards));
    }
    // On its own thread the game may pass another turn before the exit arrives.
    if (mode() == LoopMode::Stepped) {
        EXPECT_EQ(table.count(CmdType::PlayerPlayCards), 2);
    } else {
        EXPECT_GE(table.count(CmdType::PlayerPlayCards), 2);
    }
    if (mode() == LoopMode::Stepped) {
        const Seen* shown = table.first(CmdType::ShowPreCards);
        const Seen* back = table.first(CmdType::PreCardsOver);
        EXPECT_EQ(back->tick - shown->tick, kLookBackTicks);
        // The request is taken in the tick after the turn opened, the play in the tick after the pause.
        std::vector<std::int64_t> turns;
        for (const Seen& s : table.log()) {
            if (s.type == CmdType::PlayerTurn) turns.push_back(s.tick);
        }
        ASSERT_EQ(turns.size(), 2u);
        EXPECT_EQ(shown->tick, turns[1] + 1);
        EXPECT_EQ(table.last(CmdType::PlayerPlayCards)->tick, back->tick + 1);
    }
}

// A whole deal: every card played, the points asked after every trick, then the points and the result.
void checkWholeDeal(CardPlay& cp, const TableSide& table, LoopMode mode, MemoryKeyValueStore& store) {
    EXPECT_EQ(cp.getComputerPlayFaults(), 0);
    EXPECT_EQ(table.cardsPlayed(), kDealPlayCards);
    EXPECT_EQ(table.playsSeen(), 4 * static_cast<int>(table.tricks().size()));
    EXPECT_EQ(table.currentTrick().plays.size(), 4u);
    EXPECT_TRUE(table.hand().empty());
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(cp.getPlayer(static_cast<PlayerName>(seat)).getCardSize(), 0);
    EXPECT_EQ(cp.getGameManager().getPlayCardsSize(), kDealPlayCards);
    EXPECT_EQ(cp.getGameManager().getGameStatus(), GameStatusOver);
    EXPECT_FALSE(cp.isRunning());

    // The 108 cards: each played once or buried.
    std::set<const Card*> seen(cp.getGameManager().getPressCard().begin(),
                               cp.getGameManager().getPressCard().end());
    for (const SeenTrick& t : table.tricks()) {
        for (const auto& play : t.plays) seen.insert(play.second.begin(), play.second.end());
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kCardCount));

    const auto& log = table.log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back().type, CmdType::GameOver);
    EXPECT_EQ(log[log.size() - 2].type, CmdType::Score);
    const auto& over = log.back().over;
    const PlayerName declarer = cp.getGameManager().getMainName();
    EXPECT_EQ(over.mainName, declarer);
    EXPECT_EQ(over.pressCards, cp.getGameManager().getPressCard());
    EXPECT_EQ(over.score, cp.getGameManager().getScore());
    const int bottomPoints = std::accumulate(over.pressCards.begin(), over.pressCards.end(), 0,
                                             [](int sum, const Card* c) { return sum + getCardScore(c); });
    EXPECT_EQ(over.bottomScore, over.bottomTaken ? over.bottomTimes * bottomPoints : 0);
    const int stored = store.getIntegerForKey("MAINPLAYERKEY", -1);
    EXPECT_TRUE(stored == over.nextMainName || stored == PlayerNameNone);

    if (mode == LoopMode::Stepped) {
        // The points as the table counted them from the tricks, the bottom's share on top.
        EXPECT_EQ(over.score, table.countedDefenderPoints(declarer) + over.bottomScore);
        const PlayerName last = table.tricks().back().winner;
        EXPECT_EQ(over.bottomTaken, last != declarer && !GameManager::isPartner(last, declarer));
        EXPECT_EQ(log[log.size() - 2].value, over.score);
        // Every trick's points were asked for and answered; the result comes one paced turn after the
        // last card.
        EXPECT_EQ(table.count(CmdType::Score), static_cast<int>(table.tricks().size()) + 1);
        std::int64_t lastPlay = -1;
        for (const Seen& s : log) {
            if (s.type == CmdType::PlayerPlayCards ||
                (s.type >= CmdType::Seat1PlayCards && s.type <= CmdType::Seat3PlayCards))
                lastPlay = s.tick;
        }
        EXPECT_EQ(log.back().tick - lastPlay, kTurnTicks);
    }
}

TEST_P(PlayPhases, HumanDeclarerDealRunsToTheResult) {
    auto cp = makeDeal(humanDeclares());
    TableSide table(*cp, mode());
    // A refused play on the second turn and a look at the previous trick on the fourth, on the way.
    table.lookBackTurns = {4};
    table.choosePlay = [&](TableSide& t, bool leads) {
        return t.humanTurns() == 2 && t.count(CmdType::PlayError) == 0
                   ? refusedPlay(t, leads, cp->getGameManager())
                   : CardList{};
    };
    runDeal(*cp, table, mode());
    checkWholeDeal(*cp, table, mode(), store);
    EXPECT_EQ(table.count(CmdType::PreCardsOver), 1);
    EXPECT_EQ(table.count(CmdType::PlayError), 1);
}

TEST_P(PlayPhases, ComputerDeclarerDealRunsToTheResult) {
    storeLevels(store, 4, 3, PlayerNameRight);
    const StackedDeck deck =
        makeStackedDeck("BJ SJ AS KS QS 10S 3S AH KH JH 9H 5H 2H AC QC 10C 8C 6C KD JD 9D 7D 5D 2D 3D",
                        "4S 4S 4H 4H 4C 4C 4D 4D");
    auto cp = makeDeal(deck);
    TableSide table(*cp, mode());
    runDeal(*cp, table, mode());
    checkWholeDeal(*cp, table, mode(), store);
    EXPECT_EQ(table.count(CmdType::PressCards), 0);
    EXPECT_EQ(table.tricks().front().plays.front().first, PlayerNameRight);
}

INSTANTIATE_TEST_SUITE_P(Loop, PlayPhases, testing::Values(LoopMode::Stepped, LoopMode::Threads),
                         loopModeName);

}  // namespace
