// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::error_code ec;
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program, ec)) return true;
    }
    return false;
}

TEST(WindowTest, ClickIntoARealWindowArrivesAsATouch) {
    for (const char* tool : {"xvfb-run", "xdotool"}) {
        if (!onPath(tool))
            GTEST_SKIP() << tool << " is not installed; the real-window test needs Xvfb and xdotool";
    }
    // Once with the accelerated renderer and once with the software one. The window system's own
    // libraries (D-Bus, the graphics driver) keep blocks to the end of the process, so the leak
    // checker is off for the probe; the engine's own leaks are checked by the headless tests.
    for (const char* option : {"", "--software"}) {
        std::string command = std::string("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ") +
                              "TSAN_OPTIONS=\"${TSAN_OPTIONS}:suppressions=" + WINDOW_PROBE_TSAN_SUPP +
                              "\" xvfb-run -a -s " + "'-screen 0 1280x720x24' '" + ENGINE_WINDOW_PROBE +
                              "' " + option;
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), 0) << command;
    }
}

TEST(WindowTest, WithoutADisplayTheWindowOpensOffscreenQuietly) {
    if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) {
        GTEST_SKIP() << "a display is present";
    }
    // In a child process, so that the video system of this one stays untouched.
    std::string command = std::string("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '") +
                          ENGINE_WINDOW_PROBE + "' --open-only 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) text += buffer;
    int status = pclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    EXPECT_NE(text.find("probe: opened"), std::string::npos) << text;
    EXPECT_EQ(text.find("ayland"), std::string::npos) << text;
}

}  // namespace
