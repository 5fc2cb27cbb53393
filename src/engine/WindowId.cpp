// SPDX-License-Identifier: MIT
// Kept apart: the window-system header brings X11's macros (None, Bool, ...), which clash with
// ordinary names elsewhere.
#include "engine/Window.h"

// After the engine's own headers.
#include <SDL.h>
#include <SDL_syswm.h>

namespace engine {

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

}  // namespace engine
