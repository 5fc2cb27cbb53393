// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>

class Card;

// The channel carries card pointers and never reads through them, so its tests use stand-ins from a
// local array instead of the real deck.
inline Card* fakeCard(int i) {
    static std::array<std::max_align_t, 108> slots{};
    return reinterpret_cast<Card*>(&slots[static_cast<std::size_t>(i % 108)]);
}
