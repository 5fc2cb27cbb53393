/*
 * Checks that the rules library links and reports version 1.
 */
#include <gtest/gtest.h>

namespace shengji {
int rulesVersion();
}

TEST(RulesSmoke, LibraryLinks) { EXPECT_EQ(shengji::rulesVersion(), 1); }
