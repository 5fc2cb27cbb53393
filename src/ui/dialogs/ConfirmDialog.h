// SPDX-License-Identifier: MIT
// A question with "确定" and "取消" on the small dialog panel: a title, a note under it and the two
// buttons. "确定" or Enter confirms; "取消", Escape or Backspace goes back. The leave question, the
// new match and the reset of the statistics ask this way.
#pragma once

#include <functional>
#include <string>

#include "ui/dialogs/ModalLayer.h"

namespace engine {
class Sprite;
}  // namespace engine

class ConfirmDialog : public ModalLayer {
  public:
    // Word-table keys of the two buttons' words.
    static constexpr const char* kOkKey = "302";
    static constexpr const char* kCancelKey = "303";

    // `name` names the dialog and, with "Panel", "Title", "Note", "OkItem", "CancelItem" and "Buttons"
    // after it, its parts. `onOk` runs when the player confirms, `onCancel` when they go back; the
    // dialog has left the screen by then.
    static ConfirmDialog* create(const std::string& title, const std::string& note, const std::string& name,
                                 std::function<void()> onOk, std::function<void()> onCancel);
    bool init(const std::string& title, const std::string& note, const std::string& name,
              std::function<void()> onOk, std::function<void()> onCancel);

    void confirm();
    void cancel();

    engine::Sprite* getPanel() const { return panel_; }
    engine::MenuItem* getOkItem() const { return okItem_; }
    engine::MenuItem* getCancelItem() const { return cancelItem_; }

  protected:
    void onKey(engine::KeyCode code) override;

  private:
    std::function<void()> onOk_;
    std::function<void()> onCancel_;
    engine::Sprite* panel_ = nullptr;
    engine::MenuItem* okItem_ = nullptr;
    engine::MenuItem* cancelItem_ = nullptr;
};
