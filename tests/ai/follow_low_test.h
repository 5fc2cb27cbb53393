// SPDX-License-Identifier: MIT
#pragma once

// Shared set-up of the following tests: the table dealt with a level and a call, seat 0 declaring and
// leading, one computer seat with a written hand.

#include <string>

#include "AiTable.h"

class FollowFixture : public AiTableTest {
  protected:
    // Level, call (none: no call in force) and the seat's hand; the seat is seat 1 unless told otherwise.
    void deal(CardPoint level, CardType call, const std::string& hand, PlayerName name = PlayerNameRight) {
        AiTable::deal(level, call, PlayerNameHuman, name);
        hold(hand);
    }
};
