// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A level as the table writes it: 2..10 as numbers, 11..14 as "J", "Q", "K", "A"; anything else is
// not a level and gives "".
inline std::string levelText(int level) {
    if (level >= 2 && level <= 10) return std::to_string(level);
    switch (level) {
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        case 14:
            return "A";
        default:
            return "";
    }
}
