// SPDX-License-Identifier: MIT
#include "ui/table/ClickLayer.h"

#include "engine/Director.h"
#include "ui/table/ClickDelegate.h"

// Relays touches and two keys from the engine's dispatcher to a delegate, without acting on them
// itself. init() registers one key and one touch listener, whose lambdas call this layer's
// handlers, and each handler passes the event on if a delegate is set. Events that arrive before
// setDelegate() are dropped.
ClickLayer* ClickLayer::create() { return engine::createAutoreleased<ClickLayer>(); }

bool ClickLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    engine::KeyListener* keys = engine::KeyListener::create();
    // The lambdas capture a bare this, so neither listener may fire once the layer is gone.
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) { onKeyReleased(code, event); };
    dispatcher->addKeyListener(keys, this);

    engine::TouchListener* touches = engine::TouchListener::create();
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnd(t, e); };
    touches->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    dispatcher->addTouchListener(touches, this);
    return true;
}

bool ClickLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (delegate_ != nullptr) delegate_->onTouchBeganC(touch, event);
    // True even with no delegate: one set while a finger is down gets that touch's later events
    // without its start.
    return true;
}

void ClickLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (delegate_ != nullptr) delegate_->onTouchMove(touch, event);
}

void ClickLayer::onTouchEnd(engine::Touch* touch, engine::Event* event) {
    if (delegate_ != nullptr) delegate_->onTouchEnd(touch, event);
}

void ClickLayer::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    if (delegate_ != nullptr) delegate_->onTouchCancel(touch, event);
}

void ClickLayer::onKeyReleased(engine::KeyCode keyCode, engine::Event*) {
    // The delegate's onKeyReleased() carries no key code, so other keys must be stopped here; the
    // table would take them as a wish to leave.
    if (keyCode != engine::KeyCode::Escape && keyCode != engine::KeyCode::Backspace) return;
    if (delegate_ != nullptr) delegate_->onKeyReleased();
}
