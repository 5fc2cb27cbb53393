// SPDX-License-Identifier: MIT
// Reading a deal's record: what a kill mid-write leaves, and what is not a record at all.

#include <gtest/gtest.h>

#include "flow/record/DealJournal.h"

namespace {

const char* const kHeader =
    "{\"record\":\"shengji-deal\",\"format\":1,\"version\":\"v\",\"seed\":9,\"playerPoint\":2,\"aiPoint\":3,"
    "\"mainPlayer\":4,\"level\":\"normal\"}\n";

struct ParseCase {
    const char* name;
    std::string text;
    bool ok;
    std::size_t decisions;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class JournalParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(JournalParseTest, Reads) {
    const ParseCase& c = GetParam();
    DealJournal journal;
    std::string error;
    EXPECT_EQ(DealJournal::parse(c.text, journal, error), c.ok) << error;
    if (c.ok) {
        EXPECT_EQ(journal.decisions.size(), c.decisions);
    } else {
        EXPECT_FALSE(error.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JournalParseTest,
    testing::Values(
        ParseCase{"Empty", "", false, 0}, ParseCase{"HeaderOnly", kHeader, true, 0},
        ParseCase{"TornHeader", std::string(kHeader).substr(0, 40), false, 0},
        ParseCase{"TornLastLine", std::string(kHeader) + "{\"t\":5,\"m\":22,\"suit\":1}\n{\"t\":9,\"m\":2",
                  true, 1},
        ParseCase{"Garbage", std::string(kHeader) + "#&*!garbage\n", false, 0},
        ParseCase{"OtherFormat",
                  "{\"record\":\"shengji-deal\",\"format\":2,\"version\":\"v\",\"seed\":9,\"playerPoint\":2,"
                  "\"aiPoint\":3,\"mainPlayer\":4,\"level\":\"normal\"}\n",
                  false, 0},
        ParseCase{"NotARecord", "{\"time\":1}\n", false, 0},
        ParseCase{"CardOutOfRange", std::string(kHeader) + "{\"t\":5,\"m\":24,\"cards\":[200]}\n", false, 0},
        ParseCase{"OutOfOrder", std::string(kHeader) + "{\"t\":9,\"m\":25}\n{\"t\":5,\"m\":25}\n", false, 0},
        ParseCase{"NotATableDecision", std::string(kHeader) + "{\"t\":9,\"m\":27}\n", false, 0},
        ParseCase{"Finished", std::string(kHeader) + "{\"t\":9,\"m\":25}\n{\"takeBack\":1}\n{\"end\":1}\n",
                  true, 1},
        ParseCase{"AfterTheEnd", std::string(kHeader) + "{\"end\":1}\n{\"t\":9,\"m\":25}\n", false, 0}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(JournalLines, RoundTrip) {
    DealJournal j;
    j.header.version = "shengji \"1\"";
    j.header.seed = 4000000000u;
    j.header.level = ComputerLevel::Expert;
    j.decisions.push_back({12, CmdType::PlayerCallMain, 3, {}, false});
    j.decisions.push_back({40, CmdType::CallMainTimeOver, 0, {}, false});
    j.decisions.push_back({90, CmdType::PlayerPressCards, 0, {1, 2, 3, 4, 5, 6, 7, 107}, false});
    j.decisions.push_back({200, CmdType::PlayerPlay, 0, {9}, true});
    j.takeBack = true;
    j.finished = true;
    DealJournal back;
    std::string error;
    ASSERT_TRUE(DealJournal::parse(j.text(), back, error)) << error;
    EXPECT_EQ(back.decisions, j.decisions);
    EXPECT_EQ(back.header.version, j.header.version);
    EXPECT_EQ(back.header.seed, j.header.seed);
    EXPECT_EQ(back.header.level, ComputerLevel::Expert);
    EXPECT_TRUE(back.takeBack);
    EXPECT_TRUE(back.finished);
}

}  // namespace
