// SPDX-License-Identifier: MIT
#pragma once

#include "rules/KeyValueStore.h"

// The computer seats' level, a stored setting: 普通, the computer seats as they are (the default), or
// 高手, the expert seat that plays each turn out in imagined worlds (ExpertPlayer). A change applies
// from the next deal on.
enum class ComputerLevel : int {
    Normal = 0,  // 普通
    Expert = 1,  // 高手
};

inline constexpr const char* kComputerLevelKey = "AILEVELKEY";

// 普通 for anything stored that is not a known level, as for a setting never stored.
inline ComputerLevel readComputerLevel(const KeyValueStore& store) {
    return store.getIntegerForKey(kComputerLevelKey, 0) == static_cast<int>(ComputerLevel::Expert)
               ? ComputerLevel::Expert
               : ComputerLevel::Normal;
}

inline void storeComputerLevel(KeyValueStore& store, ComputerLevel level) {
    store.setIntegerForKey(kComputerLevelKey, static_cast<int>(level));
    store.flush();
}
