// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>

// The nodes of the card lists come from per-thread free lists instead of the general heap: a hand, a
// play or a holding analysed for a choice makes and drops hundreds of list nodes a deal, and taking a
// node from a free list costs a few instructions where the heap costs tens of nanoseconds. The lists
// are still std::list, so every walk over them goes in the same order as before.
//
// A node freed on another thread than the one that made it joins that thread's free list; when a thread
// ends, its free nodes go to a shared list that the next thread to run short takes from. The memory is
// kept for the process (the nodes a deal needs are reused deal after deal). Under AddressSanitizer the
// nodes come from the heap as before, so that a use after free is still caught.
namespace nodepool {

// Nodes of up to this many bytes and an alignment of at most 16 come from the pool.
inline constexpr std::size_t kMaxNodeSize = 64;

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif
#else
inline constexpr bool kPooled = true;
#endif

// Sizes are kept in steps of 16 bytes, so that every node is aligned as operator new aligns.
inline constexpr std::size_t kStep = 16;
inline constexpr std::size_t kClasses = kMaxNodeSize / kStep;
// The most free nodes of one size a thread keeps: a thread that frees more than it takes (lists made on
// another thread and dropped here) hands the rest on to the threads that take them.
inline constexpr std::size_t kMaxKept = 1024;

namespace detail {

struct FreeNode {
    FreeNode* next;
};

// A thread's own free lists. Trivially destructible and constant-initialised, so it stays usable while
// the thread's other objects are destroyed and is read without a call; a flusher (NodePool.cpp) hands
// the nodes over to the shared lists when the thread ends. A list only ever holds a node once the
// thread's flusher is made, and stays empty once the thread is ending.
struct Cache {
    FreeNode* free[kClasses];
    std::size_t count[kClasses];
    bool ended;
    std::size_t taken;
};
extern thread_local constinit Cache t_cache;

constexpr std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }

// The slow ways: an empty list refilled (or fresh memory for an ending thread), and a node given back
// to a full list or on an ending thread.
void* takeSlow(std::size_t c);
void giveSlow(FreeNode* node, std::size_t c) noexcept;

}  // namespace detail

// A node of `size` bytes (1..kMaxNodeSize), and its return. The common case (a node on this thread's
// list, room on it to give one back) is a few instructions in line.
inline void* take(std::size_t size) {
    detail::Cache& cache = detail::t_cache;
    const std::size_t c = detail::classOf(size);
    ++cache.taken;
    detail::FreeNode* node = cache.free[c];
    if (node == nullptr) [[unlikely]]
        return detail::takeSlow(c);
    cache.free[c] = node->next;
    --cache.count[c];
    return node;
}

inline void give(void* node, std::size_t size) noexcept {
    detail::Cache& cache = detail::t_cache;
    const std::size_t c = detail::classOf(size);
    auto* n = static_cast<detail::FreeNode*>(node);
    if (cache.free[c] == nullptr || cache.count[c] >= kMaxKept) [[unlikely]] {
        detail::giveSlow(n, c);
        return;
    }
    n->next = cache.free[c];
    cache.free[c] = n;
    ++cache.count[c];
}

// The nodes made from fresh memory so far, over all threads, and the nodes this thread has taken (what a
// benchmark reports beside the heap's own count).
std::size_t nodesCarved();
std::size_t nodesTakenOnThread();

}  // namespace nodepool

template <class T>
class PoolAllocator {
  public:
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t n) {
        if (pooled(n)) return static_cast<T*>(nodepool::take(sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (pooled(n)) {
            nodepool::give(p, sizeof(T));
        } else {
            std::allocator<T>().deallocate(p, n);
        }
    }

    template <class U>
    bool operator==(const PoolAllocator<U>& /*other*/) const noexcept {
        return true;
    }

  private:
    static constexpr bool pooled(std::size_t n) {
        return nodepool::kPooled && n == 1 && sizeof(T) <= nodepool::kMaxNodeSize && alignof(T) <= 16;
    }
};
