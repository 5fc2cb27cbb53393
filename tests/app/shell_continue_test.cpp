// SPDX-License-Identifier: MIT
// The unfinished deal on the start screen: 继续上局 rebuilds it after the app was closed, 开始游戏 asks
// before giving it up, and a record that cannot be used is kept aside with one warning while the
// stored levels stay as they were.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/shell/DealContinue.h"
#include "app/shell/MatchRecorder.h"
#include "app/shell/ProgramOptions.h"
#include "app/shell_fixture.h"
#include "flow/record/DealRandom.h"
#include "flow/record/DealReplay.h"
#include "host/Language.h"
#include "rules/KeyValueStore.h"
#include "rules/Player.h"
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

// The continue button beside the start button keeps clear of the notice word to its right, in either
// language (the English word is the longer).
TEST_F(ContinueTest, TheContinueButtonKeepsClearOfTheNotice) {
    writeRecord(header());
    for (Language language : {Language::Chinese, Language::English}) {
        setLanguageNow(language);
        openStartScreen();
        engine::Node* button = node("continueButton");
        engine::Node* notice = node("noticeButton");
        ASSERT_NE(button, nullptr);
        ASSERT_NE(notice, nullptr);
        const engine::Rect a = button->getWorldBoundingBox();
        const engine::Rect b = notice->getWorldBoundingBox();
        EXPECT_GE(b.getMinX() - a.getMaxX(), 12.0f)
            << (language == Language::English ? "English" : "Chinese");
        EXPECT_LE(b.getMaxX(), 1280.0f - 12.0f);
        if (language == Language::English) savePicture("english-start-continue.png");
    }
    setLanguageNow(Language::Chinese);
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

namespace {

using namespace shelltest;

// The game killed outright in the middle of a deal (SIGKILL: no handler, nothing flushed at exit) and
// started again: 继续上局 goes on from the record as it stood, and the deal finished so is the deal its
// whole record plays, as if it had never been killed.
TEST_F(ContinueTest, AKilledGameContinuesItsDeal) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The game: the table from the start screen, four plays of the person's, then it waits to be
        // killed.
        close(ready[0]);
        openStartScreen();
        tapNode(node("startButton"));
        const bool reached = framesUntil([&] { return runningTable() != nullptr; }, 200) && playUntil(4);
        const char byte = reached ? 'y' : 'n';
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(byte, 'y') << "the killed game never reached its fifth play";

    openApp(1280, 720);
    shell::installDealRecording();
    const std::vector<int> levels = storedLevels();
    openStartScreen();
    ASSERT_NE(node("continueButton"), nullptr);
    tapNode(node("continueButton"));
    ASSERT_TRUE(framesUntil([&] { return runningTable() != nullptr && runningTable()->wasRestored(); }, 200));
    EXPECT_EQ(personPlays(*runningTable()), 4);
    EXPECT_EQ(storedLevels(), levels);
    playUntil(99);
    GameLayer& table = *runningTable();
    ASSERT_TRUE(framesUntil([&] { return table.getModel().result().has_value(); }, 20000))
        << "status " << table.getGameStatus() << " plays " << personPlays(table) << " cards "
        << table.getModel().hand().size();
    const GameOverMsg result = *table.getModel().result();
    const DealJournal whole = *table.getRecord();
    EXPECT_TRUE(whole.finished);

    // The same deal played through in one go: its whole record, rebuilt to the end.
    DealStartStore start(whole.header.playerPoint, whole.header.aiPoint, whole.header.mainPlayer);
    RulesScope scope(Player::getGameManager());
    CardPlay game(&start);
    game.setComputerLevel(whole.header.level);
    DealRandom random(whole.header.seed);
    std::optional<GameOverMsg> replayed;
    const DealReplay::Outcome outcome = DealReplay::rebuild(
        game, random, whole, whole.decisions.size(), DealReplay::Stop::AfterLast, [&](const CmdMsg& msg) {
            if (const auto* over = msg.get<GameOverMsg>()) replayed = *over;
        });
    ASSERT_TRUE(outcome.ok) << outcome.error;
    // The computer seats' plays after the person's last one, and the result.
    game.setTickHook(DealReplay::liveTickHook(random));
    for (int i = 0; i < 5000 && !replayed; ++i) {
        const bool going = game.stepTick();
        CmdMsg msg;
        while (game.getThreadCmdManager().popCmdFromBack(&msg)) {
            if (const auto* over = msg.get<GameOverMsg>()) replayed = *over;
        }
        if (!going) break;
    }
    game.endDeal();
    DealRandom::detach();
    ASSERT_TRUE(replayed.has_value());
    EXPECT_EQ(replayed->score, result.score);
    EXPECT_EQ(replayed->upLevel, result.upLevel);
    EXPECT_EQ(replayed->nextMainName, result.nextMainName);
    EXPECT_EQ(replayed->pressCards, result.pressCards);
}

}  // namespace

namespace {

// The match's history counts the deals that had a take-back.
TEST(TakeBackHistory, ADealWithATakeBackIsRecordedAsOne) {
    GameOverMsg result;
    result.mainName = PlayerNameHuman;
    result.score = 40;
    for (const bool takeBack : {false, true}) {
        const CardPlay::FinishedDeal deal{result, 3, 4, ComputerLevel::Normal, nullptr, takeBack};
        EXPECT_EQ(recordOfDeal(deal, 1767000000).takeBack, takeBack);
    }
}

}  // namespace
