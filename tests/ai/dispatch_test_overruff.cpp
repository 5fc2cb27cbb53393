// SPDX-License-Identifier: MIT
// Answering a side-suit lead that an opponent has ruffed, while void in the suit: the cheapest trump that
// beats the ruff, then the owed cards with trump points first; or, when the seat cannot or should not
// over-ruff, the low answer of a void seat.
#include <gtest/gtest.h>

#include "common/CasePrinter.h"
#include "dispatch_test.h"

namespace {

using dispatchtest::names;
using dispatchtest::Played;
using dispatchtest::Position;
using dispatchtest::Table;

constexpr const char* kGivesUp = "";

struct OverRuffCase {
    const char* name;
    std::string lead;      // by seat 3
    std::string ruff;      // by seat 0, the play the over-ruff must beat
    std::string hand;      // seat 1, void in the led suit
    std::string expected;  // kGivesUp: the answer of playNoScoreCards
    CardType call = CardTypeHeart;
    PlayerName declarer = PlayerNameOpposite;
    std::string bottom;
};
SHENGJI_CASE_PRINTER(OverRuffCase, name)

OverRuffCase ruffCase(const char* name, std::string lead, std::string ruff, std::string hand,
                      std::string expected, CardType call = CardTypeHeart,
                      PlayerName declarer = PlayerNameOpposite, std::string bottom = "") {
    return OverRuffCase{name, std::move(lead), std::move(ruff),  std::move(hand), std::move(expected),
                        call, declarer,        std::move(bottom)};
}

// Level 2. With hearts called, spades are the led side suit.
const OverRuffCase kCases[] = {
    // Singles.
    ruffCase("SingleLowestBeatingTrump", "9S", "9H", "6H JH SJ 4D 5D", "JH"),
    ruffCase("SingleOnlyAPairBeatsItOneCardOfIt", "9S", "9H", "6H QH QH 4D", "QH"),
    ruffCase("SingleNothingBeatsIt", "9S", "QH", "6H JH 4D", kGivesUp),
    ruffCase("SingleAsManyTrumpsAsTheRuff", "9S", "9H", "JH 4D 5D", kGivesUp),
    ruffCase("SinglesTwinOfTheSplitPairStaysAsASingle", "AS 9S", "9H 6H", "QH QH BJ BJ 4D", "QH QH"),
    ruffCase("SinglesTenKingFiveFirst", "AS 9S", "9H 6H", "JH KH 3H 4H", "KH JH"),
    ruffCase("SinglesOneOwedTheLowest", "AS 9S", "9H 6H", "JH 3H 4H BJ", "JH 3H"),
    ruffCase("SinglesOneOwedNotTheBigJoker", "AS 9S", "9H 6H", "JH BJ QH QH", "QH JH"),
    ruffCase("SinglesFromTheLowestUpToTheBigJoker", "AS 9S 7S", "9H 8H 6H", "JH 3H 4H QH QH BJ", "JH 4H 3H"),
    ruffCase("SinglesLevelCardsAndSmallJokerBeforeTheBigJoker", "AS 9S 7S", "9H 8H 6H", "JH 2S SJ BJ",
             "SJ 2S JH"),
    ruffCase("SinglesPairsBeforeTheBigJoker", "AS 9S 7S", "9H 8H 6H", "JH BJ QH QH", "QH QH JH"),
    ruffCase("SinglesJokerPairBrokenBeforeTheBigJoker", "AS 9S 7S", "9H 8H 6H", "JH BJ SJ SJ", "SJ SJ JH"),
    ruffCase("SinglesScorePairCardByCard", "AS 9S 7S", "9H 8H 6H", "JH 10H 10H 3H", "JH 10H 10H"),

    // Pairs in the lead.
    ruffCase("PairLowestBeatingPair", "9S 9S", "8H 8H", "7H 7H 10H 10H 4D", "10H 10H"),
    ruffCase("PairBeatingPairInsideATractor", "9S 9S", "8H 8H", "JH JH QH QH 3H", "JH JH"),
    ruffCase("PairNoPairBeatsIt", "9S 9S", "8H 8H", "7H 7H 6H 3H", kGivesUp),
    ruffCase("PairAndSingleTrumpTenForTheSingle", "AS AS 9S", "8H 8H 6H", "QH QH 10H 3H 4H", "QH QH 10H"),
    ruffCase("PairAndSingleLevelCardKeptForOneOwed", "AS AS 9S", "8H 8H 6H", "QH QH 2S 3H 3H", "QH QH 3H"),
    ruffCase("TwoPairsScorePairForTheSecond", "AS AS 9S 9S", "8H 8H 6H 6H", "JH JH KH KH 3H 3H 4H",
             "KH KH JH JH"),
    ruffCase("TwoPairsTooFewPairs", "AS AS 9S 9S", "8H 8H 6H 6H", "QH QH JH 10H 4H", kGivesUp),
    ruffCase("ThreePairsLoosePairOfTheRuffIsHigher", "AS AS 9S 9S 7S 7S", "JH JH 4H 4H 3H 3H",
             "QH QH 9H 9H 6H 6H 8H", "QH QH 9H 9H 6H 6H"),
    ruffCase("ThreePairsTractorOfTheRuffIsHigher", "AS AS 9S 9S 7S 7S", "QH QH JH JH 4H 4H",
             "KH KH 6H 6H 9H 9H 8H", "KH KH 9H 9H 6H 6H"),
    ruffCase("TractorInTheLeadNeverOverRuffed", "9S 9S 8S 8S", "6H 6H 7H 7H", "QH QH KH KH AH 4D", kGivesUp),

    // The declarer defending a bottom of 20 points, nobody called: 12 trumps, one of them in the ruff.
    ruffCase("DeclarerKeepsTooFewTrumpsGivesUp", "9S", "2D", "BJ SJ 2C 4D 5D", kGivesUp, CardTypeNone,
             PlayerNameRight, "KC 10C"),
    ruffCase("DeclarerWithEnoughTrumpsOverRuffs", "9S", "2D", "BJ SJ 2C 2S 2S 4D", "SJ", CardTypeNone,
             PlayerNameRight, "KC 10C"),
    ruffCase("DeclarerWithALowBottomOverRuffs", "9S", "2D", "BJ SJ 2C 4D 5D", "SJ", CardTypeNone,
             PlayerNameRight, "3C 4C"),
    ruffCase("DeclarerHoldingOnlyTrumpsOverRuffs", "9S", "2D", "BJ SJ 2C", "SJ", CardTypeNone,
             PlayerNameRight, "KC 10C"),
    ruffCase("DefenderWithFewTrumpsOverRuffs", "9S", "2D", "BJ SJ 2C 4D 5D", "SJ", CardTypeNone,
             PlayerNameOpposite, "KC 10C"),
};

Position positionOf(const OverRuffCase& c) {
    Position p;
    p.call = c.call;
    p.declarer = c.declarer;
    p.seat = PlayerNameRight;
    p.hand = c.hand;
    p.bottom = c.bottom;
    p.plays = {{PlayerNameLeft, c.lead}, {PlayerNameHuman, c.ruff}};
    return p;
}

class OverRuffTest : public ::testing::TestWithParam<OverRuffCase> {};

TEST_P(OverRuffTest, Answers) {
    const OverRuffCase& c = GetParam();
    const Position p = positionOf(c);
    std::string expected = c.expected;
    if (expected == kGivesUp) {
        Table twin(p);
        const PlayCardSession& t = twin.trick();
        CardList low;
        twin.seat.playNoScoreCards(t.leadType, t.kind, t.leadCount.load(), low);
        expected = names(twin.gm, low);
    }
    Table table(p);
    ASSERT_EQ(table.trick().winner, PlayerNameHuman) << "the ruff does not hold the trick";
    const PlayCardSession& t = table.trick();
    CardList winning = table.winningCards();
    CardList out;
    table.seat.tryShootPlayCardsWithHaveShoot(t.leadType, t.kind, winning, out);
    EXPECT_EQ(names(table.gm, out), expected);
    EXPECT_EQ(static_cast<int>(out.size()), t.leadCount.load());
    for (const Card* card : out) EXPECT_TRUE(table.seat.holdsCard(card)) << cardName(card);
}

INSTANTIATE_TEST_SUITE_P(Dispatch, OverRuffTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OverRuffCase>& info) { return info.param.name; });

// A lead with pairs against a ruff that holds none: the ruff's first card is what the pair must beat.
// (The rules never let such a ruff take the trick, so only a direct call reaches this.)
TEST(OverRuffReference, RuffWithoutPairsIsMeasuredByItsFirstCard) {
    Position p;
    p.seat = PlayerNameRight;
    p.hand = "10H 10H AH AH 4H";
    p.plays = {{PlayerNameLeft, "AS AS 9S"}};
    Table table(p);
    CardList winning = AiDeal::displayOrder(table.gm, table.take("QH 8H 3H"));
    CardList out;
    table.seat.tryShootPlayCardsWithHaveShoot(CardTypeSpade, PlayKindDump, winning, out);
    EXPECT_EQ(names(table.gm, out), "AH AH 4H");
}

}  // namespace
