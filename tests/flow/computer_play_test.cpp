// SPDX-License-Identifier: MIT
// A computer seat's play on the game thread is held to the rules every seat is held to: a dump another
// hand beats is cut down to its smallest part (the table is shown what was played, the rest stays in the
// hand), and a choice that breaks the rules is replaced by the seat's cheapest legal answer instead of
// being asked for again, which could stall the deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "ai/AiDeal.h"
#include "common/CasePrinter.h"
#include "flow/CardPlayTestSupport.h"

namespace {

class ComputerPlay : public ::testing::Test {
  protected:
    ~ComputerPlay() override { Player::setGameManager(nullptr); }

    // Level 2 with the given call; `declarer` leads first. Every card is handed out once.
    void deal(CardType call, PlayerName declarer, const std::array<const char*, 4>& hands) {
        setupDeal(cp.getGameManager(), store, CardPoint2, declarer, call);
        for (int s = 0; s < 4; ++s) {
            for (Card* c : dealer.take(hands[static_cast<std::size_t>(s)])) {
                cp.getPlayer(static_cast<PlayerName>(s)).insertCard(c);
            }
        }
    }

    // The seat's choice is replaced by cards named in the text, taken from its hand (or, for a name it
    // does not hold, from the cards not dealt).
    void forceChoice(const std::string& text) {
        cp.setChoiceHook([this, text](PlayerName seat, CardList& chosen) {
            chosen.clear();
            CardList held = AiDeal::heldCards(cp.getPlayer(seat));
            std::istringstream in(text);
            std::string token;
            while (in >> token) {
                auto it = std::find_if(held.begin(), held.end(),
                                       [&](const Card* c) { return cardName(c) == token; });
                if (it == held.end()) {
                    chosen.push_back(dealer.take(token).front());
                } else {
                    chosen.push_back(*it);
                    held.erase(it);
                }
            }
        });
    }

    // The cards of the first play message of seat 1.
    std::string seat1PlaySent() {
        SentToUI sent(cp);
        for (const CmdMsg& msg : sent.msgs) {
            if (msg.type == CmdType::Seat1PlayCards) return toString(msg.get<CardIds>()->cards());
        }
        return "(none)";
    }

    MemoryKeyValueStore store;
    CardPlay cp{&store};
    CardDealer dealer;
};

TEST_F(ComputerPlay, DumpBeatenInAnotherHandIsCutDownAsThePersonsIs) {
    // Hearts trump at level 2: two trump tractors led together, while the next seat holds the level
    // tractor 2S 2S 2H 2H above the lower one.
    deal(CardTypeHeart, PlayerNameRight, {"3C", "KH KH QH QH 4H 4H 3H 3H 9C", "2S 2S 2H 2H", "5D"});
    forceChoice("KH KH QH QH 4H 4H 3H 3H");
    ASSERT_TRUE(cp.aiPlayCard(cp.getAiPlayer(PlayerNameRight)));

    // The table is shown what was played; the rest stays in the hand.
    EXPECT_EQ(seat1PlaySent(), "4H 4H 3H 3H");
    const PlayCardSession& trick = cp.getGameManager().getPlayCardSession();
    EXPECT_EQ(toString(trick.plays[PlayerNameRight]), "4H 4H 3H 3H");
    EXPECT_EQ(trick.kind, PlayKindTractor);
    EXPECT_EQ(trick.leadCount.load(), 4);
    EXPECT_EQ(toString(AiDeal::heldCards(cp.getPlayer(PlayerNameRight))), "KH KH QH QH 9C");

    ASSERT_EQ(cp.getMendedPlays().size(), 1u);
    const CardPlay::MendedPlay& mended = cp.getMendedPlays().front();
    EXPECT_TRUE(mended.cutDown);
    EXPECT_FALSE(mended.fallback);
    EXPECT_EQ(mended.seat, PlayerNameRight);
    EXPECT_EQ(mended.trick, 0);
    EXPECT_EQ(mended.place, 0);
    EXPECT_EQ(toString(mended.attempted), "KH KH QH QH 4H 4H 3H 3H");
    EXPECT_EQ(cp.getComputerPlayFaults(), 0);
}

TEST_F(ComputerPlay, DumpNobodyBeatsStandsWhole) {
    deal(CardTypeHeart, PlayerNameRight, {"3C", "KH KH QH QH 4H 4H 3H 3H 9C", "2S 2H AS AS", "5D"});
    forceChoice("KH KH QH QH 4H 4H 3H 3H");
    ASSERT_TRUE(cp.aiPlayCard(cp.getAiPlayer(PlayerNameRight)));
    EXPECT_EQ(seat1PlaySent(), "KH KH QH QH 4H 4H 3H 3H");
    EXPECT_EQ(cp.getGameManager().getPlayCardSession().kind, PlayKindDump);
    EXPECT_TRUE(cp.getMendedPlays().empty());
}

struct FaultyCase {
    const char* name;
    const char* humanLead;  // the human has led this; empty: seat 1 leads
    const char* seat1;      // seat 1's hand
    const char* choice;     // what seat 1 is made to choose
    const char* played;     // what the game plays for it
};
SHENGJI_CASE_PRINTER(FaultyCase, name)

const FaultyCase kFaultyCases[] = {
    // On an open trick the lowest card in display order: the lowest of the last suit held.
    {"LeadOfNothing", "", "AS 7H 4C 9C", "", "4C"},
    {"LeadOfTwoGroups", "", "AS 7H 4C 9C", "AS 7H", "4C"},
    {"LeadOfACardNotHeld", "", "AS 7H 4C 9C", "KD", "4C"},
    // Against the lead, the low follow.
    {"FollowKeepingBackTheLedSuit", "KS KS", "AS 7S 4C 9C", "AS 4C", "AS 7S"},
    {"FollowSplittingAPair", "KS KS", "AS 7S 7S 9C", "AS 7S", "7S 7S"},
    {"FollowOfTheWrongCount", "KS", "AS 7S 4C", "AS 7S", "7S"},
};

class ComputerFaultyChoice : public ComputerPlay, public ::testing::WithParamInterface<FaultyCase> {};

TEST_P(ComputerFaultyChoice, IsReplacedByTheCheapestLegalAnswer) {
    const FaultyCase& c = GetParam();
    const bool follows = *c.humanLead != '\0';
    deal(CardTypeNone, follows ? PlayerNameHuman : PlayerNameRight, {"3D", c.seat1, "", ""});
    GameManager& gm = cp.getGameManager();
    if (follows) {
        CardList lead = dealer.take(c.humanLead);
        bool won = false;
        gm.insertPlayCardSession(PlayerNameHuman, lead, won);
        gm.setNextPlayerCardName();
    }
    forceChoice(c.choice);
    ASSERT_TRUE(cp.aiPlayCard(cp.getAiPlayer(PlayerNameRight)));
    EXPECT_EQ(seat1PlaySent(), c.played);
    EXPECT_EQ(toString(gm.getPlayCardSession().plays[PlayerNameRight]), c.played);
    EXPECT_EQ(cp.getComputerPlayFaults(), 1);
    EXPECT_EQ(cp.getComputerFallbackPlays(), 1);
    ASSERT_EQ(cp.getMendedPlays().size(), 1u);
    EXPECT_TRUE(cp.getMendedPlays().front().fallback);
    EXPECT_EQ(cp.getMendedPlays().front().place, follows ? 1 : 0);
    // The turn has moved on: the deal goes on instead of asking the seat again.
    EXPECT_EQ(gm.getCurPlayName(), PlayerNameOpposite);
}

INSTANTIATE_TEST_SUITE_P(Choices, ComputerFaultyChoice, ::testing::ValuesIn(kFaultyCases),
                         [](const ::testing::TestParamInfo<FaultyCase>& info) { return info.param.name; });

}  // namespace
