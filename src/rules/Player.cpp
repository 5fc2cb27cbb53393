// SPDX-License-Identifier: MIT
// The seat's hand: insertion into the blocks and removal of played cards.
#include "rules/Player.h"

#include <algorithm>
#include <array>
#include <vector>

#include "rules/Deal.h"
#include "rules/GameManager.h"

thread_local GameManager* Player::_pGameManager = nullptr;

int Player::getBlockIndex(CardType type) { return DealHand::blockIndex(type); }

int Player::getBlockIndexOfCard(const Card* card) const {
    if (card->isJoker() || card->point == getGameManager()->getMainPoint()) return kTrumpBlock;
    return getBlockIndex(card->suit);
}

int Player::getBlockSize(int block) const {
    return static_cast<int>(blocks_[block].singleList.size() + 2 * blocks_[block].pairList.size());
}

void Player::insertCard(Card* card) {
    const int index = getBlockIndexOfCard(card);
    HandBlock& block = blocks_[index];
    CardList& singles = block.singleList;
    PairList& pairs = block.pairList;

    if (index == kTrumpBlock) {
        // Singles run big jokers, small jokers, then level cards by suit, spades first.
        auto it = singles.begin();
        while (it != singles.end() && !((*it)->suit <= card->suit && (*it)->point <= card->point)) ++it;
        if (it != singles.end() && (*it)->isSameAs(*card)) {
            Pair pair{*it, card};
            singles.erase(it);
            // Pairs in the same order: jokers (big before small), then level pairs by suit. The big jokers
            // go in front of the small ones even when the small ones paired up first, so the list stays
            // highest first and, read from its back, small jokers come just before big jokers and chain
            // into a tractor whatever order the cards were dealt in.
            auto p = pairs.begin();
            while (p != pairs.end() && !(p->first->suit < card->suit ||
                                         (p->first->suit == card->suit && p->first->point < card->point))) {
                ++p;
            }
            pairs.insert(p, pair);
        } else {
            singles.insert(it, card);
        }
        return;
    }

    auto it = singles.begin();
    while (it != singles.end() && (*it)->point > card->point) ++it;
    if (it != singles.end() && (*it)->point == card->point) {
        Pair pair{*it, card};
        singles.erase(it);
        auto p = pairs.begin();
        while (p != pairs.end() && p->first->point >= card->point) ++p;
        pairs.insert(p, pair);
    } else {
        singles.insert(it, card);
    }
}

bool Player::holdsCard(const Card* card) const {
    const HandBlock& block = blocks_[getBlockIndexOfCard(card)];
    if (std::find(block.singleList.begin(), block.singleList.end(), card) != block.singleList.end())
        return true;
    return std::any_of(block.pairList.begin(), block.pairList.end(),
                       [card](const Pair& p) { return p.first == card || p.second == card; });
}

bool Player::deletePlayCards(const CardList& cards) {
    // Check the whole list first, so a bad list leaves the hand as it was. What the check found of each
    // card is kept on the stack for any list a hand can give up; only a longer one takes the heap.
    struct Found {
        Card* card;
        int block;
        CardList::iterator single;  // where it lies among the singles; the block's end when in a pair
    };
    constexpr std::size_t kOnStack = 40;
    std::array<Found, kOnStack> onStack;
    std::vector<Found> onHeap;
    if (cards.size() > kOnStack) onHeap.resize(cards.size());
    Found* found = cards.size() > kOnStack ? onHeap.data() : onStack.data();
    Found* foundEnd = found;
    for (Card* card : cards) {
        if (card == nullptr) return false;
        const int index = getBlockIndexOfCard(card);
        HandBlock& block = blocks_[index];
        auto single = std::find(block.singleList.begin(), block.singleList.end(), card);
        if (single == block.singleList.end() &&
            std::none_of(block.pairList.begin(), block.pairList.end(),
                         [card](const Pair& p) { return p.first == card || p.second == card; }))
            return false;
        if (std::any_of(found, foundEnd, [card](const Found& f) { return f.card == card; })) return false;
        *foundEnd++ = Found{card, index, single};
    }
    // A single stays where the check found it: taking other cards out never erases its node (a card
    // left by its pair cannot meet a twin among the singles, its twin being the one taken). A card found
    // in a pair is sought again, as taking its partner first makes it a single.
    for (const Found* f = found; f != foundEnd; ++f) {
        Card* card = f->card;
        HandBlock& block = blocks_[f->block];
        if (f->single != block.singleList.end()) {
            block.singleList.erase(f->single);
            continue;
        }
        auto single = std::find(block.singleList.begin(), block.singleList.end(), card);
        if (single != block.singleList.end()) {
            block.singleList.erase(single);
            continue;
        }
        auto pair = std::find_if(block.pairList.begin(), block.pairList.end(),
                                 [card](const Pair& p) { return p.first == card || p.second == card; });
        Card* other = pair->first == card ? pair->second : pair->first;
        block.pairList.erase(pair);
        insertCard(other);
    }
    return true;
}

int Player::getCardSize() const {
    int total = 0;
    for (int i = 0; i < 5; ++i) total += getBlockSize(i);
    return total;
}

int Player::getSizeByCardType(CardType type) const {
    if (type >= CardTypeDiamond && type <= CardTypeSpade) return getBlockSize(getBlockIndex(type));
    int total = getBlockSize(kTrumpBlock);
    if (type == CardTypeMain) {
        const CardType called = getGameManager()->getCallSuit();
        if (called >= CardTypeDiamond && called <= CardTypeSpade)
            total += getBlockSize(getBlockIndex(called));
    }
    return total;
}

int Player::getPairSizeByCardType(CardType type) const {
    if (type >= CardTypeDiamond && type <= CardTypeSpade) {
        return static_cast<int>(blocks_[getBlockIndex(type)].pairList.size());
    }
    int total = static_cast<int>(blocks_[kTrumpBlock].pairList.size());
    if (type == CardTypeMain) {
        const CardType called = getGameManager()->getCallSuit();
        if (called >= CardTypeDiamond && called <= CardTypeSpade) {
            total += static_cast<int>(blocks_[getBlockIndex(called)].pairList.size());
        }
    }
    return total;
}

CardList& Player::getCardListByCardType(CardType type) { return blocks_[getBlockIndex(type)].singleList; }

const CardList& Player::getCardListByCardType(CardType type) const {
    return blocks_[getBlockIndex(type)].singleList;
}

PairList& Player::getPairListByCardType(CardType type) { return blocks_[getBlockIndex(type)].pairList; }

const PairList& Player::getPairListByCardType(CardType type) const {
    return blocks_[getBlockIndex(type)].pairList;
}
