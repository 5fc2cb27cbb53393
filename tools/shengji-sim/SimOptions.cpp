// SPDX-License-Identifier: MIT
// Reading the simulator's command line.
#include "SimOptions.h"

#include <limits>

namespace {

// A whole number of decimal digits with no sign; false when it is anything else or too large.
bool parseCount(const std::string& text, std::uint64_t& out) {
    if (text.empty()) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Dividing first keeps the test itself from overflowing: v * 10 + digit fits exactly when
        // v is at most (max - digit) / 10. With v = 1844674407370955161 the digit 5 passes and
        // gives 18446744073709551615, the largest value, while the digit 6 lowers the bound to
        // 1844674407370955160 and is refused.
        if (v > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
        v = v * 10 + digit;
    }
    // Written only on success, so a refused text leaves the caller's value as it was.
    out = v;
    return true;
}

// A value as an error line shows it: at most 80 characters, the cut marked, so that an absurd argument
// never floods the terminal.
std::string shown(const std::string& text) {
    constexpr std::size_t kMax = 80;
    if (text.size() <= kMax) return text;
    return text.substr(0, kMax - 3) + "...";
}

// Picks the error message only: "-5" is called negative, while "-" and "-5x" fall to the general
// message. The size test is needed because a lone "-" has no character after it that is not a
// digit.
bool looksNegative(const std::string& text) {
    return text.size() > 1 && text[0] == '-' && text.find_first_not_of("0123456789", 1) == std::string::npos;
}

bool numberOption(const std::string& name, const std::string& value, std::uint64_t& out, std::string& error) {
    if (parseCount(value, out)) return true;
    if (looksNegative(value)) {
        error = name + " must not be negative: '" + shown(value) + "'";
    } else {
        error = name + " needs a whole number, not '" + shown(value) + "'";
    }
    return false;
}

}  // namespace

const char* simUsage() {
    return "usage: shengji-sim --deals N --seed S [--log FILE] [--threads] [--jobs J]\n"
           "  --deals N    play N consecutive deals of one match (levels and declarer carry over)\n"
           "  --seed S     the run's seed; the same seed plays the same deals\n"
           "  --log FILE   write one JSON object per deal per line to FILE ('-': standard output,\n"
           "               the summary then going to standard error)\n"
           "  --threads    run the game on its own thread, as the game does (not reproducible)\n"
           "  --jobs J     play deals on J threads at once (1..64, default 1); the log, the reports and\n"
           "               the summary's counts are the same for any J\n";
}

ParseOutcome parseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    SimOptions options;
    bool haveDeals = false;
    bool haveSeed = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        if (name.rfind("--", 0) == 0) {
            const std::size_t eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlineValue = true;
            }
        }
        if (name == "--help" || name == "-h") return ParseOutcome::Help;

        const bool takesValue = name == "--deals" || name == "--seed" || name == "--log" || name == "--jobs";
        if (name == "--threads") {
            if (inlineValue) {
                error = "--threads takes no value";
                return ParseOutcome::Error;
            }
            options.threads = true;
            continue;
        }
        if (!takesValue) {
            error = name.rfind("-", 0) == 0 ? "unknown option '" + shown(name) + "'"
                                            : "unexpected argument '" + shown(name) + "'";
            return ParseOutcome::Error;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return ParseOutcome::Error;
            }
            value = args[++i];
        }
        if (name == "--deals") {
            if (!numberOption(name, value, options.deals, error)) return ParseOutcome::Error;
            haveDeals = true;
        } else if (name == "--seed") {
            if (!numberOption(name, value, options.seed, error)) return ParseOutcome::Error;
            haveSeed = true;
        } else if (name == "--jobs") {
            std::uint64_t jobs = 0;
            if (!parseCount(value, jobs) || jobs < 1 || jobs > static_cast<std::uint64_t>(kMaxSimJobs)) {
                error = "--jobs must be a whole number from 1 to " + std::to_string(kMaxSimJobs) + ", not '" +
                        shown(value) + "'";
                return ParseOutcome::Error;
            }
            options.jobs = static_cast<int>(jobs);
        } else {
            if (value.empty()) {
                error = "--log needs a file name";
                return ParseOutcome::Error;
            }
            options.logPath = value;
        }
    }
    if (!haveDeals) {
        error = "--deals is missing (how many deals to play)";
        return ParseOutcome::Error;
    }
    if (!haveSeed) {
        error = "--seed is missing (the run's seed)";
        return ParseOutcome::Error;
    }
    out = options;
    return ParseOutcome::Run;
}
