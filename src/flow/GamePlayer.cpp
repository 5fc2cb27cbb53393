// SPDX-License-Identifier: MIT
// The human's trump calls: which buttons are live, and the call a button makes.
#include "flow/GamePlayer.h"

#include "rules/GameManager.h"

// `count` is written only when a card is found, except for no-trump, which sets it to 2 even when
// the answer is null, so a caller must test the pointer before reading it.
const Card* GamePlayer::findCallCard(CardType type, int& count) const {
    const GameManager* gm = getGameManager();
    const PairList& pairs = getPairListByCardType(CardTypeMain);
    if (type == CardTypeJoker) {
        const Card* found = nullptr;
        for (const Pair& p : pairs) {
            if (p.first->isJoker()) found = p.first;
        }
        count = 2;
        return found;
    }
    // Only a suit call needs the level, so a missing game manager turns suits away but not the
    // joker search above.
    if (type < CardTypeDiamond || type > CardTypeSpade || gm == nullptr) return nullptr;
    const CardPoint level = gm->getMainPoint();
    for (const Pair& p : pairs) {
        if (!p.first->isJoker() && p.first->point == level && p.first->suit == type) {
            count = 2;
            return p.first;
        }
    }
    for (const Card* c : getCardListByCardType(CardTypeMain)) {
        if (!c->isJoker() && c->point == level && c->suit == type) {
            count = 1;
            return c;
        }
    }
    return nullptr;
}

// The call is built in a local and copied to `out` only after the last refusal; `kindE` is
// likewise left alone until then.
bool GamePlayer::getCallMainByCardType(CardType type, CallMainKind* out, CallMainKindE& kindE) const {
    const GameManager* gm = getGameManager();
    if (out == nullptr || gm == nullptr) return false;
    int count = 0;
    const Card* shown = findCallCard(type, count);
    if (shown == nullptr) return false;

    CallMainKind call;
    // A no-trump call carries CardTypeJoker as its suit, and its `callPoint` is the joker's own
    // point, not the level.
    call.callSuit = shown->isJoker() ? CardTypeJoker : shown->suit;
    call.callPoint = shown->point;
    call.caller = PlayerNameHuman;
    call.count = count;

    CallMainKind inForce;
    const bool called = gm->getCallMainKind(&inForce);
    if (!isCallMainAllowed(called ? &inForce : nullptr, call)) return false;

    // The kind depends on who holds the call in force: nobody gives First, seat 0 itself gives
    // Double, another seat gives Over.
    if (!called) {
        kindE = CallMainKindEFirst;
    } else if (inForce.caller == PlayerNameHuman) {
        kindE = CallMainKindEDouble;
    } else {
        kindE = CallMainKindEOver;
    }
    call.kindE = kindE;
    *out = call;
    return true;
}

void GamePlayer::isCallMainShow(GamePlayerCallMainStruct* show) const {
    if (show == nullptr) return;
    for (int i = 0; i < kCallMainButtonCount; ++i) {
        const auto button = static_cast<CallMainType>(i);
        // Scratch values for one button; only the yes or no is kept.
        CallMainKind call;
        CallMainKindE kindE = CallMainKindEFirst;
        (*show)[button] = getCallMainByCardType(getCardTypeByCallMainType(button), &call, kindE);
    }
}
