// SPDX-License-Identifier: MIT
// The game's pace: the stored setting read and checked, the switch on the sound panel, the game loop's
// tick of the play and the table's own timers of the play divided by it (the bottom view, the error
// image) while the dealing, the calling window and the countdown keep their speed, and a whole deal at
// each pace reaching the table in the same order of messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PacedDeal.h"
#include "TableFixture.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Query.h"
#include "flow/seat/SeatZero.h"
#include "ui/dialogs/GamePace.h"

namespace {

using tabletest::TableTest;

class PaceTest : public TableTest {
  protected:
    void storePace(int pace) { settings_->setInteger(GamePace::kKey, pace); }

    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = node->getWorldBoundingBox();
        app_->tap({box.getMidX(), box.getMidY()});
    }
    std::string paceWord() {
        auto* label = dynamic_cast<engine::Label*>(engine::findNodeByName(&table(), "paceWord"));
        return label != nullptr ? label->getString() : "(no word)";
    }
};

TEST_F(PaceTest, AStoredPaceOutsideItsThreeValuesReadsAsTheNormalPace) {
    struct Case {
        bool stored;
        int value;
        int pace;
    };
    const Case cases[] = {{false, 0, 1}, {true, 1, 1},  {true, 2, 2}, {true, 4, 4},      {true, 0, 1},
                          {true, 3, 1},  {true, -2, 1}, {true, 8, 1}, {true, 1 << 30, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        settings_->removeKey(GamePace::kKey);
        if (c.stored) storePace(c.value);
        EXPECT_EQ(GamePace::read(), c.pace);
        GameLayer* layer = openHeldTable();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getPace(), c.pace);
    }
}

TEST_F(PaceTest, TheSwitchGoesRoundTheThreePacesAndStoresEach) {
    TableOptions options;
    options.tick = std::chrono::milliseconds(40);
    options.stepped = false;
    GameLayer* layer = openTable(options);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getCardPlay().getTickIntervalFor(GameStatusPlaying), std::chrono::milliseconds(40));
    tapNode(engine::findNodeByName(layer, "settingsItem"));
    auto* paceSwitch = dynamic_cast<engine::ToggleMenuItem*>(engine::findNodeByName(layer, "paceSwitch"));
    ASSERT_NE(paceSwitch, nullptr) << "no pace switch on the sound panel";
    EXPECT_EQ(paceSwitch->getSelectedIndex(), 0u);
    EXPECT_EQ(paceWord(), WordCache::getInstance()->getChineseWord("311"));

    struct Step {
        int pace;
        const char* word;
        int tickMs;
    };
    for (const Step& s : {Step{2, "312", 20}, Step{4, "313", 10}, Step{1, "311", 40}}) {
        SCOPED_TRACE(s.pace);
        app_->getAudio().clearLog();
        tapNode(paceSwitch);
        EXPECT_EQ(layer->getPace(), s.pace);
        EXPECT_EQ(settings_->getInteger(GamePace::kKey, 0), s.pace);
        EXPECT_EQ(paceWord(), WordCache::getInstance()->getChineseWord(s.word));
        // The game on its thread takes the new pace at once: its plays go faster, its dealing does not.
        EXPECT_EQ(layer->getCardPlay().getTickIntervalFor(GameStatusPlaying),
                  std::chrono::milliseconds(s.tickMs));
        EXPECT_EQ(layer->getCardPlay().getTickIntervalFor(GameStatusDealing), std::chrono::milliseconds(40));
        EXPECT_EQ(effectCount("sound/btn.mp3"), 1);
    }
    // The panel opened again shows the pace in force.
    layer->setPace(4);
    layer->soundSetSpriteExitCallBack();
    tapNode(engine::findNodeByName(layer, "settingsItem"));
    paceSwitch = dynamic_cast<engine::ToggleMenuItem*>(engine::findNodeByName(layer, "paceSwitch"));
    ASSERT_NE(paceSwitch, nullptr);
    EXPECT_EQ(paceSwitch->getSelectedIndex(), 2u);
    frames(1);
    std::filesystem::create_directories(SHENGJI_ARTIFACT_DIR);
    EXPECT_TRUE(app_->savePng(std::string(SHENGJI_ARTIFACT_DIR) + "/pace-switch.png"));
}

// The table's timers at each pace: the countdown ends after its four seconds at every pace, the timers
// of the play after their time divided by the pace; none before.
TEST_F(PaceTest, ThePlaysTimersAreDividedByThePaceAndTheCountdownIsNot) {
    for (int pace : GamePace::kPaces) {
        SCOPED_TRACE(pace);
        storePace(pace);
        GameLayer* layer = openHeldTable();
        ASSERT_NE(layer, nullptr);
        const float p = static_cast<float>(pace);
        const float early = 0.9f, late = 1.1f;

        // The countdown: 3, 2, 1, 0 one second apart, then a second later the call is over (26).
        setStatus(GameStatusLastCall);
        post(CmdMsg::none(CmdType::CallMainCountdown));
        frames(1);
        takeSentToGame();
        app_->advance(4.0f * early);
        EXPECT_TRUE(takeSentToGame().empty()) << "the countdown ended early";
        app_->advance(4.0f * (late - early));
        const std::vector<CmdMsg> sent = takeSentToGame();
        ASSERT_EQ(sent.size(), 1u) << "the countdown did not end in time";
        EXPECT_EQ(sent[0].type, CmdType::CallMainTimeOver);

        // The error image: 1.5 s.
        post(CmdMsg(CmdType::PlayError, PlayErrorMsg{0, PlayRejectReason::None}));
        frames(1);
        ASSERT_NE(engine::findNodeByName(layer, "errorImage"), nullptr);
        app_->advance(1.5f / p * early);
        EXPECT_NE(engine::findNodeByName(layer, "errorImage"), nullptr) << "the error image went early";
        app_->advance(1.5f / p * (late - early));
        EXPECT_EQ(engine::findNodeByName(layer, "errorImage"), nullptr);

        // The bottom view: 2.0 s.
        layer->getCardPlay().getGameManager().setPressCard(parseCards("3S 4S 5S 6S 7S 8S 9S 10S"));
        layer->touchPressCardShowBtn(nullptr);
        ASSERT_NE(engine::findNodeByName(layer, "bottomView"), nullptr);
        app_->advance(2.0f / p * early);
        EXPECT_NE(engine::findNodeByName(layer, "bottomView"), nullptr) << "the bottom view went early";
        app_->advance(2.0f / p * (late - early));
        EXPECT_EQ(engine::findNodeByName(layer, "bottomView"), nullptr);
    }
}

TEST_F(PaceTest, AThreadedGameTicksAtItsPace) {
    for (int pace : GamePace::kPaces) {
        SCOPED_TRACE(pace);
        storePace(pace);
        GameLayer* layer = openThreadedTable(std::chrono::milliseconds(48));
        ASSERT_NE(layer, nullptr);
        const CardPlay& game = layer->getCardPlay();
        // The plays, the person's turn and the previous-trick pause at the pace.
        for (GameStatus status : {GameStatusPlaying, GameStatusHumanPlay, GameStatusLookBack})
            EXPECT_EQ(game.getTickIntervalFor(status), std::chrono::milliseconds(48 / pace)) << status;
        // The dealing, the calling window, the countdown and burying at the tick as made.
        for (GameStatus status : {GameStatusDealing, GameStatusCallWindow, GameStatusLastCall,
                                  GameStatusPress, GameStatusHumanPress})
            EXPECT_EQ(game.getTickIntervalFor(status), std::chrono::milliseconds(48)) << status;
    }
    // A tick that would round to nothing stays a pause.
    storePace(4);
    GameLayer* layer = openThreadedTable(std::chrono::milliseconds(2));
    EXPECT_EQ(layer->getCardPlay().getTickIntervalFor(GameStatusPlaying), std::chrono::milliseconds(1));
}

// A stepped deal at each pace: the dealing and the calling window take as many frames, and the countdown
// as many seconds, at every pace, while a frame of the computer seats' play steps pace times as many of
// the game's ticks (its pauses are a quarter at four times the pace).
TEST_F(PaceTest, TheDealAndTheCallingKeepTheirSpeedAtEveryPace) {
    constexpr int kTicksPerFrame = 2;
    constexpr float kFrameSeconds = 0.05f;
    struct Timing {
        int dealFrames = -1;          // from the table's start to the countdown
        float countdownSeconds = -1;  // from the countdown to the end of calling
        std::set<std::int64_t> playTicksPerFrame;
    };
    std::map<int, Timing> timings;
    for (int pace : {1, 4}) {
        SCOPED_TRACE(pace);
        storePace(pace);
        tabletest::storeLevels(levels_, 2, 1);
        Random::setFixedClock(1700000000);
        Random::srand(5);
        GameLayer* layer = openSteppedTable(kTicksPerFrame);
        ASSERT_NE(layer, nullptr);
        Timing& t = timings[pace];
        CardPlay& game = layer->getCardPlay();
        float seconds = 0;
        float countdownAt = -1;
        // Up to the person's first turn: the declarer on the right and the two seats after it play first.
        for (int frame = 0; frame < 20000 && !layer->isHumanTurn(); ++frame) {
            const GameStatus status = layer->getGameStatus();
            const bool idle = queuedForTable() == 0;
            const std::int64_t ticks = game.getTickCount();
            app_->step(kFrameSeconds);
            seconds += kFrameSeconds;
            if (t.dealFrames < 0 && layer->getModel().countdownStarted()) {
                t.dealFrames = frame;
                countdownAt = seconds;
            }
            if (t.countdownSeconds < 0 && layer->isTrumpSettled()) t.countdownSeconds = seconds - countdownAt;
            // A frame of the computer seats' play that began with the table caught up and ended in it.
            if (idle && status == GameStatusPlaying && layer->getGameStatus() == GameStatusPlaying &&
                queuedForTable() == 0)
                t.playTicksPerFrame.insert(game.getTickCount() - ticks);
        }
        ASSERT_TRUE(layer->isHumanTurn()) << "the person's turn did not come";
        ASSERT_EQ(game.getGameManager().getPlayCardsSize() % 4, 3) << "the computer seats did not play";
        EXPECT_GT(t.dealFrames, 25 * 7 / kTicksPerFrame);
        EXPECT_EQ(t.playTicksPerFrame, std::set<std::int64_t>{kTicksPerFrame * pace});
    }
    EXPECT_EQ(timings[4].dealFrames, timings[1].dealFrames);
    EXPECT_NEAR(timings[4].countdownSeconds, timings[1].countdownSeconds, 2 * kFrameSeconds);
    EXPECT_NEAR(timings[1].countdownSeconds, 4.0f, 3 * kFrameSeconds);
}

TEST_F(PaceTest, ADealAtEachPaceReachesTheTableInTheSameOrder) {
    for (int seed : {7, 21}) {
        std::vector<int> normal;
        for (int pace : GamePace::kPaces) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", pace " + std::to_string(pace));
            storePace(pace);
            tabletest::storeLevels(levels_, 2, PlayerNameHuman);
            // The computer seats re-seed from the clock: a fixed one keeps the deal the same whatever
            // second each pace's deal is played in.
            Random::setFixedClock(1700000000);
            Random::srand(static_cast<unsigned>(seed));
            GameLayer* layer = openSteppedTable();
            ASSERT_NE(layer, nullptr);
            ASSERT_EQ(layer->getPace(), pace);
            tabletest::PacedDeal deal(*app_);
            const std::vector<int> seen = deal.play(*layer);
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back(), static_cast<int>(CmdType::GameOver));
            if (pace == 1) {
                normal = seen;
            } else {
                EXPECT_EQ(seen, normal) << "the messages came in another order";
            }
        }
    }
}

}  // namespace
