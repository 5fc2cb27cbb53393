// SPDX-License-Identifier: MIT
#include "flow/ThreadCmdManager.h"

// ---- CmdPara ----

bool CmdPara::getUsed() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!busy_) {
        busy_ = true;
        return false;
    }
    return true;
}

bool CmdPara::isBusy() const {
    std::lock_guard<std::mutex> guard(lock_);
    return busy_;
}

void CmdPara::setBusy() {
    std::lock_guard<std::mutex> guard(lock_);
    busy_ = true;
}

void CmdPara::setFree() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        busy_ = false;
    }
    // Our own lock is released before the pool's is taken.
    if (pool_ != nullptr) pool_->handedBack();
}

void CmdPara::setListEmpty() {
    // The list is ours until busy is cleared; clearing it first means the next claimant finds it empty.
    list_.clear();
    setFree();
}

// ---- CmdParaPool ----

CmdParaPool::CmdParaPool() {
    for (CmdPara& para : paras_) para.pool_ = this;
}

CmdPara* CmdParaPool::getFreeCmdPara() {
    for (CmdPara& para : paras_) {
        if (!para.getUsed()) return &para;
    }
    return nullptr;
}

CmdPara* CmdParaPool::waitFreeCmdPara() {
    for (;;) {
        std::uint64_t seen = 0;
        {
            std::lock_guard<std::mutex> guard(waitLock_);
            if (closed_) return nullptr;
            seen = handBacks_;
        }
        // Scanned without the pool's lock: each object's flag is tested under its own lock only.
        if (CmdPara* para = getFreeCmdPara()) return para;
        // A hand-back since `seen` was read may have been missed by the scan; the count tells.
        std::unique_lock<std::mutex> lock(waitLock_);
        ++waiting_;
        handedBackCv_.wait(lock, [&] { return closed_ || handBacks_ != seen; });
        --waiting_;
    }
}

void CmdParaPool::handedBack() {
    {
        std::lock_guard<std::mutex> guard(waitLock_);
        ++handBacks_;
    }
    handedBackCv_.notify_all();
}

void CmdParaPool::close() {
    {
        std::lock_guard<std::mutex> guard(waitLock_);
        closed_ = true;
    }
    handedBackCv_.notify_all();
}

bool CmdParaPool::isClosed() const {
    std::lock_guard<std::mutex> guard(waitLock_);
    return closed_;
}

int CmdParaPool::waitingSenders() const {
    std::lock_guard<std::mutex> guard(waitLock_);
    return waiting_;
}

int CmdParaPool::indexOf(const CmdPara* para) const {
    for (int i = 0; i < kCmdParaPoolSize; ++i) {
        if (&paras_[static_cast<std::size_t>(i)] == para) return i;
    }
    return -1;
}

int CmdParaPool::freeCount() const {
    int n = 0;
    for (const CmdPara& para : paras_) {
        if (!para.isBusy()) ++n;
    }
    return n;
}

// ---- ThreadCmdManager ----

ThreadCmdManager::~ThreadCmdManager() {
    disposeAll(toUI_);
    disposeAll(toBack_);
}

void ThreadCmdManager::pushCmdToUI(CmdMsg msg) { pushBack(toUI_, msg); }

int ThreadCmdManager::cmdSizeBackToUI() const { return toUI_.count.load(std::memory_order_acquire); }

void ThreadCmdManager::pushCmdToBack(CmdMsg msg) { pushBack(toBack_, msg); }

int ThreadCmdManager::cmdSizeUIToBack() const { return toBack_.count.load(std::memory_order_acquire); }

void ThreadCmdManager::pushBack(Queue& queue, CmdMsg msg) {
    // A deque allocates a block only every few dozen messages, not a node per message.
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.items.push_back(msg);
    queue.count.store(static_cast<int>(queue.items.size()), std::memory_order_release);
}

bool ThreadCmdManager::popFront(Queue& queue, CmdMsg* msg) {
    // Called once mayPop() has seen a message; the queue is read again under the lock.
    std::lock_guard<std::mutex> guard(queue.lock);
    if (queue.items.empty()) return false;
    *msg = queue.items.front();
    queue.items.pop_front();
    queue.count.store(static_cast<int>(queue.items.size()), std::memory_order_release);
    return true;
}

void ThreadCmdManager::disposeAll(Queue& queue) {
    std::deque<CmdMsg> left;
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        left.swap(queue.items);
        queue.count.store(0, std::memory_order_release);
    }
    for (CmdMsg& msg : left) msg.disposeValue();
}
