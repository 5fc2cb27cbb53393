// SPDX-License-Identifier: MIT
// Seat 0's picture takes a play given as the cards' identities as it takes the same play given as a
// list: the same answer, the same trick, hand and void marks after every play, and a play of cards seat 0
// does not hold is refused either way with nothing changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CardFixture.h"
#include "flow/seat/SeatZero.h"

namespace {

struct ShownPlay {
    PlayerName seat;
    const char* cards;
    bool fromHand;  // seat 0's own cards (taken from its hand), or cards from the rest of the deck
    bool taken;
    bool closes;
};

// Level 2, nobody called, seat 0 declares.
const ShownPlay kShownPlays[] = {
    {PlayerNameHuman, "AS", true, true, false},
    {PlayerNameRight, "4S", false, true, false},
    {PlayerNameOpposite, "3H", false, true, false},  // shows out of spades
    {PlayerNameLeft, "6S", false, true, true},
    {PlayerNameHuman, "KD", false, false, false},  // a card seat 0 does not hold
    {PlayerNameHuman, "QH QH", true, true, false},
    {PlayerNameRight, "5H 4H", false, true, false},
};

// The held copies named, each once, in the order written.
CardList fromHand(CardList& hand, const std::string& text) {
    CardList out;
    for (Card* wanted : parseCards(text)) {
        for (auto it = hand.begin(); it != hand.end(); ++it) {
            if (cardText(*it) != cardText(wanted)) continue;
            out.push_back(*it);
            hand.erase(it);
            break;
        }
    }
    return out;
}

TEST(SimSeatZeroPlays, IdentitiesAndListsMakeTheSamePicture) {
    SeatZero byList;
    SeatZero byIds;
    CardDealer dealer;
    CardList hand = dealer.take("AS QH QH 7C 8D 9D");
    for (SeatZero* seat : {&byList, &byIds}) {
        RulesScope scope(&seat->picture());
        seat->begin(CardPoint2, CardPoint2, PlayerNameHuman);
        for (Card* card : hand) seat->addCard(card);
        seat->setDeclarer(PlayerNameHuman);
    }
    for (const ShownPlay& p : kShownPlays) {
        SCOPED_TRACE(std::string("seat ") + std::to_string(p.seat) + " plays " + p.cards);
        CardList cards = p.fromHand ? fromHand(hand, p.cards) : dealer.take(p.cards);
        std::vector<CardId> ids;
        for (const Card* card : cards) ids.push_back(cardIdOf(card));

        bool listClosed = false;
        PlayerName listWinner = PlayerNameNone;
        bool idsClosed = false;
        PlayerName idsWinner = PlayerNameNone;
        bool listTaken = false;
        bool idsTaken = false;
        {
            RulesScope scope(&byList.picture());
            listTaken = byList.applyPlay(p.seat, cards, listClosed, listWinner);
        }
        {
            RulesScope scope(&byIds.picture());
            idsTaken = byIds.applyPlay(p.seat, ids, idsClosed, idsWinner);
        }
        EXPECT_EQ(listTaken, p.taken);
        EXPECT_EQ(idsTaken, p.taken);
        if (p.taken) {
            EXPECT_EQ(listClosed, p.closes);
            EXPECT_EQ(idsClosed, p.closes);
            EXPECT_EQ(idsWinner, listWinner);
        }
        EXPECT_EQ(byIds.compareTrick(byList.picture()), "");
        EXPECT_EQ(toString(handCards(byIds.seat())), toString(handCards(byList.seat())));
        EXPECT_EQ(byIds.picture().getVoidFlags(), byList.picture().getVoidFlags());
    }
    EXPECT_TRUE(byIds.picture().getVoidFlag(PlayerNameOpposite, CardTypeSpade)) << "seat 2 showed out";
    EXPECT_EQ(toString(handCards(byIds.seat())), "7C 9D 8D");
}

}  // namespace
