// SPDX-License-Identifier: MIT
// The table's side of the hand: the game's messages and the touches handed on to the hand's view, and
// the buttons that follow the selection.
#include "ui/cards/CardSprite.h"
#include "ui/table/GameLayer.h"

// ---- the hand's view, by the names the table has always had ----

void GameLayer::setCardSpritePos(CardId card) { hand_.deal(card); }

void GameLayer::insertCardSprite(std::list<CardSprite*>& cards, CardSprite* card) {
    hand_.insert(cards, card);
}

void GameLayer::setCardSpritePos() { hand_.layOut(); }

void GameLayer::reSortCardSprite(std::list<CardSprite*>& cards, const CallMainKind* call) {
    HandView::reSort(cards, call);
}

void GameLayer::settleHandTrump(const CallMainKind& call) { hand_.settleTrump(call); }

void GameLayer::addBottomCardsToHand(const CardIds& cards) { hand_.addBottom(cards, model_.settledCall()); }

CardList GameLayer::removeRaisedCards() { return hand_.removeRaised(); }

void GameLayer::removePlayCardsSpite(const CardIds& cards) {
    hand_.removePlayed(cards);
    controls_.hide();
}

void GameLayer::autoBringCards(const CardIds& cards) { hand_.autoBring(cards); }

CardList GameLayer::getRaisedCards() const { return hand_.raised(); }

int GameLayer::countRaisedCards() const { return hand_.countRaised(); }

void GameLayer::touchCardSprite(const engine::Vec2& point) { hand_.touchAt(point); }

void GameLayer::setCardSpritePosByClick() { hand_.flipMarked(); }

void GameLayer::raiseExactly(const CardList& cards) { hand_.raiseExactly(cards); }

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
