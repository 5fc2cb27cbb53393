// SPDX-License-Identifier: MIT
// Numbers read from a word table or a property list can be anything the file says: their conversion
// to int follows one defined rule instead of the undefined cast.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "EngineFixture.h"

namespace {

using engine::Value;
using engine::ValueMap;

// Checks that reading a Value as an int cuts fractions toward zero and stops at INT_MIN or INT_MAX
// when the number lies outside. One test goes through a table of reals, integers and strings made
// directly; the other takes its numbers from property list text, so parsing is covered as well.
struct IntCase {
    const char* what;
    Value value;
    int expected;
};

TEST(ValueTest, AsIntClampsNumbersBeyondTheRangeOfInt) {
    const double inf = std::numeric_limits<double>::infinity();
    // Rows on both sides of each limit: 2147483647.9 still gives INT_MAX, and 5000000000 must not
    // wrap to 705032704, its low 32 bits. Not-a-number compares false with both limits, so it
    // needs a result of its own, 0.
    const std::vector<IntCase> cases = {
        {"real in range, cut toward zero", Value(3.99), 3},
        {"negative real in range", Value(-3.99), -3},
        {"largest int as a real", Value(2147483647.0), INT_MAX},
        {"just above the largest int", Value(2147483647.9), INT_MAX},
        {"just below the smallest int", Value(-2147483648.9), INT_MIN},
        {"huge real", Value(1e300), INT_MAX},
        {"huge negative real", Value(-1e300), INT_MIN},
        {"infinity", Value(inf), INT_MAX},
        {"minus infinity", Value(-inf), INT_MIN},
        {"not a number", Value(std::nan("")), 0},
        {"integer beyond int", Value(5000000000LL), INT_MAX},
        {"negative integer beyond int", Value(-5000000000LL), INT_MIN},
        {"largest long long", Value(LLONG_MAX), INT_MAX},
        {"smallest long long", Value(LLONG_MIN), INT_MIN},
        {"string beyond int", Value("99999999999"), INT_MAX},
        {"negative string beyond int", Value("-99999999999"), INT_MIN},
        {"string beyond long long", Value("123456789012345678901234567890"), INT_MAX},
        {"string in range", Value("-42"), -42},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.asInt(), c.expected) << c.what;
}

TEST(ValueTest, ARealTooLargeInAPropertyListReadsAsTheEndOfTheRange) {
    // 1e999 is beyond the largest double, about 1.8e308, so the parser meets a number it cannot
    // hold. The ordinary 12.5 after it must still read as 12.
    ValueMap map = engine::FileUtils::getValueMapFromData(
        "<plist><dict><key>big</key><real>1e999</real><key>small</key><real>-1e999</real>"
        "<key>ok</key><real>12.5</real></dict></plist>",
        "numbers.xml");
    EXPECT_EQ(map["big"].asInt(), INT_MAX);
    EXPECT_EQ(map["small"].asInt(), INT_MIN);
    EXPECT_EQ(map["ok"].asInt(), 12);
}

}  // namespace
