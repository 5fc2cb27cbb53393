#include "engine/Director.h"

#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture.h"

namespace engine {

namespace {

Director* instance = nullptr;

}  // namespace

Director::Director() = default;

Director::~Director() = default;

Director* Director::getInstance() {
    if (instance == nullptr) instance = new Director();
    return instance;
}

Director* Director::peekInstance() { return instance; }

void Director::destroyInstance() {
    if (instance == nullptr) return;
    Director* d = instance;
    if (d->next_ != nullptr) {
        Scene* next = d->next_;
        d->next_ = nullptr;
        next->release();
    }
    if (d->running_ != nullptr) {
        Scene* running = d->running_;
        d->running_ = nullptr;
        if (auto* fade = dynamic_cast<FadeTransition*>(running)) {
            fade->finish();
            if (fade->getInScene()->isRunning()) {
                fade->getInScene()->onExit();
                fade->getInScene()->cleanup();
            }
        } else if (running->isRunning()) {
            running->onExit();
            running->cleanup();
        }
        running->release();
    }
    AutoreleasePool::drain();
    d->scheduler_.unscheduleAll();
    d->actionManager_.removeAllActions();
    d->eventDispatcher_.removeAllListeners();
    TextureCache::getInstance().removeAll();
    AutoreleasePool::drain();
    instance = nullptr;
    delete d;
}

// ---- screen

void Director::setDesignResolution(float width, float height) {
    if (width > 0 && height > 0) designResolution_ = Size(width, height);
}

void Director::setFrameSize(float width, float height) {
    if (width > 0 && height > 0) frameSize_ = Size(width, height);
}

Size Director::getWinSize() const {
    return {designResolution_.width, designResolution_.width * frameSize_.height / frameSize_.width};
}

float Director::getFrameScale() const { return frameSize_.width / designResolution_.width; }

Vec2 Director::frameToDesign(const Vec2& framePoint) const {
    float s = getFrameScale();
    return {framePoint.x / s, getWinSize().height - framePoint.y / s};
}

// ---- scenes

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) return;
    if (running_ != nullptr || next_ != nullptr) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    next_ = scene;
    applySceneChange();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) return;
    scene->retain();
    if (next_ != nullptr) next_->release();
    next_ = scene;
}

void Director::applySceneChange() {
    Scene* incoming = next_;  // carries the reference taken by replaceScene
    next_ = nullptr;
    Scene* outgoing = running_;
    running_ = nullptr;

    // A fade that ends, or is cut short, leaves its new scene as the one on screen.
    if (auto* fade = dynamic_cast<FadeTransition*>(outgoing)) {
        Scene* arrived = fade->getInScene();
        arrived->retain();
        fade->finish();
        fade->release();
        outgoing = arrived;
    }
    if (auto* fade = dynamic_cast<FadeTransition*>(incoming)) {
        fade->begin(outgoing);
    } else {
        if (outgoing != nullptr && outgoing != incoming && outgoing->isRunning()) {
            outgoing->onExit();
            outgoing->cleanup();
        }
        if (incoming != nullptr && !incoming->isRunning()) incoming->onEnter();
    }
    if (outgoing != nullptr) outgoing->release();
    running_ = incoming;
}

// ---- the loop

void Director::stepFrame(float dt) {
    if (!animating_) return;
    if (dt < 0) dt = 0;
    if (next_ != nullptr) applySceneChange();
    if (!paused_) {
        totalTime_ += dt;
        scheduler_.update(dt);
        actionManager_.update(dt);
    }
    if (renderer_ != nullptr) drawScene();
    AutoreleasePool::drain();
    ++frames_;
}

void Director::drawScene() {
    if (renderer_ == nullptr) return;
    renderer_->beginFrame(getWinSize(), clearColor_);
    if (running_ != nullptr) running_->visit(*renderer_, Transform{}, 255);
    renderer_->endFrame();
}

}  // namespace engine
