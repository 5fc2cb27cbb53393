// SPDX-License-Identifier: MIT
// The end of a deal as the person sees it: the last trick stays on the table for a trick's pause before
// the result, the result panel says where the points came from (the tricks, the bottom times its
// multiplier, the total and the step of the table of points), and the info bar reads the new levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AidsFixture.h"
#include "engine/Label.h"
#include "ui/cards/CardSprite.h"
#include "ui/widgets/BaseInfoSprite.h"

namespace {

using tabletest::word;

// The texts of the breakdown's lines, top to bottom.
std::vector<std::string> breakdownTexts(engine::Node* root) {
    std::vector<std::string> out;
    for (int row = 0;; ++row) {
        auto* line = dynamic_cast<engine::Label*>(
            engine::findNodeByName(root, "resultBreakdown" + std::to_string(row)));
        if (line == nullptr) return out;
        out.push_back(line->getString());
    }
}

class DealEndTest : public aidstest::AidsTest {
  protected:
    void savePicture(const std::string& file) {
        const std::filesystem::path dir = SHENGJI_ARTIFACT_DIR;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(app_->savePng((dir / file).string()));
    }
    bool resultUp() { return engine::findNodeByName(&table(), "nextDealItem") != nullptr; }
};

// A real deal played by auto-play on a stepped table: from the frame the last trick is complete on the
// table, its four plays and the crown stay for a whole trick's pause; then the panel comes with its
// breakdown and the bar reads the next deal's levels.
TEST_F(DealEndTest, TheLastTrickStaysForATricksPauseAndThePanelSaysWhereThePointsCameFrom) {
    installSimRandom();
    tabletest::storeLevels(levels_, 4, PlayerNameNone);
    GameLayer* t = openDeal(3);
    ASSERT_NE(t, nullptr);
    aids().setAutoPlay(true);
    constexpr float kFrame = 1.0f / 60;
    ASSERT_TRUE(framesUntil(
        [&] { return model().buryOver() && model().hand().empty() && model().currentTrick().complete(); },
        200000))
        << "the deal's last trick never came";
    bool saved = false;
    float shown = 0;
    while (!resultUp() && shown < 10) {
        // Until the panel comes, the last trick is on the table whole, the crown on its winner.
        for (int seat = 0; seat < 4; ++seat) {
            ASSERT_NE(t->getTrickGroup(t->getTrickRow(), seat), nullptr) << "at " << shown << " s";
            EXPECT_NE(t->getTrickGroup(t->getTrickRow(), seat)->getParent(), nullptr)
                << "at " << shown << " s";
        }
        EXPECT_NE(t->getTrickWinnerFlag()->getParent(), nullptr);
        if (!saved && t->isResultHeld()) {
            savePicture("end-last-trick.png");
            saved = true;
        }
        app_->step(kFrame);
        shown += kFrame;
    }
    ASSERT_TRUE(resultUp());
    EXPECT_GE(shown, GameLayer::kTrickPauseSeconds - kFrame) << "the last trick's time on the table";
    EXPECT_LT(shown, GameLayer::kTrickPauseSeconds + 0.5f);

    // The breakdown from the game's own record.
    const GameManager& rules = t->getCardPlay().getGameManager();
    const PlayerName declarer = rules.getMainName();
    const PlayerName lastWinner = rules.getCurPlayName();
    const bool taken = lastWinner != declarer && !GameManager::isPartner(lastWinner, declarer);
    const int score = rules.getScore();
    const int bottomScore = taken ? rules.getBottomTimes() * rules.getScoreInBottom() : 0;
    std::vector<std::string> want = {word("430") + " " + std::to_string(score - bottomScore)};
    if (taken) {
        want.push_back(word("70") + " " + std::to_string(rules.getScoreInBottom()) + " \u00d7 " +
                       std::to_string(rules.getBottomTimes()) + " = " + std::to_string(bottomScore));
    }
    want.push_back(word("431") + " " + std::to_string(score));
    const std::vector<std::string> lines = breakdownTexts(t);
    ASSERT_EQ(lines.size(), want.size() + 1);
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]);
    const ScoreBand band = scoreBandOf(score);
    EXPECT_EQ(lines.back().rfind(std::to_string(band.low), 0), 0u) << lines.back();

    // The bar reads the levels the next deal starts with, as stored.
    EXPECT_EQ(t->getInfoBar()->getLevelA(), levels_.getIntegerForKey("PlayerPointKey", 0));
    EXPECT_EQ(t->getInfoBar()->getLevelB(), levels_.getIntegerForKey("AIPOINTKEY", 0));
}

// ---- the breakdown's lines, by the step of the table of points

struct BreakdownCase {
    const char* name;
    bool taken;
    int score;
    int times;
    int bottomScore;
    int upLevel;
    const char* range;
    const char* stepKey;
};

class BreakdownTest : public DealEndTest, public ::testing::WithParamInterface<BreakdownCase> {};

TEST_P(BreakdownTest, TheLinesSayTheTricksTheBottomTheTotalAndTheStep) {
    const BreakdownCase& c = GetParam();
    ASSERT_NE(openHeldTable(), nullptr);
    GameOverMsg over;
    over.bottomTaken = c.taken;
    over.mainName = PlayerNameRight;
    over.nextMainName = c.score < 80 ? PlayerNameLeft : PlayerNameOpposite;
    over.nextMainPoint = 6;
    over.upLevel = c.upLevel;
    over.bottomTimes = c.times;
    over.bottomScore = c.bottomScore;
    over.score = c.score;
    // The bottom is worth 15: a five and a ten.
    over.pressCards = CardIds(parseCards("5H 10H 3S 3D 4D 6C 7C SJ"));
    setStatus(GameStatusOver);
    post(CmdMsg(CmdType::GameOver, std::move(over)));
    frames(1);
    std::vector<std::string> want = {word("430") + " " + std::to_string(c.score - c.bottomScore)};
    if (c.taken) {
        want.push_back(word("70") + " 15 \u00d7 " + std::to_string(c.times) + " = " +
                       std::to_string(c.bottomScore));
    }
    want.push_back(word("431") + " " + std::to_string(c.score));
    want.push_back(std::string(c.range) + ": " + word(c.stepKey));
    EXPECT_EQ(breakdownTexts(&table()), want);
    // The column stays inside the panel, clear of the lines and the bottom cards.
    engine::Node* panel = engine::findNodeByName(&table(), "resultPanel");
    ASSERT_NE(panel, nullptr);
    const engine::Rect inside = panel->getWorldBoundingBox();
    for (int row = 0; row < static_cast<int>(want.size()); ++row) {
        const engine::Rect box =
            engine::findNodeByName(panel, "resultBreakdown" + std::to_string(row))->getWorldBoundingBox();
        EXPECT_TRUE(inside.containsPoint(box.origin)) << row;
        EXPECT_TRUE(inside.containsPoint({box.getMaxX(), box.getMaxY()})) << row;
        for (const char* other :
             {"resultLineA", "resultLineB", "resultLineC", "resultBottomCards", "resultTitle"}) {
            EXPECT_FALSE(box.intersectsRect(engine::findNodeByName(panel, other)->getWorldBoundingBox()))
                << row << " over " << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BreakdownTest,
    ::testing::Values(BreakdownCase{"NoPoints", false, 0, 0, 0, 3, "0", "432"},
                      BreakdownCase{"Below40", false, 35, 0, 0, 2, "1\u201339", "433"},
                      BreakdownCase{"Exactly40", false, 40, 0, 0, 1, "40\u201379", "434"},
                      BreakdownCase{"BottomTakenToEighty", true, 80, 2, 30, 0, "80\u2013119", "435"},
                      BreakdownCase{"PairLeadOverFifteen", true, 130, 4, 60, 1, "120\u2013159", "436"},
                      BreakdownCase{"Exactly160", false, 160, 0, 0, 2, "160\u2013199", "437"},
                      BreakdownCase{"TwoHundredAndMore", true, 215, 8, 120, 3, "\u2265200", "438"}),
    [](const ::testing::TestParamInfo<BreakdownCase>& info) { return std::string(info.param.name); });

// The pictures of the breakdown, won and lost, at the table's height and at a lower one.
TEST_F(DealEndTest, PicturesOfTheBreakdownWonAndLost) {
    for (int height : {720, 576}) {
        for (bool won : {true, false}) {
            openApp({1280, height});
            ASSERT_NE(openHeldTable(), nullptr);
            post(CmdMsg(CmdType::GameInfo, GameManagerMsg{5, 7, PlayerNameRight}));
            frames(1);
            GameOverMsg over;
            over.mainName = PlayerNameRight;
            over.pressCards = CardIds(parseCards("5H 10H 3S 3D 4D 6C 7C SJ"));
            if (won) {
                // The defenders (the person's side) took the last trick with a pair lead.
                over.bottomTaken = true;
                over.bottomTimes = 4;
                over.bottomScore = 60;
                over.score = 130;
                over.upLevel = 1;
                over.nextMainName = PlayerNameOpposite;
                over.nextMainPoint = 6;
            } else {
                over.score = 35;
                over.upLevel = 2;
                over.nextMainName = PlayerNameLeft;
                over.nextMainPoint = 9;
            }
            setStatus(GameStatusOver);
            post(CmdMsg(CmdType::GameOver, std::move(over)));
            frames(1);
            ASSERT_NE(engine::findNodeByName(&table(), "resultBreakdown0"), nullptr);
            // The bar: the next declarer's side at its new level, the other where it was.
            EXPECT_EQ(table().getInfoBar()->getLevelA(), won ? 6 : 5);
            EXPECT_EQ(table().getInfoBar()->getLevelB(), won ? 7 : 9);
            savePicture(std::string("end-breakdown-") + (won ? "won" : "lost") + "-" +
                        std::to_string(height) + ".png");
        }
    }
}

}  // namespace
