// SPDX-License-Identifier: MIT
// Which answer a computer seat gives on its turn. Each position names the tactic the turn must come to and
// a second tactic that answers the same position differently, so that the case tells the two apart; the
// turn's cards must equal the named tactic's answer on an identical table.
#include <gtest/gtest.h>

#include "common/CasePrinter.h"
#include "dispatch_test.h"

namespace {

using dispatchtest::names;
using dispatchtest::Played;
using dispatchtest::Position;
using dispatchtest::Table;

// Each value stands for one AiPlayer method, called directly by answerBy(); the turn itself
// reaches these methods through playCard().
enum class Route { Lead, Feed, Low, EatSure, EatCheap, OverRuff };

const char* routeName(Route r) {
    switch (r) {
        case Route::Lead:
            return "lead";
        case Route::Feed:
            return "feed the partner";
        case Route::Low:
            return "play low";
        case Route::EatSure:
            return "take it with a sure top or a ruff";
        case Route::EatCheap:
            return "take it cheaply";
        case Route::OverRuff:
            return "over-ruff";
    }
    return "?";
}

// The answer of one tactic on the table's trick.
CardList answerBy(Table& table, Route route) {
    // Runs the tactic without the turn's own choice in front of it, so the result shows what that
    // tactic would answer whether or not the turn would pick it. The tactic works on the table's
    // live seat, which is why callers hand in a table they can throw away.
    AiPlayer& seat = table.seat;
    const PlayCardSession& t = table.trick();
    const CardType suit = t.leadType;
    const PlayKind kind = t.kind;
    const int count = t.leadCount.load();
    CardList out;
    switch (route) {
        case Route::Lead:
            seat.playCardFirst(out);
            break;
        case Route::Feed:
            seat.playScoreCards(suit, kind, count, out);
            break;
        case Route::Low:
            seat.playNoScoreCards(suit, kind, count, out);
            break;
        case Route::EatSure:
            seat.tryEatCardByTypeMax(suit, kind, count, out);
            break;
        case Route::EatCheap:
            seat.tryEatCard(suit, kind, count, out);
            break;
        case Route::OverRuff: {
            // The over-ruff takes no card count. It measures itself against the cards now holding
            // the trick, so this route alone has to fetch them.
            CardList winning = table.winningCards();
            seat.tryShootPlayCardsWithHaveShoot(suit, kind, winning, out);
            break;
        }
    }
    return out;
}

// One position with two routes. The second route guards the case itself: if both gave the same
// cards, a pass would not show which one the turn had chosen.
struct TurnCase {
    const char* name;
    Position position;
    Route expected;
    Route versus;     // answers this position differently (the same route: no other to compare)
    bool voidMarked;  // the seat's void mark for the led suit after its turn
};
SHENGJI_CASE_PRINTER(TurnCase, name)

Position pos(PlayerName seat, const std::string& hand, std::vector<Played> plays, int score = 0) {
    // Fields not set here keep the fixture's defaults, which give level 2 with hearts as trumps.
    // The plays are listed in playing order, and the seat answering comes right after the last of
    // them.
    Position p;
    p.seat = seat;
    p.hand = hand;
    p.plays = std::move(plays);
    p.score = score;
    return p;
}

// Level 2, hearts trump, seat 1 answers (its partner is seat 3). Spades are a side suit.
const PlayerName S0 = PlayerNameHuman;
const PlayerName S1 = PlayerNameRight;
const PlayerName S2 = PlayerNameOpposite;
const PlayerName S3 = PlayerNameLeft;

// Neighbouring rows often differ in one figure to pin a threshold. With the partner's 9S still
// beatable and 5 points on the trick, a defenders' score of 75 would reach 80 and the seat tries
// to take it; from 70 it would reach only 75 and the seat plays low. Ten points are enough at a
// score of 0. For the last seat on a pair lead, 5S 5S makes 10 points and is taken cheaply, while
// a single 5S makes 5 and is left.
const TurnCase kTurnCases[] = {
    {"EmptyTrickLeads", pos(S1, "AS 3S 4D 9C", {}), Route::Lead, Route::Lead, false},

    // The partner holds the trick.
    {"PartnerWinningAndLastFeeds", pos(S1, "KS 4S 6D 7D", {{S2, "9S"}, {S3, "AS"}, {S0, "3S"}}), Route::Feed,
     Route::Low, false},
    {"PartnerWinningWithTractorIsSafe",
     pos(S1, "KS KS 10S 9S 3S 4D", {{S3, "8S 8S 7S 7S"}, {S0, "3S 4S 5S 6S"}}), Route::Feed, Route::Low,
     false},
    {"PartnerUnsafeFivePointsDefendersAt75TriesToTakeIt",
     pos(S1, "AS 3S 6D 7D", {{S3, "9S"}, {S0, "5S"}}, 75), Route::EatSure, Route::Low, false},
    {"PartnerUnsafeFivePointsDefendersAt70PlaysLow", pos(S1, "AS 3S 6D 7D", {{S3, "9S"}, {S0, "5S"}}, 70),
     Route::Low, Route::EatSure, false},
    {"PartnerUnsafeTenPointsTriesToTakeIt", pos(S1, "AS 3S 6D 7D", {{S3, "9S"}, {S0, "10S"}}), Route::EatSure,
     Route::Low, false},
    {"PartnerUnsafeWinnersInTwoSuitsTriesToTakeIt", pos(S1, "AS 3S AD 7D", {{S3, "9S"}, {S0, "5S"}}),
     Route::EatSure, Route::Low, false},

    // An opponent holds the trick, this seat is second or third.
    {"TrumpLeadSecondSeatTriesToTakeIt", pos(S1, "4H BJ 9S 8S", {{S0, "3H"}}), Route::EatSure, Route::Low,
     false},
    {"RuffedAndHoldingTheSuitPlaysLow", pos(S1, "QS 4S JH 6H", {{S3, "9S"}, {S0, "9H"}}), Route::Low,
     Route::OverRuff, false},
    {"RuffedAndVoidOverRuffsWithoutPoints", pos(S1, "JH 6H 4D 3C", {{S3, "9S"}, {S0, "9H"}}), Route::OverRuff,
     Route::Low, true},
    {"SideLeadNotRuffedTriesToTakeIt", pos(S1, "AS 3S 4D", {{S0, "9S"}}), Route::EatSure, Route::Low, false},

    // An opponent holds the trick, this seat plays last.
    {"LastTrumpLeadWithPointsTakesItCheaply", pos(S1, "KH 8H 3S", {{S2, "5H"}, {S3, "6H"}, {S0, "7H"}}),
     Route::EatCheap, Route::Low, false},
    {"LastTrumpLeadWithoutPointsPlaysLow", pos(S1, "KH 9H 3S", {{S2, "6H"}, {S3, "7H"}, {S0, "8H"}}),
     Route::Low, Route::EatCheap, false},
    {"LastTrumpLeadWithoutPointsButWinnersInTwoSuitsTakesIt",
     pos(S1, "KH 9H AS AD", {{S2, "6H"}, {S3, "7H"}, {S0, "8H"}}), Route::EatCheap, Route::Low, false},
    {"LastSingleSideLeadWithoutPointsTakesItCheaply",
     pos(S1, "QS 3S 5D", {{S2, "9S"}, {S3, "4S"}, {S0, "JS"}}), Route::EatCheap, Route::Low, false},
    {"LastPairLeadWithTenPointsTakesItCheaply",
     pos(S1, "9S 9S 6S 6S 7S", {{S2, "5S 5S"}, {S3, "3S 4S"}, {S0, "8S 8S"}}), Route::EatCheap, Route::Low,
     false},
    {"LastPairLeadWithFivePointsPlaysLow",
     pos(S1, "9S 9S 6S 6S 4S", {{S2, "7S 7S"}, {S3, "5S 3S"}, {S0, "8S 8S"}}), Route::Low, Route::EatCheap,
     false},
    {"LastPairLeadFivePointsVoidDoesNotRuff",
     pos(S1, "6H 6H 4D 3C", {{S2, "7S 7S"}, {S3, "5S 3S"}, {S0, "8S 8S"}}), Route::Low, Route::EatCheap,
     true},
    {"LastAfterRuffVoidFivePointsPlaysLow", pos(S1, "JH 6H 4D 3C", {{S2, "5S"}, {S3, "4S"}, {S0, "9H"}}),
     Route::Low, Route::OverRuff, true},
    {"LastAfterRuffVoidTenPointsOverRuffs", pos(S1, "JH 6H 4D 3C", {{S2, "KS"}, {S3, "4S"}, {S0, "9H"}}),
     Route::OverRuff, Route::Low, true},
    {"LastAfterRuffHoldingTheSuitPlaysLow", pos(S1, "JH 6H 4S QS", {{S2, "KS"}, {S3, "4S"}, {S0, "9H"}}),
     Route::Low, Route::OverRuff, false},
};

class TurnTest : public ::testing::TestWithParam<TurnCase> {};

// Builds the position up to three times: one table for the expected tactic, one for the rival and
// one for the real turn. Each twin lives in its own block and is gone before the next table is
// built, so nothing a tactic does to its table can colour the turn under test.
TEST_P(TurnTest, ComesToTheNamedTactic) {
    const TurnCase& c = GetParam();
    CardList expected;
    {
        Table twin(c.position);
        expected = answerBy(twin, c.expected);
    }
    CardList other;
    {
        Table twin(c.position);
        other = answerBy(twin, c.versus);
    }
    Table table(c.position);
    // Equal routes mean there is no rival, as with the empty trick. Otherwise the assertion stops
    // the test, since a position where both tactics agree proves nothing.
    if (c.versus != c.expected) {
        ASSERT_NE(names(table.gm, expected), names(table.gm, other))
            << "the position does not tell " << routeName(c.expected) << " from " << routeName(c.versus);
    }

    // Read before the turn, so the void check below uses the suit that was led when the seat had
    // to answer.
    const CardType leadSuit = table.trick().leadType;
    CardList out;
    table.seat.playCard(out);
    // This compares card pointers, not just names, so identical positions must deal the same
    // physical copies, and the cards must outlive the twin tables that dealt them.
    EXPECT_EQ(out, expected) << "expected " << routeName(c.expected) << ": " << names(table.gm, expected)
                             << ", got " << names(table.gm, out);
    // On a lead there is no suit in which the seat could have shown out, so there is no mark to
    // check.
    if (leadSuit != CardTypeNone) {
        EXPECT_EQ(table.gm.getVoidFlag(table.seat.getPlayerName(), leadSuit), c.voidMarked);
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Dispatch, TurnTest, ::testing::ValuesIn(kTurnCases),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

// The over-ruff itself leaves the void mark alone: the turn sets it, because the seat has shown out.
TEST(DispatchVoidMark, SetByTheTurnBeforeItOverRuffs) {
    // The hand has no spade. Against 9H the 6H is too low, so JH is the cheapest card that takes
    // the trick, and both halves of the test must come to it. Only the mark differs: absent after
    // the direct call, present after the turn.
    const Position p = pos(S1, "JH 6H 4D 3C", {{S3, "9S"}, {S0, "9H"}});
    {
        Table table(p);
        CardList winning = table.winningCards();
        CardList out;
        table.seat.tryShootPlayCardsWithHaveShoot(CardTypeSpade, PlayKindSingle, winning, out);
        EXPECT_EQ(names(table.gm, out), "JH");
        EXPECT_FALSE(table.gm.getVoidFlag(S1, CardTypeSpade));
    }
    Table table(p);
    CardList out;
    table.seat.playCard(out);
    EXPECT_EQ(names(table.gm, out), "JH");
    EXPECT_TRUE(table.gm.getVoidFlag(S1, CardTypeSpade));
    // Showing out of spades says nothing about trumps, of which the seat was dealt two.
    EXPECT_FALSE(table.gm.getVoidFlag(S1, CardTypeMain));
}

// Winners in two side suits: the called suit never counts, and a suit without trump suit counts all four.
struct WinnersCase {
    const char* name;
    CardType call;
    std::string hand;
    bool expected;
};
SHENGJI_CASE_PRINTER(WinnersCase, name)

const WinnersCase kWinnersCases[] = {
    {"TwoSideAces", CardTypeHeart, "AS AD 3C", true},
    {"OneSideAce", CardTypeHeart, "AS KD 3C", false},
    {"AceOfTheTrumpSuitDoesNotCount", CardTypeHeart, "AS AH 3C", false},
    {"NoTrumpSuitEverySuitCounts", CardTypeJoker, "AS AH 3C", true},
    {"NobodyCalledEverySuitCounts", CardTypeNone, "AH AC 3C", true},
    {"PairBelowTheTopDoesNotCount", CardTypeHeart, "QS QS AD", false},
    {"TopPairCounts", CardTypeHeart, "AS AS AD", true},
    {"PairOfAcesAndASingleAce", CardTypeHeart, "AC AC AD 4S", true},
    {"NoCards", CardTypeHeart, "", false},
};

class WinnersTest : public ::testing::TestWithParam<WinnersCase> {};

// No trick is laid, so the result depends on the hand and the call alone. With hearts called, AS
// AD has winners in two suits and passes, while AS AH has one, as the heart is a trump. With a
// joker call the same AS AH passes. QS QS AD fails because kings and aces still stand above the
// queens, leaving diamonds as the one suit with a winner.
TEST_P(WinnersTest, CountsSuitsWithAWinner) {
    const WinnersCase& c = GetParam();
    Position p;
    p.call = c.call;
    p.hand = c.hand;
    Table table(p);
    EXPECT_EQ(table.seat.isCardsToPlay(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Dispatch, WinnersTest, ::testing::ValuesIn(kWinnersCases),
                         [](const ::testing::TestParamInfo<WinnersCase>& info) { return info.param.name; });

}  // namespace
