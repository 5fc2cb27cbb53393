// SPDX-License-Identifier: MIT
#include "host/MatchStats.h"

namespace {

int averageTenths(std::int64_t sum, std::int64_t count) {
    if (count <= 0) return -1;
    return static_cast<int>((sum * 20 + count) / (count * 2));
}

const char* const kLevelNames[HistoryTotals::kLevels] = {"normal", "expert"};

std::string shareText(const Share& s) {
    return std::to_string(s.count) + " of " + std::to_string(s.of) + " (" + std::to_string(s.percent()) +
           "%)";
}

std::string shareJson(const Share& s) {
    return "{\"count\":" + std::to_string(s.count) + ",\"of\":" + std::to_string(s.of) +
           ",\"percent\":" + std::to_string(s.percent()) + "}";
}

std::string tenthsJson(int tenths) { return tenths < 0 ? "null" : tenthsText(tenths); }

// "1 deal", "2 deals".
std::string dealsText(std::int64_t n) { return std::to_string(n) + (n == 1 ? " deal" : " deals"); }

}  // namespace

int Share::percent() const {
    if (of <= 0) return 0;
    return static_cast<int>((count * 200 + of) / (of * 2));
}

MatchFigures computeFigures(const MatchHistory& history) {
    const HistoryTotals totals = history.totals();
    const DealTally all = totals.all();
    MatchFigures f;
    f.deals = all.deals;
    f.won = {all.won, all.deals};
    f.declaredWon = {all.declaredWon, all.declared};
    f.defendedWon = {all.defendedWon, all.defended};
    f.matches = all.matches;
    f.matchesWon = all.matchesWon;
    f.levelsGained = all.levelsGained;
    f.levelsLost = all.levelsLost;
    f.bestStreak = totals.bestStreak;
    f.currentStreak = totals.currentStreak;
    f.takeBacks = all.takeBacks;
    f.takeBacksWon = all.takeBacksWon;
    f.averageDeclaringTenths = averageTenths(all.pointsDeclaring, all.declared);
    f.averageDefendingTenths = averageTenths(all.pointsDefending, all.defended);
    for (int level = 0; level < HistoryTotals::kLevels; ++level) {
        const DealTally& t = totals.byLevel[level];
        f.byLevel[level] = {
            t.deals, {t.won, t.deals}, {t.declaredWon, t.declared}, {t.defendedWon, t.defended}};
    }
    const std::size_t first = history.deals.size() > MatchFigures::kChartDeals
                                  ? history.deals.size() - MatchFigures::kChartDeals
                                  : 0;
    for (std::size_t i = first; i < history.deals.size(); ++i) {
        f.chart.push_back({history.deals[i].usAfter, history.deals[i].themAfter});
    }
    return f;
}

std::string tenthsText(int tenths) {
    if (tenths < 0) return "-";
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string figuresText(const MatchFigures& f) {
    std::string out;
    auto line = [&out](const std::string& name, const std::string& value) {
        out += name + ": " + value + "\n";
    };
    line("deals played", std::to_string(f.deals));
    line("deals won", shareText(f.won));
    line("won as declarer", shareText(f.declaredWon));
    line("won as defender", shareText(f.defendedWon));
    line("matches played", std::to_string(f.matches));
    line("matches won", std::to_string(f.matchesWon));
    line("levels gained", std::to_string(f.levelsGained));
    line("levels lost", std::to_string(f.levelsLost));
    line("best winning streak", std::to_string(f.bestStreak));
    line("current winning streak", std::to_string(f.currentStreak));
    line("deals with a take-back",
         std::to_string(f.takeBacks) + " (won " + std::to_string(f.takeBacksWon) + ")");
    line("defenders' average points when we declare", tenthsText(f.averageDeclaringTenths));
    line("defenders' average points when we defend", tenthsText(f.averageDefendingTenths));
    for (int level = 0; level < HistoryTotals::kLevels; ++level) {
        const LevelFigures& l = f.byLevel[level];
        line(std::string("computer level ") + kLevelNames[level],
             dealsText(l.deals) + ", won " + shareText(l.won) + ", as declarer " + shareText(l.declaredWon) +
                 ", as defender " + shareText(l.defendedWon));
    }
    std::string us;
    std::string them;
    for (const ChartPoint& p : f.chart) {
        us += (us.empty() ? "" : " ") + std::to_string(p.us);
        them += (them.empty() ? "" : " ") + std::to_string(p.them);
    }
    line("our level after each of the last " + dealsText(static_cast<std::int64_t>(f.chart.size())),
         us.empty() ? "-" : us);
    line("their level after each of the last " + dealsText(static_cast<std::int64_t>(f.chart.size())),
         them.empty() ? "-" : them);
    return out;
}

std::string figuresJson(const MatchFigures& f) {
    auto num = [](std::int64_t v) { return std::to_string(v); };
    std::string out =
        "{\"deals\":" + num(f.deals) + ",\"won\":" + shareJson(f.won) +
        ",\"wonAsDeclarer\":" + shareJson(f.declaredWon) + ",\"wonAsDefender\":" + shareJson(f.defendedWon) +
        ",\"matches\":" + num(f.matches) + ",\"matchesWon\":" + num(f.matchesWon) +
        ",\"levelsGained\":" + num(f.levelsGained) + ",\"levelsLost\":" + num(f.levelsLost) +
        ",\"bestStreak\":" + num(f.bestStreak) + ",\"currentStreak\":" + num(f.currentStreak) +
        ",\"takeBacks\":" + num(f.takeBacks) + ",\"takeBacksWon\":" + num(f.takeBacksWon) +
        ",\"averagePointsDeclaring\":" + tenthsJson(f.averageDeclaringTenths) +
        ",\"averagePointsDefending\":" + tenthsJson(f.averageDefendingTenths) + ",\"byLevel\":{";
    for (int level = 0; level < HistoryTotals::kLevels; ++level) {
        const LevelFigures& l = f.byLevel[level];
        out += std::string(level == 0 ? "" : ",") + "\"" + kLevelNames[level] +
               "\":{\"deals\":" + num(l.deals) + ",\"won\":" + shareJson(l.won) +
               ",\"wonAsDeclarer\":" + shareJson(l.declaredWon) +
               ",\"wonAsDefender\":" + shareJson(l.defendedWon) + "}";
    }
    out += "},\"chart\":[";
    for (std::size_t i = 0; i < f.chart.size(); ++i) {
        out += std::string(i == 0 ? "" : ",") + "[" + num(f.chart[i].us) + "," + num(f.chart[i].them) + "]";
    }
    out += "]}\n";
    return out;
}
