// Per-frame updates and timed callbacks, advanced by the director's clock.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Calls `callback` every `interval` seconds (every frame when 0), the first time `delay` seconds
    // from now (or one interval from now when `delay` is 0), `times` times in all (0: until
    // unscheduled). The callback receives the time since its previous call. A callback of a node runs
    // only while the node is in the running scene, and its time stands still meanwhile. Scheduling
    // the same key on the same target again replaces the earlier entry.
    void schedule(Callback callback, Node* target, const std::string& key, float interval, unsigned times,
                  float delay);
    void unschedule(const std::string& key, const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;

    // `target->update(dt)` once per frame, before the timed callbacks.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(const Node* target);
    bool isUpdateScheduled(const Node* target) const;

    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();

    void update(float dt);

  private:
    struct Timer {
        Callback callback;
        Node* target = nullptr;
        std::string key;
        double interval = 0;
        unsigned remaining = 0;  // 0: forever
        double elapsed = 0;
        double nextFire = 0;
        double lastFire = 0;
        bool removed = false;
    };
    struct UpdateEntry {
        Node* target = nullptr;
        bool removed = false;
    };

    void compact();
    static bool active(const Node* target);

    std::vector<Timer> timers_;
    std::vector<Timer> pendingTimers_;
    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> pendingUpdates_;
    int updating_ = 0;
};

}  // namespace engine
