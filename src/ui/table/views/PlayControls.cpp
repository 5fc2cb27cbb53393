// SPDX-License-Identifier: MIT
// The play, reset and bury buttons.
#include "ui/table/views/PlayControls.h"

#include "engine/Sprite.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/views/HandView.h"

namespace {

// One frame of a button sheet: normal, pressed and disabled side by side.
engine::Sprite* sheetFrame(const char* sheet, int frame) {
    constexpr float kW = 123;
    constexpr float kH = 58;
    return engine::Sprite::create(sheet, engine::Rect(kW * static_cast<float>(frame), 0, kW, kH));
}

engine::MenuItem* sheetButton(const char* sheet, engine::MenuItem::Callback callback) {
    return engine::SpriteMenuItem::create(sheetFrame(sheet, 0), sheetFrame(sheet, 1), sheetFrame(sheet, 2),
                                          std::move(callback));
}

void controlSound() {
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
}

}  // namespace

PlayControls::PlayControls(engine::Node* table, const TableLayout& layout, const TableModel& model,
                           HandView& hand, Hooks hooks)
    : table_(table), layout_(layout), model_(model), hand_(hand), hooks_(std::move(hooks)) {}

void PlayControls::build() {
    resetItem_ = sheetButton("images/rule_aux_reselect.png", [this](engine::MenuItem*) { reset(); });
    resetItem_->setName("resetItem");
    playItem_ = sheetButton("images/rule_aux_out_card.png", [this](engine::MenuItem*) { play(); });
    playItem_->setName("playItem");
    menu_ = engine::Menu::create({resetItem_, playItem_});
    menu_->setName("playMenu");
    menu_->alignItemsHorizontallyWithPadding(70);
    menu_->setPosition(layout_.win.width / 2, 196 + playItem_->getContentSize().height / 2);
    menu_->setOpacity(0);
    table_->addChild(menu_, 1);
}

// ---- the person's turn ----

void PlayControls::showForTurn() {
    pending_ = false;
    if (menu_ != nullptr) menu_->setOpacity(255);
    update();
}

void PlayControls::hide() {
    if (menu_ != nullptr) menu_->setOpacity(0);
}

void PlayControls::resume() {
    if (!model_.humanTurn()) return;
    if (menu_ != nullptr) menu_->setOpacity(255);
    update();
}

void PlayControls::update() {
    // Only the count is checked here; whether the cards follow the lead is the game thread's to judge.
    // While a play is on its way to the game, both stay off: every release in the person's turn comes
    // here, the one that pressed the play button included, and it must not arm the button again.
    // The person leads when no play of this trick is on the table. The rules keep the last lead's count
    // until the next lead is made, so it is read only while following.
    const int raised = hand_.countRaised();
    const int led = model_.currentTrick().count == 0 ? 0 : hooks_.leadCount();
    resetEnabled_ = !pending_ && raised > 0;
    playEnabled_ = !pending_ && raised > 0 && (led == 0 || raised == led);
    showFlags();
}

void PlayControls::showFlags() {
    if (resetItem_ != nullptr) resetItem_->setEnabled(resetEnabled_);
    if (playItem_ != nullptr) playItem_->setEnabled(playEnabled_);
}

void PlayControls::answered() {
    if (!pending_) return;
    pending_ = false;
    resetEnabled_ = hand_.countRaised() > 0;
    showFlags();
}

void PlayControls::play() {
    if (!playEnabled_ || hooks_.status() != GameStatusHumanPlay) return;
    const CardList raised = hand_.raised();
    if (raised.empty()) return;
    hooks_.send(CmdMsg::cards(CmdType::PlayerPlay, raised));
    // One play at a time: the buttons come back when the game has answered, the play button after a
    // refusal only with the next change of the selection. Both look dark meanwhile.
    pending_ = true;
    playEnabled_ = false;
    resetEnabled_ = false;
    showFlags();
}

void PlayControls::reset() {
    if (!resetEnabled_ || hooks_.status() != GameStatusHumanPlay) return;
    controlSound();
    hand_.lowerAll();
    // Nothing is left raised: both buttons go dark.
    update();
}

// ---- burying ----

void PlayControls::startBury() {
    if (buryMenu_ != nullptr) return;  // already burying
    buryItem_ = engine::ImageMenuItem::create("images/presscard.png", "images/presscard1.png",
                                              "images/presscard2.png", [this](engine::MenuItem*) { bury(); });
    if (buryItem_ == nullptr) return;
    buryItem_->setName("buryItem");
    buryMenu_ = engine::Menu::create({buryItem_});
    if (buryMenu_ == nullptr) {
        buryItem_ = nullptr;
        return;
    }
    buryMenu_->setName("buryMenu");
    const float h =
        playItem_ != nullptr ? playItem_->getContentSize().height : buryItem_->getContentSize().height;
    buryMenu_->setPosition(layout_.win.width / 2, 196 + h / 2);
    table_->addChild(buryMenu_, 1);
    updateBury();
}

void PlayControls::updateBury() {
    if (buryItem_ != nullptr) buryItem_->setEnabled(hand_.countRaised() == kBottomCards);
}

void PlayControls::endBury() {
    if (buryMenu_ == nullptr) return;
    buryMenu_->removeFromParent(true);
    buryMenu_ = nullptr;
    buryItem_ = nullptr;
}

void PlayControls::bury() {
    if (hooks_.status() != GameStatusHumanPress || buryMenu_ == nullptr) return;
    if (hand_.countRaised() != kBottomCards) return;
    controlSound();
    hooks_.buried(CardIds(hand_.removeRaised()));
    // Removed from within its own item's action: the touch dispatch holds the menu until it returns.
    buryMenu_->removeFromParent(true);
    buryMenu_ = nullptr;
    buryItem_ = nullptr;
}
