// SPDX-License-Identifier: MIT
// The card array, trump membership, the trump and display orders, sorted insertion and the deck draw.
#include <array>
#include <iterator>

#include "rules/CardId.h"
#include "rules/GameManager.h"
#include "rules/Random.h"

namespace {

// The 108 cards in their fixed order: the big jokers, the small jokers, then each deck's 52 suit cards by
// suit and point.
constexpr std::array<Card, kCardCount> cardsInOrder() {
    std::array<Card, kCardCount> cards{};
    int i = 0;
    for (int copy = 0; copy < 2; ++copy) {
        if (copy == 0) {
            cards[i++] = Card{CardTypeJoker, CardPointBigJoker};
            cards[i++] = Card{CardTypeJoker, CardPointBigJoker};
            cards[i++] = Card{CardTypeJoker, CardPointSmallJoker};
            cards[i++] = Card{CardTypeJoker, CardPointSmallJoker};
        }
        for (int suit = CardTypeDiamond; suit <= CardTypeSpade; ++suit) {
            for (int point = CardPoint2; point <= CardPointAce; ++point) {
                cards[i++] = Card{static_cast<CardType>(suit), static_cast<CardPoint>(point)};
            }
        }
    }
    return cards;
}

}  // namespace

// Filled when the program is loaded, before any code runs: no thread ever waits for it to be built.
constinit std::array<Card, kCardCount> gCardArray = cardsInOrder();

Card* GameManager::_cardList = gCardArray.data();

Card* GameManager::initcardlist() { return gCardArray.data(); }

bool GameManager::isSameSuit(const CardList& cards) const {
    if (cards.empty()) return true;
    // Groups count here, not printed suits: with hearts called and level 7, a spade seven and a
    // heart three belong together. An empty list passes.
    CardType group = getCardType(cards.front());
    for (const Card* card : cards) {
        if (getCardType(card) != group) return false;
    }
    return true;
}

int GameManager::getSizeIsCardType(const CardList& cards, CardType type) const {
    int n = 0;
    for (const Card* card : cards) {
        if (getCardType(card) == type) ++n;
    }
    return n;
}

bool GameManager::isPair(const CardList& cards) const {
    if (cards.empty()) return false;
    return cards.front()->isSameAs(*cards.back());
}

// Answers 1 when a is higher, 2 when b is, 0 when they rank equal. Plain cards are judged by point
// alone, so a trump three loses to a side-suit king here; callers mixing groups must compare the
// groups first.
int GameManager::CompareCard(const Card* a, const Card* b) const {
    if (a->isSameAs(*b)) return 0;
    const bool aLevel = isLevelCard(a);
    const bool bLevel = isLevelCard(b);
    const CardType called = getCallSuit();
    if (called == CardTypeNone) {
        if (aLevel && bLevel) return 0;
        return a->point > b->point ? 1 : 2;
    }
    if (!aLevel) {
        if (bLevel) return a->isJoker() ? 1 : 2;
        return a->point > b->point ? 1 : 2;
    }
    // With hearts called, the heart level card beats the other three, which tie with one another.
    if (bLevel) {
        if (a->suit == called) return 1;
        if (b->suit == called) return 2;
        return 0;
    }
    return b->isJoker() ? 2 : 1;
}

bool GameManager::CompareCardWithOtherSuit(const Card* a, const Card* b) const {
    const CardType groupA = getCardType(a);
    const CardType groupB = getCardType(b);
    if (groupA != groupB) return groupA > groupB;  // trumps (5) first, then spades down to diamonds
    return CompareCard(b, a) != 1;
}

// Keeps the list lowest first by stopping at the first higher card: 6 goes between 4 and 9. An
// equal card goes in behind those already there, which keeps copies adjacent.
void GameManager::insertSingle(CardList& list, Card* card) const {
    auto it = list.begin();
    while (it != list.end() && CompareCard(*it, card) != 1) ++it;
    list.insert(it, card);
}

void GameManager::insertPair(PairList& list, const Pair& pair) const {
    auto it = list.begin();
    while (it != list.end() && CompareCard(it->first, pair.first) != 1) ++it;
    list.insert(it, pair);
}

Card* GameManager::getRandCard() {
    if (deck.empty()) return nullptr;
    const auto n = static_cast<unsigned>(Random::rand()) % deck.size();
    // The same card either way; the walk starts from the nearer end of the list.
    const auto back = static_cast<long>(deck.size() - n);
    auto it = static_cast<long>(n) < back ? std::next(deck.begin(), static_cast<long>(n))
                                          : std::prev(deck.end(), back);
    Card* card = *it;
    // The card leaves the deck, so it cannot be drawn twice.
    deck.erase(it);
    return card;
}

PlayerName GameManager::getPartner(PlayerName seat) {
    switch (seat) {
        case PlayerNameRight:
            return PlayerNameLeft;
        case PlayerNameOpposite:
            return PlayerNameHuman;
        case PlayerNameLeft:
            return PlayerNameRight;
        default:
            return PlayerNameOpposite;
    }
}

// Holds in either order. A seat is not its own partner, and PlayerNameNone has none, although
// getPartner() answers PlayerNameOpposite for it.
bool GameManager::isPartner(PlayerName a, PlayerName b) {
    const bool ab02 = (a == PlayerNameHuman && b == PlayerNameOpposite) ||
                      (a == PlayerNameOpposite && b == PlayerNameHuman);
    const bool ab13 =
        (a == PlayerNameRight && b == PlayerNameLeft) || (a == PlayerNameLeft && b == PlayerNameRight);
    return ab02 || ab13;
}
