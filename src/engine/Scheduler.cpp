// SPDX-License-Identifier: MIT
#include "engine/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/Node.h"

namespace engine {

namespace {

// Float time steps of a frame add up to a hair below the whole second; a schedule is due when its time
// has come within this margin.
constexpr double kDueMargin = 1e-5;

}  // namespace

Scheduler::~Scheduler() = default;

// Entries of a node that is not running are passed over, not dropped: their time stands still and
// goes on from there when the node runs again. Without a target an entry is active at all times.
bool Scheduler::active(const Node* target) { return target == nullptr || target->isRunning(); }

void Scheduler::schedule(Callback callback, Node* target, const std::string& key, float interval,
                         unsigned times, float delay) {
    // A key is unique per target, so scheduling it again replaces the earlier timer and starts its
    // count anew.
    unschedule(key, target);
    Timer timer;
    timer.callback = std::move(callback);
    timer.target = target;
    timer.key = key;
    timer.interval = std::max(0.0f, interval);
    // 0 means no limit, since the count is lowered only while it is above 0.
    timer.remaining = times;
    // Without a delay the first call comes after one interval. With neither delay nor interval
    // this is 0, the form update() takes as a call on every frame.
    timer.nextFire = delay > 0 ? delay : timer.interval;
    if (updating_ > 0) {
        // During an update the new entry waits in the pending list, because growing `timers_`
        // could move the callback that is running.
        pendingTimers_.push_back(std::move(timer));
    } else {
        timers_.push_back(std::move(timer));
    }
}

void Scheduler::schedulePoll(Poll poll, Node* target, const std::string& key, float interval) {
    schedule(
        [this, poll = std::move(poll)](float dt) {
            // The timer's callback returns nothing, so a poll that found work reports it through
            // this flag, which update() adds to its answer.
            if (poll(dt)) pollDidWork_ = true;
        },
        target, key, interval, 0, 0);
    // The entry just added is the last of its list.
    (updating_ > 0 ? pendingTimers_ : timers_).back().idleSafe = true;
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (Timer& t : *list) {
            if (!t.removed && t.target == target && t.key == key) t.removed = true;
        }
    }
    // While an update is running the entries stay in place, marked; the outermost update() removes
    // them at its end.
    if (updating_ == 0) compact();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    for (const auto* list : {&timers_, &pendingTimers_}) {
        for (const Timer& t : *list) {
            if (!t.removed && t.target == target && t.key == key) return true;
        }
    }
    return false;
}

void Scheduler::scheduleUpdate(Node* target, bool idleSafe) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& u : *list) {
            if (u.target == target && !u.removed) {
                // A node has at most one live update entry; asking again changes just this flag
                // and keeps its place in the order.
                u.idleSafe = idleSafe;
                return;
            }
        }
    }
    (updating_ > 0 ? pendingUpdates_ : updates_).push_back({target, false, idleSafe});
}

void Scheduler::unscheduleUpdate(const Node* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& u : *list) {
            if (u.target == target) u.removed = true;
        }
    }
    if (updating_ == 0) compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (const UpdateEntry& u : *list) {
            if (u.target == target && !u.removed) return true;
        }
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (Timer& t : *list) {
            if (t.target == target) t.removed = true;
        }
    }
    // This also compacts when no update is running, which clears the timers marked above.
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (Timer& t : *list) t.removed = true;
    }
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& u : *list) u.removed = true;
    }
    if (updating_ == 0) compact();
}

// Must run only while no update is in progress, since it moves entries and destroys callbacks.
// Removed entries go first, so one that was scheduled and cancelled within the same update never
// joins the main lists. The rest are appended in the order they were scheduled, and get their
// first turn in the next update.
void Scheduler::compact() {
    auto dropTimers = [](std::vector<Timer>& v) {
        v.erase(std::remove_if(v.begin(), v.end(), [](const Timer& t) { return t.removed; }), v.end());
    };
    auto dropUpdates = [](std::vector<UpdateEntry>& v) {
        v.erase(std::remove_if(v.begin(), v.end(), [](const UpdateEntry& u) { return u.removed; }), v.end());
    };
    dropTimers(timers_);
    dropTimers(pendingTimers_);
    dropUpdates(updates_);
    dropUpdates(pendingUpdates_);
    for (Timer& t : pendingTimers_) timers_.push_back(std::move(t));
    pendingTimers_.clear();
    for (UpdateEntry& u : pendingUpdates_) updates_.push_back(u);
    pendingUpdates_.clear();
}

bool Scheduler::update(float dt) {
    bool worked = false;
    // An update() called from within a callback must not wipe what the outer one has gathered, so
    // only the outermost resets the flag. For the same reason `updating_` is a counter and not a
    // bool.
    if (updating_ == 0) pollDidWork_ = false;
    ++updating_;
    // Entries are addressed by index: callbacks may schedule (into the pending lists) or unschedule
    // (by marking), never reallocate the lists walked here.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].removed || !active(updates_[i].target)) continue;
        // Holds a reference during the call, so a node that is released by its own update lives
        // until the call returns.
        RefPtr<Node> keep(updates_[i].target);
        // Entries marked idle-safe do not count as work, so a frame in which nothing else ran can
        // answer false.
        if (!updates_[i].idleSafe) worked = true;
        keep->update(dt);
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].removed || !active(timers_[i].target)) continue;
        timers_[i].elapsed += dt;
        RefPtr<Node> keep(timers_[i].target);
        if (timers_[i].interval <= 0 && timers_[i].nextFire <= 0) {
            // Every frame.
            if (!timers_[i].idleSafe) worked = true;
            timers_[i].callback(dt);
            // The callback may have unscheduled its own timer, so the mark is looked at before
            // counting down.
            if (!timers_[i].removed && timers_[i].remaining > 0 && --timers_[i].remaining == 0) {
                timers_[i].removed = true;
            }
            continue;
        }
        // A long frame catches up on every call that fell due in it, in order.
        while (!timers_[i].removed && timers_[i].elapsed + kDueMargin >= timers_[i].nextFire) {
            Timer& t = timers_[i];
            // The callback is told the time between due moments, not the frame's length, so the
            // steps add up exactly without drifting.
            float since = static_cast<float>(t.nextFire - t.lastFire);
            t.lastFire = t.nextFire;
            t.nextFire += t.interval > 0 ? t.interval : 0;
            bool last = t.remaining > 0 && --t.remaining == 0;
            // Marked before the call, so inside its last call the timer no longer counts as
            // scheduled and the callback may schedule the same key again.
            if (last) t.removed = true;
            if (!t.idleSafe) worked = true;
            // Entries are only marked while updating, so the callback stays alive while it runs.
            t.callback(since);
            if (timers_[i].interval <= 0) {
                // A one-shot delay followed by every-frame calls: from now on it runs per frame.
                timers_[i].nextFire = 0;
                // With no interval the due time does not move on, so without leaving here the loop
                // would not end.
                break;
            }
        }
    }
    --updating_;
    if (updating_ == 0) compact();
    return worked || pollDidWork_;
}

// Tells how long a caller may wait before update() has something to run: 0 if an active node wants
// updates or a timer runs on every frame, infinity if nothing is scheduled. Idle-safe entries
// count here like the others.
double Scheduler::getTimeUntilDue() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (const UpdateEntry& u : *list) {
            if (!u.removed && active(u.target)) return 0;
        }
    }
    for (const auto* list : {&timers_, &pendingTimers_}) {
        for (const Timer& t : *list) {
            if (t.removed || !active(t.target)) continue;
            if (t.interval <= 0 && t.nextFire <= 0) return 0;  // every frame
            // Takes off the same margin update() allows, so a wait of this length is enough for
            // the timer to be due; an overdue timer gives 0, not a negative time.
            soonest = std::min(soonest, std::max(0.0, t.nextFire - t.elapsed - kDueMargin));
        }
    }
    return soonest;
}

}  // namespace engine
