// SPDX-License-Identifier: MIT
// The table's settings panel (the settings button): the sound effects and the music, the game's pace
// and the computer seats' level, the language, and its close button. It lies over the table, above every
// other part of it, and takes the touches that begin on it.
#pragma once

#include <functional>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "ui/table/views/TableLayout.h"

class SettingsPanel {
  public:
    struct Hooks {
        // The game's pace, and a change of it (stored, and the game's tick changed).
        std::function<int()> pace;
        std::function<void(int)> setPace;
    };

    SettingsPanel(engine::Node* table, const TableLayout& layout, Hooks hooks)
        : table_(table), layout_(layout), hooks_(std::move(hooks)) {}

    void open();
    void close();
    bool isOpen() const { return open_; }
    // The panel is open and `point` (in the table's space) lies on it.
    bool covers(const engine::Vec2& point) const;
    // The pace's word, while the panel is open.
    void showPace(int pace);

    void switchEffects(engine::MenuItem* sender);
    void switchMusic(engine::MenuItem* sender);
    void switchPace(engine::MenuItem* sender);
    // Stores 普通 or 高手, which the computer seats (and the hint and auto-play) play at from the next
    // deal on.
    void switchLevel(engine::MenuItem* sender);
    // Stores 中文 or English, which the screens speak from the next one on.
    void switchLanguage(engine::MenuItem* sender);

  private:
    // The pace's and the level's word within their room (drawn smaller when longer).
    void fitPaceWord();
    void fitLevelWord();
    engine::Node* table_;
    const TableLayout& layout_;
    Hooks hooks_;
    engine::Node* panel_ = nullptr;
    bool open_ = false;
    engine::MenuItem* bgOn_ = nullptr;
    engine::MenuItem* bgOff_ = nullptr;
    engine::MenuItem* sfxOn_ = nullptr;
    engine::MenuItem* sfxOff_ = nullptr;
    engine::Label* paceWord_ = nullptr;
    engine::Label* levelWord_ = nullptr;
};
