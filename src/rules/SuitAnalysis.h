// SPDX-License-Identifier: MIT
#pragma once

#include <array>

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

// Answers Player::getIsMaxCard, and the tractor test of analyseSuitForPlayC, for many cards of one seat
// while neither its hand nor the rules object change: each holding the tests count (a suit block, the
// trump block, the bottom for the declarer) is counted once, on its first use, instead of once a card.
class MaxCardTest {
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

    const Player& seat_;
    const GameManager& gm_;
    CardType called_;
    // The seat's holding, each block counted in on its first use (a test reads only what its blocks and
    // the bottom add), the declarer's bottom from the start.
    GameManager::HeldTally tally_;
    std::array<bool, 5> blockCounted_{};
};
