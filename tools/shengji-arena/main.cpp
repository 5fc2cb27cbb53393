// SPDX-License-Identifier: MIT
// shengji-arena: how strong the computer seats are, measured on mirrored deals. The logic is the `arena`
// library; this file reads the command line, opens the files and says how the run ended.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "Arena.h"
#include "ArenaOptions.h"

namespace {

// Exit codes: 0 the run is whole, 1 a game broke a rule or the chart could not be written, 2 bad options
// or a log that cannot be written (as the simulator).
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

// A lock-free atomic is safe to set from a signal handler, and the run's threads read it safely.
std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void onInterrupt(int) { gInterrupted.store(true); }

}  // namespace

int main(int argc, char** argv) {
    ArenaOptions options;
    std::string error;
    if (!parseArenaOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "shengji-arena: %s (see --help)\n", error.c_str());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(arenaUsage(), stdout);
        return 0;
    }
    if (options.replay) {
        return replayDeal(stdout, options.config, options.replaySeed,
                          options.hasStart ? &options.start : nullptr)
                   ? 0
                   : kExitFailed;
    }

    std::FILE* log = nullptr;
    if (!options.logPath.empty()) {
        log = options.logPath == "-" ? stdout : std::fopen(options.logPath.c_str(), "w");
        if (log == nullptr) {
            std::fprintf(stderr, "shengji-arena: cannot write the log %s: %s\n", options.logPath.c_str(),
                         std::strerror(errno));
            return kExitUsage;
        }
    }
    std::FILE* plot = nullptr;
    if (!options.plotPath.empty()) {
        plot = std::fopen(options.plotPath.c_str(), "w");
        if (plot == nullptr) {
            std::fprintf(stderr, "shengji-arena: cannot write the chart %s: %s\n", options.plotPath.c_str(),
                         std::strerror(errno));
            if (log != nullptr && log != stdout) std::fclose(log);
            return kExitUsage;
        }
    }

    // Ctrl-C ends the run after the pair in hand: the report of the pairs played, the log whole.
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    const ArenaTotals totals = runArena(options.config, log, &gInterrupted);
    int status = 0;
    // With the log on standard output the report goes to standard error, so the log stays clean JSON.
    std::FILE* report = log == stdout ? stderr : stdout;
    if (!printReport(report, options.config, totals)) status = kExitFailed;
    if (totals.failed) {
        std::fprintf(stderr,
                     "shengji-arena: pair %llu, game %d (deal seed %llu) broke the game's rules: %s\n"
                     "shengji-arena: replay it with: %s\n",
                     static_cast<unsigned long long>(totals.failedPair), totals.failedGame,
                     static_cast<unsigned long long>(totals.failedSetup.seed), totals.failure.c_str(),
                     replayCommand(options.config, totals.failedSetup).c_str());
        status = kExitFailed;
    }
    if (totals.logFailed) {
        std::fprintf(stderr, "shengji-arena: the log %s could not be written: %s\n", options.logPath.c_str(),
                     std::strerror(totals.logErrno));
        status = kExitUsage;
    }
    if (log != nullptr && log != stdout && std::fclose(log) != 0 && !totals.logFailed) {
        std::fprintf(stderr, "shengji-arena: the log %s could not be written: %s\n", options.logPath.c_str(),
                     std::strerror(errno));
        status = kExitUsage;
    }
    if (totals.interrupted) {
        std::fprintf(stderr, "shengji-arena: interrupted after %llu pairs\n",
                     static_cast<unsigned long long>(totals.pairs));
        if (status == 0) status = kExitInterrupted;
    }
    if (plot != nullptr) {
        const std::string svg = plotSvg(options.config, totals);
        const bool written = std::fwrite(svg.data(), 1, svg.size(), plot) == svg.size();
        if (std::fclose(plot) != 0 || !written) {
            std::fprintf(stderr, "shengji-arena: the chart %s could not be written\n",
                         options.plotPath.c_str());
            status = kExitFailed;
        }
    }
    return status;
}
