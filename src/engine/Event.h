// SPDX-License-Identifier: MIT
// Touch and key input: listeners bound to nodes, dispatched in the order the nodes are drawn, topmost
// first.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Node;

// Key codes of the engine. Escape is also the back key of a phone.
enum class KeyCode : int {
    None = 0,
    Escape = 6,
    Back = 6,
    Backspace = 7,
    Tab = 9,
    Return = 13,
    Space = 32,
    Num0 = 48,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    A = 65,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    Left = 200,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    F1 = 220,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // The right mouse button, handed to the key listeners: what it does depends on no place on screen.
    SecondaryClick = 250,
    // Ctrl+Z, the desktop's undo, handed on as one key.
    Undo = 251,
    Unknown = 255,
};

// One finger (or the mouse), in design coordinates with the origin at the bottom-left corner.
class Touch : public Ref {
  public:
    static Touch* create(int id, const Vec2& location);
    bool init(int id, const Vec2& location);

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(const Vec2& location);

  private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

class Event {
  public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type type) : type_(type) {}

    Type getType() const { return type_; }
    // The node of the listener being called.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }
    // No further listener receives this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

  private:
    Type type_;
    Node* currentTarget_ = nullptr;
    bool stopped_ = false;
};

// A listener that takes touches one at a time. `onTouchBegan` returns true to claim the touch: only
// then do moved and ended (or cancelled) follow. A swallowing listener that claims a touch hides it
// from the listeners below.
class TouchListener : public Ref {
  public:
    static TouchListener* create();
    bool init() { return true; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

  private:
    friend class EventDispatcher;
    bool swallow_ = false;
    bool enabled_ = true;
    bool removed_ = false;
    Node* node_ = nullptr;
    std::vector<int> claimed_;
};

// Receives every key; keys are not swallowed.
class KeyListener : public Ref {
  public:
    static KeyListener* create();
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

  private:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool removed_ = false;
    Node* node_ = nullptr;
};

// Listeners are bound to a node (scene-graph priority): they hear events only while the node is in
// the running scene and visible, the node drawn on top first. A node's listeners go when it is
// destroyed.
class EventDispatcher {
  public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    void addTouchListener(TouchListener* listener, Node* node);
    void addKeyListener(KeyListener* listener, Node* node);
    void removeTouchListener(TouchListener* listener);
    void removeKeyListener(KeyListener* listener);
    void removeListenersForNode(const Node* node);
    void removeAllListeners();
    std::size_t getListenerCount() const { return touchListeners_.size() + keyListeners_.size(); }

    // While disabled (during a scene transition) all input is dropped, and touches in progress end
    // as cancelled.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Input from a backend or a test, in design coordinates.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id);
    void keyPressed(KeyCode code);
    void keyReleased(KeyCode code);

  private:
    enum class Phase { Moved, Ended, Cancelled };
    // The running scene's nodes that have listeners, topmost first.
    std::vector<Node*> nodesTopFirst() const;
    void finishTouch(int id, const Vec2* location, Phase phase);
    template <class L>
    static std::vector<RefPtr<L>> inNodeOrder(const std::vector<L*>& listeners,
                                              const std::vector<Node*>& nodes);
    void compact();

    std::vector<TouchListener*> touchListeners_;
    std::vector<KeyListener*> keyListeners_;
    std::map<int, Touch*> touches_;
    bool enabled_ = true;
    int dispatching_ = 0;
};

}  // namespace engine
