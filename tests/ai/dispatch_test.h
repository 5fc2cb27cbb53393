#pragma once

// A table for the turn tests: a deal with a level, a call and a declarer, four computer seats, hands
// written as text, a trick built play by play, the defenders' points so far and the bottom.
//
// Two tables built from the same description hold the very same card objects (one dealer, same order),
// so an answer from one can be compared card for card with an answer from the other.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ai/AiDeal.h"
#include "ai/AiPlayer.h"
#include "common/CardFixture.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"
#include "rules/SuitAnalysis.h"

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

class Table {
  public:
    explicit Table(const Position& p) : gm_(&store_) {
        setupDeal(gm_, store_, p.level, p.declarer, p.call);
        for (int s = 0; s < 4; ++s) seats_[s].setPlayerName(static_cast<PlayerName>(s));
        for (Card* c : dealer_.take(p.hand)) seats_[p.seat].insertCard(c);
        if (!p.bottom.empty()) gm_.setPressCard(dealer_.take(p.bottom));
        for (const Played& played : p.plays) {
            CardList cards = AiDeal::displayOrder(gm_, dealer_.take(played.cards));
            bool won = false;
            gm_.insertPlayCardSession(played.seat, cards, won);
        }
        if (p.score > 0) gm_.addScore(p.score);
        for (const auto& v : p.voids) gm_.setVoidFlag(v.first, v.second);
        seat_ = p.seat;
    }
    ~Table() { Player::setGameManager(nullptr); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    GameManager& gm() { return gm_; }
    AiPlayer& seat() { return seats_[seat_]; }
    PlayerName seatName() const { return seat_; }
    const PlayCardSession& trick() const { return gm_.getPlayCardSession(); }
    CardList winningCards() const {
        const PlayCardSession& t = trick();
        return CardList(t.plays[t.winner].begin(), t.plays[t.winner].end());
    }
    // Extra cards taken from the same deck (distinct from everything dealt so far).
    CardList take(const std::string& text) { return dealer_.take(text); }

  private:
    MemoryKeyValueStore store_;
    GameManager gm_;
    std::array<AiPlayer, 4> seats_;
    CardDealer dealer_;
    PlayerName seat_ = PlayerNameRight;
};

// The same cards, whatever their order and whichever copy, highest first.
inline std::string names(const GameManager& gm, const CardList& cards) {
    return toString(AiDeal::displayOrder(gm, cards));
}

}  // namespace dispatchtest
