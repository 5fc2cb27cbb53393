// SPDX-License-Identifier: MIT
// The card counter's arithmetic: which copies are still out, and the order of its lines in the deal's
// trump order.
#include <gtest/gtest.h>

#include "common/CardFixture.h"
#include "ui/aids/CardCounter.h"

namespace {

std::vector<const Card*> handOf(const std::string& text) {
    const CardList cards = parseCards(text);
    return std::vector<const Card*>(cards.begin(), cards.end());
}

// A line as the panel would write it: each kind still out, once per copy.
std::string lineText(const CardCounter::Row& row) {
    std::string out;
    for (std::size_t i = 0; i < row.kinds.size(); ++i) {
        for (int c = 0; c < row.out[i]; ++c) {
            if (!out.empty()) out += ' ';
            out += CardCounter::rankText(row.kinds[i], "SJ", "BJ");
        }
    }
    return out;
}

TEST(CardCounterTest, ACopyIsOutUntilPlayedHeldOrBuried) {
    CardCounter counter;
    counter.setTrump(CardPoint7, CardTypeHeart);
    const int aceOfSpades = CardCounter::kindOf(card("AS"));
    EXPECT_EQ(counter.outOf(aceOfSpades, {}), 2);
    EXPECT_EQ(counter.outOf(aceOfSpades, handOf("AS")), 1);
    counter.played(card("AS", 1));
    EXPECT_EQ(counter.outOf(aceOfSpades, handOf("AS")), 0);
    EXPECT_EQ(counter.outOf(aceOfSpades, {}), 1) << "the copy held is played later: one is out";

    const int bigJoker = CardCounter::kindOf(card("BJ"));
    counter.buried(card("BJ"));
    EXPECT_EQ(counter.outOf(bigJoker, {}), 1);
    // A count never goes below nothing, whatever is reported twice.
    counter.played(card("BJ"));
    counter.played(card("BJ", 1));
    EXPECT_EQ(counter.outOf(bigJoker, handOf("BJ")), 0);
    counter.reset();
    EXPECT_EQ(counter.outOf(bigJoker, {}), 2);
    EXPECT_EQ(CardCounter::kindOf(nullptr), -1);
    EXPECT_EQ(counter.outOf(-1, {}), 0);
    EXPECT_EQ(counter.outOf(CardCounter::kKinds, {}), 0);
}

struct OrderCase {
    const char* name;
    CardPoint level;
    CardType trump;
    std::vector<std::pair<CardType, std::string>> lines;  // group and its kinds, every copy out
};

class CardCounterOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CardCounterOrderTest, TrumpsFirstInTheDealsOrderThenTheSideSuitsFromSpadesDown) {
    const OrderCase& c = GetParam();
    CardCounter counter;
    counter.setTrump(c.level, c.trump);
    // Both copies of everything are out but one spade ace, held.
    const std::vector<CardCounter::Row> rows = counter.rows(handOf("AS"));
    ASSERT_EQ(rows.size(), c.lines.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].group, c.lines[i].first) << "line " << i;
        EXPECT_EQ(lineText(rows[i]), c.lines[i].second) << "line " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Deals, CardCounterOrderTest,
    ::testing::Values(
        OrderCase{
            "HeartsAtSeven",
            CardPoint7,
            CardTypeHeart,
            {{CardTypeMain, "BJ BJ SJ SJ 7 7 7 7 7 7 7 7 A A K K Q Q J J 10 10 9 9 8 8 6 6 5 5 4 4 3 3 2 2"},
             {CardTypeSpade, "A K K Q Q J J 10 10 9 9 8 8 6 6 5 5 4 4 3 3 2 2"},
             {CardTypeClub, "A A K K Q Q J J 10 10 9 9 8 8 6 6 5 5 4 4 3 3 2 2"},
             {CardTypeDiamond, "A A K K Q Q J J 10 10 9 9 8 8 6 6 5 5 4 4 3 3 2 2"}}},
        OrderCase{"NoTrumpAtAce",
                  CardPointAce,
                  CardTypeJoker,
                  {{CardTypeMain, "BJ BJ SJ SJ A A A A A A A"},
                   {CardTypeSpade, "K K Q Q J J 10 10 9 9 8 8 7 7 6 6 5 5 4 4 3 3 2 2"},
                   {CardTypeHeart, "K K Q Q J J 10 10 9 9 8 8 7 7 6 6 5 5 4 4 3 3 2 2"},
                   {CardTypeClub, "K K Q Q J J 10 10 9 9 8 8 7 7 6 6 5 5 4 4 3 3 2 2"},
                   {CardTypeDiamond, "K K Q Q J J 10 10 9 9 8 8 7 7 6 6 5 5 4 4 3 3 2 2"}}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(CardCounterTest, TheTrumpSuitsLevelCardComesBeforeTheOtherLevelCards) {
    CardCounter counter;
    counter.setTrump(CardPoint2, CardTypeClub);
    const std::vector<CardCounter::Row> rows = counter.rows({});
    ASSERT_FALSE(rows.empty());
    const std::vector<int>& kinds = rows[0].kinds;
    ASSERT_GE(kinds.size(), 6u);
    EXPECT_EQ(kinds[0], CardCounter::kindOf(card("BJ")));
    EXPECT_EQ(kinds[1], CardCounter::kindOf(card("SJ")));
    EXPECT_EQ(kinds[2], CardCounter::kindOf(card("2C")));
    EXPECT_EQ(kinds[3], CardCounter::kindOf(card("2S")));
    EXPECT_EQ(kinds[4], CardCounter::kindOf(card("2H")));
    EXPECT_EQ(kinds[5], CardCounter::kindOf(card("2D")));
    EXPECT_EQ(kinds[6], CardCounter::kindOf(card("AC")));
}

}  // namespace
