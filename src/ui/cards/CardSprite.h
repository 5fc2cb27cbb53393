// SPDX-License-Identifier: MIT
// The image of one card face, and a small row of them shown as one group (a play, a call, the bottom).
#pragma once

#include <vector>

#include "engine/Geometry.h"
#include "engine/Sprite.h"
#include "rules/Card.h"
#include "rules/CardId.h"

// One card face cut from the card sheet. The card itself belongs to the rules core: the sprite only
// points at it. The game's messages name cards by their identity, and the table finds the image of a
// card by the identity it shows (getCardId), so of two equal cards the right one is found.
//
// The image is drawn at kScale with its anchor at its bottom-left corner, so a card's position is its
// bottom-left corner; the hand's row geometry (CardPosManager) works with those corners.
class CardSprite : public engine::Sprite {
  public:
    static constexpr const char* kSheet = "cards/card.png";
    static constexpr const char* kTrumpMarker = "images/main.png";
    // One face in the sheet; drawn 1.32 times as large, about 136 x 180 on screen.
    static constexpr float kFaceWidth = 103;
    static constexpr float kFaceHeight = 136;
    static constexpr float kScale = 1.32f;
    // How much higher a raised (selected) card is drawn.
    static constexpr float kRaise = 20;

    // A card image, autoreleased; null when the card is null.
    static CardSprite* create(Card* card);
    bool init(Card* card);

    // The rectangle of the card's face in the sheet, from the sheet's top-left corner: one row per suit
    // (diamonds on top), the columns ace, 2, 3 ... king, and both jokers in a fourteenth column.
    static engine::Rect faceRect(const Card& card);

    // Adds the trump marker near the card's bottom-left corner, once; it is never taken off.
    void setMainCardFlag();
    bool hasMainCardFlag() const { return mainFlag_ != nullptr; }

    // Selected or not. Setting it never moves the image: whoever raises a card moves it too.
    void setBringOut(bool raised) { raised_ = raised; }
    bool getBringOut() const { return raised_; }

    Card* getCard() const { return card_; }
    CardId getCardId() const { return cardId_; }

    // The card was crossed by the touch in progress and will be flipped when the touch ends. A marked
    // card is tinted grey so the player sees what the drag has gathered.
    bool getTouchMark() const { return touchMark_; }
    void toggleTouchMark();
    void clearTouchMark();

  private:
    bool raised_ = false;
    Card* card_ = nullptr;
    CardId cardId_ = kNoCardId;
    bool touchMark_ = false;
    engine::Sprite* mainFlag_ = nullptr;  // a child, owned by the tree
};

// A row of card images shown as one group, a third of a card apart. The group has no image of its own
// and keeps the engine's centre anchor, so it is placed by its centre.
class CardsSprite : public engine::Sprite {
  public:
    static constexpr float kCardStep = 45.333332f;  // a third of the drawn card's width
    static constexpr float kCardWidth = 136;
    static constexpr float kCardHeight = 176;
    static constexpr float kSmallScale = 0.6f;
    static constexpr float kLargeScale = 0.8f;
    // Where the trick-winner flag sits in the group, near the first card's bottom-left corner.
    static constexpr float kFlagOffset = 25;

    // The group, with one reference held for the caller on top of the autoreleased one: the caller
    // releases it when it drops the group, so a group can stay alive off screen (the previous trick).
    // Null only when the engine cannot make a node.
    static CardsSprite* create(const CardList& cards, bool small);
    bool init(const CardList& cards, bool small);

    // The group's width before scaling, for n cards.
    static float contentWidth(int n);

    const std::vector<CardSprite*>& getCardSprites() const { return cardSprites_; }

    // Puts the flag on the group, or takes it off again (its actions stopped). The flag is kept alive
    // by its owner, not by the group.
    void setMaxFlag(engine::Sprite* flag);
    void removeMaxFlag(engine::Sprite* flag);

  private:
    std::vector<CardSprite*> cardSprites_;  // children, owned by the tree
};
