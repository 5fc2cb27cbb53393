// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "flow/CmdMsg.h"
#include "flow/CmdType.h"

// The command channel between the game thread and the table: two first-in-first-out queues, each under
// its own lock. A message owns its value and is moved in and out; a lock is held only for the queue
// operation itself, and no code holds two locks. Each queue also keeps its length in an atomic, changed
// only under the lock, so that polling an empty queue (what both sides do on most ticks) is one load and
// takes no lock. What is still queued when the channel goes is destroyed with it.
//
// A queue is a ring of message slots that grows (doubling, the messages kept in order) only when it is
// full: once it has held the most messages a deal keeps waiting, sending and taking allocate nothing. The
// rings come from a channel of an earlier deal on the same thread and go back when the channel goes, so
// a new deal's channel starts at the length the deals before it needed.
class ThreadCmdManager {
  public:
    ThreadCmdManager();
    ~ThreadCmdManager();
    ThreadCmdManager(const ThreadCmdManager&) = delete;
    ThreadCmdManager& operator=(const ThreadCmdManager&) = delete;

    // game thread -> table. A message handed over as a temporary is moved straight into its slot.
    void pushCmdToUI(CmdMsg&& msg);
    void pushCmdToUI(const CmdMsg& msg) { pushCmdToUI(CmdMsg(msg)); }
    int cmdSizeBackToUI() const;
    // Moves the front message out. Answers false, leaving *msg untouched, when the queue is empty.
    bool popCmdFromBack(CmdMsg* msg) { return mayPop(toUI_, msg) && popFront(toUI_, msg); }

    // table -> game thread
    void pushCmdToBack(CmdMsg&& msg);
    void pushCmdToBack(const CmdMsg& msg) { pushCmdToBack(CmdMsg(msg)); }
    int cmdSizeUIToBack() const;
    bool popCmdFromUI(CmdMsg* msg) { return mayPop(toBack_, msg) && popFront(toBack_, msg); }

  private:
    struct Queue {
        // The ring: `size` messages from slots[head] on, wrapping at the end; its length is 0 or a power
        // of two.
        std::vector<CmdMsg> slots;
        std::size_t head = 0;
        std::size_t size = 0;
        std::mutex lock;
        // size, stored under the lock, read without it.
        std::atomic<int> count{0};
    };

    // The poll of an empty queue, inline and without the lock. Only the popping side shrinks a queue, so
    // a zero seen here can only be stale towards empty: a message pushed meanwhile is found next time.
    static bool mayPop(const Queue& queue, const CmdMsg* msg) {
        return msg != nullptr && queue.count.load(std::memory_order_acquire) != 0;
    }
    static void pushBack(Queue& queue, CmdMsg&& msg);
    static bool popFront(Queue& queue, CmdMsg* msg);
    // A full ring twice as long, its messages moved in order to the front. Under the lock.
    static void grow(Queue& queue);
    // The queued messages destroyed and the ring kept for a later channel. Under no lock: only the
    // channel's destructor calls it.
    static void release(Queue& queue);

    Queue toUI_;
    Queue toBack_;
};
