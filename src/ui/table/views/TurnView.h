// SPDX-License-Identifier: MIT
// Whose turn it is: a glow around the portrait of the seat to play, moved at every turn, and on the
// person's turn a short line beside the person's portrait. What it shows is the table model's seat to
// play; the view only draws it.
#pragma once

#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "flow/table/TableModel.h"
#include "ui/table/views/TableLayout.h"

class TurnView {
  public:
    static constexpr const char* kRingImage = "images/turn_ring.png";
    // The word of the person's turn.
    static constexpr const char* kYourTurnKey = "441";

    TurnView(engine::Node* table, const TableLayout& layout, const TableModel& model)
        : table_(table), layout_(layout), model_(model) {}
    TurnView(const TurnView&) = delete;
    TurnView& operator=(const TurnView&) = delete;

    // The glow and the line, hidden until a seat is to play. After the portraits, so the glow lies on
    // them and the seat markers (added later) on the glow.
    void build();
    // Follows the model's seat to play (after every message the model takes in).
    void follow();

    engine::Sprite* ring() const { return ring_; }
    engine::Label* line() const { return line_; }
    // The seat the glow is on, TableModel::kNoSeat when hidden.
    int markedSeat() const { return marked_; }

  private:
    engine::Node* table_;
    const TableLayout& layout_;
    const TableModel& model_;
    engine::Sprite* ring_ = nullptr;
    engine::Label* line_ = nullptr;
    int marked_ = TableModel::kNoSeat;
};
