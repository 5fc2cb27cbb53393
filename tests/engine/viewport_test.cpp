// SPDX-License-Identifier: MIT
// A frame that changes shape: the scene on screen keeps its design size between bars, touches at
// frame pixels land where that scene's nodes are, and the next scene takes the new shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixture.h"

namespace {

using namespace engine;

constexpr Color4B kGreen{0, 160, 0, 255};
constexpr Color4B kRed{200, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

bool sameColour(Color4B a, Color4B b, int tolerance = 4) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

class ViewportTest : public enginetest::EngineTest {
  protected:
    // A scene of one colour that reaches far beyond its design size on every side (drawing must stop
    // at the bars), with a white square at its bottom-left corner (to tell up from down), recording
    // where touches end.
    Scene* makeScene(Color4B colour) {
        Scene* scene = Scene::create();
        ColorLayer* wide = ColorLayer::create(colour, 4000, 4000);
        wide->setPosition(-1000, -1000);
        scene->addChild(wide, -1);
        scene->addChild(ColorLayer::create(kWhite, 100, 100));
        // Images half outside the left and the top edge.
        std::string edgeFile = "edge" + std::to_string(colour.r) + ".png";  // images are cached by name
        enginetest::writeSolidPng(assets_, edgeFile, 200, 200, colour);
        Size win = scene->getContentSize();
        for (Vec2 at : {Vec2(0, win.height / 2), Vec2(win.width / 2, win.height)}) {
            Sprite* edge = Sprite::create(edgeFile);
            edge->setPosition(at);
            scene->addChild(edge);
        }
        TouchListener* listener = TouchListener::create();
        listener->onTouchBegan = [](Touch*, Event*) { return true; };
        listener->onTouchEnded = [this](Touch* touch, Event*) { touchedAt_ = touch->getLocation(); };
        app_.getEventDispatcher()->addTouchListener(listener, scene);
        return scene;
    }

    Vec2 touchedAt_{-1e6f, -1e6f};
};

TEST_F(ViewportTest, TheRunningSceneKeepsItsDesignSizeBetweenBars) {
    app_.getDirector()->runWithScene(makeScene(kGreen));
    struct Case {
        int w, h;
        float scale;
        int left, top;
    };
    for (Case c :
         {Case{1280, 720, 1, 0, 0}, Case{640, 360, 0.5f, 0, 0}, Case{1920, 1080, 1.5f, 0, 0},
          Case{1280, 1024, 1, 0, 152}, Case{2560, 720, 1, 640, 0}, Case{1000, 1000, 0.78125f, 0, 218}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        app_.resizeFrame(c.w, c.h);
        app_.step();
        EXPECT_EQ(app_.getDirector()->getWinSize(), Size(1280, 720));
        Viewport v = app_.getDirector()->getViewport();
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_EQ(v.left, c.left);
        EXPECT_EQ(v.top, c.top);
        EXPECT_EQ(v.hasBars(), c.left > 0 || c.top > 0);

        app_.render();
        const Image& frame = app_.getRenderer().getFrame();
        ASSERT_EQ(frame.width, c.w);
        ASSERT_EQ(frame.height, c.h);
        EXPECT_TRUE(sameColour(app_.framePixelAt(c.w / 2, c.h / 2), kGreen));
        // The white square sits at the area's bottom-left corner, the bars stay black.
        Vec2 square = v.designToFrame(Vec2(50, 50));
        EXPECT_TRUE(
            sameColour(app_.framePixelAt(static_cast<int>(square.x), static_cast<int>(square.y)), kWhite));
        if (c.top > 0) {
            EXPECT_TRUE(sameColour(app_.framePixelAt(c.w / 2, c.top / 2), kBlack));
            EXPECT_TRUE(sameColour(app_.framePixelAt(c.w / 2, c.h - 1 - c.top / 2), kBlack));
            EXPECT_TRUE(sameColour(app_.framePixelAt(c.w / 2, c.top - 3), kBlack));
            EXPECT_TRUE(sameColour(app_.framePixelAt(c.w / 2, c.top + 1), kGreen));
        }
        if (c.left > 0) {
            EXPECT_TRUE(sameColour(app_.framePixelAt(c.left / 2, c.h / 2), kBlack));
            EXPECT_TRUE(sameColour(app_.framePixelAt(c.w - 1 - c.left / 2, c.h / 2), kBlack));
            EXPECT_TRUE(sameColour(app_.framePixelAt(c.left - 3, c.h / 2), kBlack));
            EXPECT_TRUE(sameColour(app_.framePixelAt(c.left + 1, c.h / 2), kGreen));
        }

        // The mouse goes through the same mapping as the picture.
        Vec2 pixel = v.designToFrame(Vec2(1000, 600));
        app_.tapAtFramePixel(pixel);
        EXPECT_NEAR(touchedAt_.x, 1000, 0.01);
        EXPECT_NEAR(touchedAt_.y, 600, 0.01);
        if (c.top > 0) {
            app_.tapAtFramePixel(Vec2(static_cast<float>(c.w) / 2, 1));
            EXPECT_GT(touchedAt_.y, 720);  // above the scene
        }
        if (c.left > 0) {
            app_.tapAtFramePixel(Vec2(1, static_cast<float>(c.h) / 2));
            EXPECT_LT(touchedAt_.x, 0);  // left of it
        }
    }
}

TEST_F(ViewportTest, TheNextSceneTakesTheNewShapeWithinTheHeightRange) {
    Director* director = app_.getDirector();
    director->runWithScene(makeScene(kGreen));
    struct Case {
        int w, h;
        float designHeight;
        bool bars;
    };
    for (Case c : {Case{1280, 800, 800, false}, Case{1000, 1000, 960, true}, Case{3000, 1000, 576, true},
                   Case{1024, 768, 960, false}, Case{1280, 720, 720, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        app_.resizeFrame(c.w, c.h);
        app_.step();
        Scene* next = makeScene(kRed);
        Layer* layer = Layer::create();  // made with the new scene, for it
        EXPECT_EQ(next->getContentSize(), Size(1280, c.designHeight));
        EXPECT_EQ(layer->getContentSize(), Size(1280, c.designHeight));
        director->replaceScene(next);
        app_.step();
        EXPECT_EQ(director->getWinSize(), Size(1280, c.designHeight));
        Viewport v = director->getViewport();
        EXPECT_EQ(v.hasBars(), c.bars);
        app_.render();
        EXPECT_TRUE(sameColour(app_.pixelAt(Vec2(640, c.designHeight - 1)), kRed));  // the top row is there
    }
}

TEST_F(ViewportTest, WhatTheSceneOnScreenMakesAfterAResizeFitsIt) {
    Director* director = app_.getDirector();
    director->runWithScene(makeScene(kGreen));
    app_.resizeFrame(1000, 1000);
    app_.step();
    // A dialog opened in the running scene is laid out for that scene, not for the new shape.
    EXPECT_EQ(Layer::create()->getContentSize(), Size(1280, 720));
    // A scene made and dropped takes the new shape only until the frame ends.
    EXPECT_EQ(Scene::create()->getContentSize(), Size(1280, 960));
    app_.step();
    EXPECT_EQ(director->getWinSize(), Size(1280, 720));
}

// A scene made in one frame and put on screen in a later one enters with its own size.
TEST_F(ViewportTest, ASceneEntersWithItsOwnSize) {
    struct Entering : Scene {
        Size seen;
        void onEnter() override {
            Scene::onEnter();
            seen = Director::getInstance()->getWinSize();
        }
    };
    Director* director = app_.getDirector();
    director->runWithScene(makeScene(kGreen));
    app_.resizeFrame(1000, 1000);
    for (bool fade : {false, true}) {
        auto* next = createAutoreleased<Entering>();
        RefPtr<Entering> keep(next);  // past the frame's autorelease
        app_.step();                  // the screen is the running scene's again
        ASSERT_EQ(director->getWinSize(), Size(1280, 720));
        director->replaceScene(fade ? static_cast<Scene*>(FadeTransition::create(0.2f, next)) : next);
        app_.step();
        EXPECT_EQ(next->seen, Size(1280, 960)) << fade;
        app_.advance(0.5f);
        app_.resizeFrame(1280, 720);  // the next one is 720 high again
        director->replaceScene(makeScene(kGreen));
        app_.step();
        app_.resizeFrame(1000, 1000);
    }
}

TEST_F(ViewportTest, AFadeShowsEachSceneAtItsOwnSize) {
    Director* director = app_.getDirector();
    director->runWithScene(makeScene(kGreen));
    app_.resizeFrame(1000, 1000);
    app_.step();
    director->replaceScene(FadeTransition::create(1.0f, makeScene(kRed)));
    app_.step(0);
    // The old scene (720 high: bars of 218 pixels) in the first half, the new one (960 high: bars of
    // 125) in the second; the fade's colour never reaches the bars.
    app_.advance(0.25f);
    app_.render();
    EXPECT_EQ(director->getViewport().top, 218);
    EXPECT_TRUE(sameColour(app_.framePixelAt(500, 150), kBlack));
    EXPECT_GT(app_.framePixelAt(500, 500).g, 40);
    app_.advance(0.5f);
    app_.render();
    EXPECT_EQ(director->getViewport().top, 125);
    EXPECT_TRUE(sameColour(app_.framePixelAt(500, 100), kBlack));
    EXPECT_GT(app_.framePixelAt(500, 150).r, 40);
    EXPECT_EQ(app_.framePixelAt(500, 150).g, 0);
    app_.advance(0.5f);
    EXPECT_EQ(director->getWinSize(), Size(1280, 960));
}

TEST_F(ViewportTest, TheHeightRangeCanBeSet) {
    Director* director = app_.getDirector();
    director->setDesignHeightRange(720, 720);
    app_.resizeFrame(1000, 1000);
    EXPECT_EQ(director->getDesignSizeForFrame(), Size(1280, 720));
    director->setDesignHeightRange(600, 500);  // refused: less than the least
    EXPECT_EQ(director->getDesignSizeForFrame(), Size(1280, 720));
    director->setDesignHeightRange(400, 2000);
    EXPECT_EQ(director->getWinSize(), Size(1280, 1280));  // no scene yet: the size follows at once
}

}  // namespace
