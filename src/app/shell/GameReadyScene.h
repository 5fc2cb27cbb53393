// SPDX-License-Identifier: MIT
// The scene of the start screen. Besides its layer it listens for the back key, which leaves the app.
#pragma once

#include "engine/Event.h"
#include "engine/Scene.h"

class GameReadyLayer;

class GameReadyScene : public engine::Scene {
  public:
    // `fromGame`: 0 at launch, 1 when coming back from the table.
    static GameReadyScene* create(int fromGame);
    bool init(int fromGame);

    // Escape (the phone's back key) and Backspace ask the host to close the app.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);

    GameReadyLayer* getLayer() const { return layer_; }

  private:
    GameReadyLayer* layer_ = nullptr;  // a child, owned by the tree
};
