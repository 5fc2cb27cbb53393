// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "rules/Card.h"

// A card's identity: its place in the process-wide card array (0..107: the big jokers at 0 and 1, the
// small jokers at 2 and 3, then each deck's 52 suit cards by suit and point). It tells the two copies of
// a card apart as the pointers do, and it is what travels between the game thread and the table.
using CardId = std::uint8_t;
inline constexpr CardId kNoCardId = 0xFF;

// The process-wide card array (GameManager::initcardlist), filled before any code runs.
extern std::array<Card, kCardCount> gCardArray;

// The identity of a card of the array; kNoCardId for null or a card outside it.
inline CardId cardIdOf(const Card* card) {
    // Compared as addresses: a pointer outside the array may not be compared with one inside it.
    const auto offset =
        reinterpret_cast<std::uintptr_t>(card) - reinterpret_cast<std::uintptr_t>(gCardArray.data());
    if (offset >= sizeof(Card) * kCardCount) return kNoCardId;
    return static_cast<CardId>(offset / sizeof(Card));
}
// The card of the array with this identity; null for an identity outside it.
inline Card* cardOfId(CardId id) { return id < kCardCount ? gCardArray.data() + id : nullptr; }
