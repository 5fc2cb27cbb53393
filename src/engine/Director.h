// SPDX-License-Identifier: MIT
// The director: the screen's design resolution, the running scene and scene changes, and the frame
// loop that drives the scheduler, the actions and drawing.
#pragma once

#include "engine/Action.h"
#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"

namespace engine {

class Scene;

// The engine is used from the UI thread only (the thread that steps the frames); the settings store
// is the one part other threads may use.
class Director {
  public:
    static Director* getInstance();
    // The director if one exists, else null (used while tearing down).
    static Director* peekInstance();
    // Ends the running scene, drops pending objects and cached textures, and destroys the director.
    static void destroyInstance();

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actionManager_; }
    EventDispatcher* getEventDispatcher() { return &eventDispatcher_; }

    // ---- screen. The design width is fixed; the design height follows the frame's aspect ratio,
    // kept within the design height range (the frame shows bars beyond it).
    //
    // Each scene has its own design size: the one current when it was made (Scene::init takes it
    // with adoptFrameShape). When the frame changes shape, the running scene keeps its design size
    // and is scaled to fit, centred, with bars on two sides (drawing and touches go through the same
    // viewport); the next scene made takes the new shape. So a layout made for one size is never
    // stretched, cut off or misplaced.
    void setDesignResolution(float width, float height);
    const Size& getDesignResolution() const { return designResolution_; }
    // The least and the most design height a new scene gets (576 to 960 at first).
    void setDesignHeightRange(float minHeight, float maxHeight);
    // The window (or headless frame) in pixels. Asks for a redraw.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    // The screen in design units: the design size of the scene on screen (or, while a new scene is
    // being made, of that scene); with no scene, the size a new scene would get.
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    // The design size a scene made now gets: (design width, design width x frame height / frame
    // width), the height kept within the range.
    Size getDesignSizeForFrame() const;
    // A scene's own design size (its content size, fixed when it was made).
    Size getSceneDesignSize(const Scene* scene) const;
    // Called by Scene::init: from now on getWinSize() answers the frame's present shape, which the new
    // scene takes as its size. Returns that size.
    Size adoptFrameShape();
    // Where the scene on screen lies in the frame.
    Viewport getViewport() const;
    // Frame pixels per design unit of the scene on screen.
    float getFrameScale() const;
    // A point of the frame (pixels from its top-left corner) in design units from the bottom-left of
    // the scene on screen; a point on a bar lies outside the scene's design size.
    Vec2 frameToDesign(const Vec2& framePoint) const;

    // ---- scenes. The director keeps a reference to the running scene.
    void runWithScene(Scene* scene);
    // The change takes effect at the start of the next frame; a fade transition passed here runs
    // first and then gives way to its scene.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    bool isSceneChangePending() const { return next_ != nullptr; }

    // ---- the loop
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // A stopped loop runs no frames (the app in the background). Starting it again redraws.
    void stopAnimation() { animating_ = false; }
    void startAnimation() {
        if (!animating_) needsRedraw_ = true;
        animating_ = true;
    }
    bool isAnimating() const { return animating_; }
    // A paused loop still draws, but its clock stands still.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void requestExit() { exitRequested_ = true; }
    bool isExitRequested() const { return exitRequested_; }

    // One frame of `dt` seconds: a pending scene change, the scheduler, the actions, drawing (with a
    // renderer) and the autorelease pool. Does nothing while the loop is stopped.
    void stepFrame(float dt);

    // ---- resting. A card game waits most of the time; a window should then neither draw nor wake.
    // With drawing only when changed (the window backend turns it on), a frame is drawn only if, since
    // the last frame, a scene changed, a node changed (Node::noteVisualChange), an action ran, a
    // schedule ran (an idle-safe one only when it reported work), input arrived, the frame changed
    // size or a redraw was asked for; other frames are counted as skipped. Off by default: every frame
    // is drawn, as headless tests expect.
    void setDrawOnlyWhenChanged(bool on) { drawOnlyWhenChanged_ = on; }
    bool isDrawOnlyWhenChanged() const { return drawOnlyWhenChanged_; }
    // The next frame is drawn whatever else happens (input, a window exposed, a change the director
    // cannot see).
    void setNeedsRedraw() { needsRedraw_ = true; }
    bool getNeedsRedraw() const { return needsRedraw_; }
    // How long the loop may wait (for input) before it must run a frame, in seconds of the clock: 0
    // while there is something to draw or run every frame (a scene change or a change pending, an
    // action, an update, an every-frame schedule or poll), the time to the next timed schedule
    // otherwise, infinity when nothing is scheduled at all or the loop is stopped or paused.
    double getIdleTimeout() const;
    unsigned long long getDrawnFrameCount() const { return drawnFrames_; }
    unsigned long long getSkippedFrameCount() const { return skippedFrames_; }

    // Draws the running scene without advancing the clock.
    void drawScene();
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setClearColor(const Color4B& color) { clearColor_ = color; }
    double getTotalTime() const { return totalTime_; }
    unsigned long long getFrameCount() const { return frames_; }

  private:
    Director();
    ~Director();
    void applySceneChange();
    // The scene drawn now: a fade's old scene in its first half, its new one after.
    Scene* shownScene() const;
    Size shownDesignSize() const;

    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher eventDispatcher_;
    Size designResolution_{1280, 720};
    Size frameSize_{1280, 720};
    Size winSize_{1280, 720};
    float minDesignHeight_ = 576;
    float maxDesignHeight_ = 960;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    Renderer* renderer_ = nullptr;
    Color4B clearColor_{0, 0, 0, 255};
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool paused_ = false;
    bool exitRequested_ = false;
    double totalTime_ = 0;
    unsigned long long frames_ = 0;
    bool drawOnlyWhenChanged_ = false;
    bool needsRedraw_ = true;
    unsigned long long drawnFrames_ = 0;
    unsigned long long skippedFrames_ = 0;
};

}  // namespace engine
