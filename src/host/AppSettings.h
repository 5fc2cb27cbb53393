// SPDX-License-Identifier: MIT
// Everything the app stores lives in one settings file: the levels and the next declarer of the rules
// ("PlayerPointKey", "AIPOINTKEY", "MAINPLAYERKEY"), the sound switches ("BGMASIC", "GAMEMUSIC") and
// the player's consent ("UserAgreed") and the language ("Language").
#pragma once

#include <string>

#include "engine/Settings.h"
#include "rules/KeyValueStore.h"

// The rules' stored levels kept in the engine's settings file. The settings store writes every change
// to disk at once, so there is nothing left for flush to do. Safe from both threads, as the settings
// store is.
class SettingsKeyValueStore : public KeyValueStore {
  public:
    explicit SettingsKeyValueStore(engine::SettingsStore& store) : store_(store) {}

    int getIntegerForKey(const std::string& key, int def) const override;
    // A value that cannot be written stays in memory for this run; the settings store reports it.
    void setIntegerForKey(const std::string& key, int value) override;
    void flush() override {}

  private:
    engine::SettingsStore& store_;
};

// The settings of the app: the engine's process store unless a test or tool installed its own.
engine::SettingsStore& appSettings();
// Installs a store (not owned; it must outlive its use) and reports its unusable values; null goes back
// to the process store. Install before the game thread starts: the pointer is shared, the store it points to
// is read by both threads.
void setAppSettings(engine::SettingsStore* store);
// The rules' view of appSettings(); it follows setAppSettings, so it may be handed out once.
KeyValueStore& appKeyValueStore();

// Whether the app's reader of `key` can use `value`: the levels 2..14 ("PlayerPointKey",
// "AIPOINTKEY"), the declarer 0..4 ("MAINPLAYERKEY"), the sound switches 1 or 2, the consent, the
// card counter, the computer level and fullscreen 0 or 1, the language 0..2, the pace 1, 2 or 4, the window's
// width and height within what the window takes. True for a key without a range.
bool isUsableStoredValue(const std::string& key, int value);
// Says on standard error, one line each, which stored values the app cannot use: the key, the
// value, and what is used instead (a level, the declarer, or a level missing beside the other:
// the match starts over). Answers how many lines. setAppSettings does it for the store it
// installs, appSettings() once for the process store.
int reportUnusableStoredValues(const engine::SettingsStore& store);
