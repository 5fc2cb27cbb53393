// SPDX-License-Identifier: MIT
// The computer seats' level on the sound panel: the switch shows the stored level and stores the other,
// the deal in progress keeps the level it began with, and the next deal's seats, hint and auto-play
// take the stored one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TableFixture.h"
#include "ai/expert/ExpertLevel.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Query.h"
#include "ui/aids/TableAids.h"

namespace {

using tabletest::TableTest;

class LevelTest : public TableTest {
  protected:
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = node->getWorldBoundingBox();
        app_->tap({box.getMidX(), box.getMidY()});
    }
    std::string levelWord() {
        auto* label = dynamic_cast<engine::Label*>(engine::findNodeByName(&table(), "levelWord"));
        return label != nullptr ? label->getString() : "(no word)";
    }
    std::string word(const char* key) { return WordCache::getInstance()->getChineseWord(key); }
    TableAids* aids() {
        return dynamic_cast<TableAids*>(engine::findNodeByName(runningScene(), "tableAids"));
    }
};

TEST_F(LevelTest, TheSwitchStoresTheLevelAndTheNextDealPlaysAtIt) {
    // The pace with the longest word, so that the picture shows the row at its fullest.
    settings_->setInteger("GamePace", 4);
    GameLayer* layer = openHeldTable();
    ASSERT_NE(layer, nullptr);
    frames(2);
    EXPECT_EQ(layer->getCardPlay().getComputerLevel(), ComputerLevel::Normal);
    ASSERT_NE(aids(), nullptr);
    EXPECT_EQ(aids()->picture().getComputerLevel(), ComputerLevel::Normal);

    tapNode(engine::findNodeByName(layer, "settingsItem"));
    auto* levelSwitch = dynamic_cast<engine::ToggleMenuItem*>(engine::findNodeByName(layer, "levelSwitch"));
    ASSERT_NE(levelSwitch, nullptr) << "no level switch on the sound panel";
    EXPECT_EQ(levelSwitch->getSelectedIndex(), 0u);
    EXPECT_EQ(levelWord(), word("331"));
    ASSERT_NE(engine::findNodeByName(layer, "levelName"), nullptr);

    app_->getAudio().clearLog();
    tapNode(levelSwitch);
    EXPECT_EQ(settings_->getInteger(kComputerLevelKey, 0), 1);
    EXPECT_EQ(levelWord(), word("332"));
    EXPECT_EQ(effectCount("sound/btn.mp3"), 1);
    // The deal in progress keeps its level.
    EXPECT_EQ(layer->getCardPlay().getComputerLevel(), ComputerLevel::Normal);
    frames(1);
    std::filesystem::create_directories(SHENGJI_ARTIFACT_DIR);
    EXPECT_TRUE(app_->savePng(std::string(SHENGJI_ARTIFACT_DIR) + "/level-switch.png"));

    // The next deal: its computer seats and the aids' judgement at the expert level.
    layer = openHeldTable();
    ASSERT_NE(layer, nullptr);
    frames(2);
    EXPECT_EQ(layer->getCardPlay().getComputerLevel(), ComputerLevel::Expert);
    ASSERT_NE(aids(), nullptr);
    EXPECT_EQ(aids()->picture().getComputerLevel(), ComputerLevel::Expert);
    tapNode(engine::findNodeByName(layer, "settingsItem"));
    levelSwitch = dynamic_cast<engine::ToggleMenuItem*>(engine::findNodeByName(layer, "levelSwitch"));
    ASSERT_NE(levelSwitch, nullptr);
    EXPECT_EQ(levelSwitch->getSelectedIndex(), 1u);
    EXPECT_EQ(levelWord(), word("332"));
    tapNode(levelSwitch);
    EXPECT_EQ(settings_->getInteger(kComputerLevelKey, 1), 0);
    EXPECT_EQ(levelWord(), word("331"));
}

}  // namespace
