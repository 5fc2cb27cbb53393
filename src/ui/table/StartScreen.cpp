// SPDX-License-Identifier: MIT
#include "ui/table/StartScreen.h"

#include "engine/Scene.h"

namespace {

// Keeps one factory in a function-local static, built on first use, and falls back to a bare scene
// when it yields none.
StartScreenFactory& installedFactory() {
    static StartScreenFactory factory;
    return factory;
}

}  // namespace

void setStartScreenFactory(StartScreenFactory factory) { installedFactory() = std::move(factory); }

engine::Scene* createStartScreenScene(int from) {
    // An empty std::function throws when called, so it is tested first.
    if (installedFactory()) {
        if (engine::Scene* scene = installedFactory()(from)) return scene;
    }
    engine::Scene* plain = engine::Scene::create();
    if (plain != nullptr) plain->setName("startScreen");
    return plain;
}
