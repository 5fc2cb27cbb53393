// SPDX-License-Identifier: MIT
// The one place through which the game reaches its host. Every operation forwards to the installed
// host; with none installed they do nothing, and the sign-in question answers true, as the phone does
// when it cannot find its activity. UI thread only.
#pragma once

#include <string>

#include "host/AppHost.h"

class PlatformApi {
  public:
    PlatformApi() = delete;

    // The host is not owned and must outlive its use; null removes it.
    static void setHost(AppHost* host);
    static AppHost* getHost();

    // False when the link was not opened: a null URL, no host, or a host that could not hand it on.
    static bool openUrl(const char* url);
    // What a person can open by hand for a link: a file link's path, its %XX escapes decoded; any other
    // link as it is. Control characters (a terminal or a label would act on them) become '?'.
    static std::string linkAsText(const std::string& url);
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
