// SPDX-License-Identifier: MIT
#include "engine/Event.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

// ---- Touch and listeners

Touch* Touch::create(int id, const Vec2& location) { return createAutoreleased<Touch>(id, location); }

// All three points start equal, so getDelta() is zero until the first move.
bool Touch::init(int id, const Vec2& location) {
    id_ = id;
    location_ = previous_ = start_ = location;
    return true;
}

// Shifts the points by one step: a touch begun at (10, 10) and moved to (13, 14) has the delta (3,
// 4), and a second move to the same place makes it zero. The start point never changes.
void Touch::moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
}

TouchListener* TouchListener::create() { return createAutoreleased<TouchListener>(); }

KeyListener* KeyListener::create() { return createAutoreleased<KeyListener>(); }

// ---- EventDispatcher

namespace {

// Walks the tree in drawing order: children with a negative z order, the node itself, then the
// other children. With child A at -1 and child B at 0, parent P yields A, P, B, which callers
// reverse to B, P, A. The split relies on the children being sorted by z order. An invisible node
// drops its whole subtree unless includeInvisible is set.
void collect(Node* node, const std::unordered_set<const Node*>& wanted, bool includeInvisible,
             std::vector<Node*>& out) {
    if (!includeInvisible && !node->isVisible()) return;
    const std::vector<Node*>& sorted = node->getSortedChildren();
    std::size_t i = 0;
    for (; i < sorted.size() && sorted[i]->getLocalZOrder() < 0; ++i) {
        collect(sorted[i], wanted, includeInvisible, out);
    }
    if (wanted.count(node) != 0) out.push_back(node);
    for (; i < sorted.size(); ++i) collect(sorted[i], wanted, includeInvisible, out);
}

}  // namespace

// Takes a snapshot for one dispatch, so handlers may add or remove listeners while the caller
// loops over it. The references keep each listener alive until the loop ends. Listeners on the
// same node keep the order of the list, and those whose node is not in nodes are left out.
template <class L>
std::vector<RefPtr<L>> EventDispatcher::inNodeOrder(const std::vector<L*>& listeners,
                                                    const std::vector<Node*>& nodes) {
    std::vector<RefPtr<L>> ordered;
    for (Node* node : nodes) {
        for (L* l : listeners) {
            if (l->node_ == node && !l->removed_) ordered.emplace_back(l);
        }
    }
    return ordered;
}

EventDispatcher::~EventDispatcher() {
    removeAllListeners();
    for (auto& [id, touch] : touches_) touch->release();
}

void EventDispatcher::addTouchListener(TouchListener* listener, Node* node) {
    // A listener serves one node at a time, so adding one that is still bound does nothing.
    if (listener == nullptr || node == nullptr || listener->node_ != nullptr) return;
    listener->node_ = node;
    listener->removed_ = false;
    // One removed during this dispatch is still listed: it is taken back, not listed twice.
    if (std::find(touchListeners_.begin(), touchListeners_.end(), listener) != touchListeners_.end()) return;
    listener->retain();
    touchListeners_.push_back(listener);
}

void EventDispatcher::addKeyListener(KeyListener* listener, Node* node) {
    if (listener == nullptr || node == nullptr || listener->node_ != nullptr) return;
    listener->node_ = node;
    listener->removed_ = false;
    // One removed during this dispatch is still listed: it is taken back, not listed twice.
    if (std::find(keyListeners_.begin(), keyListeners_.end(), listener) != keyListeners_.end()) return;
    listener->retain();
    keyListeners_.push_back(listener);
}

// Only marks the listener; compact() takes it out of the list. Inside a dispatch that waits until
// the outermost one ends, and the dispatch loops skip marked listeners meanwhile. An unknown or
// null listener matches nothing.
void EventDispatcher::removeTouchListener(TouchListener* listener) {
    for (TouchListener* l : touchListeners_) {
        if (l == listener) l->removed_ = true;
    }
    if (dispatching_ == 0) compact();
}

void EventDispatcher::removeKeyListener(KeyListener* listener) {
    for (KeyListener* l : keyListeners_) {
        if (l == listener) l->removed_ = true;
    }
    if (dispatching_ == 0) compact();
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    // The node may be on its way out: forget it at once, not only at the next compaction.
    for (TouchListener* l : touchListeners_) {
        if (l->node_ == node) {
            l->removed_ = true;
            // Lookups by node must test removed_ first, since a marked listener may stay listed
            // with a null node.
            l->node_ = nullptr;
        }
    }
    for (KeyListener* l : keyListeners_) {
        if (l->node_ == node) {
            l->removed_ = true;
            l->node_ = nullptr;
        }
    }
    if (dispatching_ == 0) compact();
}

void EventDispatcher::removeAllListeners() {
    for (TouchListener* l : touchListeners_) l->removed_ = true;
    for (KeyListener* l : keyListeners_) l->removed_ = true;
    if (dispatching_ == 0) compact();
}

void EventDispatcher::compact() {
    // The partition is stable because list order decides who hears an event first among listeners
    // on one node.
    auto kept = std::stable_partition(touchListeners_.begin(), touchListeners_.end(),
                                      [](const TouchListener* l) { return !l->removed_; });
    // Unbinding allows the listener to be added again later, and clearing the claims keeps it from
    // receiving the rest of an old touch. Both happen before the release, which may destroy it.
    for (auto it = kept; it != touchListeners_.end(); ++it) {
        (*it)->node_ = nullptr;
        (*it)->claimed_.clear();
        (*it)->release();
    }
    touchListeners_.erase(kept, touchListeners_.end());

    auto keptKeys = std::stable_partition(keyListeners_.begin(), keyListeners_.end(),
                                          [](const KeyListener* l) { return !l->removed_; });
    for (auto it = keptKeys; it != keyListeners_.end(); ++it) {
        (*it)->node_ = nullptr;
        (*it)->release();
    }
    keyListeners_.erase(keptKeys, keyListeners_.end());
}

// Empty without a director or a running scene, in which case input reaches no listener. Hidden
// nodes are left out here, unlike in finishTouch.
std::vector<Node*> EventDispatcher::nodesTopFirst() const {
    std::vector<Node*> out;
    Director* director = Director::peekInstance();
    Scene* scene = director != nullptr ? director->getRunningScene() : nullptr;
    if (scene == nullptr) return out;
    std::unordered_set<const Node*> wanted;
    for (const TouchListener* l : touchListeners_) {
        if (!l->removed_) wanted.insert(l->node_);
    }
    for (const KeyListener* l : keyListeners_) {
        if (!l->removed_) wanted.insert(l->node_);
    }
    if (wanted.empty()) return out;
    collect(scene, wanted, false, out);
    std::reverse(out.begin(), out.end());
    return out;
}

void EventDispatcher::setEnabled(bool enabled) {
    if (enabled_ && !enabled) {
        // The ids are copied first because finishTouch erases from touches_, which would
        // invalidate the loop over the map.
        std::vector<int> ids;
        for (const auto& [id, touch] : touches_) ids.push_back(id);
        for (int id : ids) finishTouch(id, nullptr, Phase::Cancelled);
    }
    enabled_ = enabled;
}

void EventDispatcher::touchBegan(int id, const Vec2& location) {
    if (!enabled_) return;
    // A second press with an id still in use cancels the earlier touch, so its claimers get an
    // ending and the map's reference to it is released before the entry is filled again.
    if (touches_.count(id) != 0) finishTouch(id, nullptr, Phase::Cancelled);
    Touch* touch = Touch::create(id, location);
    touch->retain();
    touches_[id] = touch;

    ++dispatching_;
    Event event(Event::Type::Touch);
    // Suppose A lies above B and B above C. If A returns false and B claims and swallows, B gets
    // the rest of the touch and C never hears of it. Swallowing has no effect without a claim.
    for (RefPtr<TouchListener>& l : inNodeOrder(touchListeners_, nodesTopFirst())) {
        if (l->removed_ || !l->enabled_ || !l->onTouchBegan) continue;
        // Holds the node through the call, since the handler may remove it from the scene.
        RefPtr<Node> node(l->node_);
        event.setCurrentTarget(node.get());
        if (l->onTouchBegan(touch, &event)) {
            // A handler may remove its own listener; such a listener gets no claim, even if it
            // returned true.
            if (!l->removed_) l->claimed_.push_back(id);
            if (l->swallow_) break;
        }
        if (event.isStopped()) break;
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

void EventDispatcher::touchMoved(int id, const Vec2& location) {
    if (enabled_) finishTouch(id, &location, Phase::Moved);
}

void EventDispatcher::touchEnded(int id, const Vec2& location) {
    if (enabled_) finishTouch(id, &location, Phase::Ended);
}

void EventDispatcher::touchCancelled(int id) {
    if (enabled_) finishTouch(id, nullptr, Phase::Cancelled);
}

// Carries out every step of a touch after its beginning. An id not in the map is ignored, such as
// a move that arrives after a cancel. A null location, as cancelling passes, leaves the touch at
// its last point.
void EventDispatcher::finishTouch(int id, const Vec2* location, Phase phase) {
    auto found = touches_.find(id);
    if (found == touches_.end()) return;
    RefPtr<Touch> touch(found->second);
    if (location != nullptr) touch->moveTo(*location);

    // Claimed listeners hear the rest of the touch even if their node was hidden meanwhile, as long
    // as it is still in the running scene.
    std::vector<Node*> nodes;
    if (Director* director = Director::peekInstance()) {
        if (Scene* scene = director->getRunningScene()) {
            std::unordered_set<const Node*> wanted;
            for (const TouchListener* l : touchListeners_) {
                if (!l->removed_ &&
                    std::find(l->claimed_.begin(), l->claimed_.end(), id) != l->claimed_.end()) {
                    wanted.insert(l->node_);
                }
            }
            if (!wanted.empty()) collect(scene, wanted, true, nodes);
            std::reverse(nodes.begin(), nodes.end());
        }
    }
    std::vector<RefPtr<TouchListener>> claimers;
    for (RefPtr<TouchListener>& l : inNodeOrder(touchListeners_, nodes)) {
        // Filtered again because a node may carry several listeners: if two share a node and one
        // claimed touch 3, the other must not hear it.
        if (std::find(l->claimed_.begin(), l->claimed_.end(), id) != l->claimed_.end()) claimers.push_back(l);
    }
    // The touch is forgotten before its handlers run but after the claimers are gathered, so a
    // handler that begins a new touch with this id starts afresh. Claims are erased from the full
    // list, including listeners whose node has left the scene.
    if (phase != Phase::Moved) {
        for (TouchListener* l : touchListeners_) {
            l->claimed_.erase(std::remove(l->claimed_.begin(), l->claimed_.end(), id), l->claimed_.end());
        }
        touches_.erase(id);
        touch->release();  // the map's reference; `touch` keeps it alive for the calls below
    }

    ++dispatching_;
    Event event(Event::Type::Touch);
    for (RefPtr<TouchListener>& l : claimers) {
        // Unlike touchBegan, this does not test enabled_: a listener disabled in mid-touch still
        // learns how the touch ends.
        if (l->removed_) continue;
        RefPtr<Node> node(l->node_);
        event.setCurrentTarget(node.get());
        const auto& handler = phase == Phase::Moved   ? l->onTouchMoved
                              : phase == Phase::Ended ? l->onTouchEnded
                                                      : l->onTouchCancelled;
        if (handler) handler(touch.get(), &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

void EventDispatcher::keyPressed(KeyCode code) {
    if (!enabled_) return;
    ++dispatching_;
    Event event(Event::Type::Keyboard);
    // Nothing is claimed or swallowed: listeners on visible nodes hear the key from the top down
    // until one stops the event.
    for (RefPtr<KeyListener>& l : inNodeOrder(keyListeners_, nodesTopFirst())) {
        if (l->removed_ || !l->enabled_ || !l->onKeyPressed) continue;
        RefPtr<Node> node(l->node_);
        event.setCurrentTarget(node.get());
        l->onKeyPressed(code, &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

void EventDispatcher::keyReleased(KeyCode code) {
    if (!enabled_) return;
    ++dispatching_;
    Event event(Event::Type::Keyboard);
    // The order is worked out anew for the release, so a listener may hear it without having heard
    // the press, for instance when its node appeared in between.
    for (RefPtr<KeyListener>& l : inNodeOrder(keyListeners_, nodesTopFirst())) {
        if (l->removed_ || !l->enabled_ || !l->onKeyReleased) continue;
        RefPtr<Node> node(l->node_);
        event.setCurrentTarget(node.get());
        l->onKeyReleased(code, &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

}  // namespace engine
