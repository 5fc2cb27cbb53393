// SPDX-License-Identifier: MIT
// Feeding points over many random positions: every answer is exactly as many cards as were led, all
// held, none twice, and it passes the same follow check as the human's plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "feed_test_position.h"

namespace {

// Where the seat holds more of the led suit than was led, the in-suit feed is the whole answer; where it
// holds none, the feed from the other suits is. Both must be legal follows on their own.
TEST(FeedProperty, EachFeedAloneIsALegalFollowWhereItIsTheWholeAnswer) {
    int inSuit = 0;
    int void_ = 0;
    for (unsigned seed = 1; seed <= kPositions; ++seed) {
        RandomFeedPosition pos(seed);
        const PlayCardSession& trick = pos.trick();
        const int leadCount = trick.leadCount.load();
        const int held = pos.seat.getSizeByCardType(trick.leadType);
        CardList out;
        if (held > leadCount) {
            ++inSuit;
            pos.seat.playScoreCardsInSuit(trick.leadType, trick.kind, leadCount, out);
        } else if (held == 0) {
            ++void_;
            pos.seat.playScoreCardsInOtherSuit(trick.leadType, out, leadCount);
        } else {
            continue;
        }
        const std::string where =
            "seed " + std::to_string(seed) + "\n" + pos.describe() + "\nanswer: " + toString(out);
        expectHeldAndDistinct(pos.seat, out, leadCount, where);
        expectLegalFollow(pos, out, where);
        if (::testing::Test::HasFailure()) return;
    }
    // The positions must reach both cases often enough to mean something.
    EXPECT_GT(inSuit, static_cast<int>(kPositions) / 10);
    EXPECT_GT(void_, static_cast<int>(kPositions) / 20);
}

// The feed from the other suits on its own, for any number owed: exactly that many held cards, none of
// the led group.
TEST(FeedProperty, OtherSuitsGiveExactlyTheCountOwedAndNoneOfTheLedGroup) {
    for (unsigned seed = 1; seed <= kPositions; ++seed) {
        RandomFeedPosition pos(seed);
        const CardType led = pos.trick().leadType;
        const int others = pos.seat.getCardSize() - pos.seat.getSizeByCardType(led);
        const int count = std::min(others, static_cast<int>(seed % 9) + 1);
        CardList out;
        pos.seat.playScoreCardsInOtherSuit(led, out, count);
        const std::string where =
            "seed " + std::to_string(seed) + "\n" + pos.describe() + "\nanswer: " + toString(out);
        expectHeldAndDistinct(pos.seat, out, count, where);
        for (const Card* c : out) EXPECT_NE(pos.gm().getCardType(c), led) << cardName(c) << "\n" << where;
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
