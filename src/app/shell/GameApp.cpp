// SPDX-License-Identifier: MIT
#include "app/shell/GameApp.h"

#include <cstdio>

#include "app/shell/DealContinue.h"
#include "app/shell/GameReadyScene.h"
#include "app/shell/MatchRecorder.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "rules/GameManager.h"
#include "rules/Random.h"
#include "ui/table/GameLayer.h"
#include "ui/table/GameScene.h"
#include "ui/table/StartScreen.h"

GameApp::GameApp(ViewOpener openView) : openView_(std::move(openView)) {}

GameApp::~GameApp() {
    uninstallMatchRecorder();
    GameLayer::setDealRecording(std::nullopt);
}

void GameApp::initGLContextAttrs() { glContextAttrs_ = GLContextAttrs{}; }

bool GameApp::applicationDidFinishLaunching() {
    if (openView_ && !openView_(kViewName)) return false;
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(kFrameInterval);
    // The width always maps to 1280 units; the height follows the window's shape.
    director->setDesignResolution(kDesignWidth, kDesignHeight);
    GameManager::initcardlist();
    Random::seedFromClock();
    installMatchRecorder();
    if (replay_) {
        // A record shown read-only: no deal of the match is played, and nothing is recorded.
        GameLayer::setNextReplay(*replay_, 0, GameLayer::countTricks(*replay_));
        GameScene* table = GameScene::create(false);
        if (table == nullptr) {
            std::fprintf(stderr, "shengji: the table could not be built for the replay\n");
            return false;
        }
        setStartScreenFactory([](int from) -> engine::Scene* { return GameReadyScene::create(from); });
        director->runWithScene(table);
        return true;
    }
    shell::installDealRecording();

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

bool GameApp::askBeforeClosing() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    auto* fade = dynamic_cast<engine::FadeTransition*>(running);
    auto* scene = dynamic_cast<GameScene*>(fade != nullptr ? fade->getInScene() : running);
    GameLayer* table = scene != nullptr ? scene->getGameLayer() : nullptr;
    if (table == nullptr || !table->requestWindowClose()) return false;
    // The fade holds every touch and key back: the table comes on screen at the next frame instead.
    if (fade != nullptr) director->replaceScene(scene);
    return true;
}

void GameApp::stopGameThreads() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* fade = dynamic_cast<engine::FadeTransition*>(running);
    for (engine::Scene* scene :
         {fade != nullptr ? fade->getOutScene() : running, fade != nullptr ? fade->getInScene() : nullptr}) {
        auto* table = dynamic_cast<GameScene*>(scene);
        GameLayer* layer = table != nullptr ? table->getGameLayer() : nullptr;
        if (layer == nullptr) continue;
        layer->getCardPlay().requestStop();
        layer->getCardPlay().joinGameThread();
    }
}
