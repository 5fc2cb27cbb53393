// SPDX-License-Identifier: MIT
// The host around the native game. On the phone it is the Android activity; on the desktop a small
// class that opens the browser and closes the window. The operations keep the names the phone host
// gives them, so a phone host can implement this interface as it is.
#pragma once

#include <string>

class AppHost {
  public:
    virtual ~AppHost();

    // True when the link was handed to the browser (whether the page then shows is the browser's
    // business); false when it could not be, so that the game can show the person the page to open.
    virtual bool openBrowser(const std::string& url) = 0;
    // Interstitial advertisements: load one of a kind, show the one loaded.
    virtual void loadInterAd(int kind) = 0;
    virtual void showInterAd() = 0;
    // The player accepted the user agreement and the privacy policy.
    virtual void onUserAgreed() = 0;
    virtual void onAppLogin() = 0;
    virtual void onAppExit() = 0;
    // True when the user is signed in.
    virtual bool getLoginStatus() = 0;
};
