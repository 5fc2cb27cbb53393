// SPDX-License-Identifier: MIT
#include "host/AppSettings.h"

#include <atomic>

namespace {

std::atomic<engine::SettingsStore*> g_installed{nullptr};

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
    return installed != nullptr ? *installed : engine::SettingsStore::getInstance();
}

void setAppSettings(engine::SettingsStore* store) { g_installed.store(store, std::memory_order_release); }

KeyValueStore& appKeyValueStore() {
    static AppKeyValueStore* store = new AppKeyValueStore();
    return *store;
}
