// The program itself: exit code 2 and one line on bad input or an unwritable log, 0 and a summary on a
// clean run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct SimRun {
    int code = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string tempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    // The cases run side by side as separate processes: each keeps to files of its own.
    return std::string(dir != nullptr ? dir : "/tmp") + "/shengji-sim-test-" + std::to_string(getpid()) +
           "-" + name;
}

SimRun runSim(const std::string& args) {
    const std::string out = tempPath("out.txt");
    const std::string err = tempPath("err.txt");
    const std::string command = std::string(SHENGJI_SIM_PATH) + " " + args + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    SimRun result;
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(out);
    result.err = readFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return result;
}

int lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n' ? 1 : 0;
    return n;
}

struct BadInput {
    const char* name;
    const char* args;
};

class SimBadInputTest : public testing::TestWithParam<BadInput> {};

TEST_P(SimBadInputTest, OneLineAndExitCode2) {
    const SimRun result = runSim(GetParam().args);
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_EQ(lines(result.err), 1) << result.err;
    EXPECT_EQ(result.err.rfind("shengji-sim: ", 0), 0u) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Command, SimBadInputTest,
    testing::Values(BadInput{"DealsNotANumber", "--deals x --seed 1"},
                    BadInput{"DealsNegative", "--deals -4 --seed 1"},
                    BadInput{"UnknownFlag", "--deals 3 --seed 1 --quick"},
                    BadInput{"UnwritableLog", "--deals 1 --seed 1 --log /nonexistent-folder/deals.jsonl"}),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

TEST(SimCommand, CleanRunPrintsTheSummaryAndTheLog) {
    const std::string log = tempPath("deals.jsonl");
    const SimRun result = runSim("--deals 3 --seed 1 --log " + log);
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(result.err.empty()) << result.err;
    for (const char* figure : {"deals: 3\n", "declarer's side wins: ", "mean defenders' points: ",
                               "bottoms taken: ", "matches won: seats 0 and 2: ", "failed dumps of seat 0: ",
                               "rejected plays of seat 0: 0\n", "elapsed: ", "deals per second: "}) {
        EXPECT_NE(result.out.find(figure), std::string::npos) << figure << "\n" << result.out;
    }
    EXPECT_EQ(lines(readFile(log)), 3);
    std::remove(log.c_str());
}

TEST(SimCommand, LogThatCannotBeWrittenToTheEndIsAnError) {
    const SimRun result = runSim("--deals 2 --seed 1 --log /dev/full");
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_EQ(lines(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("writing the log '/dev/full' failed"), std::string::npos) << result.err;
}

TEST(SimCommand, HelpShowsTheUsage) {
    const SimRun result = runSim("--help");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out.rfind("usage: shengji-sim --deals N --seed S [--log FILE] [--threads]", 0), 0u)
        << result.out;
}

}  // namespace
