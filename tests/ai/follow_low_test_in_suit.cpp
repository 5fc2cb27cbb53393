// SPDX-License-Identifier: MIT
// Following low in the led suit: the seat holds more cards of the suit than were led.
#include <string>
#include <vector>

#include "follow_low_test.h"

namespace {

// A table of positions is run through the computer seat's low-following pick, one test per row. A
// row names the level, the call, the seat's hand and seat 0's lead. The test deals them, records
// the lead, and passes the trick's own suit, kind and count to the pick, so the lead text alone
// decides which branch runs. The result is compared as text, so the order of the names in a row's
// answer counts as well as the cards.
struct InSuitCase {
    std::string what;
    CardPoint level;
    CardType call;
    std::string hand;
    std::string lead;  // led by seat 0
    std::string expected;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of InSuitCase. Instances are numbered by default, which leaves this text as the readable label
// of a failing row.
void PrintTo(const InSuitCase& c, std::ostream* os) { *os << c.what; }

class FollowLowInSuit : public FollowFixture, public ::testing::WithParamInterface<InSuitCase> {};

TEST_P(FollowLowInSuit, AnswersWithTheCheapestCardsOfTheShape) {
    const InSuitCase& c = GetParam();
    deal(c.level, c.call, c.hand);
    lead(c.lead);
    CardList out;
    seat.playNoScoreCardsInSuit(trick().leadType, trick().kind, trick().leadCount.load(), out);
    EXPECT_EQ(names(out), c.expected);
    // Checked after the pick has run: choosing cards must leave them in the hand.
    for (const Card* played : out) EXPECT_TRUE(seat.holdsCard(played)) << cardName(played);
}

const std::vector<InSuitCase> kInSuitCases = {
    // Single lead.
    {"singles 5 7 K: the first card without points, the 5 kept", CardPoint2, CardTypeNone, "5S 7S KS 3H",
     "9S", "7S"},
    {"singles 5 10 K: the remembered 5", CardPoint2, CardTypeNone, "5S 10S KS 3H", "9S", "5S"},
    {"singles 10 K and a pair of 8s: the pair is broken first", CardPoint2, CardTypeNone, "10S KS 8S 8S",
     "9S", "8S"},
    {"only a 10 and a K: the lowest single", CardPoint2, CardTypeNone, "10S KS 3H", "9S", "10S"},
    {"score pairs only: one card of the lowest", CardPoint2, CardTypeNone, "5S 5S KS KS 3H", "9S", "5S"},
    {"trump single lead: the low trump-suit card before level card and joker", CardPoint2, CardTypeHeart,
     "4H 2S SJ 7C", "6H", "4H"},
    {"trump single lead with only a level card and the small joker: the level card", CardPoint2,
     CardTypeHeart, "2S SJ 7C", "6H", "2S"},
    {"trump single lead, trumps only a tractor of level 5s: the lower level card", CardPoint5, CardTypeHeart,
     "5S 5S 5H 5H 7C", "6H", "5S"},

    // Pair lead.
    {"pairs 5-5 and 9-9: the 9s", CardPoint2, CardTypeNone, "5S 5S 9S 9S", "JS JS", "9S 9S"},
    {"pairs 5-5 and a level pair: the level pair", CardPoint2, CardTypeHeart, "5H 5H 2S 2S", "9H 9H",
     "2S 2S"},
    {"no pairs, singles 3 5 10: 3 and 5", CardPoint2, CardTypeNone, "3S 5S 10S", "JS JS", "5S 3S"},
    {"a plain pair inside a tractor before score pairs", CardPoint2, CardTypeNone, "KS KS 7S 7S 8S 8S",
     "JS JS", "7S 7S"},
    {"pairs only in a tractor of level 5s: a pair of them, not two singles", CardPoint5, CardTypeHeart,
     "5S 5S 5H 5H 3H SJ", "6H 6H", "5S 5S"},

    // Tractor lead.
    {"four cards led, one tractor of three pairs: its two lowest pairs", CardPoint2, CardTypeNone,
     "3S 3S 4S 4S 6S 6S", "9S 9S 10S 10S", "4S 4S 3S 3S"},
    {"no tractor held: plain pairs, then score pairs before singles", CardPoint2, CardTypeNone,
     "3S 3S 8S KS KS 5S 9S", "JS JS QS QS", "KS KS 3S 3S"},
    {"too few pairs: all pairs, then plain singles, the 5 last", CardPoint2, CardTypeNone, "3S 3S 5S 8S 10S",
     "JS JS QS QS", "8S 5S 3S 3S"},
    {"a short tractor first and a long one: the long one alone, not a lone pair after the short one",
     CardPoint2, CardTypeNone, "3S 3S 4S 4S 7S 7S 8S 8S 9S 9S", "JS JS QS QS KS KS", "9S 9S 8S 8S 7S 7S"},

    // Dump lead.
    {"a pair and a single against pairs 6-6 K-K and singles 4 10", CardPoint2, CardTypeNone,
     "6S 6S KS KS 4S 10S", "AS AS QS", "6S 6S 4S"},
    {"a tractor and a single: the low tractor, its last pair tidied away", CardPoint2, CardTypeNone,
     "3S 3S 4S 4S 5S 5S 7S", "AS AS KS KS 9S", "7S 4S 4S 3S 3S"},
    {"a tractor and a pair: the pair left over from the tractor is used", CardPoint2, CardTypeNone,
     "3S 3S 4S 4S 5S 5S 8S", "AS AS KS KS 9S 9S", "5S 5S 4S 4S 3S 3S"},
    {"trump singles against jokers only: the big-joker pair is kept out of the ladder, then completes",
     CardPoint2, CardTypeNone, "BJ BJ SJ 7C", "2D 2C", "BJ SJ"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FollowLowInSuit, ::testing::ValuesIn(kInSuitCases));

// The hand holds three spades and one is asked for, so an empty answer can come only from the
// kind, not from a lack of cards.
TEST_F(FollowFixture, UnknownLeadKindAppendsNothing) {
    deal(CardPoint2, CardTypeNone, "3S 4S 5S");
    CardList out;
    seat.playNoScoreCardsInSuit(CardTypeSpade, PlayKindNone, 1, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
