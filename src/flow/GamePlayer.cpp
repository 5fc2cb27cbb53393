// SPDX-License-Identifier: MIT
// The human's trump calls: which buttons are live, and the call a button makes.
#include "flow/GamePlayer.h"

#include <array>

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

namespace {

// The call that showing `shown` (`count` cards) makes against the call in force (null: none), when the
// order of calls allows it.
bool callOfShown(const Card* shown, int count, const CallMainKind* inForce, CallMainKind* out,
                 CallMainKindE& kindE) {
    if (shown == nullptr) return false;
    CallMainKind call;
    call.callSuit = shown->isJoker() ? CardTypeJoker : shown->suit;
    call.callPoint = shown->point;
    call.caller = PlayerNameHuman;
    call.count = count;
    if (!isCallMainAllowed(inForce, call)) return false;

    if (inForce == nullptr) {
        kindE = CallMainKindEFirst;
    } else if (inForce->caller == PlayerNameHuman) {
        kindE = CallMainKindEDouble;
    } else {
        kindE = CallMainKindEOver;
    }
    call.kindE = kindE;
    *out = call;
    return true;
}

}  // namespace

bool GamePlayer::getCallMainByCardType(CardType type, CallMainKind* out, CallMainKindE& kindE) const {
    const GameManager* gm = getGameManager();
    if (out == nullptr || gm == nullptr) return false;
    int count = 0;
    const Card* shown = findCallCard(type, count);
    if (shown == nullptr) return false;
    CallMainKind inForce;
    const bool called = gm->getCallMainKind(&inForce);
    return callOfShown(shown, count, called ? &inForce : nullptr, out, kindE);
}

void GamePlayer::isCallMainShow(GamePlayerCallMainStruct* show) const {
    if (show == nullptr) return;
    *show = GamePlayerCallMainStruct{};
    const GameManager* gm = getGameManager();
    if (gm == nullptr) return;
    // One walk of the trump block finds what findCallCard finds for every button: per suit the first
    // level pair, else the first level single; for no-trump the later pair of jokers.
    const CardPoint level = gm->getMainPoint();
    std::array<const Card*, 4> pairOf{};
    std::array<const Card*, 4> singleOf{};
    const Card* jokers = nullptr;
    for (const Pair& p : getPairListByCardType(CardTypeMain)) {
        const Card* c = p.first;
        if (c->isJoker()) {
            jokers = c;
        } else if (c->point == level && c->suit >= CardTypeDiamond && c->suit <= CardTypeSpade &&
                   pairOf[static_cast<std::size_t>(c->suit)] == nullptr) {
            pairOf[static_cast<std::size_t>(c->suit)] = c;
        }
    }
    for (const Card* c : getCardListByCardType(CardTypeMain)) {
        if (!c->isJoker() && c->point == level && c->suit >= CardTypeDiamond && c->suit <= CardTypeSpade &&
            singleOf[static_cast<std::size_t>(c->suit)] == nullptr) {
            singleOf[static_cast<std::size_t>(c->suit)] = c;
        }
    }
    CallMainKind inForce;
    const bool called = gm->getCallMainKind(&inForce);
    for (int i = 0; i < kCallMainButtonCount; ++i) {
        const auto button = static_cast<CallMainType>(i);
        const CardType type = getCardTypeByCallMainType(button);
        const Card* shown = nullptr;
        int count = 2;
        if (type == CardTypeJoker) {
            shown = jokers;
        } else if (type >= CardTypeDiamond && type <= CardTypeSpade) {
            shown = pairOf[static_cast<std::size_t>(type)];
            if (shown == nullptr) {
                shown = singleOf[static_cast<std::size_t>(type)];
                count = 1;
            }
        }
        CallMainKind call;
        CallMainKindE kindE = CallMainKindEFirst;
        (*show)[button] = callOfShown(shown, count, called ? &inForce : nullptr, &call, kindE);
    }
}
