// shengji-sim: plays whole matches of four seats through the game thread and checks every deal.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SimOptions.h"
#include "Simulator.h"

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

    std::FILE* log = nullptr;
    if (!options.logPath.empty()) {
        log = std::fopen(options.logPath.c_str(), "wb");
        if (log == nullptr) {
            std::fprintf(stderr, "shengji-sim: cannot write the log '%s': %s\n", options.logPath.c_str(),
                         std::strerror(errno));
            return 2;
        }
    }

    Simulator simulator(options);
    const SimSummary summary = simulator.run(log, stderr);
    bool logFailed = false;
    if (log != nullptr) {
        logFailed = std::ferror(log) != 0;
        logFailed = std::fclose(log) != 0 || logFailed;
    }
    printSummary(stdout, summary);
    if (logFailed) {
        std::fprintf(stderr, "shengji-sim: writing the log '%s' failed\n", options.logPath.c_str());
        return 2;
    }
    return summary.failedDeals > 0 || summary.rejected > 0 ? 1 : 0;
}
