// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

using namespace engine;

// Checks how actions and schedules on a node follow the engine's clock, which moves only when a
// test moves it. A test usually takes a node from addNode, which puts a scene on the director,
// gives it an action or a callback, moves time on and then compares positions, scales or call
// counts. `advance` covers a span in frames, whose length may be given as a second argument, while
// `step` passes its whole time as one frame. Order matters, because time that passes before a node
// is in the running scene does not count for it.
class ActionTest : public enginetest::EngineTest {
  protected:
    // The first call starts the scene and later calls reuse it, so all nodes from here share one
    // scene.
    Node* addNode() {
        if (scene_ == nullptr) scene_ = runScene();
        Node* node = Node::create();
        scene_->addChild(node);
        return node;
    }
    // Stays null in tests that call runScene themselves.
    Scene* scene_ = nullptr;
};

TEST_F(ActionTest, MoveByIsHalfWayAtHalfTimeAndExactAtTheEnd) {
    Node* node = addNode();
    node->setPosition(100, 50);
    node->runAction(MoveBy::create(2, Vec2(20, -10)));
    // Half of the two seconds gives half of the offset: 100 + 10 and 50 - 5.
    app_.advance(1);
    EXPECT_NEAR(node->getPositionX(), 110, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 45, 1e-3);
    // This runs to 2.5 s, past the end, so the move has to stop at exactly its full offset and
    // then drop off the node.
    app_.advance(1.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 120);
    EXPECT_FLOAT_EQ(node->getPositionY(), 40);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Each move must add its own share to the position. If each set a position worked out from its
// start, the later one would wipe out the other's axis.
TEST_F(ActionTest, MovesRunningTogetherAddUp) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, Vec2(10, 0)));
    node->runAction(MoveBy::create(1, Vec2(0, 20)));
    app_.advance(1);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-3);
}

TEST_F(ActionTest, ScaleByAndItsReverseReturnToTheStart) {
    Node* node = addNode();
    node->setScale(0.4f);
    auto* up = ScaleBy::create(0.4f, 1.5f);
    node->runAction(Sequence::create({up, up->reverse()}));
    // 0.4 * 1.5 = 0.6 at the end of the first half. The reverse then runs from 0.6 back to 0.4,
    // passing 0.5 midway.
    app_.advance(0.4f);
    EXPECT_NEAR(node->getScaleX(), 0.6f, 1e-4);
    app_.advance(0.2f);
    EXPECT_NEAR(node->getScaleX(), 0.5f, 1e-4);  // half-way back down
    app_.advance(0.3f);
    EXPECT_NEAR(node->getScaleX(), 0.4f, 1e-5);
    EXPECT_NEAR(node->getScaleY(), 0.4f, 1e-5);
}

TEST_F(ActionTest, SequenceCallsBackAfterTheDelayWithLeftoverTimeCarriedOn) {
    Node* node = addNode();
    std::vector<double> calls;
    node->runAction(Sequence::create({DelayTime::create(1.5f), CallFunc::create([&] {
                                          calls.push_back(app_.getDirector()->getTotalTime());
                                      }),
                                      MoveBy::create(1, Vec2(10, 0))}));
    app_.advance(1);
    EXPECT_TRUE(calls.empty());
    // The delay ends at 1.5 s, inside this frame. The remaining 0.5 s must reach the move, giving
    // 5 of 10; dropping it would leave the node at 0.
    app_.step(1);  // to 2 s: the call-back, then half a second of the move
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOffTheSceneAndStopWithCleanup) {
    // The RefPtr keeps the node alive while it has no parent, both before it is added and after it
    // is removed.
    RefPtr<Node> node(Node::create());
    node->runAction(MoveBy::create(1, Vec2(10, 0)));
    app_.advance(0.5f);
    EXPECT_EQ(node->getPositionX(), 0);
    Scene* scene = runScene();
    scene->addChild(node.get());
    app_.advance(0.5f);
    // Half a second on the scene gives 5, not 10, so the earlier half second off it was not made
    // up.
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
    scene->removeChild(node.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    app_.advance(1);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
}

// The callback removes the node whose action is still being run. The test reads only the flag and
// the scene afterwards, since the node may be gone by then.
TEST_F(ActionTest, CallBackMayRemoveItsOwnNode) {
    Node* node = addNode();
    bool called = false;
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                          called = true;
                                          node->removeFromParent();
                                      })}));
    app_.advance(0.5f);
    EXPECT_TRUE(called);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsGoing) {
    Node* node = addNode();
    auto* go = MoveBy::create(0.5f, Vec2(10, 0));
    node->runAction(RepeatForever::create(Sequence::create({go, go->reverse()})));
    // One round trip takes 1 s, so 1.25 s is 0.25 s into the second one: half of the first move.
    // The repeat still counts as one action.
    app_.advance(1.25f);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// ---- schedules

TEST_F(ActionTest, RepeatingScheduleWithFirstDelayFiresOnTheSecond) {
    Node* node = addNode();
    std::vector<double> fired;
    // The first call comes at 1 s, not after delay and interval added together, so 3.5 s holds
    // calls at 1, 2 and 3.
    node->schedule([&](float) { fired.push_back(app_.getDirector()->getTotalTime()); }, "clock", 1.0f, 1.0f);
    app_.advance(3.5f);
    ASSERT_EQ(fired.size(), 3u);
    // A call can only happen on a frame, so it may be off by up to one frame of 1/60 s.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(fired[static_cast<std::size_t>(i)], i + 1, 1.0 / 60 + 1e-6);
}

TEST_F(ActionTest, LongFrameCatchesUpOnEveryCallDue) {
    Node* node = addNode();
    std::vector<float> since;
    node->schedule([&](float dt) { since.push_back(dt); }, "clock", 1.0f);
    // One frame of 3.2 s owes three calls. Each gets the interval of 1 as its time, not the
    // frame's 3.2.
    app_.step(3.2f);
    EXPECT_EQ(since, (std::vector<float>{1, 1, 1}));
}

TEST_F(ActionTest, ScheduleOnceFiresOnceAfterItsDelay) {
    Node* node = addNode();
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 15, "loadAd");
    // Stops just short of 15 s; the next advance crosses it.
    app_.advance(14.9f);
    EXPECT_EQ(calls, 0);
    app_.advance(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isScheduled("loadAd"));
    app_.advance(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, UnschedulingFromInsideTheCallbackStopsIt) {
    Node* node = addNode();
    int count = 3;
    std::vector<int> shown;
    node->schedule(
        [&](float) {
            // The calls at 1, 2 and 3 s show 2, 1 and 0. The fourth finds zero and removes its own
            // schedule while it is running. As nothing is shown after zero anyway, only the
            // isScheduled check proves that it stopped.
            if (count != 0) {
                shown.push_back(--count);
            } else {
                node->unschedule("countdown");
            }
        },
        "countdown", 1.0f, 1.0f);
    app_.advance(10);
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(node->isScheduled("countdown"));
}

TEST_F(ActionTest, ScheduledBeforeTheSceneRunsStartsCountingWhenItDoes) {
    // A layer schedules in its init, before it is added to the running scene.
    RefPtr<Node> node(Node::create());
    int updates = 0;
    int ticks = 0;
    struct Counter : Node {
        int* updates = nullptr;
        void update(float) override { ++*updates; }
    };
    RefPtr<Counter> counter(createAutoreleased<Counter>());
    counter->updates = &updates;
    counter->scheduleUpdate();
    node->schedule([&](float) { ++ticks; }, "tick", 1.0f);
    // Five seconds without a scene must neither call anything nor be saved up for later.
    app_.advance(5);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(ticks, 0);
    Scene* scene = runScene();
    scene->addChild(node.get());
    scene->addChild(counter.get());
    // Three frames of 0.5 s give three updates, and the tick at 1 s is the only one due before 1.5
    // s.
    app_.advance(1.5f, 0.5f);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(ticks, 1);
}

TEST_F(ActionTest, PausedDirectorFreezesTheClockAndStoppedLoopRunsNoFrames) {
    Node* node = addNode();
    int ticks = 0;
    // An interval of 0 means a call on every frame.
    node->schedule([&](float) { ++ticks; }, "tick", 0);
    app_.getDirector()->pause();
    app_.advance(1, 0.25f);
    EXPECT_EQ(ticks, 0);
    app_.getDirector()->resume();
    app_.getDirector()->stopAnimation();
    app_.advance(1, 0.25f);
    EXPECT_EQ(ticks, 0);
    app_.getDirector()->startAnimation();
    app_.advance(1, 0.25f);
    // One second in frames of 0.25 s gives 4 calls, so the paused and stopped time is not caught
    // up.
    EXPECT_EQ(ticks, 4);
}

}  // namespace
