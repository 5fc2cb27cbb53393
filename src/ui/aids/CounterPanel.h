// SPDX-License-Identifier: MIT
// The card counter's panel: what the counter's rows look like on the table.
#pragma once

#include <vector>

#include "engine/Scene.h"
#include "ui/aids/CardCounter.h"

namespace CounterPanel {

// The letters' size in design units.
inline constexpr float kFontSize = 15;
// The least size of the letters in window pixels: on a window smaller than the design size the panel
// grows so that they keep it.
inline constexpr float kLeastFontPixels = 15;

// Draws the rows into `panel` (its children replaced) for a deal at `level`.
void fill(engine::Node* panel, const std::vector<CardCounter::Row>& rows, int level);

}  // namespace CounterPanel
