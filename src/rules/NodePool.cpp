// SPDX-License-Identifier: MIT
// The per-thread free lists of list nodes.
#include "rules/NodePool.h"

#include <array>
#include <atomic>
#include <mutex>
#include <new>
#include <vector>

namespace nodepool {
namespace detail {
thread_local constinit Cache t_cache{};
}  // namespace detail

namespace {

using detail::Cache;
using detail::classOf;
using detail::FreeNode;
using detail::t_cache;

constexpr std::size_t kChunkBytes = 4 * 1024;
// How many nodes move between a thread and the shared list at a time: a thread running short takes this
// many, one past kMaxKept gives this many back, so that nodes never pass back and forth one by one.
constexpr std::size_t kBatch = 256;

// What every thread shares: the free nodes handed on (by threads that ended or kept too many), and the
// chunks carved.
struct Shared {
    std::mutex lock;
    std::array<FreeNode*, kClasses> free{};
    std::array<std::size_t, kClasses> count{};
    std::vector<void*> chunks;
};
Shared& shared() {
    // Never destroyed: lists may still give nodes back while the process's statics go.
    static Shared* const s = new Shared;
    return *s;
}
std::atomic<std::size_t> g_carved{0};

// Hands the thread's free nodes of class c on to the shared list. The shared lock is held.
void handOn(Shared& s, std::size_t c) {
    FreeNode* head = t_cache.free[c];
    if (head == nullptr) return;
    FreeNode* tail = head;
    while (tail->next != nullptr) tail = tail->next;
    tail->next = s.free[c];
    s.free[c] = head;
    s.count[c] += t_cache.count[c];
    t_cache.free[c] = nullptr;
    t_cache.count[c] = 0;
}

// Hands on the first `n` of the thread's free nodes of class c (it holds more). The shared lock is held.
void handOnSome(Shared& s, std::size_t c, std::size_t n) {
    FreeNode* head = t_cache.free[c];
    FreeNode* tail = head;
    for (std::size_t i = 1; i < n; ++i) tail = tail->next;
    t_cache.free[c] = tail->next;
    t_cache.count[c] -= n;
    tail->next = s.free[c];
    s.free[c] = head;
    s.count[c] += n;
}

void pushAll() {
    Shared& s = shared();
    std::lock_guard<std::mutex> guard(s.lock);
    for (std::size_t c = 0; c < kClasses; ++c) handOn(s, c);
}

struct Flusher {
    bool armed = false;
    Flusher() = default;
    Flusher(const Flusher&) = delete;
    Flusher& operator=(const Flusher&) = delete;
    ~Flusher() {
        pushAll();
        t_cache.ended = true;
    }
};
thread_local Flusher t_flusher;

// Fills the thread's empty list of class c: the shared free nodes of that class, or a new chunk.
void refill(std::size_t c) {
    Shared& s = shared();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.free[c] != nullptr) {
        // A batch of the shared nodes, the rest left for the others.
        FreeNode* head = s.free[c];
        FreeNode* tail = head;
        std::size_t n = 1;
        for (; n < kBatch && tail->next != nullptr; ++n) tail = tail->next;
        s.free[c] = tail->next;
        s.count[c] = s.count[c] > n ? s.count[c] - n : 0;
        tail->next = nullptr;
        t_cache.free[c] = head;
        t_cache.count[c] = n;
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
    t_cache.count[c] = count;
    g_carved.fetch_add(count, std::memory_order_relaxed);
}

// Makes sure the thread's flusher exists (it is made on its first use in the thread) before its cache
// holds a node.
void arm() { t_flusher.armed = true; }

}  // namespace

namespace detail {

void* takeSlow(std::size_t c) {
    // A thread that is ending takes fresh memory: nothing would hand its cache over any more.
    if (t_cache.ended) return ::operator new((c + 1) * kStep);
    arm();
    refill(c);
    FreeNode* node = t_cache.free[c];
    t_cache.free[c] = node->next;
    --t_cache.count[c];
    return node;
}

void giveSlow(FreeNode* n, std::size_t c) noexcept {
    if (t_cache.ended) {
        // The thread is ending: the node goes straight to the shared list.
        Shared& s = shared();
        std::lock_guard<std::mutex> guard(s.lock);
        n->next = s.free[c];
        s.free[c] = n;
        ++s.count[c];
        return;
    }
    if (t_cache.free[c] == nullptr) arm();
    n->next = t_cache.free[c];
    t_cache.free[c] = n;
    if (++t_cache.count[c] > kMaxKept) {
        Shared& s = shared();
        std::lock_guard<std::mutex> guard(s.lock);
        handOnSome(s, c, kBatch);
    }
}

}  // namespace detail

std::size_t nodesCarved() { return g_carved.load(std::memory_order_relaxed); }

std::size_t nodesTakenOnThread() { return t_cache.taken; }

}  // namespace nodepool
