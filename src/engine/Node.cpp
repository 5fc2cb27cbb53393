// SPDX-License-Identifier: MIT
#include "engine/Node.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {

// Maintains a tree of nodes in which parents retain their children and children point back without
// retaining. Adding and removing pass through insertChild and detachChild, which keep the links,
// the reference counts and the running state in agreement. Drawing descends from visit, combining
// transforms and opacity on the way and using a sorted copy of the children that is rebuilt only
// after a change. Actions and schedules are handed to the director's managers with the node as
// target, so the destructor has to withdraw them. This counter is shared by all nodes and orders
// siblings of equal z.
unsigned long long nextArrival = 0;

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child that someone else still retains lives on as a root, so its parent pointer must be
    // cleared before this node is gone.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // The managers know this node by its address, so entries left behind would point to a
    // destroyed object. The director may be null, and then there is nothing to withdraw.
    if (Director* director = Director::peekInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getEventDispatcher()->removeListenersForNode(this);
    }
}

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

// ---- children

void Node::addChild(Node* child) { addChild(child, child != nullptr ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    // The tag is set before insertion so that the child's onEnter can already see it. A node that
    // has a parent keeps its old tag, because the insertion below will be refused.
    if (child != nullptr && child->parent_ == nullptr) child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child != nullptr && child->parent_ == nullptr) child->name_ = name;
    insertChild(child, localZOrder);
}

// The single way into the tree. A refused child is left without an extra reference and with its z
// order unchanged.
void Node::insertChild(Node* child, int localZOrder) {
    if (child == nullptr) {
        std::fprintf(stderr, "engine: a null child was not added\n");
        return;
    }
    if (child->parent_ != nullptr || child == this) {
        std::fprintf(stderr, "engine: a node that already has a parent was not added again\n");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++nextArrival;
    children_.push_back(child);
    sortDirty_ = true;
    noteVisualChange();
    // Comes last, so onEnter finds the child fully linked. If this node is not running yet, the
    // child enters later together with it.
    if (running_) child->onEnter();
}

// The child must be in children_, since the result of the search is erased unchecked. Exit and
// cleanup run while the parent link still holds, and release comes last because it may destroy the
// child. With cleanup false, its actions and schedules are kept for a node that will be added
// again.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(std::find(children_.begin(), children_.end(), child));
    sortDirty_ = true;
    noteVisualChange();
    child->release();
}

// A null child or one belonging to another parent is ignored, so the removals by tag and by name
// can pass on a failed search.
void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

// Takes the last child until none are left, so children leave in the reverse of the order they
// were added, and the list is read afresh after each onExit.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

// The parent's reference may have been the last one, so the node must not be used afterwards
// unless the caller retains it.
void Node::removeFromParent(bool cleanup) {
    if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

// Searches direct children in the order they were added, not in z order; with duplicate tags the
// first one added is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// Returns a cached list that stays valid until the next call after a change. Equal z orders are
// settled by arrival, which std::sort would not preserve by itself: z 0, 1, 0 arriving as 5, 6, 7
// gives 5, 7, 6.
const std::vector<Node*>& Node::getSortedChildren() const {
    if (sortDirty_) {
        sortedChildren_ = children_;
        std::sort(sortedChildren_.begin(), sortedChildren_.end(), [](const Node* a, const Node* b) {
            if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
            return a->orderOfArrival_ < b->orderOfArrival_;
        });
        sortDirty_ = false;
    }
    return sortedChildren_;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child == nullptr || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A new arrival number puts the child after its siblings of the same z, even when the z order
    // passed in is the one it already had.
    child->orderOfArrival_ = ++nextArrival;
    sortDirty_ = true;
    noteVisualChange();
}

void Node::setLocalZOrder(int localZOrder) {
    // The sorted list belongs to the parent, so the change must go through it to mark that list as
    // outdated.
    if (parent_ != nullptr) {
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

// ---- placement and look

// Only a real change counts: a poll that sets the same place every frame must not keep the window
// drawing.
void Node::setPosition(const Vec2& position) {
    if (position_ == position) return;
    position_ = position;
    noteVisualChange();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchorPoint_ == anchor) return;
    anchorPoint_ = anchor;
    noteVisualChange();
}

// Always a change: a label's new text or a sprite's new image comes with a new content size, which may
// be the same size as before.
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    noteVisualChange();
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX_ == scaleX && scaleY_ == scaleY) return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    noteVisualChange();
}

void Node::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    noteVisualChange();
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity_ == opacity) return;
    opacity_ = opacity;
    noteVisualChange();
}

void Node::setColor(const Color3B& color) {
    if (color_ == color) return;
    color_ = color;
    noteVisualChange();
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    // Each ancestor scales the value and the fraction is dropped: 128 under a parent of 128 gives
    // 16384 / 255 = 64.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) value = value * p->opacity_ / 255;
    return static_cast<uint8_t>(value);
}

// One hidden ancestor is enough to hide the node. Opacity is not considered, so a fully
// transparent node still counts as visible.
bool Node::isVisibleInTree() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

// ---- transforms

Transform Node::getNodeToParentTransform() const {
    // The position names where the anchor lies, so the scaled anchor offset is subtracted to find
    // the origin. At x 300 with width 100, scale 2 and anchor 0.5, the origin is at 300 - 100 =
    // 200 and the node spans 200 to 400.
    return {scaleX_, scaleY_, position_.x - scaleX_ * anchorPoint_.x * contentSize_.width,
            position_.y - scaleY_ * anchorPoint_.y * contentSize_.height};
}

Transform Node::getNodeToWorldTransform() const {
    Transform t = getNodeToParentTransform();
    // Ancestors are multiplied in from the left, so a point passes through the node's own
    // transform first and the root's last.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

// The box is in the parent's space, which is what lets a menu compare it with a point converted to
// the menu's own space.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    Transform t = getNodeToWorldTransform();
    // A scale of zero flattens the node and no inverse exists. NaN marks the missing answer, as
    // its ordered comparisons are false.
    if (!t.isInvertible()) {
        float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    return t.inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch != nullptr ? touch->getLocation() : Vec2());
}

// ---- life cycle

void Node::onEnter() {
    // Set before the loop, so a child added by an onEnter during it enters at once through
    // insertChild.
    running_ = true;
    // By index: an onEnter may add children.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // Skips children that entered that way, which would otherwise enter twice.
        if (!children_[i]->running_) children_[i]->onEnter();
    }
}

void Node::onExit() {
    // Cleared first, so a child added during an onExit is not entered into a node that is leaving.
    running_ = false;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]->running_) children_[i]->onExit();
    }
}

// Covers the whole subtree. Event listeners are not touched here; the destructor removes those.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_ != nullptr) n = n->parent_;
    // Gives null when the root is not a Scene, as in a tree that is not attached to one. A scene
    // without a parent returns itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- actions

Action* Node::runAction(Action* action) {
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    if (Director* d = Director::peekInstance()) d->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // The node is not passed along, so the action is looked up by itself and not limited to this
    // target.
    if (Director* d = Director::peekInstance()) d->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (Director* d = Director::peekInstance()) d->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    Director* d = Director::peekInstance();
    return d != nullptr ? d->getActionManager()->getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    Director* d = Director::peekInstance();
    return d != nullptr ? d->getActionManager()->getNumberOfRunningActionsInTarget(this) : 0;
}

// ---- schedules

void Node::update(float) {}

void Node::scheduleUpdate() { Director::getInstance()->getScheduler()->scheduleUpdate(this); }

void Node::scheduleIdleSafeUpdate() { Director::getInstance()->getScheduler()->scheduleUpdate(this, true); }

void Node::unscheduleUpdate() {
    if (Director* d = Director::peekInstance()) d->getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(ScheduleCallback callback, const std::string& key, float interval, float delay) {
    // Passes a count of 0, in contrast to the count of 1 that scheduleOnce uses.
    schedule(std::move(callback), key, interval, 0u, delay);
}

void Node::schedule(ScheduleCallback callback, const std::string& key, float interval, unsigned times,
                    float delay) {
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, key, interval, times, delay);
}

void Node::scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
    schedule(std::move(callback), key, 0, 1u, delay);
}

void Node::schedulePoll(std::function<bool(float)> poll, const std::string& key, float interval) {
    Director::getInstance()->getScheduler()->schedulePoll(std::move(poll), this, key, interval);
}

void Node::unschedule(const std::string& key) {
    // The key is used together with the node, so the same key on another node is a separate
    // schedule.
    if (Director* d = Director::peekInstance()) d->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Director* d = Director::peekInstance()) d->getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    Director* d = Director::peekInstance();
    return d != nullptr && d->getScheduler()->isScheduled(key, this);
}

// ---- drawing

void Node::visit(Renderer& renderer, const Transform& parentTransform, uint8_t parentOpacity) {
    if (!visible_) return;
    // Multiplied as unsigned before dividing, so the product is not cut to eight bits. Small
    // values can round to nothing: 10 under 20 is 200 / 255 = 0, and the whole subtree is skipped.
    auto opacity = static_cast<uint8_t>(unsigned{opacity_} * parentOpacity / 255);
    if (opacity == 0) return;  // nothing below can show either
    Transform world = parentTransform * getNodeToParentTransform();
    const std::vector<Node*>& sorted = getSortedChildren();
    // The index carries over from the first loop to the second. With z orders -2, -1, 0 and 3, the
    // first two children are drawn behind this node and the others in front of it.
    std::size_t i = 0;
    for (; i < sorted.size() && sorted[i]->localZOrder_ < 0; ++i) sorted[i]->visit(renderer, world, opacity);
    draw(renderer, world, opacity);
    for (; i < sorted.size(); ++i) sorted[i]->visit(renderer, world, opacity);
}

// A plain node draws nothing itself and just groups its children; subclasses override this.
void Node::draw(Renderer&, const Transform&, uint8_t) {}

}  // namespace engine
