// SPDX-License-Identifier: MIT
#include "app/shell/Program.h"

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/GameApp.h"
#include "app/shell/ProgramOptions.h"
#include "app/shell/StatsCommand.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "engine/Window.h"
#include "host/AppSettings.h"
#include "host/DealRecordFile.h"
#include "host/DesktopHost.h"
#include "host/Language.h"
#include "host/PlatformApi.h"

namespace fs = std::filesystem;

namespace {

// Settings of the window, kept with the game's other settings.
constexpr const char* kWindowWidthKey = "WindowWidth";
constexpr const char* kWindowHeightKey = "WindowHeight";
constexpr const char* kWindowFullscreenKey = "WindowFullscreen";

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

// Writes what changed, so a launch and close that changed nothing writes nothing.
void rememberWindow(engine::SettingsStore& settings, const engine::WindowApp& window) {
    auto store = [&settings](const char* key, int value) {
        if (!settings.hasKey(key) || settings.getInteger(key, 0) != value) settings.setInteger(key, value);
    };
    store(kWindowWidthKey, window.getWindowWidth());
    store(kWindowHeightKey, window.getWindowHeight());
    store(kWindowFullscreenKey, window.isFullscreen() ? 1 : 0);
}

void ignoreSignal(int) {}
void endOnSignal(int) { engine::WindowApp::requestEndFromSignal(); }

}  // namespace

int runShengji(int argc, char** argv) {
    // A write to a pipe nobody reads (a launcher's log pipe that closed) fails instead of killing the
    // game; what was written to standard error is lost, and nothing else minds. A handler that does
    // nothing rather than ignoring: programs the game starts (the browser) get the usual signal back.
    struct sigaction pipeAction {};
    pipeAction.sa_handler = ignoreSignal;
    pipeAction.sa_flags = SA_RESTART;
    sigemptyset(&pipeAction.sa_mask);
    sigaction(SIGPIPE, &pipeAction, nullptr);

    // SIGTERM, SIGINT and SIGHUP (the terminal that started the game closed) end the game as a close
    // of the window does, without asking: the window system's handler turns the first two into a
    // quit event, the game's own handler the third. Until the window is open they are held back, so
    // a signal that comes early waits for it instead of killing the game mid-start.
    // A game started to outlive its terminal (nohup: SIGHUP ignored) keeps running, as the window
    // system leaves an ignored SIGINT or SIGTERM ignored too.
    struct sigaction hangUpAction {};
    sigaction(SIGHUP, nullptr, &hangUpAction);
    if (hangUpAction.sa_handler != SIG_IGN) {
        hangUpAction = {};
        hangUpAction.sa_handler = endOnSignal;
        hangUpAction.sa_flags = SA_RESTART;
        sigemptyset(&hangUpAction.sa_mask);
        sigaction(SIGHUP, &hangUpAction, nullptr);
    }
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGHUP);
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &endSignals, &previousMask);

    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    ParsedOptions parsed = parseProgramOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    const ProgramOptions& options = parsed.options;
    const auto environment = [](const char* name) { return std::getenv(name); };
    if (options.help) {
        std::fputs(programUsage(options.language.value_or(languageFromLocale(environment))).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", programVersion().c_str());
        return 0;
    }
    if (options.stats) return runStatsCommand(options.dataDir, options.json);

    const bool offscreen = offscreenAsked(options, environment);
    if (!offscreen && !displayPresent(environment)) {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        return 1;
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

    // One copy of the game per data folder: a second one would play the same stored match.
    if (!options.dataDir.empty()) {
        engine::SettingsStore::setDefaultPath(
            (fs::path(options.dataDir) / engine::SettingsStore::kFileName).string());
    }
    const std::string dataFolder = fs::path(engine::SettingsStore::getDefaultPath()).parent_path().string();
    std::string lockError;
    bool heldElsewhere = false;
    std::unique_ptr<engine::DataFolderLock> lock =
        engine::DataFolderLock::acquire(dataFolder, &lockError, &heldElsewhere);
    if (lock == nullptr) {
        if (heldElsewhere) {
            std::fprintf(stderr, "shengji: the game is already running on the data folder %s\n",
                         dataFolder.c_str());
        } else {
            std::fprintf(stderr, "shengji: %s\n", lockError.c_str());
        }
        return 1;
    }
    engine::SettingsStore& settings = appSettings();

    // The language: --lang, else the setting, else the locale. The word table and the images follow it
    // once the asset folder is known.
    const Language language =
        chooseLanguage(options.language, settings.getInteger(kLanguageKey, kLanguageFromLocale),
                       languageFromLocale(environment));
    chooseLanguageForNextScreen(language);

    engine::WindowConfig config;
    config.title = gameTitleOf(language);
    config.resizable = true;
    config.software = options.software;
    config.offscreen = offscreen;
    config.minWidth = kMinWindowWidth;
    config.minHeight = kMinWindowHeight;
    config.assetPaths = {assets};
    chooseWindowSize(options, settings, config.width, config.height);
    // The command line's size is a window's; otherwise the game comes back as it was left.
    config.fullscreen = options.windowWidth == 0 && settings.getInteger(kWindowFullscreenKey, 0) == 1;

    engine::WindowApp window;
    // Leaving from the start screen (the back key, or refusing the consent) ends the main loop; the
    // table, if one is up, is torn down after it, which stops and joins its game thread.
    DesktopHost host([] { engine::Director::getInstance()->requestExit(); });
    PlatformApi::setHost(&host);

    // The window's name follows the language as the screens do: from the next screen on.
    setLanguageListener([&window](Language now) { window.setTitle(gameTitleOf(now)); });
    GameApp app([&window, &config](const std::string&) { return window.open(config); });
    if (!options.replayFile.empty()) {
        std::string text;
        std::string problem;
        DealJournal journal;
        const dealfile::ReadState state = dealfile::readText(options.replayFile, text, problem);
        if (state == dealfile::ReadState::None) problem = "is not there";
        if (state != dealfile::ReadState::Read || !DealJournal::parse(text, journal, problem)) {
            std::fprintf(stderr, "shengji: %s %s\n", options.replayFile.c_str(), problem.c_str());
            PlatformApi::setHost(nullptr);
            return 1;
        }
        app.setReplay(std::move(journal));
    }
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        setLanguageListener({});
        PlatformApi::setHost(nullptr);
        return 1;
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    window.onEnterBackground = [&app] { app.applicationDidEnterBackground(); };
    window.onEnterForeground = [&app] { app.applicationWillEnterForeground(); };
    // At the table, in the middle of a deal, the close button first asks whether to give the deal up.
    window.onCloseRequest = [] { return GameApp::askBeforeClosing(); };
    // The X server gone: no screen to tear down, but the deal's thread is stopped and the window's
    // last size kept before the process ends (with 0, as a close would).
    window.onDisplayLost = [&window, &settings] {
        GameApp::stopGameThreads();
        rememberWindow(settings, window);
        PlatformApi::setHost(nullptr);
    };
    if (options.quitAfter > 0) {
        engine::Director::getInstance()->getScheduler()->schedule(
            [](float) { engine::Director::getInstance()->requestExit(); }, nullptr, "shengji.quitAfter",
            static_cast<float>(options.quitAfter), 1, static_cast<float>(options.quitAfter));
    }

    window.run();
    rememberWindow(settings, window);
    // Ends the running scene: a table stops its game thread and joins it here.
    window.close();
    setLanguageListener({});
    PlatformApi::setHost(nullptr);
    return 0;
}
