// SPDX-License-Identifier: MIT
// Whole deals with auto-play on and no touch at all: the whole-deal test's player only watches, and
// every check it makes of a deal played by touch (the hands against the cards shown, every trick on
// the table with its flag, the result panel, the stored levels, the interstitial) holds for a deal
// auto-play plays. Between deals the next table replaces the last one without a touch.
#define SHENGJI_TOUCH_PLAYER_ONLY
#include "play_e2e_test.cpp"

#include "ui/aids/TableAids.h"

namespace {

class AutoPlayWholeDealTest : public TableTest {
  protected:
    void TearDown() override {
        TableTest::TearDown();
        simrandom::uninstall();
    }
    TableAids* aids() {
        return dynamic_cast<TableAids*>(engine::findNodeByName(runningScene(), "tableAids"));
    }
    // A new stepped table for deal `deal`, put in place as the next-deal button would put it.
    GameLayer* replaceTable(int deal) {
        simrandom::startDeal(static_cast<std::uint32_t>(simrandom::mix64(0xA070ull + deal) >> 32));
        return replaceWithSteppedTable();
    }
};

TEST_F(AutoPlayWholeDealTest, DealsPlayedByAutoPlayPassEveryCheckOfTheWholeDealTest) {
    simrandom::install();
    // As the whole-deal test: both sides near the ace, so the match ends and starts over within it.
    tabletest::storeLevels(levels_, 13, PlayerNameNone);
    // Effects off: the player's sound check then asks for silence, which auto-play keeps.
    SoundManager::getInstance()->setGameMusicPlay(false);
    const int deals = dealsToPlay();
    Coverage cov;
    TouchPlayer player(*app_, host_, levels_, true, cov);
    // What auto-play sent is what its last hint raised.
    player.setHandsOff([this] {
        TableAids* a = aids();
        return a != nullptr ? a->getLastHint() : CardVec();
    });
    player.setPicturesWanted(false);
    int decisions = 0;
    for (int deal = 0; deal < deals; ++deal) {
        ASSERT_NE(replaceTable(deal), nullptr);
        TableAids* a = aids();
        ASSERT_NE(a, nullptr);
        a->setAutoPlay(true);
        ASSERT_TRUE(a->isAutoPlay());
        player.playDeal(deal);
        if (HasFatalFailure()) return;
        decisions += a->getAutoDecisions();
        EXPECT_FALSE(a->isAutoPlay()) << "auto-play ends with the deal";
    }
    std::printf(
        "[ auto-play ] %d deals, %d tricks, %d decisions: %d calls in force, %d buries, %d failed dumps, "
        "%d result panels, %d match ends\n",
        cov.deals, cov.tricks, decisions, cov.humanCalls, cov.humanBuries, cov.failedDumps, cov.resultPanels,
        cov.matchEnds);
    EXPECT_EQ(cov.deals, deals);
    EXPECT_EQ(cov.refusals, 0);
    EXPECT_GT(cov.resultPanels, 0);
    EXPECT_GT(cov.matchEnds, 0);
    EXPECT_EQ(host_.count("showInterAd()"), deals);
}

// Auto-play on a table whose game has its own thread, as in the window: it waits its time before each
// decision and the deal still passes every check.
TEST_F(AutoPlayWholeDealTest, ADealByAutoPlayWithTheGameOnItsOwnThread) {
    simrandom::install();
    Random::setFixedClock(1700000000);
    SoundManager::getInstance()->setGameMusicPlay(false);
    Coverage cov;
    TouchPlayer player(*app_, host_, levels_, false, cov);
    player.setHandsOff([this] {
        TableAids* a = aids();
        return a != nullptr ? a->getLastHint() : CardVec();
    });
    player.setPicturesWanted(false);
    ASSERT_NE(openThreadedTable(), nullptr);
    ASSERT_NE(aids(), nullptr);
    aids()->setAutoPlay(true);
    player.playDeal(0);
    EXPECT_EQ(cov.deals, 1);
    EXPECT_EQ(cov.refusals, 0);
    EXPECT_GT(aids()->getAutoDecisions(), 0);
}

}  // namespace
