// SPDX-License-Identifier: MIT
#include "flow/ThreadCmdManager.h"

#include <utility>

#include "rules/DealSpares.h"

namespace {

// The first ring's length: more than a deal's messages usually wait between two polls.
constexpr std::size_t kFirstRing = 32;

}  // namespace

ThreadCmdManager::ThreadCmdManager() {
    // A ring given back is empty and its length 0 or a power of two, as grow leaves it.
    toUI_.slots = dealspares::take<std::vector<CmdMsg>>();
    toBack_.slots = dealspares::take<std::vector<CmdMsg>>();
}

ThreadCmdManager::~ThreadCmdManager() {
    release(toUI_);
    release(toBack_);
}

void ThreadCmdManager::release(Queue& queue) {
    const std::size_t length = queue.slots.size();
    for (std::size_t i = 0; i < queue.size; ++i) queue.slots[(queue.head + i) & (length - 1)] = CmdMsg();
    queue.size = 0;
    queue.head = 0;
    queue.count.store(0, std::memory_order_relaxed);
    dealspares::give(queue.slots);
}

void ThreadCmdManager::pushCmdToUI(CmdMsg&& msg) { pushBack(toUI_, std::move(msg)); }

int ThreadCmdManager::cmdSizeBackToUI() const { return toUI_.count.load(std::memory_order_acquire); }

void ThreadCmdManager::pushCmdToBack(CmdMsg&& msg) { pushBack(toBack_, std::move(msg)); }

int ThreadCmdManager::cmdSizeUIToBack() const { return toBack_.count.load(std::memory_order_acquire); }

void ThreadCmdManager::grow(Queue& queue) {
    const std::size_t length = queue.slots.size();
    std::vector<CmdMsg> longer(length == 0 ? kFirstRing : 2 * length);
    for (std::size_t i = 0; i < queue.size; ++i)
        longer[i] = std::move(queue.slots[(queue.head + i) & (length - 1)]);
    queue.slots = std::move(longer);
    queue.head = 0;
}

void ThreadCmdManager::pushBack(Queue& queue, CmdMsg&& msg) {
    std::lock_guard<std::mutex> guard(queue.lock);
    if (queue.size == queue.slots.size()) grow(queue);
    queue.slots[(queue.head + queue.size) & (queue.slots.size() - 1)] = std::move(msg);
    ++queue.size;
    queue.count.store(static_cast<int>(queue.size), std::memory_order_release);
}

bool ThreadCmdManager::popFront(Queue& queue, CmdMsg* msg) {
    // Called once mayPop() has seen a message; the queue is read again under the lock.
    std::lock_guard<std::mutex> guard(queue.lock);
    if (queue.size == 0) return false;
    *msg = std::move(queue.slots[queue.head]);
    queue.head = (queue.head + 1) & (queue.slots.size() - 1);
    --queue.size;
    queue.count.store(static_cast<int>(queue.size), std::memory_order_release);
    return true;
}
