// SPDX-License-Identifier: MIT
// The deal's result over the table, and the button on to the next deal.
#include "ui/table/views/ResultView.h"

#include <algorithm>
#include <string>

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

}  // namespace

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
        engine::Sprite* panel = engine::Sprite::create("images/koudi_back2.png");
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
