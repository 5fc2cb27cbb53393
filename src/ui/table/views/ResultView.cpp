// SPDX-License-Identifier: MIT
// The deal's result over the table, and the button on to the next deal.
#include "ui/table/views/ResultView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "host/PlatformApi.h"
#include "host/WordCache.h"
#include "ui/cards/CardSprite.h"
#include "ui/sound/SoundManager.h"
#include "ui/widgets/BaseInfoSprite.h"
#include "ui/widgets/LevelText.h"

namespace {

// From the next declarer's level on, that side has gone past the ace and the match is over.
constexpr int kPastTheAce = 15;
// What is left between the info bar and the bottom cards shown at the match's end.
constexpr float kGapBelowBar = 4;

std::string word(const std::string& key) { return WordCache::getInstance()->getChineseWord(key); }

bool isHumanSide(PlayerName seat) { return seat == PlayerNameHuman || seat == PlayerNameOpposite; }

engine::Label* resultLabel(const std::string& text, float size, const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", size);
    if (label != nullptr) label->setPosition(at);
    return label;
}

// A button image with the word drawn on it, centred.
engine::Sprite* nextDealImage(const char* button) {
    engine::Sprite* image = engine::Sprite::create(button);
    if (image == nullptr) return nullptr;
    engine::Sprite* text = engine::Sprite::create("images/restart.png");
    if (text != nullptr) {
        text->setPosition(image->getContentSize().width / 2, image->getContentSize().height / 2);
        image->addChild(text);
    }
    return image;
}

std::string resultLineA(const GameOverMsg& msg) {
    // Who kept or took the bottom, by the declarer's side.
    const bool ours = isHumanSide(msg.mainName);
    const std::string kept = word(msg.bottomTaken ? (ours ? "84" : "85") : (ours ? "80" : "81"));
    if (!msg.bottomTaken) return kept;
    return kept + "  " + word("82") + " " + std::to_string(msg.bottomTimes) + "  " + word("83") + " " +
           std::to_string(msg.bottomScore);
}

std::string resultLineB(const GameOverMsg& msg) {
    return word("86") + " " + word(isHumanSide(msg.nextMainName) ? "2" : "1") + "  " + word("87") + " " +
           std::to_string(msg.upLevel);
}

std::string resultLineC(const GameOverMsg& msg) {
    // Seats 0 to 3 are named by the words "5" to "8" here.
    const bool seat = msg.nextMainName >= PlayerNameHuman && msg.nextMainName <= PlayerNameLeft;
    const std::string name = seat ? word(std::to_string(msg.nextMainName + 5)) : "";
    return word("10") + " " + name + "  " + word("11") + " " + levelText(msg.nextMainPoint);
}

// The result's panel: the dialogs' panel made wider, with a column for the breakdown of the points.
constexpr const char* kPanelImage = "images/result_back.png";
// The breakdown of the points beside the lines: a little smaller than them, in a column of its own right
// of the lines (from x 450 in the panel, or further right should a line reach it), left-aligned, from
// just under the bottom cards down.
constexpr float kBreakdownLeft = 450;
constexpr float kBreakdownSize = 24;
constexpr float kBreakdownGap = 18;
constexpr float kBreakdownStep = 42;
const engine::Color3B kBreakdownColor{255, 236, 140};
// The room every text of the panel keeps from its sides, and from the bottom cards beside their word.
constexpr float kSideMargin = 24;
constexpr float kBesideCards = 8;

// Keeps a label of the panel between `left` and `right` (its own x): one that lies there already stays
// as it is; a longer one (a longer language's words) is moved in, `inset` further from the right, and
// drawn smaller if it must.
void keepBetween(engine::Node* label, float left, float right, float inset = 0) {
    if (label == nullptr || right - inset <= left) return;
    engine::Rect box = label->getBoundingBox();
    if (box.getMinX() >= left && box.getMaxX() <= right) return;
    right -= inset;
    if (box.size.width > right - left) {
        label->setScale(label->getScale() * (right - left) / box.size.width);
        box = label->getBoundingBox();
    }
    float shift = 0;
    if (box.getMinX() < left) shift = left - box.getMinX();
    if (box.getMaxX() + shift > right) shift = right - box.getMaxX();
    label->setPositionX(label->getPositionX() + shift);
}

// The steps of the table of points, by the seven bands from no points to 200 and more.
const char* bandWordKey(const ScoreBand& band) {
    if (band.declarerWins) return band.upLevel >= 3 ? "432" : band.upLevel == 2 ? "433" : "434";
    return band.upLevel <= 0 ? "435" : band.upLevel == 1 ? "436" : band.upLevel == 2 ? "437" : "438";
}

std::string bandRange(const ScoreBand& band) {
    if (band.high < 0) return "\u2265" + std::to_string(band.low);
    if (band.high == band.low) return std::to_string(band.low);
    return std::to_string(band.low) + "\u2013" + std::to_string(band.high);
}

}  // namespace

std::vector<std::string> ResultView::breakdownLines(const GameOverMsg& msg) {
    // Where the points came from: the tricks, the bottom times its multiplier when the defenders took
    // the last trick, the total, and the step of the table it fell in.
    std::vector<std::string> lines;
    lines.push_back(word("430") + " " + std::to_string(msg.score - msg.bottomScore));
    if (msg.bottomTaken) {
        int bottom = 0;
        for (const Card* card : msg.pressCards.cards()) bottom += getCardScore(card);
        lines.push_back(word("70") + " " + std::to_string(bottom) + " \u00d7 " +
                        std::to_string(msg.bottomTimes) + " = " + std::to_string(msg.bottomScore));
    }
    lines.push_back(word("431") + " " + std::to_string(msg.score));
    const ScoreBand band = scoreBandOf(msg.score);
    lines.push_back(bandRange(band) + ": " + word(bandWordKey(band)));
    return lines;
}

void ResultView::addBreakdown(engine::Node* panel, const GameOverMsg& msg) {
    // The column starts right of the widest of the lines and of the bottom cards, so it never lies over
    // them.
    float left = kBreakdownLeft - kBreakdownGap;
    float top = panel->getContentSize().height;
    for (const char* name : {"resultLineA", "resultLineB", "resultLineC", "resultBottomCards"}) {
        const engine::Node* node = panel->getChildByName(name);
        if (node == nullptr) continue;
        left = std::max(left, node->getBoundingBox().getMaxX());
        if (std::string(name) == "resultBottomCards") top = node->getBoundingBox().getMinY();
    }
    engine::Node* column = engine::Node::create();
    if (column == nullptr) return;
    column->setName("resultBreakdown");
    const float columnX = left + kBreakdownGap;
    column->setPosition(columnX, top);
    int row = 0;
    for (const std::string& text : breakdownLines(msg)) {
        engine::Label* line = engine::Label::createWithSystemFont(text, "Arial", kBreakdownSize);
        if (line == nullptr) continue;
        line->setName("resultBreakdown" + std::to_string(row));
        line->setColor(kBreakdownColor);
        line->setAnchorPoint({0, 0.5f});
        line->setPosition(0, -kBreakdownStep * (static_cast<float>(row) + 0.5f));
        keepBetween(line, 0, panel->getContentSize().width - kSideMargin - columnX);
        column->addChild(line);
        ++row;
    }
    panel->addChild(column);
}

void ResultView::show(const GameOverMsg& msg, const BaseInfoSprite* bar) {
    const float W = layout_.win.width;
    const float H = layout_.win.height;

    engine::MenuItem* next = engine::SpriteMenuItem::create(
        nextDealImage("images/start_screen_blue_btn.png"),
        nextDealImage("images/start_screen_blue_btn_down.png"), [this](engine::MenuItem*) { nextDeal_(); });
    if (next != nullptr) {
        next->setName("nextDealItem");
        engine::Menu* menu = engine::Menu::create({next});
        menu->setName("nextDealMenu");
        menu->setPosition(W / 2, H / 2 - 230);
        table_->addChild(menu, 1);
    }

    CardsSprite* bottom = CardsSprite::create(msg.pressCards.cards(), false);
    if (bottom != nullptr) bottom->setName("resultBottomCards");
    SoundManager* sound = SoundManager::getInstance();

    if (msg.nextMainPoint < kPastTheAce) {
        engine::Sprite* panel = engine::Sprite::create(kPanelImage);
        if (panel != nullptr) {
            panel->setName("resultPanel");
            const float p = panel->getContentSize().width;
            auto add = [panel](engine::Node* node, const char* name) {
                if (node == nullptr) return;
                node->setName(name);
                panel->addChild(node);
            };
            add(resultLabel(word("3"), 45, {p / 2, 320}), "resultTitle");
            add(resultLabel(word("70"), 30, {70, 240}), "resultBottomLabel");
            if (bottom != nullptr) {
                bottom->setScale(0.5f);
                bottom->setPosition(220, 240);
                panel->addChild(bottom);
            }
            // The line of the bottom: a single word, further left, when the defenders did not take it.
            const engine::Vec2 lineA = msg.bottomTaken ? engine::Vec2(201, 165) : engine::Vec2(93, 165);
            add(resultLabel(resultLineA(msg), 30, lineA), "resultLineA");
            add(resultLabel(resultLineB(msg), 30, {157, 110}), "resultLineB");
            add(resultLabel(resultLineC(msg), 30, {247, 55}), "resultLineC");
            // Each word and line within its room: the bottom's word left of the cards, the lines left
            // of the breakdown's column.
            const float cardsLeft = bottom != nullptr ? bottom->getBoundingBox().getMinX() : p;
            keepBetween(panel->getChildByName("resultBottomLabel"), kSideMargin, cardsLeft, kBesideCards);
            for (const char* line : {"resultLineA", "resultLineB", "resultLineC"}) {
                keepBetween(panel->getChildByName(line), kSideMargin, kBreakdownLeft - kBreakdownGap);
            }
            addBreakdown(panel, msg);
            // Added once it is complete.
            panel->setPosition(W / 2, H / 2);
            table_->addChild(panel, 2);
        }
        if (sound->isSfxOn()) sound->playShengjiSound();
    } else {
        // A side has gone past the ace: the bottom and one line, the match's end.
        if (bottom != nullptr) {
            // 150 above the middle; on a screen less high than the table's 720 that would reach into the
            // info bar, so there it stops just below the bar.
            float y = H / 2 + 150;
            if (bar != nullptr) {
                const float belowBar = bar->getBoundingBox().getMinY() - kGapBelowBar -
                                       bottom->getContentSize().height * bottom->getScaleY() / 2;
                y = std::min(y, belowBar);
            }
            bottom->setPosition(W / 2, y);
            table_->addChild(bottom, 2);
        }
        const bool won = isHumanSide(msg.nextMainName);
        if (sound->isSfxOn()) {
            if (won) {
                sound->playWinSound();
            } else {
                sound->playLoseSound();
            }
        }
        engine::Label* last = resultLabel(word(won ? "40" : "41"), 65, {W / 2, H / 2});
        if (last != nullptr) {
            last->setName("matchOverWord");
            last->setColor(engine::Color3B(255, 255, 0));
            table_->addChild(last, 2);
        }
    }
    // The group is held by the tree now.
    if (bottom != nullptr) bottom->release();

    PlatformApi::showInterAd();
}
