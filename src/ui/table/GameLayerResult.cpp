// SPDX-License-Identifier: MIT
// The deal's result: the table is cleared for the result view, and the way on to the next deal.
#include "engine/Director.h"
#include "engine/Scene.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/GameLayer.h"
#include "ui/table/GameScene.h"

void GameLayer::doGameOverMsgShow(const GameOverMsg& msg) {
    // The last trick stays on the table, its winner marked, for the pause any trick gets before the next
    // play would take it away; the result comes after it.
    if (tricks_.completeTrickOnShow()) {
        heldResult_ = msg;
        scheduleOnce([this](float) { showResult(); }, atPace(kTrickPauseSeconds), "showResult");
        return;
    }
    heldResult_ = msg;
    showResult();
}

void GameLayer::showResult() {
    if (!heldResult_) return;
    const GameOverMsg msg = std::move(*heldResult_);
    heldResult_.reset();
    // The table is cleared: the tricks, their buttons and the notices of the last tricks go.
    tricks_.clearForResult();
    result_.show(msg, info_.bar());
    if (msg.nextMainPoint < kLevelPastAce) {
        // The bar reads the levels of the next deal: the next declarer's side at its new level, the other
        // side where it was (only one side moves).
        GameManagerMsg next = model_.info();
        const bool ours = msg.nextMainName == PlayerNameHuman || msg.nextMainName == PlayerNameOpposite;
        (ours ? next.playerPoint : next.aiPoint) = msg.nextMainPoint;
        next.mainName = msg.nextMainName;
        info_.showLevels(next);
    }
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
