// SPDX-License-Identifier: MIT
// The question asked before a deal in progress is given up: the quit button, the back key (Escape,
// Backspace) and the window's close button all come here first. "确定" or Enter gives the deal up (the
// levels stay as they were before it, since only a finished deal stores any); "取消", Escape or
// Backspace goes back to the table, which has kept playing underneath.
#pragma once

#include <functional>

#include "ui/dialogs/ModalLayer.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

class LeaveDialog : public ModalLayer {
  public:
    // Word-table keys of the dialog's words.
    static constexpr const char* kTitleKey = "300";
    static constexpr const char* kNoteKey = "301";
    static constexpr const char* kGiveUpKey = "302";
    static constexpr const char* kStayKey = "303";

    // `onGiveUp` runs when the player confirms, `onStay` when they go back; the dialog has left the
    // screen by then.
    static LeaveDialog* create(std::function<void()> onGiveUp, std::function<void()> onStay);
    bool init(std::function<void()> onGiveUp, std::function<void()> onStay);

    void giveUp();
    void stay();

    engine::Sprite* getPanel() const { return panel_; }
    engine::MenuItem* getGiveUpItem() const { return giveUpItem_; }
    engine::MenuItem* getStayItem() const { return stayItem_; }

  protected:
    void onKey(engine::KeyCode code) override;

  private:
    std::function<void()> onGiveUp_;
    std::function<void()> onStay_;
    engine::Sprite* panel_ = nullptr;
    engine::MenuItem* giveUpItem_ = nullptr;
    engine::MenuItem* stayItem_ = nullptr;
};
