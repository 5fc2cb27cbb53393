// SPDX-License-Identifier: MIT
// The way back from the table to the start screen.
//
// The start screen belongs to the app layer, which is built on the table, so the table cannot name it.
// The app installs its factory at start-up; until one is installed (tests, tools) the table leaves to a
// plain, empty scene.
#pragma once

#include <functional>

namespace engine {
class Scene;
}

// `from` is 1 when coming back from a game.
using StartScreenFactory = std::function<engine::Scene*(int from)>;

// Null goes back to the plain scene.
void setStartScreenFactory(StartScreenFactory factory);
// A new start screen, autoreleased: the installed factory's, or a plain scene named "startScreen". Never
// null: a factory that fails gives the plain scene, so leaving the table always works.
engine::Scene* createStartScreenScene(int from);
