// SPDX-License-Identifier: MIT
// Kept apart: the window-system header brings X11's macros (None, Bool, ...), which clash with
// ordinary names elsewhere. Here too: the X server's errors, and the connection to it lost.
#include "engine/Window.h"

// After the engine's own headers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// What the X library's handlers know; they are the process's, so these are too.
std::atomic<unsigned long> gWatched{0};
std::atomic<bool> gGone{false};
std::function<void()>* gOnDisplayLost = nullptr;
XErrorHandler gPreviousError = nullptr;

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using Sync = int (*)(Display*, int);
// The window's connection, to take in the errors of its last requests before the window system
// hands the errors back to the X library's own handler (which ends the process) and closes it.
Display* gDisplay = nullptr;
Sync gSync = nullptr;

// A request on the window after it was destroyed from outside fails with BadWindow or BadDrawable:
// the window is gone, which ends the loop as a close does. Once it is gone, the errors of the
// requests still made on it (drawing, the window's own close) are expected and dropped. Any other
// error goes where it went before (the window system's handler, which ends the process).
int onError(Display* display, XErrorEvent* error) {
    const unsigned long watched = gWatched.load();
    if (watched != 0 && (error->error_code == BadWindow || error->error_code == BadDrawable) &&
        error->resourceid == watched) {
        gGone.store(true);
        return 0;
    }
    if (gGone.load()) return 0;
    return gPreviousError != nullptr ? gPreviousError(display, error) : 0;
}

// The X library calls this when the connection broke (the server went away) and ends the process if
// it returns, so it does not: the game's own last steps run, then the process ends with 0.
int onIOError(Display*) {
    std::fputs("engine: the connection to the display was lost; the game ends\n", stderr);
    if (gOnDisplayLost != nullptr && *gOnDisplayLost) (*gOnDisplayLost)();
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace
#endif

uint64_t WindowApp::getNativeWindowId() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window_ != nullptr && SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
        return static_cast<uint64_t>(info.info.x11.window);
    }
#endif
    return 0;
}

void WindowApp::prepareDisplayWatch(bool offscreen) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* display = SDL_getenv("DISPLAY");
    if (offscreen || display == nullptr || display[0] == '\0' || gSync != nullptr) return;
    // The X library the window system will use (it loads it at run time, and finds this one): the
    // handlers are set before the window system starts, so that it takes them for the library's own
    // and hands its errors to them, also when it puts them back as it closes. It stays loaded.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY);
    if (xlib == nullptr) return;
    auto setError = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    auto setIOError = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    auto sync = reinterpret_cast<Sync>(dlsym(xlib, "XSync"));
    if (setError == nullptr || setIOError == nullptr || sync == nullptr) return;
    gSync = sync;
    gPreviousError = setError(onError);
    setIOError(onIOError);
#else
    (void)offscreen;
#endif
}

void WindowApp::watchDisplay() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (gSync == nullptr || window_ == nullptr || !SDL_GetWindowWMInfo(window_, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    gDisplay = info.info.x11.display;
    gGone.store(false);
    gWatched.store(static_cast<unsigned long>(info.info.x11.window));
    gOnDisplayLost = &onDisplayLost;
    // The window system's own events, to see the window destroyed.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

void WindowApp::unwatchDisplay() {
#if defined(SDL_VIDEO_DRIVER_X11)
    // The errors of the window's own close arrive now. (The handlers stay, and still drop the errors
    // of a window destroyed from outside that come as the window system closes.)
    if (gDisplay != nullptr) gSync(gDisplay, 0);
    gDisplay = nullptr;
    gWatched.store(0);
    gOnDisplayLost = nullptr;
#endif
}

bool WindowApp::destroyedBy(const SDL_Event& event) const {
#if defined(SDL_VIDEO_DRIVER_X11)
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (event.type != SDL_SYSWMEVENT || message == nullptr || message->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const XEvent& x = message->msg.x11.event;
    const unsigned long watched = gWatched.load();
    if (watched != 0 && x.type == DestroyNotify && x.xdestroywindow.window == watched) {
        gGone.store(true);
        return true;
    }
#else
    (void)event;
#endif
    return false;
}

void WindowApp::matchNativeWindow() {
#if defined(SDL_VIDEO_DRIVER_X11)
    using GetAttributes = int (*)(Display*, Window, XWindowAttributes*);
    using MoveResize = int (*)(Display*, Window, int, int, unsigned, unsigned);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window_ == nullptr || !SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // The window system has the X library loaded already.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    auto getAttributes = reinterpret_cast<GetAttributes>(dlsym(xlib, "XGetWindowAttributes"));
    auto moveResize = reinterpret_cast<MoveResize>(dlsym(xlib, "XMoveResizeWindow"));
    auto sync = reinterpret_cast<Sync>(dlsym(xlib, "XSync"));
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.window;
    XWindowAttributes real{};
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (getAttributes != nullptr && moveResize != nullptr && sync != nullptr &&
        getAttributes(display, window, &real) != 0 && w > 0 && h > 0 &&
        (real.width != w || real.height != h)) {
        int x = 0;
        int y = 0;
        if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
            SDL_Rect screen{};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
                x = screen.x;
                y = screen.y;
            }
        } else {
            // Back in a window: centred on the screen, as it opened.
            SDL_Rect screen{};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
                x = screen.x + (screen.w - w) / 2;
                y = screen.y + (screen.h - h) / 2;
            }
        }
        moveResize(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
        sync(display, 0);
    }
    dlclose(xlib);
#endif
}

bool WindowApp::windowGone() {
#if defined(SDL_VIDEO_DRIVER_X11)
    return gGone.load();
#else
    return false;
#endif
}

}  // namespace engine
