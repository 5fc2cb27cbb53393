// SPDX-License-Identifier: MIT
// A seat's portrait in a frame of 90 x 90 whose edges stretch and whose corners keep their size.
#pragma once

#include <string>

#include "engine/Sprite.h"

class HeadSprite : public engine::NineSliceSprite {
  public:
    static HeadSprite* create();
    using engine::NineSliceSprite::init;
    bool init() override;
    // Puts the picture, at scale 0.3, in the middle of the frame.
    void addHead(const std::string& picture);
};
