// SPDX-License-Identifier: MIT
#include "app/shell/Program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/bridge/AppSettings.h"
#include "app/bridge/DesktopHost.h"
#include "app/bridge/PlatformApi.h"
#include "app/shell/GameApp.h"
#include "app/shell/ProgramOptions.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "engine/Window.h"

namespace fs = std::filesystem;

namespace {

// Settings of the window, kept with the game's other settings.
constexpr const char* kWindowWidthKey = "WindowWidth";
constexpr const char* kWindowHeightKey = "WindowHeight";

std::string joined(const std::vector<std::string>& places) {
    std::string out;
    for (const std::string& p : places) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// The window's size: the command line's, else the one remembered, else 1280 x 720. A remembered size
// out of range (a hand-edited file) is ignored.
void chooseWindowSize(const ProgramOptions& options, engine::SettingsStore& settings, int& width,
                      int& height) {
    if (options.windowWidth > 0) {
        width = options.windowWidth;
        height = options.windowHeight;
        return;
    }
    int w = settings.getInteger(kWindowWidthKey, 0);
    int h = settings.getInteger(kWindowHeightKey, 0);
    std::string text = std::to_string(w) + "x" + std::to_string(h);
    if (!parseWindowSize(text, width, height)) {
        width = 1280;
        height = 720;
    }
}

}  // namespace

int runShengji(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    ParsedOptions parsed = parseProgramOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    const ProgramOptions& options = parsed.options;
    if (options.help) {
        std::fputs(programUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", programVersion().c_str());
        return 0;
    }

    std::vector<std::string> places =
        assetCandidates(executableDir(argc > 0 ? argv[0] : nullptr), std::getenv("SHENGJI_ASSET_DIR"));
    std::string assets = findAssetDir(places);
    if (assets.empty()) {
        std::fprintf(
            stderr,
            "shengji: the game's assets (images/, cards/, sound/, fonts/) were not found; looked in: %s; "
            "set SHENGJI_ASSET_DIR to the folder that holds them\n",
            places.empty() ? "nowhere" : joined(places).c_str());
        return 1;
    }

    if (!options.dataDir.empty()) {
        std::error_code ec;
        fs::create_directories(options.dataDir, ec);
        if (!fs::is_directory(options.dataDir, ec)) {
            std::fprintf(stderr, "shengji: cannot use %s as the data folder\n", options.dataDir.c_str());
            return 1;
        }
        engine::SettingsStore::setDefaultPath(
            (fs::path(options.dataDir) / engine::SettingsStore::kFileName).string());
    }
    engine::SettingsStore& settings = appSettings();

    engine::WindowConfig config;
    config.title = "升级";
    config.resizable = true;
    config.software = options.software;
    config.assetPaths = {assets};
    chooseWindowSize(options, settings, config.width, config.height);

    engine::WindowApp window;
    // Leaving from the start screen (the back key, or refusing the consent) ends the main loop; the
    // table, if one is up, is torn down after it, which stops and joins its game thread.
    DesktopHost host([] { engine::Director::getInstance()->requestExit(); });
    PlatformApi::setHost(&host);

    GameApp app([&window, &config](const std::string&) { return window.open(config); });
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        PlatformApi::setHost(nullptr);
        return 1;
    }
    window.onEnterBackground = [&app] { app.applicationDidEnterBackground(); };
    window.onEnterForeground = [&app] { app.applicationWillEnterForeground(); };
    if (options.quitAfter > 0) {
        engine::Director::getInstance()->getScheduler()->schedule(
            [](float) { engine::Director::getInstance()->requestExit(); }, nullptr, "shengji.quitAfter",
            static_cast<float>(options.quitAfter), 1, static_cast<float>(options.quitAfter));
    }

    window.run();
    window.close();
    PlatformApi::setHost(nullptr);
    return 0;
}
