// SPDX-License-Identifier: MIT
// Taking the trick: the second and third seat overtake only with a card sure to stay on top (or their
// lowest beating card that is not a 10 or a king), the last seat as cheaply as it can with a score card
// first, a trump lead with few points only above the trump king, ruffs from the ruff pickers, the
// declarer's restraint, and the last seat's ruff of a trick without points.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AiTable.h"
#include "common/CasePrinter.h"

namespace {

enum class Wrapper { SecondOrThird, Last };

// Level 2. The declarer leads the first trick of `before` (comma-separated plays, each by the seat
// whose turn it is); then `trick` holds the current trick's plays from its leader up to `seat`.
struct EatCase {
    const char* name;
    CardType call;
    PlayerName declarer;
    PlayerName seat;
    const char* bottom;
    const char* before;
    const char* trick;
    const char* hand;
    Wrapper wrapper;
    const char* expected;
};

constexpr CardType H = CardTypeHeart;
constexpr CardType NoCall = CardTypeNone;
constexpr PlayerName P0 = PlayerNameHuman;
constexpr PlayerName P1 = PlayerNameRight;
constexpr PlayerName P2 = PlayerNameOpposite;
constexpr PlayerName P3 = PlayerNameLeft;
constexpr Wrapper ByMax = Wrapper::SecondOrThird;
constexpr Wrapper Last = Wrapper::Last;

// A bottom worth 15 points holding two trumps (2C, 2D) in a deal without call: 10 trumps still unseen.
constexpr const char* kBottom15 = "2C 2D 10D 5D 3C 4C 6C 7C";
// Seat 1 declares and leads a diamond trick that seat 0 takes: seat 0 leads next, seat 1 is second.
constexpr const char* kHumanTakesFirst = "3D,4D,6D,9D";
// The same with seat 2 taking it: seat 1 plays last to seat 2's lead.
constexpr const char* kOppositeTakesFirst = "3D,9D,4D,6D";

std::vector<EatCase> eatCases() {
    return {
        // ---- second or third seat, single in a side suit ----
        {"QueenBeatsWhileAceOrKingIsOut", H, P0, P1, "", "", "9S", "QS 3S 4D", ByMax, "QS"},
        {"KingPassedOverForTheLowCard", H, P0, P1, "", "", "9S", "KS 3S 4D", ByMax, "3S"},
        {"AceIsAlwaysOnTop", H, P0, P1, "", "", "9S", "AS 3S", ByMax, "AS"},
        {"LowestBeatingCardBelowTheTops", H, P0, P1, "", "", "9S", "QS JS 3S", ByMax, "JS"},
        {"QueenOnTopOnceAcesAndKingsAreGone", H, P0, P1, "", "AS,AS,KS,KS", "9S", "QS JS 3S", ByMax, "QS"},
        {"TenNotSpentOnABeatableCard", H, P0, P1, "", "", "9S", "10S 3S", ByMax, "3S"},
        {"FiveMayOvertake", H, P0, P1, "", "", "4S", "5S 3S", ByMax, "5S"},
        {"TopPairBrokenForASingle", H, P0, P1, "", "", "9S", "AS AS 3S", ByMax, "AS"},
        {"RuffedTrickIsNotOvertakenInSuit", H, P0, P2, "", "", "9S,3H", "AS 3S", ByMax, "3S"},
        // ---- second or third seat, pairs and tractors ----
        {"HighestPairThatBeats", H, P0, P1, "", "", "8S 8S", "9S 9S KS KS 3S", ByMax, "KS KS"},
        {"PairOfTheLastTractor", H, P0, P1, "", "", "8S 8S", "9S 9S 10S 10S 3S", ByMax, "10S 10S"},
        {"TractorOvertakesWithItsLowestPairs", H, P0, P1, "", "", "5S 5S 6S 6S", "9S 9S 10S 10S JS JS 3S",
         ByMax, "10S 10S 9S 9S"},
        {"TractorTooShortFollowsLow", H, P0, P1, "", "", "5S 5S 6S 6S 7S 7S", "9S 9S 10S 10S 3S 4S 8S", ByMax,
         "10S 10S 3S 4S 9S 9S"},
        // ---- second or third seat, a trump lead ----
        {"FewPointsOnlyAboveTheTrumpKing", H, P0, P1, "", "", "5H", "6H QH KH SJ 3D", ByMax, "SJ"},
        {"TenPointsTheGeneralRule", H, P0, P1, "", "", "10H", "6H QH KH SJ 3D", ByMax, "QH"},
        {"FewPointsLowestBeatingPair", H, P0, P1, "", "", "3H 3H", "4H 4H 7H 7H 3D", ByMax, "4H 4H"},
        {"FewPointsJokerTractorKept", H, P0, P1, "", "", "7H 7H 8H 8H", "5H 5H 6H 6H SJ SJ BJ BJ 3H", ByMax,
         "5H 5H 6H 6H"},
        {"FewPointsTractorThatBeats", H, P0, P1, "", "", "7H 7H 8H 8H", "9H 9H 10H 10H 3H 4H", ByMax,
         "10H 10H 9H 9H"},
        {"NoTrumpsDiscards", H, P0, P1, "", "", "5H", "3D 4D", ByMax, "3D"},
        // ---- ruffing a side-suit lead ----
        {"RuffSingleWithAScoreTrump", H, P0, P1, "", "", "9S", "5H 7H 3D", ByMax, "5H"},
        {"RuffPairTakenFromATractor", H, P0, P1, "", "", "8S 8S", "JH JH QH QH 3D 4D", ByMax, "JH JH"},
        {"RuffTractorWithTheLowestPairs", H, P0, P1, "", "", "5S 5S 6S 6S", "JH JH QH QH KH KH 3D", ByMax,
         "JH JH QH QH"},
        {"RuffDump", H, P0, P1, "", "", "AS KS KS", "3H 5H 5H 7H 3D", ByMax, "3H 5H 5H"},
        // ---- last seat ----
        {"LastSeatScoreCardFirst", H, P0, P3, "", "", "9S,4S,6S", "10S JS 3S", Last, "10S"},
        {"LastSeatCheapestBeating", H, P0, P3, "", "", "9S,4S,6S", "JS 3S", Last, "JS"},
        {"LastSeatKingBeforeQueen", H, P0, P3, "", "", "9S,4S,6S", "KS QS 3S", Last, "KS"},
        {"LastSeatBreaksAPair", H, P0, P3, "", "", "9S,4S,6S", "3S QS QS", Last, "QS"},
        {"LastSeatNothingBeats", H, P0, P3, "", "", "9S,4S,6S", "3S 4S", Last, "3S"},
        {"LastSeatRuffedTrickFollowsLow", H, P0, P3, "", "", "9S,3H,6S", "AS 3S", Last, "3S"},
        {"LastSeatLowestPairThatBeats", H, P0, P3, "", "", "8S 8S,3S 4S,6S 7S", "9S 9S KS KS 3S", Last,
         "9S 9S"},
        {"LastSeatScorePairOfATractor", H, P0, P3, "", "", "8S 8S,3S 4S,6S 7S", "9S 9S 10S 10S 3S", Last,
         "10S 10S"},
        {"LastSeatPairOfATractor", H, P0, P3, "", "", "8S 8S,3S 4S,6S 7S", "JS JS QS QS 3S", Last, "JS JS"},
        {"LastSeatTractor", H, P0, P3, "", "", "5S 5S 6S 6S,3C 4C 6C 7C,3D 4D 6D 7D",
         "9S 9S 10S 10S JS JS 3S", Last, "10S 10S 9S 9S"},
        {"LastSeatTrumpLeadScoreCardFirst", H, P0, P3, "", "", "5H,3H,4H", "6H QH KH SJ 3D", Last, "KH"},
        // ---- last seat, void ----
        {"NoPointsRuffOnlyWithATrumpTen", H, P0, P3, "", "", "9S,4S,3S", "10H 7H 3D", Last, "10H"},
        {"NoPointsTrumpTenOnlyAsAPair", H, P0, P3, "", "", "9S,4S,3S", "10H 10H 7H 3D", Last, "3D"},
        {"PointsRuffWithThePickersCard", H, P0, P3, "", "", "9S,KS,3S", "10H 10H 7H 3D", Last, "7H"},
        {"NoPointsPairIsNotRuffed", H, P0, P3, "", "", "8S 8S,3S 4S,6S 7S", "10H 7H 3D 4D", Last, "3D 4D"},
        // ---- the declarer's restraint (no call: 12 trumps) ----
        {"DeclarerQuarterRatioRefusesPair", NoCall, P1, P1, kBottom15, kHumanTakesFirst, "8S 8S",
         "2H 2H 2S SJ 8C 9C", ByMax, "8C 9C"},
        {"DeclarerRuffsASingleAnyway", NoCall, P1, P1, kBottom15, kHumanTakesFirst, "8S", "2H 2S SJ BJ 8C 9C",
         ByMax, "2H"},
        {"DeclarerAThirdIsEnough", NoCall, P1, P1, "BJ BJ SJ SJ 2D 2D 2C 10D", kHumanTakesFirst, "8S 8S",
         "2H 2H 2S 8C 9C", ByMax, "2H 2H"},
        {"DeclarerBelowAThird", NoCall, P1, P1, "BJ BJ SJ SJ 2D 2D 10D 3C", kHumanTakesFirst, "8S 8S",
         "2H 2H 2S 8C 9C", ByMax, "8C 9C"},
        {"DeclarerPoorBottomRuffs", NoCall, P1, P1, "2C 2D 3C 4C 6C 7C 8D 9D", kHumanTakesFirst, "8S 8S",
         "2H 2H 2S SJ 8C 9C", ByMax, "2H 2H"},
        {"DeclarerTwoTrumpsOnAPair", NoCall, P1, P1, kBottom15, kHumanTakesFirst, "8S 8S", "2H 2H 8C 9C",
         ByMax, "8C 9C"},
        {"DeclarerAllTrumpsRuffs", NoCall, P1, P1, kBottom15, kHumanTakesFirst, "8S 8S", "2H 2H 2S SJ", ByMax,
         "2H 2H"},
        {"DeclarerLastAllTrumpsHoldsBack", H, P1, P1, "10D 5D 3C 4C 6C 7C 8C 9C", kOppositeTakesFirst,
         "9S,4S,3S", "10H 7H 6H", Last, "6H"},
        {"DeclarerLastPoorBottomRuffs", H, P1, P1, "3C 4C 6C 7C 8C 9C JC QC", kOppositeTakesFirst, "9S,4S,3S",
         "10H 7H 6H", Last, "10H"},
    };
}

void PrintTo(const EatCase& c, std::ostream* os) { *os << c.name; }

class EatAnswer : public ::testing::TestWithParam<EatCase> {};

TEST_P(EatAnswer, Plays) {
    const EatCase& c = GetParam();
    AiTable pos(CardPoint2, c.call, c.declarer, c.seat);
    pos.hold(c.hand);
    if (*c.bottom != '\0') pos.bury(c.bottom);
    pos.plays(c.before);
    pos.plays(c.trick);
    ASSERT_EQ(pos.gm.getCurPlayName(), c.seat) << "the position does not reach the seat";

    const PlayCardSession& trick = pos.trick();
    CardList out;
    if (c.wrapper == Wrapper::SecondOrThird) {
        pos.seat.tryEatCardByTypeMax(trick.leadType, trick.kind, trick.leadCount.load(), out);
    } else {
        pos.seat.tryEatCard(trick.leadType, trick.kind, trick.leadCount.load(), out);
    }
    EXPECT_EQ(aitable::sortedNames(out), aitable::sortedText(c.expected));
    for (const Card* card : out) EXPECT_TRUE(pos.seat.holdsCard(card)) << cardName(card);
}

INSTANTIATE_TEST_SUITE_P(Cases, EatAnswer, ::testing::ValuesIn(eatCases()),
                         [](const ::testing::TestParamInfo<EatCase>& info) { return info.param.name; });

// ---- the void mark ----

TEST(EatVoidMark, SetWhenVoidOrShortNotWhenTheLastCardsGoExactly) {
    {
        AiTable pos(CardPoint2, H, P0, P1);
        pos.hold("5H 7H 3D");
        pos.play("9S");
        CardList out;
        pos.seat.tryEatCardByTypeMax(CardTypeSpade, PlayKindSingle, 1, out);
        EXPECT_TRUE(pos.gm.getVoidFlag(P1, CardTypeSpade));
    }
    {
        AiTable pos(CardPoint2, H, P0, P1);
        pos.hold("4S 7H 3D");
        pos.play("8S 8S");
        CardList out;
        pos.seat.tryEatCard(CardTypeSpade, PlayKindPair, 2, out);
        EXPECT_EQ(out.size(), 2u);
        EXPECT_TRUE(pos.gm.getVoidFlag(P1, CardTypeSpade));
    }
    {
        AiTable pos(CardPoint2, H, P0, P1);
        pos.hold("4S 5S 7H 3D");
        pos.play("8S 8S");
        CardList out;
        pos.seat.tryEatCardByTypeMax(CardTypeSpade, PlayKindPair, 2, out);
        EXPECT_EQ(aitable::sortedNames(out), "4S 5S");
        EXPECT_FALSE(pos.gm.getVoidFlag(P1, CardTypeSpade));
    }
}

// ---- the ruff routines on their own: no ruff leaves the answer untouched ----

TEST(EatRuff, RefusedRuffLeavesTheAnswerEmpty) {
    AiTable pos(CardPoint2, NoCall, P1, P1);
    pos.hold("2H 2H 2S SJ 8C 9C");
    pos.bury(kBottom15);
    pos.plays(kHumanTakesFirst);
    pos.play("8S 8S");
    CardList out;
    EXPECT_FALSE(pos.seat.tryShootPlayCards(CardTypeSpade, PlayKindPair, 2, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(pos.seat.tryShoot(CardTypeSpade, PlayKindPair, 2, out));
    EXPECT_TRUE(out.empty());
}

TEST(EatRuff, TractorLeadWithoutALongEnoughTrumpTractorIsNotRuffed) {
    AiTable pos(CardPoint2, H, P0, P1);
    pos.hold("JH JH QH QH 3H 3D");
    pos.play("5S 5S 6S 6S 7S 7S");
    CardList out;
    EXPECT_FALSE(pos.seat.tryShootPlayCards(CardTypeSpade, PlayKindTractor, 6, out));
    EXPECT_TRUE(out.empty());
}

// ---- the trump score card for a trick without points ----

struct ScoreCardCase {
    const char* name;
    CardPoint level;
    const char* hand;
    const char* expected;  // "" for none
};
SHENGJI_CASE_PRINTER(ScoreCardCase, name)

class ScoreCardInMain : public ::testing::TestWithParam<ScoreCardCase> {};

TEST_P(ScoreCardInMain, Picks) {
    const ScoreCardCase& c = GetParam();
    AiTable pos(c.level, H, P0, P1);
    pos.hold(c.hand);
    const Card* pick = pos.seat.getScoreCardInMain();
    EXPECT_EQ(pick == nullptr ? std::string() : cardName(pick), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreCardInMain,
    ::testing::Values(ScoreCardCase{"TenFirst", CardPoint2, "10H KH 5H 3H 4S", "10H"},
                      ScoreCardCase{"ThenKing", CardPoint2, "KH 5H 3H", "KH"},
                      ScoreCardCase{"PairsDoNotCount", CardPoint2, "10H 10H KH KH 5H", "5H"},
                      ScoreCardCase{"LevelTensAreNoTrumpTen", CardPoint10, "10H 10S KH", "KH"},
                      ScoreCardCase{"LevelFivesAreNoTrumpFive", CardPoint5, "5H 5S 3H", ""},
                      ScoreCardCase{"NoneHeld", CardPoint2, "3H 4H BJ 10S", ""}),
    [](const ::testing::TestParamInfo<ScoreCardCase>& info) { return info.param.name; });

}  // namespace
