// SPDX-License-Identifier: MIT
// Preloaded into the game by the window tests in a build with AddressSanitizer: a dlclose that
// leaves every library mapped. The GL driver the window system loads (Mesa's software rasteriser
// under Xvfb) is unloaded as the display closes, before the leak check at exit: the blocks its
// globals held then look lost, and the report cannot name the library any more (its frames point
// into memory no longer mapped), so no suppression by library name can match them. Kept mapped, the
// driver's blocks stay reachable, and what does leak keeps its owner's name.
extern "C" int dlclose(void* /*handle*/) { return 0; }
