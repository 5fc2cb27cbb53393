// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

#include "rules/Card.h"
#include "rules/CardId.h"

// A card list as it travels between the game thread and the table: the cards' identities, in order. A
// plain value: the message that carries it owns it, and a receiver turns it back into cards of the array
// (or into its own pictures of them) without sharing anything with the sender. A list as long as a play
// (or the bottom) is kept in place, so a message of cards costs no heap allocation; a longer one moves
// to the heap whole.
class CardIds {
  public:
    static constexpr std::size_t kInline = 36;

    CardIds() = default;
    explicit CardIds(const CardList& cards) { assign(cards.begin(), cards.end()); }
    explicit CardIds(const std::vector<Card*>& cards) { assign(cards.begin(), cards.end()); }
    // Identities as they are (none is checked against the array).
    explicit CardIds(std::span<const CardId> ids) {
        for (CardId id : ids) push_back(id);
    }

    void push_back(CardId id) {
        if (spill_.empty() && size_ < kInline) {
            small_[size_++] = id;
            return;
        }
        if (spill_.empty()) spill_.assign(small_.begin(), small_.begin() + size_);
        spill_.push_back(id);
    }
    void push_back(const Card* card) { push_back(cardIdOf(card)); }
    std::size_t size() const { return spill_.empty() ? size_ : spill_.size(); }
    bool empty() const { return size() == 0; }
    const CardId* begin() const { return spill_.empty() ? small_.data() : spill_.data(); }
    const CardId* end() const { return begin() + size(); }

    // The cards of the array, in order; an identity outside the array is left out.
    CardList cards() const {
        CardList out;
        for (CardId id : *this) {
            if (Card* card = cardOfId(id)) out.push_back(card);
        }
        return out;
    }

    bool operator==(const CardIds& other) const {
        return size() == other.size() && std::equal(begin(), end(), other.begin());
    }

  private:
    template <class It>
    void assign(It first, It last) {
        for (; first != last; ++first) push_back(cardIdOf(*first));
    }

    std::array<CardId, kInline> small_{};
    std::size_t size_ = 0;       // the identities in small_ while nothing has spilled
    std::vector<CardId> spill_;  // all of them once the list has outgrown small_
};
