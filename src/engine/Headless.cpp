// SPDX-License-Identifier: MIT
#include "engine/Headless.h"

#include <cmath>

#include "engine/FileUtils.h"

namespace engine {

// Runs the engine from direct calls, over a director and an audio backend that are global, so two
// apps alive at once would disturb each other. The constructor replaces both, and sets the design
// and frame sizes before it reads the frame scale for the renderer. After that time enters through
// step and input goes straight to the event dispatcher. Unless every frame is drawn, the director
// has no renderer and render lends it one for a single drawing.
HeadlessApp::HeadlessApp(const HeadlessConfig& config) : renderEveryFrame_(config.renderEveryFrame) {
    Director::destroyInstance();  // a fresh director for every run
    Director* director = Director::getInstance();
    director->setDesignResolution(config.designWidth, config.designHeight);
    director->setFrameSize(static_cast<float>(config.frameWidth), static_cast<float>(config.frameHeight));
    renderer_.setPixelScale(director->getFrameScale());
    director->setRenderer(renderEveryFrame_ ? &renderer_ : nullptr);
    director->setDrawOnlyWhenChanged(config.drawOnlyWhenChanged);
    // FileUtils outlives the app, so an empty list leaves the search paths of an earlier run in
    // place.
    if (!config.assetPaths.empty()) FileUtils::getInstance().setSearchPaths(config.assetPaths);
    Audio::setInstance(std::make_unique<SilentAudio>());
}

// The director goes first, so code that runs as the scene ends still finds the silent audio. Both
// go before the renderer_ member, which the director may point to.
HeadlessApp::~HeadlessApp() {
    Director::destroyInstance();
    Audio::setInstance(nullptr);
}

SilentAudio& HeadlessApp::getAudio() const {
    // Installed by the constructor; a test that installs another backend gets a fresh silent one.
    auto* silent = dynamic_cast<SilentAudio*>(&Audio::getInstance());
    if (silent == nullptr) {
        Audio::setInstance(std::make_unique<SilentAudio>());
        silent = dynamic_cast<SilentAudio*>(&Audio::getInstance());
    }
    return *silent;
}

void HeadlessApp::step(float dt) { getDirector()->stepFrame(dt); }

void HeadlessApp::advance(float seconds, float frame) {
    if (frame <= 0) frame = 1.0f / 60;
    // The small allowance, in frames, keeps a quotient that rounding left just under a whole
    // number from losing a frame. For 0.1 seconds in frames of 0.04 the quotient is 2.5: two whole
    // steps, then one of 0.02.
    auto whole = static_cast<long>(std::floor(seconds / frame + 1e-4));
    for (long i = 0; i < whole; ++i) step(frame);
    float rest = seconds - static_cast<float>(whole) * frame;
    // A remainder this small, or below zero, is only rounding error and gets no step of its own.
    if (rest > 1e-6f) step(rest);
}

void HeadlessApp::touchBegan(const Vec2& point, int id) { getEventDispatcher()->touchBegan(id, point); }

void HeadlessApp::touchMoved(const Vec2& point, int id) { getEventDispatcher()->touchMoved(id, point); }

void HeadlessApp::touchEnded(const Vec2& point, int id) { getEventDispatcher()->touchEnded(id, point); }

void HeadlessApp::touchCancelled(int id) { getEventDispatcher()->touchCancelled(id); }

// No frame is stepped between the two events, so both reach the scene at the same clock time.
void HeadlessApp::tap(const Vec2& point, int id) {
    touchBegan(point, id);
    touchEnded(point, id);
}

void HeadlessApp::drag(const Vec2& from, const Vec2& to, int steps, int id) {
    touchBegan(from, id);
    for (int i = 1; i <= steps; ++i) {
        // Dividing by steps + 1 keeps the last move short of the end: four steps from 0 to 100
        // give 20, 40, 60 and 80, and the touch ends at 100. With no steps there are no moves.
        float t = static_cast<float>(i) / static_cast<float>(steps + 1);
        touchMoved(from + (to - from) * t, id);
    }
    touchEnded(to, id);
}

void HeadlessApp::keyPressed(KeyCode code) { getEventDispatcher()->keyPressed(code); }

void HeadlessApp::keyReleased(KeyCode code) { getEventDispatcher()->keyReleased(code); }

void HeadlessApp::keyTap(KeyCode code) {
    keyPressed(code);
    keyReleased(code);
}

void HeadlessApp::resizeFrame(int width, int height) {
    getDirector()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

void HeadlessApp::tapAtFramePixel(const Vec2& framePoint, int id) {
    tap(getDirector()->frameToDesign(framePoint), id);
}

void HeadlessApp::render() {
    Director* director = getDirector();
    Renderer* previous = director->getRenderer();
    // The frame may have been resized since the last drawing, so the scale is read again.
    renderer_.setPixelScale(director->getFrameScale());
    director->setRenderer(&renderer_);
    director->drawScene();
    // Puts back what was there, null included, so asking for one picture does not turn on drawing
    // for later frames.
    director->setRenderer(previous);
}

bool HeadlessApp::savePng(const std::string& path) {
    render();
    return renderer_.savePng(path);
}

}  // namespace engine
