// SPDX-License-Identifier: MIT
// Drawing only what changed: which frames a resting scene draws and skips, and how long the loop may
// sleep before something falls due.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <string>

#include "EngineFixture.h"

namespace {

using namespace engine;

// The idle timeout when nothing is due. Infinity compares equal to itself, so EXPECT_EQ works on
// it.
constexpr double kForever = std::numeric_limits<double>::infinity();

// Starts each test from a scene that has already come to rest, so frames drawn afterwards come
// from what the test does. The tests change a node or a schedule, step the app, and compare the
// Director's counts of drawn and skipped frames and its idle timeout.
class IdleTest : public ::testing::Test {
  public:  // the table of changes reaches into the fixture
    IdleTest() : app_(config()) {}
    // Static, so the constructor can call it to build app_ before any member exists.
    // drawOnlyWhenChanged is the switch under test; IdleDefaultTest at the end leaves it alone.
    static HeadlessConfig config() {
        HeadlessConfig c;
        c.renderEveryFrame = true;
        c.drawOnlyWhenChanged = true;
        return c;
    }
    void SetUp() override {
        scene_ = Scene::create();
        box_ = ColorLayer::create(Color4B{0, 0, 200, 255}, 100, 100);
        scene_->addChild(box_);
        label_ = Label::createWithSystemFont("1", "Arial", 30);
        scene_->addChild(label_);
        sprite_ = Sprite::create();
        scene_->addChild(sprite_);
        app_.getDirector()->runWithScene(scene_);
        // The new scene itself has to be drawn, so the first frames are used up here and not
        // counted by a test.
        app_.step();
        rest();
    }
    Director* director() { return app_.getDirector(); }
    // Steps until nothing is left to draw.
    void rest() {
        // A fixed number of steps, with no check that drawing has stopped: with per-frame work
        // scheduled, the scene is still busy afterwards. Tests that count callbacks must add these
        // three.
        for (int i = 0; i < 3; ++i) app_.step();
    }
    // Frames drawn in `frames` steps.
    unsigned long long drawnIn(int frames) {
        // Counts by difference, so frames drawn in SetUp or earlier in a test do not matter.
        unsigned long long before = director()->getDrawnFrameCount();
        for (int i = 0; i < frames; ++i) app_.step();
        return director()->getDrawnFrameCount() - before;
    }

    HeadlessApp app_;
    Scene* scene_ = nullptr;
    ColorLayer* box_ = nullptr;
    Label* label_ = nullptr;
    Sprite* sprite_ = nullptr;
};

TEST_F(IdleTest, AStillSceneIsDrawnOnceThenRests) {
    // The skipped count may already be above zero after SetUp, hence the difference. With 60
    // steps, 0 drawn and 60 skipped, each step is accounted for.
    unsigned long long skipped = director()->getSkippedFrameCount();
    EXPECT_EQ(drawnIn(60), 0u);
    EXPECT_EQ(director()->getSkippedFrameCount() - skipped, 60u);
    EXPECT_EQ(director()->getIdleTimeout(), kForever);
}

TEST_F(IdleTest, EachChangeIsDrawnInTheNextFrameOnly) {
    struct Case {
        const char* what;
        std::function<void(IdleTest&)> change;
    };
    // The cases run in order on one fixture and their effects add up: the box stays hidden from
    // the second case on, yet its later changes must still be drawn. The sprite must be flipped
    // before it is removed, and the scene is replaced last because the other cases work on its
    // nodes.
    const Case cases[] = {
        {"moved", [](IdleTest& t) { t.box_->setPosition(10, 20); }},
        {"hidden", [](IdleTest& t) { t.box_->setVisible(false); }},
        {"faded", [](IdleTest& t) { t.box_->setOpacity(100); }},
        {"tinted",
         [](IdleTest& t) {
             t.box_->setColor(Color3B{1, 2, 3});
         }},
        {"scaled", [](IdleTest& t) { t.box_->setScale(2); }},
        {"re-anchored", [](IdleTest& t) { t.box_->setAnchorPoint(Vec2(0.3f, 0.3f)); }},
        // The same width as before: the content size is set all the same.
        {"a new text", [](IdleTest& t) { t.label_->setString("2"); }},
        {"flipped", [](IdleTest& t) { t.sprite_->setFlippedX(true); }},
        {"a child added", [](IdleTest& t) { t.scene_->addChild(Node::create()); }},
        {"a child removed (the sprite, last used here)", [](IdleTest& t) { t.sprite_->removeFromParent(); }},
        {"re-ordered", [](IdleTest& t) { t.box_->setLocalZOrder(5); }},
        {"a redraw asked for", [](IdleTest& t) { t.director()->setNeedsRedraw(); }},
        {"the frame resized", [](IdleTest& t) { t.app_.resizeFrame(1280, 800); }},
        {"another scene", [](IdleTest& t) { t.director()->replaceScene(Scene::create()); }},
    };
    for (const Case& c : cases) {
        // Adds the case's name to failures, including those reported from the shared expectations
        // below.
        SCOPED_TRACE(c.what);
        c.change(*this);
        // Asked before stepping: a change waiting to be drawn must not let the loop sleep.
        EXPECT_EQ(director()->getIdleTimeout(), 0);
        EXPECT_EQ(drawnIn(1), 1u);
        EXPECT_EQ(drawnIn(5), 0u);
    }
}

TEST_F(IdleTest, SettingWhatIsAlreadyThereIsNoChange) {
    // Assigning the present value must not mark the scene as changed; otherwise code that sets the
    // same position each frame would keep it drawing.
    box_->setPosition(box_->getPosition());
    box_->setVisible(true);
    box_->setOpacity(box_->getOpacity());
    box_->setScale(1);
    EXPECT_EQ(drawnIn(5), 0u);
}

TEST_F(IdleTest, AnActionIsDrawnEveryFrameWhileItRuns) {
    box_->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    EXPECT_EQ(director()->getIdleTimeout(), 0);
    // At 60 steps a second, 0.5 seconds is 30 steps, so the action covers the whole count.
    EXPECT_EQ(drawnIn(30), 30u);
    // Leaves room for the action to finish and its last change to be drawn before rest is
    // expected.
    rest();
    EXPECT_EQ(director()->getIdleTimeout(), kForever);
    EXPECT_EQ(drawnIn(10), 0u);
}

TEST_F(IdleTest, ATimedScheduleWakesTheLoopWhenDueAndItsFrameIsDrawn) {
    int calls = 0;
    box_->schedule([&calls](float) { ++calls; }, "tick", 1.0f, 0.0f);
    // Adds 10 where the tick adds 1, so the single counter tells which callback ran and how often.
    scene_->scheduleOnce([&calls](float) { calls += 10; }, 2.5f, "once");
    // The nearest deadline counts: 1.0 for the tick, not 2.5 for the one-shot. The tolerance
    // allows for float rounding.
    EXPECT_NEAR(director()->getIdleTimeout(), 1.0, 1e-3);
    unsigned long long drawn = director()->getDrawnFrameCount();
    app_.step(0.5f);  // nothing due yet
    EXPECT_EQ(director()->getDrawnFrameCount(), drawn);
    EXPECT_NEAR(director()->getIdleTimeout(), 0.5, 1e-3);
    app_.step(0.5f);  // the tick runs (it changes nothing, yet a schedule that ran is drawn)
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(director()->getDrawnFrameCount(), drawn + 1);
    EXPECT_NEAR(director()->getIdleTimeout(), 1.0, 1e-3);
    app_.step(1.0f);
    app_.step(0.5f);  // the one-shot
    // The steps reach 0.5, 1.0, 2.0 and 2.5 seconds: ticks at 1.0 and 2.0 and the one-shot at 2.5
    // give 1 + 1 + 10 = 12.
    EXPECT_EQ(calls, 12);
    // The one-shot is gone after its run, so the tick is the last thing that could wake the loop.
    box_->unschedule("tick");
    EXPECT_EQ(director()->getIdleTimeout(), kForever);

    // A node outside the running scene keeps its time still, so its schedules wake nothing.
    Node* away = Node::create();
    away->schedule([](float) {}, "away", 0.1f);
    EXPECT_EQ(director()->getIdleTimeout(), kForever);
}

TEST_F(IdleTest, EveryFrameWorkGetsEveryFrameDrawn) {
    struct Busy : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* busy = createAutoreleased<Busy>();
    scene_->addChild(busy);
    busy->scheduleUpdate();
    rest();
    EXPECT_EQ(director()->getIdleTimeout(), 0);
    EXPECT_EQ(drawnIn(20), 20u);
    // 3 updates from rest() and 20 from drawnIn().
    EXPECT_EQ(busy->updates, 23);
    // Stops the update first, so the frames drawn next are due to the zero-interval schedule
    // alone.
    busy->unscheduleUpdate();
    box_->schedule([](float) {}, "every frame", 0);
    rest();
    EXPECT_EQ(drawnIn(20), 20u);
}

// A message queue as the table has: polled every frame, mostly empty.
TEST_F(IdleTest, AnIdleSafePollIsDrawnOnlyWhenItDidWork) {
    std::deque<int> queue;
    int polls = 0;
    // The callback's return value says whether it did work, and that decides whether the frame is
    // drawn. The poll itself runs in every step either way.
    scene_->schedulePoll(
        [&](float) {
            ++polls;
            if (queue.empty()) return false;
            queue.pop_front();
            return true;
        },
        "messages");
    rest();
    EXPECT_EQ(director()->getIdleTimeout(), 0);  // polled at the frame rate
    // Drops the polls made during rest(), so the count below covers the 30 steps alone.
    polls = 0;
    EXPECT_EQ(drawnIn(30), 0u);
    EXPECT_EQ(polls, 30);
    queue.push_back(7);
    EXPECT_EQ(drawnIn(1), 1u);
    EXPECT_EQ(drawnIn(10), 0u);
    // Returning false means "nothing done", not "finished": the poll stays scheduled until it is
    // removed.
    EXPECT_TRUE(scene_->isScheduled("messages"));
    scene_->unschedule("messages");
    EXPECT_EQ(director()->getIdleTimeout(), kForever);
}

TEST_F(IdleTest, AnIdleSafeUpdateIsDrawnWhenItChangedSomething) {
    // Unlike a poll, update() returns nothing, so a frame is drawn only if the update really
    // changed a node. It takes one move per frame.
    struct Table : Node {
        std::deque<float> moves;
        Node* card = nullptr;
        void update(float) override {
            if (moves.empty()) return;
            card->setPositionX(moves.front());
            moves.pop_front();
        }
    };
    auto* table = createAutoreleased<Table>();
    table->card = box_;
    scene_->addChild(table);
    table->scheduleIdleSafeUpdate();
    rest();
    EXPECT_EQ(drawnIn(30), 0u);
    // Three steps take one value each: 300 moves the box and is drawn, the second 300 is no change
    // and is skipped, 400 is drawn.
    table->moves = {300, 300, 400};  // the second sets the place it already has
    EXPECT_EQ(drawnIn(1), 1u);
    EXPECT_EQ(drawnIn(1), 0u);
    EXPECT_EQ(drawnIn(1), 1u);
    // An update that starts an action is drawn while the action runs.
    table->moves = {};
    // A delay alters nothing on the box, so it is the running action itself that gets the frames
    // drawn.
    box_->runAction(DelayTime::create(0.1f));
    EXPECT_GE(drawnIn(3), 3u);
    // Made busy again, every frame is drawn.
    table->scheduleUpdate();
    rest();
    EXPECT_EQ(drawnIn(10), 10u);
}

TEST_F(IdleTest, PausedOrStoppedTheLoopRests) {
    box_->schedule([](float) {}, "tick", 1.0f);
    director()->pause();
    // The tick would be due within a second, but paused time does not advance, so there is nothing
    // to wake for.
    EXPECT_EQ(director()->getIdleTimeout(), kForever);
    // Resumes first, so the next check shows the effect of stopAnimation() and not of the pause.
    director()->resume();
    director()->stopAnimation();
    EXPECT_EQ(director()->getIdleTimeout(), kForever);
    unsigned long long frames = director()->getFrameCount();
    // While stopped, a step does not even count as a frame.
    app_.step();
    EXPECT_EQ(director()->getFrameCount(), frames);
    // Back from the background, the picture is drawn again.
    director()->startAnimation();
    EXPECT_EQ(drawnIn(1), 1u);
}

TEST(IdleDefaultTest, WithoutDrawOnlyWhenChangedEveryFrameIsDrawn) {
    HeadlessConfig config;
    config.renderEveryFrame = true;
    HeadlessApp app(config);
    app.getDirector()->runWithScene(Scene::create());
    for (int i = 0; i < 10; ++i) app.step();
    // The scene is empty and never changes, so all 10 frames are drawn only because skipping is
    // off by default.
    EXPECT_EQ(app.getDirector()->getDrawnFrameCount(), 10u);
    EXPECT_EQ(app.getDirector()->getSkippedFrameCount(), 0u);
}

}  // namespace
