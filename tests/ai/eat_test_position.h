#pragma once

// A table position for the overtaking and ruffing tests: one deal with its level, call and declarer,
// the bottom, tricks already played, the current trick so far, and one computer seat with a written hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AiPlayer.h"
#include "common/CardFixture.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"
#include "rules/SuitAnalysis.h"

namespace eattest {

inline int groupRank(const GameManager& gm, const Card* c) {
    const CardType group = gm.getCardType(c);
    return group == CardTypeMain ? 10 : static_cast<int>(group);
}

// Highest first in display order with the two copies of a card side by side: how a play is handed over.
inline CardList displaySorted(const GameManager& gm, const CardList& cards) {
    std::vector<Card*> v(cards.begin(), cards.end());
    std::stable_sort(v.begin(), v.end(), [&gm](const Card* a, const Card* b) {
        const int ga = groupRank(gm, a);
        const int gb = groupRank(gm, b);
        if (ga != gb) return ga > gb;
        const int cmp = gm.CompareCard(a, b);
        if (cmp != 0) return cmp == 1;
        return a->suit > b->suit;  // equal level cards of two suits: each suit's copies together
    });
    return CardList(v.begin(), v.end());
}

// Card names sorted alphabetically, so that two answers compare whatever order they were built in.
template <class List>
std::string sortedNames(const List& cards) {
    std::vector<std::string> names;
    for (const Card* c : cards) names.push_back(cardName(c));
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

inline std::string sortedText(const std::string& text) { return sortedNames(parseCards(text)); }

// "a,b,c" split at the commas; empty parts are dropped.
inline std::vector<std::string> splitPlays(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (part.find_first_not_of(' ') != std::string::npos) out.push_back(part);
    }
    return out;
}

}  // namespace eattest

class EatPosition {
  public:
    // `call` in force (none for no call) at `level`; the declarer leads the first trick.
    EatPosition(CardType call, PlayerName declarer, PlayerName seat, CardPoint level = CardPoint2)
        : gm(&store) {
        setupDeal(gm, store, level, declarer, call);
        ai.setPlayerName(seat);
    }
    ~EatPosition() { Player::setGameManager(nullptr); }
    EatPosition(const EatPosition&) = delete;
    EatPosition& operator=(const EatPosition&) = delete;

    void hold(const std::string& text) {
        for (Card* c : dealer.take(text)) ai.insertCard(c);
    }
    void bury(const std::string& text) { gm.setPressCard(dealer.take(text)); }

    // One play by the seat whose turn it is; the turn moves on (a full trick closes).
    void play(const std::string& text) {
        CardList cards = eattest::displaySorted(gm, dealer.take(text));
        bool won = false;
        gm.insertPlayCardSession(gm.getCurPlayName(), cards, won);
        gm.setNextPlayerCardName();
    }
    // Comma-separated plays, each by the seat whose turn it is.
    void plays(const std::string& text) {
        for (const std::string& p : eattest::splitPlays(text)) play(p);
    }

    const PlayCardSession& trick() const { return gm.getPlayCardSession(); }

    MemoryKeyValueStore store;
    GameManager gm;
    AiPlayer ai;
    CardDealer dealer;
};
