// SPDX-License-Identifier: MIT
// The card counter's panel: what the counter's rows look like on the table.
#pragma once

#include <vector>

#include "engine/Scene.h"
#include "ui/aids/CardCounter.h"

namespace CounterPanel {

// Draws the rows into `panel` (its children replaced) for a deal at `level`.
void fill(engine::Node* panel, const std::vector<CardCounter::Row>& rows, int level);

}  // namespace CounterPanel
