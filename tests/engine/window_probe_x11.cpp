// SPDX-License-Identifier: MIT
// Reads what the X server shows in a window, for the window probe. Kept apart: Xlib's macros (None,
// Bool, ...) clash with ordinary names elsewhere.
#include "window_probe_x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace probe {

bool readWindowPixel(uint64_t window, int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XImage* image = XGetImage(display, static_cast<Window>(window), x, y, 1, 1, AllPlanes, ZPixmap);
    bool ok = image != nullptr;
    if (ok) {
        unsigned long pixel = XGetPixel(image, 0, 0);
        // A 24-bit TrueColor screen, as the test's Xvfb has.
        r = static_cast<uint8_t>((pixel >> 16) & 0xFF);
        g = static_cast<uint8_t>((pixel >> 8) & 0xFF);
        b = static_cast<uint8_t>(pixel & 0xFF);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return ok;
}

}  // namespace probe
