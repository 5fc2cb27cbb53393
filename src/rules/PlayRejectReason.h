// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Why a play was refused, so the table can tell the player what the rules asked for. Read after
// CardPlay::checkPlayCards answered false; None after an accepted play. The follow check of the rules
// (PlayRules.h) answers with the same reasons for any seat.
enum class PlayRejectReason : std::int32_t {
    None = 0,
    WrongCardCount = 1,   // not as many cards as were led (or no card at all)
    TwoGroups = 2,        // a lead mixing cards of two groups
    MustFollowSuit = 3,   // cards of the led group held but not played
    MustPlayPair = 4,     // a pair (or enough pairs) of the led group held but not played
    MustPlayTractor = 5,  // a tractor of the led group held but not played
    DumpShape = 6,        // the answer to a dump does not match its pairs and singles
    NotInHand = 7,        // a card that is not in the hand, or listed twice
};
