// SPDX-License-Identifier: MIT
// Shared by the start-screen tests: a headless app on the generated assets, a settings file of its own
// in a scratch folder, a recording host, and tables that run their deal stepped from the frames (so no
// test leaves a game thread behind).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/Dialogs.h"
#include "app/shell/GameReadyLayer.h"
#include "app/shell/GameReadyScene.h"
#include "common/TempDir.h"
#include "engine/Engine.h"
#include "engine/Headless.h"
#include "engine/Settings.h"
#include "host/AppSettings.h"
#include "host/PlatformApi.h"
#include "host/RecordingHost.h"
#include "host/WordCache.h"
#include "rules/Random.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/GameLayer.h"
#include "ui/table/StartScreen.h"

namespace shelltest {

using commontest::TempDir;

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override { openApp(1280, 720); }

    void TearDown() override {
        // The director goes first: it ends the running scene, a table included.
        app_.reset();
        GameLayer::resetNextTableOptions();
        SoundManager::destroyInstance();
        setAppSettings(nullptr);
        PlatformApi::setHost(nullptr);
        setStartScreenFactory(nullptr);
        Random::reset();
    }

    // A fresh app on a frame of this size, the settings file kept.
    void openApp(int width, int height) {
        app_.reset();
        engine::HeadlessConfig config;
        config.frameWidth = width;
        config.frameHeight = height;
        config.assetPaths = {SHENGJI_ASSET_DIR};
        app_ = std::make_unique<engine::HeadlessApp>(config);
        reopenSettings();
        SoundManager::destroyInstance();
        WordCache::getInstance()->init();
        PlatformApi::setHost(&host_);
        // A table opened from the start screen runs its deal from the frames.
        TableOptions options;
        options.stepped = true;
        GameLayer::setNextTableOptions(options);
        // Every launch starts with the engine's own text-button size.
        engine::TextMenuItem::setDefaultFontSize(32);
    }

    // The settings read back from the file, as the next launch would.
    void reopenSettings() {
        setAppSettings(nullptr);
        settings_ = std::make_unique<engine::SettingsStore>(dir_.file("settings.txt"));
        setAppSettings(settings_.get());
    }

    // The start screen as the launch or the table opens it, running after one frame.
    GameReadyScene* openStartScreen(int fromGame = 0) {
        GameReadyScene* scene = GameReadyScene::create(fromGame);
        if (scene == nullptr) return nullptr;
        app_->getDirector()->runWithScene(scene);
        app_->step();
        return scene;
    }
    GameReadyLayer* layer() {
        auto* scene = dynamic_cast<GameReadyScene*>(app_->getDirector()->getRunningScene());
        return scene != nullptr ? scene->getLayer() : nullptr;
    }
    engine::Node* node(const std::string& name) { return engine::findNodeByName(layer(), name); }
    template <class T>
    std::size_t countOf() {
        return engine::findNodesOfType<T>(app_->getDirector()->getRunningScene()).size();
    }
    // The centre of a node on the screen.
    engine::Vec2 centreOf(engine::Node* n) {
        engine::Rect box = n->getWorldBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    void tap(const engine::Vec2& point) {
        app_->tap(point);
        app_->step();
    }
    void tapNode(engine::Node* n) {
        ASSERT_NE(n, nullptr);
        tap(centreOf(n));
    }
    // The centre of an anchor of a rich text, on the screen.
    engine::Vec2 linkCentre(engine::RichText* text, std::size_t index) {
        const engine::Rect& r = text->getLinks().at(index).rect;
        return text->convertToWorldSpace({r.getMidX(), r.getMidY()});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app_->step();
    }

    // Writes the screen as it is now into the test pictures' folder.
    void savePicture(const std::string& name) {
        std::filesystem::create_directories(SHENGJI_ARTIFACT_DIR);
        std::string path = std::string(SHENGJI_ARTIFACT_DIR) + "/" + name;
        EXPECT_TRUE(app_->savePng(path)) << path;
    }

    TempDir dir_;
    std::unique_ptr<engine::SettingsStore> settings_;
    RecordingHost host_;
    std::unique_ptr<engine::HeadlessApp> app_;
};

}  // namespace shelltest
