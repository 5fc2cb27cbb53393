// SPDX-License-Identifier: MIT
// No deal lost by a stray key: every way of leaving a deal in progress (the quit button, Escape,
// Backspace, the window's close button) asks first; "确定" or Enter gives the deal up as leaving did
// before, "取消", Escape or Backspace goes back to the table. Nothing asks once the deal is over, and
// the stored levels are the ones from before the deal given up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TableFixture.h"
#include "engine/Director.h"
#include "engine/Query.h"
#include "ui/cards/CardSprite.h"
#include "ui/dialogs/LeaveDialog.h"

namespace {

using tabletest::TableTest;

enum class Ask { QuitButton, Escape, Backspace, WindowClose };
enum class Answer { Enter, GiveUpButton, Escape, Backspace, StayButton };

const char* askName(Ask a) {
    switch (a) {
        case Ask::QuitButton:
            return "the quit button";
        case Ask::Escape:
            return "Escape";
        case Ask::Backspace:
            return "Backspace";
        default:
            return "the window's close button";
    }
}

class LeaveTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        tabletest::storeLevels(levels_, 6, PlayerNameOpposite);
        layer_ = openHeldTable();
        ASSERT_NE(layer_, nullptr);
        app_->getAudio().clearLog();
    }

    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = node->getWorldBoundingBox();
        app_->tap({box.getMidX(), box.getMidY()});
    }

    void ask(Ask how) {
        switch (how) {
            case Ask::QuitButton:
                tapNode(engine::findNodeByName(layer_, "quitItem"));
                break;
            case Ask::Escape:
                app_->keyTap(engine::KeyCode::Escape);
                break;
            case Ask::Backspace:
                app_->keyTap(engine::KeyCode::Backspace);
                break;
            case Ask::WindowClose:
                EXPECT_TRUE(layer_->requestWindowClose()) << "the close was not held for the question";
                break;
        }
    }

    void answer(Answer how) {
        LeaveDialog* dialog = layer_->getLeaveDialog();
        ASSERT_NE(dialog, nullptr);
        switch (how) {
            case Answer::Enter:
                app_->keyTap(engine::KeyCode::Return);
                break;
            case Answer::GiveUpButton:
                tapNode(dialog->getGiveUpItem());
                break;
            case Answer::Escape:
                app_->keyTap(engine::KeyCode::Escape);
                break;
            case Answer::Backspace:
                app_->keyTap(engine::KeyCode::Backspace);
                break;
            case Answer::StayButton:
                tapNode(dialog->getStayItem());
                break;
        }
    }

    bool exitRequested() { return app_->getDirector()->isExitRequested(); }

    GameLayer* layer_ = nullptr;
};

TEST_F(LeaveTest, EveryWayOfLeavingADealAsksAndEveryAnswerDoesWhatItSays) {
    for (Ask how : {Ask::QuitButton, Ask::Escape, Ask::Backspace, Ask::WindowClose}) {
        for (Answer reply :
             {Answer::Enter, Answer::GiveUpButton, Answer::Escape, Answer::Backspace, Answer::StayButton}) {
            SCOPED_TRACE(std::string(askName(how)) + ", answer " + std::to_string(static_cast<int>(reply)));
            layer_ = openHeldTable();
            ASSERT_NE(layer_, nullptr);
            ask(how);
            ASSERT_NE(layer_->getLeaveDialog(), nullptr) << "no question";
            EXPECT_EQ(layer_->getLeaveDialog()->getParent(), layer_->getParent())
                << "not over the input layer";
            EXPECT_TRUE(takeSentToGame().empty()) << "the deal was given up before the answer";
            EXPECT_FALSE(exitRequested());
            answer(reply);
            EXPECT_EQ(layer_->getLeaveDialog(), nullptr) << "the question stayed up";
            const std::vector<CmdMsg> sent = takeSentToGame();
            const bool giveUp = reply == Answer::Enter || reply == Answer::GiveUpButton;
            if (!giveUp) {
                EXPECT_TRUE(sent.empty());
                EXPECT_FALSE(exitRequested());
                // Back at the table: asking again asks again.
                ask(how);
                EXPECT_NE(layer_->getLeaveDialog(), nullptr);
            } else if (how == Ask::WindowClose) {
                // As a close always did: the app ends, and the table goes with it.
                EXPECT_TRUE(sent.empty());
                EXPECT_TRUE(exitRequested());
            } else {
                ASSERT_EQ(sent.size(), 1u);
                EXPECT_EQ(sent[0].type, CmdType::ExitRequest);
                // The game's answer takes the table away, without a second question meanwhile.
                app_->keyTap(engine::KeyCode::Escape);
                EXPECT_EQ(layer_->getLeaveDialog(), nullptr);
                post(CmdMsg::none(CmdType::ExitGame));
                frames(1);
                app_->advance(1.2f);
                EXPECT_EQ(runningScene()->getName(), "startScreen");
            }
            // A fresh app for the next case: the exit request of a close stays with the director.
            openApp({});
        }
    }
}

TEST_F(LeaveTest, NothingUnderTheQuestionReactsToTouchesOrKeys) {
    dealToHand(parseCards("3S 5H 9C KD"));
    setStatus(GameStatusHumanPlay);
    app_->keyTap(engine::KeyCode::Escape);
    ASSERT_NE(layer_->getLeaveDialog(), nullptr);
    // A tap on a card of the hand, which the table would raise.
    app_->tap(onCard(1));
    EXPECT_EQ(layer_->countRaisedCards(), 0) << "a card was raised under the question";
    // The settings button does not open its panel, nor the quit button ask twice.
    tapNode(engine::findNodeByName(layer_, "settingsItem"));
    EXPECT_EQ(engine::findNodeByName(layer_, "soundPanel"), nullptr);
    for (engine::KeyCode key : {engine::KeyCode::Space, engine::KeyCode::A, engine::KeyCode::Left}) {
        app_->keyTap(key);
    }
    EXPECT_NE(layer_->getLeaveDialog(), nullptr);
    EXPECT_TRUE(takeSentToGame().empty());
    // Back at the table, a tap raises the card again.
    app_->keyTap(engine::KeyCode::Escape);
    app_->tap(onCard(1));
    EXPECT_EQ(layer_->countRaisedCards(), 1);
}

TEST_F(LeaveTest, NothingAsksOnceTheDealIsOver) {
    setStatus(GameStatusOver);
    EXPECT_FALSE(layer_->requestWindowClose()) << "the window must close at once on the result screen";
    EXPECT_EQ(layer_->getLeaveDialog(), nullptr);
    app_->keyTap(engine::KeyCode::Escape);
    EXPECT_EQ(layer_->getLeaveDialog(), nullptr);
    EXPECT_TRUE(takeSentToGame().empty());
    app_->advance(1.2f);
    EXPECT_EQ(runningScene()->getName(), "startScreen");
}

TEST_F(LeaveTest, ADealThatEndsUnderTheQuestionIsLeftWithoutAnExitRequest) {
    // The game plays on under the question; when the deal ends meanwhile, there is no game left to ask
    // to stop (it would never answer), so confirming leaves straight away.
    app_->keyTap(engine::KeyCode::Escape);
    ASSERT_NE(layer_->getLeaveDialog(), nullptr);
    setStatus(GameStatusOver);
    app_->keyTap(engine::KeyCode::Return);
    EXPECT_TRUE(takeSentToGame().empty());
    app_->advance(1.2f);
    EXPECT_EQ(runningScene()->getName(), "startScreen");
}

TEST_F(LeaveTest, ADealGivenUpLeavesTheStoredLevelsAsTheyWereBeforeIt) {
    for (int seed : {3, 11}) {
        SCOPED_TRACE(seed);
        tabletest::storeLevels(levels_, 7, PlayerNameRight);
        Random::srand(static_cast<unsigned>(seed));
        layer_ = openSteppedTable();
        ASSERT_NE(layer_, nullptr);
        // Well into the deal: the trump settled, the game waiting on a play or playing on.
        ASSERT_TRUE(framesUntil([&] { return layer_->isTrumpSettled(); }, 20000));
        frames(200);
        app_->keyTap(engine::KeyCode::Backspace);
        app_->keyTap(engine::KeyCode::Return);
        ASSERT_TRUE(framesUntil([&] { return layer_->isGameFinished(); }, 2000));
        app_->advance(1.2f);
        EXPECT_EQ(runningScene()->getName(), "startScreen");
        EXPECT_EQ(levels_.getIntegerForKey("PlayerPointKey", 0), 7);
        EXPECT_EQ(levels_.getIntegerForKey("AIPOINTKEY", 0), 7);
        EXPECT_EQ(levels_.getIntegerForKey("MAINPLAYERKEY", 0), PlayerNameRight);
    }
}

TEST_F(LeaveTest, PictureOfTheQuestion) {
    Random::srand(2);
    layer_ = openSteppedTable();
    ASSERT_TRUE(framesUntil([&] { return layer_->getHandSprites().size() >= 12; }, 20000));
    app_->keyTap(engine::KeyCode::Escape);
    ASSERT_NE(layer_->getLeaveDialog(), nullptr);
    frames(1);
    std::filesystem::create_directories(SHENGJI_ARTIFACT_DIR);
    EXPECT_TRUE(app_->savePng(std::string(SHENGJI_ARTIFACT_DIR) + "/leave-question.png"));
}

}  // namespace
