// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "Arena.h"

// The command line of shengji-arena.
struct ArenaOptions {
    ArenaConfig config;
    std::string logPath;   // empty: no log
    std::string plotPath;  // empty: no chart
    bool help = false;
    bool replay = false;
    std::uint64_t replaySeed = 0;
    bool hasStart = false;  // --start: the one game's levels and declarer
    GameSetup start;
};

// False, with one line saying what is wrong, when the arguments cannot be used.
bool parseArenaOptions(int argc, const char* const* argv, ArenaOptions& out, std::string& error);
const char* arenaUsage();
