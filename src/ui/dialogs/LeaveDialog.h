// SPDX-License-Identifier: MIT
// The question asked before a deal in progress is given up: the quit button, the back key (Escape,
// Backspace) and the window's close button all come here first. "确定" or Enter gives the deal up (the
// levels stay as they were before it, since only a finished deal stores any); "取消", Escape or
// Backspace goes back to the table, which has kept playing underneath.
#pragma once

#include <functional>

#include "ui/dialogs/ConfirmDialog.h"

class LeaveDialog : public ConfirmDialog {
  public:
    // Word-table keys of the dialog's words.
    static constexpr const char* kTitleKey = "300";
    static constexpr const char* kNoteKey = "301";
    static constexpr const char* kGiveUpKey = kOkKey;
    static constexpr const char* kStayKey = kCancelKey;

    // `onGiveUp` runs when the player confirms, `onStay` when they go back; the dialog has left the
    // screen by then.
    static LeaveDialog* create(std::function<void()> onGiveUp, std::function<void()> onStay);
    bool init(std::function<void()> onGiveUp, std::function<void()> onStay);

    void giveUp() { confirm(); }
    void stay() { cancel(); }

    engine::MenuItem* getGiveUpItem() const { return getOkItem(); }
    engine::MenuItem* getStayItem() const { return getCancelItem(); }
};
