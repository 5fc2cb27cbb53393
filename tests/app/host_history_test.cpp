// SPDX-License-Identifier: MIT
// The history of the match: the figures a history gives, its lines read back, the bound of the file
// and the file's rules (a torn line, lines it cannot read, a newer format, a file it cannot read, a
// link).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/ProgramRun.h"
#include "common/TempDir.h"
#include "host/MatchStats.h"

namespace {

using commontest::readFile;
using commontest::TempDir;

// A deal at the given levels; the levels after follow the rules of a deal's result.
DealRecord deal(int declarer, int points, int us = 2, int them = 2, int level = 0, bool takeBack = false) {
    DealRecord d;
    d.time = 1767000000;
    d.computerLevel = level;
    d.declarer = declarer;
    d.points = points;
    d.usBefore = us;
    d.themBefore = them;
    d.takeBack = takeBack;
    const int up = points == 0    ? 3
                   : points < 40  ? 2
                   : points < 80  ? 1
                   : points < 120 ? 0
                   : points < 160 ? 1
                   : points < 200 ? 2
                                  : 3;
    const bool declarerWins = points < 80;
    const bool usUp = d.weDeclared() == declarerWins;
    d.usAfter = us + (usUp ? up : 0);
    d.themAfter = them + (usUp ? 0 : up);
    return d;
}

std::string lines(const std::vector<DealRecord>& deals) {
    std::string out;
    for (const DealRecord& d : deals) out += history::recordLine(d) + "\n";
    return out;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// ---- the figures of a table of histories

struct FiguresCase {
    const char* name;
    std::string text;  // the file
    std::int64_t deals;
    Share won;
    Share declaredWon;
    Share defendedWon;
    std::int64_t matches, matchesWon, gained, lost, best, current, takeBacks;
    int avgDeclaring, avgDefending;    // tenths
    std::vector<ChartPoint> chartEnd;  // the last points of the chart
    std::size_t chartSize;
    int warnings;
};

std::vector<FiguresCase> figureCases() {
    std::vector<FiguresCase> cases;
    cases.push_back({"Empty", "", 0, {0, 0}, {0, 0}, {0, 0}, 0, 0, 0, 0, 0, 0, 0, -1, -1, {}, 0, 0});
    cases.push_back({"OneDeal",
                     lines({deal(0, 65)}),
                     1,
                     {1, 1},
                     {1, 1},
                     {0, 0},
                     0,
                     0,
                     1,
                     0,
                     1,
                     1,
                     0,
                     650,
                     -1,
                     {{3, 2}},
                     1,
                     0});
    // We defend and hold the declarers to 100 points, then declare at 12 and give none: 12 -> 15, past
    // the ace, the match is won.
    cases.push_back({"MatchWon",
                     lines({deal(1, 100, 11, 9), deal(0, 0, 12, 9)}),
                     2,
                     {2, 2},
                     {1, 1},
                     {1, 1},
                     1,
                     1,
                     3,
                     0,
                     2,
                     2,
                     0,
                     0,
                     1000,
                     {{11, 9}, {15, 9}},
                     2,
                     0});
    // We declare at 2 against 13 and give 200 points: the other side goes past the ace.
    cases.push_back({"MatchLost",
                     lines({deal(0, 45, 2, 13), deal(2, 200, 3, 13)}),
                     2,
                     {1, 2},
                     {1, 2},
                     {0, 0},
                     1,
                     0,
                     1,
                     3,
                     1,
                     0,
                     0,
                     1225,
                     -1,
                     {{3, 13}, {3, 16}},
                     2,
                     0});
    // A torn last line: the deal before it stays, one warning.
    cases.push_back({"TornLastLine",
                     lines({deal(1, 85)}) + history::recordLine(deal(0, 5)).substr(0, 30),
                     1,
                     {1, 1},
                     {0, 0},
                     {1, 1},
                     0,
                     0,
                     0,
                     0,
                     1,
                     1,
                     0,
                     -1,
                     850,
                     {{2, 2}},
                     1,
                     1});
    // Garbage between the deals: each line skipped, the deals kept.
    cases.push_back({"GarbageLines",
                     "hello\n" + lines({deal(3, 10, 2, 2, 1)}) + "{}\n{\"v\":1}\n[1,2]\n" +
                         lines({deal(0, 90, 2, 4, 0, true)}) + "{\"v\":1,\"time\":\"x\"}\n\x01\x02\n",
                     2,
                     {0, 2},
                     {0, 1},
                     {0, 1},
                     0,
                     0,
                     0,
                     2,
                     0,
                     0,
                     1,
                     900,
                     100,
                     {{2, 4}, {2, 4}},
                     2,
                     6});
    // A record of a newer format: skipped with its warning; the version-1 record beside it is read.
    cases.push_back({"NewerFormat",
                     "{\"v\":2,\"time\":\"2026-01-01T00:00:00Z\",\"hands\":[[1,2],{\"a\":\"]\"}]}\n" +
                         lines({deal(0, 120)}),
                     1,
                     {0, 1},
                     {0, 1},
                     {0, 0},
                     0,
                     0,
                     0,
                     1,
                     0,
                     0,
                     0,
                     1200,
                     -1,
                     {{2, 3}},
                     1,
                     1});
    return cases;
}

void PrintTo(const FiguresCase& c, std::ostream* os) { *os << c.name; }

class HistoryFigures : public testing::TestWithParam<FiguresCase> {};

TEST_P(HistoryFigures, ATableOfHistoriesGivesItsFigures) {
    const FiguresCase& c = GetParam();
    const history::ParsedText parsed = history::parseText(c.text);
    const MatchFigures f = computeFigures(parsed.history);
    EXPECT_EQ(f.deals, c.deals);
    EXPECT_EQ(f.won, c.won);
    EXPECT_EQ(f.declaredWon, c.declaredWon);
    EXPECT_EQ(f.defendedWon, c.defendedWon);
    EXPECT_EQ(f.matches, c.matches);
    EXPECT_EQ(f.matchesWon, c.matchesWon);
    EXPECT_EQ(f.levelsGained, c.gained);
    EXPECT_EQ(f.levelsLost, c.lost);
    EXPECT_EQ(f.bestStreak, c.best);
    EXPECT_EQ(f.currentStreak, c.current);
    EXPECT_EQ(f.takeBacks, c.takeBacks);
    EXPECT_EQ(f.averageDeclaringTenths, c.avgDeclaring);
    EXPECT_EQ(f.averageDefendingTenths, c.avgDefending);
    ASSERT_EQ(f.chart.size(), c.chartSize);
    ASSERT_GE(f.chart.size(), c.chartEnd.size());
    EXPECT_TRUE(std::equal(c.chartEnd.begin(), c.chartEnd.end(), f.chart.end() - c.chartEnd.size()));
    EXPECT_EQ(parsed.skipped, c.warnings);
    // Five warnings at most, then one line for the rest.
    EXPECT_EQ(parsed.warnings.size(),
              static_cast<std::size_t>(std::min(c.warnings, 5) + (c.warnings > 5 ? 1 : 0)));
}

INSTANTIATE_TEST_SUITE_P(Histories, HistoryFigures, testing::ValuesIn(figureCases()),
                         [](const testing::TestParamInfo<FiguresCase>& info) { return info.param.name; });

TEST(HistoryFiguresByLevel, EachComputerLevelHasItsRowAndTheStreakRunsAcrossThem) {
    MatchHistory h;
    h.deals = {deal(0, 30, 2, 2, 0), deal(1, 85, 4, 2, 1), deal(2, 20, 4, 2, 1), deal(3, 70, 6, 2, 0),
               deal(0, 50, 6, 3, 1)};
    const MatchFigures f = computeFigures(h);
    EXPECT_EQ(f.byLevel[0].deals, 2);
    EXPECT_EQ(f.byLevel[0].won, (Share{1, 2}));
    EXPECT_EQ(f.byLevel[1].deals, 3);
    EXPECT_EQ(f.byLevel[1].won, (Share{3, 3}));
    EXPECT_EQ(f.byLevel[1].defendedWon, (Share{1, 1}));
    EXPECT_EQ(f.bestStreak, 3);
    EXPECT_EQ(f.currentStreak, 1);
    EXPECT_EQ((Share{2, 3}).percent(), 67) << "rounded";
    EXPECT_EQ((Share{1, 8}).percent(), 13) << "half up";
}

// ---- the lines

TEST(HistoryLines, ARecordAndTheTotalsReadBackAsWritten) {
    DealRecord d = deal(3, 135, 9, 11, 1, true);
    d.time = 1767225599;  // 2025-12-31T23:59:59Z
    const std::string line = history::recordLine(d);
    EXPECT_EQ(line,
              "{\"v\":1,\"time\":\"2025-12-31T23:59:59Z\",\"level\":\"expert\",\"declarer\":3,\"ourSide\":"
              "\"defender\",\"points\":135,\"usBefore\":9,\"themBefore\":11,\"usAfter\":10,\"themAfter\":11,"
              "\"takeBack\":true}");
    history::ParsedLine back = history::parseLine(line);
    ASSERT_EQ(back.kind, history::LineKind::Record);
    EXPECT_EQ(back.deal, d);

    HistoryTotals t;
    for (int i = 0; i < 7; ++i) t.add(deal(i % 4, i * 30, 2, 2, i % 2, i == 3));
    back = history::parseLine(history::totalsLine(t));
    ASSERT_EQ(back.kind, history::LineKind::Totals);
    EXPECT_EQ(back.totals, t);
}

TEST(HistoryLines, WhatIsNotARecordIsBad) {
    const std::string good = history::recordLine(deal(0, 40));
    auto changed = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    for (const std::string& line : {
             changed("\"declarer\":0", "\"declarer\":4"),                      // no such seat
             changed("\"ourSide\":\"declarer\"", "\"ourSide\":\"defender\""),  // not the declarer's side
             changed("\"usAfter\":3", "\"usAfter\":7"),                        // four levels up
             changed("\"time\":\"2025", "\"time\":\"25"),                      // not a time
             changed("2025-12-29", "2025-02-30"),                              // no such day
             changed("\"level\":\"normal\"", "\"level\":\"hard\""),            // no such level
             changed("\"takeBack\":false", "\"takeBack\":0"),                  // not a flag
             changed("}", ",\"more\":1}"),                                     // a field too many
             changed("\"points\":40", "\"points\":40,\"points\":40"),          // a field twice
             changed("\"points\":40", "\"points\":040"),                       // not a JSON number
             good + "x",                                                       // text after it
         }) {
        EXPECT_EQ(history::parseLine(line).kind, history::LineKind::Bad) << line;
    }
    EXPECT_EQ(history::parseLine(changed("\"v\":1", "\"v\":3")).kind, history::LineKind::Newer);
}

// ---- the file

class HistoryFileTest : public testing::Test {
  protected:
    std::string path() const { return dir_.file(MatchHistoryFile::kFileName); }
    TempDir dir_;
};

TEST_F(HistoryFileTest, EachDealIsAppendedAsALineAndReadBack) {
    MatchHistoryFile file(path());
    EXPECT_TRUE(file.read().deals.empty()) << "no file yet";
    const std::vector<DealRecord> deals = {deal(0, 65), deal(1, 130, 3, 2), deal(2, 0, 3, 3)};
    for (const DealRecord& d : deals) ASSERT_TRUE(file.append(d));
    EXPECT_EQ(readFile(path()), lines(deals));
    EXPECT_EQ(MatchHistoryFile(path()).read().deals, deals);
}

TEST_F(HistoryFileTest, TheNewestDealsAreKeptAndTheOlderOnesFoldedIntoTheTotals) {
    // 10,000 deals in the file, then one more.
    std::vector<DealRecord> all;
    for (int i = 0; i < 10001; ++i)
        all.push_back(deal(i % 4, (i * 37) % 210, 2 + i % 5, 2 + i % 7, i % 3 == 0, i % 50 == 0));
    writeText(path(), lines({all.begin(), all.end() - 1}));
    MatchHistoryFile file(path());
    ASSERT_TRUE(file.append(all.back()));

    const std::string text = readFile(path());
    EXPECT_EQ(commontest::lineCount(text), 10001) << "the totals line and 10,000 deals";
    const MatchHistory h = MatchHistoryFile(path()).read();
    ASSERT_EQ(h.deals.size(), MatchHistoryFile::kMaxRecords);
    EXPECT_EQ(h.deals.front(), all[1]);
    EXPECT_EQ(h.deals.back(), all.back());
    EXPECT_EQ(h.folded.all().deals, 1);

    MatchHistory everything;
    everything.deals = all;
    MatchFigures expected = computeFigures(everything);
    EXPECT_EQ(computeFigures(h), expected) << "every deal still counts, the streaks included";
    EXPECT_EQ(expected.deals, 10001);
    EXPECT_EQ(expected.chart.size(), MatchFigures::kChartDeals);

    // A bound of 3 folds at every deal after the third.
    TempDir small;
    MatchHistoryFile bounded(small.file("h.jsonl"), 3);
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(bounded.append(all[static_cast<std::size_t>(i)]));
    const MatchHistory b = bounded.read();
    EXPECT_EQ(b.deals.size(), 3u);
    EXPECT_EQ(b.folded.all().deals, 3);
}

TEST_F(HistoryFileTest, ATornLastLineStaysApartFromTheNextDeal) {
    const std::string torn = history::recordLine(deal(0, 5)).substr(0, 40);
    writeText(path(), lines({deal(1, 85)}) + torn);
    testing::internal::CaptureStderr();
    MatchHistoryFile file(path());
    ASSERT_TRUE(file.append(deal(2, 70)));
    EXPECT_EQ(file.read().deals.size(), 2u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_NE(err.find("cut short"), std::string::npos) << err;
    EXPECT_EQ(commontest::lineCount(err), 1) << "one warning, read twice: " << err;
    EXPECT_EQ(readFile(path()), lines({deal(1, 85)}) + torn + "\n" + lines({deal(2, 70)}));
}

TEST_F(HistoryFileTest, LinesThatCannotBeReadAreKeptInACopyBeforeTheFileIsRewritten) {
    const std::string original = "garbage\n" + lines({deal(0, 30), deal(1, 90)});
    writeText(path(), original);
    testing::internal::CaptureStderr();
    MatchHistoryFile file(path(), 2);
    ASSERT_TRUE(file.append(deal(2, 60)));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(path() + ".bad"), original) << err;
    const MatchHistory h = MatchHistoryFile(path()).read();
    EXPECT_EQ(h.deals.size(), 2u);
    EXPECT_EQ(h.folded.all().deals, 1);

    // A reset empties the history; the copy of the damage is there already.
    ASSERT_TRUE(file.reset());
    EXPECT_EQ(readFile(path()), "");
    EXPECT_TRUE(file.read().deals.empty());
}

TEST_F(HistoryFileTest, AFileThatCannotBeReadIsNeverWritten) {
    // A folder where the file should be, and a file too large.
    std::filesystem::create_directory(path());
    testing::internal::CaptureStderr();
    {
        MatchHistoryFile file(path());
        EXPECT_FALSE(file.append(deal(0, 30)));
        EXPECT_FALSE(file.reset());
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(path()));

    const std::string large = dir_.file("large.jsonl");
    {
        std::ofstream out(large, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(MatchHistoryFile::kMaxFileSize) + 1);
        out.put('\n');
    }
    testing::internal::CaptureStderr();
    MatchHistoryFile file(large);
    EXPECT_FALSE(file.append(deal(0, 30)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("larger than"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(large), MatchHistoryFile::kMaxFileSize + 2);
}

TEST_F(HistoryFileTest, ALinkIsWrittenThroughOnlyInsideTheDataFolder) {
    // Inside: the deal goes into the file the link names, and the link stays.
    const std::string inside = dir_.file("kept.jsonl");
    writeText(inside, lines({deal(0, 30)}));
    std::filesystem::create_symlink("kept.jsonl", path());
    ASSERT_TRUE(MatchHistoryFile(path()).append(deal(1, 90)));
    EXPECT_TRUE(std::filesystem::is_symlink(path()));
    EXPECT_EQ(readFile(inside), lines({deal(0, 30), deal(1, 90)}));

    // Outside: read, but neither the link nor what it names is written.
    TempDir elsewhere;
    const std::string outside = elsewhere.file("theirs.jsonl");
    writeText(outside, lines({deal(2, 50)}));
    std::filesystem::remove(path());
    std::filesystem::create_symlink(outside, path());
    testing::internal::CaptureStderr();
    MatchHistoryFile file(path());
    EXPECT_EQ(file.read().deals.size(), 1u);
    EXPECT_FALSE(file.append(deal(0, 10)));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("outside the data folder"), std::string::npos) << err;
    EXPECT_EQ(readFile(outside), lines({deal(2, 50)}));
    EXPECT_TRUE(std::filesystem::is_symlink(path()));
}

TEST(HistoryText, TheTextAndTheJsonShowTheSameFigures) {
    MatchHistory h;
    h.deals = {deal(0, 65), deal(1, 130, 3, 2, 1)};
    const MatchFigures f = computeFigures(h);
    const std::string text = figuresText(f);
    EXPECT_NE(text.find("deals played: 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("deals won: 2 of 2 (100%)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("defenders' average points when we declare: 65.0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("our level after each of the last 2 deals: 3 4\n"), std::string::npos) << text;
    MatchHistory single;
    single.deals = {deal(0, 65)};
    const std::string one = figuresText(computeFigures(single));
    EXPECT_NE(one.find("our level after each of the last 1 deal: "), std::string::npos) << one;
    const std::string json = figuresJson(f);
    EXPECT_EQ(json.rfind("{\"deals\":2,\"won\":{\"count\":2,\"of\":2,\"percent\":100},", 0), 0u) << json;
    EXPECT_NE(json.find("\"averagePointsDefending\":130.0"), std::string::npos) << json;
    EXPECT_NE(json.find("\"chart\":[[3,2],[4,2]]}\n"), std::string::npos) << json;
    EXPECT_EQ(commontest::lineCount(json), 1);
}

}  // namespace
