// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "rules/Card.h"
#include "rules/CardId.h"

// A card list as it travels between the game thread and the table: the cards' identities, in order. A
// plain value: the message that carries it owns it, and a receiver turns it back into cards of the array
// (or into its own pictures of them) without sharing anything with the sender.
class CardIds {
  public:
    CardIds() = default;
    explicit CardIds(const CardList& cards) { assign(cards.begin(), cards.end()); }
    explicit CardIds(const std::vector<Card*>& cards) { assign(cards.begin(), cards.end()); }

    void push_back(CardId id) { ids_.push_back(id); }
    void push_back(const Card* card) { ids_.push_back(cardIdOf(card)); }
    std::size_t size() const { return ids_.size(); }
    bool empty() const { return ids_.empty(); }
    std::vector<CardId>::const_iterator begin() const { return ids_.begin(); }
    std::vector<CardId>::const_iterator end() const { return ids_.end(); }

    // The cards of the array, in order; an identity outside the array is left out.
    CardList cards() const {
        CardList out;
        for (CardId id : ids_) {
            if (Card* card = cardOfId(id)) out.push_back(card);
        }
        return out;
    }

    bool operator==(const CardIds&) const = default;

  private:
    template <class It>
    void assign(It first, It last) {
        ids_.reserve(static_cast<std::size_t>(std::distance(first, last)));
        for (; first != last; ++first) ids_.push_back(cardIdOf(*first));
    }

    std::vector<CardId> ids_;
};
