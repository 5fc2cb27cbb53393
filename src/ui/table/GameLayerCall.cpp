// SPDX-License-Identifier: MIT
// The table's side of calling and of the seats' markers: the table's old names handed on to the call
// view and the seats' view.
#include "ui/table/GameLayer.h"

void GameLayer::gameDealCallMainDo(const engine::Vec2& point) {
    // The sound settings panel lies over the call panel's upper part; a touch on it is its own.
    if (settings_.covers(point)) return;
    calls_.press(point);
}

void GameLayer::removeCallMainSpriteAndCallMainCard(const CallMainKind* call) {
    calls_.settle();
    if (call == nullptr) return;
    // Nobody called: no icon and no caller marker, and the bar says so in a word.
    if (call->callSuit == CardTypeNone) {
        info_.showNoTrump();
        return;
    }
    info_.showCall(*call);
    info_.markCaller(call->caller);
}

void GameLayer::showCallMainCard(const CallMainKind* call) {
    calls_.showCall(call);
    // The call in force, faded in the bar until trump settles (a late answer after it shows nothing).
    if (call != nullptr && !model_.trumpSettled() && TableModel::isSeat(call->caller))
        info_.previewCall(*call);
}
