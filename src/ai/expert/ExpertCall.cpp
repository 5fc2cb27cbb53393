// SPDX-License-Identifier: MIT
// The expert seat's calls: each option (not calling among them) played out in worlds of the cards not yet
// seen, through the rest of the dealing and calling, the bury and the whole play.
#include <algorithm>
#include <array>

#include "ai/AiDeal.h"
#include "ai/AiPlayer.h"
#include "ai/expert/ExpertPlayer.h"
#include "ai/expert/ExpertPlayout.h"
#include "ai/expert/ExpertThinking.h"
#include "ai/expert/ExpertWorlds.h"
#include "rules/GameManager.h"

namespace {

constexpr int kHandCards = 25;
constexpr int kBottomCards = 8;
constexpr int kKinds = 80;

int kindOf(const Card* card) { return card->suit * 15 + (card->point - 2); }

bool sameCall(const CallMainKind& a, const CallMainKind& b) {
    return a.callSuit == b.callSuit && a.callPoint == b.callPoint && a.count == b.count;
}

// What is left of the calling after the seat's turn, as the table runs it: on a dealing step every third
// card, all four seats in the order 1, 2, 3, 0; after the last card two rounds in the order 1, 3, 2, 0,
// each ending at its first call.
struct CallingLeft {
    int handSize = 0;              // cards each seat holds now
    std::vector<int> restOfRound;  // the seats still to be asked in this round, in order
    bool roundEndsAtCall = false;  // this round ends at its first call
    int closingRounds = 0;         // the rounds after the last card still to come after this one
};

CallingLeft callingLeft(int handSize, PlayerName me) {
    CallingLeft left;
    left.handSize = handSize;
    const bool dealing = handSize < kHandCards;
    const std::array<int, 4> order =
        dealing ? std::array<int, 4>{1, 2, 3, 0} : std::array<int, 4>{1, 3, 2, 0};
    const auto at = std::find(order.begin(), order.end(), static_cast<int>(me));
    if (at != order.end()) left.restOfRound.assign(at + 1, order.end());
    left.roundEndsAtCall = !dealing;
    // Which of the two closing rounds this is cannot be told from the hand: the rest is taken as one.
    left.closingRounds = dealing ? 2 : 1;
    return left;
}

// One world of the calling: the other hands as they may be now, and the cards still to come in the
// order they will be dealt (one to each seat a step, seat 0 first), the bottom's eight last.
struct CallWorld {
    std::array<std::vector<Card*>, 4> hands;
    std::vector<Card*> toCome;
};

// The cards the seat has not seen, and those of them the calls shown place in the callers' hands.
struct CallView {
    std::vector<Card*> unseen;
    std::array<std::vector<Card*>, 4> known;
};

CallView callView(const AiPlayer& seat, const std::vector<CallMainKind>& calls) {
    CallView view;
    const CardList held = AiDeal::heldCards(seat);
    Card* cards = GameManager::initcardlist();
    for (int i = 0; i < kCardCount; ++i) {
        if (std::find(held.begin(), held.end(), &cards[i]) == held.end()) view.unseen.push_back(&cards[i]);
    }
    std::array<std::array<int, kKinds>, 4> knownOfKind{};
    for (const CallMainKind& call : calls) {
        if (call.caller < PlayerNameHuman || call.caller > PlayerNameLeft ||
            call.caller == seat.getPlayerName())
            continue;
        const Card showing{call.callSuit, call.callPoint};
        const int k = kindOf(&showing);
        if (k < 0 || k >= kKinds) continue;
        int& known = knownOfKind[call.caller][k];
        known = std::max(known, std::min(call.count, 2));
    }
    // Each copy to one caller at most, and no more copies than there are unseen.
    std::vector<Card*> free = view.unseen;
    for (int s = 0; s < 4; ++s) {
        for (int k = 0; k < kKinds; ++k) {
            for (int n = 0; n < knownOfKind[s][k]; ++n) {
                const auto it =
                    std::find_if(free.begin(), free.end(), [k](const Card* c) { return kindOf(c) == k; });
                if (it == free.end()) break;
                view.known[s].push_back(*it);
                free.erase(it);
            }
        }
    }
    return view;
}

CallWorld drawCallWorld(const CallView& view, PlayerName me, int handSize, std::uint64_t seed) {
    CallWorld world;
    std::vector<Card*> free;
    for (Card* card : view.unseen) {
        bool isKnown = false;
        for (const std::vector<Card*>& known : view.known) {
            if (std::find(known.begin(), known.end(), card) != known.end()) isKnown = true;
        }
        if (!isKnown) free.push_back(card);
    }
    ExpertRng rng(seed);
    for (std::size_t i = free.size(); i > 1; --i) std::swap(free[i - 1], free[rng.below(i)]);
    std::size_t next = 0;
    for (int s = 0; s < 4; ++s) {
        if (s == me) continue;
        std::vector<Card*>& hand = world.hands[static_cast<std::size_t>(s)];
        for (Card* card : view.known[static_cast<std::size_t>(s)]) {
            if (static_cast<int>(hand.size()) < handSize) hand.push_back(card);
        }
        while (static_cast<int>(hand.size()) < handSize && next < free.size()) hand.push_back(free[next++]);
    }
    // Known cards a short hand had no room for come later, with the rest.
    for (int s = 0; s < 4; ++s) {
        for (std::size_t i = 0; i < view.known[static_cast<std::size_t>(s)].size(); ++i) {
            Card* card = view.known[static_cast<std::size_t>(s)][i];
            const std::vector<Card*>& hand = world.hands[static_cast<std::size_t>(s)];
            if (s != me && std::find(hand.begin(), hand.end(), card) == hand.end())
                world.toCome.push_back(card);
        }
    }
    for (; next < free.size(); ++next) world.toCome.push_back(free[next]);
    return world;
}

// One calling turn of a seat as the computer seat takes it; true when it called.
bool normalCall(GameManager& gm, AiPlayer& seat) {
    CallMainKind standing;
    const bool inForce = gm.getCallMainKind(&standing);
    AiPlayer::CallMainChoice choice;
    if (!seat.judgeCallMain(inForce ? &standing : nullptr, choice)) return false;
    CallMainKind call;
    call.callSuit = choice.suit;
    call.callPoint = choice.point;
    call.count = choice.count;
    call.caller = seat.getPlayerName();
    gm.setCallMainKind(call);
    return true;
}

// The deal from the seat's calling turn to its end, with `option` (null: no call) as the seat's turn and
// the computer seats' own routines for everything after it.
double playCallOption(const DealPicture& start, const AiPlayer& me, const CallWorld& world,
                      const CallingLeft& left, const CallMainKind* option) {
    PictureRules sight(start);
    GameManager& gm = sight.rules();
    RulesScope scope(&gm);
    std::array<AiPlayer, 4> seats;
    const PlayerName mine = me.getPlayerName();
    for (int s = 0; s < 4; ++s) {
        seats[s].setPlayerName(static_cast<PlayerName>(s));
        if (s == mine) {
            for (CardType block :
                 {CardTypeSpade, CardTypeHeart, CardTypeClub, CardTypeDiamond, CardTypeMain}) {
                seats[s].getCardListByCardType(block) = me.getCardListByCardType(block);
                seats[s].getPairListByCardType(block) = me.getPairListByCardType(block);
            }
        } else {
            for (Card* card : world.hands[static_cast<std::size_t>(s)]) seats[s].insertCard(card);
        }
    }
    bool called = false;
    if (option != nullptr) {
        CallMainKind call = *option;
        call.caller = mine;
        gm.setCallMainKind(call);
        called = true;
    }
    if (!(called && left.roundEndsAtCall)) {
        for (int s : left.restOfRound) {
            if (normalCall(gm, seats[s]) && left.roundEndsAtCall) break;
        }
    }
    std::size_t next = 0;
    for (int step = left.handSize + 1; step <= kHandCards; ++step) {
        for (int s = 0; s < 4 && next < world.toCome.size(); ++s) seats[s].insertCard(world.toCome[next++]);
        if (step % 3 == 0) {
            for (int s : {1, 2, 3, 0}) normalCall(gm, seats[s]);
        }
    }
    for (int round = 0; round < left.closingRounds; ++round) {
        for (int s : {1, 3, 2, 0}) {
            if (normalCall(gm, seats[s])) break;
        }
    }
    if (gm.getMainName() == PlayerNameNone) {
        CallMainKind call;
        const bool any = gm.getCallMainKind(&call);
        gm.setMainName(any && call.caller >= PlayerNameHuman && call.caller <= PlayerNameLeft
                           ? call.caller
                           : PlayerNameHuman);
    }
    const PlayerName declarer = gm.getMainName();
    AiPlayer& holder = seats[static_cast<std::size_t>(declarer)];
    for (int i = 0; i < kBottomCards && next < world.toCome.size(); ++i)
        holder.insertCard(world.toCome[next++]);
    holder.pressCard();

    DealPicture picture = pictureOf(gm);
    picture.trick = PlayCardSession();
    picture.toPlay = declarer;
    for (int s = 0; s < 4; ++s) {
        const CardList held = AiDeal::heldCards(seats[s]);
        picture.hands[static_cast<std::size_t>(s)].assign(held.begin(), held.end());
    }
    const CardList& bottom = gm.getPressCard();
    picture.bottom.assign(bottom.begin(), bottom.end());
    WorldPlayouts table(picture);
    return outcomeValue(table.playOut(), declarer, mine);
}

}  // namespace

std::uint64_t ExpertPlayer::callSeed(std::uint64_t dealSeed, int turn, PlayerName seat) {
    return ExpertRng::mix(ExpertRng::mix(dealSeed ^ 0x63616c6cULL) ^
                          (static_cast<std::uint64_t>(turn) << 8 | static_cast<std::uint64_t>(seat)));
}

bool ExpertPlayer::chooseCall(AiPlayer& seat, GameManager& gm, const CallMainKind* standing,
                              const std::vector<CallMainKind>& allowed, std::uint64_t seed,
                              CallMainKind& call) const {
    // The computer seat's own choice first, drawn from the game's randomness as that seat draws.
    AiPlayer::CallMainChoice choice;
    const bool own = seat.judgeCallMain(standing, choice);
    CallMainKind ownCall;
    if (own) {
        ownCall.callSuit = choice.suit;
        ownCall.callPoint = choice.point;
        ownCall.count = choice.count;
        ownCall.caller = seat.getPlayerName();
    }
    // The options: the seat's own choice, then not calling, then every other call allowed now.
    std::vector<CallMainKind> options;
    std::vector<bool> calls;
    options.push_back(ownCall);
    calls.push_back(own);
    if (own) {
        options.push_back(CallMainKind());
        calls.push_back(false);
    }
    for (const CallMainKind& other : allowed) {
        if (own && sameCall(other, ownCall)) continue;
        options.push_back(other);
        calls.push_back(true);
    }
    std::size_t pick = 0;
    if (options.size() > 1 && budget_.callWorlds > 0) {
        const PlayerName me = seat.getPlayerName();
        std::vector<CallMainKind> shown = calls_;
        if (standing != nullptr) shown.push_back(*standing);
        const CallView view = callView(seat, shown);
        const CallingLeft left = callingLeft(seat.getCardSize(), me);
        const DealPicture start = pictureOf(gm);
        ThinkingDraws draws(seed);
        GainTally tally(options.size());
        for (int w = 0; w < budget_.callWorlds && !stopped(); ++w) {
            const std::uint64_t worldSeed = ExpertRng::mix(seed ^ (static_cast<std::uint64_t>(w + 1) << 32));
            const CallWorld world = drawCallWorld(view, me, left.handSize, worldSeed);
            double ownValue = 0.0;
            for (std::size_t c = 0; c < options.size(); ++c) {
                ThinkingDraws::restart(worldSeed);
                const double value =
                    playCallOption(start, seat, world, left, calls[c] ? &options[c] : nullptr);
                if (c == 0) ownValue = value;
                tally.add(c, value, ownValue);
            }
        }
        pick = stopped() ? 0 : tally.best(budget_.margin);
    }
    if (!calls[pick]) return false;
    call = options[pick];
    call.caller = seat.getPlayerName();
    return true;
}
