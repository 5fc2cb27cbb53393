// SPDX-License-Identifier: MIT
#include "engine/Action.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

// ---- Action, IntervalAction

void Action::startWithTarget(Node* target) { target_ = target; }

// Clearing the target also ends the loops in Sequence::step and RepeatForever::step, which test it
// before each round.
void Action::stop() { target_ = nullptr; }

// A negative duration counts as 0, which makes the action finish on its first step.
bool IntervalAction::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    return true;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

// With a duration of 1, 0.75 elapsed and dt 0.5, the room is 0.25: the action ends and returns
// 0.25 for a Sequence or RepeatForever to spend on what comes next.
float IntervalAction::step(float dt) {
    float room = duration_ - elapsed_;
    if (dt >= room) {
        elapsed_ = duration_;
        // The last update gets exactly 1, so the end value does not depend on how the frame times
        // added up.
        update(1);
        return dt - std::max(room, 0.0f);
    }
    elapsed_ += dt;
    update(duration_ > 0 ? elapsed_ / duration_ : 1.0f);
    return 0;
}

// Without `started_`, a zero-length action would count as done before it ever ran, since 0 >= 0.
bool IntervalAction::isDone() const { return started_ && elapsed_ >= duration_; }

// ---- MoveBy, MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = lastSet_ = target->getPosition();
}

// The move adds to whatever position it finds. Take two moves from (0,0), by (10,0) and by (0,20),
// both at t = 0.5: the first sets (5,0); the second sees that shift, moves its start to (5,0) and
// sets (5,10). On the next frame the first finds (0,10) more than it last set and shifts its own
// start by that.
void MoveBy::update(float t) {
    if (target_ == nullptr) return;
    // Whatever else moved the node meanwhile (another move, the game) shifts the path with it.
    start_ += target_->getPosition() - lastSet_;
    lastSet_ = start_ + delta_ * t;
    target_->setPosition(lastSet_);
}

Action* MoveBy::clone() const { return MoveBy::create(duration_, delta_); }

Action* MoveBy::reverse() const { return MoveBy::create(duration_, -delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
}

// Each update writes a position computed from the stored start and end alone, so a change made by
// anything else during the move is overwritten, unlike in MoveBy.
void MoveTo::update(float t) {
    if (target_ != nullptr) target_->setPosition(start_ + (end_ - start_) * t);
}

Action* MoveTo::clone() const { return MoveTo::create(duration_, end_); }

// ---- ScaleBy, ScaleTo

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    return initWithDuration(duration);
}

void ScaleBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// The factor applies to the scale found at the start: from 2 with factor 1.5, t = 0.5 gives 2 + (3
// - 2) * 0.5 = 2.5. Other scale changes made meanwhile are overwritten.
void ScaleBy::update(float t) {
    if (target_ == nullptr) return;
    target_->setScale(startX_ + (startX_ * factorX_ - startX_) * t,
                      startY_ + (startY_ * factorY_ - startY_) * t);
}

Action* ScaleBy::clone() const { return ScaleBy::create(duration_, factorX_, factorY_); }

Action* ScaleBy::reverse() const {
    // A factor of 0 has no inverse, so there is no reverse; a Sequence holding this action then
    // has none either.
    if (factorX_ == 0 || factorY_ == 0) return nullptr;
    return ScaleBy::create(duration_, 1 / factorX_, 1 / factorY_);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_ != nullptr)
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

Action* ScaleTo::clone() const { return ScaleTo::create(duration_, endX_, endY_); }

// ---- FadeTo, DelayTime

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_ == nullptr) return;
    float v = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    // Adding 0.5 before the cast rounds to the nearest value: from 255 to 0 at t = 0.5, 127.5
    // becomes 128. The clamp keeps the cast within the range of uint8_t.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)));
}

Action* FadeTo::clone() const { return FadeTo::create(duration_, end_); }

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

Action* DelayTime::clone() const { return DelayTime::create(duration_); }

// ---- CallFunc

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}

// Resetting the flag lets the function run again each time a repeated sequence comes round to it.
void CallFunc::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

float CallFunc::step(float dt) {
    if (!done_) {
        // Set before the call, so that a function which leads back into this step is not called a
        // second time.
        done_ = true;
        if (function_) function_();
    }
    // The call takes no time; the whole of `dt` passes on to the next action of a sequence.
    return dt;
}

Action* CallFunc::clone() const { return CallFunc::create(function_); }

// ---- Sequence

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

// Null entries are skipped. The others are retained, because the create functions hand out
// autoreleased objects that would not outlive the pool by themselves; the destructor gives these
// references back.
bool Sequence::init(const std::vector<Action*>& actions) {
    for (Action* a : actions) {
        if (a == nullptr) continue;
        a->retain();
        actions_.push_back(a);
    }
    return true;
}

Sequence::~Sequence() {
    for (Action* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Only the current action can be running: earlier ones were stopped as they finished and later
// ones have not started.
void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    Action::stop();
}

float Sequence::step(float dt) {
    float left = dt;
    // The target is tested on every round because a call-back inside an action may stop this
    // sequence.
    while (current_ < actions_.size() && target_ != nullptr) {
        Action* a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        left = a->step(left);
        if (!a->isDone()) return 0;
        a->stop();
        ++current_;
        currentStarted_ = false;
    }
    return left;
}

// An empty sequence is done at once.
bool Sequence::isDone() const { return current_ >= actions_.size(); }

float Sequence::getDuration() const {
    float total = 0;
    for (const Action* a : actions_) total += a->getDuration();
    return total;
}

// The children are cloned rather than shared, since each holds its own target and progress.
Action* Sequence::clone() const {
    std::vector<Action*> copies;
    for (const Action* a : actions_) copies.push_back(a->clone());
    return Sequence::create(copies);
}

// The order is turned round as well as each action. A single child without a reverse, such as a
// MoveTo, makes the result null.
Action* Sequence::reverse() const {
    std::vector<Action*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        Action* r = (*it)->reverse();
        if (r == nullptr) return nullptr;
        reversed.push_back(r);
    }
    return Sequence::create(reversed);
}

// ---- RepeatForever

RepeatForever* RepeatForever::create(Action* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(Action* action) {
    // Refusing null here lets the other methods use `inner_` unchecked; only the destructor, which
    // also runs after a failed init, has to test it.
    if (action == nullptr) return false;
    inner_ = action;
    inner_->retain();
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_ != nullptr) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// Time left by one run goes into the next, so the rhythm does not drift with the frame rate. With
// an inner length of 0.5 and dt 1.25, two full runs pass and the third gets 0.25.
float RepeatForever::step(float dt) {
    // A zero-length inner action would spin for ever: it runs once per frame instead.
    bool instant = inner_->getDuration() <= 0;
    float left = dt;
    while (target_ != nullptr) {
        left = inner_->step(left);
        if (!inner_->isDone()) return 0;
        inner_->stop();
        // A fresh start resets progress and reads the node's present state, so a repeated MoveBy
        // continues from where the last run ended.
        inner_->startWithTarget(target_);
        if (instant) return 0;
    }
    return 0;
}

Action* RepeatForever::clone() const { return RepeatForever::create(inner_->clone()); }

Action* RepeatForever::reverse() const {
    Action* r = inner_->reverse();
    return r != nullptr ? RepeatForever::create(r) : nullptr;
}

// ---- ActionManager

ActionManager::~ActionManager() { removeAllActions(); }

// The action is retained but the node is not: the entry keeps a bare pointer that later updates
// dereference, so a node's actions must be removed before it is destroyed.
void ActionManager::addAction(Action* action, Node* target) {
    if (action == nullptr || target == nullptr) return;
    action->retain();
    action->startWithTarget(target);
    // Only an action added during an update is marked fresh. One added between updates takes its
    // first step in the next update.
    entries_.push_back({action, target, updating_ > 0, false});
}

// Removal only marks the entry. During an update the list must keep its indexes, so the erasing
// waits until the outermost update ends; until then the marked action is neither stepped nor found
// by tag.
void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries_) {
        if (e.action == action && !e.removed) e.removed = true;
    }
    if (updating_ == 0) compact();
}

// Only the first match goes; further actions with the same tag on that node stay. Untagged actions
// all share kInvalidTag.
void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (Entry& e : entries_) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            e.removed = true;
            break;
        }
    }
    if (updating_ == 0) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (Entry& e : entries_) {
        if (e.target == target) e.removed = true;
    }
    if (updating_ == 0) compact();
}

void ActionManager::removeAllActions() {
    for (Entry& e : entries_) e.removed = true;
    if (updating_ == 0) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [target](const Entry& e) {
        return !e.removed && e.target == target;
    }));
}

bool ActionManager::hasActiveActions() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return !e.removed && e.target->isRunning(); });
}

// Entries leave the list before any action is stopped or released, because a release may destroy a
// call-back's captured objects, whose destructors could call this manager again. By then the list
// is consistent and `dropped` is local.
void ActionManager::compact() {
    std::vector<Action*> dropped;
    auto end = std::remove_if(entries_.begin(), entries_.end(), [&dropped](const Entry& e) {
        if (e.removed) dropped.push_back(e.action);
        return e.removed;
    });
    entries_.erase(end, entries_.end());
    for (Action* a : dropped) {
        a->stop();
        a->release();
    }
}

void ActionManager::update(float dt) {
    ++updating_;
    // By index: actions added by call-backs land at the end (and wait for the next frame).
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].fresh || !entries_[i].target->isRunning()) continue;
        // A call-back may release the node or the action, so both are held until the end of this
        // round.
        RefPtr<Node> keepTarget(entries_[i].target);
        RefPtr<Action> keepAction(entries_[i].action);
        keepAction->step(dt);
        // The entry is looked up by index again, since an action added during the step may have
        // reallocated the list and left an earlier reference dangling.
        if (!entries_[i].removed && keepAction->isDone()) entries_[i].removed = true;
    }
    // Actions added during this pass become eligible for the next one.
    for (Entry& e : entries_) e.fresh = false;
    --updating_;
    if (updating_ == 0) compact();
}

}  // namespace engine
