// SPDX-License-Identifier: MIT
#include "ui/widgets/ClockSprite.h"

#include "ui/widgets/WidgetLabel.h"

#include <string>

// Shows a clock picture with at most one number label, which setNum rebuilds for each new number.
ClockSprite* ClockSprite::create() { return engine::createAutoreleased<ClockSprite>(); }

bool ClockSprite::init() {
    if (!Sprite::init()) return false;
    setTexture("images/timer.png");
    return true;
}

void ClockSprite::setNum(int n) {
    if (numLabel_ != nullptr) removeChild(numLabel_);
    numLabel_ = makeWidgetLabel(std::to_string(n), 25, engine::Color3B::RED);
    // The pointer is null here, so the next call has no old label to remove.
    if (numLabel_ == nullptr) return;
    const engine::Size& size = getContentSize();
    numLabel_->setPosition(size.width / 2, size.height / 2 - 5);
    addChild(numLabel_, 10);
}
