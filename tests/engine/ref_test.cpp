// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

using namespace engine;

// Checks how reference counts decide when a node dies, using a node type that counts its living
// instances. A new object starts with one reference owned by the autorelease pool, which
// app_.step() drops at the end of the frame. Parents, explicit retain calls and RefPtr each add
// their own, and the object is destroyed as soon as the last one goes.
struct Counted : Node {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
// Nothing resets this between tests, and they compare it with absolute numbers, so each test has
// to bring it back to 0.
int Counted::alive = 0;

// Makes creation fail at the init step, after the object has been constructed.
struct Refuses : Node {
    bool init() override { return false; }
};

class RefTest : public enginetest::EngineTest {};

TEST_F(RefTest, AutoreleasedObjectDiesWithTheFrameUnlessRetained) {
    Counted* kept = createAutoreleased<Counted>();
    Counted* dropped = createAutoreleased<Counted>();
    // kept now has two references, the pool's and this one, while dropped has only the pool's. The
    // step takes one from each, leaving 1 and 0.
    kept->retain();
    EXPECT_EQ(Counted::alive, 2);
    EXPECT_TRUE(AutoreleasePool::contains(dropped));
    app_.step();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RefTest, ParentHoldsItsChildrenAndRemovalReleasesThem) {
    // Without this owner the step below would destroy the parent together with its child.
    RefPtr<Node> parent(Node::create());
    Counted* child = createAutoreleased<Counted>();
    parent->addChild(child);
    app_.step();
    ASSERT_EQ(Counted::alive, 1);
    // The pool's reference is gone and the parent's is the one left, so the removal destroys the
    // child at once, without another frame.
    EXPECT_EQ(child->getReferenceCount(), 1u);
    parent->removeChild(child);
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RefTest, ExtraReferenceForTheCallerKeepsANodeAliveOffScreen) {
    // The way a card group of the previous trick stays alive after leaving the table.
    Scene* scene = runScene();
    Counted* group = createAutoreleased<Counted>();
    // After the step the group is held by this reference and by the scene. Each removal takes away
    // the scene's share only, so the group can be added again.
    group->retain();
    scene->addChild(group);
    app_.step();
    scene->removeChild(group);
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_FALSE(group->isRunning());
    scene->addChild(group);
    EXPECT_TRUE(group->isRunning());
    scene->removeChild(group);
    group->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RefTest, FailedInitGivesNullAndLeavesNothingBehind) {
    std::size_t before = Ref::getLiveCount();
    // No step follows, so the refused object has to be gone by the time the call returns.
    EXPECT_EQ(createAutoreleased<Refuses>(), nullptr);
    EXPECT_EQ(Ref::getLiveCount(), before);
}

TEST_F(RefTest, ReleasedSceneTreeLeavesNoObjects) {
    // A baseline is used because objects made outside this test may be alive too.
    std::size_t before = Ref::getLiveCount();
    {
        Scene* scene = runScene();
        Node* layer = Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < 5; ++i) {
            Sprite* sprite = Sprite::create();
            sprite->runAction(Sequence::create({MoveBy::create(1, Vec2(5, 0)), CallFunc::create([] {})}));
            sprite->schedule([](float) {}, "tick", 0.5f);
            layer->addChild(sprite);
        }
        Menu* menu = Menu::create({TextMenuItem::create("ok", nullptr)});
        layer->addChild(menu);
        // Stops halfway through the one-second moves, so the scene is replaced while actions and
        // schedules are still active.
        app_.advance(0.5f);
        app_.getDirector()->replaceScene(Scene::create());
        // The replacement takes effect in a step, not in the call; the second step drains the pool
        // once more before counting.
        app_.step();
        app_.step();
    }
    // Only the new empty scene (and nothing it does not own) is left.
    EXPECT_EQ(Ref::getLiveCount(), before + 1);
}

TEST_F(RefTest, RefPtrRetainsAndReleases) {
    Counted* raw = createAutoreleased<Counted>();
    {
        RefPtr<Counted> a(raw);
        RefPtr<Counted> b = a;
        // The three references are the pool's, a's and b's. The step removes the first and the end
        // of the scope the other two.
        EXPECT_EQ(raw->getReferenceCount(), 3u);
        app_.step();
        EXPECT_EQ(raw->getReferenceCount(), 2u);
    }
    EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
