// The SDL2 backend: a resizable window showing the design resolution (width fixed), the mouse (and a
// touch screen, which SDL reports as the mouse) as one touch, keys as engine key codes, accelerated
// drawing with the software renderer as the fallback, and sound through SDL_mixer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Renderer;

struct WindowConfig {
    std::string title = "升级";
    int width = 1280;
    int height = 720;
    float designWidth = 1280;
    float designHeight = 720;
    bool resizable = true;
    // Skip the accelerated renderer.
    bool software = false;
    // Open SDL_mixer (falls back to silence when there is no audio device).
    bool audio = true;
    std::vector<std::string> assetPaths;
};

class WindowApp {
  public:
    WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;
    ~WindowApp();

    // False, with the reason on standard error, when no window can be opened.
    bool open(const WindowConfig& config);
    // Runs frames until the window is closed or the director is asked to exit.
    int run();
    // Handles pending input and runs one frame when it is due; false once the app should end.
    bool runOnce();
    void close();

    bool isAccelerated() const { return accelerated_; }
    // The X11 window id, for test tools that click into the window; 0 elsewhere.
    uint64_t getNativeWindowId() const;
    SDL_Window* getWindow() const { return window_; }

    // Called when the app goes to the background and comes back (also when the window is minimised
    // and restored). By default they stop and restart the frame loop.
    std::function<void()> onEnterBackground;
    std::function<void()> onEnterForeground;

    // The engine key for an SDL key (Unknown for keys the engine does not name).
    static KeyCode mapKey(int sdlKey);

  private:
    void handle(const SDL_Event& event);
    void updateFrameSize();
    void present();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool accelerated_ = false;
    bool quit_ = false;
    bool touching_ = false;
    uint64_t lastTicks_ = 0;
    uint64_t nextFrame_ = 0;
};

}  // namespace engine
