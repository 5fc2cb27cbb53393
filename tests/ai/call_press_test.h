#pragma once

// Shared set-up for the computer seat's calling and burying tests: a deal, one computer seat (seat 1 on
// the right) and a generator whose draws the test chooses.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AiPlayer.h"
#include "common/CardFixture.h"
#include "rules/Random.h"

namespace callpress {

// The value every draw answers; the seat's r is this value modulo 4.
inline int& fixedDraw() {
    static int value = 0;
    return value;
}
inline int fixedRand() { return fixedDraw(); }
inline void ignoreSeed(unsigned) {}

// Card names sorted, to compare which cards were chosen whatever their order.
inline std::string sortedNames(const CardList& cards) {
    std::vector<std::string> names;
    for (const Card* c : cards) names.push_back(cardName(c));
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ' ';
        out += n;
    }
    return out;
}

inline std::string sortedNames(const std::string& text) { return sortedNames(parseCards(text)); }

// Every card the seat holds, in no particular order.
inline CardList heldCards(const Player& seat) {
    CardList all;
    for (CardType t : {CardTypeDiamond, CardTypeClub, CardTypeHeart, CardTypeSpade, CardTypeMain}) {
        for (Card* c : seat.getCardListByCardType(t)) all.push_back(c);
        for (const Pair& p : seat.getPairListByCardType(t)) {
            all.push_back(p.first);
            all.push_back(p.second);
        }
    }
    return all;
}

}  // namespace callpress

class AiSeatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        callpress::fixedDraw() = 0;
        Random::setGenerator(&callpress::fixedRand, &callpress::ignoreSeed);
        Random::setFixedClock(1000);
    }
    void TearDown() override {
        Random::reset();
        Player::setGameManager(nullptr);
    }

    // Both sides at `level`, seat 1 declares; no call in force.
    void deal(CardPoint level) {
        setupDeal(gm, store, level, PlayerNameRight);
        seat.setPlayerName(PlayerNameRight);
    }

    void standingCall(CardType suit, PlayerName caller, int count, CardPoint point) {
        CallMainKind call;
        call.callSuit = suit;
        call.callPoint = point;
        call.caller = caller;
        call.count = count;
        gm.setCallMainKind(call);
    }

    MemoryKeyValueStore store;
    GameManager gm{&store};
    AiPlayer seat;
};
