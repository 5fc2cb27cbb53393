// SPDX-License-Identifier: MIT
// The program itself: one line and exit code 2 on bad input, a report, a log of one line per game and a
// chart on a clean run, a replay card by card, a log that cannot be written stopping the run, output that
// cannot be written said so, and one file named for both the log and the chart refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/CasePrinter.h"
#include "common/ProgramRun.h"
#include "common/TempDir.h"

namespace {

using commontest::lineCount;
using commontest::ProgramRun;
using commontest::readFile;
using commontest::TempDir;
using commontest::words;

ProgramRun runArenaProgram(const std::vector<std::string>& args, const commontest::RunOptions& options = {}) {
    return commontest::runCommand(SHENGJI_ARENA_PATH, args, options);
}

// The program with its standard output closed, as `shengji-arena ... >&-` starts it.
ProgramRun runWithStdoutClosed(const std::vector<std::string>& args, const commontest::RunOptions& options) {
    std::vector<std::string> shellArgs = {"-c", "exec \"$0\" \"$@\" >&-", SHENGJI_ARENA_PATH};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    return commontest::runCommand("/bin/sh", shellArgs, options);
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
    // twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores. The last member is only a fragment of the expected message, which leaves the rest
// of the wording free.
struct BadInput {
    const char* name;
    const char* args;
    const char* says;
};
SHENGJI_CASE_PRINTER(BadInput, name)

class ArenaBadInputTest : public testing::TestWithParam<BadInput> {};

TEST_P(ArenaBadInputTest, OneLineAndExitCode2) {
    const ProgramRun result = runArenaProgram(words(GetParam().args));
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
    EXPECT_EQ(result.err.rfind("shengji-arena: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Command, ArenaBadInputTest,
    testing::Values(
        BadInput{"NoArguments", "", "--team02 and --team13 are both needed"},
        BadInput{"UnknownStrategy", "--pairs 3 --seed 1 --team02 normal --team13 clever",
                 "unknown strategy 'clever'"},
        BadInput{"PairsNotANumber", "--pairs x --seed 1 --team02 normal --team13 random", "--pairs must be"},
        BadInput{"PairsZero", "--pairs 0 --seed 1 --team02 normal --team13 random", "--pairs must be"},
        BadInput{"PairsNegative", "--pairs -4 --seed 1 --team02 normal --team13 random", "--pairs must be"},
        BadInput{"SeedTooLarge", "--pairs 3 --seed 18446744073709551616 --team02 normal --team13 random",
                 "--seed must be"},
        BadInput{"SeedMissing", "--pairs 3 --team02 normal --team13 random",
                 "--pairs and --seed are both needed"},
        BadInput{"ValueMissing", "--pairs 3 --seed 1 --team02 normal --team13", "--team13 needs a value"},
        BadInput{"UnknownMode", "--pairs 3 --seed 1 --team02 normal --team13 random --mode league",
                 "--mode must be"},
        BadInput{"TooManyJobs", "--pairs 3 --seed 1 --team02 normal --team13 random --jobs 65",
                 "--jobs must be"},
        BadInput{"GivenTwice", "--pairs 3 --pairs 4 --seed 1 --team02 normal --team13 random", "given twice"},
        BadInput{"UnknownFlag", "--pairs 3 --seed 1 --team02 normal --team13 random --quick",
                 "unknown option"},
        BadInput{"StartWithoutReplay", "--pairs 3 --seed 1 --team02 normal --team13 random --start 2,2,4",
                 "--start goes only with --replay"},
        BadInput{"StartOutOfRange", "--replay 5 --team02 normal --team13 random --start 2,15,0",
                 "--start must be"},
        BadInput{"StartShort", "--replay 5 --team02 normal --team13 random --start 2,2", "--start must be"},
        BadInput{"ReplayWithPairs", "--replay 5 --pairs 3 --team02 normal --team13 random",
                 "--replay plays one deal"},
        BadInput{"UnwritableLog",
                 "--pairs 1 --seed 1 --team02 normal --team13 random --log /nonexistent-folder/games.jsonl",
                 "cannot write the log"},
        BadInput{"UnwritableChart",
                 "--pairs 1 --seed 1 --team02 normal --team13 random --plot /nonexistent/c.svg",
                 "cannot write the chart"}),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

TEST(ArenaCommand, CleanRunPrintsTheReportTheLogAndTheChart) {
    const TempDir dir;
    const std::string log = dir.file("games.jsonl");
    const std::string chart = dir.file("chart.svg");
    const ProgramRun result =
        runArenaProgram({"--pairs", "4", "--seed", "3", "--team02", "normal", "--team13", "random", "--jobs",
                         "2", "--log", log, "--plot", chart});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(result.err.empty()) << result.err;
    for (const char* figure :
         {"pairs: 4 (8 deals), mode fixed, seed 3", "A: normal", "B: random", "deals won", "  as declarer",
          "  as defender", "defenders' mean points", "levels gained per deal", "deals that gain a level",
          "A defending minus B defending", "deals per second"}) {
        EXPECT_NE(result.out.find(figure), std::string::npos) << figure << "\n" << result.out;
    }
    const std::string games = readFile(log);
    EXPECT_EQ(lineCount(games), 8);
    EXPECT_EQ(count(games, "{\"pair\":"), 8);
    const std::string svg = readFile(chart);
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << svg.substr(0, 80);
    EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
    EXPECT_EQ(count(svg, "<polyline"), 2);
}

TEST(ArenaCommand, MatchModeReportsTheMatches) {
    const ProgramRun result =
        runArenaProgram(words("--pairs 30 --seed 3 --team02 normal --team13 random --mode match"));
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("matches won"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("matches finished: "), std::string::npos) << result.out;
}

TEST(ArenaCommand, ReplayShowsBothGamesCardByCard) {
    const ProgramRun result = runArenaProgram(words("--replay 12345 --team02 normal --team13 random"));
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(count(result.out, "game 0 of deal seed 12345"), 1) << result.out;
    EXPECT_EQ(count(result.out, "game 1 of deal seed 12345"), 1) << result.out;
    EXPECT_EQ(count(result.out, "  trick  1:"), 2);
    EXPECT_EQ(count(result.out, "defenders' points "), 2);
    // With --start: the one game of those levels, the declarer open.
    const ProgramRun one =
        runArenaProgram(words("--replay 12345 --team02 random --team13 normal --start 5,9,4"));
    EXPECT_EQ(one.code, 0) << one.err;
    EXPECT_NE(one.out.find("seats 0 and 2: random, seats 1 and 3: normal; levels 5 and 9; declarer open"),
              std::string::npos)
        << one.out;
    EXPECT_EQ(count(one.out, "game 1 of"), 0);
}

TEST(ArenaCommand, ALogThatCannotBeWrittenStopsTheRunAtOnce) {
    // A million pairs would take minutes: the run must end at the first line that fails.
    const ProgramRun result =
        runArenaProgram(words("--pairs 1000000 --seed 1 --team02 normal --team13 random --log /dev/full"));
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("the log /dev/full could not be written"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("pairs: 1 (2 deals)"), std::string::npos) << result.out;
}

// ---- output that cannot be written

enum class Stdout { Closed, Full };

struct OutputCase {
    const char* name;
    Stdout stdoutIs;
    const char* args;  // "LOG" stands for a log file in a scratch folder
    int code;
    const char* says;
};
SHENGJI_CASE_PRINTER(OutputCase, name)

class ArenaOutputTest : public testing::TestWithParam<OutputCase> {};

TEST_P(ArenaOutputTest, SaysWhyAndFails) {
    const OutputCase& c = GetParam();
    const TempDir dir;
    const std::string log = dir.file("games.jsonl");
    std::vector<std::string> args = words(c.args);
    for (std::string& a : args) {
        if (a == "LOG") a = log;
    }
    commontest::RunOptions options;
    if (c.stdoutIs == Stdout::Full) options.stdoutTo = "/dev/full";
    const ProgramRun result =
        c.stdoutIs == Stdout::Closed ? runWithStdoutClosed(args, options) : runArenaProgram(args, options);
    EXPECT_EQ(result.code, c.code) << result.err;
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
    EXPECT_EQ(result.err.rfind("shengji-arena: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    if (std::filesystem::exists(log)) {
        // The log holds its lines and nothing else: the report never lands in it.
        const std::string games = readFile(log);
        EXPECT_EQ(lineCount(games), 2) << games;
        EXPECT_EQ(games.find("pairs:"), std::string::npos) << games;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Command, ArenaOutputTest,
    testing::Values(
        OutputCase{"ReportStdoutClosed", Stdout::Closed, "--pairs 1 --seed 1 --team02 normal --team13 random",
                   1, "writing the report failed: Bad file descriptor"},
        OutputCase{"ReportStdoutFull", Stdout::Full, "--pairs 1 --seed 1 --team02 normal --team13 random", 1,
                   "writing the report failed: No space left on device"},
        OutputCase{"ReportStdoutClosedBesideALog", Stdout::Closed,
                   "--pairs 1 --seed 1 --team02 normal --team13 random --log LOG", 1,
                   "writing the report failed: Bad file descriptor"},
        OutputCase{"ReplayStdoutClosed", Stdout::Closed, "--replay 12345 --team02 normal --team13 random", 1,
                   "writing the replay failed: Bad file descriptor"},
        OutputCase{"ReplayStdoutFull", Stdout::Full, "--replay 12345 --team02 normal --team13 random", 1,
                   "writing the replay failed: No space left on device"},
        OutputCase{"OneGameReplayStdoutFull", Stdout::Full,
                   "--replay 12345 --team02 normal --team13 random --start 5,9,4", 1,
                   "writing the replay failed: No space left on device"},
        OutputCase{"ReportStdoutFullBesideALog", Stdout::Full,
                   "--pairs 1 --seed 1 --team02 normal --team13 random --log LOG", 1,
                   "writing the report failed: No space left on device"}),
    [](const testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

// A chart that cannot be written fails as a log that cannot: the reason, and exit code 2.
TEST(ArenaCommand, AChartThatCannotBeWrittenSaysWhy) {
    const ProgramRun result =
        runArenaProgram(words("--pairs 1 --seed 1 --team02 normal --team13 random --plot /dev/full"));
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
    EXPECT_NE(
        result.err.find("shengji-arena: the chart /dev/full could not be written: No space left on device"),
        std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find("pairs: 1 (2 deals)"), std::string::npos) << "the report still comes";
}

// ---- one file for the log and the chart

struct SameFileCase {
    const char* name;
    const char* log;
    const char* plot;  // both relative to a scratch folder the program runs in
    bool existing;     // the file is there before the run
};
SHENGJI_CASE_PRINTER(SameFileCase, name)

class ArenaSameFileTest : public testing::TestWithParam<SameFileCase> {};

TEST_P(ArenaSameFileTest, IsRefusedBeforeTheRun) {
    const SameFileCase& c = GetParam();
    const TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_symlink("sub", dir.file("link"));
    if (c.existing) {
        std::FILE* f = std::fopen(dir.file("out").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("kept\n", f);
        std::fclose(f);
        std::filesystem::create_hard_link(dir.file("out"), dir.file("sub/other-name"));
    }
    commontest::RunOptions options;
    options.workingDir = dir.path();
    const std::string plot = std::string(c.plot) == "ABS" ? dir.file("sub/out") : c.plot;
    const ProgramRun result = runArenaProgram({"--pairs", "1", "--seed", "1", "--team02", "normal",
                                               "--team13", "random", "--log", c.log, "--plot", plot},
                                              options);
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("--log and --plot name the same file"), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    if (c.existing) {
        EXPECT_EQ(readFile(dir.file("out")), "kept\n") << "the file was opened";
    } else {
        EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("sub/out")));
    }
}

INSTANTIATE_TEST_SUITE_P(Command, ArenaSameFileTest,
                         testing::Values(SameFileCase{"SameName", "out", "out", false},
                                         SameFileCase{"WithDot", "out", "./out", false},
                                         SameFileCase{"ThroughParent", "sub/../out", "out", false},
                                         SameFileCase{"AbsoluteAndRelative", "sub/out", "ABS", false},
                                         SameFileCase{"ThroughALink", "sub/out", "link/out", false},
                                         SameFileCase{"HardLinked", "out", "sub/other-name", true}),
                         [](const testing::TestParamInfo<SameFileCase>& info) { return info.param.name; });

}  // namespace
