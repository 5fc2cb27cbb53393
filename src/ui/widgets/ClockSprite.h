// SPDX-License-Identifier: MIT
// The clock of the countdown after the calling window, with its number in red in the middle.
#pragma once

#include "engine/Label.h"
#include "engine/Sprite.h"

class ClockSprite : public engine::Sprite {
  public:
    static ClockSprite* create();
    bool init() override;
    // Replaces the number shown.
    void setNum(int n);
    engine::Label* getNumLabel() const { return numLabel_; }

  private:
    engine::Label* numLabel_ = nullptr;
};
