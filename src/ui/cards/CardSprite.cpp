// SPDX-License-Identifier: MIT
#include "ui/cards/CardSprite.h"

#include <new>

namespace {

// Cuts card faces out of one sheet and lines them up in groups. CardsSprite::init makes a
// CardSprite for each card it can, steps them to the right and sizes itself by how many it made.
// Marking a card for the touch in progress only changes its tint and flag; the raised state is
// separate.
constexpr engine::Color3B kMarkedTint{200, 200, 200};

}  // namespace

// ---- one card ----

CardSprite* CardSprite::create(Card* card) { return engine::createAutoreleased<CardSprite>(card); }

bool CardSprite::init(Card* card) {
    if (card == nullptr) return false;
    // A missing sheet leaves an empty sprite; the card still takes its place in the row and in hit tests,
    // which work from the row geometry and not from the image.
    if (!initWithFile(kSheet, faceRect(*card))) return false;
    card_ = card;
    cardId_ = cardIdOf(card);
    setAnchorPoint(engine::Vec2(0, 0));
    setScale(kScale);
    return true;
}

engine::Rect CardSprite::faceRect(const Card& card) {
    if (card.suit == CardTypeJoker) {
        // The jokers share x = 13 * 103 = 1339, the big one at y = 0 and the other at 136.
        const float y = card.point == CardPointBigJoker ? 0 : kFaceHeight;
        return {13 * kFaceWidth, y, kFaceWidth, kFaceHeight};
    }
    const float row = kFaceHeight * static_cast<float>(card.suit);
    if (card.point == CardPointAce) return {0, row, kFaceWidth, kFaceHeight};
    // The suit's number picks the row and point - 1 the column: point 13 in suit 2 gives x = 1236,
    // y = 272.
    return {kFaceWidth * static_cast<float>(card.point - 1), row, kFaceWidth, kFaceHeight};
}

void CardSprite::setMainCardFlag() {
    if (mainFlag_ != nullptr) return;
    engine::Sprite* flag = engine::Sprite::create(kTrumpMarker);
    // When the image cannot be made mainFlag_ stays null, so a later call tries again.
    if (flag == nullptr) return;
    flag->setScale(0.25f);
    flag->setPosition(15, 15);
    flag->setName("trumpMarker");
    addChild(flag);
    mainFlag_ = flag;
}

void CardSprite::toggleTouchMark() {
    touchMark_ = !touchMark_;
    setColor(touchMark_ ? kMarkedTint : engine::Color3B::WHITE);
}

void CardSprite::clearTouchMark() {
    touchMark_ = false;
    setColor(engine::Color3B::WHITE);
}

// ---- a group of cards ----

CardsSprite* CardsSprite::create(const CardList& cards, bool small) {
    CardsSprite* group = engine::createAutoreleased<CardsSprite>(cards, small);
    if (group != nullptr) group->retain();
    return group;
}

bool CardsSprite::init(const CardList& cards, bool small) {
    if (!engine::Sprite::init()) return false;
    float x = 0;
    for (Card* card : cards) {
        CardSprite* sprite = CardSprite::create(card);
        // A card without an image is skipped before x moves on, so it leaves no gap and is not
        // counted in the width.
        if (sprite == nullptr) continue;
        sprite->setPosition(x, 0);
        addChild(sprite);
        cardSprites_.push_back(sprite);
        x += kCardStep;
    }
    setContentSize(engine::Size(contentWidth(static_cast<int>(cardSprites_.size())), kCardHeight));
    setScale(small ? kSmallScale : kLargeScale);
    return true;
}

float CardsSprite::contentWidth(int n) {
    if (n <= 0) return 0;
    // Only the last card shows its full width: 5 cards take 4 * 45.33 + 136 = 317.3, drawn 190.4
    // wide at the small scale.
    return static_cast<float>(n - 1) * kCardStep + kCardWidth;
}

void CardsSprite::setMaxFlag(engine::Sprite* flag) {
    if (flag == nullptr || flag->getParent() == this) return;
    // The flag can have only one parent, so it leaves the previous group before it joins this one.
    if (flag->getParent() != nullptr) flag->removeFromParent(true);
    flag->setPosition(kFlagOffset, kFlagOffset);
    addChild(flag);
}

void CardsSprite::removeMaxFlag(engine::Sprite* flag) {
    if (flag == nullptr || flag->getParent() != this) return;
    removeChild(flag, true);
}
