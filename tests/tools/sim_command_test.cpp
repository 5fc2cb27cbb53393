// SPDX-License-Identifier: MIT
// The program itself: exit code 2 and one line on bad input or an unwritable log, 0 and a summary on a
// clean run, the log on standard output with "--log -", and an interrupt that leaves the log whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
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

// `stdoutTo` names a file that takes standard output; empty: it is kept in `out`.
ProgramRun runSim(const std::vector<std::string>& args, const std::string& stdoutTo = "") {
    commontest::RunOptions options;
    options.stdoutTo = stdoutTo;
    return commontest::runCommand(SHENGJI_SIM_PATH, args, options);
}

struct BadInput {
    const char* name;
    const char* args;
};
SHENGJI_CASE_PRINTER(BadInput, name)

class SimBadInputTest : public testing::TestWithParam<BadInput> {};

TEST_P(SimBadInputTest, OneLineAndExitCode2) {
    const ProgramRun result = runSim(words(GetParam().args));
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
    EXPECT_EQ(result.err.rfind("shengji-sim: ", 0), 0u) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Command, SimBadInputTest,
    testing::Values(BadInput{"DealsNotANumber", "--deals x --seed 1"},
                    BadInput{"DealsNegative", "--deals -4 --seed 1"},
                    BadInput{"UnknownFlag", "--deals 3 --seed 1 --quick"},
                    BadInput{"JobsZero", "--deals 3 --seed 1 --jobs 0"},
                    BadInput{"JobsTooMany", "--deals 3 --seed 1 --jobs 65"},
                    BadInput{"UnwritableLog", "--deals 1 --seed 1 --log /nonexistent-folder/deals.jsonl"}),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

TEST(SimCommand, CleanRunPrintsTheSummaryAndTheLog) {
    const TempDir dir;
    const std::string log = dir.file("deals.jsonl");
    const ProgramRun result = runSim({"--deals", "3", "--seed", "1", "--log", log});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(result.err.empty()) << result.err;
    for (const char* figure : {"deals: 3\n", "declarer's side wins: ", "mean defenders' points: ",
                               "bottoms taken: ", "matches won: seats 0 and 2: ", "failed dumps of seat 0: ",
                               "rejected plays of seat 0: 0\n", "elapsed: ", "deals per second: "}) {
        EXPECT_NE(result.out.find(figure), std::string::npos) << figure << "\n" << result.out;
    }
    EXPECT_EQ(lineCount(readFile(log)), 3);
}

TEST(SimCommand, LogThatCannotBeWrittenToTheEndIsAnError) {
    const ProgramRun result = runSim(words("--deals 2 --seed 1 --log /dev/full"));
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("writing the log '/dev/full' failed"), std::string::npos) << result.err;
}

TEST(SimCommand, LogWriteFailureStopsTheRunAtThatLineWithTheReason) {
    // A million deals would take minutes: the run must end at the first line that fails.
    const ProgramRun result = runSim(words("--deals 1000000 --seed 1 --log /dev/full"));
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_NE(result.err.find("writing the log '/dev/full' failed at deal 1: " +
                              std::string(std::strerror(ENOSPC))),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find("deals: 1\n"), std::string::npos) << result.out;
}

TEST(SimCommand, LogWriteFailureStopsARunOnSeveralThreadsAtThatLine) {
    // On several threads the lines are written a block of deals at a time: the run ends with the block.
    const ProgramRun result = runSim(words("--deals 1000000 --seed 1 --jobs 4 --log /dev/full"));
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_NE(result.err.find("writing the log '/dev/full' failed at deal 1: "), std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find("deals: 1\n"), std::string::npos) << result.out;
}

TEST(SimCommand, SummaryThatCannotBeWrittenIsExitCode1) {
    const ProgramRun result = runSim(words("--deals 1 --seed 1"), "/dev/full");
    EXPECT_EQ(result.code, 1) << result.err;
    EXPECT_NE(result.err.find("writing the summary failed"), std::string::npos) << result.err;
}

TEST(SimCommand, LogDashWritesTheLogToStandardOutputAndTheSummaryToStandardError) {
    const ProgramRun result = runSim(words("--deals 3 --seed 1 --log -"));
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(lineCount(result.out), 3) << result.out;
    EXPECT_EQ(result.out.rfind("{\"deal\":1,", 0), 0u) << result.out;
    EXPECT_EQ(result.err.rfind("deals: 3\n", 0), 0u) << result.err;
}

TEST(SimCommand, AbsurdOptionValueIsEchoedShort) {
    const std::string huge(5000, '7');
    const ProgramRun result = runSim(words("--deals 1 --seed x" + huge));
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_EQ(lineCount(result.err), 1);
    EXPECT_LT(result.err.size(), 200u) << result.err;
}

// Runs a million deals with the log on standard output and interrupts the run once its first line is
// out; the log must end in whole lines, numbered from 1.
void interruptRun(const char* jobs) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        execl(SHENGJI_SIM_PATH, SHENGJI_SIM_PATH, "--deals", "1000000", "--seed", "3", "--log", "-", "--jobs",
              jobs, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    // The first whole line shows the run under way; then the interrupt.
    std::string log;
    char buffer[65536];
    bool interrupted = false;
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        log.append(buffer, static_cast<std::size_t>(n));
        if (!interrupted && log.find('\n') != std::string::npos) {
            kill(child, SIGINT);
            interrupted = true;
        }
    }
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n') << "the log ends in a torn line";
    // Every line is a whole deal.
    std::istringstream in(log);
    std::string line;
    int deals = 0;
    while (std::getline(in, line)) {
        ++deals;
        EXPECT_EQ(line.rfind("{\"deal\":" + std::to_string(deals) + ",", 0), 0u);
        EXPECT_EQ(line.back(), '}');
    }
    EXPECT_LT(deals, 1000000);
}

TEST(SimCommand, InterruptFinishesTheLineInHand) { interruptRun("1"); }

TEST(SimCommand, InterruptOnSeveralThreadsFinishesTheLinesInHand) { interruptRun("4"); }

TEST(SimCommand, HelpShowsTheUsage) {
    const ProgramRun result = runSim(words("--help"));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out.rfind("usage: shengji-sim --deals N --seed S [--log FILE] [--threads]", 0), 0u)
        << result.out;
    EXPECT_NE(result.out.find("  --jobs J "), std::string::npos) << result.out;
}

}  // namespace
