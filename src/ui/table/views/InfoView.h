// SPDX-License-Identifier: MIT
// The seats and the info bar: the four portraits with their names, the declarer's and the caller's
// markers, and the bar with the levels, the call and the defenders' points.
#pragma once

#include <array>

#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "flow/table/TableModel.h"
#include "ui/table/views/TableLayout.h"

class BaseInfoSprite;
class HeadSprite;

class InfoView {
  public:
    InfoView(engine::Node* table, const TableLayout& layout) : table_(table), layout_(layout) {}

    // The portraits and names, in the order top, left, right, person.
    void buildSeats();
    // The info bar along the top edge.
    void buildBar();

    // Message 3: both sides' levels and the declarer at the start.
    void showLevels(const GameManagerMsg& info);
    // Trump has settled in a call (message 4): the call on the bar; should it draw no icon, the bar says
    // 无主 instead.
    void showCall(const CallMainKind& call);
    // A call while calls are open (message 2): the call in force, faded, in the trump slot.
    void previewCall(const CallMainKind& call);
    // Trump has settled with nobody calling: the word 无主 in the trump slot.
    void showNoTrump();
    // Message 14: the new points pop and settle back, with their sound.
    void showPoints(int points);
    // The markers on a seat's portrait: the declarer's, and the caller's of the call in force.
    void markDeclarer(PlayerName seat);
    void markCaller(PlayerName seat);

    BaseInfoSprite* bar() const { return bar_; }
    HeadSprite* head(int seat) const { return heads_[static_cast<std::size_t>(seat)]; }

  private:
    void addMarker(PlayerName seat, const char* image, const char* name, bool rightAligned);

    engine::Node* table_;
    const TableLayout& layout_;
    BaseInfoSprite* bar_ = nullptr;
    std::array<HeadSprite*, 4> heads_{};
    engine::Size headSize_{90, 90};
};
