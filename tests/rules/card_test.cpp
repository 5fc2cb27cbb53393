#include <gtest/gtest.h>

#include "common/CardFixture.h"

TEST(CardArray, BuiltOnceInDeckOrder) {
    Card* cards = GameManager::initcardlist();
    EXPECT_EQ(cards, GameManager::initcardlist());
    EXPECT_EQ(cards[0].point, CardPointBigJoker);
    EXPECT_EQ(cards[3].point, CardPointSmallJoker);
    EXPECT_EQ(cards[4].suit, CardTypeDiamond);
    EXPECT_EQ(cards[4].point, CardPoint2);
    EXPECT_EQ(cards[55].suit, CardTypeSpade);
    EXPECT_EQ(cards[55].point, CardPointAce);
    EXPECT_TRUE(cards[4].isSameAs(cards[56]));
    EXPECT_EQ(card("AS", 1), &cards[107]);
}
