// SPDX-License-Identifier: MIT
// The expert seat's calling turns where the game runs them.
#include "flow/seat/ExpertTurns.h"

#include "flow/CallMain.h"

namespace {

bool holdsLevel(const Player& seat, CardType suit, CardPoint point, bool pair) {
    if (pair) {
        for (const Pair& p : seat.getPairListByCardType(CardTypeMain)) {
            if (p.first->suit == suit && p.first->point == point) return true;
        }
        return false;
    }
    for (const Card* c : seat.getCardListByCardType(CardTypeMain)) {
        if (c->suit == suit && c->point == point) return true;
    }
    return false;
}

}  // namespace

std::vector<CallMainKind> allowedCalls(const Player& seat, const GameManager& gm,
                                       const CallMainKind* standing) {
    const CardPoint level = gm.getMainPoint();
    std::vector<CallMainKind> out;
    auto consider = [&](CardType suit, CardPoint point, int count) {
        CallMainKind call;
        call.callSuit = suit;
        call.callPoint = point;
        call.caller = seat.getPlayerName();
        call.count = count;
        if (isCallMainAllowed(standing, call)) out.push_back(call);
    };
    for (CardType suit : {CardTypeDiamond, CardTypeClub, CardTypeHeart, CardTypeSpade}) {
        if (holdsLevel(seat, suit, level, true)) {
            consider(suit, level, 2);
        } else if (holdsLevel(seat, suit, level, false)) {
            consider(suit, level, 1);
        }
    }
    for (CardPoint joker : {CardPointSmallJoker, CardPointBigJoker}) {
        if (holdsLevel(seat, CardTypeJoker, joker, true)) consider(CardTypeJoker, joker, 2);
    }
    return out;
}

bool expertCallTurn(const ExpertPlayer& expert, AiPlayer& seat, GameManager& gm, std::uint64_t seed,
                    CallMainKind& call) {
    CallMainKind standing;
    const bool inForce = gm.getCallMainKind(&standing);
    const CallMainKind* standingPtr = inForce ? &standing : nullptr;
    return expert.chooseCall(seat, gm, standingPtr, allowedCalls(seat, gm, standingPtr), seed, call);
}

CallMainKindE callKindOf(const GameManager& gm, const CallMainKind& call) {
    CallMainKind standing;
    if (!gm.getCallMainKind(&standing)) return CallMainKindEFirst;
    return standing.caller == call.caller ? CallMainKindEDouble : CallMainKindEOver;
}
