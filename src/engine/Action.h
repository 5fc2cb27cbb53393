// SPDX-License-Identifier: MIT
// Timed changes of a node (move, scale, fade, delay, call-back, sequence) and their manager.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances the action by `dt` seconds of the clock and returns the part of `dt` it did not need
    // because it finished (0 while it runs on).
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual float getDuration() const = 0;
    // A fresh copy, not started.
    virtual Action* clone() const = 0;
    // The opposite action (not started); null when it has none.
    virtual Action* reverse() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a duration; subclasses implement `update(t)` for the fraction t from 0 to 1.
class IntervalAction : public Action {
  public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    float getDuration() const override { return duration_; }
    virtual void update(float t) = 0;

  protected:
    bool initWithDuration(float duration);

    float duration_ = 0;
    float elapsed_ = 0;
    bool started_ = false;
};

// Moves the node by a distance. Moves running together add up.
class MoveBy : public IntervalAction {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
    Action* reverse() const override;

  private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 lastSet_;
};

class MoveTo : public IntervalAction {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
    Action* reverse() const override { return nullptr; }

  private:
    Vec2 start_;
    Vec2 end_;
};

// Multiplies the node's scale by a factor; its reverse divides by it.
class ScaleBy : public IntervalAction {
  public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
    Action* reverse() const override;

  private:
    float factorX_ = 1;
    float factorY_ = 1;
    float startX_ = 1;
    float startY_ = 1;
};

class ScaleTo : public IntervalAction {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
    Action* reverse() const override { return nullptr; }

  private:
    float endX_ = 1;
    float endY_ = 1;
    float startX_ = 1;
    float startY_ = 1;
};

class FadeTo : public IntervalAction {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
    Action* reverse() const override { return nullptr; }

  private:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

class DelayTime : public IntervalAction {
  public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
    Action* clone() const override;
    Action* reverse() const override { return clone(); }
};

// Calls a function once, at once.
class CallFunc : public Action {
  public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float getDuration() const override { return 0; }
    Action* clone() const override;
    Action* reverse() const override { return clone(); }

  private:
    std::function<void()> function_;
    bool done_ = false;
};

// Runs actions one after the other; time left over by one goes to the next.
class Sequence : public Action {
  public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    bool init(const std::vector<Action*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override;
    float getDuration() const override;
    Action* clone() const override;
    Action* reverse() const override;

  private:
    std::vector<Action*> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Restarts an action each time it finishes, for ever.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(Action* action);
    bool init(Action* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    float getDuration() const override { return 0; }
    Action* clone() const override;
    Action* reverse() const override;

  private:
    Action* inner_ = nullptr;
};

// Runs the actions of every node, once per frame after the scheduler. Actions of a node that is not in
// the running scene wait.
class ActionManager {
  public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // The action starts now; its first step comes with the next update.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // True while an action of a node in the running scene is there to step (the picture is moving).
    bool hasActiveActions() const;

    void update(float dt);

  private:
    struct Entry {
        Action* action = nullptr;
        Node* target = nullptr;
        bool fresh = true;
        bool removed = false;
    };
    void compact();

    std::vector<Entry> entries_;
    int updating_ = 0;
};

}  // namespace engine
