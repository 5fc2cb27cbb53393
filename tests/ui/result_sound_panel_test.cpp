// SPDX-License-Identifier: MIT
// The sound settings panel of the table's settings button: opening and closing it, the two switches
// with the button sound of each press, what they store, and a table started after the music was
// switched off.
#include <gtest/gtest.h>

#include <filesystem>

#include "TableFixture.h"
#include "ui/call/CallMainSprite.h"
#include "ui/dialogs/StatsPage.h"

namespace {

using tabletest::TableTest;

class SoundPanelTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        layer_ = openHeldTable();
        ASSERT_NE(layer_, nullptr);
        app_->getAudio().clearLog();
    }
    engine::Node* named(const std::string& name) { return engine::findNodeByName(layer_, name); }
    engine::Vec2 centreOf(const std::string& name) {
        engine::Node* node = named(name);
        EXPECT_NE(node, nullptr) << name;
        if (node == nullptr) return {};
        const engine::Rect box = node->getWorldBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    void openPanel() { app_->tap(centreOf("settingsItem")); }
    auto* toggle(const std::string& name) { return dynamic_cast<engine::ToggleMenuItem*>(named(name)); }
    int stored(const char* key) { return settings_->getInteger(key, 0); }
    int buttonSounds() { return effectCount("sound/btn.mp3"); }

    GameLayer* layer_ = nullptr;
};

TEST_F(SoundPanelTest, OpensOnceOverTheTableWithTheSwitchesAsTheyAre) {
    openPanel();
    engine::Node* panel = named("soundPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), layer_);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(640, 360));
    EXPECT_EQ(panel->getLocalZOrder(), 30);
    EXPECT_EQ(named("effectsMenu")->getPosition(), engine::Vec2(105, 125));
    EXPECT_EQ(named("musicMenu")->getPosition(), engine::Vec2(425, 125));
    EXPECT_EQ(named("soundCloseMenu")->getPosition(), engine::Vec2(665, 245));
    // Both switches on at the first launch.
    EXPECT_EQ(toggle("effectsSwitch")->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle("musicSwitch")->getSelectedIndex(), 0u);
    EXPECT_EQ(buttonSounds(), 1);

    // Pressed again while open: nothing, not even a sound.
    openPanel();
    EXPECT_EQ(buttonSounds(), 1);
    EXPECT_EQ(engine::findNodes(layer_, [](engine::Node* n) { return n->getName() == "soundPanel"; }).size(),
              1u);

    const std::filesystem::path dir = SHENGJI_ARTIFACT_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(app_->savePng((dir / "sound_panel.png").string()));

    app_->tap(centreOf("soundPanelClose"));
    EXPECT_EQ(named("soundPanel"), nullptr);
    EXPECT_EQ(buttonSounds(), 2);
    // And it opens again.
    openPanel();
    EXPECT_NE(named("soundPanel"), nullptr);
    EXPECT_EQ(buttonSounds(), 3);
}

TEST_F(SoundPanelTest, EffectsOffSoundsThePressAndOnAgainDoesNot) {
    openPanel();
    app_->getAudio().clearLog();
    app_->tap(centreOf("effectsSwitch"));
    EXPECT_FALSE(SoundManager::getInstance()->isSfxOn());
    EXPECT_EQ(stored("GAMEMUSIC"), 1);
    EXPECT_EQ(toggle("effectsSwitch")->getSelectedIndex(), 1u);
    EXPECT_EQ(buttonSounds(), 1) << "the switch was still on for this press";

    app_->tap(centreOf("effectsSwitch"));
    EXPECT_TRUE(SoundManager::getInstance()->isSfxOn());
    EXPECT_EQ(stored("GAMEMUSIC"), 2);
    EXPECT_EQ(buttonSounds(), 1) << "the switch was off for this press";
    // The music is not touched by the effects switch.
    EXPECT_EQ(stored("BGMASIC"), 2);
    EXPECT_EQ(app_->getAudio().getMusicStartCount(), 0);
}

TEST_F(SoundPanelTest, MusicOffIsStoredAndANewTableStartsSilent) {
    ASSERT_TRUE(app_->getAudio().isMusicPlaying()) << "the table starts its music with the switch on";
    openPanel();
    app_->getAudio().clearLog();
    app_->tap(centreOf("musicSwitch"));
    EXPECT_FALSE(app_->getAudio().isMusicPlaying());
    EXPECT_FALSE(SoundManager::getInstance()->isBgOn());
    EXPECT_EQ(stored("BGMASIC"), 1);
    EXPECT_EQ(stored("GAMEMUSIC"), 2);
    EXPECT_EQ(buttonSounds(), 1);

    // A new launch on the same settings: the table stays silent, the effects follow their own switch.
    openApp({});
    GameLayer* next = openHeldTable();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(app_->getAudio().isMusicPlaying());
    EXPECT_EQ(app_->getAudio().getMusicStartCount(), 0);
    EXPECT_TRUE(SoundManager::getInstance()->isSfxOn());
    layer_ = next;
    openPanel();
    EXPECT_EQ(toggle("musicSwitch")->getSelectedIndex(), 1u);
    EXPECT_EQ(toggle("effectsSwitch")->getSelectedIndex(), 0u);

    // Switched on again it plays at once, and is stored.
    app_->tap(centreOf("musicSwitch"));
    EXPECT_TRUE(app_->getAudio().isMusicPlaying());
    EXPECT_EQ(app_->getAudio().getMusic(), "sound/bgMusic.mp3");
    EXPECT_TRUE(app_->getAudio().isMusicLooping());
    EXPECT_EQ(stored("BGMASIC"), 2);
}

TEST_F(SoundPanelTest, WithEffectsOffNoPressIsHeard) {
    SoundManager::getInstance()->setGameMusicPlay(false);
    openPanel();
    app_->tap(centreOf("musicSwitch"));
    app_->tap(centreOf("musicSwitch"));
    app_->tap(centreOf("soundPanelClose"));
    EXPECT_EQ(buttonSounds(), 0);
    EXPECT_EQ(named("soundPanel"), nullptr);
}

// The panel lies over the call panel's upper half and over the play buttons: a touch on it is the
// panel's, never a call or a play.
TEST_F(SoundPanelTest, TouchesOnThePanelReachNothingBeneathIt) {
    GamePlayerCallMainStruct all;
    for (bool& b : all.canCall) b = true;
    post(CmdMsg(CmdType::CallMainShow, GamePlayerCallMainStruct(all)));
    frames(1);
    openPanel();
    setStatus(GameStatusDealing);
    // The clubs button lies under the panel's lower edge.
    const engine::Rect clubs =
        layer_->getCallMainPanel()->getButtonSprite(CallMainTypeClub)->getWorldBoundingBox();
    const engine::Rect panel = named("soundPanel")->getWorldBoundingBox();
    ASSERT_GT(clubs.getMaxY(), panel.getMinY());
    app_->tap({clubs.getMidX(), panel.getMinY() + 5});
    EXPECT_TRUE(takeSentToGame().empty());
    // Below the panel the call button still takes the touch.
    app_->tap({clubs.getMidX(), (panel.getMinY() + CallMainSprite::kBottom) / 2});
    std::vector<CmdMsg> sent = takeSentToGame();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].getNumber(), 1);
}

TEST_F(SoundPanelTest, ThePlayButtonUnderThePanelIsNotPressedThroughIt) {
    dealToHand(parseCards("AS KS QS"));
    setStatus(GameStatusHumanPlay);
    post(CmdMsg::none(CmdType::PlayerTurn));
    frames(1);
    app_->tap(onCard(2));
    ASSERT_TRUE(layer_->isPlayEnabled());
    openPanel();
    const engine::Rect play = layer_->getPlayItem()->getWorldBoundingBox();
    const engine::Rect panel = named("soundPanel")->getWorldBoundingBox();
    ASSERT_GT(play.getMaxY(), panel.getMinY()) << "the play button reaches under the panel";
    const engine::Vec2 underPanel{play.getMidX(), (panel.getMinY() + play.getMaxY()) / 2};
    app_->tap(underPanel);
    EXPECT_TRUE(takeSentToGame().empty());
    EXPECT_TRUE(layer_->isPlayEnabled());
    // Closed, the same touch plays.
    app_->tap(centreOf("soundPanelClose"));
    app_->tap(underPanel);
    std::vector<CmdMsg> sent = takeSentToGame();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, CmdType::PlayerPlay);
}

}  // namespace

namespace {

// The statistics button of the panel opens the page of the deals played over the table; closing the
// page goes back to the table with the panel as it was.
TEST_F(SoundPanelTest, TheStatisticsButtonOpensThePageOverTheTable) {
    openPanel();
    engine::Node* button = named("statsButton");
    ASSERT_NE(button, nullptr);
    // In the title row, clear of the title and of the close button.
    const engine::Rect box = button->getWorldBoundingBox();
    EXPECT_FALSE(box.intersectsRect(named("soundPanelClose")->getWorldBoundingBox()));
    EXPECT_TRUE(named("soundPanel")->getWorldBoundingBox().containsPoint({box.getMinX(), box.getMinY()}));
    EXPECT_TRUE(named("soundPanel")->getWorldBoundingBox().containsPoint({box.getMaxX(), box.getMaxY()}));
    const int pressesBefore = buttonSounds();
    app_->tap(centreOf("statsButton"));
    frames(1);
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    StatsPage* page = StatsPage::find(scene);
    ASSERT_NE(page, nullptr) << "no statistics page";
    EXPECT_EQ(buttonSounds(), pressesBefore + 1);
    const std::filesystem::path dir = SHENGJI_ARTIFACT_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(app_->savePng((dir / "table-stats-page.png").string()));

    // A second press while the page is up opens no second page.
    StatsPage::open(scene);
    EXPECT_EQ(
        engine::findNodes(scene, [](engine::Node* n) { return n->getName() == StatsPage::kNodeName; }).size(),
        1u);

    const engine::Rect close = page->getCloseItem()->getWorldBoundingBox();
    app_->tap({close.getMidX(), close.getMidY()});
    frames(1);
    EXPECT_EQ(StatsPage::find(scene), nullptr);
    EXPECT_NE(named("soundPanel"), nullptr) << "the panel went with the page";
}

}  // namespace
