// SPDX-License-Identifier: MIT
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
    // An idle-safe poll: called like a schedule, it answers whether it did anything.
    using Poll = std::function<bool(float)>;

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
    // Idle-safe work. A schedule that runs counts as a change: the frame it ran in is drawn, and a
    // window keeps running frames while an every-frame schedule is there. A poll (a queue looked at
    // every frame, say) does work only now and then; it runs like a schedule (every frame when
    // `interval` is 0) but counts as a change only when it returns true. A frame in which every poll
    // answered false and nothing else ran or changed is not drawn. Unscheduled like any schedule.
    void schedulePoll(Poll poll, Node* target, const std::string& key, float interval = 0);
    void unschedule(const std::string& key, const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;

    // `target->update(dt)` once per frame, before the timed callbacks. An idle-safe update is one that
    // does work only when something arrives: its frame counts as a change only when it changed a node
    // (see Node::noteVisualChange), started an action or asked for a redraw. Scheduling an update
    // that is already there only sets whether it is idle-safe.
    void scheduleUpdate(Node* target, bool idleSafe = false);
    void unscheduleUpdate(const Node* target);
    bool isUpdateScheduled(const Node* target) const;

    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();

    // Runs what is due; true when anything ran that counts as a change (a poll that did work, or any
    // schedule that is not idle-safe).
    bool update(float dt);
    // Seconds of the clock until something is due: 0 while an update or an every-frame schedule or
    // poll is there, the time to the next timed call otherwise, infinity when nothing is scheduled.
    // Schedules of nodes outside the running scene do not count (their time stands still).
    double getTimeUntilDue() const;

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
        bool idleSafe = false;
    };
    struct UpdateEntry {
        Node* target = nullptr;
        bool removed = false;
        bool idleSafe = false;
    };

    void compact();
    static bool active(const Node* target);

    std::vector<Timer> timers_;
    std::vector<Timer> pendingTimers_;
    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> pendingUpdates_;
    int updating_ = 0;
    bool pollDidWork_ = false;
};

}  // namespace engine
