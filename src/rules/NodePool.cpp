// SPDX-License-Identifier: MIT
// The per-thread free lists of list nodes.
#include "rules/NodePool.h"

#include <array>
#include <atomic>
#include <mutex>
#include <new>
#include <vector>

namespace nodepool {
namespace {

// Sizes are kept in steps of 16 bytes, so that every node is aligned as operator new aligns.
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = kMaxNodeSize / kStep;
constexpr std::size_t kChunkBytes = 4 * 1024;

struct FreeNode {
    FreeNode* next;
};

std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }

// What every thread shares: the free nodes of the threads that have ended, and the chunks carved.
struct Shared {
    std::mutex lock;
    std::array<FreeNode*, kClasses> free{};
    std::vector<void*> chunks;
};
Shared& shared() {
    // Never destroyed: lists may still give nodes back while the process's statics go.
    static Shared* const s = new Shared;
    return *s;
}
std::atomic<std::size_t> g_carved{0};

// A thread's own free lists. Trivially destructible, so it stays usable while the thread's other
// objects are destroyed; the flusher hands the nodes over to the shared lists when the thread ends.
struct Cache {
    std::array<FreeNode*, kClasses> free;
    bool ended;
    std::size_t taken;
};
thread_local Cache t_cache{};

void pushAll(std::array<FreeNode*, kClasses>& from) {
    Shared& s = shared();
    std::lock_guard<std::mutex> guard(s.lock);
    for (std::size_t c = 0; c < kClasses; ++c) {
        FreeNode* head = from[c];
        if (head == nullptr) continue;
        FreeNode* tail = head;
        while (tail->next != nullptr) tail = tail->next;
        tail->next = s.free[c];
        s.free[c] = head;
        from[c] = nullptr;
    }
}

struct Flusher {
    bool armed = false;
    Flusher() = default;
    Flusher(const Flusher&) = delete;
    Flusher& operator=(const Flusher&) = delete;
    ~Flusher() {
        pushAll(t_cache.free);
        t_cache.ended = true;
    }
};
thread_local Flusher t_flusher;

// Fills the thread's empty list of class c: the shared free nodes of that class, or a new chunk.
void refill(std::size_t c) {
    Shared& s = shared();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.free[c] != nullptr) {
        t_cache.free[c] = s.free[c];
        s.free[c] = nullptr;
        return;
    }
    const std::size_t size = (c + 1) * kStep;
    auto* chunk = static_cast<unsigned char*>(::operator new(kChunkBytes));
    s.chunks.push_back(chunk);
    const std::size_t count = kChunkBytes / size;
    FreeNode* head = nullptr;
    for (std::size_t i = count; i-- > 0;) {
        auto* node = reinterpret_cast<FreeNode*>(chunk + i * size);
        node->next = head;
        head = node;
    }
    t_cache.free[c] = head;
    g_carved.fetch_add(count, std::memory_order_relaxed);
}

// Makes sure the thread's flusher exists (it is made on its first use in the thread) before its cache
// holds a node.
void arm() { t_flusher.armed = true; }

}  // namespace

void* take(std::size_t size) {
    const std::size_t c = classOf(size);
    ++t_cache.taken;
    if (t_cache.free[c] == nullptr) {
        // A thread that is ending takes fresh memory: nothing would hand its cache over any more.
        if (t_cache.ended) return ::operator new((c + 1) * kStep);
        arm();
        refill(c);
    }
    FreeNode* node = t_cache.free[c];
    t_cache.free[c] = node->next;
    return node;
}

void give(void* node, std::size_t size) noexcept {
    const std::size_t c = classOf(size);
    auto* n = static_cast<FreeNode*>(node);
    if (t_cache.ended) {
        // The thread is ending: the node goes straight to the shared list.
        Shared& s = shared();
        std::lock_guard<std::mutex> guard(s.lock);
        n->next = s.free[c];
        s.free[c] = n;
        return;
    }
    if (t_cache.free[c] == nullptr) arm();
    n->next = t_cache.free[c];
    t_cache.free[c] = n;
}

std::size_t nodesCarved() { return g_carved.load(std::memory_order_relaxed); }

std::size_t nodesTakenOnThread() { return t_cache.taken; }

}  // namespace nodepool
