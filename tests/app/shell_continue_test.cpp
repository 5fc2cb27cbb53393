// SPDX-License-Identifier: MIT
// The unfinished deal on the start screen: 继续上局 rebuilds it after the app was closed, 开始游戏 asks
// before giving it up, and a record that cannot be used is kept aside with one warning while the
// stored levels stay as they were.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/shell/DealContinue.h"
#include "app/shell/ProgramOptions.h"
#include "app/shell_fixture.h"
#include "ui/dialogs/ConfirmDialog.h"

namespace {

using namespace shelltest;
namespace fs = std::filesystem;

class ContinueTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        settings_->setInteger("UserAgreed", 1);
        settings_->setInteger("PlayerPointKey", 5);
        settings_->setInteger("AIPOINTKEY", 7);
        settings_->setInteger("MAINPLAYERKEY", 0);
        shell::installDealRecording();
    }
    void TearDown() override {
        GameLayer::setDealRecording(std::nullopt);
        ShellTest::TearDown();
    }
    GameLayer* runningTable() {
        auto* scene = dynamic_cast<GameScene*>(app_->getDirector()->getRunningScene());
        return scene != nullptr ? scene->getGameLayer() : nullptr;
    }
    bool framesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            app_->step();
        }
        return done();
    }
    int personPlays(GameLayer& t) {
        int n = 0;
        if (auto record = t.getRecord())
            for (const auto& d : record->decisions) n += d.type == CmdType::PlayerPlay ? 1 : 0;
        return n;
    }
    // The person plays by the hint and the play key until `plays` plays are made and it is the
    // person's turn again.
    bool playUntil(int plays) {
        for (int i = 0; i < 20000; ++i) {
            GameLayer* t = runningTable();
            if (t != nullptr) {
                const GameStatus status = t->getGameStatus();
                if (status == GameStatusOver) return false;
                const bool toPlay =
                    status == GameStatusHumanPlay && t->getModel().humanTurn() && !t->isPlayPending();
                if (toPlay && personPlays(*t) >= plays) return true;
                if (toPlay || (status == GameStatusHumanPress && t->getBuryItem() != nullptr)) {
                    app_->keyTap(engine::KeyCode::H);
                    app_->keyTap(engine::KeyCode::Return);
                }
            }
            app_->step();
        }
        return false;
    }

  public:
    void writeRecord(const std::string& text) {
        std::ofstream out(shell::dealRecordPath(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string header(const std::string& version = programVersion()) {
        return "{\"record\":\"shengji-deal\",\"format\":1,\"version\":\"" + version +
               "\",\"seed\":77,\"playerPoint\":5,\"aiPoint\":7,\"mainPlayer\":0,\"level\":\"normal\"}\n";
    }

  protected:
    std::vector<int> storedLevels() {
        return {settings_->getInteger("PlayerPointKey", -1), settings_->getInteger("AIPOINTKEY", -1),
                settings_->getInteger("MAINPLAYERKEY", -1)};
    }
};

TEST_F(ContinueTest, AClosedDealGoesOnWhereItWas) {
    openStartScreen();
    EXPECT_EQ(node("continueButton"), nullptr) << "no deal to continue at the first start";
    tapNode(node("startButton"));
    ASSERT_TRUE(framesUntil([&] { return runningTable() != nullptr; }, 200));
    ASSERT_TRUE(playUntil(4));
    const DealJournal played = *runningTable()->getRecord();
    const std::vector<CardId> hand = runningTable()->getModel().hand();
    const int points = runningTable()->getModel().points();

    // The app goes (the window closed without an answer): the next start offers the deal.
    openApp(1280, 720);
    shell::installDealRecording();
    openStartScreen();
    ASSERT_NE(node("continueButton"), nullptr);
    savePicture("start-continue.png");
    tapNode(node("continueButton"));
    ASSERT_TRUE(framesUntil([&] { return runningTable() != nullptr && runningTable()->wasRestored(); }, 200));
    GameLayer& table = *runningTable();
    EXPECT_EQ(table.getModel().hand(), hand);
    EXPECT_EQ(table.getRecord()->decisions, played.decisions);
    ASSERT_TRUE(framesUntil([&] { return table.getModel().points() == points; }, 100));
    std::printf("rebuilt at the person's 5th play in %.1f ms\n", table.getRestoreMillis());
}

TEST_F(ContinueTest, StartingANewDealAsksFirst) {
    writeRecord(header());
    openStartScreen();
    ASSERT_NE(node("continueButton"), nullptr);
    tapNode(node("startButton"));
    auto* question = dynamic_cast<ConfirmDialog*>(node("giveUpDialog"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(runningTable(), nullptr);
    savePicture("start-give-up-question.png");
}

struct BadRecord {
    const char* name;
    std::function<void(ContinueTest&)> make;
};

TEST_F(ContinueTest, ABadRecordIsKeptAsideWithOneWarning) {
    const std::string path = shell::dealRecordPath();
    const std::vector<BadRecord> cases = {
        {"empty", [](ContinueTest& t) { t.writeRecord(""); }},
        {"torn header", [](ContinueTest& t) { t.writeRecord(t.header().substr(0, 30)); }},
        {"garbage", [](ContinueTest& t) { t.writeRecord(t.header() + "\x01\x02 not json\n"); }},
        {"other version", [](ContinueTest& t) { t.writeRecord(t.header("shengji 0.0.1")); }},
        {"seed out of range",
         [](ContinueTest& t) {
             std::string h = t.header();
             h.replace(h.find("\"seed\":77"), 9, "\"seed\":99999999999");
             t.writeRecord(h);
         }},
        {"illegal decision",
         [](ContinueTest& t) { t.writeRecord(t.header() + "{\"t\":5,\"m\":24,\"cards\":[3]}\n"); }},
        {"10 MB", [](ContinueTest& t) { t.writeRecord(t.header() + std::string(10 << 20, 'x') + "\n"); }},
        {"a folder", [&path](ContinueTest&) { fs::create_directory(path); }},
    };
    for (const BadRecord& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(path, ec);
        fs::remove_all(path + ".bad", ec);
        const std::vector<int> levels = storedLevels();
        c.make(*this);
        testing::internal::CaptureStderr();
        openStartScreen();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(node("continueButton"), nullptr);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("deal record"), std::string::npos) << err;
        EXPECT_TRUE(fs::exists(path + ".bad"));
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(storedLevels(), levels);
        // A new deal starts from the stored levels.
        tapNode(node("startButton"));
        ASSERT_TRUE(framesUntil(
            [&] { return runningTable() != nullptr && runningTable()->getModel().begun(); }, 200));
        EXPECT_EQ(runningTable()->getModel().info().playerPoint, 5);
        openApp(1280, 720);
        shell::installDealRecording();
    }
}

TEST_F(ContinueTest, AnUnreadableRecordIsKeptAside) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    writeRecord(header());
    ASSERT_EQ(chmod(shell::dealRecordPath().c_str(), 0), 0);
    testing::internal::CaptureStderr();
    openStartScreen();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(node("continueButton"), nullptr);
    EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
    EXPECT_TRUE(fs::exists(shell::dealRecordPath() + ".bad"));
}

}  // namespace
