// The director: the screen's design resolution, the running scene and scene changes, and the frame
// loop that drives the scheduler, the actions and drawing.
#pragma once

#include "engine/Action.h"
#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/Scheduler.h"

namespace engine {

class Renderer;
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

    // ---- screen. The design width is fixed; the design height follows the frame's aspect ratio.
    void setDesignResolution(float width, float height);
    const Size& getDesignResolution() const { return designResolution_; }
    // The window (or headless frame) in pixels.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    // The screen in design units: (design width, design width x frame height / frame width).
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    // Frame pixels per design unit.
    float getFrameScale() const;
    // A point of the frame (pixels from its top-left corner) in design units from the bottom-left.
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
    // A stopped loop runs no frames (the app in the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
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

    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher eventDispatcher_;
    Size designResolution_{1280, 720};
    Size frameSize_{1280, 720};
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
};

}  // namespace engine
