// SPDX-License-Identifier: MIT
// A seat's name from the word table (keys "6".."9" for indexes 0..3), gold, in a widget of no size whose
// label has its bottom-left corner 25 above the widget's position.
#pragma once

#include "engine/Label.h"
#include "engine/Sprite.h"

class UserNameSprite : public engine::Sprite {
  public:
    // Null for an index outside 0..3.
    static UserNameSprite* create(int index);
    using engine::Sprite::init;
    bool init(int index);
    engine::Label* getLabel() const { return label_; }

  private:
    engine::Label* label_ = nullptr;
};
