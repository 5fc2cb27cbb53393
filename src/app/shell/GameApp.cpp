// SPDX-License-Identifier: MIT
#include "app/shell/GameApp.h"

#include <cstdio>

#include "app/shell/GameReadyScene.h"
#include "engine/Director.h"
#include "rules/GameManager.h"
#include "rules/Random.h"
#include "ui/table/StartScreen.h"

GameApp::GameApp(ViewOpener openView) : openView_(std::move(openView)) {}

void GameApp::initGLContextAttrs() { glContextAttrs_ = GLContextAttrs{}; }

bool GameApp::applicationDidFinishLaunching() {
    if (openView_ && !openView_(kViewName)) return false;
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(kFrameInterval);
    // The width always maps to 1280 units; the height follows the window's shape.
    director->setDesignResolution(kDesignWidth, kDesignHeight);
    GameManager::initcardlist();
    Random::seedFromClock();

    // The table goes back to the start screen through this factory when the player leaves it.
    setStartScreenFactory([](int from) -> engine::Scene* { return GameReadyScene::create(from); });
    GameReadyScene* scene = GameReadyScene::create(0);
    if (scene == nullptr) {
        std::fprintf(stderr, "shengji: the start screen could not be built\n");
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void GameApp::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void GameApp::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }
