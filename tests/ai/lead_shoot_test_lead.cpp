// SPDX-License-Identifier: MIT
// The computer seat's lead over small hands: drawing trumps against the trumps still out, the side suits
// by length, the combinations, the singles that keep tens and kings back, and the trumps last.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "AiTable.h"
#include "common/CasePrinter.h"

namespace {

using aitable::sortedNames;
using aitable::sortedText;

struct Trick4 {
    std::string plays[4];  // from the seat whose turn it is
};

struct LeadCase {
    const char* name;
    CardPoint level;
    CardType call;
    PlayerName declarer;
    std::vector<Trick4> tricks;  // played before the lead, the declarer leading the first
    const char* buried;          // the bottom (counted as seen; known to the seat when it is the declarer)
    const char* hand;            // the leading seat, seat 1
    const char* expected;
};
SHENGJI_CASE_PRINTER(LeadCase, name)

const PlayerName kSeat = PlayerNameRight;

// Six hearts out of the game: with hearts called and ten trumps in hand, 36 - 10 - 6 = 20 may be out,
// and the seat draws trumps only with more than 20 / 3 + 3 = 9 strong trumps.
const char* const kSixHearts = "4H 6H 8H 10H QH KH";

// clang-format off
const std::vector<LeadCase> kLeadCases = {
    // Drawing trumps.
    {"DrawsWithTenStrongTrumps", CardPoint2, CardTypeHeart, kSeat, {}, kSixHearts,
     "3H 3H 5H 5H 7H 7H 9H 9H JH JH AS 4C", "JH JH"},
    {"NineStrongTrumpsAreNotEnough", CardPoint2, CardTypeHeart, kSeat, {}, kSixHearts,
     "BJ 4H 5H 5H 7H 7H 9H 9H JH JH AS 4C", "AS"},
    {"TrumpsPlayedCountLikeTrumpsBuried", CardPoint2, CardTypeHeart, PlayerNameLeft,
     {{{"4H", "6H", "8H", "10H"}}, {{"QH", "KH", "3S", "4S"}}}, "3D 4D 5D 6D 7D 8D 9D JD",
     "3H 3H 5H 5H 7H 7H 9H 9H JH JH AS 4C", "JH JH"},
    {"DrawsTopSinglesAndTopPairsTogether", CardPoint2, CardTypeHeart, kSeat, {}, kSixHearts,
     "BJ SJ SJ 3H 3H 5H 5H 7H 7H 9H 9H AS", "BJ SJ SJ"},
    {"DrawsWithAllTrumpTractors", CardPoint2, CardTypeHeart, kSeat, {}, "4H 6H 9H 10H QH KH",
     "3H 3H 5H 5H 7H 7H 8H 8H JH JH AS", "7H 7H 8H 8H"},
    {"NoCallDrawsWithTheBigJoker", CardPoint5, CardTypeNone, kSeat, {}, "3S",
     "5S 5S 5H 5H 5D 5D BJ KD 3D", "BJ"},
    {"NoTrumpOutsideNeverDraws", CardPoint2, CardTypeJoker, kSeat, {}, "2H 2H 2C 2C 2D 2D",
     "BJ BJ SJ SJ 2S 2S AS 3C", "AS"},

    // Side-suit winners: the shortest suit that has any, all at once; equal lengths keep suit order.
    {"ShorterSuitsWinnersTogether", CardPoint2, CardTypeHeart, kSeat, {}, "AC",
     "AC KC 3C AS 3S 4S 5S", "AC KC"},
    {"EqualLengthsDiamondsFirst", CardPoint2, CardTypeHeart, kSeat, {}, "3H",
     "AC 3C AD 3D", "AD"},
    {"WinningPairsAndTractorsToo", CardPoint2, CardTypeHeart, kSeat, {}, "AS AS KS KS",
     "QS QS JS JS 9S 4C 5C", "QS QS JS JS"},

    // Combinations that are not winners.
    {"HighestPairOfTheShortestSuit", CardPoint2, CardTypeHeart, kSeat, {}, "3H",
     "9C 9C 4C 3S 3S 4S 4S 7S", "9C 9C"},
    {"AllTractorsOfTheSuit", CardPoint2, CardTypeHeart, kSeat, {}, "3H",
     "3C 3C 4C 4C 7C 7C 8C 8C 6S 6S 7S 7S 8S 8S 9S 9S 4S", "3C 3C 4C 4C 7C 7C 8C 8C"},
    {"ShortSuitWithoutPairsIsPassedOver", CardPoint2, CardTypeHeart, kSeat, {}, "3H",
     "5C 5C 9C 9C 3S", "9C 9C"},

    // Singles.
    {"LowTrumpSingleBeforeSideSingles", CardPoint2, CardTypeHeart, kSeat, {}, "3D",
     "3H 9H 10H KH QS 4S", "9H"},
    {"TrumpTensKingsAndSmallJokerKeptBack", CardPoint2, CardTypeHeart, kSeat, {}, "3D",
     "10H KH SJ QS 4S", "QS"},
    {"SuitOfTensAndKingsPassedForALowSingle", CardPoint2, CardTypeHeart, kSeat, {}, "3H",
     "10C KC 3S 4S 6S", "6S"},
    {"OnlyTensAndKingsShortestSuitFirst", CardPoint2, CardTypeHeart, kSeat, {}, "3H",
     "10D KD KC", "KC"},
    {"OnlyTensAndKingsKingBeforeTen", CardPoint2, CardTypeHeart, kSeat, {}, "3H",
     "10D KD 10C KC", "KD"},

    // Trumps alone.
    {"TrumpsAloneNoneOutsideAllTogether", CardPoint2, CardTypeJoker, kSeat, {}, "SJ 2H 2H 2C 2C 2D 2D",
     "BJ BJ SJ 2S 2S", "BJ BJ SJ 2S 2S"},
    {"TrumpsAloneHighestOtherSingle", CardPoint2, CardTypeHeart, kSeat, {}, "3D",
     "KH 5H 5H BJ", "KH"},
    {"TrumpsAloneHighestOtherPair", CardPoint2, CardTypeHeart, kSeat, {}, "3D",
     "5H 5H 9H 9H BJ", "9H 9H"},
    {"TrumpsAloneTractors", CardPoint2, CardTypeHeart, kSeat, {}, "3D",
     "5H 5H 6H 6H BJ", "5H 5H 6H 6H"},
    {"TrumpsAloneLowestTopSingle", CardPoint2, CardTypeHeart, kSeat, {}, "3D",
     "BJ", "BJ"},
    {"TrumpsAloneLowestTopPair", CardPoint2, CardTypeHeart, kSeat, {}, "3D",
     "BJ BJ", "BJ BJ"},
};
// clang-format on

class LeadLadder : public ::testing::TestWithParam<LeadCase> {};

TEST_P(LeadLadder, LeadsAsTheLadderSays) {
    const LeadCase& c = GetParam();
    AiTable pos(c.level, c.call, c.declarer, kSeat);
    pos.hold(c.hand);
    pos.bury(c.buried);
    for (const Trick4& t : c.tricks) pos.playTrick(t.plays[0], t.plays[1], t.plays[2], t.plays[3]);

    CardList out;
    pos.seat.playCardFirst(out);
    EXPECT_EQ(sortedNames(out), sortedText(c.expected)) << "hand " << c.hand;
    for (const Card* card : out) EXPECT_TRUE(pos.seat.holdsCard(card)) << cardName(card);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeadLadder, ::testing::ValuesIn(kLeadCases),
                         [](const ::testing::TestParamInfo<LeadCase>& info) { return info.param.name; });

// The outside count includes the bottom's trumps even for a seat that did not bury it.
TEST(LeadLadderOutside, BottomTrumpsCountForEverySeat) {
    AiTable pos(CardPoint2, CardTypeHeart, PlayerNameLeft, kSeat);
    pos.hold("3H 3H 5H 5H 7H 7H 9H 9H JH JH AS 4C");
    CardList out;
    pos.seat.playCardFirst(out);
    EXPECT_EQ(sortedNames(out), "AS") << "26 trumps out: the bar is 11";

    AiTable buried(CardPoint2, CardTypeHeart, PlayerNameLeft, kSeat);
    buried.hold("3H 3H 5H 5H 7H 7H 9H 9H JH JH AS 4C");
    buried.bury(kSixHearts);
    out.clear();
    buried.seat.playCardFirst(out);
    EXPECT_EQ(sortedNames(out), "JH JH");
}

// A lead changes nothing in the hand: the game thread removes the cards.
TEST(LeadLadderHand, HandIsLeftAsItWas) {
    AiTable pos(CardPoint2, CardTypeHeart, kSeat, kSeat);
    pos.hold("AC KC 3C AS 3S 4S 5S 3H 3H");
    pos.bury("AC");
    const int before = pos.seat.getCardSize();
    CardList out;
    pos.seat.playCardFirst(out);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(pos.seat.getCardSize(), before);
}

}  // namespace
