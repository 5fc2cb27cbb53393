// SPDX-License-Identifier: MIT
#include "ui/widgets/HeadSprite.h"

// Builds a fixed-size frame from a stretchable image, then centres a portrait on it as a child.
HeadSprite* HeadSprite::create() { return engine::createAutoreleased<HeadSprite>(); }

bool HeadSprite::init() {
    if (!NineSliceSprite::init("images/head.png", engine::Insets{10, 10, 10, 10})) return false;
    setContentSize(engine::Size(90, 90));
    return true;
}

void HeadSprite::addHead(const std::string& picture) {
    engine::Sprite* head = engine::Sprite::create(picture);
    if (head == nullptr) return;
    head->setScale(0.3f);
    // Half the 90 x 90 set in init, so the portrait's position is 45, 45.
    head->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(head);
}
