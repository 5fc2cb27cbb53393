// SPDX-License-Identifier: MIT
#include "ui/widgets/BaseInfoSprite.h"

#include <cstdint>

#include "ui/widgets/LevelText.h"
#include "ui/widgets/WidgetLabel.h"

// Draws a bar whose texts and numbers are child nodes, swapped for new ones when a value changes.
// The member pointers remember the current score widget and level labels so that the next update
// can remove them. Trump icons are only added, and no pointer to them is kept.
BaseInfoSprite* BaseInfoSprite::create() { return engine::createAutoreleased<BaseInfoSprite>(); }

bool BaseInfoSprite::init() {
    // Not initWithFile: it calls init() again, which is this function.
    if (!Sprite::init()) return false;
    setTexture("images/tractor_navigation.png");
    scoreSprite_ = ScoreSprite::create();
    if (scoreSprite_ == nullptr) return false;
    scoreSprite_->setPosition(640, 33);
    // Matches the initial score_ of 0, so a later setScore(0) finds nothing to change.
    scoreSprite_->setScore(0);
    addChild(scoreSprite_);
    return true;
}

void BaseInfoSprite::setVS(int, int levelA, int levelB) {
    levelA_ = levelA;
    levelB_ = levelB;
    // The old labels must leave the tree before their pointers are overwritten, or they would stay
    // visible under the new ones.
    if (levelALabel_ != nullptr) removeChild(levelALabel_);
    if (levelBLabel_ != nullptr) removeChild(levelBLabel_);
    levelALabel_ = makeWidgetLabel(levelText(levelA), 30, engine::Color3B::WHITE);
    levelBLabel_ = makeWidgetLabel(levelText(levelB), 30, engine::Color3B::WHITE);
    if (levelALabel_ != nullptr) {
        levelALabel_->setPosition(350, 45);
        addChild(levelALabel_);
    }
    if (levelBLabel_ != nullptr) {
        levelBLabel_->setPosition(450, 45);
        addChild(levelBLabel_);
    }
}

void BaseInfoSprite::setInfo(int count, int callType) {
    static const char* const kIcons[] = {"images/s.png", "images/h.png", "images/c.png", "images/d.png",
                                         "images/nt.png"};
    if (callType < 0 || callType > 4 || count <= 0) return;
    const bool noTrump = callType == 4;
    const float start = count == 1 ? 555.0f : 540.0f;
    for (int i = 0; i < count; ++i) {
        engine::Sprite* icon = engine::Sprite::create(kIcons[callType]);
        if (icon == nullptr) continue;
        icon->setScale(0.75f);
        icon->setPosition(start + 35.0f * static_cast<float>(i), noTrump ? 48.0f : 45.0f);
        addChild(icon);
        trumpIcons_.push_back(icon);
    }
}

void BaseInfoSprite::setInfoPreview(int count, int callType) {
    // Faded: a call that a later one may still outrank.
    constexpr std::uint8_t kPreviewOpacity = 110;
    clearTrump();
    setInfo(count, callType);
    for (engine::Sprite* icon : trumpIcons_) icon->setOpacity(kPreviewOpacity);
}

void BaseInfoSprite::setTrumpWord(const std::string& word) {
    clearTrump();
    trumpWord_ = makeWidgetLabel(word, 26, engine::Color3B::WHITE);
    if (trumpWord_ == nullptr) return;
    trumpWord_->setName("trumpWord");
    // Where a single icon sits, between the "主" caption and the points.
    trumpWord_->setPosition(557, 45);
    addChild(trumpWord_);
}

void BaseInfoSprite::clearTrump() {
    for (engine::Sprite* icon : trumpIcons_) removeChild(icon);
    trumpIcons_.clear();
    if (trumpWord_ != nullptr) removeChild(trumpWord_);
    trumpWord_ = nullptr;
}

bool BaseInfoSprite::setScore(int points) {
    if (points == score_) return false;
    // Made before anything is changed: if creation fails, the old number and score_ still agree.
    ScoreSprite* next = ScoreSprite::create();
    if (next == nullptr) return false;
    score_ = points;
    if (scoreSprite_ != nullptr) removeChild(scoreSprite_);
    scoreSprite_ = next;
    scoreSprite_->setPosition(640, getContentSize().height / 2 - 2);
    scoreSprite_->setScore(points);
    addChild(scoreSprite_);
    return true;
}
