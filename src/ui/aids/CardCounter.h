// SPDX-License-Identifier: MIT
// The card counter's arithmetic: how many copies of each card are still out, for the person, from what
// the table has seen. Two decks hold two copies of every card; a copy is out while it has not been
// played and is not in the person's hand (nor, for a declarer, among the eight the person buried).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "rules/Card.h"

class CardCounter {
  public:
    // One kind of card: suits 0..3 with points 2..14, then the small and the big joker.
    static constexpr int kKinds = 54;
    static constexpr int kCopies = 2;
    static int kindOf(const Card* card);

    // A new deal: nothing played, nothing known.
    void reset();
    // The deal's level and the settled trump (0..3, 4 no-trump, 6 nobody called).
    void setTrump(CardPoint level, CardType trump);
    void played(const Card* card);
    // The person's bury: these copies are known to be out of play.
    void buried(const Card* card);
    // Copies of the kind still out, given the person's hand.
    int outOf(int kind, const std::vector<const Card*>& hand) const;

    // One line of the panel: a group's name and its ranks, each written once per copy still out.
    struct Row {
        CardType group = CardTypeNone;  // CardTypeMain for the trumps, else the side suit
        std::vector<int> kinds;         // in the trump order of the deal, or ace down
        std::vector<int> out;           // copies still out, by the same index
    };
    // Trumps first (jokers, level cards, the trump suit from the ace down), then the side suits from
    // spades down, each from the ace down.
    std::vector<Row> rows(const std::vector<const Card*>& hand) const;
    // A kind as the panel writes it: "A", "10", "2", the jokers as the word table names them.
    static std::string rankText(int kind, const std::string& smallJoker, const std::string& bigJoker);

  private:
    std::array<int, kKinds> played_{};
    std::array<int, kKinds> buried_{};
    CardPoint level_ = CardPoint2;
    CardType trump_ = CardTypeNone;
};
