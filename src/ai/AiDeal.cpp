// SPDX-License-Identifier: MIT
// Whole deals of four computer seats played in one loop, the way the game thread plays a computer turn.
#include "ai/AiDeal.h"

#include <algorithm>
#include <vector>

#include "rules/GameManager.h"
#include "rules/PlayRules.h"

namespace {

// The four hands hold 4 x 25 = 100 cards, and those are the cards the tricks use up. The 8 bottom
// cards come on top of them and are never played.
constexpr int kHandCards = 25;
constexpr int kBottomCards = 8;
constexpr int kDealCards = 100;

// Seat names double as indexes into the seats array, so a name must pass this test before it is
// used as one.
bool validSeat(PlayerName seat) { return seat >= PlayerNameHuman && seat <= PlayerNameLeft; }

// Asks the seats in the given order; with `firstOnly` the first call ends the round.
void callRound(const AiDeal::Seats& seats, std::initializer_list<int> order, bool firstOnly) {
    for (int s : order) {
        CallMainKindE what = CallMainKindEFirst;
        // The seat is asked before firstOnly is looked at, so without firstOnly a call does not
        // keep the later seats from being asked. The kind returned in `what` is dropped; dealHands
        // reads the standing call from the rules object.
        if (seats[s]->isCallMain(what) && firstOnly) return;
    }
}

}  // namespace

CardList AiDeal::displayOrder(const GameManager& gm, const CardList& cards) {
    CardList sorted;
    for (Card* card : cards) {
        // The other copy already placed takes the card beside it: level cards of two side suits sort
        // equal, and a copy placed in front of the other suit's level card would split the pair.
        auto it = std::find_if(sorted.begin(), sorted.end(),
                               [&](const Card* placed) { return placed->isSameAs(*card); });
        if (it == sorted.end()) {
            it = std::find_if(sorted.begin(), sorted.end(),
                              [&](const Card* placed) { return gm.CompareCardWithOtherSuit(card, placed); });
        }
        // When neither search finds a place, the iterator is end() and the card goes last, as the
        // lowest so far.
        sorted.insert(it, card);
    }
    return sorted;
}

CardList AiDeal::heldCards(const Player& seat) {
    CardList out;
    for (CardType block : {CardTypeSpade, CardTypeHeart, CardTypeClub, CardTypeDiamond, CardTypeMain}) {
        for (Card* card : seat.getCardListByCardType(block)) out.push_back(card);
        for (const Pair& pair : seat.getPairListByCardType(block)) {
            out.push_back(pair.first);
            out.push_back(pair.second);
        }
    }
    return out;
}

std::string AiDeal::checkContract(const GameManager& gm, const Player& seat, const CardList& chosen) {
    if (chosen.empty()) return "no cards chosen";
    std::vector<const Card*> seen;
    // Null and held are tested first because the later steps dereference the cards, displayOrder
    // among them.
    for (const Card* card : chosen) {
        if (card == nullptr) return "a null card";
        if (!seat.holdsCard(card)) return "a card the seat does not hold";
        // Compares pointers, not faces: the two copies of one card are different objects and pass
        // as a pair.
        if (std::find(seen.begin(), seen.end(), card) != seen.end()) return "a card named twice";
        seen.push_back(card);
    }
    const PlayCardSession& trick = gm.getPlayCardSession();
    if (trick.kind == PlayKindNone) {
        if (!gm.isSameSuit(chosen)) return "a lead of two groups";
    } else if (static_cast<int>(chosen.size()) != trick.leadCount.load()) {
        return "not as many cards as were led";
    } else {
        const FollowVerdict verdict = checkFollowCards(gm, seat, displayOrder(gm, chosen));
        if (!verdict.accepted)
            return std::string("an answer against the follow rule: ") + playRejectReasonText(verdict.reason);
    }
    return std::string();
}

CardList AiDeal::cheapestAnswer(GameManager& gm, AiPlayer& seat) {
    const PlayCardSession& trick = gm.getPlayCardSession();
    CardList out;
    if (trick.kind == PlayKindNone) {
        // Any single card is a legal lead; the last in display order is the lowest of the lowest suit.
        const CardList held = displayOrder(gm, heldCards(seat));
        // An empty hand gives an empty answer, which checkContract would turn down as no cards
        // chosen.
        if (!held.empty()) out.push_back(held.back());
        return out;
    }
    seat.playNoScoreCards(trick.leadType, trick.kind, trick.leadCount.load(), out);
    return out;
}

void AiDeal::dealHands(GameManager& gm, const Seats& seats, bool seatsCall) {
    for (int step = 1; step <= kHandCards; ++step) {
        for (AiPlayer* seat : seats) {
            if (Card* card = gm.getRandCard()) seat->insertCard(card);
        }
        // Calls are invited after steps 3, 6 and so on up to 24, eight rounds in all; step 25 is
        // followed by the closing rounds instead.
        if (seatsCall && step % 3 == 0) callRound(seats, {1, 2, 3, 0}, false);
    }
    if (seatsCall) {
        callRound(seats, {1, 3, 2, 0}, true);
        // Runs even when the first closing round ended with a call, so a seat may still answer
        // that call.
        callRound(seats, {1, 3, 2, 0}, true);
    }
    // A declarer already named stays. One must be settled here, since buryBottom and the first
    // turn depend on it.
    if (gm.getMainName() == PlayerNameNone) {
        CallMainKind call;
        const bool called = gm.getCallMainKind(&call);
        gm.setMainName(called && validSeat(call.caller) ? call.caller : PlayerNameHuman);
    }
}

bool AiDeal::buryBottom(GameManager& gm, const Seats& seats) {
    const PlayerName declarer = gm.getMainName();
    if (!validSeat(declarer)) return false;
    AiPlayer& seat = *seats[declarer];
    for (int i = 0; i < kBottomCards; ++i) {
        if (Card* card = gm.getRandCard()) seat.insertCard(card);
    }
    seat.pressCard();
    // The hand goes from 25 to 33 and back to 25. Checking both counts also catches a deck that
    // ran out early, because null draws are skipped.
    return static_cast<int>(gm.getPressCard().size()) == kBottomCards && seat.getCardSize() == kHandCards;
}

bool AiDeal::playTurn(GameManager& gm, const Seats& seats, const Hooks& hooks, Play& play,
                      std::string& fault) {
    const PlayerName who = gm.getCurPlayName();
    if (!validSeat(who)) {
        fault = "no seat to play";
        return false;
    }
    AiPlayer& seat = *seats[who];
    // Read before the play is recorded, while the trick is still as the seat found it.
    const bool lead = gm.getPlayCardSession().kind == PlayKindNone;

    CardList chosen;
    seat.playCard(chosen);
    if (hooks.alterChoice) hooks.alterChoice(who, chosen);
    fault = checkContract(gm, seat, chosen);
    // Filled in before the fault is returned, because playTricks copies the seat and its cards
    // from here into the result.
    play.seat = who;
    play.lead = lead;
    play.cards = chosen;
    if (!fault.empty()) return false;
    if (hooks.beforePlay && !hooks.beforePlay(who, chosen)) {
        fault = "stopped before the play";
        return false;
    }

    CardList cards = displayOrder(gm, chosen);
    if (lead) {
        const SeatHands hands = {seats[0], seats[1], seats[2], seats[3]};
        // Copied first because checkDumpCards may shorten `cards` in place.
        const CardList attempted = cards;
        if (!checkDumpCards(gm, hands, who, cards)) {
            play.cutDown = true;
            play.attempted = attempted;
        }
    }
    // Comes after the cut, so a lead of four cut down to one takes one card from the hand and
    // leaves three. It comes before the recording, so a refusal leaves the trick untouched.
    if (!seat.deletePlayCards(cards)) {
        fault = "the hand refused the cards";
        return false;
    }
    bool won = false;
    gm.insertPlayCardSession(who, cards, won);
    play.cards = cards;
    play.won = won;
    if (hooks.afterPlay) hooks.afterPlay(play);
    return true;
}

AiDeal::Result AiDeal::playTricks(GameManager& gm, const Seats& seats, const Hooks& hooks) {
    Result result;
    for (int s = 0; s < 4; ++s) {
        // Turns are looked up by seat name, so a seat standing at another index would play in
        // someone else's place.
        if (seats[s] == nullptr || seats[s]->getPlayerName() != static_cast<PlayerName>(s)) {
            result.fault = "seat " + std::to_string(s) + " is missing or misnamed";
            return result;
        }
    }
    // Every turn plays at least one card, so a deal of 100 cards ends within 100 turns unless it faults.
    for (int turn = 0; turn < kDealCards; ++turn) {
        Play play;
        play.trickIndex = result.tricks;
        std::string fault;
        if (!playTurn(gm, seats, hooks, play, fault)) {
            result.faultySeat = play.seat;
            result.faultyPlay = play.cards;
            result.fault = fault;
            return result;
        }
        ++result.plays;

        const PlayerName next = static_cast<PlayerName>((play.seat + 1) % 4);
        // The trick is full when the turn would return to its leader: with leader 2 the order is
        // 2, 3, 0, 1, and after seat 1 the next is 2 again.
        const bool closing = next == gm.getPlayCardSession().leader;
        // The trick and the score are taken before setNextPlayerCardName, which closes the trick;
        // afterwards the hook could no longer be shown the state before closing.
        const PlayCardSession full = closing ? gm.getPlayCardSession() : PlayCardSession();
        const int scoreBefore = gm.getScore();
        const bool lastTrick = gm.setNextPlayerCardName();
        if (!closing) continue;
        ++result.tricks;
        if (hooks.trickClosed) hooks.trickClosed(full, scoreBefore, gm.getScore());
        if (lastTrick) {
            result.complete = true;
            return result;
        }
    }
    result.fault = "the deal did not end";
    return result;
}

AiDeal::Result AiDeal::playDeal(GameManager& gm, const Seats& seats, bool seatsCall, const Hooks& hooks) {
    dealHands(gm, seats, seatsCall);
    // Needs the declarer that dealHands has just settled. On failure no trick is played and the
    // declarer is reported as the faulty seat.
    if (!buryBottom(gm, seats)) {
        Result result;
        result.faultySeat = gm.getMainName();
        result.fault = "the bottom was not buried as 8 cards";
        return result;
    }
    return playTricks(gm, seats, hooks);
}
