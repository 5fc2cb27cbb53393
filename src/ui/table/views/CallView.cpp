// SPDX-License-Identifier: MIT
// The trump-call panel, the shown calls and the countdown after the calling window.
#include "ui/table/views/CallView.h"

#include "engine/Sprite.h"
#include "rules/GameManager.h"
#include "ui/call/CallMainSprite.h"
#include "ui/cards/CardSprite.h"
#include "ui/sound/SoundManager.h"
#include "ui/widgets/ClockSprite.h"

namespace {

constexpr const char* kCountdownKey = "callMainTimer";
constexpr float kCountdownStepSeconds = 1.0f;
// The gap between the panel's upper edge and the clock's lower edge.
constexpr float kClockGap = 4;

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

CallView::CallView(engine::Node* table, const TableLayout& layout, const TableModel& model, Hooks hooks)
    : table_(table), layout_(layout), model_(model), hooks_(std::move(hooks)) {}

CallView::~CallView() {
    if (shown_ != nullptr) shown_->release();
}

void CallView::build() {
    panel_ = CallMainSprite::create();
    if (panel_ == nullptr) return;
    panel_->setName("callMainPanel");
    // Placed by the height it is drawn at, so that its lower edge lies on the buttons' touch areas.
    panel_->setPosition(layout_.win.width / 2, panel_->getDrawnHeight() / 2 + CallMainSprite::kBottom);
    table_->addChild(panel_, 0);
}

void CallView::showOptions(const GamePlayerCallMainStruct& options) {
    if (panel_ == nullptr || model_.trumpSettled()) return;
    for (int i = 0; i < kCallMainButtonCount; ++i) {
        const auto type = static_cast<CallMainType>(i);
        panel_->setCallMainSpriteByCallMainType(type, options[type]);
    }
}

void CallView::press(const engine::Vec2& point) {
    if (panel_ == nullptr || model_.trumpSettled()) return;
    const CallMainType type = CallMainSprite::buttonAt(point);
    if (type == CallMainTypeNone || !panel_->isCallMainEnabled(type)) return;
    // Whether the call is still allowed is the game's to decide; it answers with messages 2 and 1.
    hooks_.send(CmdMsg::number(CmdType::PlayerCallMain, CallMainSprite::suitOfButton(type)));
}

void CallView::removeShown() {
    if (shown_ == nullptr) return;
    shown_->removeFromParent();
    shown_->release();
    shown_ = nullptr;
}

void CallView::showCall(const CallMainKind* call) {
    if (call == nullptr || model_.trumpSettled() || panel_ == nullptr || !TableModel::isSeat(call->caller))
        return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playCallMainSound(call->kindE);

    // Only the latest call is on the table.
    removeShown();
    Card* shown = cardOf(call->callSuit, call->callPoint);
    if (shown == nullptr) return;
    const CardList cards(call->count >= 2 ? 2 : 1, shown);
    shown_ = CardsSprite::create(cards, true);
    if (shown_ == nullptr) return;
    shown_->setName("callCardsGroup");
    shown_->setPosition(layout_.calledCards(call->caller, shown_->getContentSize().width));
    table_->addChild(shown_);
}

void CallView::settle() {
    removeShown();
    if (panel_ != nullptr) {
        panel_->removeFromParent(true);
        panel_ = nullptr;
    }
    // The game settles trump only after the countdown has run out; a clock still up has no more use.
    table_->unschedule(kCountdownKey);
    if (clock_ != nullptr) {
        clock_->removeFromParent(true);
        clock_ = nullptr;
    }
}

void CallView::startCountdown() {
    // One countdown per table: a second start would leave a clock behind and post the end twice.
    if (clock_ != nullptr || table_->isScheduled(kCountdownKey)) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playTimerSound();
    clock_ = ClockSprite::create();
    if (clock_ != nullptr) {
        clock_->setName("clockSprite");
        clock_->setNum(countdown_);
        // Just above the panel, measured from the panel as drawn (as high as its touch areas).
        const float panelTop = panel_ != nullptr ? panel_->getPositionY() + panel_->getDrawnHeight() / 2
                                                 : CallMainSprite::kBottom + CallMainSprite::kHitHeight;
        clock_->setPosition(layout_.win.width / 2,
                            panelTop + clock_->getContentSize().height / 2 + kClockGap);
        table_->addChild(clock_);
    }
    table_->schedule([this](float) { tick(); }, kCountdownKey, kCountdownStepSeconds, kCountdownStepSeconds);
}

void CallView::tick() {
    if (countdown_ != 0) {
        SoundManager* sound = SoundManager::getInstance();
        if (sound->isSfxOn()) sound->playTimerSound();
        --countdown_;
        if (clock_ != nullptr) clock_->setNum(countdown_);
        return;
    }
    // One second after 0 was shown the calling phase is over.
    if (clock_ != nullptr) {
        clock_->removeFromParent(true);
        clock_ = nullptr;
    }
    table_->unschedule(kCountdownKey);
    hooks_.send(CmdMsg::none(CmdType::CallMainTimeOver));
}
