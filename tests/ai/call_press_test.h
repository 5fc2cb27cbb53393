// SPDX-License-Identifier: MIT
#pragma once

// Shared set-up for the computer seat's calling and burying tests: the table with one computer seat
// (seat 1 on the right) and a generator whose draws the test chooses.

#include "AiTable.h"
#include "rules/Random.h"

namespace callpress {

// The value every draw answers; the seat's r is this value modulo 4.
inline int& fixedDraw() {
    static int value = 0;
    return value;
}
inline int fixedRand() { return fixedDraw(); }
inline void ignoreSeed(unsigned) {}

// A call in force, made by `caller` with `count` cards of `point` in `suit`.
inline void standingCall(GameManager& gm, CardType suit, PlayerName caller, int count, CardPoint point) {
    CallMainKind call;
    call.callSuit = suit;
    call.callPoint = point;
    call.caller = caller;
    call.count = count;
    gm.setCallMainKind(call);
}

}  // namespace callpress

class AiSeatTest : public AiTableTest {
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
    void deal(CardPoint level) { AiTable::deal(level, CardTypeNone, PlayerNameRight, PlayerNameRight); }
};
