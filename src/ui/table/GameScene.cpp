// SPDX-License-Identifier: MIT
#include "ui/table/GameScene.h"

#include "host/Language.h"
#include "ui/aids/TableAids.h"
#include "ui/table/ClickLayer.h"
#include "ui/table/GameLayer.h"

GameScene* GameScene::create(bool unused) { return engine::createAutoreleased<GameScene>(unused); }

bool GameScene::init(bool unused) {
    if (!engine::Scene::init()) return false;
    // A language chosen on the settings panel speaks from here on.
    applyChosenLanguage();
    GameLayer* table = GameLayer::create(unused);
    if (table == nullptr) return false;
    table->setName("gameLayer");
    addChild(table);
    gameLayer_ = table;

    // Added after the table, so it is on top and hears every touch first.
    ClickLayer* input = ClickLayer::create();
    if (input == nullptr) return false;
    input->setDelegate(table);
    input->setName("clickLayer");
    addChild(input);
    // The play aids go on top: their buttons take their own touches, and they hear every key.
    TableAids* aids = TableAids::create(table);
    if (aids == nullptr) return false;
    addChild(aids);
    return true;
}
