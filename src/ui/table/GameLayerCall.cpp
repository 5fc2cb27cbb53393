// SPDX-License-Identifier: MIT
// The table's side of calling and of the seats' markers: the table's old names handed on to the call
// view and the seats' view.
#include "ui/table/GameLayer.h"

void GameLayer::initCallMainSprite() { calls_.build(); }

void GameLayer::showCallMainOptions(const GamePlayerCallMainStruct& options) { calls_.showOptions(options); }

void GameLayer::gameDealCallMainDo(const engine::Vec2& point) {
    // The sound settings panel lies over the call panel's upper part; a touch on it is its own.
    if (settings_.covers(point)) return;
    calls_.press(point);
}

void GameLayer::showCallMainCard(const CallMainKind* call) { calls_.showCall(call); }

void GameLayer::removeCallMainSpriteAndCallMainCard(const CallMainKind* call) {
    calls_.settle();
    if (call == nullptr || call->callSuit == CardTypeNone) return;
    info_.showCall(*call);
    info_.markCaller(call->caller);
}

void GameLayer::setMainPlayerSprite(PlayerName seat) { info_.markDeclarer(seat); }

void GameLayer::setCallMainPlayerSprite(PlayerName seat) { info_.markCaller(seat); }

void GameLayer::showClockSprite() { calls_.startCountdown(); }

void GameLayer::callMainTimer(float) { calls_.tick(); }
