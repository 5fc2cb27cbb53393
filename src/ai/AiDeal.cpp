// SPDX-License-Identifier: MIT
// Whole deals of four computer seats played in one loop, the way the game thread plays a computer turn.
#include "ai/AiDeal.h"

#include <algorithm>
#include <vector>

#include "rules/Deal.h"
#include "rules/GameManager.h"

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

namespace {

// The seat's choice as card identities; one more than a hand can hold is enough to find its fault.
using ChoiceIds = FixedList<CardId, kMaxSeatCards + 1>;

ChoiceIds idsOf(const CardList& cards) {
    ChoiceIds ids;
    for (const Card* card : cards) {
        if (ids.full()) break;
        ids.push_back(cardIdOf(card));
    }
    return ids;
}

std::string faultOf(const PlayCheck& check, const ChoiceIds& ids, const CardList& chosen) {
    if (!check.accepted()) return playFaultText(check);
    // Longer than any hand: some card of it is not held, or is named twice.
    if (ids.size() != chosen.size()) return "a card the seat does not hold";
    return std::string();
}

}  // namespace

std::string AiDeal::checkContract(const GameManager& gm, const Player& seat, const CardList& chosen) {
    // The seat's hand and the trick's lead are all the contract reads; the other hands stay empty, so a
    // dump is judged for its group only, never cut down here. One value per thread is filled again for
    // every check.
    thread_local Deal deal;
    const PlayerName who = seat.getPlayerName();
    const PlayerName place = validSeat(who) ? who : PlayerNameHuman;
    takeSeatView(gm, seat, place, deal);
    const ChoiceIds ids = idsOf(chosen);
    return faultOf(checkPlay(deal, place, ids.view()), ids, chosen);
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
    Deal deal = dealOfGame(gm, {seats[0], seats[1], seats[2], seats[3]});
    return turnOnDeal(gm, seats, deal, false, hooks, play, fault);
}

bool AiDeal::playTurn(GameManager& gm, const Seats& seats, Deal& deal, const Hooks& hooks, Play& play,
                      std::string& fault) {
    return turnOnDeal(gm, seats, deal, true, hooks, play, fault);
}

bool AiDeal::turnOnDeal(GameManager& gm, const Seats& seats, Deal& deal, bool moveOn, const Hooks& hooks,
                        Play& play, std::string& fault) {
    const PlayerName who = deal.toPlay;
    if (!validSeat(who)) {
        fault = "no seat to play";
        return false;
    }
    AiPlayer& seat = *seats[who];
    const bool lead = deal.trick.kind == PlayKindNone;

    CardList chosen;
    seat.playCard(chosen);
    if (hooks.alterChoice) hooks.alterChoice(who, chosen);
    const ChoiceIds ids = idsOf(chosen);
    const PlayCheck check = checkPlay(deal, who, ids.view());
    fault = faultOf(check, ids, chosen);
    play.seat = who;
    play.lead = lead;
    play.cards = chosen;
    if (!fault.empty()) return false;
    if (hooks.beforePlay && !hooks.beforePlay(who, chosen)) {
        fault = "stopped before the play";
        return false;
    }

    CardList cards;
    for (CardId id : check.cards) cards.push_back(cardOfId(id));
    if (check.outcome == PlayOutcome::CutDown) {
        play.cutDown = true;
        for (CardId id : displayOrderIds(deal.rules, ids.view())) play.attempted.push_back(cardOfId(id));
    }
    PlayStep step = recordPlay(deal, who, check.cards.view());
    if (!step.ok || !seat.deletePlayCards(cards)) {
        fault = "the hand refused the cards";
        return false;
    }
    if (moveOn) moveTurn(deal, step);
    gm.takePlayStep(deal, who, check.cards.view());
    play.cards = std::move(cards);
    play.won = step.won;
    play.closedTrick = step.closedTrick;
    play.dealOver = step.dealOver;
    if (hooks.afterPlay) hooks.afterPlay(play);
    return true;
}

AiDeal::Result AiDeal::playTricks(GameManager& gm, const Seats& seats, const Hooks& hooks) {
    Result result;
    for (int s = 0; s < 4; ++s) {
        if (seats[s] == nullptr || seats[s]->getPlayerName() != static_cast<PlayerName>(s)) {
            result.fault = "seat " + std::to_string(s) + " is missing or misnamed";
            return result;
        }
    }
    // The play runs on the deal's value; the seats' hands and the rules object, which the seats read,
    // are shown each play's outcome.
    Deal deal = dealOfGame(gm, {seats[0], seats[1], seats[2], seats[3]});
    // Every turn plays at least one card, so a deal of 100 cards ends within 100 turns unless it faults.
    for (int turn = 0; turn < kDealCards; ++turn) {
        Play play;
        play.trickIndex = result.tricks;
        std::string fault;
        const int scoreBefore = deal.score;
        if (!playTurn(gm, seats, deal, hooks, play, fault)) {
            result.faultySeat = play.seat;
            result.faultyPlay = play.cards;
            result.fault = fault;
            return result;
        }
        ++result.plays;
        if (!play.closedTrick) continue;
        ++result.tricks;
        if (hooks.trickClosed) {
            const DealTrick& closed = deal.lastTrick;
            PlayCardSession full;
            full.kind = closed.kind;
            full.leadCount.store(closed.leadCount);
            full.leadType = closed.leadType;
            full.leader = closed.leader;
            full.winner = closed.winner;
            for (std::size_t s = 0; s < 4; ++s) {
                for (CardId id : closed.plays[s]) full.plays[s].push_back(cardOfId(id));
            }
            hooks.trickClosed(full, scoreBefore, deal.score);
        }
        if (play.dealOver) {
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
