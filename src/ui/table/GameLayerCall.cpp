// SPDX-License-Identifier: MIT
// The trump-call panel, the shown calls, the countdown after the calling window, and the seat markers.
#include "engine/Sprite.h"
#include "ui/table/GameLayer.h"
#include "ui/widgets/HeadSprite.h"

// The panel of the five call buttons is created here once it exists; until then the table has none.
void GameLayer::initCallMainSprite() {}

// Lights the call buttons the human may use; nothing to light without the panel.
void GameLayer::showCallMainOptions(const GamePlayerCallMainStruct&) {}

// A release on the panel posts the call of the button under it; no panel, no call.
void GameLayer::gameDealCallMainDo(const engine::Vec2&) {}

// Shows the latest call's cards at the caller's seat, with its voice; not shown yet.
void GameLayer::showCallMainCard(const CallMainKind*) {}

// Removes the panel and the shown call and puts the trump in the info bar; the hand's part is done by
// settleHandTrump.
void GameLayer::removeCallMainSpriteAndCallMainCard(const CallMainKind*) {}

void GameLayer::setMainPlayerSprite(PlayerName seat) {
    if (seat < PlayerNameHuman || seat > PlayerNameLeft) return;
    engine::Sprite* marker = engine::Sprite::create("images/banker.png");
    if (marker == nullptr) return;
    // On top of the portrait, left-aligned with it.
    const engine::Vec2 head = seatHeadPosition(seat);
    const engine::Size size = marker->getContentSize();
    marker->setScale(0.8f);
    marker->setName("declarerMarker");
    marker->setPosition(head.x - headSize.width / 2 + 0.4f * size.width,
                        head.y + headSize.height / 2 + 0.4f * size.height);
    addChild(marker);
}

void GameLayer::setCallMainPlayerSprite(PlayerName seat) {
    if (seat < PlayerNameHuman || seat > PlayerNameLeft) return;
    engine::Sprite* marker = engine::Sprite::create("images/caller.png");
    if (marker == nullptr) return;
    // On top of the portrait, right-aligned, just past its right edge.
    const engine::Vec2 head = seatHeadPosition(seat);
    const engine::Size size = marker->getContentSize();
    marker->setScale(0.8f);
    marker->setName("callerMarker");
    marker->setPosition(head.x + headSize.width / 2 - 0.4f * size.width + 3,
                        head.y + headSize.height / 2 + 0.4f * size.height);
    addChild(marker);
}

// The countdown of the human's last chance to call is not shown yet: the calling phase is ended at once,
// as the countdown does when it has run down.
void GameLayer::showClockSprite() {
    cardPlay.getThreadCmdManager().pushCmdToBack(CmdMsg::none(CmdType::CallMainTimeOver));
}

// One second of the countdown; unused while there is no countdown.
void GameLayer::callMainTimer(float) {}
