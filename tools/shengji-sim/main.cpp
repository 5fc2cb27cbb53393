// SPDX-License-Identifier: MIT
// shengji-sim: plays whole matches of four seats through the game thread and checks every deal.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SimOptions.h"
#include "Simulator.h"

namespace {

volatile std::sig_atomic_t gInterrupted = 0;

// Ctrl-C asks the run to stop once the deal in hand is played and its line written whole.
extern "C" void onInterrupt(int) { gInterrupted = 1; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    SimOptions options;
    std::string error;
    switch (parseSimOptions(args, options, error)) {
        case ParseOutcome::Help:
            std::fputs(simUsage(), stdout);
            return 0;
        case ParseOutcome::Error:
            std::fprintf(stderr, "shengji-sim: %s (try --help)\n", error.c_str());
            return 2;
        case ParseOutcome::Run:
            break;
    }

    // "-" puts the log on standard output; the summary then goes to standard error.
    const bool logToStdout = options.logPath == "-";
    const std::string logName = logToStdout ? "standard output" : "'" + options.logPath + "'";
    std::FILE* log = nullptr;
    if (logToStdout) {
        log = stdout;
    } else if (!options.logPath.empty()) {
        log = std::fopen(options.logPath.c_str(), "wb");
        if (log == nullptr) {
            std::fprintf(stderr, "shengji-sim: cannot write the log %s: %s\n", logName.c_str(),
                         std::strerror(errno));
            return 2;
        }
    }

    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // A write the interrupt lands in carries on; the run checks the flag between deals.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);

    Simulator simulator(options);
    SimSummary summary = simulator.run(log, stderr, &gInterrupted);
    int closeErrno = 0;
    if (log != nullptr && !logToStdout && std::fclose(log) != 0 && !summary.logFailed) {
        closeErrno = errno;
        summary.logFailed = true;
    }
    std::FILE* summaryOut = logToStdout ? stderr : stdout;
    const bool summaryWritten = printSummary(summaryOut, summary);
    if (summary.logFailed) {
        const int reason = summary.logFailedAt > 0 ? summary.logErrno : closeErrno;
        if (summary.logFailedAt > 0) {
            std::fprintf(stderr, "shengji-sim: writing the log %s failed at deal %llu: %s\n", logName.c_str(),
                         static_cast<unsigned long long>(summary.logFailedAt),
                         reason != 0 ? std::strerror(reason) : "write error");
        } else {
            std::fprintf(stderr, "shengji-sim: writing the log %s failed: %s\n", logName.c_str(),
                         reason != 0 ? std::strerror(reason) : "write error");
        }
        return 2;
    }
    if (!summaryWritten) {
        std::fprintf(stderr, "shengji-sim: writing the summary failed: %s\n", std::strerror(errno));
        return 1;
    }
    if (summary.interrupted) {
        std::fprintf(stderr, "shengji-sim: interrupted after %llu deals\n",
                     static_cast<unsigned long long>(summary.deals));
        return 130;
    }
    return summary.failedDeals > 0 || summary.rejected > 0 ? 1 : 0;
}
