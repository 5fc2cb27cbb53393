// SPDX-License-Identifier: MIT
#include "ui/widgets/UserNameSprite.h"

#include "ui/widgets/WidgetLabel.h"

#include <string>

#include "host/WordCache.h"

// Looks up a seat's name by index and shows it as one label, failing creation if either step is
// impossible.
UserNameSprite* UserNameSprite::create(int index) {
    return engine::createAutoreleased<UserNameSprite>(index);
}

bool UserNameSprite::init(int index) {
    // The range is tested first, so a bad index never reaches the word lookup.
    if (index < 0 || index > 3 || !Sprite::init()) return false;
    std::string word = WordCache::getInstance()->getChineseWord(std::to_string(index + 6));
    label_ = makeWidgetLabel(word, 22, engine::Color3B{255, 215, 0});
    if (label_ == nullptr) return false;
    const engine::Size& size = label_->getContentSize();
    label_->setPosition(size.width / 2, size.height / 2 + 25);
    addChild(label_);
    return true;
}
