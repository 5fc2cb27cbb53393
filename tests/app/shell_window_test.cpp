// SPDX-License-Identifier: MIT
// The game in a real window on a virtual X server (Xvfb), driven by real X events (xdotool): a first
// start on a fresh data folder shows the consent dialog, "同意" and the start button lead to the table,
// which deals; the window manager's close request (a WM_DELETE_WINDOW client message, sent here with
// Xlib, as xdotool cannot) asks whether to give the deal up, and Enter ends the game with 0 and the
// consent stays stored; a second start shows no dialog, and SIGTERM at the table ends it with 0 as well
// without asking. F11 on the way switches to full screen (with and without a window manager),
// and the settings keep that and the windowed size. The graphics card's renderer (OpenGL) ends as
// cleanly as the software one, with no leak report under AddressSanitizer.
//
// The points clicked and looked at are the layout's, in a 1280 x 720 window (the design size, so a
// window pixel is a design unit, y counted from the top): the consent dialog's "同意" at (792, 495),
// the start button at (640, 570), the hand along the bottom from y 545.
#include <link.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/Settings.h"
#include "shell_child.h"
#include "shell_fixture.h"

// Xlib last: its macros (None, Status, Bool) would clash with the test framework's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None

namespace fs = std::filesystem;
using shelltest::Child;
using shelltest::ChildRun;
using shelltest::TempDir;

namespace {

constexpr auto kPatience = std::chrono::seconds(60);

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string rest = path;
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        if (access((rest.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// A virtual X server of its own for the test, on the first free display.
class VirtualScreen {
  public:
    VirtualScreen()
        : server_("Xvfb", {"-displayfd", "1", "-screen", "0", "1600x900x24", "-nolisten", "tcp"}) {
        if (!server_.started()) return;
        if (!server_.waitForOutput([](const std::string& out) { return out.find('\n') != std::string::npos; },
                                   std::chrono::seconds(30))) {
            return;
        }
        std::string out = server_.output();
        name_ = ":" + out.substr(0, out.find('\n'));
        display_ = XOpenDisplay(name_.c_str());
        // A window that goes while it is looked at (the game's renderer may make its window again as
        // it starts) is an error of that request, read as "not there yet", not a reason to end the
        // test process.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~VirtualScreen() {
        if (display_ != nullptr) XCloseDisplay(display_);
        server_.signal(SIGTERM);
        server_.wait();
    }
    // The server goes away at once, as a crashed or logged-out one does (this side's connection is
    // closed first, so that it is not this process that loses it).
    void crash() {
        if (display_ != nullptr) XCloseDisplay(display_);
        display_ = nullptr;
        server_.signal(SIGKILL);
        server_.wait();
    }
    bool ok() const { return display_ != nullptr; }
    const std::string& name() const { return name_; }
    Display* display() const { return display_; }

    // The top-level window of a process (its _NET_WM_PID), or 0: a child of the root, or, under a
    // window manager that puts each window into a frame of its own, a child of such a frame. (Without
    // a manager the search stays on the root's children: the renderer's windows of its own, made and
    // gone as it starts, are not the game's window.)
    Window windowOf(pid_t pid) const {
        Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", True);
        if (pidAtom == 0) return 0;
        return windowOf(pid, pidAtom, DefaultRootWindow(display_), managed() ? 2 : 1);
    }

    // Whether a window manager runs: it names its check window on the root.
    bool managed() const {
        Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == 0) return false;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False,
                                              XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
                           data != nullptr && items == 1;
        if (data != nullptr) XFree(data);
        return found;
    }

    // The window's pixels in a rectangle, tested one by one; true when `wanted` holds for at least
    // `atLeast` of them.
    bool countPixels(Window window, int x, int y, int w, int h, const std::function<bool(Rgb)>& wanted,
                     int atLeast) const {
        XImage* image = XGetImage(display_, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                  AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        int n = 0;
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                unsigned long p = XGetPixel(image, i, j);
                Rgb c{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                      static_cast<int>(p & 0xFF)};
                if (wanted(c)) ++n;
            }
        }
        XDestroyImage(image);
        return n >= atLeast;
    }

    // The close button of a window manager: WM_PROTOCOLS / WM_DELETE_WINDOW.
    void requestClose(Window window) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }

  private:
    Window windowOf(pid_t pid, Atom pidAtom, Window under, int depth) const {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(display_, under, &root, &parent, &children, &count) == 0) return 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                   &items, &after, &data) == Success &&
                data != nullptr) {
                if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
                    XWindowAttributes attributes;
                    if (XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
                        attributes.map_state == IsViewable) {
                        found = children[i];
                    }
                }
                XFree(data);
            }
        }
        for (unsigned i = 0; i < count && found == 0 && depth > 1; ++i) {
            found = windowOf(pid, pidAtom, children[i], depth - 1);
        }
        if (children != nullptr) XFree(children);
        return found;
    }

    Child server_;
    std::string name_;
    Display* display_ = nullptr;
};

// Waits for a condition on the screen, looking again whenever the server has had time to draw.
bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the next look, not a guess
    }
    return done();
}

// The blue of the dialog's "同意" and the start button: strong blue, little red.
bool blueText(Rgb c) { return c.b > 200 && c.r < 60 && c.g < 110; }
bool brightBlue(Rgb c) { return c.b > 180 && c.r < 140 && c.g > 100; }
// The leave question's "确定" button.
bool okOrange(Rgb c) { return c.r > 220 && c.g > 110 && c.g < 200 && c.b < 90; }
bool cardWhite(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }

// The leak checker's options for the game (sanitizer builds): the caller's, and the D-Bus block the
// window system's library keeps.
std::string leakOptions() {
    const char* own = std::getenv("LSAN_OPTIONS");
    std::string options = own != nullptr ? std::string(own) + ":" : "";
    return options + "suppressions=" + SHENGJI_WINDOW_LSAN_SUPP;
}

// The AddressSanitizer runtime this test program runs with (its path), or "" in other builds.
std::string addressSanitizerRuntime() {
    std::string found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("/libasan.so") == std::string::npos) return 0;
            *static_cast<std::string*>(data) = name;
            return 1;
        },
        &found);
    return found;
}

// The game's environment on a virtual screen. Under AddressSanitizer the game's libraries stay mapped
// until the leak check at its exit (the runtime comes first, as it must).
shelltest::EnvChanges gameEnvironment(const std::string& display) {
    shelltest::EnvChanges env{{"DISPLAY", display},
                              {"SDL_VIDEODRIVER", ""},
                              {"SDL_AUDIODRIVER", "dummy"},
                              {"LSAN_OPTIONS", leakOptions()}};
    static const std::string runtime = addressSanitizerRuntime();
    if (!runtime.empty()) env.emplace_back("LD_PRELOAD", runtime + " " + SHENGJI_WINDOW_KEEP_LOADED);
    return env;
}

// Whether a running process has an OpenGL library mapped (the hardware renderer draws through one).
bool drawsThroughOpenGl(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/libGLX") != std::string::npos || line.find("/libEGL") != std::string::npos)
            return true;
    }
    return false;
}

class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"}) {
            if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed (Debian packages xvfb, xdotool)";
        }
        screen_ = std::make_unique<VirtualScreen>();
        if (!screen_->ok()) GTEST_SKIP() << "the virtual X server did not start";
    }

    std::unique_ptr<Child> startGame(bool software = true) {
        std::vector<std::string> args{"--data-dir", data_.path(), "--window", "1280x720"};
        if (software) args.emplace_back("--software");
        return std::make_unique<Child>(SHENGJI_PROGRAM, args, gameEnvironment(screen_->name()));
    }
    Window windowOf(Child& game) {
        Window w = 0;
        eventually([&] { return (w = screen_->windowOf(game.pid())) != 0; });
        return w;
    }
    void click(Window window, int x, int y) {
        Child tool("xdotool",
                   {"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y),
                    "click", "1"},
                   {{"DISPLAY", screen_->name()}});
        ChildRun run = tool.wait();
        EXPECT_EQ(run.status, 0) << run.err;
    }
    void key(Window window, const std::string& name) {
        Child tool("xdotool", {"key", "--window", std::to_string(window), name},
                   {{"DISPLAY", screen_->name()}});
        ChildRun run = tool.wait();
        EXPECT_EQ(run.status, 0) << run.err;
    }
    bool handShown(Window window) {
        return screen_->countPixels(window, 0, 600, 1280, 100, cardWhite, 40 * 100);
    }
    void tool(const std::vector<std::string>& args) {
        Child run("xdotool", args, {{"DISPLAY", screen_->name()}});
        ChildRun done = run.wait();
        EXPECT_EQ(done.status, 0) << done.err;
    }
    int stored(const std::string& key) {
        return engine::SettingsStore((fs::path(data_.path()) / "settings.txt").string()).getInteger(key, -1);
    }

    TempDir data_;
    std::unique_ptr<VirtualScreen> screen_;
};

TEST_F(RealWindow, ConsentStartDealCloseThenASecondStartWithoutTheDialog) {
    {
        std::unique_ptr<Child> game = startGame();
        ASSERT_TRUE(game->started());
        Window window = windowOf(*game);
        ASSERT_NE(window, 0u) << "no window";
        ASSERT_TRUE(eventually([&] { return screen_->countPixels(window, 762, 480, 60, 30, blueText, 30); }))
            << "the consent dialog's 同意 never showed";
        click(window, 792, 495);
        ASSERT_TRUE(eventually([&] {
            return screen_->countPixels(window, 540, 540, 200, 60, brightBlue, 2000);
        })) << "the start screen never showed undimmed";
        EXPECT_EQ(stored("UserAgreed"), 1);
        click(window, 640, 570);
        ASSERT_TRUE(eventually([&] { return handShown(window); })) << "the hand never appeared";
        // A few cards in, the fade to the table is over: the table, not the fade, gets the close.
        ASSERT_TRUE(
            eventually([&] { return screen_->countPixels(window, 0, 600, 1280, 100, cardWhite, 15000); }));

        // F11 switches to full screen. (With no window manager on the virtual screen the window keeps
        // its shape, so the game's own record of it is what is checked, after the close request that
        // follows the key in the window's queue.)
        key(window, "F11");

        // The close button in the middle of the deal asks first ("确定", orange, on the question's
        // panel; the window fills the screen at 1.25 design units a pixel); Enter gives the deal up.
        screen_->requestClose(window);
        ASSERT_TRUE(eventually([&] {
            return screen_->countPixels(window, 620, 530, 100, 40, okOrange, 600);
        })) << "the close did not ask whether to give the deal up";
        key(window, "Return");
        ChildRun run = game->wait();
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(stored("UserAgreed"), 1);
        // Remembered: full screen, and the windowed size to come back to.
        EXPECT_EQ(stored("WindowFullscreen"), 1);
        EXPECT_EQ(stored("WindowWidth"), 1280);
        EXPECT_EQ(stored("WindowHeight"), 720);
    }
    {
        // The second start: the first picture drawn already has the start button at full brightness,
        // which the dim of a dialog would take away.
        std::unique_ptr<Child> game = startGame();
        ASSERT_TRUE(game->started());
        Window window = windowOf(*game);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(
            eventually([&] { return screen_->countPixels(window, 540, 540, 200, 60, brightBlue, 2000); }));
        EXPECT_FALSE(screen_->countPixels(window, 762, 480, 60, 30, blueText, 30))
            << "a consent dialog again";
        click(window, 640, 570);
        ASSERT_TRUE(eventually([&] { return handShown(window); }));
        // At the table, in the middle of the deal: SIGTERM stops the game thread and ends with 0.
        game->signal(SIGTERM);
        ChildRun run = game->wait();
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

// With no window manager (none runs on the virtual screen) nobody answers the request for full
// screen: the game puts its window over the whole screen itself, and the picture follows, at 1.25
// pixels a design unit, nothing cut off; F11 again brings back the window where it was.
TEST_F(RealWindow, F11WithoutAWindowManagerFillsTheScreenAndComesBack) {
    std::unique_ptr<Child> game = startGame();
    ASSERT_TRUE(game->started());
    Window window = windowOf(*game);
    ASSERT_NE(window, 0u) << "no window";
    ASSERT_TRUE(eventually([&] { return screen_->countPixels(window, 762, 480, 60, 30, blueText, 30); }))
        << "the consent dialog's 同意 never showed";
    auto placed = [&](int x, int y, int w, int h) {
        XWindowAttributes a{};
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        if (XGetWindowAttributes(screen_->display(), window, &a) == 0) return false;
        XTranslateCoordinates(screen_->display(), window, DefaultRootWindow(screen_->display()), 0, 0, &rootX,
                              &rootY, &child);
        return a.width == w && a.height == h && rootX == x && rootY == y;
    };
    ASSERT_TRUE(placed(160, 90, 1280, 720));

    key(window, "F11");
    EXPECT_TRUE(eventually([&] { return placed(0, 0, 1600, 900); })) << "the window did not fill the screen";
    // The dialog's 同意 where the picture at 1.25 puts it, and the start screen's top edge on the
    // screen's top row (its green, not a bar or the dialog's dim cut in).
    EXPECT_TRUE(eventually([&] { return screen_->countPixels(window, 952, 600, 75, 38, blueText, 40); }))
        << "the picture does not fill the screen";
    EXPECT_FALSE(screen_->countPixels(window, 762, 480, 60, 30, blueText, 30)) << "the picture kept its size";
    EXPECT_TRUE(screen_->countPixels(
        window, 300, 0, 1000, 1, [](Rgb c) { return c.g > c.r + 8 && c.g > 20; }, 900))
        << "the top row is not the picture's";

    key(window, "F11");
    EXPECT_TRUE(eventually([&] { return placed(160, 90, 1280, 720); })) << "the window did not come back";
    EXPECT_TRUE(eventually([&] { return screen_->countPixels(window, 762, 480, 60, 30, blueText, 30); }))
        << "the picture did not come back to the window's size";
    game->signal(SIGTERM);
    ChildRun run = game->wait();
    EXPECT_EQ(run.status, 0) << run.err;
}

// Under a window manager (openbox here) full screen is the manager's to grant: it puts the window over
// the whole screen, and at the table the picture follows at 1.25 pixels a design unit: the info bar's
// gold rule (design row 56) on row 70, the hand along the screen's bottom. F11 again: the window of the
// size it had, the rule back on row 56.
TEST_F(RealWindow, F11UnderAWindowManagerFillsTheScreenAtTheTableAndComesBack) {
    if (!onPath("openbox")) GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
    TempDir home;
    Child manager("openbox", {"--sm-disable"},
                  {{"DISPLAY", screen_->name()},
                   {"HOME", home.path()},
                   {"XDG_CONFIG_HOME", home.path()},
                   {"XDG_CACHE_HOME", home.path()}});
    ASSERT_TRUE(manager.started());
    ASSERT_TRUE(eventually([&] { return screen_->managed(); })) << "the window manager did not start";
    engine::SettingsStore((fs::path(data_.path()) / "settings.txt").string()).setInteger("UserAgreed", 1);
    std::unique_ptr<Child> game = startGame();
    ASSERT_TRUE(game->started());
    Window window = windowOf(*game);
    ASSERT_NE(window, 0u) << "no window";
    auto sized = [&](int w, int h) {
        XWindowAttributes a{};
        return XGetWindowAttributes(screen_->display(), window, &a) != 0 && a.width == w && a.height == h;
    };
    auto atOrigin = [&] {
        Window child = 0;
        int rootX = -1;
        int rootY = -1;
        XTranslateCoordinates(screen_->display(), window, DefaultRootWindow(screen_->display()), 0, 0, &rootX,
                              &rootY, &child);
        return rootX == 0 && rootY == 0;
    };
    auto gold = [](Rgb c) { return c.r > 80 && c.g > 80 && c.r - c.b > 35; };
    auto ruleOn = [&](int row, int width) {
        return screen_->countPixels(window, 0, row - 1, width, 3, gold, width * 9 / 10);
    };
    // The manager puts the window into its frame and places it once it is mapped: a click before that
    // can land where the window no longer is.
    auto framed = [&] {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(screen_->display(), window, &root, &parent, &children, &count) == 0) return false;
        if (children != nullptr) XFree(children);
        return parent != root;
    };
    ASSERT_TRUE(eventually(framed)) << "the window manager never took the window";
    ASSERT_TRUE(eventually([&] { return screen_->countPixels(window, 540, 540, 200, 60, brightBlue, 2000); }))
        << "the start screen never showed";
    // The window in front and focused, as the manager leaves a new window for the person's first click.
    tool({"windowactivate", "--sync", std::to_string(window)});
    click(window, 640, 570);
    ASSERT_TRUE(eventually([&] { return ruleOn(56, 1280); })) << "no info bar at the table";
    ASSERT_TRUE(eventually([&] { return handShown(window); })) << "the hand never appeared";

    key(window, "F11");
    EXPECT_TRUE(eventually([&] { return sized(1600, 900) && atOrigin(); }))
        << "the window did not fill the screen";
    EXPECT_TRUE(eventually([&] { return ruleOn(70, 1600); }))
        << "the info bar is not where the picture at 1.25 puts it";
    EXPECT_FALSE(ruleOn(56, 1280)) << "the picture kept its size";
    EXPECT_TRUE(eventually([&] {
        return screen_->countPixels(window, 0, 770, 1600, 130, cardWhite, 60 * 100);
    })) << "the hand is not along the screen's bottom";

    key(window, "F11");
    EXPECT_TRUE(eventually([&] { return sized(1280, 720) && !atOrigin(); }))
        << "the window did not come back";
    EXPECT_TRUE(eventually([&] { return ruleOn(56, 1280); }))
        << "the picture did not come back to the window's size";
    game->signal(SIGTERM);
    ChildRun run = game->wait();
    EXPECT_EQ(run.status, 0) << run.err;
    manager.signal(SIGTERM);
    manager.wait();
}

// The graphics card's renderer (OpenGL; under Xvfb Mesa's software rasteriser stands in for a card):
// the start screen and a deal drawn, then a clean end with 0, and, in a build with AddressSanitizer,
// no leak report (the leak checker is on there).
TEST_F(RealWindow, TheHardwareRendererEndsCleanlyWithoutALeakReport) {
    engine::SettingsStore((fs::path(data_.path()) / "settings.txt").string()).setInteger("UserAgreed", 1);
    std::unique_ptr<Child> game = startGame(false);
    ASSERT_TRUE(game->started());
    Window window = windowOf(*game);
    ASSERT_NE(window, 0u) << "no window";
    ASSERT_TRUE(eventually([&] { return screen_->countPixels(window, 540, 540, 200, 60, brightBlue, 2000); }))
        << "the start screen never showed";
    click(window, 640, 570);
    ASSERT_TRUE(eventually([&] { return handShown(window); })) << "the hand never appeared";
    const bool openGl = drawsThroughOpenGl(game->pid());
    game->signal(SIGTERM);
    ChildRun run = game->wait(kPatience);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("LeakSanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer:"), std::string::npos) << run.err;
    if (!openGl) GTEST_SKIP() << "no OpenGL on this display: the game fell back to drawing in software";
}

// The window taken away from outside: destroyed by another client (xdotool windowclose), or the X
// server gone. Either ends the game in order, with 0, and the settings are whole: the ones stored
// before are kept and the window's size is remembered.
class WindowTakenAway : public RealWindow {
  protected:
    void SetUp() override {
        RealWindow::SetUp();
        if (IsSkipped()) return;
        engine::SettingsStore settings((fs::path(data_.path()) / "settings.txt").string());
        settings.setInteger("UserAgreed", 1);
        settings.setInteger("PlayerPointKey", 7);
        settings.setInteger("AIPOINTKEY", 9);
    }
    void expectSettingsWhole() {
        EXPECT_EQ(stored("UserAgreed"), 1);
        EXPECT_EQ(stored("PlayerPointKey"), 7);
        EXPECT_EQ(stored("AIPOINTKEY"), 9);
        EXPECT_EQ(stored("WindowWidth"), 1280);
        EXPECT_EQ(stored("WindowHeight"), 720);
    }
};

TEST_F(WindowTakenAway, DestroyedByAnotherClientAtTheStartScreenAndAtTheTable) {
    for (bool atTable : {false, true}) {
        SCOPED_TRACE(atTable ? "at the table" : "at the start screen");
        std::unique_ptr<Child> game = startGame();
        ASSERT_TRUE(game->started());
        Window window = windowOf(*game);
        ASSERT_NE(window, 0u) << "no window";
        ASSERT_TRUE(
            eventually([&] { return screen_->countPixels(window, 540, 540, 200, 60, brightBlue, 2000); }));
        if (atTable) {
            click(window, 640, 570);
            ASSERT_TRUE(eventually([&] { return handShown(window); })) << "the hand never appeared";
        }
        tool({"windowclose", std::to_string(window)});
        ChildRun run = game->wait(kPatience);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("X Error"), std::string::npos) << run.err;
        expectSettingsWhole();
    }
}

TEST_F(WindowTakenAway, TheServerGoneAtTheTable) {
    std::unique_ptr<Child> game = startGame();
    ASSERT_TRUE(game->started());
    Window window = windowOf(*game);
    ASSERT_NE(window, 0u) << "no window";
    ASSERT_TRUE(
        eventually([&] { return screen_->countPixels(window, 540, 540, 200, 60, brightBlue, 2000); }));
    click(window, 640, 570);
    ASSERT_TRUE(eventually([&] { return handShown(window); })) << "the hand never appeared";
    screen_->crash();
    ChildRun run = game->wait(kPatience);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("connection to the display was lost"), std::string::npos) << run.err;
    expectSettingsWhole();
}

// ---- SIGINT and SIGTERM at any moment of a deal

// The moments a signal is sent at: while the cards come in, in the countdown after them, while the
// computer seats play (at 高手, thinking), on the result screen, and in the fade to the next deal.
enum class Phase { Dealing, Countdown, Thinking, Result, Fade };
constexpr Phase kPhases[] = {Phase::Dealing, Phase::Countdown, Phase::Thinking, Phase::Result, Phase::Fade};
const char* phaseName(Phase p) {
    switch (p) {
        case Phase::Dealing:
            return "dealing";
        case Phase::Countdown:
            return "countdown";
        case Phase::Thinking:
            return "thinking";
        case Phase::Result:
            return "result";
        case Phase::Fade:
            return "fade";
    }
    return "?";
}

struct Kill {
    Phase phase = Phase::Dealing;
    int signal = SIGINT;
    double delay = 0;  // seconds into the phase
};

constexpr const char* kNotReached = "the phase was never reached: ";

struct KillOutcome {
    Kill kill;
    int status = -1;
    double seconds = 0;  // from the signal to the exit
    std::string err;
};

// Whether a child ends within `limit` (looked at without reaping it: Child::wait still gets its status).
bool endsWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
            info.si_pid == pid) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the next look, not a guess
    }
}

// Where each thread of a running process is, when a debugger is installed: what a hang needs.
std::string stacksOf(pid_t pid) {
    if (!onPath("gdb")) return "(no gdb for the threads' stacks)";
    Child gdb("gdb", {"-p", std::to_string(pid), "-batch", "-ex", "thread apply all bt 16"});
    ChildRun run = gdb.wait(std::chrono::seconds(60));
    std::string stacks;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Thread ", 0) == 0 || line.rfind("#", 0) == 0) stacks += line + "\n";
    }
    return stacks;
}

int envNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// One worker: a virtual screen of its own (the windows of two games would overlap), games one after
// another, each ended by one signal at its moment.
class KillWorker {
  public:
    explicit KillWorker(std::vector<Kill> kills) : kills_(std::move(kills)) {}
    void run() {
        screen_ = std::make_unique<VirtualScreen>();
        if (!screen_->ok()) {
            failure_ = "the virtual X server did not start";
            return;
        }
        for (const Kill& kill : kills_) {
            // A game that never reached its phase (the auto-play key lost in a slow fade, say) says
            // nothing of how the game ends: that kill is tried again in a new game, twice at most.
            KillOutcome outcome = play(kill);
            for (int again = 0; again < 2 && outcome.err.rfind(kNotReached, 0) == 0; ++again) {
                outcome = play(kill);
            }
            outcomes_.push_back(outcome);
        }
    }
    const std::vector<KillOutcome>& outcomes() const { return outcomes_; }
    const std::string& failure() const { return failure_; }

  private:
    void xdotool(const std::vector<std::string>& args) {
        Child tool("xdotool", args, {{"DISPLAY", screen_->name()}});
        tool.wait();
    }
    KillOutcome play(const Kill& kill) {
        KillOutcome outcome;
        outcome.kill = kill;
        TempDir data;
        {
            engine::SettingsStore settings((fs::path(data.path()) / "settings.txt").string());
            settings.setInteger("UserAgreed", 1);
            settings.setInteger("GamePace", 4);
            // 高手 while a computer may be thinking; the deals played out to the result and its fade
            // take the normal seats, which play them many times faster (under the sanitizers on two
            // cores a 高手 deal outlasts the test's patience), and the level does not change those ends.
            const bool toTheEnd = kill.phase == Phase::Result || kill.phase == Phase::Fade;
            settings.setInteger("AILEVELKEY", toTheEnd ? 0 : 1);
        }
        Child game(SHENGJI_PROGRAM, {"--data-dir", data.path(), "--window", "1280x720", "--software"},
                   gameEnvironment(screen_->name()));
        Window window = 0;
        eventually([&] { return (window = screen_->windowOf(game.pid())) != 0; });
        auto click = [&](int x, int y) {
            xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y),
                     "click", "1"});
        };
        auto hand = [&] { return screen_->countPixels(window, 0, 600, 1280, 100, cardWhite, 40 * 100); };
        auto blueButton = [&] { return screen_->countPixels(window, 540, 560, 200, 60, brightBlue, 2000); };
        const char* missing = window == 0 ? "no window" : "the start screen never showed";
        bool ready = window != 0 && eventually(blueButton);
        auto clicked = std::chrono::steady_clock::now();
        if (ready) {
            click(640, 570);
            clicked = std::chrono::steady_clock::now();
            ready = eventually(hand);
            missing = "the hand never appeared";
        }
        auto start = std::chrono::steady_clock::now();
        if (ready && kill.phase >= Phase::Thinking) {
            // The computer plays the person's seat too (托管), so the deal runs to its end by itself:
            // the key once the fade to the table, which holds keys back, is over: it takes one second
            // from the click, whatever the pace.
            std::this_thread::sleep_until(clicked + std::chrono::milliseconds(1300));
            xdotool({"key", "--window", std::to_string(window), "a"});
        }
        if (ready && kill.phase >= Phase::Result) {
            // The result: the next deal's blue button is up (where only the hand was during the deal).
            ready = eventually([&] { return blueButton(); });
            missing = "the result never showed";
            start = std::chrono::steady_clock::now();
            if (ready && kill.phase == Phase::Fade) {
                click(640, 590);
                start = std::chrono::steady_clock::now();
            }
        }
        if (!ready) {
            outcome.err =
                std::string(kNotReached) + missing + "; the game's threads:\n" + stacksOf(game.pid());
            return outcome;
        }
        // Dealing lasts about 2.2 s at four times the pace, the calling window and the countdown
        // about 1.5 s after it; the computer seats play from about 4 s on.
        double offset = kill.phase == Phase::Countdown ? 2.7 : kill.phase == Phase::Thinking ? 5.0 : 0.0;
        std::this_thread::sleep_until(start + std::chrono::duration<double>(offset + kill.delay));
        const auto sent = std::chrono::steady_clock::now();
        game.signal(kill.signal);
        const bool ended = endsWithin(game.pid(), std::chrono::seconds(2));
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        if (!ended) {
            // Late or hung: which one, and where a hung game's threads are.
            if (endsWithin(game.pid(), std::chrono::seconds(30))) {
                const double late =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
                outcome.err =
                    "not ended 2 s after the signal; it ended after " + std::to_string(late) + " s\n";
            } else {
                outcome.err = "still running 30 s after the signal; its threads:\n" + stacksOf(game.pid());
            }
        }
        ChildRun run = game.wait(std::chrono::seconds(5));
        outcome.status = ended ? run.status : -1;
        outcome.err += run.err;
        return outcome;
    }

    std::vector<Kill> kills_;
    std::vector<KillOutcome> outcomes_;
    std::unique_ptr<VirtualScreen> screen_;
    std::string failure_;
};

// SIGINT and SIGTERM at random (seeded) moments of every phase of a deal at four times the pace (高手
// up to the computers' thinking): every game ends with 0 within 2 s. SHENGJI_SIGNAL_STRESS_KILLS sets
// how many (5 by default, one a phase; 200 for the full run), SHENGJI_SIGNAL_STRESS_WORKERS how many
// games at once (2), SHENGJI_SIGNAL_STRESS_SEED the seed.
TEST_F(RealWindow, SignalsAtAnyMomentOfADealEndTheGameWithin2Seconds) {
    const int kills = envNumber("SHENGJI_SIGNAL_STRESS_KILLS", 5);
    const int workers = envNumber("SHENGJI_SIGNAL_STRESS_WORKERS", 2);
    std::mt19937 random(static_cast<unsigned>(envNumber("SHENGJI_SIGNAL_STRESS_SEED", 30)));
    std::vector<std::vector<Kill>> plans(static_cast<std::size_t>(workers));
    for (int i = 0; i < kills; ++i) {
        Kill kill;
        kill.phase = kPhases[i % 5];
        kill.signal = random() % 2 == 0 ? SIGINT : SIGTERM;
        const double span = kill.phase == Phase::Thinking ? 10.0 : kill.phase == Phase::Dealing ? 1.5 : 1.0;
        kill.delay = std::uniform_real_distribution<double>(0, span)(random);
        plans[static_cast<std::size_t>(i % workers)].push_back(kill);
    }
    std::vector<std::unique_ptr<KillWorker>> running;
    std::vector<std::thread> threads;
    for (std::vector<Kill>& plan : plans) {
        running.push_back(std::make_unique<KillWorker>(plan));
        threads.emplace_back([worker = running.back().get()] { worker->run(); });
    }
    for (std::thread& t : threads) t.join();

    std::vector<double> times;
    std::vector<double> phaseTimes[std::size(kPhases)];
    for (const auto& worker : running) {
        EXPECT_TRUE(worker->failure().empty()) << worker->failure();
        for (const KillOutcome& o : worker->outcomes()) {
            EXPECT_EQ(o.status, 0) << phaseName(o.kill.phase) << " + " << o.kill.delay << " s, signal "
                                   << o.kill.signal << ": " << o.err;
            if (o.status != 0) continue;
            times.push_back(o.seconds);
            phaseTimes[static_cast<std::size_t>(o.kill.phase)].push_back(o.seconds);
        }
    }
    auto summary = [](std::vector<double>& t) {
        std::sort(t.begin(), t.end());
        char text[96];
        std::snprintf(text, sizeof text, "%zu ended, median %.3f s, max %.3f s", t.size(), t[t.size() / 2],
                      t.back());
        return std::string(text);
    };
    if (times.empty()) return;
    std::printf("signal stress: exit after the signal: %s\n", summary(times).c_str());
    for (Phase p : kPhases) {
        std::vector<double>& t = phaseTimes[static_cast<std::size_t>(p)];
        if (!t.empty()) std::printf("  %-9s %s\n", phaseName(p), summary(t).c_str());
    }
}

}  // namespace
