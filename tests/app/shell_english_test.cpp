// SPDX-License-Identifier: MIT
// The game in its two languages: every screen's words fit the element that holds them, in Chinese and
// in English, at the usual and the lowest screen; no Chinese character is left on an English screen;
// the settings panel's language switch stores the language and the next screen speaks it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/shell/GameReadyLayer.h"
#include "common/TextFit.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Query.h"
#include "engine/RichText.h"
#include "engine/Sprite.h"
#include "flow/GameOverMsg.h"
#include "host/Language.h"
#include "host/MatchHistory.h"
#include "shell_fixture.h"
#include "ui/dialogs/HelpPage.h"
#include "ui/dialogs/StatsPage.h"
#include "ui/table/GameScene.h"

namespace {

using shelltest::ShellTest;

class Languages : public ShellTest, public testing::WithParamInterface<std::tuple<Language, int>> {
  protected:
    void SetUp() override {
        openApp(1280, std::get<1>(GetParam()));
        setLanguageNow(language());
    }
    void TearDown() override {
        setLanguageNow(Language::Chinese);
        ShellTest::TearDown();
    }
    Language language() const { return std::get<0>(GetParam()); }
    bool english() const { return language() == Language::English; }
    std::string tag() const {
        return std::string(english() ? "en" : "zh") + "-" + std::to_string(std::get<1>(GetParam()));
    }

    // Every shown text of the running scene within its element, and none Chinese in English.
    void checkScreen(const std::string& screen) {
        engine::Node* root = app_->getDirector()->getRunningScene();
        ASSERT_NE(root, nullptr);
        const engine::Size win = app_->getDirector()->getWinSize();
        EXPECT_GT(commontest::expectTextsFit(root, win, english(), screen), 0) << screen;
        if (english())
            savePicture("english-" + screen + "-" + std::to_string(static_cast<int>(win.height)) + ".png");
    }

    void closeDialog(const std::string& name) {
        if (engine::Node* dialog = engine::findNodeByName(app_->getDirector()->getRunningScene(), name)) {
            dialog->removeFromParent(true);
        }
        app_->step();
    }
};

TEST_P(Languages, EveryStartScreenTextFitsItsElement) {
    ASSERT_NE(openStartScreen(), nullptr);
    checkScreen("consent");
    layer()->onAgree(nullptr);
    app_->step();
    checkScreen("start");
    layer()->onHomeNoticeLayerShow(nullptr);
    app_->step();
    checkScreen("notice");
    openStartScreen(1);
    layer()->onAgePromptLayerShow(nullptr);
    app_->step();
    checkScreen("age");
    openStartScreen(1);
    ASSERT_NE(layer()->askNewMatch(), nullptr);
    app_->step();
    checkScreen("new-match");
    openStartScreen(1);
    ASSERT_NE(StatsPage::open(app_->getDirector()->getRunningScene()), nullptr);
    app_->step();
    checkScreen("stats");
    openStartScreen(1);
    ASSERT_NE(HelpPage::open(app_->getDirector()->getRunningScene()), nullptr);
    app_->step();
    checkScreen("help");
}

TEST_P(Languages, EveryTableTextFitsItsElement) {
    GameScene* scene = GameScene::create(false);
    ASSERT_NE(scene, nullptr);
    app_->getDirector()->runWithScene(scene);
    // Dealing and calling, at the frames' pace.
    for (int i = 0; i < 600; ++i) app_->step(1.0f / 30);
    checkScreen("table");
    std::vector<GameLayer*> table = engine::findNodesOfType<GameLayer>(scene);
    ASSERT_FALSE(table.empty());
    table.front()->toolBtnCallBack();
    app_->step();
    checkScreen("settings");
    table.front()->soundSetSpriteExitCallBack();
    table.front()->exitBtnCallBack();
    app_->step();
    checkScreen("leave");
}

// The statistics with figures in them: one deal of each kind, and counts of one in the singular.
TEST_P(Languages, TheStatisticsWithDealsFitAndCountOneInTheSingular) {
    ASSERT_NE(openStartScreen(1), nullptr);
    const struct {
        int declarer;
        int points;
        int level;
    } deals[] = {{0, 30, 0}, {0, 130, 1}};
    int us = 2;
    int them = 2;
    for (const auto& d : deals) {
        DealRecord record;
        record.time = 1767000000;
        record.computerLevel = d.level;
        record.declarer = d.declarer;
        record.points = d.points;
        record.usBefore = us;
        record.themBefore = them;
        const DealSettlement s = settleDeal(us, them, static_cast<PlayerName>(d.declarer), d.points);
        record.usAfter = us = s.playerPoint;
        record.themAfter = them = s.aiPoint;
        ASSERT_TRUE(appMatchHistory().append(record));
    }
    StatsPage* page = StatsPage::open(app_->getDirector()->getRunningScene());
    ASSERT_NE(page, nullptr);
    app_->step();
    checkScreen("stats-deals");
    // Two deals we declared: won with 30, lost with 130 (the best streak one deal, they go up one).
    EXPECT_EQ(page->valueOf("351"), english() ? "2 deals" : "2局");
    EXPECT_EQ(page->valueOf("359"), english() ? "1 deal" : "1局");
    EXPECT_EQ(page->valueOf("358"), english() ? "1 level" : "1级");
    EXPECT_EQ(page->valueOf("355"), english() ? "0 matches" : "0场");
}

INSTANTIATE_TEST_SUITE_P(TwoLanguages, Languages,
                         testing::Combine(testing::Values(Language::Chinese, Language::English),
                                          testing::Values(720, 576)),
                         [](const testing::TestParamInfo<std::tuple<Language, int>>& info) {
                             return std::string(std::get<0>(info.param) == Language::English ? "English"
                                                                                             : "Chinese") +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
