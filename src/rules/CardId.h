// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "rules/Card.h"

// A card's identity: its place in the process-wide card array (0..107: the big jokers at 0 and 1, the
// small jokers at 2 and 3, then each deck's 52 suit cards by suit and point). It tells the two copies of
// a card apart as the pointers do, and it is what travels between the game thread and the table.
using CardId = std::uint8_t;
inline constexpr CardId kNoCardId = 0xFF;

// The identity of a card of the array; kNoCardId for null or a card outside it.
CardId cardIdOf(const Card* card);
// The card of the array with this identity; null for an identity outside it.
Card* cardOfId(CardId id);
