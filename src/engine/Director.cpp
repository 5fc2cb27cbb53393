// SPDX-License-Identifier: MIT
#include "engine/Director.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// Steps the game frame by frame and carries it from one scene to the next. A scene handed over
// waits in next_ until stepFrame calls applySceneChange, which settles the old scene, enters the
// new one and moves the reference into running_; with no scene running or pending, runWithScene
// does this at once. Unless paused, the frame then advances the clock, schedules and actions; it
// draws if needed and drains the autorelease pool last. Layout and drawing share winSize_, so it
// is set again whenever the scene on screen may have changed.
Director* instance = nullptr;

}  // namespace

Director::Director() = default;

Director::~Director() = default;

Director* Director::getInstance() {
    if (instance == nullptr) instance = new Director();
    return instance;
}

Director* Director::peekInstance() { return instance; }

// Scenes go first, while instance is still set, so their exit code can still reach this director
// through peekInstance().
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
        // An unfinished fade is finished first; if its new scene is then running, that scene gets
        // the exit and cleanup that a plain running scene gets below.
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
    // Cleared before the delete, so peekInstance() answers null while the members are being
    // destroyed.
    instance = nullptr;
    delete d;
}

// ---- screen

void Director::setDesignResolution(float width, float height) {
    if (width > 0 && height > 0) designResolution_ = Size(width, height);
    if (running_ == nullptr && next_ == nullptr) winSize_ = getDesignSizeForFrame();
}

void Director::setDesignHeightRange(float minHeight, float maxHeight) {
    // std::clamp needs the low bound not to exceed the high one. A rejected pair leaves the old
    // range in force.
    if (minHeight > 0 && maxHeight >= minHeight) {
        minDesignHeight_ = minHeight;
        maxDesignHeight_ = maxHeight;
    }
    if (running_ == nullptr && next_ == nullptr) winSize_ = getDesignSizeForFrame();
}

void Director::setFrameSize(float width, float height) {
    if (!(width > 0 && height > 0)) return;  // a minimised window may report nothing
    frameSize_ = Size(width, height);
    // Even when the scene keeps its design size, its scale and bars follow the new frame.
    needsRedraw_ = true;
    // The scene on screen keeps its size; with none, the next one takes the new shape.
    if (running_ == nullptr && next_ == nullptr) winSize_ = getDesignSizeForFrame();
}

// Only the width of the design resolution counts here. With width 1280 and the range 576 to 960, a
// 1920x1200 frame gives 1280 x 800, while 2560x1080 works out at 540 and is raised to 576.
Size Director::getDesignSizeForFrame() const {
    float width = designResolution_.width;
    float height =
        std::clamp(width * frameSize_.height / frameSize_.width, minDesignHeight_, maxDesignHeight_);
    return {width, height};
}

Size Director::getSceneDesignSize(const Scene* scene) const {
    if (scene != nullptr) {
        const Size& size = scene->getContentSize();
        if (size.width > 0 && size.height > 0) return size;
    }
    return winSize_;
}

Size Director::adoptFrameShape() {
    winSize_ = getDesignSizeForFrame();
    return winSize_;
}

// With a duration of 0.5, the old scene counts as shown while elapsed is below 0.25, then the new
// one. A fade with no old scene shows the new one throughout.
Scene* Director::shownScene() const {
    auto* fade = dynamic_cast<FadeTransition*>(running_);
    if (fade == nullptr) return running_;
    bool firstHalf = fade->elapsed_ < fade->duration_ / 2;
    return firstHalf && fade->out_ != nullptr ? fade->out_ : fade->in_;
}

Size Director::shownDesignSize() const {
    Scene* shown = shownScene();
    return shown != nullptr ? getSceneDesignSize(shown) : getDesignSizeForFrame();
}

Viewport Director::getViewport() const {
    return Viewport::fit(shownDesignSize(), static_cast<int>(std::lround(frameSize_.width)),
                         static_cast<int>(std::lround(frameSize_.height)));
}

float Director::getFrameScale() const { return getViewport().scale; }

Vec2 Director::frameToDesign(const Vec2& framePoint) const { return getViewport().frameToDesign(framePoint); }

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
    // Retained before the older pending scene is released, so passing the same pending scene twice
    // cannot destroy it.
    scene->retain();
    if (next_ != nullptr) next_->release();
    next_ = scene;
}

void Director::applySceneChange() {
    Scene* incoming = next_;  // carries the reference taken by replaceScene
    // Emptied before any scene callback runs: a replaceScene made in onEnter or onExit stays
    // queued for a later frame.
    next_ = nullptr;
    Scene* outgoing = running_;
    running_ = nullptr;

    // A fade that ends, or is cut short, leaves its new scene as the one on screen.
    if (auto* fade = dynamic_cast<FadeTransition*>(outgoing)) {
        Scene* arrived = fade->getInScene();
        // The fade may hold the last reference to its new scene, so one is taken before the fade
        // is released.
        arrived->retain();
        fade->finish();
        fade->release();
        outgoing = arrived;
    }
    // The arriving scene enters with its own size as the screen, however long ago it was made.
    if (incoming != nullptr) {
        auto* fade = dynamic_cast<FadeTransition*>(incoming);
        winSize_ = getSceneDesignSize(fade != nullptr ? fade->getInScene() : incoming);
    }
    if (auto* fade = dynamic_cast<FadeTransition*>(incoming)) {
        fade->begin(outgoing);
    } else {
        // A scene replaced by itself, or arriving from its own fade, is neither exited nor entered
        // again.
        if (outgoing != nullptr && outgoing != incoming && outgoing->isRunning()) {
            outgoing->onExit();
            outgoing->cleanup();
        }
        if (incoming != nullptr && !incoming->isRunning()) incoming->onEnter();
    }
    if (outgoing != nullptr) outgoing->release();
    running_ = incoming;
    // Set again because a fade that has just begun still shows the old scene, whose size may
    // differ from that of the new one.
    winSize_ = shownDesignSize();
    needsRedraw_ = true;
}

// ---- the loop

void Director::stepFrame(float dt) {
    if (!animating_) return;
    if (dt < 0) dt = 0;
    if (next_ != nullptr) applySceneChange();
    // A scene made and then dropped must not leave its shape to the one on screen.
    winSize_ = running_ != nullptr ? shownDesignSize() : getDesignSizeForFrame();
    bool changed = false;
    if (!paused_) {
        totalTime_ += dt;
        changed = scheduler_.update(dt);
        // Asked before the update, so an action that ends in this frame still gets its last step
        // drawn.
        if (actionManager_.hasActiveActions()) changed = true;
        actionManager_.update(dt);
    }
    if (Node::takeVisualChange()) changed = true;
    if (needsRedraw_) changed = true;
    // Cleared before drawing, so a redraw asked for while drawing holds for the next frame.
    needsRedraw_ = false;
    if (renderer_ != nullptr) {
        if (changed || !drawOnlyWhenChanged_) {
            drawScene();
            ++drawnFrames_;
        } else {
            ++skippedFrames_;
        }
    }
    // What drawing itself touched is on screen already.
    Node::takeVisualChange();
    AutoreleasePool::drain();
    ++frames_;
}

double Director::getIdleTimeout() const {
    constexpr double kForever = std::numeric_limits<double>::infinity();
    if (!animating_) return kForever;
    if (next_ != nullptr || needsRedraw_ || Node::hasVisualChange()) return 0;
    // Tested after the redraw checks, because a paused loop must still show changes; its schedules
    // and actions cannot fall due.
    if (paused_) return kForever;
    if (actionManager_.hasActiveActions()) return 0;
    return scheduler_.getTimeUntilDue();
}

void Director::drawScene() {
    if (renderer_ == nullptr) return;
    Viewport viewport = getViewport();
    // While drawing, the screen is the shown scene's (a fade covers exactly that).
    Size win = winSize_;
    winSize_ = viewport.design;
    renderer_->beginFrame(viewport, clearColor_);
    if (running_ != nullptr) running_->visit(*renderer_, Transform{}, 255);
    renderer_->endFrame();
    winSize_ = win;
}

}  // namespace engine
