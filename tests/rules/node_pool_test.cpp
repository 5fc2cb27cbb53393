// SPDX-License-Identifier: MIT
// The list nodes' pool: nodes are reused, and the free nodes of a thread that ends are not lost.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "rules/Card.h"
#include "rules/NodePool.h"

namespace {

// Builds and drops a few hand-sized lists of every kind the game uses.
void churnLists() {
    for (int round = 0; round < 20; ++round) {
        CardList cards;
        PairList pairs;
        TractorList tractors;
        for (int i = 0; i < 40; ++i) {
            cards.push_back(nullptr);
            pairs.push_back(Pair{});
        }
        tractors.push_back(pairs);
    }
}

TEST(NodePool, AFreedNodeIsTheNextOneTaken) {
    if (!nodepool::kPooled) GTEST_SKIP() << "nodes come from the heap in this build";
    void* first = nodepool::take(24);
    nodepool::give(first, 24);
    void* again = nodepool::take(24);
    EXPECT_EQ(first, again);
    nodepool::give(again, 24);
}

TEST(NodePool, ThreadsThatEndHandTheirFreeNodesOn) {
    if (!nodepool::kPooled) GTEST_SKIP() << "nodes come from the heap in this build";
    // One thread warms the pool; after it, many threads doing the same work one after another must
    // find the nodes the ended threads left instead of carving new memory each time.
    std::thread([] { churnLists(); }).join();
    const std::size_t warmed = nodepool::nodesCarved();
    for (int t = 0; t < 50; ++t) std::thread([] { churnLists(); }).join();
    EXPECT_EQ(nodepool::nodesCarved(), warmed);
}

TEST(NodePool, AListFreedOnAnotherThreadIsReusedThere) {
    if (!nodepool::kPooled) GTEST_SKIP() << "nodes come from the heap in this build";
    // A list made here and destroyed on a thread that ends: its nodes come back through the shared
    // free list, and a list of the same size made after costs no new memory.
    for (int round = 0; round < 10; ++round) {
        auto* made = new CardList(500, nullptr);
        std::thread([made] { delete made; }).join();
    }
    const std::size_t before = nodepool::nodesCarved();
    for (int round = 0; round < 10; ++round) {
        auto* made = new CardList(500, nullptr);
        std::thread([made] { delete made; }).join();
    }
    EXPECT_EQ(nodepool::nodesCarved(), before);
}

TEST(NodePool, AThreadThatFreesWhatOthersMadeHandsItOn) {
    if (!nodepool::kPooled) GTEST_SKIP() << "nodes come from the heap in this build";
    // A new thread makes each list and this thread, which lives on, drops it (as the game's deals are
    // made on a game thread and dropped by the table): the nodes must come back to the threads that
    // make lists, not pile up here while every new thread carves fresh memory.
    auto makeOnAThread = [] {
        CardList* made = nullptr;
        std::thread([&made] { made = new CardList(3000, nullptr); }).join();
        delete made;
    };
    for (int round = 0; round < 5; ++round) makeOnAThread();
    const std::size_t before = nodepool::nodesCarved();
    for (int round = 0; round < 30; ++round) makeOnAThread();
    EXPECT_LE(nodepool::nodesCarved(), before + 3000);
}

}  // namespace
