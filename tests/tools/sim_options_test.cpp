// SPDX-License-Identifier: MIT
// The simulator's command line: what it accepts, and a one-line error for everything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimOptions.h"
#include "common/CasePrinter.h"

namespace {

struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    ParseOutcome outcome;
    std::uint64_t deals = 0;
    std::uint64_t seed = 0;
    std::string log;
    bool threads = false;
    std::string error;  // a part of the error line
    int jobs = 1;
};
SHENGJI_CASE_PRINTER(OptionCase, name)

class SimOptionsTest : public testing::TestWithParam<OptionCase> {};

TEST_P(SimOptionsTest, ParsesOrNamesTheFault) {
    const OptionCase& c = GetParam();
    SimOptions options;
    std::string error;
    const ParseOutcome outcome = parseSimOptions(c.args, options, error);
    ASSERT_EQ(outcome, c.outcome) << error;
    if (outcome == ParseOutcome::Run) {
        EXPECT_EQ(options.deals, c.deals);
        EXPECT_EQ(options.seed, c.seed);
        EXPECT_EQ(options.logPath, c.log);
        EXPECT_EQ(options.threads, c.threads);
        EXPECT_EQ(options.jobs, c.jobs);
    }
    if (outcome == ParseOutcome::Error) {
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "the error is one line";
    }
}

const OptionCase kCases[] = {
    {"Plain", {"--deals", "10", "--seed", "7"}, ParseOutcome::Run, 10, 7, "", false, ""},
    {"Everything",
     {"--deals=3", "--seed=0", "--log", "out.jsonl", "--threads"},
     ParseOutcome::Run,
     3,
     0,
     "out.jsonl",
     true,
     ""},
    {"AnyOrderAndNoDeals",
     {"--threads", "--seed", "5", "--deals", "0"},
     ParseOutcome::Run,
     0,
     5,
     "",
     true,
     ""},
    {"LargestSeed",
     {"--deals", "1", "--seed", "18446744073709551615"},
     ParseOutcome::Run,
     1,
     18446744073709551615ull,
     "",
     false,
     ""},
    {"Help", {"--help"}, ParseOutcome::Help, 0, 0, "", false, ""},
    {"ShortHelp", {"--deals", "1", "-h"}, ParseOutcome::Help, 0, 0, "", false, ""},
    {"DealsNotANumber",
     {"--deals", "ten", "--seed", "1"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "--deals needs a whole number, not 'ten'"},
    {"DealsNegative",
     {"--deals", "-3", "--seed", "1"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "--deals must not be negative"},
    {"DealsFraction",
     {"--deals", "1.5", "--seed", "1"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "whole number"},
    {"DealsTooLarge",
     {"--deals", "99999999999999999999999", "--seed", "1"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "whole number"},
    {"DealsEmpty", {"--deals=", "--seed", "1"}, ParseOutcome::Error, 0, 0, "", false, "whole number"},
    {"SeedNegative",
     {"--deals", "1", "--seed", "-1"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "--seed must not be negative"},
    {"UnknownFlag",
     {"--deals", "5", "--seed", "1", "--fast"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "unknown option '--fast'"},
    {"StrayArgument",
     {"--deals", "5", "--seed", "1", "extra"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "unexpected argument 'extra'"},
    {"ValueMissing",
     {"--seed", "1", "--deals"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "--deals needs a value"},
    {"DealsMissing", {"--seed", "1"}, ParseOutcome::Error, 0, 0, "", false, "--deals is missing"},
    {"SeedMissing", {"--deals", "1"}, ParseOutcome::Error, 0, 0, "", false, "--seed is missing"},
    {"LogWithoutName",
     {"--deals", "1", "--seed", "1", "--log="},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "--log needs a file name"},
    {"ThreadsWithValue",
     {"--deals", "1", "--seed", "1", "--threads=yes"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "--threads takes no value"},
    {"Jobs", {"--deals", "10", "--seed", "7", "--jobs", "4"}, ParseOutcome::Run, 10, 7, "", false, "", 4},
    {"JobsInlineWithThreads",
     {"--jobs=64", "--deals", "1", "--seed", "1", "--threads"},
     ParseOutcome::Run,
     1,
     1,
     "",
     true,
     "",
     64},
    {"NoJobs",
     {"--deals", "1", "--seed", "1", "--jobs", "0"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "--jobs must be a whole number from 1 to 64, not '0'"},
    {"TooManyJobs",
     {"--deals", "1", "--seed", "1", "--jobs=65"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "--jobs must be a whole number from 1 to 64, not '65'"},
    {"NegativeJobs",
     {"--deals", "1", "--seed", "1", "--jobs", "-2"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "--jobs must be a whole number from 1 to 64, not '-2'"},
    {"JobsNotANumber",
     {"--deals", "1", "--seed", "1", "--jobs", "four"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "--jobs must be a whole number from 1 to 64, not 'four'"},
    {"JobsEmpty",
     {"--deals", "1", "--seed", "1", "--jobs="},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "--jobs must be a whole number from 1 to 64, not ''"},
    {"JobsWithoutValue",
     {"--deals", "1", "--seed", "1", "--jobs"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "--jobs needs a value"},
    // An absurd value is shown cut to 80 characters.
    {"AbsurdValueCutShort",
     {"--deals", std::string(77, '9') + std::string(4000, 'x'), "--seed", "1"},
     ParseOutcome::Error,
     0,
     0,
     "",
     false,
     "--deals needs a whole number, not '" + std::string(77, '9') + "...'"},
};

// The name column becomes part of the test's name, so GoogleTest needs it unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(CommandLine, SimOptionsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

}  // namespace
