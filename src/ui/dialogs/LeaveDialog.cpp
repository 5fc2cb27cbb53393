// SPDX-License-Identifier: MIT
#include "ui/dialogs/LeaveDialog.h"

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "host/WordCache.h"
#include "ui/sound/SoundManager.h"

namespace {

std::string word(const char* key) { return WordCache::getInstance()->getChineseWord(key); }

void buttonSound() {
    if (SoundManager::getInstance()->isSfxOn()) SoundManager::getInstance()->playBtnPressSound();
}

}  // namespace

LeaveDialog* LeaveDialog::create(std::function<void()> onGiveUp, std::function<void()> onStay) {
    return engine::createAutoreleased<LeaveDialog>(std::move(onGiveUp), std::move(onStay));
}

bool LeaveDialog::init(std::function<void()> onGiveUp, std::function<void()> onStay) {
    if (!initModal()) return false;
    setName("leaveDialog");
    onGiveUp_ = std::move(onGiveUp);
    onStay_ = std::move(onStay);

    const engine::Size& screen = getContentSize();
    panel_ = engine::Sprite::create("images/leaveDialog.png");
    if (panel_ == nullptr) return false;
    panel_->setName("leaveDialogPanel");
    panel_->setPosition(screen.width / 2, screen.height / 2);
    addChild(panel_);
    const engine::Size& p = panel_->getContentSize();

    if (engine::Label* title = addText(panel_, word(kTitleKey), 38, {p.width / 2, p.height - 62})) {
        title->setName("leaveDialogTitle");
    }
    if (engine::Label* note = addText(panel_, word(kNoteKey), 24, {p.width / 2, p.height / 2 + 8})) {
        note->setName("leaveDialogNote");
    }

    giveUpItem_ =
        wordButton("images/dialog_ok.png", "images/dialog_ok1.png", word(kGiveUpKey), [this] { giveUp(); });
    stayItem_ = wordButton("images/dialog_cancel.png", "images/dialog_cancel1.png", word(kStayKey),
                           [this] { stay(); });
    if (giveUpItem_ == nullptr || stayItem_ == nullptr) return false;
    giveUpItem_->setName("leaveGiveUpItem");
    stayItem_->setName("leaveStayItem");
    engine::Menu* menu = engine::Menu::create({giveUpItem_, stayItem_});
    menu->setName("leaveDialogButtons");
    menu->alignItemsHorizontallyWithPadding(60);
    menu->setPosition(p.width / 2, 58);
    panel_->addChild(menu, 1);
    return true;
}

void LeaveDialog::giveUp() {
    if (isDismissed()) return;
    buttonSound();
    // The action may replace the scene; the dialog is off the screen first and keeps itself alive
    // until the action has run.
    engine::RefPtr<LeaveDialog> self(this);
    std::function<void()> action = std::move(onGiveUp_);
    dismiss();
    if (action) action();
}

void LeaveDialog::stay() {
    if (isDismissed()) return;
    buttonSound();
    engine::RefPtr<LeaveDialog> self(this);
    std::function<void()> action = std::move(onStay_);
    dismiss();
    if (action) action();
}

void LeaveDialog::onKey(engine::KeyCode code) {
    switch (code) {
        case engine::KeyCode::Return:
            giveUp();
            break;
        case engine::KeyCode::Escape:
        case engine::KeyCode::Backspace:
            stay();
            break;
        default:
            break;
    }
}
