// SPDX-License-Identifier: MIT
// The deal loop shared by the deal tests: what it refuses to play, how it orders a play, and a deal
// played through from the deck with the seats calling.
#include <gtest/gtest.h>

#include "ai/AiDeal.h"
#include "dispatch_test.h"
#include "rules/Random.h"

#include <sstream>
#include "common/CasePrinter.h"

namespace {

using dispatchtest::Position;
using dispatchtest::Table;

struct ContractCase {
    const char* name;
    std::vector<dispatchtest::Played> plays;  // the trick so far
    std::string hand;                         // seat 1
    std::string chosen;                       // indices into the hand, as text positions
    std::string fault;                        // empty: may be played
};
SHENGJI_CASE_PRINTER(ContractCase, name)

// The choice is written as positions into the hand ("0 2"), or "x" for a card from outside the hand.
CardList choose(Table& table, const CardList& hand, const std::string& picks) {
    CardList out;
    std::istringstream in(picks);
    std::string token;
    while (in >> token) {
        if (token == "x") {
            out.push_back(table.take("7C").front());
        } else {
            out.push_back(*std::next(hand.begin(), std::stoi(token)));
        }
    }
    return out;
}

const ContractCase kContractCases[] = {
    {"LeadOfOneGroup", {}, "AS KS 3D", "0 1", ""},
    {"LeadOfTwoGroups", {}, "AS KS 3D", "0 2", "a lead of two groups"},
    {"NothingChosen", {}, "AS KS 3D", "", "no cards chosen"},
    {"CardNotHeld", {}, "AS KS 3D", "0 x", "a card the seat does not hold"},
    {"CardTwice", {{PlayerNameHuman, "9S 9S"}}, "AS KS 3D", "0 0", "a card named twice"},
    {"FollowWithTooFewCards", {{PlayerNameHuman, "9S 9S"}}, "AS KS 3D", "0", "not as many cards as were led"},
    {"FollowOfTheLeadsSize", {{PlayerNameHuman, "9S 9S"}}, "AS KS 3D", "0 1", ""},
    // The count alone is not enough: the follow rule the person's answers are held to applies.
    {"FollowThatKeepsBackTheLedSuit",
     {{PlayerNameHuman, "9S 9S"}},
     "AS KS 3D",
     "0 2",
     "an answer against the follow rule: the led group is held but not followed"},
    {"FollowThatSplitsAPair",
     {{PlayerNameHuman, "9S 9S"}},
     "AS AS KS",
     "0 2",
     "an answer against the follow rule: a pair of the led group is held but not played"},
};

class ContractTest : public ::testing::TestWithParam<ContractCase> {};

TEST_P(ContractTest, NamesWhatIsWrong) {
    const ContractCase& c = GetParam();
    Position p;
    p.hand = c.hand;
    p.plays = c.plays;
    Table table(p);
    // The hand in the order written: the fixture deals the first copies.
    const CardList hand = parseCards(c.hand);
    const CardList chosen = choose(table, hand, c.chosen);
    EXPECT_EQ(AiDeal::checkContract(table.gm, table.seat, chosen), c.fault);
}

INSTANTIATE_TEST_SUITE_P(DealLoop, ContractTest, ::testing::ValuesIn(kContractCases),
                         [](const ::testing::TestParamInfo<ContractCase>& info) { return info.param.name; });

// Level cards of two side suits sort equal; the two copies of one must still stand together, or the
// trick would read a pair as two singles.
TEST(DealLoopOrder, KeepsTheCopiesOfALevelCardTogether) {
    Position p;
    p.call = CardTypeNone;
    Table table(p);
    const CardList cards = table.take("2S 2D 2S AS 5H");
    const CardList sorted = AiDeal::displayOrder(table.gm, cards);
    EXPECT_EQ(toString(sorted), "2D 2S 2S AS 5H");
    CardList singles;
    PairList pairs;
    TractorList tractors;
    table.gm.analyzePlayCards(sorted, singles, pairs, tractors);
    EXPECT_EQ(pairs.size(), 1u);
}

TEST(DealLoopOrder, HighestFirstByTrumpThenSuits) {
    Position p;  // level 2, hearts
    Table table(p);
    const CardList sorted = AiDeal::displayOrder(table.gm, table.take("3D 5H AS BJ 2S 2H KS"));
    EXPECT_EQ(toString(sorted), "BJ 2H 2S 5H AS KS 3D");
}

int fixedRand() {
    static unsigned state = 12345;
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 1) & 0x3fffffff);
}
void noSeed(unsigned) {}

// From a full deck: the seats call while the cards come in, the declarer buries, and the deal plays out.
TEST(DealLoopDeal, PlaysAWholeDealFromTheDeck) {
    Random::setGenerator(fixedRand, noSeed);
    MemoryKeyValueStore store;
    GameManager gm(&store);
    gm.init();
    Player::setGameManager(&gm);
    std::array<AiPlayer, 4> seats;
    AiDeal::Seats ptrs{};
    for (int s = 0; s < 4; ++s) {
        seats[s].setPlayerName(static_cast<PlayerName>(s));
        ptrs[s] = &seats[s];
    }
    int plays = 0;
    AiDeal::Hooks hooks;
    hooks.afterPlay = [&plays](const AiDeal::Play&) { ++plays; };
    const AiDeal::Result result = AiDeal::playDeal(gm, ptrs, true, hooks);
    EXPECT_TRUE(result.complete) << result.fault;
    EXPECT_TRUE(result.fault.empty());
    EXPECT_EQ(result.plays, plays);
    EXPECT_EQ(result.plays, 4 * result.tricks);
    EXPECT_EQ(gm.getPlayCardsSize(), 100);
    EXPECT_NE(gm.getMainName(), PlayerNameNone);
    EXPECT_EQ(gm.getPressCard().size(), 8u);
    for (const AiPlayer& seat : seats) EXPECT_EQ(seat.getCardSize(), 0);
    Player::setGameManager(nullptr);
    Random::reset();
}

TEST(DealLoopDeal, RefusesMisnamedSeats) {
    MemoryKeyValueStore store;
    GameManager gm(&store);
    gm.init();
    Player::setGameManager(&gm);
    std::array<AiPlayer, 4> seats;
    AiDeal::Seats ptrs{&seats[0], &seats[1], &seats[2], &seats[3]};
    const AiDeal::Result result = AiDeal::playTricks(gm, ptrs);
    EXPECT_FALSE(result.complete);
    EXPECT_FALSE(result.fault.empty());
    Player::setGameManager(nullptr);
}

}  // namespace
