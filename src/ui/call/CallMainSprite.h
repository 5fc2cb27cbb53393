// SPDX-License-Identifier: MIT
// The panel of the five trump-call buttons shown while the cards are dealt and during the calling
// window: spades, hearts, clubs, diamonds and no-trump, each lit when the human's hand allows that call.
#pragma once

#include <array>

#include "engine/Geometry.h"
#include "engine/Sprite.h"
#include "flow/CallMain.h"

class CallMainSprite : public engine::Sprite {
  public:
    static constexpr const char* kBackground = "images/callMainBack.png";
    // The background and its buttons are drawn half as large again as their images.
    static constexpr float kScale = 1.5f;
    // How far the panel's lower edge sits above the bottom of the table.
    static constexpr float kBottom = 206;

    // The touch areas of the buttons on the table, fixed numbers that match a background 360 wide drawn
    // at kScale on a table 1280 wide: button i (a CallMainType) covers x from kHitLeft + i * kHitWidth,
    // kHitWidth wide, and y from kBottom, kHitHeight high.
    static constexpr float kHitLeft = 396.25f;
    static constexpr float kHitWidth = 97.5f;
    static constexpr float kHitHeight = 120;

    static CallMainSprite* create();
    bool init() override;

    // Lights or dims one button. Nothing changes when it already is so; otherwise its image is replaced
    // by the one of the new state, in the same place. Types outside 0..4 are ignored.
    void setCallMainSpriteByCallMainType(CallMainType type, bool enabled);
    bool isCallMainEnabled(CallMainType type) const;
    // The image shown for the button now (a child of the panel), or null for a type outside 0..4.
    engine::Sprite* getButtonSprite(CallMainType type) const;

    // The panel's height as drawn, the scale included: what places it on the table.
    float getDrawnHeight() const { return getContentSize().height * getScaleY(); }

    // The touch area of a button in table coordinates.
    static engine::Rect hitRect(CallMainType type);
    // The button whose touch area holds the point (they do not overlap), CallMainTypeNone for none.
    static CallMainType buttonAt(const engine::Vec2& point);
    // The suit message 22 carries for a button: 3 spades, 2 hearts, 1 clubs, 0 diamonds, 4 no-trump.
    static int suitOfButton(CallMainType type) { return getCardTypeByCallMainType(type); }

  private:
    struct Button {
        engine::Sprite* sprite = nullptr;  // a child, owned by the tree
        bool enabled = false;
    };

    // Centre of button `type` in the panel's own (unscaled) space.
    engine::Vec2 buttonPosition(CallMainType type) const;
    void showButton(CallMainType type);

    std::array<Button, kCallMainButtonCount> buttons_{};
};
