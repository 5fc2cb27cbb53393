// SPDX-License-Identifier: MIT
// The scene of one deal: the table layer, and on top of it the input layer that hands it touches and
// the back key.
#pragma once

#include "engine/Scene.h"

class GameLayer;

class GameScene : public engine::Scene {
  public:
    // A new table, autoreleased; null when the scene or its table cannot be made. The flag is unused
    // (every caller passes false).
    static GameScene* create(bool unused);
    bool init(bool unused);

    GameLayer* getGameLayer() const { return gameLayer_; }

  private:
    GameLayer* gameLayer_ = nullptr;  // a child, owned by the tree
};
