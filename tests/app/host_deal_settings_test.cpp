// SPDX-License-Identifier: MIT
// A whole deal played with the app's settings as the rules' store: what its result stores is in the
// settings file, where the next launch reads it.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/EngineFixture.h"
#include "flow/GameLoopTestSupport.h"
#include "host/AppSettings.h"

namespace {

using commontest::TempDir;

class DealSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setAppSettings(&store_);
        Random::setGenerator(&frontDraw, &ignoreSeed);
    }
    void TearDown() override {
        Random::reset();
        setAppSettings(nullptr);
    }

    TempDir dir_;
    engine::SettingsStore store_{dir_.file("settings.txt")};
};

TEST_F(DealSettingsTest, TheNextLaunchReadsTheLevelsAndDeclarerADealStored) {
    // Nobody can call, so the human declares the first deal at level 2.
    const StackedDeck deck = makeStackedDeck(kPairFreeHuman, kAllTwos);
    SeenResult over;
    {
        CardPlay cp(&appKeyValueStore());
        cp.setTickInterval(std::chrono::milliseconds(0));
        cp.setTickHook([&deck](CardPlay& play, std::int64_t tick) {
            if (tick == 0) deck.stack(play.getGameManager());
        });
        TableSide table(cp, LoopMode::Stepped);
        runDeal(cp, table, LoopMode::Stepped);
        ASSERT_FALSE(table.log().empty());
        ASSERT_EQ(table.log().back().type, CmdType::GameOver);
        over = table.log().back().over;
    }
    ASSERT_EQ(over.mainName, PlayerNameHuman);
    const DealSettlement settled = settleDeal(2, 2, PlayerNameHuman, over.score);
    ASSERT_EQ(settled.nextMainName, over.nextMainName);

    // A new store on the file, as the next run of the program opens it.
    engine::SettingsStore reopened(dir_.file("settings.txt"));
    EXPECT_EQ(reopened.getInteger("PlayerPointKey"), settled.playerPoint);
    EXPECT_EQ(reopened.getInteger("AIPOINTKEY"), settled.aiPoint);
    EXPECT_EQ(reopened.getInteger("MAINPLAYERKEY"), over.nextMainName);

    SettingsKeyValueStore levels(reopened);
    GameManager next(&levels);
    next.init();
    EXPECT_EQ(next.getMainName(), over.nextMainName);
    EXPECT_EQ(next.getMainPoint(), over.nextMainPoint);
    EXPECT_EQ(next.getPlayerPoint(), settled.playerPoint);
    EXPECT_EQ(next.getAiPoint(), settled.aiPoint);
}

}  // namespace
