// SPDX-License-Identifier: MIT
// The figures of the statistics, computed once from the history for both the statistics page and
// `shengji --stats`, and their plain-text and JSON forms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/MatchHistory.h"

// A share as the figures show it: the count, out of how many, and the whole percent (rounded half
// up; 0 when out of none).
struct Share {
    std::int64_t count = 0;
    std::int64_t of = 0;
    int percent() const;
    bool operator==(const Share&) const = default;
};

struct LevelFigures {
    std::int64_t deals = 0;
    Share won;
    Share declaredWon;  // of the deals we declared
    Share defendedWon;  // of the deals we defended
    bool operator==(const LevelFigures&) const = default;
};

// The levels after one deal, for the chart (15 and above: past the ace).
struct ChartPoint {
    int us = 2;
    int them = 2;
    bool operator==(const ChartPoint&) const = default;
};

struct MatchFigures {
    static constexpr std::size_t kChartDeals = 100;

    std::int64_t deals = 0;
    Share won;
    Share declaredWon;
    Share defendedWon;
    std::int64_t matches = 0;
    std::int64_t matchesWon = 0;
    std::int64_t levelsGained = 0;
    std::int64_t levelsLost = 0;
    std::int64_t bestStreak = 0;
    std::int64_t currentStreak = 0;
    std::int64_t takeBacks = 0;
    std::int64_t takeBacksWon = 0;
    // The defenders' average points, in tenths (rounded half up), when we declare and when we defend;
    // -1 when there was no such deal.
    int averageDeclaringTenths = -1;
    int averageDefendingTenths = -1;
    LevelFigures byLevel[HistoryTotals::kLevels];
    // The last deals kept, oldest first, at most kChartDeals.
    std::vector<ChartPoint> chart;
    bool operator==(const MatchFigures&) const = default;
};

MatchFigures computeFigures(const MatchHistory& history);

// "12.5" for 125 tenths, "-" for none.
std::string tenthsText(int tenths);
// The figures as lines of plain text, and as one JSON object on one line; both end with a line end.
std::string figuresText(const MatchFigures& figures);
std::string figuresJson(const MatchFigures& figures);
