// Opens a real window, clicks into it through the X server (xdotool) and checks that the click
// arrives as one touch at the right design coordinates. Run under Xvfb by the window test.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/Window.h"

int main(int argc, char** argv) {
    using namespace engine;
    WindowApp app;
    WindowConfig config;
    config.title = "engine window probe";
    config.width = 640;  // half the design width: a click at window (320, 90) is design (640, 540)
    config.height = 360;
    config.audio = false;
    config.software = argc > 1 && std::string(argv[1]) == "--software";
    if (!app.open(config)) return 2;
    if (argc > 1 && std::string(argv[1]) == "--open-only") {
        // Opening and running a few frames is all (no display to click into).
        for (int i = 0; i < 5 && app.runOnce(); ++i) {
        }
        std::printf("probe: opened with the %s renderer\n", app.isAccelerated() ? "accelerated" : "software");
        app.close();
        return 0;
    }
    uint64_t window = app.getNativeWindowId();
    if (window == 0) {
        std::fprintf(stderr, "probe: no X11 window id\n");
        return 3;
    }

    int began = 0;
    int ended = 0;
    Vec2 where;
    Scene* scene = Scene::create();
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
    Director::getInstance()->getEventDispatcher()->addTouchListener(listener, layer);
    Director::getInstance()->runWithScene(scene);

    std::atomic<int> clickResult{-1};
    std::thread clicker;
    auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while (app.runOnce() && ended == 0) {
        if (++frames == 10) {
            clicker = std::thread([window, &clickResult] {
                std::string command =
                    "xdotool mousemove --window " + std::to_string(window) + " 320 90 click 1";
                clickResult = std::system(command.c_str());
            });
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(15)) break;
    }
    if (clicker.joinable()) clicker.join();
    std::printf("probe: renderer %s, xdotool %d, %d began, %d ended at (%.1f, %.1f)\n",
                app.isAccelerated() ? "accelerated" : "software", clickResult.load(), began, ended, where.x,
                where.y);
    bool ok = began == 1 && ended == 1 && std::fabs(where.x - 640) <= 2 && std::fabs(where.y - 540) <= 2;
    app.close();
    return ok ? 0 : 1;
}
