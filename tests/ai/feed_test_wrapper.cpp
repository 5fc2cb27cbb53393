// SPDX-License-Identifier: MIT
// Feeding points through the following wrapper, over many random positions: the wrapper settles what the
// following rule forces and the feeding tactics fill in the rest; the whole answer must be a legal follow.
#include <gtest/gtest.h>

#include <string>

#include "feed_test_position.h"

namespace {

TEST(FeedProperty, ThroughTheWrapperEveryAnswerIsALegalFollow) {
    for (unsigned seed = 1; seed <= kPositions; ++seed) {
        RandomFeedPosition pos(seed);
        const PlayCardSession& trick = pos.trick();
        const int leadCount = trick.leadCount.load();
        CardList out;
        pos.seat.playScoreCards(trick.leadType, trick.kind, leadCount, out);
        const std::string where =
            "seed " + std::to_string(seed) + "\n" + pos.describe() + "\nanswer: " + toString(out);
        expectHeldAndDistinct(pos.seat, out, leadCount, where);
        expectLegalFollow(pos, out, where);
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
