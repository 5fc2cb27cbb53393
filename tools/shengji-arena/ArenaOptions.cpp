// SPDX-License-Identifier: MIT
// Reading shengji-arena's command line. Nothing is trusted: every value is checked before the run.
#include "ArenaOptions.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

// The upper bounds handed to parseNumber and quoted in the error messages. arenaUsage spells out
// the 1..64 of --jobs by hand, so a change to kMaxJobs has to be made there too.
constexpr std::uint64_t kMaxPairs = 100'000'000;
constexpr int kMaxJobs = 64;

// A whole decimal number in [lo, hi]; no sign, no spaces, nothing after it.
bool parseNumber(const std::string& text, std::uint64_t lo, std::uint64_t hi, std::uint64_t& out) {
    // The largest 64-bit value has 20 digits, so anything longer is refused, even when it is all
    // leading zeros. Empty text has to stop here: strtoull would read it as 0 without an error.
    if (text.empty() || text.size() > 20) return false;
    // strtoull on its own skips leading spaces and takes a sign, and "-1" would wrap round to
    // 18446744073709551615. Allowing digits alone rules that out.
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number. Twenty nines pass the length check and are caught this way.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0') return false;
    // out is written only once the range holds; on failure the caller's value stays as it was.
    if (value < lo || value > hi) return false;
    out = value;
    return true;
}

// True when the two names lead to one file: the same path spelt two ways ("./", "..", a link on the
// way) or, for files that exist, one file under two names. "-" is standard output.
bool sameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    auto named = [](const std::string& path) { return path == "-" ? std::string("/dev/stdout") : path; };
    std::error_code ec;
    if (fs::equivalent(named(a), named(b), ec) && !ec) return true;
    std::error_code ea;
    std::error_code eb;
    const fs::path ca = fs::weakly_canonical(fs::absolute(named(a), ea), ea);
    const fs::path cb = fs::weakly_canonical(fs::absolute(named(b), eb), eb);
    return !ea && !eb && ca == cb;
}

std::string knownStrategies() {
    std::string names;
    for (const StrategyKind& kind : strategyKinds()) names += (names.empty() ? "" : ", ") + kind.name;
    return names;
}

}  // namespace

const char* arenaUsage() {
    return "usage: shengji-arena --pairs N --seed S --team02 A --team13 B [--mode fixed|match] [--jobs J]\n"
           "                     [--log FILE] [--plot FILE.svg]\n"
           "       shengji-arena --replay SEED --team02 A --team13 B [--start L02,L13,DECLARER]\n"
           "\n"
           "Plays N mirrored pairs: each deal twice, strategy A on seats 0 and 2 and B on seats 1 and 3, "
           "then\n"
           "swapped. Strategies: normal (the computer seats as they are), random (random legal play),\n"
           "expert, expert-lite, expert-deep (the expert seat at three budgets of worlds and plays).\n"
           "  --mode fixed   levels and declarer drawn per deal, the same in both games (default)\n"
           "  --mode match   two matches over the same deals, levels carried by the game's result rules\n"
           "  --jobs J       threads (1..64); the figures are the same for any J\n"
           "  --log FILE     one JSON line per game (- for standard output; the report then goes to\n"
           "                 standard error)\n"
           "  --plot FILE    an SVG chart of the two sides' cumulative levels\n"
           "  --replay SEED  plays the pair of that deal seed again, card by card; with --start the one "
           "game\n"
           "                 of those levels (2..14) and declarer (0..3, 4 open), A on seats 0 and 2\n";
}

bool parseArenaOptions(int argc, const char* const* argv, ArenaOptions& out, std::string& error) {
    out = ArenaOptions();
    std::set<std::string> seen;
    std::string team02;
    std::string team13;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i] != nullptr ? argv[i] : "";
        if (option == "--help" || option == "-h") {
            out.help = true;
            return true;
        }
        static const std::set<std::string> kTakesValue = {"--pairs",  "--seed", "--team02", "--team13",
                                                          "--mode",   "--jobs", "--log",    "--plot",
                                                          "--replay", "--start"};
        if (kTakesValue.count(option) == 0) {
            error = "unknown option '" + option + "'";
            return false;
        }
        if (!seen.insert(option).second) {
            error = option + " is given twice";
            return false;
        }
        if (i + 1 >= argc || argv[i + 1] == nullptr) {
            error = option + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        std::uint64_t n = 0;
        if (option == "--pairs") {
            if (!parseNumber(value, 1, kMaxPairs, n)) {
                error = "--pairs must be a whole number from 1 to " + std::to_string(kMaxPairs) + ", not '" +
                        value + "'";
                return false;
            }
            out.config.pairs = n;
        } else if (option == "--seed" || option == "--replay") {
            if (!parseNumber(value, 0, ~std::uint64_t{0}, n)) {
                error =
                    option + " must be a whole number from 0 to 18446744073709551615, not '" + value + "'";
                return false;
            }
            if (option == "--seed") {
                out.config.seed = n;
            } else {
                out.replay = true;
                out.replaySeed = n;
            }
        } else if (option == "--team02" || option == "--team13") {
            const StrategyKind* kind = findStrategy(value);
            if (kind == nullptr) {
                error =
                    "unknown strategy '" + value + "' for " + option + " (known: " + knownStrategies() + ")";
                return false;
            }
            (option == "--team02" ? out.config.a : out.config.b) = kind;
        } else if (option == "--mode") {
            if (value != "fixed" && value != "match") {
                error = "--mode must be fixed or match, not '" + value + "'";
                return false;
            }
            out.config.mode = value == "match" ? ArenaMode::Match : ArenaMode::Fixed;
        } else if (option == "--jobs") {
            if (!parseNumber(value, 1, kMaxJobs, n)) {
                error = "--jobs must be a whole number from 1 to " + std::to_string(kMaxJobs) + ", not '" +
                        value + "'";
                return false;
            }
            out.config.jobs = static_cast<int>(n);
        } else if (option == "--log" || option == "--plot") {
            if (value.empty()) {
                error = option + " needs a file name";
                return false;
            }
            (option == "--log" ? out.logPath : out.plotPath) = value;
        } else if (option == "--start") {
            // L02,L13,DECLARER
            std::uint64_t parts[3] = {0, 0, 0};
            std::size_t from = 0;
            bool good = true;
            for (int k = 0; k < 3 && good; ++k) {
                const std::size_t comma = value.find(',', from);
                const bool last = k == 2;
                if (last != (comma == std::string::npos)) {
                    good = false;
                    break;
                }
                const std::string piece = value.substr(from, last ? std::string::npos : comma - from);
                good = parseNumber(piece, k < 2 ? 2 : 0, k < 2 ? 14 : 4, parts[k]);
                from = comma + 1;
            }
            if (!good) {
                error = "--start must be L02,L13,DECLARER with levels 2..14 and a declarer 0..4, not '" +
                        value + "'";
                return false;
            }
            out.hasStart = true;
            out.start.level02 = static_cast<int>(parts[0]);
            out.start.level13 = static_cast<int>(parts[1]);
            out.start.declarer = static_cast<PlayerName>(parts[2]);
        }
    }
    if (out.config.a == nullptr || out.config.b == nullptr) {
        error = "--team02 and --team13 are both needed (known: " + knownStrategies() + ")";
        return false;
    }
    if (out.replay) {
        if (seen.count("--pairs") != 0 || seen.count("--seed") != 0 || !out.logPath.empty() ||
            !out.plotPath.empty() || seen.count("--jobs") != 0) {
            error = "--replay plays one deal: --pairs, --seed, --jobs, --log and --plot do not go with it";
            return false;
        }
        return true;
    }
    if (out.hasStart) {
        error = "--start goes only with --replay";
        return false;
    }
    if (seen.count("--pairs") == 0 || seen.count("--seed") == 0) {
        error = "--pairs and --seed are both needed";
        return false;
    }
    // Both written into one file, the chart would end up over the log.
    if (!out.logPath.empty() && !out.plotPath.empty() && sameFile(out.logPath, out.plotPath)) {
        error = "--log and --plot name the same file ('" + out.logPath + "' and '" + out.plotPath +
                "'): give the chart a file of its own";
        return false;
    }
    return true;
}
