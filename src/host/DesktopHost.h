// SPDX-License-Identifier: MIT
// The host on the desktop. There are no advertisements, no consent service and no sign-in, so those
// calls do nothing and the player always counts as signed in. Links open in the user's browser through
// xdg-open, and leaving the app runs the exit handler.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "host/AppHost.h"

class DesktopHost : public AppHost {
  public:
    // `onExit` runs when the app is left; empty means asking the director to end the main loop.
    explicit DesktopHost(std::function<void()> onExit = {});
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;
    // Reaps the openers that have finished; one still running is left to finish on its own.
    ~DesktopHost() override;

    // Opens http, https and file links only. The opener is started as a child process with the URL as
    // its one argument (no shell sees it), and the UI thread does not wait for it. A refused link, or
    // an opener that cannot be started (no xdg-open on PATH), gives one line on standard error and
    // false.
    bool openBrowser(const std::string& url) override;
    void loadInterAd(int kind) override;
    void showInterAd() override;
    void onUserAgreed() override;
    void onAppLogin() override;
    void onAppExit() override;
    bool getLoginStatus() override;

    // A scheme of http, https or file in any case, something after it, and no control characters.
    static bool isOpenableUrl(const std::string& url);

    // The program started for a link, looked up on PATH; "xdg-open" unless a test gives another. The
    // child's own name (its first argument) stays "xdg-open".
    void setOpenerProgram(std::string program) { opener_ = std::move(program); }
    // Openers started and not yet reaped.
    std::size_t pendingOpeners() const { return children_.size(); }
    // Waits for every opener still running (tests and a clean shutdown; never on a frame).
    void waitForOpeners();

  private:
    void reapFinished();

    std::function<void()> onExit_;
    std::string opener_ = "xdg-open";
    std::vector<pid_t> children_;
};
