// SPDX-License-Identifier: MIT
#include "ui/call/CallMainSprite.h"

#include <string>

namespace {

struct ButtonImages {
    const char* dimmed;
    const char* lit;
    float x;   // in the panel's own space
    float dy;  // above the panel's middle
};

// In the order of CallMainType. The no-trump image is taller, with its room on top, so it sits higher.
constexpr ButtonImages kButtons[kCallMainButtonCount] = {
    {"images/s_f.png", "images/s_a.png", 50, 0},    {"images/h_f.png", "images/h_a.png", 115, 0},
    {"images/c_f.png", "images/c.png", 180, 0},     {"images/d_f.png", "images/d_a.png", 245, 0},
    {"images/nt_f.png", "images/nt_a.png", 310, 5},
};

bool isButton(CallMainType type) { return type >= CallMainTypeSpade && type <= CallMainTypeNoMain; }

}  // namespace

CallMainSprite* CallMainSprite::create() { return engine::createAutoreleased<CallMainSprite>(); }

bool CallMainSprite::init() {
    if (!Sprite::init()) return false;
    setTexture(kBackground);
    setScale(kScale);
    for (int i = 0; i < kCallMainButtonCount; ++i) showButton(static_cast<CallMainType>(i));
    return true;
}

engine::Vec2 CallMainSprite::buttonPosition(CallMainType type) const {
    const ButtonImages& b = kButtons[type];
    return {b.x, getContentSize().height / 2 + b.dy};
}

void CallMainSprite::showButton(CallMainType type) {
    Button& button = buttons_[static_cast<std::size_t>(type)];
    if (button.sprite != nullptr) removeChild(button.sprite, true);
    const ButtonImages& images = kButtons[type];
    button.sprite = engine::Sprite::create(button.enabled ? images.lit : images.dimmed);
    if (button.sprite == nullptr) return;
    button.sprite->setName(std::string("callButton") + std::to_string(static_cast<int>(type)));
    button.sprite->setPosition(buttonPosition(type));
    addChild(button.sprite);
}

void CallMainSprite::setCallMainSpriteByCallMainType(CallMainType type, bool enabled) {
    if (!isButton(type)) return;
    Button& button = buttons_[static_cast<std::size_t>(type)];
    if (button.enabled == enabled) return;
    button.enabled = enabled;
    showButton(type);
}

bool CallMainSprite::isCallMainEnabled(CallMainType type) const {
    return isButton(type) && buttons_[static_cast<std::size_t>(type)].enabled;
}

engine::Sprite* CallMainSprite::getButtonSprite(CallMainType type) const {
    return isButton(type) ? buttons_[static_cast<std::size_t>(type)].sprite : nullptr;
}

engine::Rect CallMainSprite::hitRect(CallMainType type) {
    return engine::Rect(kHitLeft + kHitWidth * static_cast<float>(type), kBottom, kHitWidth, kHitHeight);
}

CallMainType CallMainSprite::buttonAt(const engine::Vec2& point) {
    // Each area takes its left edge and not its right one, so a touch on the line between two buttons
    // belongs to one of them only.
    if (point.y < kBottom || point.y > kBottom + kHitHeight || point.x < kHitLeft) return CallMainTypeNone;
    const int i = static_cast<int>((point.x - kHitLeft) / kHitWidth);
    return i < kCallMainButtonCount ? static_cast<CallMainType>(i) : CallMainTypeNone;
}
