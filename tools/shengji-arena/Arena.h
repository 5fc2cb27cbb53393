// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ArenaGame.h"
#include "ArenaStats.h"
#include "Strategy.h"

// Mirrored pairs: each deal's cards are played twice, strategy A on seats 0 and 2 and B on seats 1 and 3
// (game 0), then swapped (game 1), everything else equal, so that the luck of the cards cancels.
//
// fixed: the two sides' levels and the declarer seat are drawn from the pair's seed, the same in both
// games. match: two matches over the same sequence of deals, A starting on seats 0 and 2 in the first and
// B in the second; each carries its levels and declarer by the game's own result rules and starts over
// (levels 2, declarer open) once a side has gone past the ace.
enum class ArenaMode { Fixed, Match };

struct ArenaConfig {
    std::uint64_t pairs = 0;
    std::uint64_t seed = 0;
    ArenaMode mode = ArenaMode::Fixed;
    int jobs = 1;
    const StrategyKind* a = nullptr;  // --team02: seats 0 and 2 in game 0 of each pair
    const StrategyKind* b = nullptr;  // --team13
};

// What one strategy came to over the run. Fractions and means are over deals, their errors over pairs.
struct SideFigures {
    PairRatio won;
    PairRatio wonDeclaring;
    PairRatio wonDefending;
    PairRatio defencePoints;  // the defenders' points in the deals it defended
    PairRatio levels;         // levels its side gained, per deal
    PairRatio gainedLevel;    // deals in which its side gained a level
    std::uint64_t matchesWon = 0;
    std::uint64_t cutDowns = 0;  // its dumps that another hand beat
};

struct ArenaTotals {
    std::uint64_t pairs = 0;  // pairs played whole
    std::uint64_t deals = 0;
    std::array<SideFigures, 2> side;  // A, B
    // A's points defending minus B's, over the pairs in which each defended once (every pair in fixed mode).
    MeanOf pairedDifference;
    std::uint64_t matches = 0;  // matches finished (match mode)
    // The levels each side has gained in all; and the same after every levelStride-th pair and after the
    // last, for the chart (about a thousand points, however long the run).
    std::array<std::int64_t, 2> levelsGained = {0, 0};
    struct LevelPoint {
        std::uint64_t pair = 0;
        std::array<std::int64_t, 2> levels = {0, 0};
        bool operator==(const LevelPoint&) const = default;
    };
    std::vector<LevelPoint> cumulativeLevels;
    std::uint64_t levelStride = 1;
    double elapsedSeconds = 0.0;

    // The run stopped: a game broke a rule (the first in pair order), or a log line could not be written.
    bool failed = false;
    std::string failure;
    std::uint64_t failedPair = 0;
    int failedGame = 0;
    GameSetup failedSetup;
    bool logFailed = false;
    int logErrno = 0;
    bool interrupted = false;
};

// The games of pair `pair` in fixed mode, and the setup's strategies for game 0 or 1 of any mode.
GameSetup fixedSetup(const ArenaConfig& config, std::uint64_t pairSeed, int game);
void setTeams(const ArenaConfig& config, int game, GameSetup& setup);

// Adds a pair to the totals (the two games in order: A on seats 0 and 2, then B).
void addPair(ArenaTotals& totals, const std::array<GameResult, 2>& games);

// Plays the run on config.jobs threads. The games are put together in pair order whatever the threads, so
// the figures and the log are the same for any number of them. `log` (may be null) gets one JSON line per
// game. The run stops at the first game that breaks a rule, with its setup. When `stop` (may be null)
// becomes true the run ends after the pair in hand, its lines whole; a signal handler may set it.
ArenaTotals runArena(const ArenaConfig& config, std::FILE* log, const std::atomic<bool>* stop = nullptr);

// One JSON object for a game, with its line's end.
void appendGameJson(std::string& out, const ArenaConfig& config, std::uint64_t pair, int game,
                    const GameSetup& setup, const GameResult& result);

// The report, per strategy. False when it could not be written whole.
bool printReport(std::FILE* out, const ArenaConfig& config, const ArenaTotals& totals);

// An SVG chart of the two sides' cumulative levels over the pairs.
std::string plotSvg(const ArenaConfig& config, const ArenaTotals& totals);

// The command line that replays the failed game's pair.
std::string replayCommand(const ArenaConfig& config, const GameSetup& setup);

// Plays a deal again and writes every call, the bury and every trick, then the result. Without `start`
// both games of the fixed-mode pair of that seed; with it the one game of `start`'s levels and declarer,
// A on seats 0 and 2 (what a failed match-mode game needs). False when a game broke a rule (said on
// `out`).
bool replayDeal(std::FILE* out, const ArenaConfig& config, std::uint64_t seed, const GameSetup* start);
