// SPDX-License-Identifier: MIT
// The one place through which the game reaches its host. Every operation forwards to the installed
// host; with none installed they do nothing, and the sign-in question answers true, as the phone does
// when it cannot find its activity. UI thread only.
#pragma once

#include "host/AppHost.h"

class PlatformApi {
  public:
    PlatformApi() = delete;

    // The host is not owned and must outlive its use; null removes it.
    static void setHost(AppHost* host);
    static AppHost* getHost();

    // A null URL is ignored.
    static void openUrl(const char* url);
    static void loadInterAd(int kind);
    static void showInterAd();
    static void onUserAgreed();
    static void onAppLogin();
    static void onAppExit();
    static bool getLoginStatus();

    // Nothing to do here: no advertising id, and no left safe-area inset on this platform.
    static void requestIdfa();
    static void initSaftAreaLeft();
    static float getSaftAreaLeft();
};
