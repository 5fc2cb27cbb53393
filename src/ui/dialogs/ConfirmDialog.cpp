// SPDX-License-Identifier: MIT
#include "ui/dialogs/ConfirmDialog.h"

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

ConfirmDialog* ConfirmDialog::create(const std::string& title, const std::string& note,
                                     const std::string& name, std::function<void()> onOk,
                                     std::function<void()> onCancel) {
    return engine::createAutoreleased<ConfirmDialog>(title, note, name, std::move(onOk), std::move(onCancel));
}

bool ConfirmDialog::init(const std::string& title, const std::string& note, const std::string& name,
                         std::function<void()> onOk, std::function<void()> onCancel) {
    if (!initModal()) return false;
    setName(name);
    onOk_ = std::move(onOk);
    onCancel_ = std::move(onCancel);

    const engine::Size& screen = getContentSize();
    panel_ = engine::Sprite::create("images/leaveDialog.png");
    if (panel_ == nullptr) return false;
    panel_->setName(name + "Panel");
    panel_->setPosition(screen.width / 2, screen.height / 2);
    addChild(panel_);
    const engine::Size& p = panel_->getContentSize();

    if (engine::Label* text = addText(panel_, title, 38, {p.width / 2, p.height - 62})) {
        text->setName(name + "Title");
    }
    if (engine::Label* text = addText(panel_, note, 24, {p.width / 2, p.height / 2 + 8})) {
        text->setName(name + "Note");
    }

    okItem_ =
        wordButton("images/dialog_ok.png", "images/dialog_ok1.png", word(kOkKey), [this] { confirm(); });
    cancelItem_ = wordButton("images/dialog_cancel.png", "images/dialog_cancel1.png", word(kCancelKey),
                             [this] { cancel(); });
    if (okItem_ == nullptr || cancelItem_ == nullptr) return false;
    okItem_->setName(name + "OkItem");
    cancelItem_->setName(name + "CancelItem");
    engine::Menu* menu = engine::Menu::create({okItem_, cancelItem_});
    menu->setName(name + "Buttons");
    menu->alignItemsHorizontallyWithPadding(60);
    menu->setPosition(p.width / 2, 58);
    panel_->addChild(menu, 1);
    return true;
}

void ConfirmDialog::confirm() {
    if (isDismissed()) return;
    buttonSound();
    // The action may replace the scene; the dialog is off the screen first and keeps itself alive
    // until the action has run.
    engine::RefPtr<ConfirmDialog> self(this);
    std::function<void()> action = std::move(onOk_);
    dismiss();
    if (action) action();
}

void ConfirmDialog::cancel() {
    if (isDismissed()) return;
    buttonSound();
    engine::RefPtr<ConfirmDialog> self(this);
    std::function<void()> action = std::move(onCancel_);
    dismiss();
    if (action) action();
}

void ConfirmDialog::onKey(engine::KeyCode code) {
    switch (code) {
        case engine::KeyCode::Return:
            confirm();
            break;
        case engine::KeyCode::Escape:
        case engine::KeyCode::Backspace:
            cancel();
            break;
        default:
            break;
    }
}
