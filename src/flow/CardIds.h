// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

#include "rules/Card.h"
#include "rules/CardId.h"

// A card list as it travels between the game thread and the table: the cards' identities, in order. A
// plain value: the message that carries it owns it, and a receiver turns it back into cards of the array
// (or into its own pictures of them) without sharing anything with the sender. The identities are kept
// in place (a list names each card of the array at most once, so it never holds more than the array),
// and a message of cards costs no heap allocation.
class CardIds {
  public:
    static constexpr std::size_t kCapacity = kCardCount;

    CardIds() = default;
    explicit CardIds(const CardList& cards) { assign(cards.begin(), cards.end()); }
    explicit CardIds(const std::vector<Card*>& cards) { assign(cards.begin(), cards.end()); }
    CardIds(const CardIds& other) : size_(other.size_) {
        std::copy_n(other.ids_.begin(), size_, ids_.begin());
    }
    CardIds& operator=(const CardIds& other) {
        size_ = other.size_;
        std::copy_n(other.ids_.begin(), size_, ids_.begin());
        return *this;
    }

    // Past the capacity (more entries than the array has cards) further identities are left out.
    void push_back(CardId id) {
        if (size_ < kCapacity) ids_[size_++] = id;
    }
    void push_back(const Card* card) { push_back(cardIdOf(card)); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const CardId* begin() const { return ids_.data(); }
    const CardId* end() const { return ids_.data() + size_; }

    // The cards of the array, in order; an identity outside the array is left out.
    CardList cards() const {
        CardList out;
        for (CardId id : *this) {
            if (Card* card = cardOfId(id)) out.push_back(card);
        }
        return out;
    }

    bool operator==(const CardIds& other) const {
        return size_ == other.size_ && std::equal(begin(), end(), other.begin());
    }

  private:
    template <class It>
    void assign(It first, It last) {
        for (; first != last; ++first) push_back(cardIdOf(*first));
    }

    std::array<CardId, kCapacity> ids_;
    std::size_t size_ = 0;
};
