// SPDX-License-Identifier: MIT
// The standard errors the report gives, against figures worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "ArenaStats.h"

namespace {

TEST(ArenaStats, RatioOverPairsAndItsError) {
    PairRatio r;
    // Won 1, 2 and 0 of two deals: 3 of 6; residuals 0, 1, -1; sqrt(3/2 * 2) / 6.
    r.add(1, 2);
    r.add(2, 2);
    r.add(0, 2);
    EXPECT_DOUBLE_EQ(r.value(), 0.5);
    EXPECT_NEAR(r.standardError(), std::sqrt(3.0) / 6.0, 1e-12);

    // Pairs that counted different numbers of deals (match mode): 2 of 3 deals, R = 2/3, residuals
    // 1 - 2/3 and 1 - 4/3; a pair with no deal of that kind adds a residual of 0.
    PairRatio uneven;
    uneven.add(1, 1);
    uneven.add(1, 2);
    uneven.add(0, 0);
    EXPECT_NEAR(uneven.value(), 2.0 / 3.0, 1e-12);
    const double squares = (1.0 / 9.0) + (1.0 / 9.0);
    EXPECT_NEAR(uneven.standardError(), std::sqrt(1.5 * squares) / 3.0, 1e-12);

    // Every pair alike: no spread, no error; a single pair has no error to give.
    PairRatio same;
    for (int i = 0; i < 10; ++i) same.add(1, 2);
    EXPECT_DOUBLE_EQ(same.standardError(), 0.0);
    PairRatio one;
    one.add(1, 2);
    EXPECT_DOUBLE_EQ(one.standardError(), 0.0);
    EXPECT_DOUBLE_EQ(PairRatio().value(), 0.0);
}

TEST(ArenaStats, MeanAndItsError) {
    MeanOf m;
    for (double x : {1.0, 2.0, 3.0}) m.add(x);
    EXPECT_DOUBLE_EQ(m.value(), 2.0);
    EXPECT_NEAR(m.standardError(), 1.0 / std::sqrt(3.0), 1e-12);
    EXPECT_EQ(m.count(), 3u);
}

}  // namespace
