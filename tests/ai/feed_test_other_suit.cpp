// SPDX-License-Identifier: MIT
// Feeding points from the other suits: what a seat that cannot follow in full adds to its partner's trick.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "feed_test_table.h"

namespace {

struct OtherSuitCase {
    std::string name;
    CardPoint level;
    CardType call;
    std::string hand;  // no card of the led suit
    std::string seen;  // cards already played elsewhere (a lead of another seat), or empty
    CardType leadSuit;
    int count;
    std::string expected;  // in the order the cards are given
};

std::ostream& operator<<(std::ostream& os, const OtherSuitCase& c) { return os << c.name; }

class FeedOtherSuitTest : public ::testing::TestWithParam<OtherSuitCase> {};

TEST_P(FeedOtherSuitTest, GivesTheExpectedCards) {
    const OtherSuitCase& c = GetParam();
    FeedTable table(c.level, c.call);
    table.hold(c.hand);
    if (!c.seen.empty()) table.lead(c.seen);
    EXPECT_EQ(toString(table.otherSuits(c.leadSuit, c.count)), c.expected);
}

// Level 2, hearts called, clubs led unless a case says otherwise.
const OtherSuitCase kSideSuits[] = {
    // Each side suit gives its points before the next suit is visited: the shorter suit goes first.
    {"OneOwedKingInTheShorterSuit", CardPoint2, CardTypeHeart, "KS 10D 4D", "", CardTypeClub, 1, "KS"},
    {"OneOwedTenInTheShorterSuit", CardPoint2, CardTypeHeart, "KS 4S 10D", "", CardTypeClub, 1, "10D"},
    // Equal lengths keep the suit order: diamonds before spades.
    {"EqualLengthsInSuitOrder", CardPoint2, CardTypeHeart, "KS 10D", "", CardTypeClub, 1, "10D"},
    {"TenThenKingThenFiveOfOneSuit", CardPoint2, CardTypeHeart, "5S KS 10S 3S", "", CardTypeClub, 3,
     "10S KS 5S"},
    // No points: the lowest single that is not a sure winner, from the first suit that holds one. The ace
    // of the one-card suit is a sure winner and stays.
    {"OneOwedNoPointsSkipsTheSureTop", CardPoint2, CardTypeHeart, "AS QD 9D 8D", "", CardTypeClub, 1, "8D"},
    {"OneOwedNoPointsLowestOfTheFirstSuit", CardPoint2, CardTypeHeart, "AS 3S 4D 6D 9D", "", CardTypeClub, 1,
     "3S"},
    // A pair of kings and a single five, two owed: the five, then one king.
    {"TwoOwedFiveThenOneKing", CardPoint2, CardTypeHeart, "KS KS 5S", "", CardTypeClub, 2, "5S KS"},
    // Enough owed for whole point pairs: singles' points, then the pair.
    {"ThreeOwedFiveThenKingPair", CardPoint2, CardTypeHeart, "KS KS 5S 3S", "", CardTypeClub, 3, "5S KS KS"},
    {"ThreeOwedSingleThenLowPair", CardPoint2, CardTypeHeart, "4S 4S 9S", "", CardTypeClub, 3, "9S 4S 4S"},
    // Sure winners are kept back: the suit of only an ace is left alone while other cards remain.
    {"SureTopSuitUntouched", CardPoint2, CardTypeHeart, "AS 3D 4D 7D", "", CardTypeClub, 2, "3D 4D"},
    // A sure-top pair stays while a lower pair can go, though its suit is visited first.
    {"SureTopPairKept", CardPoint2, CardTypeHeart, "AS AS 6D 6D 8D 8D", "", CardTypeClub, 2, "6D 6D"},
    // One owed and only a sure winner and a tractor besides: the lowest single of the first suit with one
    // goes before a tractor is broken.
    {"OneOwedOnlySureTopsAndPairs", CardPoint2, CardTypeHeart, "AS 6D 6D 7D 7D", "", CardTypeClub, 1, "AS"},
    // A tractor gives its point pairs; its other pairs go with the loose pairs.
    {"TractorPointPairFirst", CardPoint2, CardTypeHeart, "AS 9D 9D 10D 10D", "", CardTypeClub, 2, "10D 10D"},
    {"TractorRestWithTheLoosePairs", CardPoint2, CardTypeHeart, "AS 9D 9D 10D 10D", "", CardTypeClub, 4,
     "10D 10D 9D 9D"},
    // No trump suit: all four suits but the led one are side suits, and hearts is one of them.
    {"NoTrumpSuitHeartsIsASideSuit", CardPoint2, CardTypeNone, "10H 4S 4S", "", CardTypeClub, 1, "10H"},
    // Trumps led: the trump suit is no side suit and no trump is given.
    {"TrumpLeadGivesNoTrump", CardPoint2, CardTypeHeart, "10H 2S SJ 3D KC", "", CardTypeMain, 2, "KC 3D"},
};
INSTANTIATE_TEST_SUITE_P(SideSuits, FeedOtherSuitTest, ::testing::ValuesIn(kSideSuits),
                         [](const auto& info) { return info.param.name; });

const OtherSuitCase kTrumps[] = {
    // Only trumps besides the led suit: points not of level rank, low trumps, level cards, the small
    // joker, the big joker at the very end.
    {"WholeTrumpOrder", CardPoint2, CardTypeHeart, "3H 5H 10H KH 2S SJ BJ 4H", "", CardTypeClub, 8,
     "10H KH 5H 3H 4H 2S SJ BJ"},
    // The five is the level: a level card is no point card in trumps, the low trump goes.
    {"LevelFiveNotFed", CardPoint5, CardTypeHeart, "5S 6H 9H", "", CardTypeClub, 1, "6H"},
    // No trump suit: the level card goes before the jokers.
    {"OneOwedLevelCardBeforeJokers", CardPoint2, CardTypeNone, "2S SJ BJ", "", CardTypeClub, 1, "2S"},
    {"TrumpPairsLowFirstJokerPairsLast", CardPoint2, CardTypeHeart, "SJ SJ BJ BJ 3H 3H 2S 2S", "",
     CardTypeClub, 8, "3H 3H 2S 2S SJ SJ BJ BJ"},
    {"TrumpPointPairBeforeLowPair", CardPoint2, CardTypeHeart, "3H 3H KH KH", "", CardTypeClub, 2, "KH KH"},
    // Trump tractors are folded into the pairs: the point pair of the tractor goes first.
    {"TrumpTractorPointPair", CardPoint2, CardTypeHeart, "9H 9H 10H 10H BJ", "", CardTypeClub, 3,
     "10H 10H 9H"},
    // Side suits are used up before any trump.
    {"SideSuitsBeforeTrumps", CardPoint2, CardTypeHeart, "10H AS", "", CardTypeClub, 1, "AS"},
};
INSTANTIATE_TEST_SUITE_P(Trumps, FeedOtherSuitTest, ::testing::ValuesIn(kTrumps),
                         [](const auto& info) { return info.param.name; });

// A card counts as a sure winner only against what is still out: once both aces are seen, the king is one.
TEST(FeedOtherSuit, SureTopDependsOnThePlayedCards) {
    {
        FeedTable table(CardPoint2, CardTypeHeart);
        table.hold("QS 7D 8D");
        EXPECT_EQ(toString(table.otherSuits(CardTypeClub, 1)), "QS");
    }
    {
        FeedTable table(CardPoint2, CardTypeHeart);
        table.hold("QS 7D 8D");
        table.lead("AS AS KS KS");  // every spade above the queen is seen
        EXPECT_EQ(toString(table.otherSuits(CardTypeClub, 1)), "7D");
    }
}

TEST(FeedOtherSuit, NothingOwedGivesNothing) {
    FeedTable table(CardPoint2, CardTypeHeart);
    table.hold("KS 10D");
    EXPECT_TRUE(table.otherSuits(CardTypeClub, 0).empty());
}

}  // namespace
