// SPDX-License-Identifier: MIT
// The application object: what the launch sets up, the background and foreground, and a whole round
// from the start screen to the table and back.
#include "app/shell/GameApp.h"
#include "rules/GameManager.h"
#include "shell_fixture.h"
#include "ui/dialogs/LeaveDialog.h"
#include "ui/table/GameScene.h"

using shelltest::ShellTest;

namespace {

unsigned g_seed = 0;
int g_seeds = 0;
int fixedRand() { return 7; }
void recordSeed(unsigned seed) {
    g_seed = seed;
    ++g_seeds;
}

class GameAppTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        g_seed = 0;
        g_seeds = 0;
        Random::setGenerator(fixedRand, recordSeed);
        Random::setFixedClock(1767000000);
    }
};

TEST_F(GameAppTest, LaunchSetsTheScreenUpAndOpensTheStartScreen) {
    std::vector<std::string> opened;
    GameApp app([&opened](const std::string& name) {
        opened.push_back(name);
        return true;
    });
    app.initGLContextAttrs();
    const GameApp::GLContextAttrs& gl = app.getGLContextAttrs();
    EXPECT_EQ(
        (std::vector<int>{gl.redBits, gl.greenBits, gl.blueBits, gl.alphaBits, gl.depthBits, gl.stencilBits}),
        (std::vector<int>{8, 8, 8, 8, 24, 8}));

    engine::Director* director = app_->getDirector();
    director->setAnimationInterval(0.5);
    director->setDesignResolution(1024, 768);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(opened, (std::vector<std::string>{"tablefour"}));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director->getDesignResolution(), (engine::Size{1280, 720}));
    EXPECT_NE(GameManager::_cardList, nullptr);
    EXPECT_EQ(GameManager::initcardlist(), GameManager::_cardList) << "built once for the process";
    EXPECT_EQ(g_seeds, 1);
    EXPECT_EQ(g_seed, 1767000000u);

    app_->step();
    ASSERT_NE(layer(), nullptr);
    EXPECT_NE(layer()->getUserAgreedLayer(), nullptr) << "a first launch asks for consent";

    // Leaving the table builds this start screen again, coming back from a game.
    engine::RefPtr<engine::Scene> back(createStartScreenScene(1));
    auto* ready = dynamic_cast<GameReadyScene*>(back.get());
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->getLayer()->getUserAgreedLayer(), nullptr);
}

TEST_F(GameAppTest, AViewThatCannotOpenStopsTheLaunch) {
    GameApp app([](const std::string&) { return false; });
    EXPECT_FALSE(app.applicationDidFinishLaunching());
    EXPECT_EQ(app_->getDirector()->getRunningScene(), nullptr);
    EXPECT_TRUE(host_.calls().empty());
}

TEST_F(GameAppTest, TheBackgroundStopsTheFramesAndTheForegroundRunsThemAgain) {
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    app_->step();
    engine::Director* director = app_->getDirector();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    const auto frames = director->getFrameCount();
    app_->advance(1.0f);
    EXPECT_EQ(director->getFrameCount(), frames) << "no frames in the background";
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    app_->step();
    EXPECT_EQ(director->getFrameCount(), frames + 1);
    EXPECT_NE(layer(), nullptr) << "nothing else changed";
}

// Start, play a little, leave through the back key (and the question it asks): the start screen comes back
// without the consent dialog, and the host heard of the consent once.
TEST_F(GameAppTest, ARoundToTheTableAndBackAsksForConsentOnce) {
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    app_->step();
    ASSERT_NE(layer()->getUserAgreedLayer(), nullptr);
    tapNode(layer()->getUserAgreedLayer()->getButton("同意"));
    EXPECT_EQ(host_.count("onUserAgreed()"), 1);
    EXPECT_EQ(host_.count("onAppLogin()"), 1);

    tapNode(node("startButton"));
    app_->advance(1.1f);
    auto* table = dynamic_cast<GameScene*>(app_->getDirector()->getRunningScene());
    ASSERT_NE(table, nullptr);
    app_->advance(2.0f);  // a few cards dealt
    EXPECT_FALSE(table->getGameLayer()->getHandSprites().empty());

    // Escape asks whether to give the deal up; Enter says yes.
    app_->keyTap(engine::KeyCode::Escape);
    app_->step();
    EXPECT_EQ(engine::findNodesOfType<LeaveDialog>(app_->getDirector()->getRunningScene()).size(), 1u);
    app_->keyTap(engine::KeyCode::Return);
    for (int i = 0; i < 600 && layer() == nullptr; ++i) app_->step();
    ASSERT_NE(layer(), nullptr) << "back on the start screen";
    EXPECT_EQ(layer()->getUserAgreedLayer(), nullptr);
    EXPECT_EQ(countOf<UserAgreedLayer>(), 0u);
    EXPECT_EQ(host_.count("onUserAgreed()"), 1);
    EXPECT_EQ(host_.count("onAppLogin()"), 1);
    EXPECT_EQ(host_.count("onAppExit()"), 0) << "leaving the table does not leave the app";

    // And the start screen works as before.
    tapNode(node("noticeButton"));
    EXPECT_EQ(countOf<HomeNoticeLayer>(), 1u);
}

}  // namespace
