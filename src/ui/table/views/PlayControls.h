// SPDX-License-Identifier: MIT
// The person's controls for the cards: the play and reset buttons of the person's turn and the bury
// button. They only post the person's choice; the game judges it and answers.
#pragma once

#include <functional>

#include "engine/Menu.h"
#include "engine/Scene.h"
#include "flow/CardPlay.h"
#include "flow/table/TableModel.h"
#include "rules/GameManager.h"
#include "ui/table/views/TableLayout.h"

class HandView;

class PlayControls {
  public:
    struct Hooks {
        // Posts a message to the game.
        std::function<void(CmdMsg)> send;
        // The game's status (atomic), and the card count of the lead while following.
        std::function<GameStatus()> status;
        std::function<int()> leadCount;
        // The person's bury, as it goes to the game.
        std::function<void(const CardIds&)> buried;
    };

    PlayControls(engine::Node* table, const TableLayout& layout, const TableModel& model, HandView& hand,
                 Hooks hooks);
    PlayControls(const PlayControls&) = delete;
    PlayControls& operator=(const PlayControls&) = delete;

    // The play and reset buttons, hidden (not removed) until the person's turn.
    void build();

    // ---- the person's turn
    // Message 6: the buttons come up for a new selection.
    void showForTurn();
    // The buttons go out of sight (the person's play shown, the previous trick on show).
    void hide();
    // The previous trick's pause is over: back up if it is still the person's turn.
    void resume();
    // The game has answered the play (shown, or refused): a new selection may be sent. Refused cards
    // stay raised and may be lowered at once; they are not sent again until the selection changes.
    void answered();
    // The play and reset buttons follow the raised cards (the button rule).
    void update();
    void play();
    void reset();

    // ---- burying
    // Message 5 for a declaring person: the bury button.
    void startBury();
    // The bury button is enabled exactly when eight cards are raised.
    void updateBury();
    void bury();
    // The bury button goes without sending anything (a deal rebuilt past its bury).
    void endBury();

    engine::Menu* menu() const { return menu_; }
    engine::MenuItem* playItem() const { return playItem_; }
    engine::MenuItem* resetItem() const { return resetItem_; }
    engine::MenuItem* buryItem() const { return buryItem_; }
    bool isPlayEnabled() const { return playEnabled_; }
    bool isResetEnabled() const { return resetEnabled_; }
    // The play button was pressed and the game has not answered yet.
    bool isPending() const { return pending_; }

  private:
    engine::Node* table_;
    const TableLayout& layout_;
    const TableModel& model_;
    HandView& hand_;
    Hooks hooks_;
    engine::MenuItem* playItem_ = nullptr;
    engine::MenuItem* resetItem_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::MenuItem* buryItem_ = nullptr;
    engine::Menu* buryMenu_ = nullptr;
    bool playEnabled_ = false;
    bool resetEnabled_ = false;
    // A play has been posted and the game's answer (message 7 or 21) has not come yet: the release that
    // pressed the play button must not arm it again for the same cards.
    bool pending_ = false;

    // The items take the look of the flags.
    void showFlags();
};
