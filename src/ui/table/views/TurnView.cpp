// SPDX-License-Identifier: MIT
// The glow on the portrait of the seat to play and the line of the person's turn.
#include "ui/table/views/TurnView.h"

#include "host/WordCache.h"

namespace {

// The line sits just right of the person's portrait (90 wide), level with its middle.
constexpr float kLineGap = 14;
constexpr float kLineFontSize = 24;
const engine::Color3B kLineColor{255, 236, 140};

}  // namespace

void TurnView::build() {
    ring_ = engine::Sprite::create(kRingImage);
    if (ring_ != nullptr) {
        ring_->setName("turnRing");
        ring_->setVisible(false);
        table_->addChild(ring_);
    }
    line_ = engine::Label::createWithSystemFont(WordCache::getInstance()->getChineseWord(kYourTurnKey),
                                                "Arial", kLineFontSize);
    if (line_ != nullptr) {
        line_->setName("turnLine");
        line_->setColor(kLineColor);
        line_->setAnchorPoint({0, 0.5f});
        const engine::Vec2 head = layout_.seatHead(PlayerNameHuman);
        line_->setPosition(head.x + 45 + kLineGap, head.y);
        line_->setVisible(false);
        table_->addChild(line_);
    }
}

void TurnView::follow() {
    const int seat = model_.seatToPlay();
    marked_ = TableModel::isSeat(seat) ? seat : TableModel::kNoSeat;
    if (ring_ != nullptr) {
        ring_->setVisible(marked_ != TableModel::kNoSeat);
        if (marked_ != TableModel::kNoSeat) ring_->setPosition(layout_.seatHead(marked_));
    }
    // The line only once the game has asked the person to play.
    if (line_ != nullptr) line_->setVisible(marked_ == PlayerNameHuman && model_.humanTurn());
}
