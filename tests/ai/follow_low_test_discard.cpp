// SPDX-License-Identifier: MIT
// Discarding without points: the order in which a seat gives cards of other suits.
#include <string>
#include <vector>

#include "follow_low_test.h"

namespace {

// Runs playNoScoreCardsInOtherSuit on written hands and compares the cards it gives, in order,
// with a written answer. Each case deals its hand to seat 1 and passes the led suit as an
// argument; the test plays no lead beforehand. A hand may also hold cards of the led suit, as 7S
// does in some spade cases, and these must stay out of the answer.
struct DiscardCase {
    std::string what;
    CardPoint level;
    CardType call;
    std::string hand;
    CardType leadSuit;
    int count;
    std::string expected;  // in the order discarded
};

void PrintTo(const DiscardCase& c, std::ostream* os) { *os << c.what; }

// FollowFixture already brings the test base class, so the case comes in through
// WithParamInterface; TestWithParam would add that base a second time.
class DiscardOrder : public FollowFixture, public ::testing::WithParamInterface<DiscardCase> {};

TEST_P(DiscardOrder, GivesTheCardsInTheOrderOfThePasses) {
    const DiscardCase& c = GetParam();
    deal(c.level, c.call, c.hand);
    CardList out;
    seat.playNoScoreCardsInOtherSuit(c.leadSuit, out, c.count);
    EXPECT_EQ(toString(out), c.expected);
}

const std::vector<DiscardCase> kDiscardCases = {
    {"side suits of 2 and 5 cards: the short one first", CardPoint2, CardTypeNone, "3D 9D 4C 6C 7C 8C JC",
     CardTypeSpade, 1, "3D"},
    {"A 3 with the ace a sure top: the 3 at once", CardPoint2, CardTypeNone, "AD 3D 5C 6C", CardTypeSpade, 2,
     "3D 6C"},
    {"A 3 with the ace a sure top: the ace only with the 5s", CardPoint2, CardTypeNone, "AD 3D 5C 6C",
     CardTypeSpade, 4, "3D 6C AD 5C"},
    {"5 K and 4 9, one card: the 4", CardPoint2, CardTypeNone, "5D KD 4C 9C", CardTypeSpade, 1, "4C"},
    {"a low pair below a sure-top pair; one card still wanted takes a pair's first card", CardPoint2,
     CardTypeNone, "AC AC 3C 3C", CardTypeSpade, 3, "3C 3C AC"},
    {"10s and kings last among the side suits", CardPoint2, CardTypeNone, "10D KD 5D", CardTypeSpade, 3,
     "5D 10D KD"},
    {"only trumps besides the led suit: low trumps, low pairs, level cards, 10s and kings, jokers, big last",
     CardPoint2, CardTypeHeart, "3H 4H 4H 5H KH 2S 2H 2C 2C SJ SJ BJ 7S", CardTypeSpade, 12,
     "3H 5H 4H 4H 2S 2H KH 2C 2C SJ SJ BJ"},
    {"the big-joker pair after the small joker", CardPoint2, CardTypeNone, "BJ BJ SJ 3H 7S", CardTypeSpade, 4,
     "3H SJ BJ BJ"},
    {"a trump lead: no trump is given, the side suits only", CardPoint2, CardTypeHeart, "3D 9C 3H 4H",
     CardTypeMain, 2, "3D 9C"},
    {"no trump suit: every suit but the led one is a side suit", CardPoint2, CardTypeNone, "3H 4S 5D 6C",
     CardTypeSpade, 3, "6C 3H 5D"},
    {"a no-trump call skips no suit either", CardPoint2, CardTypeJoker, "3H 4S 5D 6C", CardTypeSpade, 3,
     "6C 3H 5D"},
    {"hearts called: hearts are trumps and come last", CardPoint2, CardTypeHeart, "3H 4S 5D 6C",
     CardTypeSpade, 3, "6C 5D 3H"},
    {"a side-suit tractor broken up, then the low trump pairs before a side 5", CardPoint2, CardTypeHeart,
     "7C 7C 8C 8C 5D 3H 3H", CardTypeSpade, 5, "7C 7C 8C 8C 3H"},
    {"without side-suit tractors the trump pairs wait for the trump pass", CardPoint2, CardTypeHeart,
     "7C 9C 5D 3H 3H", CardTypeSpade, 4, "7C 9C 5D 3H"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DiscardOrder, ::testing::ValuesIn(kDiscardCases));

}  // namespace
