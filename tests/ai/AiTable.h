// SPDX-License-Identifier: MIT
#pragma once

// The table the computer seats' tests play on, and the small helpers they share.
//
// A table is one deal's rules object with its level, call and declarer, one computer seat with a hand
// written as text, the bottom, the tricks already played and the trick in progress. Every card comes from
// the table's one dealer, so no copy is handed out twice, and two tables built the same way hold the very
// same card objects.
//
//   AiTable table(CardPoint2, CardTypeHeart, PlayerNameHuman, PlayerNameRight);  // seat 1 answers
//   table.hold("QS 3S 4D");
//   table.play("9S");  // the declarer leads, the turn moves on to seat 1
//   CardList out;
//   table.seat.tryEatCardByTypeMax(CardTypeSpade, PlayKindSingle, 1, out);

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AiPlayer.h"
#include "common/CardFixture.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"
#include "rules/SuitAnalysis.h"

namespace aitable {

// Every card the seat holds, block by block: diamonds, clubs, hearts, spades, then the trumps.
inline CardList heldCards(const Player& seat) {
    CardList out;
    for (CardType block : {CardTypeDiamond, CardTypeClub, CardTypeHeart, CardTypeSpade, CardTypeMain}) {
        for (Card* c : seat.getCardListByCardType(block)) out.push_back(c);
        for (const Pair& p : seat.getPairListByCardType(block)) {
            out.push_back(p.first);
            out.push_back(p.second);
        }
    }
    return out;
}

// Card names sorted alphabetically, so that two answers compare whatever order they were built in.
template <class List>
std::string sortedNames(const List& cards) {
    std::vector<std::string> names;
    for (const Card* c : cards) names.push_back(cardName(c));
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ' ';
        out += n;
    }
    return out;
}

inline std::string sortedText(const std::string& text) { return sortedNames(parseCards(text)); }

// Rank of a card's group in the display order: trumps first, then spades, hearts, clubs, diamonds.
inline int groupRank(const GameManager& gm, const Card* c) {
    const CardType group = gm.getCardType(c);
    return group == CardTypeMain ? 10 : static_cast<int>(group);
}

// Highest first in display order with the two copies of a card side by side: how a play is handed over.
inline CardList displaySorted(const GameManager& gm, const CardList& cards) {
    std::vector<Card*> v(cards.begin(), cards.end());
    std::stable_sort(v.begin(), v.end(), [&gm](const Card* a, const Card* b) {
        const int ga = groupRank(gm, a);
        const int gb = groupRank(gm, b);
        if (ga != gb) return ga > gb;
        const int cmp = gm.CompareCard(a, b);
        if (cmp != 0) return cmp == 1;
        return a->suit > b->suit;  // equal level cards of two suits: keep each suit's copies together
    });
    return CardList(v.begin(), v.end());
}

// Highest first the way a computer seat's answer is put in order card by card: each card goes in front
// of the first card already placed at or below it.
inline CardList sortLikeTheGame(const GameManager& gm, const CardList& cards) {
    CardList sorted;
    for (Card* card : cards) {
        auto it = sorted.begin();
        while (it != sorted.end() && !gm.CompareCardWithOtherSuit(card, *it)) ++it;
        sorted.insert(it, card);
    }
    return sorted;
}

// "a,b,c" split at the commas; empty parts are dropped.
inline std::vector<std::string> splitPlays(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (part.find_first_not_of(' ') != std::string::npos) out.push_back(part);
    }
    return out;
}

// What a seeded random deal drew.
struct RandomDealt {
    CardPoint level = CardPoint2;
    CardType call = CardTypeNone;
    PlayerName declarer = PlayerNameNone;
    std::string description;
};

// A seeded deal for four computer seats: the level, the call (none in one draw of six) and the declarer
// come from `rng`, the shuffled deck goes out a card a seat in turn, and the last 8 cards are the bottom.
inline RandomDealt dealAtRandom(unsigned seed, std::mt19937& rng, GameManager& gm, MemoryKeyValueStore& store,
                                std::array<AiPlayer, 4>& seats) {
    RandomDealt dealt;
    dealt.level = static_cast<CardPoint>(2 + rng() % 13);
    const int callDraw = static_cast<int>(rng() % 6);
    dealt.call = callDraw == 0 ? CardTypeNone : static_cast<CardType>(callDraw - 1);
    dealt.declarer = static_cast<PlayerName>(rng() % 4);
    setupDeal(gm, store, dealt.level, dealt.declarer, dealt.call);
    for (int s = 0; s < 4; ++s) seats[s].setPlayerName(static_cast<PlayerName>(s));

    std::vector<Card*> deck;
    for (int i = 0; i < kCardCount; ++i) deck.push_back(&GameManager::_cardList[i]);
    std::shuffle(deck.begin(), deck.end(), rng);
    for (int i = 0; i < 100; ++i) seats[i % 4].insertCard(deck[i]);
    gm.setPressCard(CardList(deck.begin() + 100, deck.end()));
    dealt.description = "seed " + std::to_string(seed) + " level " + std::to_string(dealt.level) + " call " +
                        std::to_string(dealt.call) + " declarer " + std::to_string(dealt.declarer);
    return dealt;
}

}  // namespace aitable

class AiTable {
  public:
    // A table not dealt yet: deal() sets it up.
    AiTable() = default;
    // Both sides at `level`, `call` in force (none for no call), the declarer leads the first trick; the
    // computer seat sits at `seatName`.
    AiTable(CardPoint level, CardType call, PlayerName declarer, PlayerName seatName) {
        deal(level, call, declarer, seatName);
    }
    ~AiTable() { Player::setGameManager(nullptr); }
    AiTable(const AiTable&) = delete;
    AiTable& operator=(const AiTable&) = delete;

    void deal(CardPoint level, CardType call, PlayerName declarer, PlayerName seatName) {
        setupDeal(gm, store, level, declarer, call);
        seat.setPlayerName(seatName);
    }

    void hold(const std::string& text) {
        for (Card* c : dealer.take(text)) seat.insertCard(c);
    }
    void bury(const std::string& text) { gm.setPressCard(dealer.take(text)); }
    // Cards from the same deck that nobody holds, distinct from everything dealt so far.
    CardList take(const std::string& text) { return dealer.take(text); }

    // One play by the seat whose turn it is, in display order; the turn moves on (a full trick closes).
    void play(const std::string& text) {
        CardList cards = aitable::displaySorted(gm, dealer.take(text));
        bool won = false;
        gm.insertPlayCardSession(gm.getCurPlayName(), cards, won);
        gm.setNextPlayerCardName();
    }
    // Comma-separated plays, each by the seat whose turn it is.
    void plays(const std::string& text) {
        for (const std::string& p : aitable::splitPlays(text)) play(p);
    }
    // A whole trick, starting with the seat whose turn it is.
    void playTrick(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
        play(a);
        play(b);
        play(c);
        play(d);
    }
    // `leader` plays these cards, in display order, into the trick; the turn stays where it is.
    void lead(const std::string& text, PlayerName leader = PlayerNameHuman) {
        record(leader, aitable::displaySorted(gm, dealer.take(text)));
    }
    // The cards as given go into the trick as `who`'s play; the turn stays where it is.
    void record(PlayerName who, CardList cards) {
        bool won = false;
        gm.insertPlayCardSession(who, cards, won);
    }

    const PlayCardSession& trick() const { return gm.getPlayCardSession(); }
    // The lead of the current trick, and the play that holds it, as the trick keeps them.
    CardList leaderPlay() const {
        const std::vector<Card*>& cards = trick().plays[trick().leader];
        return CardList(cards.begin(), cards.end());
    }
    CardList winningCards() const {
        const std::vector<Card*>& cards = trick().plays[trick().winner];
        return CardList(cards.begin(), cards.end());
    }
    // The seat's trumps as the ruff pickers take them.
    SuitCardsMsgForPlay trumpRecord() const {
        SuitCardsMsgForPlay record;
        record.type = CardTypeMain;
        seat.analyseSuitForPlay(&record);
        return record;
    }

    // The seat's answer to the trick's lead through one of its following wrappers.
    template <class Wrapper>
    CardList answer(Wrapper wrapper) {
        CardList out;
        const PlayCardSession& t = trick();
        (seat.*wrapper)(t.leadType, t.kind, t.leadCount.load(), out);
        return out;
    }

    // The same cards, whatever their order and whichever copy, in display order.
    std::string names(const CardList& cards) const { return toString(aitable::displaySorted(gm, cards)); }

    MemoryKeyValueStore store;
    GameManager gm{&store};
    AiPlayer seat;
    CardDealer dealer;
};

// A table as a test fixture, for tests that deal it in their body.
class AiTableTest : public ::testing::Test, public AiTable {};
