// SPDX-License-Identifier: MIT
// Opens a real window, clicks into it through the X server (xdotool) and checks that the click
// arrives as one touch at the right design coordinates, also after the window changed shape (the
// scene then sits between bars); that F11 goes in and out of fullscreen, that minimising stops the
// frame loop, and that a still scene draws no frames. Run under Xvfb by the window test.
//
//   engine_window_probe [--software]                  the checks above
//   engine_window_probe --open-only                   open, run a few frames, close
//   engine_window_probe --still SECONDS [--software] [--poll | --busy]
//                                                     show a still scene (to measure its cost), with
//                                                     an idle-safe poll or a plain update every frame
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/Window.h"
#include "window_probe_x11.h"

namespace {

using namespace engine;

// A scene of a few labels over a coloured background that never moves.
Scene* stillScene() {
    Scene* scene = Scene::create();
    Size win = Director::getInstance()->getWinSize();
    scene->addChild(ColorLayer::create(Color4B{0, 90, 40, 255}));
    for (int i = 0; i < 8; ++i) {
        Label* label = Label::createWithSystemFont("升级 一张牌", "Arial", 40);
        label->setPosition(win.width / 2, 80 + static_cast<float>(i) * 75);
        scene->addChild(label);
    }
    return scene;
}

// A per-frame update that finds nothing to do, as a table waiting for the person's play.
struct Waiting : Node {
    int polls = 0;
    void update(float) override { ++polls; }
};

int still(WindowApp& app, double seconds, const std::string& work) {
    Director* director = Director::getInstance();
    Scene* scene = stillScene();
    auto* waiting = createAutoreleased<Waiting>();
    scene->addChild(waiting);
    if (work == "--poll") waiting->scheduleIdleSafeUpdate();
    if (work == "--busy") waiting->scheduleUpdate();
    director->runWithScene(scene);
    auto start = std::chrono::steady_clock::now();
    while (app.runOnce() &&
           std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
    }
    std::printf("probe: still scene, %s renderer, %d updates, %llu frames drawn, %llu skipped\n",
                app.isAccelerated() ? "accelerated" : "software", waiting->polls,
                director->getDrawnFrameCount(), director->getSkippedFrameCount());
    app.close();
    return 0;
}

// Runs the window until `done` holds or 15 s have passed; false on the time-out.
bool runUntil(WindowApp& app, const std::function<bool()>& done) {
    auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (!app.runOnce()) return false;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(15)) return false;
    }
    return true;
}

// Runs the window while an X tool does its work on another thread; the tool's exit status.
int withTool(WindowApp& app, const std::string& command, const std::function<bool()>& done) {
    std::atomic<int> result{-1};
    std::thread tool([&command, &result] { result = std::system(command.c_str()); });
    bool arrived = runUntil(app, done);
    tool.join();
    // Whatever the tool caused may come a little after it has returned.
    if (!arrived) arrived = runUntil(app, done);
    return arrived ? result.load() : -1;
}

bool near(const Vec2& p, float x, float y) { return std::fabs(p.x - x) <= 2 && std::fabs(p.y - y) <= 2; }

// The still scene's background and the bars.
constexpr uint8_t kScene[3] = {0, 90, 40};
constexpr uint8_t kBar[3] = {0, 0, 0};

// Runs the window until the X server shows `colour` at window pixel (x, y).
bool shows(WindowApp& app, uint64_t window, int x, int y, const uint8_t (&colour)[3]) {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    auto matches = [&] {
        return probe::readWindowPixel(window, x, y, r, g, b) && std::abs(r - colour[0]) <= 4 &&
               std::abs(g - colour[1]) <= 4 && std::abs(b - colour[2]) <= 4;
    };
    if (runUntil(app, matches)) return true;
    std::printf("probe: window pixel (%d, %d) is %d %d %d\n", x, y, r, g, b);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    bool software = false;
    std::string work;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        software = software || arg == "--software";
        if (arg == "--poll" || arg == "--busy") work = arg;
    }

    WindowApp app;
    WindowConfig config;
    config.title = "engine window probe";
    config.width = 640;  // half the design width: a click at window (320, 90) is design (640, 540)
    config.height = 360;
    config.audio = false;
    config.software = software;
    if (mode == "--still") {
        config.width = 1280;
        config.height = 720;
    }
    if (!app.open(config)) return 2;
    if (mode == "--open-only") {
        // Opening and running a few frames is all (no display to click into).
        for (int i = 0; i < 5 && app.runOnce(); ++i) {
        }
        std::printf("probe: opened with the %s renderer\n", app.isAccelerated() ? "accelerated" : "software");
        app.close();
        return 0;
    }
    if (mode == "--still") return still(app, argc > 2 ? std::atof(argv[2]) : 10, work);

    uint64_t window = app.getNativeWindowId();
    if (window == 0) {
        std::fprintf(stderr, "probe: no X11 window id\n");
        return 3;
    }
    const char* renderer = app.isAccelerated() ? "accelerated" : "software";
    Director* director = Director::getInstance();

    int began = 0;
    int ended = 0;
    Vec2 where;
    Scene* scene = stillScene();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    TouchListener* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++began;
        return true;
    };
    listener->onTouchEnded = [&](Touch* touch, Event*) {
        ++ended;
        where = touch->getLocation();
    };
    director->getEventDispatcher()->addTouchListener(listener, layer);
    director->runWithScene(scene);
    for (int i = 0; i < 10; ++i) app.runOnce();

    bool ok = true;
    auto check = [&ok](bool passed, const std::string& what) {
        std::printf("probe: %s %s\n", passed ? "ok  " : "FAIL", what.c_str());
        ok = ok && passed;
    };
    std::string xdotool = "xdotool mousemove --window " + std::to_string(window);

    check(shows(app, window, 5, 355, kScene) && shows(app, window, 635, 5, kScene),
          "the scene fills the window of its own shape");

    // A click in the window of the design's shape.
    int status = withTool(app, xdotool + " 320 90 click 1", [&] { return ended == 1; });
    check(status == 0 && began == 1 && ended == 1 && near(where, 640, 540),
          std::string(renderer) + ": click at (320, 90) lands at (" + std::to_string(where.x) + ", " +
              std::to_string(where.y) + ")");

    // Wider: the scene keeps its 1280 x 720 at half scale between bars 80 pixels wide, so the same
    // design point is now under window (400, 90), and window (40, 90) is on the left bar.
    int changes = 0;
    app.onWindowChanged = [&changes] { ++changes; };
    SDL_SetWindowSize(app.getWindow(), 800, 360);
    runUntil(app, [&] { return director->getFrameSize() == Size(800, 360); });
    check(director->getWinSize() == Size(1280, 720) && director->getViewport().left == 80 && changes > 0,
          "the running scene keeps its size between bars after a resize");
    // Window (100, 355) is design (40, 10), (700, 355) is design (1240, 10).
    check(shows(app, window, 40, 355, kBar) && shows(app, window, 760, 355, kBar) &&
              shows(app, window, 100, 355, kScene) && shows(app, window, 700, 355, kScene),
          "the window shows the bars and the scene between them");
    status = withTool(app, xdotool + " 400 90 click 1", [&] { return ended == 2; });
    check(status == 0 && ended == 2 && near(where, 640, 540),
          "click at (400, 90) after the resize lands at (" + std::to_string(where.x) + ", " +
              std::to_string(where.y) + ")");
    status = withTool(app, xdotool + " 40 90 click 1", [&] { return ended == 3; });
    check(status == 0 && ended == 3 && where.x < 0, "a click on the bar lands left of the scene");
    check(app.getWindowWidth() == 800 && app.getWindowHeight() == 360, "the window size is kept");

    // F11 goes into fullscreen and out again, and is not passed on to the scene.
    int keys = 0;
    KeyListener* keyListener = KeyListener::create();
    keyListener->onKeyPressed = [&keys](KeyCode, Event*) { ++keys; };
    director->getEventDispatcher()->addKeyListener(keyListener, layer);
    std::string key = "xdotool key --window " + std::to_string(window) + " F11";
    status = withTool(app, key, [&] { return app.isFullscreen(); });
    check(status == 0 && app.isFullscreen(), "F11 enters fullscreen");
    // The test's screen is 1280 x 720.
    runUntil(app, [&] { return director->getFrameSize() == Size(1280, 720); });
    check(director->getFrameSize() == Size(1280, 720) && app.getWindowWidth() == 800,
          "in fullscreen the frame is the screen, the windowed size is kept");
    status = withTool(app, key, [&] { return !app.isFullscreen(); });
    runUntil(app, [&] { return director->getFrameSize() == Size(800, 360); });
    check(status == 0 && !app.isFullscreen() && keys == 0 && director->getFrameSize() == Size(800, 360),
          "F11 again leaves it, unseen by the scene, back to the windowed size");

    // Minimising stops the frame loop, restoring starts it again.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(app.getWindow());
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&event);
    app.runOnce();
    unsigned long long frames = director->getFrameCount();
    for (int i = 0; i < 5; ++i) app.runOnce();
    check(!director->isAnimating() && director->getFrameCount() == frames, "minimised: no frames");
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&event);
    runUntil(app, [&] { return director->getFrameCount() > frames; });
    check(director->isAnimating(), "restored: frames again");

    // A still scene draws nothing more once it is on screen.
    runUntil(app, [&] { return director->getIdleTimeout() > 1; });
    unsigned long long drawn = director->getDrawnFrameCount();
    auto start = std::chrono::steady_clock::now();
    runUntil(app, [&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(500); });
    check(
        director->getDrawnFrameCount() - drawn <= 2,
        "a still scene drew " + std::to_string(director->getDrawnFrameCount() - drawn) + " frames in 0.5 s");

    app.close();
    return ok ? 0 : 1;
}
