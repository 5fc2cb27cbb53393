// SPDX-License-Identifier: MIT
// The seats' portraits, names and markers, and the info bar.
#include "ui/table/views/InfoView.h"

#include <algorithm>
#include <string>

#include "engine/Action.h"
#include "engine/Sprite.h"
#include "host/WordCache.h"
#include "ui/sound/SoundManager.h"
#include "ui/widgets/BaseInfoSprite.h"
#include "ui/widgets/HeadSprite.h"
#include "ui/widgets/UserNameSprite.h"

namespace {

// The points' pop: half as large again over 0.4 s, and back.
constexpr float kPopSeconds = 0.4f;
constexpr float kPopFactor = 1.5f;
// What the popping number keeps clear of the bar's top edge.
constexpr float kPopMargin = 3;

}  // namespace

void InfoView::buildSeats() {
    const float W = layout_.win.width;
    const float H = layout_.win.height;
    const float SL = layout_.safeLeft;
    // The four seats: portrait and name, in the order top, left, right, human.
    struct Seat {
        int seat;
        const char* picture;
        engine::Vec2 name;
        int nameIndex;
    };
    const Seat seats[] = {
        {PlayerNameOpposite, "images/head1.png", {W / 2 + SL - 278, H - 223}, 1},
        {PlayerNameLeft, "images/head4.png", {SL + 25, H / 2 - 50}, 2},
        {PlayerNameRight, "images/head3.png", {W - 80, H / 2 - 50}, 0},
        {PlayerNameHuman, "images/head2.png", {SL + 30, 121}, 3},
    };
    bool first = true;
    for (const Seat& s : seats) {
        HeadSprite* head = HeadSprite::create();
        if (head == nullptr) continue;
        head->addHead(s.picture);
        head->setName("seatHead" + std::to_string(s.seat));
        head->setPosition(layout_.seatHead(s.seat));
        table_->addChild(head);
        heads_[static_cast<std::size_t>(s.seat)] = head;
        if (first) {
            headSize_ = head->getContentSize();
            first = false;
        }
        UserNameSprite* name = UserNameSprite::create(s.nameIndex);
        if (name == nullptr) continue;
        name->setName("seatName" + std::to_string(s.seat));
        name->setPosition(s.name);
        table_->addChild(name);
    }
}

void InfoView::buildBar() {
    bar_ = BaseInfoSprite::create();
    if (bar_ == nullptr) return;
    bar_->setName("infoBar");
    bar_->setPosition(layout_.win.width / 2, layout_.win.height - bar_->getContentSize().height / 2);
    table_->addChild(bar_);
}

void InfoView::showLevels(const GameManagerMsg& info) {
    if (bar_ != nullptr) bar_->setVS(info.mainName, info.playerPoint, info.aiPoint);
}

namespace {

// The word of the trump slot when there is no trump suit.
constexpr const char* kNoTrumpKey = "440";

}  // namespace

void InfoView::showCall(const CallMainKind& call) {
    if (bar_ == nullptr) return;
    bar_->clearTrump();
    bar_->setInfo(call.count, getCallMainTypeByCardType(call.callSuit));
    if (bar_->getTrumpIconCount() == 0) showNoTrump();
}

void InfoView::previewCall(const CallMainKind& call) {
    if (bar_ != nullptr) bar_->setInfoPreview(call.count, getCallMainTypeByCardType(call.callSuit));
}

void InfoView::showNoTrump() {
    if (bar_ != nullptr) bar_->setTrumpWord(WordCache::getInstance()->getChineseWord(kNoTrumpKey));
}

void InfoView::showPoints(int points) {
    if (bar_ == nullptr || !bar_->setScore(points)) return;
    if (SoundManager::getInstance()->isSfxOn()) SoundManager::getInstance()->playChangeScoreSound();
    // The new number pops and settles back. The widget has no size and would grow from its corner, up
    // past the bar's top edge: it grows about its middle instead, and where the larger number would
    // still reach past the edge, its middle moves down just as far as keeps it inside the bar.
    if (engine::Node* score = bar_->getScoreSprite()) {
        float left = 0, right = 0, bottom = 0, top = 0;
        bool first = true;
        for (engine::Node* digit : score->getChildren()) {
            const engine::Rect box = digit->getBoundingBox();
            left = first ? box.getMinX() : std::min(left, box.getMinX());
            right = first ? box.getMaxX() : std::max(right, box.getMaxX());
            bottom = first ? box.getMinY() : std::min(bottom, box.getMinY());
            top = first ? box.getMaxY() : std::max(top, box.getMaxY());
            first = false;
        }
        const float scale = score->getScaleX();
        const engine::Vec2 at = score->getPosition();
        const engine::Vec2 middle((left + right) / 2, (bottom + top) / 2);
        const float peakHalfHeight = (top - bottom) * scale * kPopFactor / 2;
        const float peakMiddleY =
            std::min(at.y + middle.y * scale, bar_->getContentSize().height - kPopMargin - peakHalfHeight);
        const engine::Vec2 shift(-middle.x * scale * (kPopFactor - 1.0f),
                                 peakMiddleY - middle.y * scale * kPopFactor - at.y);
        auto* grow = engine::ScaleBy::create(kPopSeconds, kPopFactor);
        score->runAction(engine::Sequence::create({grow, grow->reverse()}));
        auto* move = engine::MoveBy::create(kPopSeconds, shift);
        score->runAction(engine::Sequence::create({move, move->reverse()}));
    }
}

void InfoView::addMarker(PlayerName seat, const char* image, const char* name, bool rightAligned) {
    if (!TableModel::isSeat(seat)) return;
    engine::Sprite* marker = engine::Sprite::create(image);
    if (marker == nullptr) return;
    // On top of the portrait: the declarer's left-aligned with it, the caller's right-aligned, just past
    // its right edge.
    const engine::Vec2 head = layout_.seatHead(seat);
    const engine::Size size = marker->getContentSize();
    marker->setScale(0.8f);
    marker->setName(name);
    const float x = rightAligned ? head.x + headSize_.width / 2 - 0.4f * size.width + 3
                                 : head.x - headSize_.width / 2 + 0.4f * size.width;
    marker->setPosition(x, head.y + headSize_.height / 2 + 0.4f * size.height);
    table_->addChild(marker);
}

void InfoView::markDeclarer(PlayerName seat) {
    addMarker(seat, "images/banker.png", "declarerMarker", false);
}

void InfoView::markCaller(PlayerName seat) { addMarker(seat, "images/caller.png", "callerMarker", true); }
