// SPDX-License-Identifier: MIT
#pragma once

// A small table for the feeding tests: one deal with its trump context, the feeding seat with its hand,
// and the lead its partner has made. The feeding seat sits where the human does, and the human's seat of
// the deal holds the same cards, so that an answer can also be put through the human's follow check. The
// check belongs to a CardPlay, so this table plays on the CardPlay's rules object.

#include <string>

#include "AiTable.h"
#include "flow/CardPlay.h"

class FeedTable {
  public:
    // A table not dealt yet: deal() sets it up.
    FeedTable() : play(&store) {}
    // Both sides at `level`, `call` in force (none for no call); seat 1 declares, so the feeding seat 0
    // and its partner seat 2 defend.
    FeedTable(CardPoint level, CardType call) : FeedTable() { deal(level, call, PlayerNameRight); }
    ~FeedTable() { Player::setGameManager(nullptr); }
    FeedTable(const FeedTable&) = delete;
    FeedTable& operator=(const FeedTable&) = delete;

    void deal(CardPoint level, CardType call, PlayerName declarer) {
        setupDeal(gm(), store, level, declarer, call);
        seat.setPlayerName(PlayerNameHuman);
    }

    GameManager& gm() { return play.getGameManager(); }
    const PlayCardSession& trick() { return gm().getPlayCardSession(); }

    // The card goes to the feeding seat and to the human's seat alike.
    void give(Card* c) {
        seat.insertCard(c);
        play.getGamePlayer().insertCard(c);
    }
    void hold(const std::string& text) {
        for (Card* c : dealer.take(text)) give(c);
    }
    // The partner (seat 2) leads `text`, highest first in display order.
    void lead(const std::string& text) { partnerLeads(aitable::displaySorted(gm(), dealer.take(text))); }
    void partnerLeads(CardList cards) {
        bool won = false;
        gm().insertPlayCardSession(PlayerNameOpposite, cards, won);
    }

    // The seat's answer in the led suit.
    CardList inSuit() {
        const PlayCardSession& t = trick();
        CardList out;
        seat.playScoreCardsInSuit(t.leadType, t.kind, t.leadCount.load(), out);
        return out;
    }
    CardList otherSuits(CardType leadSuit, int count) const {
        CardList out;
        seat.playScoreCardsInOtherSuit(leadSuit, out, count);
        return out;
    }
    // Whether the human's follow check takes the answer as it stands.
    bool isLegalFollow(const CardList& answer) {
        CardList checked = aitable::sortLikeTheGame(gm(), answer);
        const CardList before = checked;
        return play.checkPlayCards(checked) && checked == before;
    }

    MemoryKeyValueStore store;
    CardPlay play;
    AiPlayer seat;
    CardDealer dealer;
};
