// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <deque>
#include <mutex>

#include "flow/CmdMsg.h"
#include "flow/CmdPara.h"
#include "flow/CmdType.h"

// The command channel between the game thread and the table: two first-in-first-out queues, each under
// its own lock, and the pool of ten card-list payloads. A lock is held only for the queue operation
// itself; no payload is touched under it, and no code holds two locks. Each queue also keeps its length
// in an atomic, changed only under the lock, so that polling an empty queue (what both sides do on most
// ticks) is one load and takes no lock.
//
// The pool lives here, next to the queues, so that destroying the channel can hand every queued card
// list back before the pool itself goes away.
class ThreadCmdManager {
  public:
    ThreadCmdManager() = default;
    ThreadCmdManager(const ThreadCmdManager&) = delete;
    ThreadCmdManager& operator=(const ThreadCmdManager&) = delete;

    // Disposes of every message still queued in either direction (records deleted, card lists handed
    // back). Both threads must be done with the channel by then.
    ~ThreadCmdManager();

    // game thread -> table
    void pushCmdToUI(CmdMsg msg);
    int cmdSizeBackToUI() const;
    // Removes the front message and copies it out. Answers false, leaving *msg untouched, when the queue
    // is empty.
    bool popCmdFromBack(CmdMsg* msg) { return mayPop(toUI_, msg) && popFront(toUI_, msg); }

    // table -> game thread
    void pushCmdToBack(CmdMsg msg);
    int cmdSizeUIToBack() const;
    bool popCmdFromUI(CmdMsg* msg) { return mayPop(toBack_, msg) && popFront(toBack_, msg); }

    // The table's form: never blocks, null when all ten payloads are busy.
    [[nodiscard]] CmdPara* getFreeCmdPara() { return pool_.getFreeCmdPara(); }
    // The game thread's form: waits until a payload is handed back; null only once the pool is closed.
    [[nodiscard]] CmdPara* waitFreeCmdPara() { return pool_.waitFreeCmdPara(); }
    CmdParaPool& getCmdParaPool() { return pool_; }

  private:
    struct Queue {
        std::deque<CmdMsg> items;
        std::mutex lock;
        // items.size(), stored under the lock, read without it.
        std::atomic<int> count{0};
    };

    // The poll of an empty queue, inline and without the lock. Only the popping side shrinks a queue, so
    // a zero seen here can only be stale towards empty: a message pushed meanwhile is found next time.
    static bool mayPop(const Queue& queue, const CmdMsg* msg) {
        return msg != nullptr && queue.count.load(std::memory_order_acquire) != 0;
    }
    static void pushBack(Queue& queue, CmdMsg msg);
    static bool popFront(Queue& queue, CmdMsg* msg);
    static void disposeAll(Queue& queue);

    // Declared first so that it is destroyed last.
    CmdParaPool pool_;

    Queue toUI_;
    Queue toBack_;
};
