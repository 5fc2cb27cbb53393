// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "rules/Card.h"

// What a call did, for the voice and the display.
enum CallMainKindE : std::int32_t {
    CallMainKindEFirst = 0,   // first call of the deal
    CallMainKindEDouble = 1,  // the caller reinforced their own single call with the pair
    CallMainKindEOver = 2,    // overcall of another seat's call
    CallMainKindEUnused = 3,  // never produced by a call
    CallMainKindENoMain = 4,  // shown at the end of calling when there is no trump suit
};

// A trump call: the call in force kept by GameManager, and the payload of the call messages.
// A fresh record is preset to suit 6 (none), caller 4 (none), mainDecided false.
class CallMainKind {
  public:
    CardType callSuit = CardTypeNone;  // 0..3 the suit called, 4 no-trump, 6 none
    CardPoint callPoint = CardPoint2;  // point of the card shown: the level, or 15 / 16 for no-trump
    PlayerName caller = PlayerNameNone;
    CallMainKindE kindE = CallMainKindEFirst;  // filled only for the message announcing a call
    int count = 0;                             // 1 a single level card shown, 2 a pair shown
    bool mainDecided = false;                  // end of calling: the declarer was decided then
};
