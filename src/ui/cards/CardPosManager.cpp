// SPDX-License-Identifier: MIT
#include "ui/cards/CardPosManager.h"

#include <algorithm>

#include "engine/Director.h"
#include "host/PlatformApi.h"
#include "ui/cards/CardSprite.h"

// Lays n cards out in one row and finds the card under a touch. The hit test takes its positions
// from the same start and interval functions that give the row's layout, so touches match the row
// when both use the same card count, strip and offset. The overloads without a strip read the
// screen anew on each call and forward to the versions that depend on their arguments alone.
CardPosManager::Strip CardPosManager::currentStrip() {
    Strip strip;
    strip.visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    strip.safeLeft = PlatformApi::getSaftAreaLeft();
    return strip;
}

float CardPosManager::getCardInterval(int n) { return getCardInterval(n, currentStrip()); }

float CardPosManager::getCardInterval(int n, const Strip& strip) {
    const float room = strip.visibleWidth - strip.safeLeft - kCardWidth;
    // A row of one card or none has no gaps to divide the room by. On 1280 without an inset the
    // room is 1144: 25 cards get 1144 / 24 = 47.7, while 20 would get 60.2 and are capped to 50.
    const float interval = n <= 1 ? room : room / static_cast<float>(n - 1);
    return std::min(interval, kMaxInterval);
}

float CardPosManager::getCardStartPos(int n) { return getCardStartPos(n, currentStrip()); }

float CardPosManager::getCardStartPos(int n, const Strip& strip) {
    const float room = strip.visibleWidth - strip.safeLeft - kCardWidth;
    const float spread = getCardInterval(n, strip) * static_cast<float>(std::max(n - 1, 0));
    // The room left over by the cap is halved: 20 cards spread over 19 * 50 = 950 of 1144, so the
    // row starts at 97.
    return strip.safeLeft + (room - spread) / 2;
}

float CardPosManager::getCardEndPos(int n) { return getCardEndPos(n, currentStrip()); }

float CardPosManager::getCardEndPos(int n, const Strip& strip) {
    return getCardStartPos(n, strip) + getCardInterval(n, strip) * static_cast<float>(std::max(n - 1, 0)) +
           kCardWidth;
}

CardSprite* CardPosManager::getCardByPosition(const engine::Vec2& point, float offset,
                                              const std::list<CardSprite*>& hand) {
    return getCardByPosition(point, offset, hand, currentStrip());
}

CardSprite* CardPosManager::getCardByPosition(const engine::Vec2& point, float offset,
                                              const std::list<CardSprite*>& hand, const Strip& strip) {
    const int n = static_cast<int>(hand.size());
    if (n == 0) return nullptr;
    const float start = getCardStartPos(n, strip) + offset;
    const float interval = getCardInterval(n, strip);
    // From the right: the last card is drawn on top of the ones before it.
    int i = n - 1;
    // The index has to step down together with the iterator, since it alone places the card.
    for (auto it = hand.rbegin(); it != hand.rend(); ++it, --i) {
        CardSprite* card = *it;
        const float bottom = card->getBringOut() ? CardSprite::kRaise : 0;
        const engine::Rect area(start + interval * static_cast<float>(i), bottom, kCardWidth, kCardHeight);
        if (area.containsPoint(point)) return card;
    }
    return nullptr;
}
