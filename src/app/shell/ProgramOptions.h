// SPDX-License-Identifier: MIT
// The command line of the `shengji` program, and where it finds its assets.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/Language.h"

struct ProgramOptions {
    // The folder of the settings file; empty for the usual one.
    std::string dataDir;
    // The window's size in pixels; 0 when not given (the remembered size is used).
    int windowWidth = 0;
    int windowHeight = 0;
    bool software = false;
    // Runs without a display, in a window nobody sees (tests, timings, a machine without a desktop).
    bool offscreen = false;
    bool help = false;
    bool version = false;
    // Ends the game by itself after this many seconds, as a close of the window would; 0 never. For
    // tests and timings of the installed program.
    double quitAfter = 0;
    // Prints the statistics of the match's history (as one JSON object with `json`) and ends.
    bool stats = false;
    bool json = false;
    // --lang zh|en: the language of this run, over the stored setting and the locale.
    std::optional<Language> language;
    // --replay FILE: a deal's record shown read-only, trick by trick.
    std::string replayFile;
};

struct ParsedOptions {
    bool ok = false;
    // One line saying what is wrong, when not ok.
    std::string error;
    ProgramOptions options;
};

// A window smaller than this cannot show the table legibly (the window's own least size); larger is
// more than any screen.
inline constexpr int kMinWindowWidth = 480;
inline constexpr int kMinWindowHeight = 270;
inline constexpr int kMaxWindowSide = 16384;

// `args` without the program name. Both "--opt value" and "--opt=value" are understood.
ParsedOptions parseProgramOptions(const std::vector<std::string>& args);
// "WxH" with both sides in range; false for anything else.
bool parseWindowSize(const std::string& text, int& width, int& height);
// The text of --help in a language; without one, in the locale's (the program: --lang's, else the
// locale's).
std::string programUsage(Language language);
std::string programUsage();
std::string programVersion();

// What the game says, and exits with 1, when there is no display to open its window on and running
// off-screen was not asked for.
inline constexpr const char* kNoDisplayMessage = "no display found; set DISPLAY or run in a desktop session";
// Whether running off-screen was asked for: the option, SHENGJI_OFFSCREEN=1, or the window system's own
// SDL_VIDEODRIVER=offscreen. `getenv` reads the environment (std::getenv in the program).
bool offscreenAsked(const ProgramOptions& options, const std::function<const char*(const char*)>& getenv);
// Whether there is a display to open a window on: DISPLAY or WAYLAND_DISPLAY set and not empty, or a
// video driver other than x11 and wayland named in SDL_VIDEODRIVER (the user's own choice).
bool displayPresent(const std::function<const char*(const char*)>& getenv);

// Where the assets are looked for, in this order: the build tree's asset folder (found from the
// executable's folder), the install prefix's share/shengji (found from the executable's folder, then
// the prefix the game was configured with), then $SHENGJI_ASSET_DIR. Empty entries are left out and
// repeated ones listed once.
std::vector<std::string> assetCandidates(const std::string& executableDir, const char* assetDirVariable);
// A folder holds the assets when the start screen's background, the card sheet and the word table are
// all there.
bool holdsAssets(const std::string& dir);
// The first candidate that holds the assets, or "".
std::string findAssetDir(const std::vector<std::string>& candidates);
// The folder of the running executable ("/proc/self/exe"), else of `argv0`, else ".".
std::string executableDir(const char* argv0);

// Chosen when the game is built (generated from BuildSettings.cpp.in).
namespace shell {
// From the executable's folder in the build tree to the build's asset folder.
std::string buildAssetDirFromExecutable();
// From the installed executable's folder to the installed asset folder ("../share/shengji").
std::string installAssetDirFromExecutable();
// The installed asset folder under the configured prefix.
std::string installAssetDir();
}  // namespace shell
