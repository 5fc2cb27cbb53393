// SPDX-License-Identifier: MIT
// The match on the start screen: its levels and next declarer under the start button, a new match
// after its question, every finished deal recorded in the history, the statistics page, and
// `shengji --stats` showing the page's figures.
#include <chrono>
#include <fstream>

#include "app/shell/MatchRecorder.h"
#include "flow/GameLoopTestSupport.h"
#include "host/MatchStats.h"
#include "shell_child.h"
#include "shell_fixture.h"
#include "ui/dialogs/ConfirmDialog.h"
#include "ui/dialogs/StatsPage.h"

using shelltest::ShellTest;

namespace {

// A deal of the history: the levels after it as a deal's result moves them.
DealRecord matchDeal(int declarer, int points, int us, int them, int level = 0) {
    DealRecord d;
    d.time = 1767000000;
    d.computerLevel = level;
    d.declarer = declarer;
    d.points = points;
    d.usBefore = us;
    d.themBefore = them;
    const DealSettlement s = settleDeal(us, them, static_cast<PlayerName>(declarer), points);
    d.usAfter = s.playerPoint;
    d.themAfter = s.aiPoint;
    return d;
}

// A match of many deals, both computer levels, and a side past the ace now and then.
std::vector<DealRecord> storedMatch(int count) {
    std::vector<DealRecord> deals;
    int us = 2;
    int them = 2;
    int declarer = 0;
    for (int i = 0; i < count; ++i) {
        const int points = (i * 53 + 17) % 190;
        DealRecord d = matchDeal(declarer, points, us, them, (i / 40) % 2);
        deals.push_back(d);
        const DealSettlement s = settleDeal(us, them, static_cast<PlayerName>(declarer), points);
        declarer = s.nextMainName;
        us = d.matchOver() ? 2 : d.usAfter;
        them = d.matchOver() ? 2 : d.themAfter;
    }
    return deals;
}

class MatchTest : public ShellTest {
  protected:
    void TearDown() override {
        uninstallMatchRecorder();
        ShellTest::TearDown();
    }
    std::string historyPath() const { return dir_.file(MatchHistoryFile::kFileName); }
    void storeHistory(const std::vector<DealRecord>& deals) {
        std::ofstream out(historyPath(), std::ios::binary);
        for (const DealRecord& d : deals) out << history::recordLine(d) << "\n";
    }
    std::string matchLine() {
        auto* line = dynamic_cast<engine::Label*>(node("matchLine"));
        return line != nullptr ? line->getString() : "(none)";
    }
    engine::Node* running() { return app_->getDirector()->getRunningScene(); }
    template <class T>
    T* top(const std::string& name) {
        return dynamic_cast<T*>(engine::findNodeByName(running(), name));
    }
};

class MatchLine : public MatchTest, public testing::WithParamInterface<int> {};

TEST_P(MatchLine, TheStartScreenShowsTheStoredLevelsAndTheNextDeclarer) {
    openApp(1280, GetParam());
    settings_->setInteger("UserAgreed", 1);
    ASSERT_NE(openStartScreen(), nullptr);
    EXPECT_EQ(matchLine(), "我方 2级　对方 2级　庄家 未定") << "a first start";

    settings_->setInteger("PlayerPointKey", 5);
    settings_->setInteger("AIPOINTKEY", 11);
    settings_->setInteger("MAINPLAYERKEY", 3);
    ASSERT_NE(openStartScreen(1), nullptr);
    EXPECT_EQ(matchLine(), "我方 5级　对方 J级　庄家 上家");
    // Under the start button, centred, and clear of the health advice below it.
    const engine::Rect box = node("matchLine")->getWorldBoundingBox();
    EXPECT_NEAR(box.getMidX(), 640, 0.5f);
    EXPECT_LE(box.getMaxY(), node("startButton")->getWorldBoundingBox().getMinY());
    EXPECT_GE(box.getMinY(), node("healthAdvice")->getWorldBoundingBox().getMaxY());
    savePicture("start-match-" + std::to_string(GetParam()) + ".png");

    // What the next deal could not use reads as the fresh match it would start.
    settings_->setInteger("AIPOINTKEY", 40);
    ASSERT_NE(openStartScreen(1), nullptr);
    EXPECT_EQ(matchLine(), "我方 2级　对方 2级　庄家 未定");
}

INSTANTIATE_TEST_SUITE_P(ScreenHeights, MatchLine, testing::Values(720, 800, 576));

TEST_F(MatchTest, ANewMatchIsAskedForAndKeepsTheStatistics) {
    settings_->setInteger("UserAgreed", 1);
    settings_->setInteger("PlayerPointKey", 9);
    settings_->setInteger("AIPOINTKEY", 7);
    settings_->setInteger("MAINPLAYERKEY", 1);
    storeHistory({matchDeal(0, 60, 8, 7)});
    const std::string history = commontest::readFile(historyPath());
    ASSERT_NE(openStartScreen(), nullptr);

    // 取消 leaves the match as it is.
    tapNode(node("newMatchButton"));
    auto* question = top<ConfirmDialog>("newMatchDialog");
    ASSERT_NE(question, nullptr);
    auto* title = dynamic_cast<engine::Label*>(engine::findNodeByName(question, "newMatchDialogTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "开始新比赛？");
    savePicture("start-new-match-question.png");
    tapNode(question->getCancelItem());
    EXPECT_EQ(top<ConfirmDialog>("newMatchDialog"), nullptr);
    EXPECT_EQ(settings_->getInteger("PlayerPointKey"), 9);
    EXPECT_EQ(matchLine(), "我方 9级　对方 7级　庄家 下家");

    // The key N asks too; Enter says 确定: levels 2 and 2, the declarer open, as at a first start.
    app_->keyTap(engine::KeyCode::N);
    app_->step();
    ASSERT_NE(top<ConfirmDialog>("newMatchDialog"), nullptr);
    app_->keyTap(engine::KeyCode::Return);
    app_->step();
    EXPECT_EQ(top<ConfirmDialog>("newMatchDialog"), nullptr);
    EXPECT_EQ(settings_->getInteger("PlayerPointKey"), 2);
    EXPECT_EQ(settings_->getInteger("AIPOINTKEY"), 2);
    EXPECT_EQ(settings_->getInteger("MAINPLAYERKEY"), 4);
    EXPECT_EQ(matchLine(), "我方 2级　对方 2级　庄家 未定");
    EXPECT_EQ(commontest::readFile(historyPath()), history) << "the statistics stay";

    // The next launch reads the new match.
    reopenSettings();
    GameManager next(&appKeyValueStore());
    next.init();
    EXPECT_EQ(next.getPlayerPoint(), 2);
    EXPECT_EQ(next.getAiPoint(), 2);
    EXPECT_EQ(next.getMainName(), PlayerNameNone);
}

TEST_F(MatchTest, TheConsentDialogKeepsTheMatchKeysBack) {
    ASSERT_NE(openStartScreen(), nullptr);
    ASSERT_NE(layer()->getUserAgreedLayer(), nullptr);
    app_->keyTap(engine::KeyCode::N);
    app_->keyTap(engine::KeyCode::S);
    app_->step();
    EXPECT_EQ(top<ConfirmDialog>("newMatchDialog"), nullptr);
    EXPECT_EQ(StatsPage::find(running()), nullptr);
}

TEST_F(MatchTest, AFinishedDealIsRecordedAndTheStartScreenShowsItsLevels) {
    settings_->setInteger("UserAgreed", 1);
    Random::setGenerator(&frontDraw, &ignoreSeed);
    Random::setFixedClock(1767225599);
    installMatchRecorder();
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
        ASSERT_EQ(table.log().back().type, CmdType::GameOver);
        over = table.log().back().over;
    }
    // A deal on a store of its own (a tool, a picture) is not the player's match.
    {
        MemoryKeyValueStore other;
        CardPlay cp(&other);
        cp.setTickInterval(std::chrono::milliseconds(0));
        cp.setTickHook([&deck](CardPlay& play, std::int64_t tick) {
            if (tick == 0) deck.stack(play.getGameManager());
        });
        TableSide table(cp, LoopMode::Stepped);
        runDeal(cp, table, LoopMode::Stepped);
    }
    const MatchHistory h = MatchHistoryFile(historyPath()).read();
    ASSERT_EQ(h.deals.size(), 1u);
    const DealRecord& d = h.deals.front();
    const DealSettlement settled = settleDeal(2, 2, PlayerNameHuman, over.score);
    EXPECT_EQ(d.time, 1767225599);
    EXPECT_EQ(d.declarer, 0);
    EXPECT_EQ(d.points, over.score);
    EXPECT_EQ(d.computerLevel, 0);
    EXPECT_EQ(d.usBefore, 2);
    EXPECT_EQ(d.themBefore, 2);
    EXPECT_EQ(d.usAfter, settled.playerPoint);
    EXPECT_EQ(d.themAfter, settled.aiPoint);
    EXPECT_FALSE(d.takeBack);

    ASSERT_NE(openStartScreen(1), nullptr);
    const char* seats[] = {"我", "下家", "对家", "上家"};
    EXPECT_EQ(matchLine(), "我方 " + std::to_string(settled.playerPoint) + "级　对方 " +
                               std::to_string(settled.aiPoint) + "级　庄家 " + seats[over.nextMainName]);
}

TEST_F(MatchTest, TheStatisticsPageShowsTheFiguresAndItsResetEmptiesThem) {
    settings_->setInteger("UserAgreed", 1);
    const std::vector<DealRecord> deals = storedMatch(140);
    storeHistory(deals);
    ASSERT_NE(openStartScreen(), nullptr);
    tapNode(node("statisticsButton"));
    StatsPage* page = StatsPage::find(running());
    ASSERT_NE(page, nullptr);

    MatchHistory stored;
    stored.deals = deals;
    const MatchFigures f = computeFigures(stored);
    EXPECT_EQ(page->getFigures(), f);
    EXPECT_EQ(page->valueOf("351"), "140局");
    EXPECT_EQ(page->valueOf("352"), StatsPage::shareText(f.won));
    EXPECT_EQ(page->valueOf("353"), StatsPage::shareText(f.declaredWon));
    EXPECT_EQ(page->valueOf("354"), StatsPage::shareText(f.defendedWon));
    EXPECT_EQ(page->valueOf("355"), std::to_string(f.matches) + "场");
    EXPECT_EQ(page->valueOf("359"), std::to_string(f.bestStreak) + "局");
    EXPECT_EQ(page->valueOf("362"), tenthsText(f.averageDeclaringTenths));
    EXPECT_EQ(f.chart.size(), 100u);
    EXPECT_GT(f.matches, 0) << "the chart shows a side past the ace";
    EXPECT_GT(f.byLevel[1].deals, 0);
    // Everything on the panel stays inside it.
    const engine::Rect panel = page->getPanel()->getWorldBoundingBox();
    for (engine::Node* n : engine::findNodesOfType<engine::Label>(page)) {
        const engine::Rect b = n->getWorldBoundingBox();
        EXPECT_TRUE(b.getMinX() >= panel.getMinX() && b.getMaxX() <= panel.getMaxX() &&
                    b.getMinY() >= panel.getMinY() && b.getMaxY() <= panel.getMaxY())
            << n->getName();
    }
    savePicture("stats-page.png");

    // The reset asks first; 取消 keeps the history, 确定 empties it and the page shows nothing played.
    tapNode(page->getResetItem());
    auto* question = top<ConfirmDialog>("statsResetDialog");
    ASSERT_NE(question, nullptr);
    savePicture("stats-reset-question.png");
    tapNode(question->getCancelItem());
    EXPECT_EQ(MatchHistoryFile(historyPath()).read().deals.size(), 140u);
    tapNode(page->getResetItem());
    tapNode(top<ConfirmDialog>("statsResetDialog")->getOkItem());
    EXPECT_TRUE(MatchHistoryFile(historyPath()).read().deals.empty());
    EXPECT_EQ(page->valueOf("351"), "0局");
    EXPECT_NE(engine::findNodeByName(page, "statsChartEmpty"), nullptr);
    savePicture("stats-page-empty.png");

    // Escape closes the page; the key S opens it again.
    app_->keyTap(engine::KeyCode::Escape);
    app_->step();
    EXPECT_EQ(StatsPage::find(running()), nullptr);
    app_->keyTap(engine::KeyCode::S);
    app_->step();
    EXPECT_NE(StatsPage::find(running()), nullptr);
}

TEST_F(MatchTest, StatsOnTheCommandLineAreThePagesFigures) {
    settings_->setInteger("UserAgreed", 1);
    std::vector<DealRecord> deals = storedMatch(30);
    storeHistory(deals);
    {
        std::ofstream out(historyPath(), std::ios::binary | std::ios::app);
        out << "not a deal\n";
    }
    ASSERT_NE(openStartScreen(), nullptr);
    testing::internal::CaptureStderr();
    StatsPage* page = StatsPage::open(running());
    testing::internal::GetCapturedStderr();
    ASSERT_NE(page, nullptr);

    shelltest::Child text(SHENGJI_PROGRAM, {"--data-dir", dir_.path(), "--stats"});
    const shelltest::ChildRun plain = text.wait();
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, figuresText(page->getFigures()));
    EXPECT_NE(plain.out.find("deals played: 30\n"), std::string::npos) << plain.out;
    EXPECT_NE(plain.err.find("line 31"), std::string::npos) << "the bad line is named: " << plain.err;

    shelltest::Child json(SHENGJI_PROGRAM, {"--data-dir", dir_.path(), "--stats", "--json"});
    const shelltest::ChildRun one = json.wait();
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, figuresJson(page->getFigures()));
    EXPECT_EQ(commontest::lineCount(one.out), 1);
    EXPECT_EQ(commontest::readFile(historyPath()).find("not a deal") != std::string::npos, true)
        << "reading changes nothing";

    shelltest::Child alone(SHENGJI_PROGRAM, {"--json"});
    const shelltest::ChildRun refused = alone.wait();
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--json goes with --stats"), std::string::npos) << refused.err;
}

}  // namespace
