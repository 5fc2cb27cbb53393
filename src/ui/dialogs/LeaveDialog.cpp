// SPDX-License-Identifier: MIT
#include "ui/dialogs/LeaveDialog.h"

#include "engine/Menu.h"
#include "host/WordCache.h"

LeaveDialog* LeaveDialog::create(std::function<void()> onGiveUp, std::function<void()> onStay) {
    return engine::createAutoreleased<LeaveDialog>(std::move(onGiveUp), std::move(onStay));
}

bool LeaveDialog::init(std::function<void()> onGiveUp, std::function<void()> onStay) {
    WordCache* words = WordCache::getInstance();
    if (!ConfirmDialog::init(words->getChineseWord(kTitleKey), words->getChineseWord(kNoteKey), "leaveDialog",
                             std::move(onGiveUp), std::move(onStay)))
        return false;
    getGiveUpItem()->setName("leaveGiveUpItem");
    getStayItem()->setName("leaveStayItem");
    return true;
}
