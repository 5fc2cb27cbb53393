// SPDX-License-Identifier: MIT
#include "host/AppSettings.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

std::atomic<engine::SettingsStore*> g_installed{nullptr};

// A stored value's range, as its reader takes it, and what that reader does with anything else. The
// readers live above the host, in the rules, the table and the shell; a test holds each range to its
// reader.
struct StoredRange {
    const char* key;
    int low;
    int high;
    const char* allowed;           // in words
    const char* instead;           // what is used instead
    bool (*extra)(int) = nullptr;  // a further test inside low..high
};

constexpr const char* kMatchStartsOver = "the match starts over at level 2 with the declarer open";
// The shell's bounds of a window (the host sits below the shell; a test holds the two equal).
constexpr int kMinWindowWidth = 480;
constexpr int kMinWindowHeight = 270;
constexpr int kMaxWindowSide = 16384;

bool isPace(int value) { return value != 3; }

const StoredRange kRanges[] = {
    {"PlayerPointKey", 2, 14, "2..14", kMatchStartsOver},
    {"AIPOINTKEY", 2, 14, "2..14", kMatchStartsOver},
    {"MAINPLAYERKEY", 0, 4, "0..4", kMatchStartsOver},
    {"BGMASIC", 1, 2, "1 (off) or 2 (on)", "the music is on (2)"},
    {"GAMEMUSIC", 1, 2, "1 (off) or 2 (on)", "the sound effects are on (2)"},
    {"UserAgreed", 0, 1, "0 or 1", "the agreement is asked for again (0)"},
    {"CardCounterOpen", 0, 1, "0 or 1", "the card counter starts closed (0)"},
    {"GamePace", 1, 4, "1, 2 or 4", "the normal pace (1)", isPace},
    {"AILEVELKEY", 0, 1, "0 or 1", "the normal computer seats (0)"},
    {"WindowWidth", kMinWindowWidth, kMaxWindowSide, "480..16384", "the window opens at 1280 x 720"},
    {"WindowHeight", kMinWindowHeight, kMaxWindowSide, "270..16384", "the window opens at 1280 x 720"},
    {"WindowFullscreen", 0, 1, "0 or 1", "the game opens in a window (0)"},
    {"Language", 0, 2, "0 (the locale's), 1 (Chinese) or 2 (English)", "the locale's language (0)"},
};

const StoredRange* findRange(const std::string& key) {
    for (const StoredRange& range : kRanges) {
        if (key == range.key) return &range;
    }
    return nullptr;
}

// Asks appSettings() at every call, so the rules keep one pointer while tests swap the file under it.
class AppKeyValueStore : public KeyValueStore {
  public:
    int getIntegerForKey(const std::string& key, int def) const override {
        return SettingsKeyValueStore(appSettings()).getIntegerForKey(key, def);
    }
    void setIntegerForKey(const std::string& key, int value) override {
        SettingsKeyValueStore(appSettings()).setIntegerForKey(key, value);
    }
    void flush() override {}
};

}  // namespace

int SettingsKeyValueStore::getIntegerForKey(const std::string& key, int def) const {
    return store_.getInteger(key, def);
}

void SettingsKeyValueStore::setIntegerForKey(const std::string& key, int value) {
    store_.setInteger(key, value);
}

engine::SettingsStore& appSettings() {
    engine::SettingsStore* installed = g_installed.load(std::memory_order_acquire);
    if (installed != nullptr) return *installed;
    static std::once_flag reported;
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    std::call_once(reported, [&store] { reportUnusableStoredValues(store); });
    return store;
}

void setAppSettings(engine::SettingsStore* store) {
    if (store != nullptr) reportUnusableStoredValues(*store);
    g_installed.store(store, std::memory_order_release);
}

bool isUsableStoredValue(const std::string& key, int value) {
    const StoredRange* range = findRange(key);
    if (range == nullptr) return true;
    return value >= range->low && value <= range->high && (range->extra == nullptr || range->extra(value));
}

int reportUnusableStoredValues(const engine::SettingsStore& store) {
    int lines = 0;
    for (const StoredRange& range : kRanges) {
        if (!store.hasKey(range.key)) continue;
        const int value = store.getInteger(range.key);
        if (isUsableStoredValue(range.key, value)) continue;
        std::fprintf(stderr, "settings: \"%s\" is %d in %s, not %s; %s instead\n", range.key, value,
                     store.getPath().c_str(), range.allowed, range.instead);
        ++lines;
    }
    // One level without the other is no match the rules can go on with either.
    const char* levels[] = {"PlayerPointKey", "AIPOINTKEY"};
    for (int i = 0; i < 2; ++i) {
        const char* missing = levels[i];
        const char* present = levels[1 - i];
        if (store.hasKey(missing) || !store.hasKey(present) || store.getInteger(present) == 0) continue;
        std::fprintf(stderr, "settings: \"%s\" is missing from %s while \"%s\" is stored; %s instead\n",
                     missing, store.getPath().c_str(), present, kMatchStartsOver);
        ++lines;
    }
    return lines;
}

KeyValueStore& appKeyValueStore() {
    static AppKeyValueStore* store = new AppKeyValueStore();
    return *store;
}
