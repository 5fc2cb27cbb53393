// SPDX-License-Identifier: MIT
// Whether a seat holds something that beats a single, a pair or a tractor: how a dump led by the human
// is checked against the other three hands.
#include <algorithm>

#include "rules/GameManager.h"
#include "rules/Player.h"
#include "rules/SuitAnalysis.h"

namespace {

bool anyHigher(const GameManager& gm, const CardList& cards, const Card* card) {
    // Only 1 means the held card is strictly higher; an equal card, such as the other copy, does
    // not beat.
    return std::any_of(cards.begin(), cards.end(),
                       [&](const Card* held) { return gm.CompareCard(held, card) == 1; });
}

bool anyHigher(const GameManager& gm, const PairList& pairs, const Card* card) {
    // Both cards of a pair are identical, so comparing the first is enough.
    return std::any_of(pairs.begin(), pairs.end(),
                       [&](const Pair& held) { return gm.CompareCard(held.first, card) == 1; });
}

}  // namespace

bool Player::checkSingleMax(const Card* card) const {
    if (card == nullptr) return true;
    const GameManager& gm = *getGameManager();
    const CardType called = gm.getCallSuit();
    const HandBlock& trump = blocks_[kTrumpBlock];
    // A level card counts as trump whatever its suit, so this is settled before its printed suit
    // is used.
    const bool trumpBlockCard = card->isJoker() || gm.isLevelCard(card);

    if (isSuitCall(called) && (trumpBlockCard || card->suit == called)) {
        const HandBlock& calledBlock = blocks_[getBlockIndex(called)];
        // Pairs are searched too, since one card of a held pair of aces beats a single king.
        return !anyHigher(gm, trump.singleList, card) && !anyHigher(gm, trump.pairList, card) &&
               !anyHigher(gm, calledBlock.singleList, card) && !anyHigher(gm, calledBlock.pairList, card);
    }
    if (trumpBlockCard) return !anyHigher(gm, trump.singleList, card) && !anyHigher(gm, trump.pairList, card);
    // Trumps are left out for a side-suit card, so a possible ruff does not count as beating it.
    const HandBlock& suit = blocks_[getBlockIndex(card->suit)];
    return !anyHigher(gm, suit.singleList, card) && !anyHigher(gm, suit.pairList, card);
}

bool Player::checkPairMax(const Pair& pair) const {
    const Card* card = pair.first;
    if (card == nullptr) return true;
    const GameManager& gm = *getGameManager();
    const CardType called = gm.getCallSuit();
    const HandBlock& trump = blocks_[kTrumpBlock];
    const bool trumpBlockCard = card->isJoker() || gm.isLevelCard(card);

    if (isSuitCall(called) && (trumpBlockCard || card->suit == called)) {
        // Singles are not searched: a lone ace and a lone king cannot beat a pair of queens.
        return !anyHigher(gm, trump.pairList, card) &&
               !anyHigher(gm, blocks_[getBlockIndex(called)].pairList, card);
    }
    if (trumpBlockCard) return !anyHigher(gm, trump.pairList, card);
    return !anyHigher(gm, blocks_[getBlockIndex(card->suit)].pairList, card);
}

bool Player::checkTractorMax(const Tractor& tractor) const {
    // This guard must come first, as front() on an empty list is undefined.
    if (tractor.empty() || tractor.front().first == nullptr) return true;
    const GameManager& gm = *getGameManager();
    const Card* lowest = tractor.front().first;
    SuitCardsMsgForPlay holding;
    // The group, not the printed suit, is set before the analysis, so a trump tractor is compared
    // with trumps.
    holding.type = gm.getCardType(lowest);
    analyseSuitForPlay(&holding);
    return std::none_of(holding.tractorList.begin(), holding.tractorList.end(), [&](const Tractor& held) {
        // A held tractor must be at least as long and start higher: against three pairs, a higher
        // run of two is ignored.
        return held.size() >= tractor.size() && gm.CompareCard(held.front().first, lowest) == 1;
    });
}
