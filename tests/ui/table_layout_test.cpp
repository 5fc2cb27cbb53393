// SPDX-License-Identifier: MIT
// The table's furniture and seat positions on screens of three heights: the top row follows the top
// edge, the side seats the middle, the hand and the buttons keep their distance from the bottom.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "ui/cards/CardSprite.h"
#include "ui/widgets/BaseInfoSprite.h"
#include "ui/widgets/HeadSprite.h"

namespace {

using tabletest::ScreenSize;
using tabletest::TableTest;

// Checks where the table's nodes stand when the same table is opened on several screen sizes.
// SetUp opens the app at the size given by the test parameter, opens the table and derives H, the
// screen height in units where the width is 1280. The tests then compare positions with formulas
// in W and H, so an offset from H follows the top edge, H / 2 the middle, and a plain number the
// bottom. They all read layer_, and the assertion in SetUp keeps a test body from running without
// it.
class TableLayoutTest : public TableTest, public ::testing::WithParamInterface<ScreenSize> {
  protected:
    void SetUp() override {
        openApp(GetParam());
        layer_ = openHeldTable();
        ASSERT_NE(layer_, nullptr);
        // Scales the height to a 1280-wide layout, in float so that nothing is truncated. A 1280 x
        // 576 screen gives 576 * 1280 / 1280 = 576.
        H = static_cast<float>(GetParam().height) * 1280.0f / static_cast<float>(GetParam().width);
    }
    engine::Node* named(const std::string& name) { return engine::findNodeByName(layer_, name); }
    void expectAt(const std::string& name, engine::Vec2 where) {
        engine::Node* node = named(name);
        // This assertion ends only the helper, so the calling test goes on to its next piece of
        // furniture.
        ASSERT_NE(node, nullptr) << name;
        EXPECT_FLOAT_EQ(node->getPositionX(), where.x) << name;
        EXPECT_FLOAT_EQ(node->getPositionY(), where.y) << name;
        // A position is relative to the parent, so the numbers above are table coordinates only
        // for a direct child of the layer.
        EXPECT_EQ(node->getParent(), layer_) << name;
    }

    GameLayer* layer_ = nullptr;
    float H = 720;
    const float W = 1280;
};

TEST_P(TableLayoutTest, FurnitureStandsWhereTheTableSays) {
    EXPECT_EQ(layer_->getWinSize(), engine::Size(W, H));

    // The background fills the screen's height.
    expectAt("background", {W / 2, H / 2});
    // Only the height is stretched: H 576 gives 0.8 and H 800 about 1.11, while the width keeps
    // its scale of 1.
    EXPECT_FLOAT_EQ(named("background")->getScaleY(), H / 720);
    EXPECT_FLOAT_EQ(named("background")->getScaleX(), 1);
    EXPECT_EQ(layer_->getChildren().front(), named("background"));

    // Top: the partner's seat, the info bar, quit and settings.
    expectAt("seatHead2", {W / 2 - 250, H - 125});
    expectAt("seatName2", {W / 2 - 278, H - 223});
    expectAt("infoBar", {W / 2, H - 35});
    expectAt("toolMenu", {1170, H - 30});
    // Sides: the middle of the screen.
    expectAt("seatHead3", {55, H / 2 + 50});
    expectAt("seatName3", {25, H / 2 - 50});
    expectAt("seatHead1", {W - 55, H / 2 + 50});
    expectAt("seatName1", {W - 80, H / 2 - 50});
    // Bottom: the human's seat and the play buttons keep their distance from the bottom edge.
    expectAt("seatHead0", {55, 221});
    expectAt("seatName0", {30, 121});
    // The height is 225 on every screen; 29 is half of the 58-high button image checked in the
    // next test.
    expectAt("playMenu", {W / 2, 196 + 29});
}

TEST_P(TableLayoutTest, ButtonsAreSideBySideAndThePlayButtonsStartHidden) {
    engine::Menu* play = layer_->getPlayMenu();
    ASSERT_NE(play, nullptr);
    // The menu and its buttons exist from the start and are hidden by opacity alone, so the
    // pointers below can be read at once.
    EXPECT_EQ(play->getOpacity(), 0);
    EXPECT_EQ(play->getLocalZOrder(), 1);
    ASSERT_EQ(play->getChildrenCount(), 2u);
    // Reset on the left, play on the right, 70 apart: each 123 wide.
    EXPECT_EQ(play->getChildren()[0], layer_->getResetItem());
    // The centres lie (123 + 70) / 2 = 96.5 to either side of the menu's middle, which leaves the
    // inner edges at -35 and 35.
    EXPECT_FLOAT_EQ(layer_->getResetItem()->getPositionX(), -(123 + 70) / 2.0f);
    EXPECT_FLOAT_EQ(layer_->getPlayItem()->getPositionX(), (123 + 70) / 2.0f);
    auto* playItem = dynamic_cast<engine::SpriteMenuItem*>(layer_->getPlayItem());
    ASSERT_NE(playItem, nullptr);
    // The three button states are cut from one strip, each 123 further right: 0, 123, 246.
    EXPECT_EQ(playItem->getNormalImage()->getTextureRect(), engine::Rect(0, 0, 123, 58));
    EXPECT_EQ(playItem->getSelectedImage()->getTextureRect(), engine::Rect(123, 0, 123, 58));
    EXPECT_EQ(playItem->getDisabledImage()->getTextureRect(), engine::Rect(246, 0, 123, 58));
    EXPECT_EQ(playItem->getNormalImage()->getFile(), "images/rule_aux_out_card.png");

    // Quit then settings, each at 1.5 (34 wide: 51), 50 apart.
    engine::Menu* tools = layer_->getToolMenu();
    ASSERT_EQ(tools->getChildrenCount(), 2u);
    EXPECT_EQ(tools->getLocalZOrder(), 1);
    EXPECT_EQ(tools->getChildren()[0]->getName(), "quitItem");
    EXPECT_FLOAT_EQ(tools->getChildren()[0]->getScale(), 1.5f);
    // The centres are (51 + 50) / 2 = 50.5 from the menu's middle, using the scaled width of 34 *
    // 1.5 = 51.
    EXPECT_FLOAT_EQ(tools->getChildren()[0]->getPositionX(), -(51 + 50) / 2.0f);
    EXPECT_FLOAT_EQ(tools->getChildren()[1]->getPositionX(), (51 + 50) / 2.0f);
}

TEST_P(TableLayoutTest, SeatsAreFramedAndTheWinnerFlagWaitsOffTheTable) {
    for (int seat = 0; seat < 4; ++seat) {
        ASSERT_NE(layer_->getSeatHead(seat), nullptr);
        EXPECT_EQ(layer_->getSeatHead(seat)->getContentSize(), engine::Size(90, 90));
    }
    engine::Sprite* flag = layer_->getTrickWinnerFlag();
    ASSERT_NE(flag, nullptr);
    // Having no parent is what "off the table" means here: the flag is already made and scaled but
    // belongs to no node.
    EXPECT_EQ(flag->getParent(), nullptr);
    EXPECT_EQ(flag->getFile(), "images/big.png");
    EXPECT_FLOAT_EQ(flag->getScale(), 0.2f);
}

TEST_P(TableLayoutTest, PlayedAndCalledCardsSitAtTheirSeats) {
    const float cw = CardsSprite::contentWidth(3);
    EXPECT_EQ(layer_->playedCardsPosition(0, cw), engine::Vec2(W / 2, 261));
    // Seats 1 and 3 mirror each other, so their x values add up to W whatever the width of the
    // cards.
    EXPECT_EQ(layer_->playedCardsPosition(1, cw), engine::Vec2(W - 200 - cw / 4, H / 2 + 50));
    EXPECT_EQ(layer_->playedCardsPosition(2, cw), engine::Vec2(W / 2, H - 125));
    EXPECT_EQ(layer_->playedCardsPosition(3, cw), engine::Vec2(200 + cw / 4, H / 2 + 50));
    // Only the human's called cards leave the place of the played ones: they take seat 3's x, at a
    // fixed height of 251.
    EXPECT_EQ(layer_->calledCardsPosition(0, cw), engine::Vec2(200 + cw / 4, 251));
    for (int seat = 1; seat < 4; ++seat) {
        EXPECT_EQ(layer_->calledCardsPosition(seat, cw), layer_->playedCardsPosition(seat, cw));
    }
}

TEST_P(TableLayoutTest, HandRunsAlongTheBottomEdge) {
    dealToHand(parseCards("AS KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S AH KH QH JH 10H 9H 8H 7H 6H 5H 4H 3H AD"));
    ASSERT_EQ(layer_->getHandSprites().size(), 25u);
    float x = 0;
    for (CardSprite* s : layer_->getHandSprites()) {
        EXPECT_NEAR(s->getPositionX(), x, 1e-3);
        EXPECT_FLOAT_EQ(s->getPositionY(), 0);
        // 25 cards have 24 gaps, and the last card needs its full 136, so the step is (1280 - 136)
        // / 24, about 47.67. The sum gathers rounding errors, hence the tolerance above.
        x += 1144.0f / 24;
    }
    EXPECT_NEAR(layer_->getHandSprites().back()->getPositionX() + 136, W, 1e-3);
}

// 16:9, a taller 16:10 and a 20:9 phone.
INSTANTIATE_TEST_SUITE_P(Screens, TableLayoutTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1280, 800},
                                           ScreenSize{1280, 576}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             // The height serves as the test's suffix, such as H576, so each
                             // screen in the list needs a height of its own.
                             return "H" + std::to_string(info.param.height);
                         });

}  // namespace
