// SPDX-License-Identifier: MIT
// shengji-arena: how strong the computer seats are, measured on mirrored deals. The logic is the `arena`
// library; this file reads the command line, opens the files and says how the run ended.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "Arena.h"
#include "ArenaOptions.h"

namespace {

// Exit codes: 0 the run is whole, 1 a game broke a rule or the report (or the replay) could not be
// written, 2 bad options or a log or chart that cannot be written (as the simulator).
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

// A lock-free atomic is safe to set from a signal handler, and the run's threads read it safely.
std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void onInterrupt(int) { gInterrupted.store(true); }

// A standard stream the caller closed (`>&-`) gets a descriptor that refuses every write: a file opened
// later never takes its number (the report would land in the log), and writing to the stream fails as it
// should, with "Bad file descriptor".
void holdClosedStreams() {
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

// The reason of the write that failed last; a failure that left no reason is still one.
const char* writeError(int reason) { return reason != 0 ? std::strerror(reason) : "write error"; }

}  // namespace

int main(int argc, char** argv) {
    holdClosedStreams();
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
        errno = 0;
        const bool played = replayDeal(stdout, options.config, options.replaySeed,
                                       options.hasStart ? &options.start : nullptr);
        if (std::ferror(stdout) != 0) {
            std::fprintf(stderr, "shengji-arena: writing the replay failed: %s\n", writeError(errno));
            return kExitFailed;
        }
        return played ? 0 : kExitFailed;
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
    errno = 0;
    if (!printReport(report, options.config, totals)) {
        std::fprintf(stderr, "shengji-arena: writing the report failed: %s\n", writeError(errno));
        status = kExitFailed;
    }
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
        errno = 0;
        const bool written = std::fwrite(svg.data(), 1, svg.size(), plot) == svg.size();
        int reason = written ? 0 : errno;
        errno = 0;
        const bool closed = std::fclose(plot) == 0;
        if (!closed && reason == 0) reason = errno;
        if (!written || !closed) {
            std::fprintf(stderr, "shengji-arena: the chart %s could not be written: %s\n",
                         options.plotPath.c_str(), writeError(reason));
            status = kExitUsage;
        }
    }
    return status;
}
