// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The simulator's command line:
//
//   shengji-sim --deals N --seed S [--log FILE] [--threads]
//
// Each option takes its value as the next argument or after '=' (--deals=100).
struct SimOptions {
    std::uint64_t deals = 0;
    std::uint64_t seed = 0;
    std::string logPath;   // empty: no log; "-": standard output
    bool threads = false;  // the real two-thread mode instead of stepping the game on one thread
};

enum class ParseOutcome {
    Run,    // the options are complete
    Help,   // --help: print the usage and stop
    Error,  // `error` holds one line saying what is wrong
};

// `args` are the arguments after the program name.
ParseOutcome parseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

// The usage text, several lines ending in a newline.
const char* simUsage();
