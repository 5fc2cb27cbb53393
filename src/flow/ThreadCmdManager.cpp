// SPDX-License-Identifier: MIT
#include "flow/ThreadCmdManager.h"

#include <utility>

void ThreadCmdManager::pushCmdToUI(CmdMsg msg) { pushBack(toUI_, std::move(msg)); }

int ThreadCmdManager::cmdSizeBackToUI() const { return toUI_.count.load(std::memory_order_acquire); }

void ThreadCmdManager::pushCmdToBack(CmdMsg msg) { pushBack(toBack_, std::move(msg)); }

int ThreadCmdManager::cmdSizeUIToBack() const { return toBack_.count.load(std::memory_order_acquire); }

void ThreadCmdManager::pushBack(Queue& queue, CmdMsg msg) {
    // A deque allocates a block only every few messages, not a node per message.
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.items.push_back(std::move(msg));
    queue.count.store(static_cast<int>(queue.items.size()), std::memory_order_release);
}

bool ThreadCmdManager::popFront(Queue& queue, CmdMsg* msg) {
    // Called once mayPop() has seen a message; the queue is read again under the lock.
    std::lock_guard<std::mutex> guard(queue.lock);
    if (queue.items.empty()) return false;
    *msg = std::move(queue.items.front());
    queue.items.pop_front();
    queue.count.store(static_cast<int>(queue.items.size()), std::memory_order_release);
    return true;
}
