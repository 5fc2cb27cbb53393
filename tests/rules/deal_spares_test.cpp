// SPDX-License-Identifier: MIT
// The room of a deal's lists, kept on each thread from one deal's objects to the next.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "rules/DealSpares.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"

namespace {

// Empties the calling thread's spares of card lists, so that a case starts from none.
void emptySpareCardLists() {
    while (dealspares::cardListsKept() > 0) (void)dealspares::take<std::vector<Card*>>();
}

}  // namespace

TEST(DealSpares, ARulesObjectTakesTheTrickListsOfTheOneBeforeItOnTheThread) {
    emptySpareCardLists();
    MemoryKeyValueStore store;
    {
        GameManager before(&store);
        // Filled as a trick fills them; they go back emptied.
        before.getPlayCardSession().plays[2].push_back(GameManager::initcardlist());
    }
    EXPECT_EQ(dealspares::cardListsKept(), 4u);
    GameManager gm(&store);
    EXPECT_EQ(dealspares::cardListsKept(), 0u);
    for (const std::vector<Card*>& cards : gm.getPlayCardSession().plays) {
        EXPECT_TRUE(cards.empty());
        EXPECT_GE(cards.capacity(), dealspares::kCardRoom);
    }
}

TEST(DealSpares, ListsTakeTheirRoomAndComeBackEmptied) {
    emptySpareCardLists();
    struct Case {
        std::size_t room;     // asked for
        std::size_t filled;   // cards put in before it is given back
        std::size_t atLeast;  // the room the next list taken has
    };
    const Case cases[] = {{0, 0, 0}, {8, 8, 8}, {33, 40, 40}, {108, 3, 108}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        std::vector<Card*> cards = dealspares::takeCards(c.room);
        EXPECT_TRUE(cards.empty());
        EXPECT_GE(cards.capacity(), c.room);
        cards.assign(c.filled, GameManager::initcardlist());
        dealspares::give(cards);
        EXPECT_TRUE(cards.empty());
        const std::vector<Card*> next = dealspares::takeCards(0);
        EXPECT_TRUE(next.empty());
        EXPECT_GE(next.capacity(), c.atLeast);
        EXPECT_EQ(dealspares::cardListsKept(), 0u);
    }
}

TEST(DealSpares, KeepsABoundedNumberAndNoneWithoutRoom) {
    emptySpareCardLists();
    std::vector<Card*> empty;
    dealspares::give(empty);
    EXPECT_EQ(dealspares::cardListsKept(), 0u);
    for (std::size_t i = 0; i < dealspares::kKeptLists + 10; ++i) {
        std::vector<Card*> cards(3);
        dealspares::give(cards);
    }
    EXPECT_EQ(dealspares::cardListsKept(), dealspares::kKeptLists);
    emptySpareCardLists();
}

TEST(DealSpares, EachThreadKeepsItsOwn) {
    emptySpareCardLists();
    std::size_t keptThere = 0;
    std::size_t keptThereAfter = 0;
    std::thread other([&] {
        std::vector<Card*> cards = dealspares::takeCards();
        dealspares::give(cards);
        keptThere = dealspares::cardListsKept();
        std::vector<Card*> again = dealspares::takeCards();
        keptThereAfter = dealspares::cardListsKept();
        dealspares::give(again);
    });
    other.join();
    EXPECT_EQ(keptThere, 1u);
    EXPECT_EQ(keptThereAfter, 0u);
    EXPECT_EQ(dealspares::cardListsKept(), 0u);
}
