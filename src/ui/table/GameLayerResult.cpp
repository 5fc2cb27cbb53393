// SPDX-License-Identifier: MIT
// The deal's result: the table is cleared for the result view, and the way on to the next deal.
#include "engine/Director.h"
#include "engine/Scene.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/GameLayer.h"
#include "ui/table/GameScene.h"

void GameLayer::doGameOverMsgShow(const GameOverMsg& msg) {
    // The table is cleared: the tricks, their buttons and the notices of the last tricks go.
    tricks_.clearForResult();
    result_.show(msg, info_.bar());
}

void GameLayer::touchNexGameBtn(engine::MenuItem*) {
    if (leaving_) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
    // The deal's game has ended with the result; its thread is joined before a new table (and a new
    // game thread) is made, and this table goes with the old scene after the fade.
    finishGame();
    GameScene* scene = GameScene::create(false);
    if (scene == nullptr) return;
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(engine::FadeTransition::create(1.0f, scene));
}
