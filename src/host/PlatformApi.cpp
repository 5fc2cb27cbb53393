// SPDX-License-Identifier: MIT
#include "host/PlatformApi.h"

AppHost::~AppHost() = default;

namespace {

// Set and read on the UI thread only, like every call below.
AppHost* g_host = nullptr;

}  // namespace

void PlatformApi::setHost(AppHost* host) { g_host = host; }

AppHost* PlatformApi::getHost() { return g_host; }

bool PlatformApi::openUrl(const char* url) {
    return g_host != nullptr && url != nullptr && g_host->openBrowser(url);
}

std::string PlatformApi::linkAsText(const std::string& url) {
    auto hexValue = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string text = url;
    std::string scheme = url.substr(0, 7);
    for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (scheme == "file://") {
        // file:///a/b or file://localhost/a/b: the path starts at the first slash after the host.
        const std::size_t slash = url.find('/', 7);
        const std::string host = url.substr(7, slash == std::string::npos ? std::string::npos : slash - 7);
        if (slash != std::string::npos && (host.empty() || host == "localhost")) {
            text.clear();
            for (std::size_t i = slash; i < url.size(); ++i) {
                const int high = i + 2 < url.size() ? hexValue(url[i + 1]) : -1;
                const int low = i + 2 < url.size() ? hexValue(url[i + 2]) : -1;
                if (url[i] == '%' && high >= 0 && low >= 0) {
                    text += static_cast<char>(high * 16 + low);
                    i += 2;
                } else {
                    text += url[i];
                }
            }
        }
    }
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return text;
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
