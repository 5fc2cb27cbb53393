// SPDX-License-Identifier: MIT
// The deal's result over the cleared table: the panel with the bottom and the three lines of the result,
// or at the match's end the bottom and the one word of it; and the button on to the next deal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "flow/GameOverMsg.h"
#include "ui/table/views/TableLayout.h"

class BaseInfoSprite;

class ResultView {
  public:
    ResultView(engine::Node* table, const TableLayout& layout, std::function<void()> nextDeal)
        : table_(table), layout_(layout), nextDeal_(std::move(nextDeal)) {}

    // Message 15; `bar` is the info bar the match's end keeps clear of (may be null).
    void show(const GameOverMsg& msg, const BaseInfoSprite* bar);

    // The lines of the breakdown of the points, top to bottom.
    static std::vector<std::string> breakdownLines(const GameOverMsg& msg);

  private:
    void addBreakdown(engine::Node* panel, const GameOverMsg& msg);

    engine::Node* table_;
    const TableLayout& layout_;
    std::function<void()> nextDeal_;
};
