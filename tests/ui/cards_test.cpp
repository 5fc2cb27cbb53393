// SPDX-License-Identifier: MIT
// Card images, card groups and the hand's row geometry.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "ui/cards/CardPosManager.h"
#include "ui/cards/CardSprite.h"

namespace {

using tabletest::TableTest;

// The card as the text card() parses, and the part of the sheet expected for it, in pixels as x,
// y, width and height.
struct FaceCase {
    const char* card;
    engine::Rect rect;
};

class CardFaceTest : public ::testing::TestWithParam<FaceCase> {};

// The place is column times 103 across and suit row times 136 down, both counted from zero: 10H is
// column 9 in row 2, so its corner is (927, 272). The face is worked out from the card alone, so
// no table or sprite is opened here.
TEST_P(CardFaceTest, FaceComesFromItsPlaceInTheSheet) {
    const FaceCase& c = GetParam();
    EXPECT_EQ(CardSprite::faceRect(*card(c.card)), c.rect) << c.card;
}

// One row per suit from diamonds down, columns ace, 2 .. king, the jokers in a fourteenth column.
INSTANTIATE_TEST_SUITE_P(
    Sheet, CardFaceTest,
    ::testing::Values(FaceCase{"BJ", {1339, 0, 103, 136}}, FaceCase{"SJ", {1339, 136, 103, 136}},
                      FaceCase{"AD", {0, 0, 103, 136}}, FaceCase{"2D", {103, 0, 103, 136}},
                      FaceCase{"KD", {1236, 0, 103, 136}}, FaceCase{"AC", {0, 136, 103, 136}},
                      FaceCase{"10H", {927, 272, 103, 136}}, FaceCase{"7S", {618, 408, 103, 136}},
                      FaceCase{"KS", {1236, 408, 103, 136}}));

class CardSpriteTest : public TableTest {};

// With the bottom left corner as anchor, a sprite's position is its left edge, which is how the
// row geometry gives its positions.
TEST_F(CardSpriteTest, ACardIsDrawnLargerFromItsBottomLeftCorner) {
    CardSprite* s = CardSprite::create(card("QH"));
    ASSERT_NE(s, nullptr);
    // This compares card objects, not faces, so card() has to return the same object each time it
    // is asked for QH.
    EXPECT_EQ(s->getCard(), card("QH"));
    EXPECT_EQ(s->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(s->getScale(), 1.32f);
    EXPECT_EQ(s->getFile(), "cards/card.png");
    EXPECT_EQ(s->getTextureRect(), engine::Rect(1133, 272, 103, 136));
    // Without a card there is no sprite at all, so a caller has to be ready for null.
    EXPECT_EQ(CardSprite::create(nullptr), nullptr);
}

// Setting the flag a second time must not stack another marker: the count stays at one child,
// which also makes the index below valid.
TEST_F(CardSpriteTest, TrumpMarkerIsAddedOnceNearTheCorner) {
    CardSprite* s = CardSprite::create(card("2S"));
    s->setMainCardFlag();
    s->setMainCardFlag();
    ASSERT_EQ(s->getChildrenCount(), 1u);
    auto* marker = dynamic_cast<engine::Sprite*>(s->getChildren()[0]);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getFile(), "images/main.png");
    EXPECT_EQ(marker->getPosition(), engine::Vec2(15, 15));
    EXPECT_FLOAT_EQ(marker->getScale(), 0.25f);
}

// Raising only records a state on the sprite; the position stays where the caller put it, and the
// hit test reads the state to shift the touch area. The tint is a toggle, so a second call
// restores white.
TEST_F(CardSpriteTest, RaisingNeverMovesTheImageAndMarksTint) {
    CardSprite* s = CardSprite::create(card("5C"));
    s->setPosition(100, 0);
    s->setBringOut(true);
    EXPECT_TRUE(s->getBringOut());
    EXPECT_EQ(s->getPosition(), engine::Vec2(100, 0));
    s->toggleTouchMark();
    EXPECT_TRUE(s->getTouchMark());
    EXPECT_EQ(s->getColor(), (engine::Color3B{200, 200, 200}));
    s->toggleTouchMark();
    EXPECT_FALSE(s->getTouchMark());
    EXPECT_EQ(s->getColor(), engine::Color3B::WHITE);
}

// The step is a third of the 136 card width, so three cards stand at 0, 45.33 and 90.67 and the
// group is 90.67 + 136 = 226.67 wide before its own scale. The second argument of create picks the
// scale, 0.6 for true and 0.8 for false.
TEST_F(CardSpriteTest, GroupLaysItsCardsAThirdApartAndHoldsOneReferenceForTheCaller) {
    CardList cards = parseCards("AS AS KS");
    CardsSprite* group = CardsSprite::create(cards, true);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getCardSprites().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        CardSprite* s = group->getCardSprites()[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(s->getPositionX(), 45.333332f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(s->getPositionY(), 0);
        EXPECT_FALSE(s->hasMainCardFlag());
        // The sprites keep the order of the list, so each of the two aces is matched to its own
        // card object.
        EXPECT_EQ(s->getCard(), *std::next(cards.begin(), i));
    }
    EXPECT_FLOAT_EQ(group->getContentSize().width, 2 * 45.333332f + 136);
    EXPECT_FLOAT_EQ(group->getContentSize().height, 176);
    EXPECT_FLOAT_EQ(group->getScale(), 0.6f);
    EXPECT_EQ(group->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    CardsSprite* large = CardsSprite::create(cards, false);
    EXPECT_FLOAT_EQ(large->getScale(), 0.8f);
    large->release();

    // The frame's end drops the autoreleased reference; the caller's keeps the group.
    engine::RefPtr<CardsSprite> watch(group);
    // Once the caller's reference is released and the step has dropped the autoreleased one, only
    // the watch still holds the group; a count of 2 would mean a leaked reference.
    group->release();
    app_->step();
    EXPECT_EQ(watch->getReferenceCount(), 1u);
}

// One flag sprite serves all groups, so giving it to b has to detach it from a, whose one
// remaining child is its card.
TEST_F(CardSpriteTest, WinnerFlagMovesBetweenGroupsAndOutlivesThem) {
    engine::RefPtr<engine::Sprite> flag(engine::Sprite::create("images/big.png"));
    CardList one = parseCards("AS");
    CardsSprite* a = CardsSprite::create(one, true);
    CardsSprite* b = CardsSprite::create(one, true);
    a->setMaxFlag(flag.get());
    EXPECT_EQ(flag->getParent(), a);
    EXPECT_EQ(flag->getPosition(), engine::Vec2(25, 25));
    b->setMaxFlag(flag.get());
    EXPECT_EQ(flag->getParent(), b);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    b->removeMaxFlag(flag.get());
    EXPECT_EQ(flag->getParent(), nullptr);
    a->release();
    b->release();
    app_->step();
    // The one reference left is this test's own: neither group may keep a hold on the flag after
    // it is removed.
    EXPECT_EQ(flag->getReferenceCount(), 1u);
}

// ---- the row ----

struct RowCase {
    // The number of cards, with the step and left edge expected on a 1280 strip without inset.
    int n;
    float interval;
    float start;
};

class CardRowTest : public ::testing::TestWithParam<RowCase> {};

// Below the cap the row starts at (1144 - 50 * (n - 1)) / 2: for 23 cards that is 22, and the row
// ends at 22 + 1100 + 136 = 1258, leaving 22 on the right too. At 24 cards the step first drops
// under 50, to about 49.74, and the start reaches 0.
TEST_P(CardRowTest, RowIsCentredInTheStripAndAtMostFiftyApart) {
    const RowCase& c = GetParam();
    const CardPosManager::Strip strip{1280, 0};
    EXPECT_NEAR(CardPosManager::getCardInterval(c.n, strip), c.interval, 1e-3) << c.n << " cards";
    EXPECT_NEAR(CardPosManager::getCardStartPos(c.n, strip), c.start, 1e-3) << c.n << " cards";
    EXPECT_NEAR(CardPosManager::getCardEndPos(c.n, strip), c.start + c.interval * (c.n - 1) + 136, 1e-3);
}

// A = 1280 - 136 = 1144: 25 cards 1144 / 24 apart fill the strip, 33 (burying) 35.75 apart; 23 or fewer
// use the cap of 50; one card is centred.
INSTANTIATE_TEST_SUITE_P(Sizes, CardRowTest,
                         ::testing::Values(RowCase{1, 50, 572}, RowCase{2, 50, 547}, RowCase{23, 50, 22},
                                           RowCase{24, 1144.0f / 23, 0}, RowCase{25, 1144.0f / 24, 0},
                                           RowCase{33, 35.75f, 0}));

// The inset comes off the left only: 25 cards stand 1104 / 24 = 46 apart from 40, and the last one
// ends at 40 + 1104 + 136 = 1280, still the strip's right edge.
TEST(CardRowStripTest, SafeAreaInsetShiftsAndNarrowsTheStrip) {
    const CardPosManager::Strip strip{1280, 40};
    EXPECT_NEAR(CardPosManager::getCardInterval(25, strip), 1104.0f / 24, 1e-3);
    EXPECT_NEAR(CardPosManager::getCardStartPos(25, strip), 40, 1e-3);
    // One card: its left edge at SL + (V - SL - 136) / 2.
    EXPECT_NEAR(CardPosManager::getCardStartPos(1, strip), 40 + (1280 - 40 - 136) / 2.0f, 1e-3);
}

class HitTest : public TableTest {
  protected:
    // The sprites get neither a position nor a parent: a hit is found from the order of the list
    // and the row geometry, so the list must run from left to right.
    std::list<CardSprite*> hand(const std::string& text) {
        std::list<CardSprite*> out;
        for (Card* c : parseCards(text)) out.push_back(CardSprite::create(c));
        return out;
    }
    const CardPosManager::Strip strip_{1280, 0};
};

TEST_F(HitTest, IdenticalCardsSideBySideTheOneOnTopIsHit) {
    // Three cards 50 apart, the row starting at (1144 - 100) / 2.
    std::list<CardSprite*> cards = hand("AS AS KS");
    const float start = CardPosManager::getCardStartPos(3, strip_);
    ASSERT_FLOAT_EQ(start, 522);
    auto first = cards.begin();
    auto second = std::next(first);
    // Where the two aces overlap, the second (drawn on top) wins; left of it only the first is there.
    EXPECT_EQ(CardPosManager::getCardByPosition({start + 60, 50}, 0, cards, strip_), *second);
    // The first ace covers 522 to 658 and the second starts at 572, so x 582 lies on both and x
    // 532 on the first alone. The king starts at 622 and is under neither point.
    EXPECT_EQ(CardPosManager::getCardByPosition({start + 10, 50}, 0, cards, strip_), *first);
    // The aces are two card objects with the same face, so picking the wrong one would be a real
    // error.
    EXPECT_NE((*first)->getCard(), (*second)->getCard());
}

// The touch area moves up as a whole when the card is raised: y 5 drops out below it and y 190,
// above the card at rest, comes in.
TEST_F(HitTest, RaisedCardTakesTouchesTwentyHigherAndNothingOutsideTheRow) {
    std::list<CardSprite*> cards = hand("AS");
    CardSprite* only = cards.front();
    const float start = CardPosManager::getCardStartPos(1, strip_);
    EXPECT_EQ(CardPosManager::getCardByPosition({start + 1, 5}, 0, cards, strip_), only);
    EXPECT_EQ(CardPosManager::getCardByPosition({start + 1, 190}, 0, cards, strip_), nullptr);
    only->setBringOut(true);
    EXPECT_EQ(CardPosManager::getCardByPosition({start + 1, 5}, 0, cards, strip_), nullptr);
    EXPECT_EQ(CardPosManager::getCardByPosition({start + 1, 190}, 0, cards, strip_), only);
    // At y 50 the card is hit whether raised or not, so these misses come from x alone: 571 is
    // just left of the card and 709 just past its right edge at 708.
    EXPECT_EQ(CardPosManager::getCardByPosition({start - 1, 50}, 0, cards, strip_), nullptr);
    EXPECT_EQ(CardPosManager::getCardByPosition({start + 137, 50}, 0, cards, strip_), nullptr);
    // An empty hand gives null.
    EXPECT_EQ(CardPosManager::getCardByPosition({start + 1, 50}, 0, {}, strip_), nullptr);
}

}  // namespace
