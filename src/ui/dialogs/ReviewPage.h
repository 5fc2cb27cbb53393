// SPDX-License-Identifier: MIT
// The deal's review (本局回顾): a page listing every trick so far, one a line, with the calls and the
// bury above them. It opens over the table with L or its button, during the deal and on the result
// screen; Up, Down, Page Up, Page Down and the mouse wheel scroll it when it is long, and Escape, L or the
// close button close it. A deal in progress plays on beneath.
#pragma once

#include <string>
#include <vector>

#include "ui/dialogs/ModalLayer.h"

namespace engine {
class Label;
class Menu;
class RichText;
class Sprite;
}  // namespace engine

class ReviewPage : public ModalLayer {
  public:
    static constexpr const char* kNodeName = "reviewPage";
    static constexpr int kShownLines = 15;

    // `lines` are mark-up, one line each.
    static ReviewPage* create(std::string title, std::vector<std::string> lines);
    bool init(std::string title, std::vector<std::string> lines);
    static ReviewPage* find(engine::Node* scene);

    // The first line shown, and scrolling by `lines` (clamped to the page).
    int getTop() const { return top_; }
    void scroll(int lines);
    void close();
    engine::RichText* getText() const { return text_; }
    const std::vector<std::string>& getLines() const { return lines_; }

  protected:
    void onKey(engine::KeyCode code) override;

  private:
    void show();

    std::vector<std::string> lines_;
    int top_ = 0;
    engine::Sprite* panel_ = nullptr;
    engine::RichText* text_ = nullptr;
    engine::Label* more_ = nullptr;
};
