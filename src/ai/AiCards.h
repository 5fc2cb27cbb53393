// SPDX-License-Identifier: MIT
#pragma once

// Small tests on cards and card lists that the computer seat's tactics share, and the pickers of the trump
// score cards. Internal to the computer seats.

#include <array>
#include <cstddef>
#include <iterator>
#include <list>

#include "rules/Card.h"
#include "rules/GameManager.h"

namespace aicards {

// The tens and kings, and the score ranks: a 5, a 10 or a king.
inline bool isTenOrKing(const Card* card) {
    return card->point == CardPoint10 || card->point == CardPointKing;
}
inline bool isScoreRank(const Card* card) { return card->point == CardPoint5 || isTenOrKing(card); }

inline bool isBigJoker(const Card* card) { return card->point == CardPointBigJoker; }

// One of the four suits: neither the jokers, nor the trumps as a group, nor none.
inline bool isSuit(CardType type) { return type >= CardTypeDiamond && type <= CardTypeSpade; }

inline int pairsInTractors(const TractorList& tractors) {
    int n = 0;
    for (const Tractor& tractor : tractors) n += static_cast<int>(tractor.size());
    return n;
}

// Both cards of the pair, first then second.
template <class Cards>
void appendPair(const Pair& pair, Cards& out) {
    out.push_back(pair.first);
    out.push_back(pair.second);
}

// Up to N records kept in place, filled where they stand: the next free place is handed out to be filled
// and is kept or left for the next one, so that no record is moved and nothing comes from the heap.
template <class T, std::size_t N>
class Shelf {
  public:
    // The next free place; it holds what the last place left unkept held.
    T& next() { return items_[size_]; }
    void keep() { ++size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return items_[i]; }
    T& back() { return items_[size_ - 1]; }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + size_; }

  private:
    std::array<T, N + 1> items_;  // one more, for a place filled and not kept
    std::size_t size_ = 0;
};

// An answer being built: the cards handed out so far, and how many are still owed.
class OwedCards {
  public:
    OwedCards(CardList& out, int owed) : out_(out), owed_(owed) {}

    int owed() const { return owed_; }
    void setOwed(int owed) { owed_ = owed; }
    bool done() const { return owed_ <= 0; }

    void give(Card* card) {
        out_.push_back(card);
        --owed_;
    }
    // A pair as far as it is owed: its first card, then its second.
    void give(const Pair& pair) {
        give(pair.first);
        if (!done()) give(pair.second);
    }

  private:
    CardList& out_;
    int owed_;
};

// Slots of the trump score pickers' position lists, and the order in which score cards go on a trick:
// ten, king, five.
constexpr int kSlotFive = 0;
constexpr int kSlotTen = 1;
constexpr int kSlotKing = 2;
constexpr int kScoreOrder[3] = {kSlotTen, kSlotKing, kSlotFive};

inline const Card* cardOf(const Card* card) { return card; }
inline const Card* cardOf(const Pair& pair) { return pair.first; }

// The last card (pair, by its first card) of the point in a list, or end. Lists run lowest first, so it
// is the highest of them.
template <class List>
typename List::iterator lastOfPoint(List& list, int point) {
    auto found = list.end();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (cardOf(*it)->point == point) found = it;
    }
    return found;
}

// The point of each slot of the trump score pickers.
constexpr CardPoint kSlotPoints[3] = {CardPoint5, CardPoint10, CardPointKing};

// The trump single of a score rank (slot 0 five, 1 ten, 2 king) in a list of trump singles, lowest
// first, or end: the highest card of the rank, unless the rank is the level, whose cards are level cards
// and never given for their points.
inline CardList::iterator trumpScoreSingle(const GameManager& gm, CardList& singles, int slot) {
    auto it = lastOfPoint(singles, kSlotPoints[slot]);
    if (it == singles.end()) return it;
    return gm.isLevelCard(*it) ? singles.end() : it;
}

// The same for the trump pairs.
inline PairList::iterator trumpScorePair(const GameManager& gm, PairList& pairs, int slot) {
    auto it = lastOfPoint(pairs, kSlotPoints[slot]);
    if (it == pairs.end()) return it;
    return gm.isLevelCard(it->first) ? pairs.end() : it;
}

// Takes the trump score singles out of the list in the order ten, king, five, handing each to `give`, for
// as long as `more` answers true.
template <class More, class Give>
void takeTrumpScoreSingles(const GameManager& gm, CardList& singles, More more, Give give) {
    for (int slot : kScoreOrder) {
        if (!more()) return;
        auto it = trumpScoreSingle(gm, singles, slot);
        if (it == singles.end()) continue;
        give(*it);
        singles.erase(it);
    }
}

// The same for the trump score pairs.
template <class More, class Give>
void takeTrumpScorePairs(const GameManager& gm, PairList& pairs, More more, Give give) {
    for (int slot : kScoreOrder) {
        if (!more()) return;
        auto it = trumpScorePair(gm, pairs, slot);
        if (it == pairs.end()) continue;
        give(*it);
        pairs.erase(it);
    }
}

}  // namespace aicards
