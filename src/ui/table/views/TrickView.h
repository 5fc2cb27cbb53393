// SPDX-License-Identifier: MIT
// The tricks on the table: the played-card groups of the trick on the table and of the one before it,
// the trick-winner flag, the previous-trick and bottom buttons and views, and the image of a refused
// play. What the tricks hold is the table's model's; this view draws it.
#pragma once

#include <array>
#include <functional>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "flow/table/TableModel.h"
#include "ui/table/views/TableLayout.h"

class CardsSprite;

class TrickView {
  public:
    static constexpr int kPreviousTrickMenuTag = 10001;

    // What the view needs of the table beyond its model.
    struct Hooks {
        // Posts a message to the game.
        std::function<void(CmdMsg)> send;
        // A timer of the table at the game's pace.
        std::function<float(float)> atPace;
        // The bottom as buried (readable once burying is reported) and the deal's level.
        std::function<CardList()> bottom;
        std::function<CardPoint()> level;
    };

    TrickView(engine::Node* table, const TableLayout& layout, const TableModel& model, Hooks hooks);
    TrickView(const TrickView&) = delete;
    TrickView& operator=(const TrickView&) = delete;
    // Lets go of the groups it holds, on screen or off.
    ~TrickView();
    // The flag, kept for the view's whole life and moved from group to group.
    void init();

    // A play the model has just taken in (messages 7, 9, 10, 11).
    void showPlay(int seat, const CardIds& cards);
    // The model has moved a complete trick on (at the person's turn, or the next play).
    void moveOn();
    // Message 16: the flag moves to the seat the model says is winning.
    void moveFlag(int seat);
    // Messages 8 and 13: the previous trick on show, and the trick on the table back.
    void showPrevious();
    void showCurrent();
    // Message 12: the previous-trick button, with the bottom button for a declaring person. Once.
    void addLookBackButtons(bool declarer);
    // The previous-trick button: asks the game to show the previous trick.
    void requestPrevious();
    // The bottom on view for a while (the bottom button).
    void showBottom();
    void hideBottom();
    // Message 21: the refusal's image and the line that says why, or the failed dump's image.
    void showError(int code, PlayRejectReason reason);
    void hideError();
    // The result: every group, the flag, the buttons and the notices go.
    void clearForResult();

    // All four plays of a trick are on the table.
    bool completeTrickOnShow() const;

    CardsSprite* group(int row, int seat) const { return groups_[row][seat]; }
    int row() const { return row_; }
    engine::Sprite* flag() const { return flag_; }

  private:
    void placeRow(int row);
    void detachRow(int row);
    // The caption and the crown of the previous trick on view go.
    void hidePreviousMarks();

    engine::Node* table_;
    const TableLayout& layout_;
    const TableModel& model_;
    Hooks hooks_;
    std::array<std::array<CardsSprite*, 4>, 2> groups_{};
    int row_ = 0;
    engine::Sprite* flag_ = nullptr;
    engine::Sprite* previousFlag_ = nullptr;
    engine::Label* caption_ = nullptr;
    engine::Sprite* errorImage_ = nullptr;
    CardsSprite* bottomView_ = nullptr;
    bool bottomViewShown_ = false;
};
