// SPDX-License-Identifier: MIT
// The headless backend: no window and no sound. The caller steps the frames with the time steps it
// chooses, injects touches and keys in design coordinates (or at frame pixels, as a window would)
// through the same dispatch as real input, changes the frame's size as a window being resized would,
// and renders any frame with the software renderer, to read pixels or write a PNG.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Renderer.h"

namespace engine {

struct HeadlessConfig {
    // The pretend screen in pixels; the design height follows its aspect ratio.
    int frameWidth = 1280;
    int frameHeight = 720;
    float designWidth = 1280;
    float designHeight = 720;
    // Folders searched for assets, in order.
    std::vector<std::string> assetPaths;
    // Draw every frame (as the window does), not only when a frame is asked for.
    bool renderEveryFrame = false;
    // With renderEveryFrame: draw only the frames in which something changed, as the window does
    // (see Director::setDrawOnlyWhenChanged).
    bool drawOnlyWhenChanged = false;
};

class HeadlessApp {
  public:
    explicit HeadlessApp(const HeadlessConfig& config = {});
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;
    // Ends the running scene and destroys the director.
    ~HeadlessApp();

    Director* getDirector() const { return Director::getInstance(); }
    EventDispatcher* getEventDispatcher() const { return getDirector()->getEventDispatcher(); }
    SilentAudio& getAudio() const;

    // One frame of `dt` seconds.
    void step(float dt = 1.0f / 60);
    // Frames of `frame` seconds until `seconds` have passed (the last one shorter if need be).
    void advance(float seconds, float frame = 1.0f / 60);

    void touchBegan(const Vec2& point, int id = 0);
    void touchMoved(const Vec2& point, int id = 0);
    void touchEnded(const Vec2& point, int id = 0);
    void touchCancelled(int id = 0);
    // Began and ended at one point.
    void tap(const Vec2& point, int id = 0);
    // Began at `from`, `steps` moves on the way, ended at `to`.
    void drag(const Vec2& from, const Vec2& to, int steps = 4, int id = 0);
    void keyPressed(KeyCode code);
    void keyReleased(KeyCode code);
    void keyTap(KeyCode code);

    // The frame takes a new size in pixels, as a window does when resized: the scene on screen keeps
    // its design size and is fitted with bars; the next scene made takes the new shape.
    void resizeFrame(int width, int height);
    // A touch began and ended at a pixel of the frame (from its top-left corner), mapped to design
    // space as the window maps the mouse.
    void tapAtFramePixel(const Vec2& framePoint, int id = 0);

    // Draws the running scene as it is now (the clock does not move).
    void render();
    SoftwareRenderer& getRenderer() { return renderer_; }
    // The colour at a point of the last frame drawn.
    Color4B pixelAt(const Vec2& designPoint) const { return renderer_.getPixel(designPoint); }
    // The colour of a pixel of the last frame drawn, from its top-left corner (bars included).
    Color4B framePixelAt(int x, int y) const { return renderer_.getFramePixel(x, y); }
    // Draws the frame and writes it as a PNG.
    bool savePng(const std::string& path);

  private:
    SoftwareRenderer renderer_;
    bool renderEveryFrame_ = false;
};

}  // namespace engine
