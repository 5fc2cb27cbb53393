// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "rules/CallMainKind.h"
#include "rules/Card.h"

// The five call buttons of the table, in their display order. For a suit the value is 3 minus its
// CardType; no-trump is 4 in both.
enum CallMainType : std::int32_t {
    CallMainTypeSpade = 0,
    CallMainTypeHeart = 1,
    CallMainTypeClub = 2,
    CallMainTypeDiamond = 3,
    CallMainTypeNoMain = 4,
    CallMainTypeNone = 5,
};

inline constexpr int kCallMainButtonCount = 5;

// The button of a called suit (0..3 a suit, 4 no-trump); 5 for anything else.
constexpr CallMainType getCallMainTypeByCardType(CardType type) {
    if (type >= CardTypeDiamond && type <= CardTypeSpade) return static_cast<CallMainType>(3 - type);
    if (type == CardTypeJoker) return CallMainTypeNoMain;
    return CallMainTypeNone;
}

// The called suit of a button (4 for no-trump); 6 for anything else.
constexpr CardType getCardTypeByCallMainType(CallMainType type) {
    if (type >= CallMainTypeSpade && type <= CallMainTypeDiamond) return static_cast<CardType>(3 - type);
    if (type == CallMainTypeNoMain) return CardTypeJoker;
    return CardTypeNone;
}

// Payload of message 1: which of the five buttons the human may use now, indexed by CallMainType.
struct GamePlayerCallMainStruct {
    bool canCall[kCallMainButtonCount] = {false, false, false, false, false};

    bool& operator[](CallMainType type) { return canCall[type]; }
    bool operator[](CallMainType type) const { return canCall[type]; }
    bool any() const {
        for (bool b : canCall) {
            if (b) return true;
        }
        return false;
    }
};

// The order of calls: whether `next` may replace the call in force (`inForce`, null while nobody has
// called). `next` names its caller, its suit (0..3, or 4 for a pair of jokers) and its count (1 one level
// card shown, 2 a pair).
//
//   nobody has called         -> one level card or a level pair of any suit, or a pair of jokers
//   one card, by another seat -> a level pair of any suit (the same suit included), or a pair of jokers
//   one card, by the caller   -> the caller's own pair of that suit only
//   a pair of a suit          -> a pair of jokers, by another seat
//   no-trump                  -> nothing
bool isCallMainAllowed(const CallMainKind* inForce, const CallMainKind& next);
