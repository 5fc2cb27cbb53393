// SPDX-License-Identifier: MIT
// The checks catch what they are there for: a play that breaks the follow rules or the lead's count, a
// card not held, a lead of two groups, a trick that does not close, cards not conserved, and points that
// are not the captured score cards plus the bottom's.
#include <gtest/gtest.h>

#include <bitset>
#include <string>
#include <vector>

#include "DealChecks.h"
#include "common/CardFixture.h"
#include "common/CasePrinter.h"
#include "rules/CardText.h"

namespace {

CardVec vec(const CardList& list) { return CardVec(list.begin(), list.end()); }

struct Dealt {
    std::array<CardVec, 4> hands;
    CardVec deck;
};

// The named cards go to their seats; the rest of the 108 fill the hands up to 25 in array order, and
// the 8 left over are the bottom.
Dealt deal(CardDealer& dealer, const std::array<std::string, 4>& named) {
    Dealt d;
    std::bitset<kCardCount> used;
    for (std::size_t s = 0; s < 4; ++s) {
        for (Card* c : dealer.take(named[s])) {
            d.hands[s].push_back(c);
            used.set(static_cast<std::size_t>(cardIndexOf(c)));
        }
    }
    std::size_t s = 0;
    for (int i = 0; i < kCardCount; ++i) {
        if (used.test(static_cast<std::size_t>(i))) continue;
        while (s < 4 && d.hands[s].size() == 25) ++s;
        (s < 4 ? d.hands[s] : d.deck).push_back(&GameManager::initcardlist()[i]);
    }
    return d;
}

bool anyFailureHas(const DealChecks& checks, const std::string& part) {
    for (const std::string& f : checks.failures()) {
        if (f.find(part) != std::string::npos) return true;
    }
    return false;
}

std::string allFailures(const DealChecks& checks) {
    std::string out;
    for (const std::string& f : checks.failures()) out += "\n  " + f;
    return out;
}

// Level 2, nobody called, seat 0 declares and buries the bottom as it came. Every play goes to two
// checkers alike, one given the cards as a list, the other as their identities.
class SimChecksTest : public testing::Test {
  protected:
    SimChecksTest() : checks_(CardPoint2, PlayerNameHuman), idChecks_(CardPoint2, PlayerNameHuman) {
        setupDeal(table_, store_, CardPoint2, PlayerNameHuman);
        dealt_ = deal(dealer_, {"AS KD", "4S 3H", "5S", ""});
        for (DealChecks* checks : {&checks_, &idChecks_}) {
            checks->handsDealt(dealt_.hands, dealt_.deck);
            checks->callingOver(nullptr, PlayerNameHuman);
            checks->bottomBuried(dealt_.deck, dealt_.deck);
        }
    }
    ~SimChecksTest() override { Player::setGameManager(nullptr); }

    // The play is judged against the table's trick, then recorded in it.
    void play(PlayerName seat, const std::string& text) {
        CardList cards = parseCards(text);
        std::vector<CardId> ids;
        for (const Card* card : cards) ids.push_back(cardIdOf(card));
        checks_.play(seat, cards, table_.getPlayCardSession(), 0);
        idChecks_.play(seat, ids, table_.getPlayCardSession(), 0);
        CardList recorded = cards;
        bool won = false;
        table_.insertPlayCardSession(seat, recorded, won);
        table_.setNextPlayerCardName();
    }

    MemoryKeyValueStore store_;
    GameManager table_;
    CardDealer dealer_;
    Dealt dealt_;
    DealChecks checks_;
    DealChecks idChecks_;
};

TEST_F(SimChecksTest, TheDealAsDealtPasses) { EXPECT_TRUE(checks_.ok()) << allFailures(checks_); }

struct PlayCase {
    const char* name;
    const char* lead;     // seat 0's lead
    const char* answer;   // seat 1's answer; empty for none
    const char* failure;  // a part of the failure; empty when the plays pass
};
SHENGJI_CASE_PRINTER(PlayCase, name)

class SimPlayChecksTest : public SimChecksTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(SimPlayChecksTest, JudgesEveryPlay) {
    const PlayCase& c = GetParam();
    play(PlayerNameHuman, c.lead);
    if (*c.answer != '\0') play(PlayerNameRight, c.answer);
    if (*c.failure == '\0') {
        EXPECT_TRUE(checks_.ok()) << allFailures(checks_);
    } else {
        EXPECT_TRUE(anyFailureHas(checks_, c.failure)) << allFailures(checks_);
        EXPECT_TRUE(anyFailureHas(checks_, "trick 1: "))
            << "the report names the trick" << allFailures(checks_);
    }
    EXPECT_EQ(idChecks_.failures(), checks_.failures()) << "the cards given as identities";
}

const PlayCase kPlayCases[] = {
    {"FollowsSuit", "AS", "4S", ""},
    {"DoesNotFollowSuit", "AS", "3H", "refuses (the led group is held but not followed)"},
    {"WrongCount", "AS", "4S 3H", "2 cards to a lead of 1"},
    {"CardNotHeld", "AS", "5S", "cards it does not hold"},
    {"LeadOfTwoGroups", "AS KD", "", "refuses (a lead of two groups)"},
};

INSTANTIATE_TEST_SUITE_P(Plays, SimPlayChecksTest, testing::ValuesIn(kPlayCases),
                         [](const testing::TestParamInfo<PlayCase>& info) { return info.param.name; });

TEST_F(SimChecksTest, TrickMustCloseAfterFourPlaysInTurn) {
    TrickRecord trick;
    trick.leader = PlayerNameHuman;
    trick.plays.push_back(PlayRecord{PlayerNameHuman, vec(parseCards("AS")), {}});
    trick.plays.push_back(PlayRecord{PlayerNameOpposite, vec(parseCards("4S")), {}});
    trick.winner = PlayerNameHuman;
    checks_.trickClosed(trick, 4);
    EXPECT_TRUE(anyFailureHas(checks_, "trick 5: the trick closed after 2 plays")) << allFailures(checks_);
    EXPECT_TRUE(anyFailureHas(checks_, "seat 2 played out of turn")) << allFailures(checks_);
}

TEST_F(SimChecksTest, TheNextTrickIsLedByTheLastWinner) {
    TrickRecord trick;
    trick.leader = PlayerNameHuman;
    for (int s = 0; s < 4; ++s) trick.plays.push_back(PlayRecord{static_cast<PlayerName>(s), {}, {}});
    trick.winner = PlayerNameOpposite;
    checks_.trickClosed(trick, 0);
    play(PlayerNameRight, "4S");
    EXPECT_TRUE(anyFailureHas(checks_, "to lead, but seat 2 took the last trick")) << allFailures(checks_);
}

TEST(SimChecks, CardsMustBeConserved) {
    MemoryKeyValueStore store;
    GameManager table;
    setupDeal(table, store, CardPoint2, PlayerNameHuman);
    CardDealer dealer;
    Dealt d = deal(dealer, {"", "", "", ""});
    d.hands[1][0] = d.hands[0][0];  // one card in two hands, another in none
    d.deck.pop_back();
    DealChecks checks(CardPoint2, PlayerNameHuman);
    checks.handsDealt(d.hands, d.deck);
    EXPECT_TRUE(anyFailureHas(checks, "a card was dealt twice")) << allFailures(checks);
    EXPECT_TRUE(anyFailureHas(checks, "do not hold all 108 cards")) << allFailures(checks);
    EXPECT_TRUE(anyFailureHas(checks, "7 cards were left for the bottom, not 8")) << allFailures(checks);
    Player::setGameManager(nullptr);
}

// A finished deal's result against its tricks: seat 1 (a defender) takes one trick of 25 points and the
// last one; the bottom holds a 5, doubled by a single lead.
struct ResultCase {
    const char* name;
    int score;
    bool bottomTaken;
    int bottomScore;
    const char* failure;  // empty: consistent
};
SHENGJI_CASE_PRINTER(ResultCase, name)

class SimResultChecksTest : public testing::TestWithParam<ResultCase> {};

TEST_P(SimResultChecksTest, PointsAreCapturedCardsPlusTheBottom) {
    const ResultCase& c = GetParam();
    DealRecord d;
    d.finished = true;
    d.team02 = 2;
    d.team13 = 2;
    d.declarer = PlayerNameHuman;
    d.buried = vec(parseCards("5D 3C 4C 6C 7C 8C 9C JC"));
    TrickRecord scored;
    scored.leader = PlayerNameRight;
    scored.winner = PlayerNameRight;
    scored.plays.push_back(PlayRecord{PlayerNameRight, vec(parseCards("KS")), {}});
    scored.plays.push_back(PlayRecord{PlayerNameOpposite, vec(parseCards("10S")), {}});
    scored.plays.push_back(PlayRecord{PlayerNameLeft, vec(parseCards("5S")), {}});
    scored.plays.push_back(PlayRecord{PlayerNameHuman, vec(parseCards("2S")), {}});
    TrickRecord taken = scored;
    taken.plays.clear();
    for (int s : {1, 2, 3, 0}) taken.plays.push_back(PlayRecord{static_cast<PlayerName>(s), {}, {}});
    d.tricks = {scored, taken};
    d.bottomTimes = 2;
    d.score = c.score;
    d.bottomTaken = c.bottomTaken;
    d.bottomScore = c.bottomScore;
    const DealSettlement next = settleDeal(2, 2, PlayerNameHuman, c.score);
    d.upLevel = next.upLevel;
    d.nextDeclarer = next.nextMainName;
    d.nextMainPoint = next.nextMainPoint;
    d.storedPlayerPoint = next.playerPoint;
    d.storedAiPoint = next.aiPoint;
    d.storedMainPlayer = next.nextMainName;

    DealChecks checks(CardPoint2, PlayerNameHuman);
    checks.dealOver(d);
    if (*c.failure == '\0') {
        for (const std::string& f : checks.failures()) {
            EXPECT_EQ(f.find("points"), std::string::npos) << f;
            EXPECT_EQ(f.find("bottom"), std::string::npos) << f;
        }
    } else {
        EXPECT_TRUE(anyFailureHas(checks, c.failure)) << allFailures(checks);
    }
}

const ResultCase kResultCases[] = {
    {"Consistent", 35, true, 10, ""},
    {"PointsOff", 30, true, 10, "the defenders have 30 points, but captured 25 and the bottom adds 10"},
    {"BottomNotCounted", 25, false, 0, "the bottom was not taken, but seat 1 took the last trick"},
    {"BottomScoredWrongly", 45, true, 20, "the bottom scored 20, not 10"},
};

INSTANTIATE_TEST_SUITE_P(Results, SimResultChecksTest, testing::ValuesIn(kResultCases),
                         [](const testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

}  // namespace
