// SPDX-License-Identifier: MIT
#include "host/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "engine/Director.h"

extern char** environ;

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The URL as it may be printed: control characters (a terminal would act on them) become '?', and a
// very long one is cut.
std::string printable(const std::string& url) {
    constexpr std::size_t kMax = 200;
    std::string out;
    for (std::size_t i = 0; i < url.size() && i < kMax; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        out += isControl(c) ? '?' : static_cast<char>(c);
    }
    if (url.size() > kMax) out += "...";
    return out;
}

}  // namespace

DesktopHost::DesktopHost(std::function<void()> onExit) : onExit_(std::move(onExit)) {}

DesktopHost::~DesktopHost() { reapFinished(); }

bool DesktopHost::isOpenableUrl(const std::string& url) {
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return isControl(static_cast<unsigned char>(c)); })) {
        return false;
    }
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon + 1 == url.size()) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return scheme == "http" || scheme == "https" || scheme == "file";
}

bool DesktopHost::openBrowser(const std::string& url) {
    reapFinished();
    if (!isOpenableUrl(url)) {
        std::fprintf(stderr, "desktop: not opening \"%s\": only http, https and file links are opened\n",
                     printable(url).c_str());
        return false;
    }
    // posix_spawnp takes a vector of non-const strings; the child gets its own copy of them.
    std::string name = "xdg-open";
    std::string arg = url;
    char* argv[] = {name.data(), arg.data(), nullptr};
    // The opener starts with no signal blocked and the usual handling of broken pipes and children,
    // whatever the game's threads block or ignore.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    int err = posix_spawnp(&pid, opener_.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        std::fprintf(stderr, "desktop: cannot start %s to open \"%s\" (%s)\n", opener_.c_str(),
                     printable(url).c_str(), std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void DesktopHost::reapFinished() {
    auto finished = [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // A child that is gone for another reason (ECHILD) is no longer ours to wait for either.
        return r == pid || (r < 0 && errno != EINTR);
    };
    children_.erase(std::remove_if(children_.begin(), children_.end(), finished), children_.end());
}

void DesktopHost::waitForOpeners() {
    for (pid_t pid : children_) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

void DesktopHost::loadInterAd(int) {}

void DesktopHost::showInterAd() {}

void DesktopHost::onUserAgreed() {}

void DesktopHost::onAppLogin() {}

void DesktopHost::onAppExit() {
    if (onExit_) {
        onExit_();
    } else {
        engine::Director::getInstance()->requestExit();
    }
}

bool DesktopHost::getLoginStatus() { return true; }
