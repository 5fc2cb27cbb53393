// SPDX-License-Identifier: MIT
#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

// Sets up the nodes that make up a screen and plays the fade between two scenes. Scenes and layers
// take their size from the director, and a colour layer keeps its fill in the node's own colour
// and opacity. The fade is a scene itself: begin() enters it together with the incoming scene and
// turns input off, update() counts the time and hands the incoming scene to the director, and
// finish() stops and releases the outgoing one and turns input on again. Both scenes are retained
// while the fade holds them.
Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    setAnchorPoint(Vec2(0, 0));
    // A new scene takes the frame's present shape and keeps it for its life.
    setContentSize(Director::getInstance()->adoptFrameShape());
    return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// ---- ColorLayer

ColorLayer* ColorLayer::create(const Color4B& color) { return createAutoreleased<ColorLayer>(color); }

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    return createAutoreleased<ColorLayer>(color, width, height);
}

bool ColorLayer::init() { return init(Color4B{0, 0, 0, 0}); }

bool ColorLayer::init(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return init(color, win.width, win.height);
}

bool ColorLayer::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Has to follow Layer::init(), which sets the size of the window.
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Transform& world, uint8_t opacity) {
    const Size& size = getContentSize();
    const Color3B& c = getColor();
    // The alpha is the opacity passed in, not the layer's own value read again.
    renderer.fillRect(world.apply(Rect(0, 0, size.width, size.height)), Color4B{c.r, c.g, c.b, opacity});
}

// ---- FadeTransition

FadeTransition* FadeTransition::create(float duration, Scene* scene, const Color3B& color) {
    return createAutoreleased<FadeTransition>(duration, scene, color);
}

bool FadeTransition::init(float duration, Scene* scene, const Color3B& color) {
    // A null scene makes init() fail, so begin() can use `in_` without a check.
    if (scene == nullptr || !Scene::init()) return false;
    in_ = scene;
    in_->retain();
    duration_ = duration > 0 ? duration : 0;
    color_ = color;
    scheduleUpdate();
    return true;
}

FadeTransition::~FadeTransition() {
    if (out_ != nullptr) out_->release();
    if (in_ != nullptr) in_->release();
}

void FadeTransition::begin(Scene* outgoing) {
    // A scene that fades into itself is not kept as the outgoing one; finish() would otherwise
    // stop the scene that is to go on.
    if (outgoing != nullptr && outgoing != in_) {
        out_ = outgoing;
        out_->retain();
    }
    onEnter();
    if (!in_->isRunning()) in_->onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
}

void FadeTransition::finish() {
    // The running check avoids a second onExit() on a scene that has already left.
    if (out_ != nullptr && out_->isRunning()) {
        out_->onExit();
        out_->cleanup();
    }
    if (out_ != nullptr) {
        out_->release();
        out_ = nullptr;
    }
    onExit();
    cleanup();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void FadeTransition::update(float dt) {
    elapsed_ += dt;
    if (!done_ && elapsed_ >= duration_) {
        // Set before the call, so the scene is handed over once even if further updates arrive.
        done_ = true;
        Director::getInstance()->replaceScene(in_);
    }
}

void FadeTransition::visit(Renderer& renderer, const Transform& parentTransform, uint8_t parentOpacity) {
    float half = duration_ / 2;
    bool firstHalf = elapsed_ < half;
    Scene* shown = firstHalf ? out_ : in_;
    if (shown != nullptr) shown->visit(renderer, parentTransform, parentOpacity);
    // The cover rises from 0 to 1 in the first half and falls back in the second. For a duration
    // of 2, both 0.5 and 1.5 seconds give 0.5, an alpha of 128. A duration of 0 would divide by
    // zero and gets no cover.
    float cover = half <= 0 ? 0 : firstHalf ? elapsed_ / half : 1 - (elapsed_ - half) / half;
    // The last frame may overshoot the duration and make the cover negative; the clamp keeps the
    // cast in range.
    auto alpha = static_cast<uint8_t>(std::clamp(cover, 0.0f, 1.0f) * 255 + 0.5f);
    Size win = Director::getInstance()->getWinSize();
    renderer.fillRect(parentTransform.apply(Rect(0, 0, win.width, win.height)),
                      Color4B{color_.r, color_.g, color_.b, alpha});
}

}  // namespace engine
