// SPDX-License-Identifier: MIT
// Spare storage kept on each thread for the lists an object made for one deal fills: the game's
// controller, its rules object and the table's checks take an emptied list with its room from the deal
// before on the same thread, and give it back when they go. A run of deals asks the heap for that room
// once per thread instead of deal after deal. Nothing is shared between threads: a list taken on one
// thread and given back on another moves to the other thread's spares.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "rules/Card.h"

namespace dealspares {

// The most lists of one kind kept on a thread; a list given back beyond that is freed.
inline constexpr std::size_t kKeptLists = 64;

// The thread's spares of one kind, or null once the thread's spares are gone (an object given back
// while the thread ends after them frees its list instead).
template <class List>
std::vector<List>* shelf() {
    thread_local bool gone = false;
    struct Shelf {
        std::vector<List> lists;
        Shelf() { lists.reserve(kKeptLists); }
        Shelf(const Shelf&) = delete;
        Shelf& operator=(const Shelf&) = delete;
        ~Shelf() { gone = true; }
    };
    if (gone) return nullptr;
    thread_local Shelf spares;
    return &spares.lists;
}

// A list given back on this thread before, as it was given (its contents left as they were), or an
// empty one when there is none.
template <class List>
List take() {
    std::vector<List>* spares = shelf<List>();
    if (spares == nullptr || spares->empty()) return List();
    List out = std::move(spares->back());
    spares->pop_back();
    return out;
}

// Keeps `list`'s room for a later take on this thread; `list` is left empty.
template <class List>
void give(List& list) {
    std::vector<List>* spares = shelf<List>();
    if (spares != nullptr && spares->size() < kKeptLists && list.capacity() > 0)
        spares->push_back(std::move(list));
    list = List();
}

// The room every list of cards is given: a whole hand with the bottom, the longest list a deal fills.
inline constexpr std::size_t kCardRoom = 33;

// An empty list of cards with room for at least `room`.
inline std::vector<Card*> takeCards(std::size_t room = kCardRoom) {
    std::vector<Card*> out = take<std::vector<Card*>>();
    out.clear();
    if (out.capacity() < room) out.reserve(room);
    return out;
}

// The number of spare lists of cards on this thread.
inline std::size_t cardListsKept() {
    const std::vector<std::vector<Card*>>* spares = shelf<std::vector<Card*>>();
    return spares == nullptr ? 0 : spares->size();
}

}  // namespace dealspares
