// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/ProgramRun.h"
#include "engine/EngineFixture.h"
#include "host/DesktopHost.h"

namespace {

using commontest::lineCount;
using commontest::readFile;
using commontest::TempDir;

struct UrlCase {
    const char* url;
    bool openable;
};

class OpenableUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenableUrlTest, SchemeAndCharacters) {
    EXPECT_EQ(DesktopHost::isOpenableUrl(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, OpenableUrlTest,
    ::testing::Values(UrlCase{"https://example.org/agreement.html", true},
                      UrlCase{"http://example.org", true}, UrlCase{"file:///usr/share/doc/x.html", true},
                      UrlCase{"HtTpS://example.org", true}, UrlCase{"FILE:///tmp/a", true},
                      UrlCase{"https://example.org/?a=1&b=$(reboot)", true}, UrlCase{"", false},
                      UrlCase{"https", false}, UrlCase{"https:", false}, UrlCase{"example.org", false},
                      UrlCase{"ftp://example.org", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"mailto:a@example.org", false}, UrlCase{"-https://example.org", false},
                      UrlCase{" https://example.org", false}, UrlCase{"httpsx://example.org", false},
                      UrlCase{"https://exa\nmple.org", false}, UrlCase{"https://example.org\r", false},
                      UrlCase{"https://example.org/\x1b[2J", false},
                      UrlCase{"https://example.org/\x7f", false}, UrlCase{"https://exa\tmple.org", false}));

// The opener is a script in a scratch folder that writes how many arguments it got and the first one.
// It can be held at a gate (a FIFO it reads) to show that the caller does not wait for it.
class DesktopHostTest : public ::testing::Test {
  protected:
    void writeOpener(bool gated) {
        std::ofstream script(dir_.file("opener"));
        script << "#!/bin/sh\n";
        // Held at most 20 s, so a caller that waited for the opener fails the test instead of hanging it.
        if (gated) script << "timeout 20 cat '" << dir_.file("gate") << "' > /dev/null\n";
        script << "printf '%s\\n%s\\n' \"$#\" \"$1\" > '" << dir_.file("out.tmp") << "'\n";
        script << "mv '" << dir_.file("out.tmp") << "' '" << dir_.file("out") << "'\n";
        script.close();
        ASSERT_EQ(::chmod(dir_.file("opener").c_str(), 0700), 0);
        host_.setOpenerProgram(dir_.file("opener"));
    }

    TempDir dir_;
    DesktopHost host_{[this] { ++exits_; }};
    int exits_ = 0;
};

TEST_F(DesktopHostTest, TheUrlReachesTheOpenerAsOneArgumentThatNoShellSees) {
    writeOpener(false);
    const std::string url = "https://example.org/a b?x=1&y=`touch " + dir_.file("pwned") + "`;$(touch " +
                            dir_.file("pwned") + ")|'\"";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(host_.openBrowser(url));
    host_.waitForOpeners();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(readFile(dir_.file("out")), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("pwned")));
    EXPECT_EQ(host_.pendingOpeners(), 0u);
}

TEST_F(DesktopHostTest, TheCallerDoesNotWaitForTheOpener) {
    writeOpener(true);
    ASSERT_EQ(::mkfifo(dir_.file("gate").c_str(), 0600), 0);
    // The opener is held at the gate until this thread opens it, so openBrowser can only have returned
    // without waiting for it.
    host_.openBrowser("https://example.org");
    ASSERT_FALSE(std::filesystem::exists(dir_.file("out")));
    ASSERT_EQ(host_.pendingOpeners(), 1u);
    int gate = ::open(dir_.file("gate").c_str(), O_WRONLY);
    ASSERT_GE(gate, 0);
    ::close(gate);
    host_.waitForOpeners();
    EXPECT_EQ(readFile(dir_.file("out")), "1\nhttps://example.org\n");
}

TEST_F(DesktopHostTest, ARefusedUrlGivesOneLineAndStartsNothing) {
    writeOpener(false);
    for (const std::string url : {"javascript:alert(1)", "https://x\n\nFAKE LOG LINE", "ftp://x"}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(host_.openBrowser(url));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_NE(err.find("not opening"), std::string::npos) << err;
        EXPECT_EQ(host_.pendingOpeners(), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out")));
}

TEST_F(DesktopHostTest, AMissingOpenerGivesOneLineAndStartsNothing) {
    host_.setOpenerProgram("shengji-test-no-such-opener");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host_.openBrowser("https://example.org"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find("shengji-test-no-such-opener"), std::string::npos) << err;
    EXPECT_EQ(host_.pendingOpeners(), 0u);
}

// A system without xdg-open: the host as the game makes it, a PATH on which nothing is found.
TEST_F(DesktopHostTest, NoXdgOpenOnPathFailsAndSaysSo) {
    const char* before = std::getenv("PATH");
    const std::string saved = before != nullptr ? before : "";
    const TempDir empty;
    ASSERT_EQ(::setenv("PATH", empty.path().c_str(), 1), 0);
    DesktopHost plain;
    testing::internal::CaptureStderr();
    const bool opened = plain.openBrowser("file:///usr/share/shengji/docs/user-agreement.html");
    const std::string err = testing::internal::GetCapturedStderr();
    if (before != nullptr) {
        ::setenv("PATH", saved.c_str(), 1);
    } else {
        ::unsetenv("PATH");
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(err,
              "desktop: cannot start xdg-open to open \"file:///usr/share/shengji/docs/user-agreement.html\" "
              "(No such file or directory)\n");
    EXPECT_EQ(plain.pendingOpeners(), 0u);
}

TEST_F(DesktopHostTest, NoAdvertisementsNoSignInAndExitRunsTheHandler) {
    host_.loadInterAd(1);
    host_.showInterAd();
    host_.onUserAgreed();
    host_.onAppLogin();
    EXPECT_TRUE(host_.getLoginStatus());
    EXPECT_EQ(exits_, 0);
    host_.onAppExit();
    EXPECT_EQ(exits_, 1);
}

TEST(DesktopHostExit, WithoutAHandlerTheDirectorIsAskedToExit) {
    engine::HeadlessApp app;
    DesktopHost host;
    EXPECT_FALSE(app.getDirector()->isExitRequested());
    host.onAppExit();
    EXPECT_TRUE(app.getDirector()->isExitRequested());
}

}  // namespace
