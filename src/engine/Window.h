// SPDX-License-Identifier: MIT
// The SDL2 backend: a resizable window showing the design resolution (width fixed), the mouse (and a
// touch screen, which SDL reports as the mouse) as one touch, keys as engine key codes, accelerated
// drawing with the software renderer as the fallback, and sound through SDL_mixer.
//
// The window changes shape freely: the scene on screen keeps its design size and is fitted with bars
// (the mouse goes through the same mapping), the next scene takes the new shape (see Director).
// F11 toggles fullscreen (the key is then not passed on to the scene). Minimising stops the frame
// loop and restoring starts it.
//
// Resting: frames are drawn only when something changed (Director::setDrawOnlyWhenChanged), and
// between frames the loop sleeps in the window system's event wait, at most until the next schedule
// is due (Director::getIdleTimeout). A still scene thus costs next to nothing; a scene with an
// every-frame update or schedule still gets every frame, and one whose per-frame work is an
// idle-safe poll (Node::schedulePoll, Node::scheduleIdleSafeUpdate) gets its polls at the frame
// rate but draws only when a poll did something.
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
    // The smallest window the user can make.
    int minWidth = 480;
    int minHeight = 270;
    // Start in fullscreen (the desktop's resolution); `width` x `height` is then the windowed size.
    bool fullscreen = false;
    // F11 toggles fullscreen.
    bool fullscreenKey = true;
    // Skip the accelerated renderer.
    bool software = false;
    // Open the window with the window system's off-screen driver: nothing is shown and no display is
    // needed. (Without it and without a display the off-screen driver is chosen as well.)
    bool offscreen = false;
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
    // Handles pending input and runs one frame when one is due; otherwise waits for input until then
    // (a quarter of a second at most, so an exit asked for from outside is seen soon). False once the
    // app should end.
    bool runOnce();
    void close();

    bool isAccelerated() const { return accelerated_; }

    // ---- the window, for the settings. The size is the windowed one (kept while in fullscreen), in
    // window pixels.
    void setTitle(const std::string& title);
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    void setWindowSize(int width, int height);
    int getWindowWidth() const { return windowedWidth_; }
    int getWindowHeight() const { return windowedHeight_; }
    // Called after the window changed size or went in or out of fullscreen (to store them).
    std::function<void()> onWindowChanged;
    // The X11 window id, for test tools that click into the window; 0 elsewhere.
    uint64_t getNativeWindowId() const;
    SDL_Window* getWindow() const { return window_; }

    // Called when the window's close button is pressed: true keeps the window open (the app asks the
    // player first and ends later, through Director::requestExit, if they confirm). Unset, or false,
    // ends the app as SIGTERM does.
    std::function<bool()> onCloseRequest;

    // Called when the app goes to the background and comes back (also when the window is minimised
    // and restored). By default they stop and restart the frame loop.
    std::function<void()> onEnterBackground;
    std::function<void()> onEnterForeground;

    // Called when the connection to the X server is lost (the server went away), on the thread that
    // saw it, just before the process ends with exit code 0: the last moment to stop threads and save.
    // The window system cannot be used any more, and the loop does not return. A window destroyed from
    // outside (the display still there) is a close instead: the loop ends without asking.
    std::function<void()> onDisplayLost;

    // Ends the loop as SIGTERM does (without asking). Safe to call in a signal handler: the loop sees
    // it within its longest wait.
    static void requestEndFromSignal();

    // The engine key for an SDL key (Unknown for keys the engine does not name).
    static KeyCode mapKey(int sdlKey);
    // The same for a key event with its modifiers: Ctrl+Z is KeyCode::Undo.
    static KeyCode mapKeyEvent(int sdlKey, int sdlModifiers);

  private:
    void handle(const SDL_Event& event);
    // The X server's errors and a lost connection (WindowId.cpp, where the X headers are kept): the
    // handlers are set before the window system starts, and look at the window from its opening to
    // its close.
    static void prepareDisplayWatch(bool offscreen);
    void watchDisplay();
    void unwatchDisplay();
    // Whether the window was destroyed from outside: a window-system event saying so, or an error of
    // a request on it.
    bool destroyedBy(const SDL_Event& event) const;
    static bool windowGone();
    // With no window manager nobody answers the request for full screen (or back): the window keeps
    // its place and size while the window system takes the new size as given. The window is then put
    // where and at the size the window system believes (WindowId.cpp), so that the picture, drawn for
    // that size, fits it. Nothing happens when a window manager did its work.
    void matchNativeWindow();
    void updateFrameSize();
    // Waits up to `seconds` for input and answers whether some came: into `event` when given, else
    // handled at once.
    bool waitForEvent(double seconds, SDL_Event* event);
    // Runs one frame of `dt` seconds at `now` and shows it if it was drawn.
    void frame(uint64_t now, double dt);
    void present();
    bool ending() const;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool accelerated_ = false;
    bool quit_ = false;
    bool touching_ = false;
    bool fullscreenKey_ = true;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    // Where the window was before full screen, to go back there.
    int windowedX_ = 0;
    int windowedY_ = 0;
    bool windowedPlaceKnown_ = false;
    uint64_t lastTicks_ = 0;
    uint64_t nextFrame_ = 0;
};

}  // namespace engine
