// SPDX-License-Identifier: MIT
#include "app/shell/GameReadyScene.h"

#include "app/shell/GameReadyLayer.h"
#include "engine/Director.h"
#include "host/Language.h"
#include "host/PlatformApi.h"

GameReadyScene* GameReadyScene::create(int fromGame) {
    return engine::createAutoreleased<GameReadyScene>(fromGame);
}

bool GameReadyScene::init(int fromGame) {
    if (!Scene::init()) return false;
    // A language chosen on the settings panel speaks from here on.
    applyChosenLanguage();
    engine::KeyListener* keys = engine::KeyListener::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) { onKeyReleased(code, event); };
    engine::Director::getInstance()->getEventDispatcher()->addKeyListener(keys, this);

    layer_ = GameReadyLayer::create(fromGame);
    if (layer_ == nullptr) return false;
    addChild(layer_);
    return true;
}

void GameReadyScene::onKeyReleased(engine::KeyCode keyCode, engine::Event*) {
    // Acts on release, so holding the key down does not repeat the request. The desktop host
    // answers by ending the main loop.
    if (keyCode == engine::KeyCode::Escape || keyCode == engine::KeyCode::Backspace) PlatformApi::onAppExit();
}
