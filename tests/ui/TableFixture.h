// SPDX-License-Identifier: MIT
// Shared by the table tests: a headless app with the generated assets, a settings file of its own, a
// recording host, and a table built on it. The table runs its deal either stepped from the frames
// (deterministic: one seed, one deal) or on its game thread; a held table starts its game and then
// leaves the table to the messages a test posts itself.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/CardFixture.h"
#include "common/TempDir.h"
#include "engine/Engine.h"
#include "engine/Headless.h"
#include "engine/Settings.h"
#include "host/AppSettings.h"
#include "host/PlatformApi.h"
#include "host/RecordingHost.h"
#include "host/WordCache.h"
#include "rules/KeyValueStore.h"
#include "rules/Random.h"
#include "ui/cards/CardPosManager.h"
#include "ui/cards/CardSprite.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/GameLayer.h"
#include "ui/table/GameScene.h"
#include "ui/table/StartScreen.h"

namespace tabletest {

using commontest::TempDir;

// The middle of a node on the screen, where a tap on it lands.
inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Rect box = node->getWorldBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

// The cards a group on the table shows, in its order.
inline CardList groupCards(const CardsSprite* group) {
    CardList out;
    for (const CardSprite* s : group->getCardSprites()) out.push_back(s->getCard());
    return out;
}

// A display word of the word table.
inline std::string word(const std::string& key) { return WordCache::getInstance()->getChineseWord(key); }

// Cards as the tests write them ("7H 10S SJ BJ"; cardName and toString come with the card fixture).
inline std::string cardsText(const CardList& cards) { return toString(cards); }

inline std::string spritesText(const std::list<CardSprite*>& sprites) {
    std::string out;
    for (const CardSprite* s : sprites) {
        if (!out.empty()) out += ' ';
        out += cardName(s->getCard());
    }
    return out;
}

// Stored levels for a deal: both sides at `level`, the human declaring (or 4: nobody yet).
inline void storeLevels(MemoryKeyValueStore& store, int level, int declarer = PlayerNameHuman) {
    store.setIntegerForKey("PlayerPointKey", level);
    store.setIntegerForKey("AIPOINTKEY", level);
    store.setIntegerForKey("MAINPLAYERKEY", declarer);
}

struct ScreenSize {
    int width = 1280;
    int height = 720;
};

class TableTest : public ::testing::Test {
  protected:
    void SetUp() override { openApp(ScreenSize{}); }

    void TearDown() override {
        // The director goes first: it ends the running table, which joins its game.
        app_.reset();
        GameLayer::resetNextTableOptions();
        SoundManager::destroyInstance();
        setAppSettings(nullptr);
        PlatformApi::setHost(nullptr);
        setStartScreenFactory(nullptr);
        Random::reset();
    }

    // A fresh app on a screen of this size; any earlier app and its table go first.
    void openApp(ScreenSize size) {
        app_.reset();
        engine::HeadlessConfig config;
        config.frameWidth = size.width;
        config.frameHeight = size.height;
        config.assetPaths = {SHENGJI_ASSET_DIR};
        app_ = std::make_unique<engine::HeadlessApp>(config);
        settings_ = std::make_unique<engine::SettingsStore>(dir_.file("settings.txt"));
        setAppSettings(settings_.get());
        SoundManager::destroyInstance();
        WordCache::getInstance()->init();
        PlatformApi::setHost(&host_);
    }

    // A table on its game thread.
    GameLayer* openThreadedTable(std::chrono::milliseconds tick = std::chrono::milliseconds(1)) {
        TableOptions options;
        options.tick = tick;
        return openTable(options);
    }

    // A table whose deal is stepped from the frames.
    GameLayer* openSteppedTable(int ticksPerFrame = 8) {
        TableOptions options;
        options.stepped = true;
        options.ticksPerFrame = ticksPerFrame;
        return openTable(options);
    }

    // A stepped table put in place as the next-deal button puts it: it replaces the running scene, or
    // runs when there is none.
    GameLayer* replaceWithSteppedTable() {
        TableOptions options;
        options.stepped = true;
        options.store = &levels_;
        GameLayer::setNextTableOptions(options);
        GameScene* scene = GameScene::create(false);
        if (scene == nullptr) return nullptr;
        if (runningScene() == nullptr) {
            app_->getDirector()->runWithScene(scene);
        } else {
            app_->getDirector()->replaceScene(scene);
        }
        app_->step();
        return scene->getGameLayer();
    }

    // A table whose game has started (message 3 queued, status 1) and is then held: the test posts the
    // game's messages and sets its status itself.
    GameLayer* openHeldTable() { return openSteppedTable(0); }

    // `prepare` sees the table before its first frame, when no message of the game has been handled.
    GameLayer* openTable(TableOptions options, const std::function<void(GameLayer&)>& prepare = {}) {
        if (options.store == nullptr) options.store = &levels_;
        GameLayer::setNextTableOptions(options);
        GameScene* scene = GameScene::create(false);
        if (scene == nullptr) return nullptr;
        if (prepare) prepare(*scene->getGameLayer());
        app_->getDirector()->runWithScene(scene);
        app_->step();
        return scene->getGameLayer();
    }

    engine::Scene* runningScene() const { return app_->getDirector()->getRunningScene(); }

    // ---- the game's side, for a held table
    void post(CmdMsg msg) { table().getCardPlay().getThreadCmdManager().pushCmdToUI(std::move(msg)); }
    void postCards(CmdType type, const CardList& cards) { post(CmdMsg::cards(type, cards)); }
    void setStatus(GameStatus status) { table().getCardPlay().getGameManager().setGameStatus(status); }
    int queuedForTable() { return table().getCardPlay().getThreadCmdManager().cmdSizeBackToUI(); }
    // What the table sent to the game, taken off the queue.
    std::vector<CmdMsg> takeSentToGame() {
        std::vector<CmdMsg> out;
        CmdMsg msg;
        while (table().getCardPlay().getThreadCmdManager().popCmdFromUI(&msg)) out.push_back(std::move(msg));
        return out;
    }
    // Deals the cards to the held table, one message each, and shows them all.
    void dealToHand(const CardList& cards) {
        for (Card* c : cards) post(CmdMsg::card(CmdType::DealCard, c));
        frames(static_cast<int>(cards.size()));
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) app_->step();
    }
    // Frames until `done` holds; false when it did not within `limit` frames.
    bool framesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            app_->step();
        }
        return done();
    }

    // ---- looking at the table
    GameLayer& table() {
        auto* scene = dynamic_cast<GameScene*>(runningScene());
        EXPECT_NE(scene, nullptr) << "no table is running";
        return *scene->getGameLayer();
    }
    // The deal as the table has taken it in from the game's messages.
    const TableModel& model() { return table().getModel(); }
    std::string handText() { return spritesText(table().getHandSprites()); }
    std::string raisedText() { return tabletest::cardsText(table().getRaisedCards()); }
    CardSprite* handCard(int index) {
        auto it = table().getHandSprites().begin();
        std::advance(it, index);
        return *it;
    }
    // A point on the visible part of the hand's card `index` (its left strip, not covered by the next).
    engine::Vec2 onCard(int index, float y = 60) {
        const int n = static_cast<int>(table().getHandSprites().size());
        const float x = CardPosManager::getCardStartPos(n) + CardPosManager::getCardInterval(n) * index;
        return {x + 5, y};
    }
    int effectCount(const std::string& file) {
        int n = 0;
        for (const auto& e : app_->getAudio().getEffects()) n += e.file == file ? 1 : 0;
        return n;
    }

    TempDir dir_;
    std::unique_ptr<engine::HeadlessApp> app_;
    std::unique_ptr<engine::SettingsStore> settings_;
    RecordingHost host_;
    MemoryKeyValueStore levels_;
};

}  // namespace tabletest
