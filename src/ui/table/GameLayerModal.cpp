// SPDX-License-Identifier: MIT
// What lies over the table: the settings panel (its own view; the table's old names hand on to it), the
// question asked before a deal in progress is given up, the help page, and the game's pace the panel
// sets.
#include "engine/Director.h"
#include "engine/Menu.h"
#include "ui/dialogs/GamePace.h"
#include "ui/dialogs/HelpPage.h"
#include "ui/dialogs/LeaveDialog.h"
#include "ui/table/GameLayer.h"

namespace {

// The quit and settings buttons' centres are about 101 apart, the quit button's at 1119.
constexpr float kHelpButtonX = 1018;

}  // namespace

// ---- the settings panel ----

// ---- the leave question ----

void GameLayer::askToLeave(std::function<void()> giveUp) {
    if (leaveDialog_.get() != nullptr && !leaveDialog_->isDismissed()) return;
    // Giving the deal up takes its record with it; leaving the question unanswered keeps both.
    LeaveDialog* dialog = LeaveDialog::create(
        [this, giveUp = std::move(giveUp)] {
            discardRecord();
            if (giveUp) giveUp();
        },
        {});
    if (dialog == nullptr) return;
    leaveDialog_ = dialog;
    // On the scene, over the input layer: its listeners then come before the table's.
    engine::Node* host = getParent() != nullptr ? getParent() : this;
    host->addChild(dialog, ModalLayer::kModalZOrder);
}

LeaveDialog* GameLayer::getLeaveDialog() const {
    return leaveDialog_.get() != nullptr && !leaveDialog_->isDismissed() ? leaveDialog_.get() : nullptr;
}

bool GameLayer::requestWindowClose() {
    if (leaving_ || exitPosted_ || getGameStatus() == GameStatusOver) return false;
    // Closing the window gives the deal up as it always did: the app ends, and the table, torn down
    // with it, stops and joins its game.
    askToLeave([] { engine::Director::getInstance()->requestExit(); });
    return true;
}

// ---- the game's pace ----

void GameLayer::setPace(int pace) {
    pace_ = GamePace::isValid(pace) ? pace : GamePace::kNormal;
    GamePace::store(pace_);
    // A threaded game takes the new pace from its next pause; a stepped one from the next frame.
    cardPlay.setPace(pace_);
    settings_.showPace(pace_);
}

// ---- the help page ----

void GameLayer::addHelp() {
    engine::MenuItem* help = HelpPage::createButton();
    if (help != nullptr) {
        // Drawn as the quit and settings buttons are, one more step to the left of them.
        help->setScale(1.5f);
        engine::Menu* menu = engine::Menu::create({help});
        menu->setName("helpMenu");
        menu->setPosition(kHelpButtonX, layout_.win.height - 30);
        addChild(menu, 1);
    }
    HelpPage::addKey(this);
}
