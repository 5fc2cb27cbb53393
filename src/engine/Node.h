// SPDX-License-Identifier: MIT
// The node tree: placement, look, children, life cycle, actions and schedules of every visible thing.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;
    using ScheduleCallback = std::function<void(float)>;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // ---- changes to the picture. Every change to how a node is placed or looks, and every child
    // added, removed or re-ordered, sets one flag; the director takes it once per frame, so that a
    // window draws only the frames in which something changed. A node type with a look of its own
    // calls noteVisualChange() when that look changes (a new text, a new image).
    static void noteVisualChange() { visualChange_.store(true, std::memory_order_relaxed); }
    static bool hasVisualChange() { return visualChange_.load(std::memory_order_relaxed); }
    // Reads and clears the flag.
    static bool takeVisualChange() { return visualChange_.exchange(false, std::memory_order_relaxed); }

    // ---- children
    // A child is retained by its parent. Adding a node that already has a parent, or null, is refused
    // with a warning.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // With cleanup the child's actions and schedules (and those of its subtree) are stopped too.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In the order they were added.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Children in drawing order: by z-order, then by the order they were added or last re-ordered.
    const std::vector<Node*>& getSortedChildren() const;
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }

    // ---- placement: the anchor point (a fraction of the content size) sits at the position
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }

    // ---- look. Opacity multiplies down the tree; the colour tints this node only.
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    // Visible itself and every ancestor visible.
    bool isVisibleInTree() const;

    // ---- identity
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // ---- transforms
    Transform getNodeToParentTransform() const;
    Transform getNodeToWorldTransform() const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // The content rectangle in world (design) space.
    Rect getWorldBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // ---- life cycle: a node is running while it is part of the running scene
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and schedules of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    Scene* getScene() const;

    // ---- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ---- schedules (see Scheduler::schedule)
    virtual void update(float dt);
    void scheduleUpdate();
    // update() every frame as idle-safe work: the frame is drawn only when the update changed
    // something (see Scheduler::scheduleUpdate), so a window can rest while it finds nothing to do.
    void scheduleIdleSafeUpdate();
    void unscheduleUpdate();
    // Every `interval` seconds (every frame when 0) until unscheduled, first after `delay` seconds.
    void schedule(ScheduleCallback callback, const std::string& key, float interval = 0, float delay = 0);
    // `times` calls in all.
    void schedule(ScheduleCallback callback, const std::string& key, float interval, unsigned times,
                  float delay);
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key);
    // Every `interval` seconds (every frame when 0), counting as a change only when it returns true
    // (see Scheduler::schedulePoll).
    void schedulePoll(std::function<bool(float)> poll, const std::string& key, float interval = 0);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // ---- drawing
    virtual void visit(Renderer& renderer, const Transform& parentTransform, uint8_t parentOpacity);
    // Draws this node's own content; `world` maps its content space to design space.
    virtual void draw(Renderer& renderer, const Transform& world, uint8_t opacity);

  protected:
    std::vector<Node*> children_;
    mutable std::vector<Node*> sortedChildren_;
    mutable bool sortDirty_ = false;

  private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);

    // Set from the UI thread only; atomic so that a node made on another thread (a test's) is no race.
    static inline std::atomic<bool> visualChange_{false};

    Node* parent_ = nullptr;
    Vec2 position_;
    Vec2 anchorPoint_{0.5f, 0.5f};
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = kInvalidTag;
    std::string name_;
    int localZOrder_ = 0;
    unsigned long long orderOfArrival_ = 0;
    bool running_ = false;
};

}  // namespace engine
