// SPDX-License-Identifier: MIT
#include "host/PlatformApi.h"

AppHost::~AppHost() = default;

namespace {

// Set and read on the UI thread only, like every call below.
AppHost* g_host = nullptr;

}  // namespace

void PlatformApi::setHost(AppHost* host) { g_host = host; }

AppHost* PlatformApi::getHost() { return g_host; }

void PlatformApi::openUrl(const char* url) {
    if (g_host != nullptr && url != nullptr) g_host->openBrowser(url);
}

void PlatformApi::loadInterAd(int kind) {
    if (g_host != nullptr) g_host->loadInterAd(kind);
}

void PlatformApi::showInterAd() {
    if (g_host != nullptr) g_host->showInterAd();
}

void PlatformApi::onUserAgreed() {
    if (g_host != nullptr) g_host->onUserAgreed();
}

void PlatformApi::onAppLogin() {
    if (g_host != nullptr) g_host->onAppLogin();
}

void PlatformApi::onAppExit() {
    if (g_host != nullptr) g_host->onAppExit();
}

// Only a host that answers can say no; without one the game carries on as if signed in.
bool PlatformApi::getLoginStatus() { return g_host == nullptr || g_host->getLoginStatus(); }

void PlatformApi::requestIdfa() {}

void PlatformApi::initSaftAreaLeft() {}

float PlatformApi::getSaftAreaLeft() { return 0.0f; }
