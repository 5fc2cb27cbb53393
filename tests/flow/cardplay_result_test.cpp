// SPDX-License-Identifier: MIT
// The deal's result: the bottom, the score bands, the next declarer and the levels stored for the next
// deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "flow/CardPlayTestSupport.h"

namespace {

// ---- the score bands on their own ----

struct BandCase {
    int score;
    bool declarerWins;
    int upLevel;
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.score << " points"; }

// Every band at both of its ends.
const BandCase kBands[] = {
    {0, true, 3},    {1, true, 2},    {39, true, 2},   {40, true, 1},   {79, true, 1},
    {80, false, 0},  {119, false, 0}, {120, false, 1}, {159, false, 1}, {160, false, 2},
    {199, false, 2}, {200, false, 3}, {320, false, 3},
};

class ScoreBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(ScoreBandTest, LevelsAndNextDeclarerForEverySeat) {
    const BandCase& c = GetParam();
    const int a = 5;  // seats 0 and 2
    const int b = 9;  // seats 1 and 3
    for (int d = PlayerNameHuman; d <= PlayerNameLeft; ++d) {
        const auto declarer = static_cast<PlayerName>(d);
        const bool ourSide = d == PlayerNameHuman || d == PlayerNameOpposite;
        const DealSettlement s = settleDeal(a, b, declarer, c.score);
        SCOPED_TRACE("declarer " + std::to_string(d) + ", " + std::to_string(c.score) + " points");
        EXPECT_EQ(s.declarerWins, c.declarerWins);
        EXPECT_EQ(s.upLevel, c.upLevel);
        // Only the winning side moves.
        const bool ourSideUp = c.declarerWins == ourSide;
        EXPECT_EQ(s.playerPoint, a + (ourSideUp ? c.upLevel : 0));
        EXPECT_EQ(s.aiPoint, b + (ourSideUp ? 0 : c.upLevel));
        const PlayerName next =
            c.declarerWins ? GameManager::getPartner(declarer) : static_cast<PlayerName>((d + 1) % 4);
        EXPECT_EQ(s.nextMainName, next);
        const bool nextOurSide = next == PlayerNameHuman || next == PlayerNameOpposite;
        EXPECT_EQ(s.nextMainPoint, nextOurSide ? s.playerPoint : s.aiPoint);
    }
}

INSTANTIATE_TEST_SUITE_P(BandEnds, ScoreBandTest, ::testing::ValuesIn(kBands),
                         [](const ::testing::TestParamInfo<BandCase>& info) {
                             return "Points" + std::to_string(info.param.score);
                         });

// ---- whole deals ----

// Plays the deal's 100 hand cards as tricks of spades with nothing called. Every trick goes to the seat
// that plays the ace; the others put in kings, tens and fives for the points the trick should carry.
class ScriptedDeal {
  public:
    explicit ScriptedDeal(GameManager& gm) : gm_(gm) {
        const CardPoint level = gm.getMainPoint();
        EXPECT_TRUE(level != CardPoint3 && level != CardPoint5 && level != CardPoint6 &&
                    level != CardPointAce)
            << "the scripted tricks need 3, 5, 6 and the ace of spades as plain spades";
        ten_ = level == CardPoint10 ? "KS" : "10S";
    }

    // A trick of singles won by `winner`, carrying `points` (a multiple of 5, at most 30).
    void single(PlayerName winner, int points) {
        std::string fill[3];
        for (std::string& f : fill) {
            if (points >= 10) {
                f = ten_;
                points -= 10;
            } else if (points >= 5) {
                f = "5S";
                points -= 5;
            } else {
                f = "3S";
            }
        }
        play(winner, "AS", fill);
    }

    // A trick led with a pair and won by `winner`'s pair of aces; no points.
    void pair(PlayerName winner) {
        const std::string fill[3] = {"6S 3S", "6S 3S", "6S 3S"};
        const PlayerName leader = gm_.getCurPlayName();
        if (leader == winner) {
            play(winner, "AS AS", fill);
        } else {
            // The leader's pair is low; the winner's aces beat it.
            const std::string lead[3] = {"3S 3S", "6S 3S", "6S 3S"};
            play(winner, "AS AS", lead);
        }
    }

    // The whole deal: the defenders' points spread over tricks won by the seat after the declarer, the
    // rest won by the declarer, and the last trick (single or pair lead) won by `lastWinner`.
    void playDeal(int defenderPoints, PlayerName lastWinner, bool lastIsPair) {
        const PlayerName declarer = gm_.getMainName();
        const auto defender = static_cast<PlayerName>((declarer + 1) % 4);
        const int tricksBeforeLast = lastIsPair ? 23 : 24;
        for (int i = 0; i < tricksBeforeLast; ++i) {
            const int points = std::min(defenderPoints, 30);
            defenderPoints -= points;
            single(points > 0 ? defender : declarer, points);
        }
        ASSERT_EQ(defenderPoints, 0) << "too many points for the tricks";
        if (lastIsPair) {
            pair(lastWinner);
        } else {
            single(lastWinner, 0);
        }
        EXPECT_EQ(gm_.getPlayCardsSize(), 100);
        EXPECT_EQ(gm_.getCurPlayName(), lastWinner);
    }

  private:
    // The winner plays `top`; the other three play `fill` in turn, the leader first when it is not the
    // winner.
    void play(PlayerName winner, const std::string& top, const std::string (&fill)[3]) {
        const PlayerName leader = gm_.getCurPlayName();
        int f = 0;
        bool closed = false;
        for (int i = 0; i < 4; ++i) {
            const auto seat = static_cast<PlayerName>((leader + i) % 4);
            CardList cards = parseCards(seat == winner ? top : fill[f++]);
            bool won = false;
            gm_.insertPlayCardSession(seat, cards, won);
            closed = gm_.setNextPlayerCardName();
        }
        EXPECT_EQ(closed, gm_.getPlayCardsSize() == 100);
    }

    GameManager& gm_;
    std::string ten_;
};

struct DealCase {
    const char* name;
    int playerPoint, aiPoint, declarer;  // stored before the deal
    int trickPoints;                     // the defenders' points from tricks
    int lastWinner;
    bool lastIsPair;
    const char* bottom;
    // Expected
    bool bottomTaken;
    int bottomTimes, bottomScore, score, upLevel, nextMainName, nextMainPoint;
    int storedPlayer, storedAi, storedDeclarer;
};

void PrintTo(const DealCase& c, std::ostream* os) { *os << c.name; }

const DealCase kDeals[] = {
    // Declarer 1 keeps the defenders at 0: seats 1 and 3 go up 3, seat 3 declares next.
    {"DeclarerShutsOut", 5, 9, 1, 0, 3, false, "KS 10H 5D 4C 7C 8C 9C JC", false, 2, 0, 0, 3, 3, 12, 5, 12,
     3},
    // Declarer 0, 85 points: nobody moves, seat 1 declares next at its own level.
    {"DefendersWinWithoutLevel", 7, 4, 0, 85, 0, false, "4C 7C 8C 9C JC QC 4D 7D", false, 2, 0, 85, 0, 1, 4,
     7, 4, 1},
    // Declarer 2, 70 points, then the defenders take the last trick with a pair over a bottom of 15.
    {"BottomTakenWithAPair", 8, 4, 2, 70, 3, true, "KS 5H 4C 7C 8C 9C JC QC", true, 4, 60, 130, 1, 3, 5, 8, 5,
     3},
    // The same bottom taken with a single: twice its points.
    {"BottomTakenWithASingle", 8, 4, 2, 70, 1, false, "KS 5H 4C 7C 8C 9C JC QC", true, 2, 30, 100, 0, 3, 4, 8,
     4, 3},
    // The declarer's partner takes the last trick: the bottom stays with the declarer.
    {"BottomKeptByPartner", 8, 4, 1, 70, 3, true, "KS 5H 4C 7C 8C 9C JC QC", false, 4, 0, 70, 1, 3, 5, 8, 5,
     3},
    // Declarer 0 at level 13 shuts out the defenders: 16 is past the ace, the match starts over, the
    // result still shows 16.
    {"DeclarerPassesTheAce", 13, 6, 0, 0, 2, false, "4C 7C 8C 9C JC QC 4D 7D", false, 2, 0, 0, 3, 2, 16, 2, 2,
     4},
    // Declarer 1, defenders take 200 with the bottom from level 12: 15, past the ace.
    {"DefendersPassTheAce", 12, 9, 1, 140, 2, true, "KS KS 10H 10D 4C 7C 8C 9C", true, 4, 160, 300, 3, 2, 15,
     2, 2, 4},
    // Level 12 up two is the ace itself: stored as it is.
    {"DeclarerReachesTheAce", 12, 6, 2, 35, 0, false, "4C 7C 8C 9C JC QC 4D 7D", false, 2, 0, 35, 2, 0, 14,
     14, 6, 0},
};

class DealResultTest : public ::testing::TestWithParam<DealCase> {};

TEST_P(DealResultTest, SettlesAndStoresTheNextDeal) {
    const DealCase& c = GetParam();
    MemoryKeyValueStore store;
    storeLevels(store, c.playerPoint, c.aiPoint, c.declarer);
    CardPlay cp(&store);
    cp.prepareDeal();
    GameManager& gm = cp.getGameManager();
    gm.setGameStatus(GameStatusPlaying);
    gm.setPressCard(parseCards(c.bottom));
    ScriptedDeal(gm).playDeal(c.trickPoints, static_cast<PlayerName>(c.lastWinner), c.lastIsPair);
    ASSERT_EQ(gm.getScore(), c.trickPoints);

    cp.sendGameOverMsg();

    EXPECT_EQ(gm.getGameStatus(), GameStatusOver);
    EXPECT_FALSE(cp.isRunning());
    EXPECT_EQ(gm.getScore(), c.score) << "the bottom is added to the points";

    SentToUI sent(cp);
    ASSERT_EQ(sent.types(), (std::vector<CmdType>{CmdType::Score, CmdType::GameOver}));
    EXPECT_EQ(sent.msgs[0].getNumber(), c.score);
    const auto* r = sent.msgs[1].get<GameOverMsg>();
    EXPECT_EQ(r->bottomTaken, c.bottomTaken);
    EXPECT_EQ(r->mainName, c.declarer);
    EXPECT_EQ(r->bottomTimes, c.bottomTimes);
    EXPECT_EQ(r->upLevel, c.upLevel);
    EXPECT_EQ(r->nextMainName, c.nextMainName);
    EXPECT_EQ(r->nextMainPoint, c.nextMainPoint);
    EXPECT_EQ(r->score, c.score);
    EXPECT_EQ(r->bottomScore, c.bottomScore);
    EXPECT_EQ(r->pressCards.cards(), gm.getPressCard());
    EXPECT_EQ(r->pressCards.size(), 8u);

    EXPECT_EQ(store.getIntegerForKey("PlayerPointKey", 0), c.storedPlayer);
    EXPECT_EQ(store.getIntegerForKey("AIPOINTKEY", 0), c.storedAi);
    EXPECT_EQ(store.getIntegerForKey("MAINPLAYERKEY", 0), c.storedDeclarer);
}

INSTANTIATE_TEST_SUITE_P(Deals, DealResultTest, ::testing::ValuesIn(kDeals),
                         [](const ::testing::TestParamInfo<DealCase>& info) { return info.param.name; });

TEST(DealResult, NextDealStartsFromWhatWasStored) {
    MemoryKeyValueStore store;
    storeLevels(store, 13, 6, PlayerNameHuman);
    {
        CardPlay cp(&store);
        cp.prepareDeal();
        cp.getGameManager().setPressCard(parseCards("4C 7C 8C 9C JC QC 4D 7D"));
        ScriptedDeal(cp.getGameManager()).playDeal(0, PlayerNameHuman, false);
        cp.sendGameOverMsg();
    }
    // Past the ace: the next deal is a fresh match, level 2, declarer open.
    CardPlay next(&store);
    next.prepareDeal();
    EXPECT_EQ(next.getGameManager().getMainPoint(), CardPoint2);
    EXPECT_EQ(next.getGameManager().getMainName(), PlayerNameNone);
    EXPECT_EQ(next.getGameManager().getPlayerPoint(), 2);
    EXPECT_EQ(next.getGameManager().getAiPoint(), 2);
}

}  // namespace
