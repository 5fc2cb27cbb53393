// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <new>
#include <type_traits>

#include "rules/Card.h"
#include "rules/GameManager.h"

class Player;

// One suit of a seat's hand split into shapes, for the decisions taken during the tricks.
//
// The user builds the record on the stack with `type` set (0..3 a side suit, 5 trump), hands it to
// Player::analyseSuitForPlay and drops it once the choice is made. The lists hold pointers into the card
// array and copies of pairs; the record owns only its list nodes. Every list runs lowest first; for trump
// the called suit's ordinary cards come before the jokers and level cards, and among those the level
// cards come first (the called suit's level cards after the others), then the small jokers, then the big
// jokers. Members are destroyed last to first: tractors, then pairs, then singles.
struct SuitCardsMsgForPlay {
    CardList singleList;      // cards of the suit held once
    PairList pairList;        // pairs that are not part of a tractor
    TractorList tractorList;  // tractors, each lowest pair first
    int cardSize = 0;         // every card of the suit held, pairs inside tractors included
    CardType type = CardTypeNone;
};

// The same suit split once more into what is the highest still out ("max") and the rest. Built by
// Player::analyseSuitForPlayC; ownership and destruction as above.
struct SuitCardsMsgForPlayC {
    CardList maxSingleList;        // singles no card still out can beat
    PairList maxPairList;          // pairs (outside tractors) no pair still out can beat
    TractorList maxTractorList;    // side-suit tractors judged unbeatable
    CardList otherSingleList;      // the remaining singles
    PairList otherPairList;        // the remaining pairs
    TractorList otherTractorList;  // the remaining tractors, and every trump tractor
    int cardSize = 0;
    CardType type = CardTypeNone;
};

// One suit of a seat's hand for play, held in place instead of in lists: what a record of
// Player::analyseSuitForPlay lists, as pointers into the hand, and, once split by
// Player::splitSuitForPlay, which parts are the highest still out (the lists of SuitCardsMsgForPlayC).
// Singles and pairs run lowest first as in a record. A pair belongs to at most one tractor; a tractor is
// a run of neighbouring pairs, numbered in the order the runs start. Valid while the hand is unchanged.
struct SuitShapes {
    static constexpr int kMaxSingles = kCardCount;
    static constexpr int kMaxPairs = kCardCount / 2;
    std::array<Card*, kMaxSingles> singles;
    std::array<const Pair*, kMaxPairs> pairs;
    std::array<int, kMaxPairs> tractorOf;      // per pair: its tractor, or -1 for a loose pair
    std::array<int, kMaxPairs> tractorStart;   // per tractor: the place of its lowest pair
    std::array<int, kMaxPairs> tractorLength;  // per tractor: its number of pairs
    std::array<bool, kMaxSingles> singleMax;   // after the split: the single is the highest still out
    std::array<bool, kMaxPairs> pairMax;       // the same for a loose pair
    std::array<bool, kMaxPairs> tractorMax;    // the same for a tractor
    int singleCount = 0;
    int pairCount = 0;
    int tractorCount = 0;
    int cardSize = 0;  // as a record's
    CardType type = CardTypeNone;

    void addSingle(Card* card) { singles[singleCount++] = card; }
    void addPair(const Pair& pair) { pairs[pairCount++] = &pair; }
    bool isLoosePair(int i) const { return tractorOf[i] < 0; }

    // The lowest and the highest single (loose pair) of one side of the split; null when there is none.
    Card* firstSingle(bool max) const {
        for (int i = 0; i < singleCount; ++i) {
            if (singleMax[i] == max) return singles[i];
        }
        return nullptr;
    }
    Card* lastSingle(bool max) const {
        for (int i = singleCount - 1; i >= 0; --i) {
            if (singleMax[i] == max) return singles[i];
        }
        return nullptr;
    }
    const Pair* firstPair(bool max) const {
        for (int i = 0; i < pairCount; ++i) {
            if (isLoosePair(i) && pairMax[i] == max) return pairs[i];
        }
        return nullptr;
    }
    const Pair* lastPair(bool max) const {
        for (int i = pairCount - 1; i >= 0; --i) {
            if (isLoosePair(i) && pairMax[i] == max) return pairs[i];
        }
        return nullptr;
    }
    // How many singles, loose pairs, tractors, and pairs in tractors one side of the split holds.
    int singlesOf(bool max) const {
        int n = 0;
        for (int i = 0; i < singleCount; ++i) n += singleMax[i] == max ? 1 : 0;
        return n;
    }
    int pairsOf(bool max) const {
        int n = 0;
        for (int i = 0; i < pairCount; ++i) n += isLoosePair(i) && pairMax[i] == max ? 1 : 0;
        return n;
    }
    int tractorsOf(bool max) const {
        int n = 0;
        for (int t = 0; t < tractorCount; ++t) n += tractorMax[t] == max ? 1 : 0;
        return n;
    }
    int tractorPairsOf(bool max) const {
        int n = 0;
        for (int t = 0; t < tractorCount; ++t) n += tractorMax[t] == max ? tractorLength[t] : 0;
        return n;
    }
    // Calls `visit` for each single (loose pair, tractor by number) of one side of the split, in order.
    template <class Visit>
    void forEachSingle(bool max, Visit visit) const {
        for (int i = 0; i < singleCount; ++i) {
            if (singleMax[i] == max) visit(singles[i]);
        }
    }
    template <class Visit>
    void forEachPair(bool max, Visit visit) const {
        for (int i = 0; i < pairCount; ++i) {
            if (isLoosePair(i) && pairMax[i] == max) visit(*pairs[i]);
        }
    }
    template <class Visit>
    void forEachTractor(bool max, Visit visit) const {
        for (int t = 0; t < tractorCount; ++t) {
            if (tractorMax[t] == max) visit(t);
        }
    }
    // The pairs of tractor `t`, lowest first.
    template <class Visit>
    void forEachTractorPair(int t, Visit visit) const {
        for (int i = tractorStart[t]; i < tractorStart[t] + tractorLength[t]; ++i) visit(*pairs[i]);
    }
};

// Answers Player::getIsMaxCard, and the tractor test of analyseSuitForPlayC, for many cards of one seat
// while neither its hand nor the rules object change: each holding the tests count (a suit block, the
// trump block, the bottom for the declarer) is counted once, on its first use, instead of once a card.
class MaxCardTest {
    static_assert(std::is_trivially_destructible_v<GameManager::HeldTally>);

  public:
    explicit MaxCardTest(const Player& seat);
    // The same answer as seat.getIsMaxCard(card, asPair).
    bool operator()(const Card* card, int asPair);
    // Whether a side-suit tractor of the record of `type` is the highest still out; a trump tractor never
    // counts as such.
    bool tractor(const Tractor& tractor, CardType type);
    // The same for a tractor given by the first card of its highest pair and its number of pairs.
    bool tractor(const Card* top, int length, CardType type);

  private:
    // The tally with the given block of the hand (0..3 that suit, 4 the trump block) counted in.
    const GameManager::HeldTally& counted(CardType blockType, int block);
    const GameManager::HeldTally& countedTrumps() { return counted(CardTypeMain, kTrumpBlock); }
    enum { kTrumpBlock = 4 };

    GameManager::HeldTally& tally() {
        return *std::launder(reinterpret_cast<GameManager::HeldTally*>(tally_));
    }

    const Player& seat_;
    const GameManager& gm_;
    CardType called_;
    // The seat's holding, each block counted in on its first use (a test reads only what its blocks and
    // the bottom add), the declarer's bottom with the first block. The tally is made on the first use
    // too: a test that is never asked does not clear it.
    alignas(GameManager::HeldTally) unsigned char tally_[sizeof(GameManager::HeldTally)];
    bool started_ = false;
    std::array<bool, 5> blockCounted_{};
};
