// SPDX-License-Identifier: MIT
// The deal's record on the table: every decision written as it is taken, a take-back that shows the table
// exactly as before the play, a deal rebuilt from its record, and the review page.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "flow/record/DealJournal.h"
#include "ui/TableFixture.h"
#include "ui/dialogs/ReviewPage.h"

namespace {

using namespace tabletest;

class RecordTableTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        path_ = dir_.file("deal.jsonl");
        GameLayer::setDealRecording(GameLayer::DealRecording{path_, "test"});
    }
    void TearDown() override {
        GameLayer::setDealRecording(std::nullopt);
        TableTest::TearDown();
    }

    std::string fileText() {
        std::ifstream in(path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The frame as drawn, pixel by pixel.
    std::vector<std::uint32_t> picture() {
        app_->render();
        std::vector<std::uint32_t> px;
        px.reserve(1280 * 720);
        for (int y = 0; y < 720; ++y) {
            for (int x = 0; x < 1280; ++x) {
                const engine::Color4B c = app_->framePixelAt(x, y);
                px.push_back(std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 | std::uint32_t{c.b} << 8 |
                             c.a);
            }
        }
        return px;
    }
    int personPlays() {
        const std::optional<DealJournal> record = table().getRecord();
        if (!record) return -1;
        int n = 0;
        for (const auto& d : record->decisions) n += d.type == CmdType::PlayerPlay ? 1 : 0;
        return n;
    }
    bool personToPlay() {
        return table().getGameStatus() == GameStatusHumanPlay && model().humanTurn() &&
               !table().isPlayPending();
    }
    // The person's part by the hint and the play key, until `plays` plays are made and it is the
    // person's turn again (or the deal is over).
    bool playUntil(int plays, int frameLimit = 20000) {
        for (int i = 0; i < frameLimit; ++i) {
            const GameStatus status = table().getGameStatus();
            if (status == GameStatusOver) return false;
            if (status == GameStatusHumanPress && table().getBuryItem() != nullptr) {
                app_->keyTap(engine::KeyCode::H);
                app_->keyTap(engine::KeyCode::Return);
            } else if (personToPlay()) {
                if (personPlays() >= plays) return true;
                app_->keyTap(engine::KeyCode::H);
                app_->keyTap(engine::KeyCode::Return);
            }
            app_->step();
        }
        std::fprintf(stderr, "no turn: status %d, plays %d, turn %d, pending %d, hand %zu\n",
                     static_cast<int>(table().getGameStatus()), personPlays(), model().humanTurn() ? 1 : 0,
                     table().isPlayPending() ? 1 : 0, model().hand().size());
        return false;
    }
    void settle() { frames(90); }
    bool savePicture(const std::string& name) {
        std::filesystem::create_directories(SHENGJI_ARTIFACT_DIR);
        return app_->savePng(std::string(SHENGJI_ARTIFACT_DIR) + "/" + name);
    }

    std::string path_;
};

TEST_F(RecordTableTest, EveryDecisionIsWrittenAsItIsTaken) {
    storeLevels(levels_, 2, PlayerNameHuman);
    openSteppedTable();
    ASSERT_TRUE(playUntil(3));
    DealJournal onDisk;
    std::string error;
    ASSERT_TRUE(DealJournal::parse(fileText(), onDisk, error)) << error;
    EXPECT_EQ(onDisk.decisions, table().getRecord()->decisions);
    EXPECT_EQ(onDisk.header.version, "test");
    int plays = 0;
    for (const auto& d : onDisk.decisions) plays += d.type == CmdType::PlayerPlay ? 1 : 0;
    EXPECT_EQ(plays, 3);
}

TEST_F(RecordTableTest, AThreadedTableRecordsToo) {
    storeLevels(levels_, 2, PlayerNameHuman);
    openThreadedTable();
    // The game runs on its own thread: frames until it has dealt, within a generous deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (model().cardsDealt() < 25 && std::chrono::steady_clock::now() < deadline) {
        app_->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the next look, not a guess
    }
    ASSERT_GE(model().cardsDealt(), 25)
        << "ticks " << table().getCardPlay().getTickCount() << " running "
        << table().getCardPlay().isRunning() << " dealt " << model().cardsDealt() << " handled "
        << table().getHandledMessages();
    EXPECT_NE(fileText().find("shengji-deal"), std::string::npos);
}

TEST_F(RecordTableTest, TakeBackShowsTheTableAsBeforeThePlay) {
    storeLevels(levels_, 2, PlayerNameHuman);
    openSteppedTable();
    ASSERT_TRUE(playUntil(3));
    settle();
    const std::vector<std::uint32_t> before = picture();
    ASSERT_TRUE(savePicture("record-before-play.png"));
    const DealJournal recordBefore = *table().getRecord();
    ASSERT_TRUE(table().canTakeBack());
    ASSERT_TRUE(playUntil(4));
    // The deal as it went on after the play: the tricks so far and the hand at the next turn.
    const std::vector<std::string> tricksPlayed = table().reviewLines();
    const std::vector<CardId> handPlayed = model().hand();
    const DealJournal::Decision play =
        table().getRecord()->decisions[static_cast<std::size_t>(table().getRecord()->lastPlayIndex())];
    GameLayer* played = &table();
    app_->keyTap(engine::KeyCode::U);
    ASSERT_TRUE(framesUntil([&] { return &table() != played && personToPlay(); }, 600));
    EXPECT_TRUE(table().wasRestored());
    settle();
    const std::vector<std::uint32_t> after = picture();
    ASSERT_TRUE(savePicture("record-after-take-back.png"));
    EXPECT_TRUE(before == after) << "the table after the take-back is not the table before the play";
    const DealJournal recordAfter = *table().getRecord();
    EXPECT_TRUE(recordAfter.takeBack);
    EXPECT_EQ(recordAfter.decisions, recordBefore.decisions);
    EXPECT_NE(fileText().find("\"takeBack\":1"), std::string::npos);

    // The same card again: the same deal as if it had never been taken back.
    CardList again;
    for (const CardId id : play.cards) again.push_back(cardOfId(id));
    table().raiseExactly(again);
    table().updatePlayButtons();
    app_->keyTap(engine::KeyCode::Return);
    ASSERT_TRUE(playUntil(4));
    EXPECT_EQ(table().reviewLines(), tricksPlayed);
    EXPECT_EQ(model().hand(), handPlayed);
}

TEST_F(RecordTableTest, TheReviewListsTheTricks) {
    storeLevels(levels_, 2, PlayerNameHuman);
    openSteppedTable();
    ASSERT_TRUE(playUntil(5));
    app_->keyTap(engine::KeyCode::L);
    app_->step();
    ReviewPage* page = ReviewPage::find(runningScene());
    ASSERT_NE(page, nullptr);
    // The calls, the bury, then a line a trick.
    EXPECT_GE(page->getLines().size(), 2u + 5u);
    ASSERT_TRUE(savePicture("record-review.png"));
    app_->keyTap(engine::KeyCode::Escape);
    app_->step();
    EXPECT_EQ(ReviewPage::find(runningScene()), nullptr);
}

}  // namespace

namespace {

using namespace tabletest;

TEST_F(RecordTableTest, AReplayStepsTrickByTrick) {
    storeLevels(levels_, 2, PlayerNameHuman);
    openSteppedTable();
    ASSERT_TRUE(playUntil(6));
    const DealJournal journal = *table().getRecord();
    const int tricks = GameLayer::countTricks(journal);
    EXPECT_GE(tricks, 6);
    GameLayer::setDealRecording(std::nullopt);
    // The match has moved on since the deal: the replay starts from the record's levels and declarer,
    // not the stored ones, and leaves those as they are.
    storeLevels(levels_, 9, PlayerNameRight);
    GameLayer::setNextReplay(journal, 0, tricks);
    GameLayer* replay = replaceWithSteppedTable();
    ASSERT_NE(replay, nullptr);
    frames(2);
    EXPECT_EQ(table().getReplayTrick(), 0);
    EXPECT_EQ(model().tricksBegun(), 0);
    EXPECT_TRUE(model().buryOver());
    for (int i = 0; i < 3; ++i) {
        app_->keyTap(engine::KeyCode::Right);
        frames(2);
    }
    EXPECT_EQ(table().getReplayTrick(), 3);
    EXPECT_EQ(model().tricksBegun(), 3);
    EXPECT_TRUE(model().currentTrick().complete());
    settle();
    ASSERT_TRUE(savePicture("record-replay.png"));
    app_->keyTap(engine::KeyCode::Left);
    frames(2);
    EXPECT_EQ(table().getReplayTrick(), 2);
    // Read-only: the held game takes no play.
    EXPECT_FALSE(table().canTakeBack());
    EXPECT_FALSE(std::filesystem::exists(path_ + ".new"));
    EXPECT_EQ(levels_.getIntegerForKey("PlayerPointKey", -1), 9);
    EXPECT_EQ(levels_.getIntegerForKey("MAINPLAYERKEY", -1), static_cast<int>(PlayerNameRight));
}

}  // namespace

namespace {

using namespace tabletest;

TEST_F(RecordTableTest, TheReviewOpensOnTheResultScreenWithTheBottom) {
    storeLevels(levels_, 2, PlayerNameRight);
    openSteppedTable();
    EXPECT_FALSE(playUntil(99));
    ASSERT_TRUE(framesUntil([&] { return model().result().has_value() && !table().isResultHeld(); }, 2000));
    frames(30);
    app_->keyTap(engine::KeyCode::L);
    app_->step();
    ReviewPage* page = ReviewPage::find(runningScene());
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->getLines().size(), 3u);
    // A computer declarer's bury is shown once the deal is over.
    const std::string& bury = page->getLines()[1];
    EXPECT_EQ(bury.find(WordCache::getInstance()->getChineseWord("463")), std::string::npos) << bury;
    // Longer than the page: it opens at its end, and scrolls back to its start.
    if (page->getLines().size() > static_cast<std::size_t>(ReviewPage::kShownLines)) {
        EXPECT_EQ(page->getTop(), static_cast<int>(page->getLines().size()) - ReviewPage::kShownLines);
    }
    app_->keyTap(engine::KeyCode::Home);
    frames(2);
    EXPECT_EQ(page->getTop(), 0);
    ASSERT_TRUE(savePicture("record-review-result.png"));
    EXPECT_NE(fileText().find("{\"end\":1}"), std::string::npos);
}

}  // namespace
