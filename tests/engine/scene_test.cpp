// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

using namespace engine;

// Checks how the director swaps scenes, with and without a fade, and how the window size sets the
// design area. The scene type here counts its instances, entries and exits, so the tests can see
// when an old scene is left and when it is destroyed. Replacement is deferred: the call only
// requests it, and stepping the application carries it out.
struct TrackedScene : Scene {
    static int alive;
    static int entered;
    static int exited;
    TrackedScene() { ++alive; }
    ~TrackedScene() override { --alive; }
    void onEnter() override {
        // The base call comes first, so an entry is counted only once the scene has really been
        // entered.
        Scene::onEnter();
        ++entered;
    }
    void onExit() override {
        Scene::onExit();
        ++exited;
    }
};
int TrackedScene::alive = 0;
int TrackedScene::entered = 0;
int TrackedScene::exited = 0;

class SceneTest : public enginetest::EngineTest {
  protected:
    // The counters are static and outlive each test, so they are set back before the next one.
    void SetUp() override { TrackedScene::alive = TrackedScene::entered = TrackedScene::exited = 0; }
};

TEST_F(SceneTest, FadeReplacementReleasesTheOldSceneAfterTheTransition) {
    Director* director = app_.getDirector();
    auto* first = createAutoreleased<TrackedScene>();
    director->runWithScene(first);
    int oldTicks = 0;
    // An interval of 0 fires on every frame, which makes oldTicks a measure of whether the old
    // scene is still updated.
    first->schedule([&](float) { ++oldTicks; }, "poll", 0);
    // This drains the pool, so from here on the director decides how long the first scene lives.
    app_.step();
    ASSERT_EQ(TrackedScene::alive, 1);

    auto* second = createAutoreleased<TrackedScene>();
    director->replaceScene(FadeTransition::create(1.0f, second));
    app_.advance(0.5f);
    // Both scenes run during the fade; input is off.
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    EXPECT_FALSE(app_.getEventDispatcher()->isEnabled());
    EXPECT_GT(oldTicks, 20);
    EXPECT_EQ(TrackedScene::alive, 2);

    // 0.5 + 0.6 = 1.1 seconds, just past the one-second fade, which leaves time for the final
    // handover.
    app_.advance(0.6f);
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_EQ(TrackedScene::alive, 1);
    EXPECT_EQ(TrackedScene::exited, 1);
    // One entry per scene: the handover at the end of the fade must not enter the second scene
    // again.
    EXPECT_EQ(TrackedScene::entered, 2);
    EXPECT_TRUE(app_.getEventDispatcher()->isEnabled());
}

TEST_F(SceneTest, ReplacingWithoutFadeHappensAtTheNextFrame) {
    Director* director = app_.getDirector();
    auto* first = createAutoreleased<TrackedScene>();
    director->runWithScene(first);
    director->replaceScene(createAutoreleased<TrackedScene>());
    EXPECT_EQ(director->getRunningScene(), first);
    app_.step();
    // The first scene has been destroyed by now, so only its address is compared and it must not
    // be dereferenced.
    EXPECT_NE(director->getRunningScene(), first);
    EXPECT_EQ(TrackedScene::alive, 1);
}

TEST_F(SceneTest, ReplacingDuringAFadeEndsItAndLeavesNoScenesBehind) {
    Director* director = app_.getDirector();
    director->runWithScene(createAutoreleased<TrackedScene>());
    director->replaceScene(FadeTransition::create(1.0f, createAutoreleased<TrackedScene>()));
    // The first fade is under a third done here, so its outgoing and incoming scenes are both
    // alive when the next replacement comes.
    app_.advance(0.3f);
    auto* last = createAutoreleased<TrackedScene>();
    director->replaceScene(FadeTransition::create(1.0f, last));
    app_.advance(1.2f);
    EXPECT_EQ(director->getRunningScene(), last);
    // A count of 1 means that both scenes of the interrupted fade were released, including the one
    // that never became the running scene.
    EXPECT_EQ(TrackedScene::alive, 1);
}

TEST_F(SceneTest, FadeCoversTheScreenAtItsMiddle) {
    Director* director = app_.getDirector();
    Scene* first = Scene::create();
    first->addChild(ColorLayer::create(Color4B{255, 255, 255, 255}));
    director->runWithScene(first);
    Scene* second = Scene::create();
    second->addChild(ColorLayer::create(Color4B{0, 0, 255, 255}));
    director->replaceScene(FadeTransition::create(1.0f, second));
    struct Sample {
        float at;
        Color4B colour;
    };
    // A step of zero length starts the fade without using up any of it, so the sample times below
    // count from 0.
    app_.step(0);  // the fade starts
    float time = 0;
    // The first half fades the old scene to black and the second half brings in the new one. At
    // 0.25 white is half covered, giving 128; at 0.75 half of the blue shows.
    for (Sample s : {Sample{0.25f, {128, 128, 128, 255}}, Sample{0.5f, {0, 0, 0, 255}},
                     Sample{0.75f, {0, 0, 128, 255}}}) {
        // advance takes a duration, not a point in time, so only the difference from the previous
        // sample is passed.
        app_.advance(s.at - time);
        time = s.at;
        app_.render();
        Color4B c = app_.pixelAt(Vec2(640, 360));
        EXPECT_NEAR(c.r, s.colour.r, 3) << s.at;
        EXPECT_NEAR(c.b, s.colour.b, 3) << s.at;
    }
}

TEST_F(SceneTest, DesignWidthIsFixedAndTheHeightFollowsTheWindow) {
    Director* director = app_.getDirector();
    struct Case {
        float w, h, expectedHeight;
    };
    // The height is 1280 * h / w. For 2400 x 1080 that is 1280 * 1080 / 2400 = 576.
    for (Case c :
         {Case{1280, 720, 720}, Case{1920, 1080, 720}, Case{1280, 800, 800}, Case{2400, 1080, 576}}) {
        director->setFrameSize(c.w, c.h);
        EXPECT_FLOAT_EQ(director->getWinSize().width, 1280);
        EXPECT_FLOAT_EQ(director->getWinSize().height, c.expectedHeight);
    }
    director->setFrameSize(640, 360);
    // One window pixel is 2 design units here, so x is 320 * 2 = 640. y is flipped: 720 - 90 * 2 =
    // 540.
    Vec2 p = director->frameToDesign(Vec2(320, 90));  // a window pixel, from the top-left
    EXPECT_FLOAT_EQ(p.x, 640);
    EXPECT_FLOAT_EQ(p.y, 540);
}

TEST_F(SceneTest, LayersAndScenesCoverTheScreenFromTheBottomLeft) {
    // The size is set before the layer is created, so the layer is built for the taller window.
    app_.getDirector()->setFrameSize(1280, 800);
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1280, 800));
    // An ordinary node is centred on its position, so this also shows that a layer at the origin
    // is not shifted by half its size.
    EXPECT_EQ(layer->getWorldBoundingBox(), Rect(0, 0, 1280, 800));
}

}  // namespace
