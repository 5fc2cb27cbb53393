// SPDX-License-Identifier: MIT
// The table's side of the tricks and the play controls: the game's messages and the table's old names
// handed on to the trick view and the controls.
#include "ui/table/GameLayer.h"

// ---- the person's turn and the buttons ----

void GameLayer::showPlayBtn() {
    if (model_.trickMovedOn()) tricks_.moveOn();
    controls_.showForTurn();
}

// ---- the tricks ----

void GameLayer::showPlayCards(CmdType type, const CardIds& cards) {
    const int seat = TableModel::seatOfPlay(type);
    if (seat < 0) return;
    if (seat == PlayerNameHuman) controls_.answered();
    tricks_.showPlay(seat, cards);
}

void GameLayer::showPrePlayCards() {
    controls_.hide();
    tricks_.showPrevious();
}

void GameLayer::reStartGamePreLook() {
    tricks_.showCurrent();
    controls_.resume();
}

void GameLayer::showErrorMsg(int code, PlayRejectReason reason) {
    // The game has answered the play: a new selection may be sent.
    if (code == 0) controls_.answered();
    tricks_.showError(code, reason);
}
