// SPDX-License-Identifier: MIT
// Calling on the table: the trump-call panel, the latest call shown at its caller's place, and the
// countdown after the calling window.
//
// Calling is over for the table once trump has settled (message 4): the panel is gone then, and a call
// the game still answers afterwards (one the person made just as the countdown ran out) shows nothing
// and never reaches the removed panel.
#pragma once

#include <functional>

#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "flow/table/TableModel.h"
#include "ui/table/views/TableLayout.h"

class CallMainSprite;
class CardsSprite;
class ClockSprite;

class CallView {
  public:
    struct Hooks {
        // Posts a message to the game.
        std::function<void(CmdMsg)> send;
    };

    CallView(engine::Node* table, const TableLayout& layout, const TableModel& model, Hooks hooks);
    CallView(const CallView&) = delete;
    CallView& operator=(const CallView&) = delete;
    // Lets go of the call shown, should the table be left while it is up.
    ~CallView();

    // The panel, placed by the height it is drawn at.
    void build();
    // Message 1: which call buttons the person may use.
    void showOptions(const GamePlayerCallMainStruct& options);
    // A touch released on the panel: the call of the button under it goes to the game.
    void press(const engine::Vec2& point);
    // Message 2: the call shown at its caller's place, with its voice.
    void showCall(const CallMainKind* call);
    // Message 4: the panel, the call shown and the clock go.
    void settle();
    // Message 18: the countdown, a second a number at every pace of the game (the person calls at a
    // person's speed); its end goes to the game (message 26).
    void startCountdown();
    void tick();

    CallMainSprite* panel() const { return panel_; }
    CardsSprite* shownCall() const { return shown_; }

  private:
    void removeShown();

    engine::Node* table_;
    const TableLayout& layout_;
    const TableModel& model_;
    Hooks hooks_;
    CallMainSprite* panel_ = nullptr;
    CardsSprite* shown_ = nullptr;
    ClockSprite* clock_ = nullptr;
    int countdown_ = 3;
};
