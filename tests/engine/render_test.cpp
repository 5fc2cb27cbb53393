// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

using namespace engine;

// Draws small scenes and compares single pixels with colours worked out by hand. Tests write their
// own images into the scratch asset folder, build sprites from them, render, and sample points
// just inside or outside the expected edges. Sample positions are in design units from the bottom
// left, which match pixels one to one at the default 1280 x 720 window.
class RenderTest : public enginetest::EngineTest {
  protected:
    // The opaque black layer at z -10 lies under everything the tests add, so a pixel nothing else
    // covers reads as black.
    void SetUp() override {
        scene_ = runScene();
        scene_->addChild(ColorLayer::create(Color4B{0, 0, 0, 255}), -10);
    }
    // True when the colour at `p` is within `tolerance` of `expected` in every channel.
    void expectColour(const Vec2& p, Color4B expected, int tolerance = 6) {
        // The point is added to each failure message because one test samples several places.
        Color4B c = app_.pixelAt(p);
        EXPECT_NEAR(c.r, expected.r, tolerance) << p.x << "," << p.y;
        EXPECT_NEAR(c.g, expected.g, tolerance) << p.x << "," << p.y;
        EXPECT_NEAR(c.b, expected.b, tolerance) << p.x << "," << p.y;
    }
    Scene* scene_ = nullptr;
};

TEST_F(RenderTest, RedSpriteIsRedWhereItShouldBeInTheSavedPng) {
    enginetest::writeSolidPng(assets_, "images/red.png", 100, 50, {255, 0, 0, 255});
    Sprite* red = Sprite::create("images/red.png");
    ASSERT_NE(red, nullptr);
    red->setPosition(200, 100);  // covers (150, 75) to (250, 125)
    scene_->addChild(red);
    std::string png = assets_.file("frame.png");
    // Nothing has been rendered since the sprite was added, so savePng has to draw the current
    // scene itself.
    ASSERT_TRUE(app_.savePng(png));

    Image frame = Image::load(png, nullptr);
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 720);
    // Image rows count from the top, so y is flipped: design y 100 is row 619.
    auto at = [&frame](int x, int y) { return frame.getPixel(x, 719 - y); };  // bottom-left origin
    EXPECT_EQ(at(200, 100), (Color4B{255, 0, 0, 255}));
    // One unit inside the lower-left corner (150, 75). The two black samples below lie 2 units
    // outside the left and top edges.
    EXPECT_EQ(at(151, 76), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(148, 100), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(at(200, 127), (Color4B{0, 0, 0, 255}));
}

TEST_F(RenderTest, ScaledTintedAndFadedSprites) {
    // A white source makes the tint or the opacity the resulting colour: 255 * 200 / 255 = 200.
    enginetest::writeSolidPng(assets_, "white.png", 20, 20, {255, 255, 255, 255});
    Sprite* big = Sprite::create("white.png");
    big->setAnchorPoint(Vec2(0, 0));
    big->setPosition(100, 100);
    big->setScale(3, 2);  // (100,100)-(160,140)
    big->setColor(Color3B{200, 200, 200});
    scene_->addChild(big);
    Sprite* faded = Sprite::create("white.png");
    faded->setPosition(400, 400);
    faded->setOpacity(128);
    scene_->addChild(faded);
    app_.render();
    // These two samples lie 2 units inside the top-right corner (160, 140) and 2 units past the
    // right edge, which together pin the scaled size.
    expectColour(Vec2(158, 138), {200, 200, 200, 255});
    expectColour(Vec2(162, 120), {0, 0, 0, 255});
    // White at opacity 128 over black gives 255 * 128 / 255 = 128.
    expectColour(Vec2(400, 400), {128, 128, 128, 255});
}

TEST_F(RenderTest, ChildrenDrawOverTheirParentAndNegativeZUnderIt) {
    enginetest::writeSolidPng(assets_, "red.png", 40, 40, {255, 0, 0, 255});
    enginetest::writeSolidPng(assets_, "blue.png", 40, 40, {0, 0, 255, 255});
    Sprite* parent = Sprite::create("red.png");
    parent->setPosition(300, 300);
    Sprite* over = Sprite::create("blue.png");
    // A child's position counts from its parent's lower-left corner, here (280, 280), not from the
    // parent's centre. The child's centre is therefore at world x 320.
    over->setPosition(40, 20);  // world x 300 to 340, over the parent's right half
    parent->addChild(over);
    Sprite* under = Sprite::create("blue.png");
    under->setPosition(0, 20);  // world x 260 to 300, under the parent's left half
    // The negative z puts this child before its own parent in drawing order.
    parent->addChild(under, -1);
    scene_->addChild(parent);
    app_.render();
    // x 265 is left of the parent's edge at 280, so the lower child shows there. x 290 lies where
    // the two overlap.
    expectColour(Vec2(265, 300), {0, 0, 255, 255});
    expectColour(Vec2(290, 300), {255, 0, 0, 255});  // the parent hides the child below it
    expectColour(Vec2(310, 300), {0, 0, 255, 255});  // the child above hides the parent
}

TEST_F(RenderTest, SpriteSheetRectangleShowsOnlyItsPart) {
    // A sheet of two 10 x 10 cells: green on the left, yellow on the right.
    Image sheet(20, 10);
    // Pixels are packed as alpha, red, green, blue from the high byte down.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x)
            sheet.pixels[static_cast<std::size_t>(y * 20 + x)] = x < 10 ? 0xFF00FF00 : 0xFFFFFF00;
    }
    ASSERT_TRUE(sheet.savePng(assets_.file("sheet.png")));
    Sprite* cell = Sprite::create("sheet.png", Rect(10, 0, 10, 10));
    // The content size comes from the rectangle, not from the 20 x 10 sheet.
    EXPECT_EQ(cell->getContentSize(), Size(10, 10));
    cell->setPosition(500, 500);
    cell->setScale(4);
    scene_->addChild(cell);
    app_.render();
    // At scale 4 the cell covers (480, 480) to (520, 520). If the whole sheet were drawn, its left
    // half would make this sample green, with red 0 instead of 255.
    expectColour(Vec2(482, 482), {255, 255, 0, 255});
    expectColour(Vec2(518, 518), {255, 255, 0, 255});
}

TEST_F(RenderTest, NineSliceKeepsItsCornersAndStretchesTheMiddle) {
    // 30 x 30: a 10-pixel red frame around a white centre.
    Image frame(30, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            bool edge = x < 10 || x >= 20 || y < 10 || y >= 20;
            frame.pixels[static_cast<std::size_t>(y * 30 + x)] = edge ? 0xFFFF0000 : 0xFFFFFFFF;
        }
    }
    ASSERT_TRUE(frame.savePng(assets_.file("head.png")));
    NineSliceSprite* head = NineSliceSprite::create("head.png", Insets{10, 10, 10, 10});
    // The borders keep their 10 units, so the middle grows from 10 to 70 in each direction.
    head->setContentSize(Size(90, 90));
    head->setPosition(200, 200);  // (155,155)-(245,245)
    scene_->addChild(head);
    app_.render();
    expectColour(Vec2(160, 160), {255, 0, 0, 255});
    // This point is in the bottom strip, which stretches sideways but stays 10 high.
    expectColour(Vec2(200, 160), {255, 0, 0, 255});
    // Plain scaling by 3 would make the frame 30 wide and this sample red, so this is the check
    // that tells nine-slice from ordinary stretching.
    expectColour(Vec2(170, 200), {255, 255, 255, 255});  // 15 in: past the 10-unit frame
    expectColour(Vec2(200, 200), {255, 255, 255, 255});
    expectColour(Vec2(240, 240), {255, 0, 0, 255});
}

TEST_F(RenderTest, LabelDrawsItsTextInItsColour) {
    // Solid block characters give long runs of fully covered pixels, which thin letters would not.
    Label* label = Label::createWithSystemFont("■■■", "Arial", 40);
    label->setColor(Color3B{255, 215, 0});
    label->setPosition(640, 360);
    scene_->addChild(label);
    app_.render();
    // Somewhere inside the label there is gold, and nothing else but black and gold shades.
    Rect box = label->getWorldBoundingBox();
    int gold = 0;
    // Walks along the middle line of the label, one unit at a time.
    for (float x = box.getMinX(); x < box.getMaxX(); x += 1) {
        Color4B c = app_.pixelAt(Vec2(x, box.getMidY()));
        // The limits are loose so that slightly blended pixels still count as gold.
        if (c.r > 200 && c.g > 160 && c.b < 40) ++gold;
        // Black and this gold both have blue 0, so any blend of them stays near 0 too.
        EXPECT_LE(c.b, 10);
    }
    EXPECT_GT(gold, 10);
}

TEST_F(RenderTest, MissingImageWarnsOnceAndDrawsNothing) {
    testing::internal::CaptureStderr();
    // A missing file still yields a sprite, with an empty size, so callers get no null pointer.
    Sprite* a = Sprite::create("images/none.png");
    Sprite* b = Sprite::create("images/none.png");
    std::string warnings = testing::internal::GetCapturedStderr();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), Size());
    scene_->addChild(a);
    scene_->addChild(b);
    // Rendering with both sprites in the scene shows that drawing copes without their image.
    app_.render();
    // Equal first and last positions mean the name occurs at most once. They would also be equal
    // if it were absent, which the next check rules out.
    EXPECT_EQ(warnings.find("none.png"), warnings.rfind("none.png"));
    EXPECT_NE(warnings.find("none.png"), std::string::npos);
}

TEST_F(RenderTest, ImagesAreLoadedOncePerPath) {
    enginetest::writeSolidPng(assets_, "card.png", 10, 10, {255, 255, 255, 255});
    Sprite* a = Sprite::create("card.png");
    Sprite* b = Sprite::create("card.png");
    EXPECT_EQ(a->getTexture(), b->getTexture());
    // The exact count depends on the cache being empty when the test starts.
    EXPECT_EQ(TextureCache::getInstance().getCount(), 1u);
}

TEST_F(RenderTest, TallerWindowGivesATallerFrame) {
    // At width 1280 a design unit is one pixel, so the extra 80 rows show up directly in the frame
    // height.
    app_.getDirector()->setFrameSize(1280, 800);
    app_.render();
    EXPECT_EQ(app_.getRenderer().getFrame().height, 800);
    app_.getDirector()->setFrameSize(640, 360);  // half-size window: half the pixels, same design units
    app_.render();
    EXPECT_EQ(app_.getRenderer().getFrame().width, 640);
    EXPECT_EQ(app_.getRenderer().getFrame().height, 360);
}

}  // namespace
