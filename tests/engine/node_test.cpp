// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

using namespace engine;

// Checks the geometry, ordering, lookup and lifecycle rules of a node tree. The tests build small
// trees by hand and compare the engine's answers with values worked out from position, scale and
// anchor. The transform, ordering and opacity tests need no running scene, while the tests of
// removal and tree queries start one through the fixture.
class NodeTest : public enginetest::EngineTest {};

// Compares the lower-left corner and the size separately, with a tolerance because chained scales
// are computed in floats.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.getMinX(), x, 1e-3);
    EXPECT_NEAR(r.getMinY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

TEST_F(NodeTest, WorldRectangleUnderNestedScaleAndAnchors) {
    Node* outer = Node::create();
    outer->setContentSize(Size(200, 100));
    outer->setPosition(640, 360);  // centre anchor: content spans (540,310)-(740,410) before scale
    outer->setScale(2, 0.5f);
    Node* inner = Node::create();
    inner->setContentSize(Size(40, 20));
    inner->setAnchorPoint(Vec2(0, 0));
    inner->setPosition(10, 30);
    inner->setScale(1.5f);
    outer->addChild(inner);

    // outer maps (x, y) to (640 + 2 * (x - 100), 360 + 0.5 * (y - 50)).
    expectRect(outer->getWorldBoundingBox(), 440, 335, 400, 50);
    // The plain bounding box is in the parent's space, so only inner's own scale counts: 40 x 20
    // becomes 60 x 30. With anchor (0, 0) the position is the corner itself.
    expectRect(inner->getBoundingBox(), 10, 30, 60, 30);
    // Applying outer's map gives the corner (460, 350), and 60 x 30 becomes 120 x 15.
    expectRect(inner->getWorldBoundingBox(), 640 + 2 * (10 - 100), 360 + 0.5f * (30 - 50), 120, 15);
}

TEST_F(NodeTest, TouchIntoNodeSpaceIsTheInverse) {
    Node* outer = Node::create();
    outer->setContentSize(Size(100, 100));
    outer->setPosition(300, 200);
    outer->setScale(0.6f);
    Node* inner = Node::create();
    inner->setContentSize(Size(50, 50));
    inner->setPosition(25, 25);
    inner->setScale(1.32f);
    outer->addChild(inner);
    // The centre anchors make both scales pivot. For (0, 0), inner gives 25 + 1.32 * (0 - 25) = -8
    // in outer, and outer gives 300 + 0.6 * (-8 - 50) = 265.2 as world x.
    for (Vec2 p : {Vec2(0, 0), Vec2(10, 40), Vec2(50, 50)}) {
        Vec2 back = inner->convertToNodeSpace(inner->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    // A zero scale has no inverse. The whole subtree collapses onto (300, 200), so that point is
    // the hardest one to keep from counting as a hit on inner.
    outer->setScale(0);
    EXPECT_FALSE(Rect(0, 0, 50, 50).containsPoint(inner->convertToNodeSpace(Vec2(300, 200))));
}

TEST_F(NodeTest, DrawOrderIsZOrderThenArrivalAndReorderMovesToTheBack) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    parent->addChild(d, -1);
    // Ascending z gives d (-1), b (0), then a and c, which tie at 1 and keep the order in which
    // they were added.
    EXPECT_EQ(parent->getSortedChildren(), (std::vector<Node*>{d, b, a, c}));
    a->setLocalZOrder(1);  // same z again: now the latest of its z-order
    EXPECT_EQ(parent->getSortedChildren(), (std::vector<Node*>{d, b, c, a}));
    // The plain child list stays in insertion order, whatever sorting or reordering has happened.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{a, b, c, d}));
}

TEST_F(NodeTest, ChildrenByTagAndNameAndRefusedAdditions) {
    Node* parent = Node::create();
    Node* tagged = Node::create();
    Node* named = Node::create();
    // The third argument picks the overload: an integer sets the tag, a string sets the name.
    parent->addChild(tagged, 0, 10001);
    parent->addChild(named, 2, "flag");
    EXPECT_EQ(parent->getChildByTag(10001), tagged);
    EXPECT_EQ(parent->getChildByName("flag"), named);
    EXPECT_EQ(named->getLocalZOrder(), 2);

    Node* other = Node::create();
    // Refusals are reported on stderr rather than by a return value, so the capture has to start
    // before the calls.
    testing::internal::CaptureStderr();
    other->addChild(tagged);  // already has a parent
    other->addChild(nullptr);
    std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tagged->getParent(), parent);
    // A count of zero covers both refusals, the node with a parent and the null pointer.
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_NE(warnings.find("already has a parent"), std::string::npos);

    parent->removeChildByTag(10001);
    EXPECT_EQ(parent->getChildByTag(10001), nullptr);
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndSchedulesWithoutCleanupKeepsThem) {
    Scene* scene = runScene();
    struct Case {
        bool cleanup;
        std::size_t actionsAfter;
        bool scheduledAfter;
    };
    // With cleanup the action count falls to 0 and the schedule goes; without it both survive the
    // removal.
    for (const Case& c : {Case{true, 0, false}, Case{false, 1, true}}) {
        Node* node = Node::create();
        Node* child = Node::create();
        node->addChild(child);
        scene->addChild(node);
        // No frame is stepped in this test, so the five-second move cannot finish by itself and
        // only the removal can change the count.
        child->runAction(MoveBy::create(5, Vec2(10, 0)));
        child->schedule([](float) {}, "tick", 1);
        // This reference keeps node, and through it child, alive after the scene lets go, so that
        // child can still be queried.
        RefPtr<Node> keep(node);
        // The removal is of node but the checks are on child, so cleanup has to reach descendants.
        scene->removeChild(node, c.cleanup);
        EXPECT_EQ(child->getNumberOfRunningActions(), c.actionsAfter) << c.cleanup;
        EXPECT_EQ(child->isScheduled("tick"), c.scheduledAfter) << c.cleanup;
        // Leaving the scene stops the subtree from running in both cases.
        EXPECT_FALSE(child->isRunning());
    }
}

TEST_F(NodeTest, OpacityMultipliesDownTheTree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // 128 * 128 / 255 is about 64.25, which is stored as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

TEST_F(NodeTest, TreeQueriesFindByNameTagTextAndType) {
    Scene* scene = runScene();
    Node* layer = Layer::create();
    scene->addChild(layer);
    Label* label = Label::createWithSystemFont("升级", "Arial", 20);
    label->setName("title");
    layer->addChild(label, 0, 7);
    Sprite* sprite = Sprite::create();
    layer->addChild(sprite);
    // The label is a grandchild of the scene, so each search has to go below the direct children.
    EXPECT_EQ(findNodeByName(scene, "title"), label);
    EXPECT_EQ(findNodeByTag(scene, 7), label);
    EXPECT_EQ(findLabelByText(scene, "升级"), label);
    EXPECT_EQ(findLabelByText(scene, "absent"), nullptr);
    EXPECT_EQ(findNodesOfType<Sprite>(scene).size(), 1u);
    EXPECT_NE(describeTree(scene).find("Label name=title tag=7 text=\"升级\""), std::string::npos);
}

}  // namespace
