// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <list>

#include "rules/NodePool.h"

// The card vocabulary shared by the whole game.
//
// A card is a pointer into the one process-wide array of 108 cards (GameManager::initcardlist). Cards are
// never copied or freed: hands, the deck, plays, the bottom and messages all hold Card* into that array.
// The two copies of a card (one from each deck) are distinct objects: code that removes a particular card
// compares pointers, code that looks for a pair compares suit and point.

// A card's suit. 0..3 are the four suits, 4 is the suit of both jokers (and, as a called suit, no-trump).
// 5 is the trump group: no card has it as its own suit, it is what GameManager::getCardType answers for
// every trump. 6 means none (nothing led yet, nothing called yet).
enum CardType : std::int32_t {
    CardTypeDiamond = 0,
    CardTypeClub = 1,
    CardTypeHeart = 2,
    CardTypeSpade = 3,
    CardTypeJoker = 4,
    CardTypeMain = 5,
    CardTypeNone = 6,
};

// Whether a called suit is one of the four suits (0..3): a call of a suit, not of no-trump, and not none.
inline bool isSuitCall(CardType called) { return called >= CardTypeDiamond && called <= CardTypeSpade; }

// 2..10, jack 11, queen 12, king 13, ace 14, small joker 15, big joker 16.
enum CardPoint : std::int32_t {
    CardPoint2 = 2,
    CardPoint3 = 3,
    CardPoint4 = 4,
    CardPoint5 = 5,
    CardPoint6 = 6,
    CardPoint7 = 7,
    CardPoint8 = 8,
    CardPoint9 = 9,
    CardPoint10 = 10,
    CardPointJack = 11,
    CardPointQueen = 12,
    CardPointKing = 13,
    CardPointAce = 14,
    CardPointSmallJoker = 15,
    CardPointBigJoker = 16,
};

// The four seats; play passes from seat p to seat (p + 1) % 4. 4 means none (no declarer or leader yet).
enum PlayerName : std::int32_t {
    PlayerNameHuman = 0,     // bottom of the screen
    PlayerNameRight = 1,     // computer seat on the right
    PlayerNameOpposite = 2,  // computer seat opposite, the human's partner
    PlayerNameLeft = 3,      // computer seat on the left
    PlayerNameNone = 4,
};

// One physical card: two 32-bit fields, suit then point.
class Card {
  public:
    CardType suit;
    CardPoint point;

    bool isJoker() const { return suit == CardTypeJoker; }
    // Same suit and point: the other copy of the card, or the card itself.
    bool isSameAs(const Card& other) const { return suit == other.suit && point == other.point; }
};

// Two identical cards held or played together, in the order in which they were met.
class Pair {
  public:
    Card* first = nullptr;
    Card* second = nullptr;

    // The same two card objects.
    bool operator==(const Pair& other) const { return first == other.first && second == other.second; }
};

// The lists take their nodes from the thread's node pool (NodePool.h).
template <class T>
using PooledList = std::list<T, PoolAllocator<T>>;
using CardList = std::list<Card*, PoolAllocator<Card*>>;
using PairList = std::list<Pair, PoolAllocator<Pair>>;
using Tractor = PairList;  // pairs in chain order, lowest first
using TractorList = std::list<Tractor, PoolAllocator<Tractor>>;

// What a card is worth to the defenders: 5 for a five, 10 for a ten or a king, otherwise 0.
inline int getCardScore(const Card* card) {
    if (card->point == CardPoint5) return 5;
    if (card->point == CardPoint10 || card->point == CardPointKing) return 10;
    return 0;
}

inline constexpr int kCardCount = 108;
