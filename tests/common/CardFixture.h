// SPDX-License-Identifier: MIT
#pragma once

// Test helpers: cards, hands and deals written as text.
//
// A card is written rank then suit letter: 2..10, J, Q, K, A followed by S (spades), H (hearts),
// C (clubs) or D (diamonds); SJ is the small joker, BJ the big joker. Tokens are separated by spaces,
// e.g. "AS AS KS 10H 2D SJ BJ".
//
// Every card is a Card* into the game's one card array. Within one string the first mention of a card is
// the first deck's copy and the second mention the second deck's, so "AS AS" is the two aces of spades (a
// pair). A CardDealer goes further and never hands out the same copy twice across calls, for building
// several hands and plays from one deck.
//
//   MemoryKeyValueStore store;
//   GameManager gm(&store);
//   setupDeal(gm, store, CardPoint2, PlayerNameHuman, CardTypeHeart);  // level 2, hearts called
//   Player p;
//   fillPlayer(p, "AS AS KS 2H BJ");
//   CardList play = parseCards("AS AS");

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <sstream>
#include <string>

#include "rules/CardText.h"
#include "rules/GameManager.h"
#include "rules/Player.h"

namespace cardfixture {

// Index of a copy of a card in the array (copy 0 or 1), or -1 for a token that is not a card. The notation
// is the game's own (rules/CardText.h).
inline int cardIndex(const std::string& token, int copy) { return cardIndexOfText(token, copy); }

}  // namespace cardfixture

// One card: the given copy (0 or 1) of e.g. "10H". Fails the test and answers null for a bad token.
inline Card* card(const std::string& token, int copy = 0) {
    Card* cards = GameManager::initcardlist();
    const int index = cardfixture::cardIndex(token, copy);
    if (index < 0 || copy < 0 || copy > 1) {
        ADD_FAILURE() << "not a card: '" << token << "'";
        return nullptr;
    }
    return &cards[index];
}

// Hands out each physical card at most once, across calls.
class CardDealer {
  public:
    CardList take(const std::string& text) {
        CardList out;
        std::istringstream in(text);
        std::string token;
        while (in >> token) {
            const int first = cardfixture::cardIndex(token, 0);
            if (first < 0) {
                ADD_FAILURE() << "not a card: '" << token << "'";
                continue;
            }
            int copy = 0;
            while (copy < 2 && used_[cardfixture::cardIndex(token, copy)]) ++copy;
            if (copy == 2) {
                ADD_FAILURE() << "both copies of " << token << " are already dealt";
                continue;
            }
            used_[cardfixture::cardIndex(token, copy)] = true;
            out.push_back(card(token, copy));
        }
        return out;
    }

  private:
    std::array<bool, kCardCount> used_{};
};

// The cards of one string, in the order written.
inline CardList parseCards(const std::string& text) { return CardDealer().take(text); }

// Deals the cards of the string into the hand.
inline void fillPlayer(Player& player, const std::string& text) {
    for (Card* c : parseCards(text)) player.insertCard(c);
}

inline std::string cardName(const Card* c) { return c == nullptr ? "null" : cardText(c); }

// GoogleTest shows a card in its text, not as an address, in every failed expectation (lists included).
inline void PrintTo(const Card* c, std::ostream* os) { *os << cardName(c); }
inline void PrintTo(Card* c, std::ostream* os) { *os << cardName(c); }

// "AS KS 10H" for messages and comparisons (suit and point only, not which copy).
template <class List>
std::string toString(const List& cards) {
    std::string out;
    for (const Card* c : cards) {
        if (!out.empty()) out += ' ';
        out += cardName(c);
    }
    return out;
}

inline std::string toString(const PairList& pairs) {
    std::string out;
    for (const Pair& p : pairs) {
        if (!out.empty()) out += ' ';
        out += cardName(p.first) + cardName(p.second);
    }
    return out;
}

// The tractors of an analysis, "AS AS KS KS | 4H 4H 3H 3H".
inline std::string tractorsToString(const TractorList& tractors) {
    std::string out;
    for (const Tractor& t : tractors) {
        if (!out.empty()) out += " | ";
        out += toString(t);
    }
    return out;
}

// Sets the deal up: both sides at `level`, the declarer (4 leaves it open), and, unless `callSuit` is
// none, that call in force (made by the declarer, or seat 0 when open). Installs the deal for the seats.
inline void setupDeal(GameManager& gm, MemoryKeyValueStore& store, CardPoint level,
                      PlayerName declarer = PlayerNameHuman, CardType callSuit = CardTypeNone) {
    store.setIntegerForKey(gm.playerPointKey, level);
    store.setIntegerForKey(gm.aiPointKey, level);
    store.setIntegerForKey(gm.mainPlayerKey, declarer);
    gm.setKeyValueStore(&store);
    gm.init();
    if (callSuit != CardTypeNone) {
        CallMainKind call;
        call.callSuit = callSuit;
        call.callPoint = callSuit == CardTypeJoker ? CardPointBigJoker : level;
        call.caller = declarer == PlayerNameNone ? PlayerNameHuman : declarer;
        call.count = callSuit == CardTypeJoker ? 2 : 1;
        gm.setCallMainKind(call);
    }
    Player::setGameManager(&gm);
}
