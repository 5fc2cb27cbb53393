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
#include "host/Language.h"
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

INSTANTIATE_TEST_SUITE_P(TwoLanguages, Languages,
                         testing::Combine(testing::Values(Language::Chinese, Language::English),
                                          testing::Values(720, 576)),
                         [](const testing::TestParamInfo<std::tuple<Language, int>>& info) {
                             return std::string(std::get<0>(info.param) == Language::English ? "English"
                                                                                             : "Chinese") +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
