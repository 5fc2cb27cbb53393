#pragma once

// A small table for the feeding tests: one deal with its trump context, the feeding seat with its hand,
// and the lead its partner has made. The feeding seat sits where the human does, and the human's seat of
// the deal holds the same cards, so that an answer can also be put through the human's follow check.

#include <string>

#include "ai/AiPlayer.h"
#include "common/CardFixture.h"
#include "flow/CardPlay.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"

// Highest first in display order, the two copies of a card side by side (equal level cards of different
// suits are kept apart by suit), as plays are handed to the rules.
inline void sortForPlay(const GameManager& gm, CardList& cards) {
    cards.sort([&gm](const Card* a, const Card* b) {
        const bool aAtOrAbove = gm.CompareCardWithOtherSuit(a, b);
        const bool bAtOrAbove = gm.CompareCardWithOtherSuit(b, a);
        if (aAtOrAbove != bAtOrAbove) return aAtOrAbove;
        return a->suit > b->suit;
    });
}

// The order in which the game hands a computer seat's answer to the rules: each card goes in front of
// the first card already placed at or below it.
inline CardList sortLikeTheGame(const GameManager& gm, const CardList& cards) {
    CardList sorted;
    for (Card* card : cards) {
        auto it = sorted.begin();
        while (it != sorted.end() && !gm.CompareCardWithOtherSuit(card, *it)) ++it;
        sorted.insert(it, card);
    }
    return sorted;
}

class FeedTable {
  public:
    // Both sides at `level`, `call` in force (none for no call); seat 1 declares, so the feeding seat 0
    // and its partner seat 2 defend.
    FeedTable(CardPoint level, CardType call) : play(&store) {
        setupDeal(gm(), store, level, PlayerNameRight, call);
        seat.setPlayerName(PlayerNameHuman);
    }
    ~FeedTable() { Player::setGameManager(nullptr); }

    GameManager& gm() { return play.getGameManager(); }

    void hold(const std::string& text) {
        for (Card* c : dealer.take(text)) {
            seat.insertCard(c);
            play.getGamePlayer().insertCard(c);
        }
    }
    // The partner (seat 2) leads `text`, written highest first as plays are handed over.
    void lead(const std::string& text) {
        CardList cards = dealer.take(text);
        bool won = false;
        gm().insertPlayCardSession(PlayerNameOpposite, cards, won);
    }

    // The seat's answer in the led suit.
    CardList inSuit() {
        const PlayCardSession& trick = gm().getPlayCardSession();
        CardList out;
        seat.playScoreCardsInSuit(trick.leadType, trick.kind, trick.leadCount.load(), out);
        return out;
    }
    CardList otherSuits(CardType leadSuit, int count) const {
        CardList out;
        seat.playScoreCardsInOtherSuit(leadSuit, out, count);
        return out;
    }
    // Whether the human's follow check takes the answer as it stands.
    bool isLegalFollow(const CardList& answer) {
        CardList checked = sortLikeTheGame(gm(), answer);
        const CardList before = checked;
        return play.checkPlayCards(checked) && checked == before;
    }

    MemoryKeyValueStore store;
    CardPlay play;
    AiPlayer seat;
    CardDealer dealer;
};
