// SPDX-License-Identifier: MIT
// The geometry of the human's hand: one overlapping row of cards along the bottom edge.
#pragma once

#include <list>

#include "engine/Geometry.h"

class CardSprite;

// The row is centred in the strip from the left safe-area inset to the right edge of the screen, its
// cards at most kMaxInterval apart. Positions are the cards' bottom-left corners in the table layer.
class CardPosManager {
  public:
    static constexpr float kCardWidth = 136;   // a drawn card, for the row and for hit tests
    static constexpr float kCardHeight = 176;  // the part of a card that takes touches
    static constexpr float kMaxInterval = 50;

    // The strip the row is centred in: the screen's visible width and the left safe-area inset.
    struct Strip {
        float visibleWidth = 1280;
        float safeLeft = 0;
    };
    // The strip of the running screen.
    static Strip currentStrip();

    // Distance between the left edges of neighbouring cards for a row of n cards.
    static float getCardInterval(int n);
    static float getCardInterval(int n, const Strip& strip);
    // x of the leftmost card.
    static float getCardStartPos(int n);
    static float getCardStartPos(int n, const Strip& strip);
    // x of the right edge of the last card.
    static float getCardEndPos(int n);
    static float getCardEndPos(int n, const Strip& strip);

    // The card under `point`, the one drawn on top where cards overlap; null when there is none. The
    // card at index i covers (start + offset + i * interval, 0 or kRaise when raised, kCardWidth,
    // kCardHeight): the test works from the row's layout, not from where an image is drawn at the moment,
    // so a card still sliding into place is hit where it will be.
    static CardSprite* getCardByPosition(const engine::Vec2& point, float offset,
                                         const std::list<CardSprite*>& hand);
    static CardSprite* getCardByPosition(const engine::Vec2& point, float offset,
                                         const std::list<CardSprite*>& hand, const Strip& strip);
};
