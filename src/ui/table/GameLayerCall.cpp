// SPDX-License-Identifier: MIT
// The trump-call panel, the shown calls, the countdown after the calling window, and the seat markers.
//
// Calling is over for the table once trump has settled (message 4): the panel is gone then, and a call
// the game still answers afterwards (one the human made just as the countdown ran out) shows nothing
// and never reaches the removed panel.
#include "engine/Sprite.h"
#include "rules/GameManager.h"
#include "ui/call/CallMainSprite.h"
#include "ui/cards/CardSprite.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/GameLayer.h"
#include "ui/widgets/BaseInfoSprite.h"
#include "ui/widgets/ClockSprite.h"
#include "ui/widgets/HeadSprite.h"

namespace {

constexpr const char* kCountdownKey = "callMainTimer";
// The gap between the panel's upper edge and the clock's lower edge.
constexpr float kClockGap = 4;

bool isSeat(int seat) { return seat >= PlayerNameHuman && seat <= PlayerNameLeft; }

// The card of the array with this suit and point (the first deck's copy), or null for none: a call only
// names the card it shows, and the shown group needs a card to draw.
Card* cardOf(CardType suit, CardPoint point) {
    Card* cards = GameManager::initcardlist();
    if (suit == CardTypeJoker) {
        if (point == CardPointBigJoker) return &cards[0];
        if (point == CardPointSmallJoker) return &cards[2];
        return nullptr;
    }
    if (suit < CardTypeDiamond || suit > CardTypeSpade || point < CardPoint2 || point > CardPointAce)
        return nullptr;
    return &cards[4 + 13 * suit + (point - CardPoint2)];
}

}  // namespace

void GameLayer::initCallMainSprite() {
    callMainPanel = CallMainSprite::create();
    if (callMainPanel == nullptr) return;
    callMainPanel->setName("callMainPanel");
    // Placed by the height it is drawn at, so that its lower edge lies on the buttons' touch areas.
    callMainPanel->setPosition(layout_.win.width / 2,
                               callMainPanel->getDrawnHeight() / 2 + CallMainSprite::kBottom);
    addChild(callMainPanel, 0);
}

void GameLayer::showCallMainOptions(const GamePlayerCallMainStruct& options) {
    if (callMainPanel == nullptr || model_.trumpSettled()) return;
    for (int i = 0; i < kCallMainButtonCount; ++i) {
        const auto type = static_cast<CallMainType>(i);
        callMainPanel->setCallMainSpriteByCallMainType(type, options[type]);
    }
}

void GameLayer::gameDealCallMainDo(const engine::Vec2& point) {
    if (callMainPanel == nullptr || model_.trumpSettled()) return;
    // The sound settings panel lies over the call panel's upper part; a touch on it is its own.
    if (soundPanelOpen && soundPanel != nullptr && soundPanel->getBoundingBox().containsPoint(point)) return;
    const CallMainType type = CallMainSprite::buttonAt(point);
    if (type == CallMainTypeNone || !callMainPanel->isCallMainEnabled(type)) return;
    // Whether the call is still allowed is the game's to decide; it answers with messages 2 and 1.
    cardPlay.getThreadCmdManager().pushCmdToBack(
        CmdMsg::number(CmdType::PlayerCallMain, CallMainSprite::suitOfButton(type)));
}

void GameLayer::showCallMainCard(const CallMainKind* call) {
    if (call == nullptr || model_.trumpSettled() || callMainPanel == nullptr || !isSeat(call->caller)) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playCallMainSound(call->kindE);

    // Only the latest call is on the table.
    if (callCardsGroup != nullptr) {
        callCardsGroup->removeFromParent();
        callCardsGroup->release();
        callCardsGroup = nullptr;
    }
    Card* shown = cardOf(call->callSuit, call->callPoint);
    if (shown == nullptr) return;
    const CardList cards(call->count >= 2 ? 2 : 1, shown);
    callCardsGroup = CardsSprite::create(cards, true);
    if (callCardsGroup == nullptr) return;
    callCardsGroup->setName("callCardsGroup");
    callCardsGroup->setPosition(calledCardsPosition(call->caller, callCardsGroup->getContentSize().width));
    addChild(callCardsGroup);
}

void GameLayer::removeCallMainSpriteAndCallMainCard(const CallMainKind* call) {
    if (callCardsGroup != nullptr) {
        callCardsGroup->removeFromParent();
        callCardsGroup->release();
        callCardsGroup = nullptr;
    }
    if (callMainPanel != nullptr) {
        callMainPanel->removeFromParent(true);
        callMainPanel = nullptr;
    }
    // The game settles trump only after the countdown has run out; a clock still up has no more use.
    unschedule(kCountdownKey);
    if (clockSprite != nullptr) {
        clockSprite->removeFromParent(true);
        clockSprite = nullptr;
    }
    if (call == nullptr) return;
    if (call->callSuit == CardTypeNone) return;
    if (infoBar != nullptr) infoBar->setInfo(call->count, getCallMainTypeByCardType(call->callSuit));
    setCallMainPlayerSprite(call->caller);
}

void GameLayer::setMainPlayerSprite(PlayerName seat) {
    if (!isSeat(seat)) return;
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
    if (!isSeat(seat)) return;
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

void GameLayer::showClockSprite() {
    // One countdown per table: a second start would leave a clock behind and post the end twice.
    if (clockSprite != nullptr || isScheduled(kCountdownKey)) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playTimerSound();
    clockSprite = ClockSprite::create();
    if (clockSprite != nullptr) {
        clockSprite->setName("clockSprite");
        clockSprite->setNum(countdown);
        // Just above the panel, measured from the panel as drawn (as high as its touch areas).
        const float panelTop = callMainPanel != nullptr
                                   ? callMainPanel->getPositionY() + callMainPanel->getDrawnHeight() / 2
                                   : CallMainSprite::kBottom + CallMainSprite::kHitHeight;
        clockSprite->setPosition(layout_.win.width / 2,
                                 panelTop + clockSprite->getContentSize().height / 2 + kClockGap);
        addChild(clockSprite);
    }
    schedule([this](float dt) { callMainTimer(dt); }, kCountdownKey, atPace(1.0f), atPace(1.0f));
}

void GameLayer::callMainTimer(float) {
    if (countdown != 0) {
        SoundManager* sound = SoundManager::getInstance();
        if (sound->isSfxOn()) sound->playTimerSound();
        --countdown;
        if (clockSprite != nullptr) clockSprite->setNum(countdown);
        return;
    }
    // One second after 0 was shown the calling phase is over.
    if (clockSprite != nullptr) {
        clockSprite->removeFromParent(true);
        clockSprite = nullptr;
    }
    unschedule(kCountdownKey);
    cardPlay.getThreadCmdManager().pushCmdToBack(CmdMsg::none(CmdType::CallMainTimeOver));
}
