// SPDX-License-Identifier: MIT
// Random legal play: its leads are the distinct singles, pairs and tractors held, its follows the distinct
// answers the person's check accepts, each drawn about equally often; its calls keep to the order of
// calls at about one turn in four; its bury takes eight of its own cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Strategy.h"
#include "ai/AiDeal.h"
#include "common/CardFixture.h"
#include "common/CasePrinter.h"
#include "rules/PlayRules.h"

namespace {

// The cards as text in display order: the two copies of a card read the same, so equal texts are the
// same play.
std::string playText(const GameManager& gm, const CardList& cards) {
    return toString(AiDeal::displayOrder(gm, cards));
}

// Every distinct answer of `count` cards the person's follow check accepts, found by trying every subset
// of the hand: the reference the strategy's choices are held against.
std::set<std::string> legalAnswers(const GameManager& gm, const AiPlayer& seat, int count) {
    const CardList heldList = AiDeal::heldCards(seat);
    const std::vector<Card*> held(heldList.begin(), heldList.end());
    std::set<std::string> out;
    const unsigned n = static_cast<unsigned>(held.size());
    for (unsigned mask = 0; mask < (1u << n); ++mask) {
        if (__builtin_popcount(mask) != count) continue;
        CardList cards;
        for (unsigned i = 0; i < n; ++i) {
            if ((mask & (1u << i)) != 0) cards.push_back(held[i]);
        }
        if (checkFollowCards(gm, seat, AiDeal::displayOrder(gm, cards)).accepted)
            out.insert(playText(gm, cards));
    }
    return out;
}

// How often each play came out of `draws` choices made with as many seeds.
std::map<std::string, int> drawPlays(GameManager& gm, AiPlayer& seat, int draws) {
    std::map<std::string, int> seen;
    for (int i = 0; i < draws; ++i) {
        RandomStrategy strategy(static_cast<std::uint64_t>(i) * 7919u + 1u);
        CardList out;
        strategy.choosePlay(seat, gm, out);
        ++seen[playText(gm, out)];
    }
    return seen;
}

void expectUniform(const std::map<std::string, int>& seen, const std::set<std::string>& legal, int draws) {
    std::set<std::string> drawn;
    for (const auto& [play, n] : seen) drawn.insert(play);
    EXPECT_EQ(drawn, legal);
    // Deterministic seeds: a loose band around the even share, wide enough for honest chance.
    const double even = static_cast<double>(draws) / static_cast<double>(legal.size());
    for (const auto& [play, n] : seen) {
        EXPECT_GT(n, even * 0.6) << play;
        EXPECT_LT(n, even * 1.4) << play;
    }
}

struct FollowCase {
    const char* name;
    CardType trump;
    const char* lead;  // led by seat 1
    const char* hand;  // seat 2's
};
SHENGJI_CASE_PRINTER(FollowCase, name)

class RandomFollowTest : public testing::TestWithParam<FollowCase> {};

TEST_P(RandomFollowTest, DrawsEveryLegalAnswerAndNothingElse) {
    const FollowCase& c = GetParam();
    MemoryKeyValueStore store;
    GameManager gm(&store);
    setupDeal(gm, store, CardPoint2, PlayerNameRight, c.trump);
    CardDealer dealer;
    AiPlayer leader;
    leader.setPlayerName(PlayerNameRight);
    CardList lead = dealer.take(c.lead);
    for (Card* card : lead) leader.insertCard(card);
    AiPlayer seat;
    seat.setPlayerName(PlayerNameOpposite);
    for (Card* card : dealer.take(c.hand)) seat.insertCard(card);
    lead = AiDeal::displayOrder(gm, lead);
    ASSERT_TRUE(leader.deletePlayCards(lead));
    bool won = false;
    gm.insertPlayCardSession(PlayerNameRight, lead, won);
    gm.setNextPlayerCardName();
    ASSERT_EQ(gm.getCurPlayName(), PlayerNameOpposite);

    const std::set<std::string> legal = legalAnswers(gm, seat, static_cast<int>(lead.size()));
    ASSERT_FALSE(legal.empty());
    std::vector<CardList> listed;
    ASSERT_TRUE(RandomStrategy::followChoices(seat, gm, listed));
    std::set<std::string> listedText;
    for (const CardList& play : listed) listedText.insert(playText(gm, play));
    EXPECT_EQ(listedText, legal);
    EXPECT_EQ(listed.size(), legal.size()) << "a play listed twice";

    constexpr int kDraws = 600;
    expectUniform(drawPlays(gm, seat, kDraws), legal, kDraws);
}

INSTANTIATE_TEST_SUITE_P(
    Strategy, RandomFollowTest,
    testing::Values(
        // Holding a pair of the led suit, a pair must answer a pair.
        FollowCase{"PairLeadWithAPairHeld", CardTypeHeart, "KS KS", "QS QS 9S 7S 3C 4D"},
        // No pair of the suit: any two of its cards.
        FollowCase{"PairLeadWithoutAPair", CardTypeHeart, "KS KS", "9S 7S 4S 3C"},
        // One card of the suit: that one and any other card.
        FollowCase{"PairLeadShortByOne", CardTypeHeart, "KS KS", "9S 3C 3C 4D"},
        // Void: any card, trumps included; the two copies of 3C are one choice.
        FollowCase{"SingleLeadVoid", CardTypeHeart, "AS", "3C 3C 4D 5H"},
        // A tractor held answers a tractor.
        FollowCase{"TractorLeadWithATractorHeld", CardTypeHeart, "KS KS QS QS", "9S 9S 8S 8S 5S 2C"},
        // A trump lead under no-trump: the jokers and level cards are the trumps.
        FollowCase{"TrumpLeadUnderNoTrump", CardTypeJoker, "BJ BJ", "SJ 2D 2C 9H 9H 3S"}),
    [](const testing::TestParamInfo<FollowCase>& info) { return info.param.name; });

TEST(RandomStrategy, LeadsAreTheDistinctSinglesPairsAndTractorsHeld) {
    MemoryKeyValueStore store;
    GameManager gm(&store);
    setupDeal(gm, store, CardPoint5, PlayerNameRight);
    AiPlayer seat;
    seat.setPlayerName(PlayerNameRight);
    fillPlayer(seat, "AS AS KS KS QS QS 9S 3H 3H 2D");

    std::set<std::string> expected = {"AS",
                                      "KS",
                                      "QS",
                                      "9S",
                                      "3H",
                                      "2D",  // singles, one per distinct card
                                      "AS AS",
                                      "KS KS",
                                      "QS QS",
                                      "3H 3H",  // pairs
                                      "AS AS KS KS QS QS",
                                      "AS AS KS KS",
                                      "KS KS QS QS"};  // tractors
    std::set<std::string> listed;
    for (const CardList& lead : RandomStrategy::leadChoices(seat, gm)) {
        EXPECT_TRUE(listed.insert(playText(gm, lead)).second) << "listed twice: " << playText(gm, lead);
        EXPECT_TRUE(AiDeal::checkContract(gm, seat, lead).empty());
    }
    EXPECT_EQ(listed, expected);

    constexpr int kDraws = 1300;
    expectUniform(drawPlays(gm, seat, kDraws), expected, kDraws);
}

TEST(RandomStrategy, CallsKeepTheOrderOfCallsAtOneTurnInFour) {
    MemoryKeyValueStore store;
    GameManager gm(&store);
    setupDeal(gm, store, CardPoint2, PlayerNameNone);
    AiPlayer seat;
    seat.setPlayerName(PlayerNameLeft);
    fillPlayer(seat, "2H 2S 2S BJ BJ 5C");

    auto texts = [](const std::vector<CallMainKind>& calls) {
        std::set<std::string> out;
        for (const CallMainKind& c : calls)
            out.insert(std::string(suitText(c.callSuit)) + std::to_string(c.count));
        return out;
    };
    // Nobody has called: a suit shows its pair when it has one, else its single; a joker pair calls no-trump.
    EXPECT_EQ(texts(RandomStrategy::callChoices(seat, gm, nullptr)),
              (std::set<std::string>{"H1", "S2", "NT2"}));
    // An opponent's single call in force: only pairs outrank it.
    CallMainKind standing;
    standing.callSuit = CardTypeDiamond;
    standing.callPoint = CardPoint2;
    standing.caller = PlayerNameRight;
    standing.count = 1;
    EXPECT_EQ(texts(RandomStrategy::callChoices(seat, gm, &standing)), (std::set<std::string>{"S2", "NT2"}));
    standing.callSuit = CardTypeJoker;
    standing.count = 2;
    EXPECT_TRUE(RandomStrategy::callChoices(seat, gm, &standing).empty());

    RandomStrategy strategy(5);
    int calls = 0;
    constexpr int kTurns = 4000;
    for (int i = 0; i < kTurns; ++i) {
        CallMainKind call;
        if (strategy.chooseCall(seat, nullptr, call)) ++calls;
    }
    EXPECT_GT(calls, kTurns / 4 - 150);
    EXPECT_LT(calls, kTurns / 4 + 150);
    // No call allowed: the seat keeps quiet every time.
    AiPlayer none;
    none.setPlayerName(PlayerNameRight);
    fillPlayer(none, "3H 4S");
    CallMainKind call;
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(strategy.chooseCall(none, nullptr, call));
}

TEST(RandomStrategy, BuriesEightOfItsOwnCards) {
    MemoryKeyValueStore store;
    GameManager gm(&store);
    setupDeal(gm, store, CardPoint2, PlayerNameRight, CardTypeSpade);
    AiPlayer seat;
    seat.setPlayerName(PlayerNameRight);
    fillPlayer(seat,
               "AS AS KS QS 9S 3S 3S 2S BJ SJ 2H 2H AH 10H 7H 5H 4H KC KC QC 8C 6C 5C 3C AD KD JD 9D 9D 8D "
               "6D 4D 3D");
    const CardList before = AiDeal::heldCards(seat);
    ASSERT_EQ(before.size(), 33u);
    RandomStrategy strategy(11);
    strategy.bury(seat, gm);
    const CardList& bottom = gm.getPressCard();
    ASSERT_EQ(bottom.size(), 8u);
    EXPECT_EQ(seat.getCardSize(), 25);
    for (const Card* c : bottom) {
        EXPECT_NE(std::find(before.begin(), before.end(), c), before.end());
        EXPECT_FALSE(seat.holdsCard(c));
        EXPECT_EQ(std::count(bottom.begin(), bottom.end(), c), 1);
    }
}

}  // namespace
