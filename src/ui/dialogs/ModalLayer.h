// SPDX-License-Identifier: MIT
// The base of the table's small dialogs (the leave question, the help page): a dimmed layer over the
// whole screen that takes every touch and every key while it is up, so nothing beneath it reacts. It
// is added to the running scene on top of everything, which puts its listeners first in line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/Scene.h"

namespace engine {
class Label;
class MenuItem;
class Sprite;
}  // namespace engine

class ModalLayer : public engine::ColorLayer {
  public:
    // Black at this alpha over the screen.
    static constexpr std::uint8_t kDimAlpha = 126;
    // Above the table, its input layer and any panel of theirs.
    static constexpr int kModalZOrder = 1000;

    // The panel's children keep their full opacity: only the dim's fill is see-through.
    void draw(engine::Renderer& renderer, const engine::Transform& world, std::uint8_t opacity) override;

    // Takes the layer off the screen (with cleanup). Safe to call twice.
    void dismiss();
    bool isDismissed() const { return dismissed_; }

  protected:
    bool initModal();
    // A key released while the layer is up; every key stops here whatever this does.
    virtual void onKey(engine::KeyCode code) = 0;

    // A page's panel image, named, in the middle of the layer: smaller when the screen is lower or
    // narrower than the image with `margin` on each side, never cut off. Null when the image is missing.
    engine::Sprite* addFittedPanel(const char* image, const char* name, float margin);
    // A label of the word table's text, centred at `at` in `parent`.
    static engine::Label* addText(engine::Node* parent, const std::string& text, float size,
                                  const engine::Vec2& at);
    // An image button with a word of the word table on it.
    static engine::MenuItem* wordButton(const char* normal, const char* pressed, const std::string& word,
                                        std::function<void()> action);

  private:
    bool dismissed_ = false;
};
