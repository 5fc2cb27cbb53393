// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>

class Card;
class CmdParaPool;

// A reusable card-list payload. It belongs to one side at a time: the claimant fills it, the message
// carries it over, the receiver empties it with setListEmpty(), which hands it back to the pool. Only the
// busy flag is shared between the threads, and it changes only under the object's own lock.
class CmdPara {
  public:
    CmdPara() = default;
    CmdPara(const CmdPara&) = delete;
    CmdPara& operator=(const CmdPara&) = delete;

    // Test-and-claim in one step: when free, mark busy and answer false; when busy, answer true.
    bool getUsed();
    bool isBusy() const;
    void setBusy();
    // Clears busy; a sender waiting on the pool wakes up.
    void setFree();

    void push_back(Card* card) { list_.push_back(card); }
    std::list<Card*>& getList() { return list_; }
    const std::list<Card*>& getList() const { return list_; }

    // The receiver's way to hand the object back: the list is emptied, then the object is free.
    void setListEmpty();

  private:
    friend class CmdParaPool;

    std::list<Card*> list_;
    bool busy_ = false;
    mutable std::mutex lock_;
    CmdParaPool* pool_ = nullptr;
};

inline constexpr int kCmdParaPoolSize = 10;

// The ten card-list payloads both threads claim from.
//
// getFreeCmdPara() never blocks: it answers null when all ten are busy, and the caller must cope (the
// table's thread uses it, since it is the one that drains the queue that frees payloads and so must never
// wait). waitFreeCmdPara() is the game thread's form: it sleeps on a condition variable until a payload
// is handed back, and answers null only once the pool is closed.
class CmdParaPool {
  public:
    CmdParaPool();
    CmdParaPool(const CmdParaPool&) = delete;
    CmdParaPool& operator=(const CmdParaPool&) = delete;

    // Tries the ten objects in their fixed order and returns the first free one, now claimed; null when
    // all ten are busy.
    [[nodiscard]] CmdPara* getFreeCmdPara();

    // Like getFreeCmdPara(), but waits until an object is handed back. Null only after close().
    [[nodiscard]] CmdPara* waitFreeCmdPara();

    // Wakes every waiting sender with null and makes later waits answer null at once. The owner calls
    // this when the game is shutting down so a waiting game thread can leave its loop.
    void close();
    bool isClosed() const;

    // Number of senders now asleep in waitFreeCmdPara().
    int waitingSenders() const;

    CmdPara& at(int index) { return paras_[static_cast<std::size_t>(index)]; }
    int indexOf(const CmdPara* para) const;
    int freeCount() const;

  private:
    friend class CmdPara;
    void handedBack();

    std::array<CmdPara, kCmdParaPoolSize> paras_;
    mutable std::mutex waitLock_;
    std::condition_variable handedBackCv_;
    std::uint64_t handBacks_ = 0;
    int waiting_ = 0;
    bool closed_ = false;
};
