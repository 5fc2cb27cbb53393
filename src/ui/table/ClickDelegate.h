// SPDX-License-Identifier: MIT
// What the input layer of the table hands on: touches and the back key.
#pragma once

namespace engine {
class Event;
class Touch;
}  // namespace engine

// Implemented by the table layer; the input layer on top of it forwards to it.
class ClickDelegate {
  public:
    virtual ~ClickDelegate() = default;
    virtual void onTouchEnd(engine::Touch* touch, engine::Event* event) = 0;
    virtual void onTouchBeganC(engine::Touch* touch, engine::Event* event) = 0;
    virtual void onTouchMove(engine::Touch* touch, engine::Event* event) = 0;
    // The back key (escape on a desktop) or backspace was released.
    virtual void onKeyReleased() = 0;
    // A touch ended without a release (the screen changing under the finger). Nothing is selected by
    // it; the delegate only forgets the touch.
    virtual void onTouchCancel(engine::Touch* touch, engine::Event* event) = 0;
};
