#pragma once

// Shared set-up of the following tests: a deal with a level and a call, one computer seat with a written
// hand, and a lead recorded in the trick by another seat.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/AiPlayer.h"
#include "common/CardFixture.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"
#include "rules/SuitAnalysis.h"

namespace followtest {

// Rank of a card's group in the display order: trumps first, then spades, hearts, clubs, diamonds.
inline int groupRank(const GameManager& gm, const Card* c) {
    const CardType group = gm.getCardType(c);
    return group == CardTypeMain ? 10 : static_cast<int>(group);
}

// Highest first in display order, the two copies of a card side by side: how a play is handed over.
inline CardList displaySorted(const GameManager& gm, CardList cards) {
    std::vector<Card*> v(cards.begin(), cards.end());
    std::stable_sort(v.begin(), v.end(), [&gm](const Card* a, const Card* b) {
        const int ga = groupRank(gm, a);
        const int gb = groupRank(gm, b);
        if (ga != gb) return ga > gb;
        const int cmp = gm.CompareCard(a, b);
        if (cmp != 0) return cmp == 1;
        return a->suit > b->suit;  // equal level cards of two suits: keep each suit's copies together
    });
    return CardList(v.begin(), v.end());
}

// The same cards, whatever their order and whichever copy.
inline std::string sortedNames(const GameManager& gm, const CardList& cards) {
    return toString(displaySorted(gm, cards));
}

}  // namespace followtest

class FollowFixture : public ::testing::Test {
  protected:
    ~FollowFixture() override { Player::setGameManager(nullptr); }

    // Level, call (none: no call in force) and the seat's hand; the seat is seat 1 unless told otherwise.
    void deal(CardPoint level, CardType call, const std::string& hand, PlayerName name = PlayerNameRight) {
        setupDeal(gm, store, level, PlayerNameHuman, call);
        seat.setPlayerName(name);
        for (Card* c : dealer.take(hand)) seat.insertCard(c);
    }

    // Another seat leads these cards (taken from copies the seat does not hold).
    void lead(const std::string& cards, PlayerName leader = PlayerNameHuman) {
        CardList play = followtest::displaySorted(gm, dealer.take(cards));
        bool won = false;
        gm.insertPlayCardSession(leader, play, won);
    }

    const PlayCardSession& trick() const { return gm.getPlayCardSession(); }

    // The seat's answer to the recorded lead through one of its wrappers.
    template <class Wrapper>
    CardList answer(Wrapper wrapper) {
        CardList out;
        const PlayCardSession& t = trick();
        (seat.*wrapper)(t.leadType, t.kind, t.leadCount.load(), out);
        return out;
    }

    std::string names(const CardList& cards) const { return followtest::sortedNames(gm, cards); }

    MemoryKeyValueStore store;
    GameManager gm{&store};
    AiPlayer seat;
    CardDealer dealer;
};
