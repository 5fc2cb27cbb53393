// SPDX-License-Identifier: MIT
#include "host/RecordingHost.h"

#include <algorithm>

bool RecordingHost::openBrowser(const std::string& url) {
    calls_.push_back("openBrowser(" + url + ")");
    return !openFails_;
}

void RecordingHost::loadInterAd(int kind) { calls_.push_back("loadInterAd(" + std::to_string(kind) + ")"); }

void RecordingHost::showInterAd() { calls_.push_back("showInterAd()"); }

void RecordingHost::onUserAgreed() { calls_.push_back("onUserAgreed()"); }

void RecordingHost::onAppLogin() { calls_.push_back("onAppLogin()"); }

void RecordingHost::onAppExit() { calls_.push_back("onAppExit()"); }

bool RecordingHost::getLoginStatus() {
    calls_.push_back("getLoginStatus()");
    return loginStatus_;
}

int RecordingHost::count(const std::string& call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}
