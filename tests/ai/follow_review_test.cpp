// SPDX-License-Identifier: MIT
// Worked positions for the following tactics, each answer worked out by hand from the rules of the
// tactic: a trump lead with few points at level king, the second seat's choice between a single and a
// pair card, and a dump answer that copies the lead's shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AiTable.h"

namespace {

enum class Tactic { FollowLow, Feed, EatSecond, EatLast };

struct ReviewCase {
    std::string what;
    CardPoint level;
    CardType call;
    std::string hand;  // seat 1's hand
    std::string lead;  // seat 0's lead
    Tactic tactic;
    std::string expected;
};

void PrintTo(const ReviewCase& c, std::ostream* os) { *os << c.what; }

class FollowReview : public AiTableTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(FollowReview, AnswersAsTheTacticSays) {
    const ReviewCase& c = GetParam();
    deal(c.level, c.call, PlayerNameHuman, PlayerNameRight);
    hold(c.hand);
    lead(c.lead);
    const PlayCardSession& t = trick();
    CardList out;
    switch (c.tactic) {
        case Tactic::FollowLow:
            seat.playNoScoreCardsInSuit(t.leadType, t.kind, t.leadCount.load(), out);
            break;
        case Tactic::Feed:
            seat.playScoreCardsInSuit(t.leadType, t.kind, t.leadCount.load(), out);
            break;
        case Tactic::EatSecond:
            seat.tryEatPlayCardsInSuitByMax(t.leadType, t.kind, t.leadCount.load(), out);
            break;
        case Tactic::EatLast:
            seat.tryEatPlayCardsInSuitNormal(t.leadType, t.kind, t.leadCount.load(), out);
            break;
    }
    EXPECT_EQ(names(out), names(parseCards(c.expected)));
}

const std::vector<ReviewCase> kCases = {
    {"level K, trump single with no points: only a joker ranks above the trump king", CardPointKing,
     CardTypeHeart, "AH KS KH SJ 4D", "3H", Tactic::EatSecond, "SJ"},
    // The highest single beats but can still be beaten, so the sure-top pair is broken before a lower
    // card is tried.
    {"second seat: a sure-top pair card before a beatable single", CardPoint2, CardTypeHeart,
     "JS 3S AS AS 4D", "9S", Tactic::EatSecond, "AS"},
    {"follow low, dump of a tractor and a single: the low tractor, the rest tidied", CardPoint2, CardTypeNone,
     "3S 3S 4S 4S 5S 5S 9S 9S 6S 7S", "AS AS KS KS QS", Tactic::FollowLow, "3S 3S 4S 4S 6S"},
};
INSTANTIATE_TEST_SUITE_P(Worked, FollowReview, ::testing::ValuesIn(kCases));

}  // namespace
