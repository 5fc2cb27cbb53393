// SPDX-License-Identifier: MIT
// The defenders' points as digit images laid left to right from the widget's position, drawn at scale
// 0.4. The widget has no size of its own, so it grows (and scales) from its left-bottom corner.
#pragma once

#include "engine/Sprite.h"

class ScoreSprite : public engine::Sprite {
  public:
    static ScoreSprite* create();
    bool init() override;
    // Replaces the digits. Points below 0 show as 0.
    void setScore(int points);
};
