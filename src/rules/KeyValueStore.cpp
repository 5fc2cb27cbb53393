// SPDX-License-Identifier: MIT
#include "rules/KeyValueStore.h"

// Keeps integers in a map in memory, with nothing written to disk. Each method takes the same
// non-recursive mutex, so calls may come from several threads, but no method may call another
// while holding it.
int MemoryKeyValueStore::getIntegerForKey(const std::string& key, int def) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

void MemoryKeyValueStore::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> guard(lock_);
    values_[key] = value;
}

void MemoryKeyValueStore::flush() {
    std::lock_guard<std::mutex> guard(lock_);
    // Only counts the call; values are already readable once set.
    ++flushCount_;
}

bool MemoryKeyValueStore::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> guard(lock_);
    return values_.count(key) != 0;
}

int MemoryKeyValueStore::getFlushCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return flushCount_;
}

DealStartStore::DealStartStore(int playerPoint, int aiPoint, int declarer)
    : playerPoint_(playerPoint), aiPoint_(aiPoint), declarer_(declarer) {}

void DealStartStore::set(int playerPoint, int aiPoint, int declarer) {
    playerPoint_ = playerPoint;
    aiPoint_ = aiPoint;
    declarer_ = declarer;
}

int DealStartStore::getIntegerForKey(const std::string& key, int def) const {
    if (key == "PlayerPointKey") return playerPoint_;
    if (key == "AIPOINTKEY") return aiPoint_;
    if (key == "MAINPLAYERKEY") return declarer_;
    return def;
}
