// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The simulator's command line:
//
//   shengji-sim --deals N --seed S [--log FILE] [--threads] [--jobs J]
//
// Each option takes its value as the next argument or after '=' (--deals=100).
struct SimOptions {
    std::uint64_t deals = 0;
    std::uint64_t seed = 0;
    std::string logPath;   // empty: no log; "-": standard output
    bool threads = false;  // the real two-thread mode instead of stepping the game on one thread
    int jobs = 1;          // deals played at once, each on a thread of its own
    // With several jobs: the deals of one thread's stretch in a block (not on the command line; a test
    // makes it small to cross blocks). Enough that putting a stretch's guessed start right, a few hundred
    // deals as a rule, is a small part of it, and few enough that a block's lines fit in memory.
    std::uint64_t stretchDeals = 2'000;
};

// The most threads --jobs may ask for.
inline constexpr int kMaxSimJobs = 64;

enum class ParseOutcome {
    Run,    // the options are complete
    Help,   // --help: print the usage and stop
    Error,  // `error` holds one line saying what is wrong
};

// `args` are the arguments after the program name.
ParseOutcome parseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

// The usage text, several lines ending in a newline.
const char* simUsage();
