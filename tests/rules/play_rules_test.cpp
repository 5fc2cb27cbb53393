// SPDX-License-Identifier: MIT
// The dump check every seat's lead goes through: a dump stands only when no other hand beats its lowest
// single, pair or tractor, and one that fails is cut down to its smallest part, handed over highest first.
#include <gtest/gtest.h>

#include <array>

#include "common/CardFixture.h"
#include "common/CasePrinter.h"
#include "rules/PlayRules.h"

namespace {

struct DumpCase {
    const char* name;
    CardType call;  // level 2 throughout
    PlayerName leader;
    std::array<const char*, 4> hands;  // the other seats' hands; the leader's entry is unused
    const char* lead;
    bool stands;
    const char* played;  // the lead after the check
};
SHENGJI_CASE_PRINTER(DumpCase, name)

const DumpCase kDumpCases[] = {
    // Two trump tractors led together; the next seat's level tractor (2S 2S 2H 2H) beats the lower one.
    {"TwoTractorsLowerOneBeaten",
     CardTypeHeart,
     PlayerNameRight,
     {"", "", "2S 2S 2H 2H", ""},
     "KH KH QH QH 4H 4H 3H 3H",
     false,
     "4H 4H 3H 3H"},
    {"TwoTractorsNothingAbove",
     CardTypeHeart,
     PlayerNameRight,
     {"2S 2H", "", "AS AS", "5C 5C 6C 6C"},
     "KH KH QH QH 4H 4H 3H 3H",
     true,
     "KH KH QH QH 4H 4H 3H 3H"},
    {"LowestSingleBeatenByTheHuman", CardTypeNone, PlayerNameLeft, {"KS", "", "", ""}, "AS QS", false, "QS"},
    {"PairBeatenInAnyOtherHand",
     CardTypeNone,
     PlayerNameHuman,
     {"", "", "", "10S 10S"},
     "AS 9S 9S",
     false,
     "9S 9S"},
    {"TractorAboveAHigherPairStands",
     CardTypeNone,
     PlayerNameOpposite,
     {"8S 8S", "", "", ""},
     "AS 6S 6S 5S 5S",
     true,
     "AS 6S 6S 5S 5S"},
    // Only the other three hands count: the leader's own cards never beat its lead.
    {"PartnerCountsLikeAnOpponent", CardTypeNone, PlayerNameRight, {"", "", "", "KS"}, "AS QS", false, "QS"},
    {"OnePairIsNoDump", CardTypeNone, PlayerNameRight, {"AS AS", "", "", ""}, "3S 3S", true, "3S 3S"},
};

class DumpCheckTest : public ::testing::TestWithParam<DumpCase> {};

TEST_P(DumpCheckTest, StandsOrIsCutToItsSmallestPart) {
    const DumpCase& c = GetParam();
    MemoryKeyValueStore store;
    GameManager gm(&store);
    setupDeal(gm, store, CardPoint2, PlayerNameHuman, c.call);
    CardDealer dealer;
    CardList lead = dealer.take(c.lead);
    std::array<Player, 4> players;
    SeatHands hands{};
    for (int s = 0; s < 4; ++s) {
        if (s != c.leader) {
            for (Card* card : dealer.take(c.hands[static_cast<std::size_t>(s)])) players[s].insertCard(card);
        }
        hands[static_cast<std::size_t>(s)] = &players[s];
    }
    for (Card* card : lead) players[c.leader].insertCard(card);
    EXPECT_EQ(checkDumpCards(gm, hands, c.leader, lead), c.stands);
    EXPECT_EQ(toString(lead), c.played);
    Player::setGameManager(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Leads, DumpCheckTest, ::testing::ValuesIn(kDumpCases),
                         [](const ::testing::TestParamInfo<DumpCase>& info) { return info.param.name; });

}  // namespace
