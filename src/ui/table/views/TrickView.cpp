// SPDX-License-Identifier: MIT
// The tricks on the table, the previous-trick and bottom views, and the error image.
//
// The trick changes only through the game's messages, taken in by the table's model first, so the table
// always shows the plays in the game's order.
#include "ui/table/views/TrickView.h"

#include <string>

#include "engine/Label.h"
#include "host/WordCache.h"
#include "ui/cards/CardSprite.h"
#include "ui/sound/SoundManager.h"

namespace {

constexpr float kErrorSeconds = 1.5f;
constexpr float kBottomViewSeconds = 2.0f;
constexpr const char* kRefusedImage = "images/playerr.png";
constexpr const char* kFailedDumpImage = "images/shuaipaisbai.png";
// Above the played groups: a wide dump at a side seat reaches under the error image and the bottom view.
constexpr int kNoticeZOrder = 2;
// The reason line under the error image: one short line, a little apart from the image's lower edge.
constexpr float kReasonFontSize = 26;
constexpr float kReasonGap = 20;
const engine::Color3B kReasonColor{255, 236, 140};
// The caption of the previous trick on view, between the four plays.
constexpr const char* kPreviousCaptionKey = "439";
constexpr float kCaptionSize = 30;
const engine::Color3B kCaptionColor{255, 215, 0};

void trickButtonSound() {
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
}

// The word-table key of the line that says why a play was refused; null when there is nothing to say.
// Not following the led group reads differently for a trump lead and a side-suit lead.
const char* reasonWordKey(PlayRejectReason reason, bool trumpLed) {
    switch (reason) {
        case PlayRejectReason::WrongCardCount:
            return "90";
        case PlayRejectReason::TwoGroups:
            return "91";
        case PlayRejectReason::MustFollowSuit:
            return trumpLed ? "93" : "92";
        case PlayRejectReason::MustPlayPair:
            return "94";
        case PlayRejectReason::MustPlayTractor:
            return "95";
        case PlayRejectReason::DumpShape:
            return "96";
        case PlayRejectReason::NotInHand:
            return "97";
        default:
            return nullptr;
    }
}

}  // namespace

TrickView::TrickView(engine::Node* table, const TableLayout& layout, const TableModel& model, Hooks hooks)
    : table_(table), layout_(layout), model_(model), hooks_(std::move(hooks)) {}

TrickView::~TrickView() {
    if (flag_ != nullptr) flag_->release();
    if (previousFlag_ != nullptr) previousFlag_->release();
    // The groups this view holds a reference to, on screen or off: the two trick rows and the bottom on
    // view. A table left mid-deal still holds some of them.
    for (auto& row : groups_) {
        for (CardsSprite*& group : row) {
            if (group != nullptr) group->release();
            group = nullptr;
        }
    }
    if (bottomView_ != nullptr) bottomView_->release();
}

void TrickView::init() {
    flag_ = engine::Sprite::create("images/big.png");
    flag_->setName("trickWinnerFlag");
    flag_->setScale(0.2f);
    flag_->retain();
    // A crown of its own for the previous trick on view: the trick on the table keeps its flag.
    previousFlag_ = engine::Sprite::create("images/big.png");
    previousFlag_->setName("previousTrickFlag");
    previousFlag_->setScale(0.2f);
    previousFlag_->retain();
}

// ---- the played cards ----

void TrickView::showPlay(int seat, const CardIds& cards) {
    if (!TableModel::isSeat(seat)) return;
    CardsSprite* group = CardsSprite::create(cards.cards(), true);
    if (group == nullptr) return;
    if (model_.trickMovedOn()) moveOn();

    CardsSprite*& slot = groups_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(seat)];
    if (slot != nullptr) {
        // A seat shows one play per trick; should a second come, it replaces the first rather than
        // leaking it (the flag comes off with it).
        slot->removeMaxFlag(flag_);
        slot->removeFromParent(true);
        slot->release();
    }
    slot = group;
    if (model_.currentTrick().complete()) {
        // The whole trick is on screen: the game adds up its points now.
        hooks_.send(CmdMsg::none(CmdType::ScoreRequest));
    }
    table_->addChild(group);
    group->setPosition(layout_.playedCards(seat, group->getContentSize().width));
}

void TrickView::moveOn() {
    auto& current = groups_[static_cast<std::size_t>(row_)];
    for (CardsSprite* group : current) {
        if (group != nullptr) group->removeMaxFlag(flag_);
    }
    // Off the table but kept: this is now the previous trick.
    detachRow(row_);
    row_ = 1 - row_;
    // The trick before it is forgotten.
    for (CardsSprite*& group : groups_[static_cast<std::size_t>(row_)]) {
        if (group == nullptr) continue;
        group->removeFromParent(true);
        group->release();
        group = nullptr;
    }
}

void TrickView::moveFlag(int seat) {
    // A winner with no group in the current trick (a message read after the table moved on) is ignored
    // by the model; the flag stays where it is.
    if (!TableModel::isSeat(seat) || model_.currentTrick().winner != seat) return;
    CardsSprite* winner = groups_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(seat)];
    if (winner != nullptr) winner->setMaxFlag(flag_);
}

// ---- looking back ----

void TrickView::detachRow(int row) {
    for (CardsSprite* group : groups_[static_cast<std::size_t>(row)]) {
        if (group != nullptr) group->removeFromParent(false);
    }
}

void TrickView::placeRow(int row) {
    const auto& groups = groups_[static_cast<std::size_t>(row)];
    for (std::size_t seat = 0; seat < groups.size(); ++seat) {
        CardsSprite* group = groups[seat];
        if (group == nullptr) continue;
        if (group->getParent() == nullptr) table_->addChild(group);
        group->setPosition(layout_.playedCards(static_cast<int>(seat), group->getContentSize().width));
    }
}

void TrickView::showPrevious() {
    detachRow(row_);
    // Before the first trick is complete there is no previous trick: the table shows no plays meanwhile.
    placeRow(1 - row_);
    const auto& previous = groups_[static_cast<std::size_t>(1 - row_)];
    bool any = false;
    for (const CardsSprite* group : previous) any = any || group != nullptr;
    if (!any) return;
    // The view says what it is, and the crown marks the play that won it.
    if (caption_ == nullptr) {
        const std::string words = WordCache::getInstance()->getChineseWord(kPreviousCaptionKey);
        caption_ =
            words.empty() ? nullptr : engine::Label::createWithSystemFont(words, "Arial", kCaptionSize);
        if (caption_ != nullptr) {
            caption_->setName("previousTrickCaption");
            caption_->setColor(kCaptionColor);
            caption_->setPosition(layout_.win.width / 2, layout_.win.height / 2 + 50);
            table_->addChild(caption_, kNoticeZOrder);
        }
    }
    const int winner = model_.previousTrick().winner;
    if (TableModel::isSeat(winner) && previous[static_cast<std::size_t>(winner)] != nullptr) {
        previous[static_cast<std::size_t>(winner)]->setMaxFlag(previousFlag_);
    }
}

void TrickView::showCurrent() {
    hidePreviousMarks();
    detachRow(1 - row_);
    placeRow(row_);
}

void TrickView::hidePreviousMarks() {
    if (caption_ != nullptr) {
        caption_->removeFromParent(true);
        caption_ = nullptr;
    }
    if (previousFlag_ != nullptr) previousFlag_->removeFromParent(true);
}

void TrickView::addLookBackButtons(bool declarer) {
    // Once per deal; a repeated message would stack a second menu under the first.
    if (table_->getChildByTag(kPreviousTrickMenuTag) != nullptr) return;
    const float W = layout_.win.width;
    engine::MenuItem* previous = engine::ImageMenuItem::create(
        "images/pre.png", "images/pre1.png", [this](engine::MenuItem*) { requestPrevious(); });
    if (previous == nullptr) return;
    previous->setName("previousTrickItem");
    engine::Menu* menu = nullptr;
    if (declarer) {
        engine::MenuItem* bottom = engine::ImageMenuItem::create(
            "images/bottomcard.png", "images/bottomcard1.png", [this](engine::MenuItem*) { showBottom(); });
        if (bottom == nullptr) return;
        bottom->setName("bottomCardItem");
        menu = engine::Menu::create({previous, bottom});
        if (menu == nullptr) return;
        menu->alignItemsHorizontallyWithPadding(30);
        menu->setPosition(W - 160, 226);
    } else {
        menu = engine::Menu::create({previous});
        if (menu == nullptr) return;
        menu->setPosition(W - 120, 226);
    }
    menu->setName("previousTrickMenu");
    menu->setTag(kPreviousTrickMenuTag);
    table_->addChild(menu, 0);
}

void TrickView::requestPrevious() {
    trickButtonSound();
    // The game pauses the play and answers with 8 now and 13 when the pause is over.
    hooks_.send(CmdMsg::none(CmdType::PreCardsRequest));
}

void TrickView::showBottom() {
    if (bottomViewShown_) return;
    trickButtonSound();
    // The bottom was written before burying was reported (message 12), and the game only reads it after
    // that, so the table may read it too.
    CardsSprite* view = CardsSprite::create(hooks_.bottom(), true);
    if (view == nullptr) return;
    bottomViewShown_ = true;
    bottomView_ = view;
    bottomView_->setName("bottomView");
    bottomView_->setPosition(layout_.win.width / 2, layout_.win.height / 2 + 50);
    table_->addChild(bottomView_, kNoticeZOrder);
    table_->scheduleOnce([this](float) { hideBottom(); }, hooks_.atPace(kBottomViewSeconds),
                         "removePressCardsSprite");
}

void TrickView::hideBottom() {
    if (bottomView_ != nullptr) {
        bottomView_->removeFromParent(true);
        bottomView_->release();
        bottomView_ = nullptr;
    }
    bottomViewShown_ = false;
}

// ---- a refused play ----

void TrickView::showError(int code, PlayRejectReason reason) {
    if (errorImage_ != nullptr) return;  // one at a time, and no second sound
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) {
        if (code == 0) {
            sound->playErrorSound();
        } else {
            sound->playShuaipsSound();
        }
    }
    errorImage_ = engine::Sprite::create(code == 0 ? kRefusedImage : kFailedDumpImage);
    if (errorImage_ == nullptr) return;
    errorImage_->setName("errorImage");
    errorImage_->setPosition(layout_.win.width / 2, layout_.win.height / 2 + 60);
    table_->addChild(errorImage_, kNoticeZOrder);

    // A refusal says what the rules asked for, in one line just under the image; it goes with the image.
    if (code == 0) {
        bool trumpLed = false;
        // The human is about to play, so the plays on show run from the leader to seat 3.
        int leader = PlayerNameLeft + 1;
        const auto& current = groups_[static_cast<std::size_t>(row_)];
        while (leader > PlayerNameRight && current[static_cast<std::size_t>(leader - 1)] != nullptr) --leader;
        if (leader <= PlayerNameLeft && model_.currentTrick().count < 4) {
            const auto& led = current[static_cast<std::size_t>(leader)]->getCardSprites();
            if (!led.empty()) {
                const Card* card = led.front()->getCard();
                const CardType suit = model_.settledCall().callSuit;
                trumpLed = card->isJoker() || card->point == hooks_.level() ||
                           (suit >= CardTypeDiamond && suit <= CardTypeSpade && card->suit == suit);
            }
        }
        if (const char* key = reasonWordKey(reason, trumpLed)) {
            const std::string words = WordCache::getInstance()->getChineseWord(key);
            engine::Label* line = words.empty()
                                      ? nullptr
                                      : engine::Label::createWithSystemFont(words, "Arial", kReasonFontSize);
            if (line != nullptr) {
                line->setName("errorReason");
                line->setColor(kReasonColor);
                line->setPosition(errorImage_->getContentSize().width / 2,
                                  -kReasonGap - line->getContentSize().height / 2);
                errorImage_->addChild(line);
            }
        }
    }
    table_->scheduleOnce([this](float) { hideError(); }, hooks_.atPace(kErrorSeconds), "removeErrMsg");
}

void TrickView::hideError() {
    if (errorImage_ == nullptr) return;
    errorImage_->removeFromParent(true);
    errorImage_ = nullptr;
}

// ---- the result ----

bool TrickView::completeTrickOnShow() const {
    for (const CardsSprite* group : groups_[static_cast<std::size_t>(row_)]) {
        if (group == nullptr || group->getParent() == nullptr) return false;
    }
    return true;
}

void TrickView::clearForResult() {
    hidePreviousMarks();
    // The table is cleared: the flag comes off the winning group before the groups go.
    for (CardsSprite* group : groups_[static_cast<std::size_t>(row_)]) {
        if (group != nullptr) group->removeMaxFlag(flag_);
    }
    for (auto& row : groups_) {
        for (CardsSprite*& group : row) {
            if (group == nullptr) continue;
            group->removeFromParent(true);
            group->release();
            group = nullptr;
        }
    }
    table_->removeChildByTag(kPreviousTrickMenuTag, true);
    // Notices of the last tricks still up (the bottom on view, a refusal) would lie over the result.
    table_->unschedule("removePressCardsSprite");
    hideBottom();
    table_->unschedule("removeErrMsg");
    hideError();
}
