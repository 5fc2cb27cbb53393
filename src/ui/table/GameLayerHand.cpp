// SPDX-License-Identifier: MIT
// The table's side of the hand: the game's messages and the touches handed on to the hand's view, and
// the buttons that follow the selection.
#include "ui/cards/CardSprite.h"
#include "ui/table/GameLayer.h"

// ---- the hand's view, by the names the table has always had ----

void GameLayer::removePlayCardsSpite(const CardIds& cards) {
    hand_.removePlayed(cards);
    controls_.hide();
}

// ---- touches ----

namespace {

bool touchesTheHand(GameStatus status) {
    return status == GameStatusHumanPress || status == GameStatusHumanPlay || status == GameStatusPlaying ||
           status == GameStatusLookBack;
}

}  // namespace

void GameLayer::onTouchBeganC(engine::Touch* touch, engine::Event*) {
    if (touch == nullptr || !touchesTheHand(getGameStatus())) return;
    hand_.touchAt(convertTouchToNodeSpace(touch));
}

void GameLayer::onTouchMove(engine::Touch* touch, engine::Event*) {
    if (touch == nullptr || !touchesTheHand(getGameStatus())) return;
    hand_.touchAt(convertTouchToNodeSpace(touch));
}

void GameLayer::onTouchEnd(engine::Touch* touch, engine::Event*) {
    hand_.endTouch();
    switch (getGameStatus()) {
        case GameStatusDealing:
        case GameStatusCallWindow:
        case GameStatusLastCall:
            if (touch != nullptr) gameDealCallMainDo(convertTouchToNodeSpace(touch));
            break;
        case GameStatusHumanPress:
            hand_.flipMarked();
            updateBuryButton();
            break;
        case GameStatusHumanPlay:
            hand_.flipMarked();
            updatePlayButtons();
            break;
        case GameStatusPlaying:
        case GameStatusLookBack:
            hand_.flipMarked();
            break;
        default:
            break;
    }
}

void GameLayer::onTouchCancel(engine::Touch*, engine::Event*) { hand_.cancelTouch(); }
