// SPDX-License-Identifier: MIT
#include "ui/dialogs/ModalLayer.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

bool ModalLayer::initModal() {
    if (!ColorLayer::init(engine::Color4B{0, 0, 0, kDimAlpha})) return false;
    setOpacity(255);
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    // Every touch stops here: the table's cards and buttons beneath never see it.
    engine::TouchListener* swallow = engine::TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    dispatcher->addTouchListener(swallow, this);

    // Keys are not swallowed by the engine, so the layer stops each one itself: a stray Enter must not
    // play cards under the question, nor Escape reach the table's back key as well as the dialog.
    engine::KeyListener* keys = engine::KeyListener::create();
    keys->onKeyPressed = [](engine::KeyCode, engine::Event* event) { event->stopPropagation(); };
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) {
        event->stopPropagation();
        if (!dismissed_) onKey(code);
    };
    dispatcher->addKeyListener(keys, this);
    return true;
}

void ModalLayer::draw(engine::Renderer& renderer, const engine::Transform& world, std::uint8_t opacity) {
    ColorLayer::draw(renderer, world, static_cast<std::uint8_t>(unsigned{opacity} * kDimAlpha / 255));
}

void ModalLayer::dismiss() {
    if (dismissed_) return;
    dismissed_ = true;
    removeFromParent(true);
}

engine::Label* ModalLayer::addText(engine::Node* parent, const std::string& text, float size,
                                   const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", size);
    if (label == nullptr) return nullptr;
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

engine::MenuItem* ModalLayer::wordButton(const char* normal, const char* pressed, const std::string& word,
                                         std::function<void()> action) {
    engine::MenuItem* item = engine::ImageMenuItem::create(
        normal, pressed, [action = std::move(action)](engine::MenuItem*) { action(); });
    if (item == nullptr) return nullptr;
    const engine::Size& size = item->getContentSize();
    addText(item, word, 28, {size.width / 2, size.height / 2});
    return item;
}

engine::Sprite* ModalLayer::addFittedPanel(const char* image, const char* name, float margin) {
    engine::Sprite* panel = engine::Sprite::create(image);
    if (panel == nullptr) return nullptr;
    panel->setName(name);
    const engine::Size& screen = getContentSize();
    const engine::Size& p = panel->getContentSize();
    const float scale =
        std::min({1.0f, (screen.width - 2 * margin) / p.width, (screen.height - 2 * margin) / p.height});
    panel->setScale(scale);
    panel->setPosition(screen.width / 2, screen.height / 2);
    addChild(panel);
    return panel;
}
