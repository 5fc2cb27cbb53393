// SPDX-License-Identifier: MIT
// Feeding points in the led suit: which cards follow the partner's lead.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "feed_test_table.h"

namespace {

struct InSuitCase {
    std::string name;
    CardPoint level;
    CardType call;
    std::string hand;
    std::string lead;      // the partner's lead, highest first
    std::string expected;  // the answer, in the order the cards are given
};

std::ostream& operator<<(std::ostream& os, const InSuitCase& c) { return os << c.name; }

class FeedInSuitTest : public ::testing::TestWithParam<InSuitCase> {};

TEST_P(FeedInSuitTest, GivesTheExpectedCards) {
    const InSuitCase& c = GetParam();
    FeedTable table(c.level, c.call);
    table.hold(c.hand);
    table.lead(c.lead);
    const CardList answer = table.inSuit();
    EXPECT_EQ(toString(answer), c.expected);
    EXPECT_TRUE(table.isLegalFollow(answer)) << toString(answer);
}

// Level 2 with hearts called unless a case says otherwise; spades is a side suit.
const InSuitCase kSingleLeads[] = {
    {"TenBeforeKingAndFive", CardPoint2, CardTypeHeart, "3S 5S 10S KS", "AS", "10S"},
    {"FiveWhenNoTenOrKing", CardPoint2, CardTypeHeart, "3S 5S", "AS", "5S"},
    {"LowestWithoutPoints", CardPoint2, CardTypeHeart, "3S 8S", "AS", "3S"},
    {"NoSinglesBreaksTheLowestPair", CardPoint2, CardTypeHeart, "6S 6S KS KS", "AS", "6S"},
    {"SideSuitLoosePairBeforeTractor", CardPoint2, CardTypeHeart, "6S 6S 7S 7S 9S 9S", "AS", "9S"},
    {"SideSuitTractorWhenNoLoosePair", CardPoint2, CardTypeHeart, "6S 6S 7S 7S", "AS", "6S"},
    // A ten of level rank is a level card: the trump-suit king goes instead.
    {"TrumpLevelTenIsNotFed", CardPoint10, CardTypeHeart, "KH 10S", "AH", "KH"},
    {"TrumpFiveOfTheTrumpSuit", CardPoint2, CardTypeHeart, "3H 5H SJ", "AH", "5H"},
    {"TrumpLowestSingleWhenNoPoints", CardPoint2, CardTypeHeart, "SJ 2S 7H", "AH", "7H"},
    {"TrumpOnlyTheBigJokerPair", CardPoint2, CardTypeHeart, "BJ BJ", "AH", "BJ"},
    {"TrumpTractorBeforeLoosePair", CardPoint2, CardTypeHeart, "3H 3H 4H 4H 9H 9H", "AH", "3H"},
    {"TrumpLoosePairWithoutTractor", CardPoint2, CardTypeHeart, "9H 9H SJ SJ", "AH", "9H"},
};
INSTANTIATE_TEST_SUITE_P(SingleLead, FeedInSuitTest, ::testing::ValuesIn(kSingleLeads),
                         [](const auto& info) { return info.param.name; });

const InSuitCase kPairLeads[] = {
    {"KingPairFirst", CardPoint2, CardTypeHeart, "4S 4S 7S 7S KS KS", "AS AS", "KS KS"},
    {"TenPairBeforeKingPair", CardPoint2, CardTypeHeart, "KS KS 10S 10S 4S", "AS AS", "10S 10S"},
    {"LowestPairWithoutPoints", CardPoint2, CardTypeHeart, "4S 4S 9S 9S", "AS AS", "4S 4S"},
    {"PointPairOfATractor", CardPoint2, CardTypeHeart, "9S 9S 10S 10S", "AS AS", "10S 10S"},
    {"LowestPairOfTheFirstTractor", CardPoint2, CardTypeHeart, "6S 6S 7S 7S 3S", "AS AS", "6S 6S"},
    {"OnlySinglesPointsFirst", CardPoint2, CardTypeHeart, "3S 10S KS", "AS AS", "10S KS"},
    {"OnlySinglesThenTheLowest", CardPoint2, CardTypeHeart, "3S 4S 5S 9S", "AS AS", "5S 3S"},
    // Trumps: a level pair of rank 10 is not a point pair, the plain pair goes.
    {"TrumpLevelPairNotFed", CardPoint10, CardTypeHeart, "10S 10S 4H 4H", "AH AH", "4H 4H"},
    {"TrumpPointPair", CardPoint2, CardTypeHeart, "3H 3H KH KH SJ SJ", "AH AH", "KH KH"},
    // The lowest loose pair is a level pair and a tractor exists: the tractor gives its lowest pair.
    {"TrumpLevelPairKeptForTractor", CardPoint2, CardTypeHeart, "2S 2S 6H 6H 7H 7H SJ SJ", "AH AH", "6H 6H"},
    // No tractor to give instead: the level pair goes.
    {"TrumpLevelPairWithoutTractor", CardPoint2, CardTypeHeart, "2S 2S SJ SJ", "AH AH", "2S 2S"},
    // Level K: the tractor Q-A-K(spades) holds a level pair of kings; it is no point pair in trumps, so the
    // tractor gives its lowest pair.
    {"TrumpLevelKingPairOfATractorNotFed", CardPointKing, CardTypeHeart, "QH QH AH AH KS KS", "JH JH",
     "QH QH"},
};
INSTANTIATE_TEST_SUITE_P(PairLead, FeedInSuitTest, ::testing::ValuesIn(kPairLeads),
                         [](const auto& info) { return info.param.name; });

const InSuitCase kTractorLeads[] = {
    {"TractorBeforePointPair", CardPoint2, CardTypeHeart, "6S 6S 7S 7S KS KS", "QS QS JS JS", "6S 6S 7S 7S"},
    {"TwoLowestPairsOfALongTractor", CardPoint2, CardTypeHeart, "6S 6S 7S 7S 8S 8S", "QS QS JS JS",
     "6S 6S 7S 7S"},
    {"PointPairsWithoutTractor", CardPoint2, CardTypeHeart, "8S 8S KS KS 10S 10S 5S 5S", "QS QS JS JS",
     "10S 10S KS KS"},
    {"ShortTractorThenPointPairThenPointSingles", CardPoint2, CardTypeHeart, "3S 3S 4S 4S KS 10S 5S",
     "9S 9S 8S 8S 7S 7S", "3S 3S 4S 4S 10S KS"},
    // Taking the tractors in order would end with a lone pair of the long tractor, and a seat holding a
    // tractor as long as the lead must answer with tractors only: the long tractor gives its lowest pairs.
    {"LongTractorWhenInOrderLeavesALonePair", CardPoint2, CardTypeHeart, "3S 3S 4S 4S 9S 9S 10S 10S JS JS",
     "AS AS KS KS QS QS", "9S 9S 10S 10S JS JS"},
    // Two short tractors that together make the lead keep their order.
    {"ShortTractorsInOrder", CardPoint2, CardTypeHeart, "3S 3S 4S 4S 6S 6S 7S 7S 9S 9S",
     "AS AS KS KS QS QS JS JS", "3S 3S 4S 4S 6S 6S 7S 7S"},
};
INSTANTIATE_TEST_SUITE_P(TractorLead, FeedInSuitTest, ::testing::ValuesIn(kTractorLeads),
                         [](const auto& info) { return info.param.name; });

const InSuitCase kDumpLeads[] = {
    {"PairAndSinglePointsFirst", CardPoint2, CardTypeHeart, "7S 7S 10S 10S 4S KS", "AS AS QS", "10S 10S KS"},
    // The lead's tractor is answered with the seat's tractor; the rest of that tractor joins the pairs.
    {"TractorAnsweredWithTractor", CardPoint2, CardTypeHeart, "6S 6S 7S 7S 8S 8S 3S", "AS AS KS KS 9S",
     "6S 6S 7S 7S 3S"},
    // A two-pair tractor gives its point pair first; the one pair left becomes a loose pair, and the one
    // card still owed is the lowest single.
    {"ShortTractorGivesItsPointPair", CardPoint2, CardTypeHeart, "9S 9S 10S 10S 3S 4S", "AS AS QS",
     "10S 10S 3S"},
    // One card owed after the points: the lowest single rather than a broken pair.
    {"OneCardOwedTakesTheLowestSingle", CardPoint2, CardTypeHeart, "KS 8S 4S 5S 5S", "AS QS", "KS 4S"},
    {"PointPairGivenCardByCard", CardPoint2, CardTypeHeart, "4S KS KS 6S", "AS QS JS", "KS KS 4S"},
    // Trumps: the ten of the trump suit, then the plain trump, then a level card; the jokers are kept.
    {"TrumpPointsThenPlainThenLevel", CardPoint2, CardTypeHeart, "4H 10H 2S SJ BJ", "AH KH QH", "10H 4H 2S"},
    // Only level cards and jokers: the level cards, then the small joker; the big joker stays.
    {"TrumpBigJokerLast", CardPoint2, CardTypeHeart, "2D 2S SJ BJ", "AH KH QH", "2D 2S SJ"},
    {"TrumpBigJokerPairLast", CardPoint2, CardTypeHeart, "SJ SJ BJ BJ", "AH KH QH", "SJ SJ BJ"},
};
INSTANTIATE_TEST_SUITE_P(DumpLead, FeedInSuitTest, ::testing::ValuesIn(kDumpLeads),
                         [](const auto& info) { return info.param.name; });

TEST(FeedInSuit, UnknownLeadKindGivesNothing) {
    FeedTable table(CardPoint2, CardTypeHeart);
    table.hold("3S 5S 10S");
    CardList out;
    table.seat.playScoreCardsInSuit(CardTypeSpade, PlayKindNone, 1, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
