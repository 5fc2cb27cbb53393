// SPDX-License-Identifier: MIT
// The input layer on top of the table: it takes every touch and the back key and hands them to the
// table layer.
#pragma once

#include "engine/Event.h"
#include "engine/Scene.h"

class ClickDelegate;

class ClickLayer : public engine::Layer {
  public:
    static ClickLayer* create();
    bool init() override;

    // Not owned: the table layer of the same scene, which outlives this layer's use of it.
    void setDelegate(ClickDelegate* delegate) { delegate_ = delegate; }
    ClickDelegate* getDelegate() const { return delegate_; }

    // Claims every touch so that its moves and its end follow; the touch is not swallowed, so the
    // table's buttons under this layer still receive it.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnd(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // Only escape (also the phone's back key) and backspace reach the table.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);

  private:
    ClickDelegate* delegate_ = nullptr;
};
