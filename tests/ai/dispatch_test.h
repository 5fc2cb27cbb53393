// SPDX-License-Identifier: MIT
#pragma once

// A table for the turn tests: the shared table built from a description of the position, with the plays
// put in order the way the game hands a computer play to the trick, the defenders' points so far and the
// void marks already shown.
//
// Two tables built from the same description hold the very same card objects (one dealer, same order),
// so an answer from one can be compared card for card with an answer from the other.

#include <string>
#include <utility>
#include <vector>

#include "AiTable.h"
#include "ai/AiDeal.h"

namespace dispatchtest {

// One play already in the trick.
struct Played {
    PlayerName seat;
    std::string cards;
};

// A position: the deal, the seat to answer with its hand, the plays so far (leader first), the points
// the defenders have captured, the bottom, and void marks already shown.
struct Position {
    CardPoint level = CardPoint2;
    CardType call = CardTypeHeart;  // CardTypeNone: nobody called
    PlayerName declarer = PlayerNameHuman;
    PlayerName seat = PlayerNameRight;
    std::string hand;
    std::vector<Played> plays;
    int score = 0;
    std::string bottom;
    std::vector<std::pair<PlayerName, CardType>> voids;
};

class Table : public AiTable {
  public:
    explicit Table(const Position& p) : AiTable(p.level, p.call, p.declarer, p.seat) {
        hold(p.hand);
        if (!p.bottom.empty()) bury(p.bottom);
        for (const Played& played : p.plays) {
            record(played.seat, AiDeal::displayOrder(gm, take(played.cards)));
        }
        if (p.score > 0) gm.addScore(p.score);
        for (const auto& v : p.voids) gm.setVoidFlag(v.first, v.second);
    }
};

// The same cards, whatever their order and whichever copy, highest first.
inline std::string names(const GameManager& gm, const CardList& cards) {
    return toString(AiDeal::displayOrder(gm, cards));
}

}  // namespace dispatchtest
