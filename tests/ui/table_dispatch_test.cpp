// SPDX-License-Identifier: MIT
// The per-frame dispatcher: one message per frame in order, every kind of payload handled,
// the info bar's levels and points, the voices of plays, leaving and the back key.
#include <gtest/gtest.h>

#include <filesystem>

#include "TableFixture.h"
#include "common/MessageKind.h"
#include "ui/dialogs/LeaveDialog.h"
#include "ui/widgets/BaseInfoSprite.h"

namespace {

using tabletest::TableTest;

// Messages are posted straight into the table's queue and the frames are stepped by hand, so a
// test decides which frame handles which message. The outcome is then read from the layer, the
// audio log, the payload pool or the messages the table sent to the game. Since a frame takes one
// message, a post is followed by one frame before the checks. SetUp leaves the queue and the sound
// log empty, so effect counts start at zero, while the handled-message counter already stands at
// 1. VoiceTest reuses the same start with a code and file as its parameter.
class DispatchTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        // Both levels are stored before the table opens, because the info bar is checked right
        // after opening: 5 for side A, and 11, drawn as J, for side B. PlayerNameNone leaves the
        // declarer unknown.
        tabletest::storeLevels(levels_, 5, PlayerNameNone);
        levels_.setIntegerForKey("AIPOINTKEY", 11);
        layer_ = openHeldTable();
        ASSERT_NE(layer_, nullptr);
        ASSERT_EQ(queuedForTable(), 0) << "message 3 is handled in the first frame";
        // Drops whatever was logged while opening, so that exact effect counts in the tests hold.
        app_->getAudio().clearLog();
    }
    GameLayer* layer_ = nullptr;
};

TEST_F(DispatchTest, LevelsOfBothSidesAndNoDeclarerMarkerBeforeOneIsKnown) {
    EXPECT_EQ(layer_->getInfoBar()->getLevelA(), 5);
    EXPECT_EQ(layer_->getInfoBar()->getLevelB(), 11);
    EXPECT_NE(engine::findLabelByText(layer_->getInfoBar(), "J"), nullptr);
    EXPECT_EQ(engine::findNodeByName(layer_, "declarerMarker"), nullptr);
    // The message handled while opening is the 1 that later totals start from.
    EXPECT_EQ(layer_->getHandledMessages(), 1);
}

TEST_F(DispatchTest, AKnownDeclarerIsMarkedOnTopOfItsPortrait) {
    post(CmdMsg(CmdType::GameInfo, GameManagerMsg{7, 9, PlayerNameRight}));
    frames(1);
    engine::Node* marker = engine::findNodeByName(layer_, "declarerMarker");
    ASSERT_NE(marker, nullptr);
    // banker.png is 50 x 34: left edge with the portrait's, on top of it.
    const engine::Vec2 head = layer_->seatHeadPosition(PlayerNameRight);
    EXPECT_FLOAT_EQ(marker->getPositionX(), head.x - 45 + 0.4f * 50);
    EXPECT_FLOAT_EQ(marker->getPositionY(), head.y + 45 + 0.4f * 34);
    EXPECT_FLOAT_EQ(marker->getScale(), 0.8f);
}

TEST_F(DispatchTest, BurstOfDealtCardsIsShownOneCardPerFrameInOrder) {
    const CardList cards =
        parseCards("3D AS 2H BJ KS 9C SJ 10C 4D AS 7H 7H QD JC 5S 6S 8D 9H KH QC 2C 3S 4H 5C AD");
    ASSERT_EQ(cards.size(), 25u);
    // The whole deal is queued before a single frame runs, so the table faces a backlog of 25 and
    // must not work it off in one go.
    for (Card* c : cards) post(CmdMsg::card(CmdType::DealCard, c));
    std::size_t expected = 0;
    for (Card* c : cards) {
        frames(1);
        ++expected;
        ASSERT_EQ(layer_->getHandSprites().size(), expected);
        // The sprite is looked up by card pointer, not by name: AS and 7H each occur twice, and a
        // name could not tell which of the two has arrived.
        const auto& hand = layer_->getHandSprites();
        // The card of this frame's message is the one that has just arrived.
        EXPECT_TRUE(std::any_of(hand.begin(), hand.end(), [c](CardSprite* s) { return s->getCard() == c; }));
    }
    EXPECT_EQ(queuedForTable(), 0);
    EXPECT_EQ(effectCount("sound/sendcard.mp3"), 25);
}

TEST_F(DispatchTest, DealtCardsAreSilentWithEffectsOff) {
    SoundManager::getInstance()->setGameMusicPlay(false);
    dealToHand(parseCards("AS KS QS"));
    EXPECT_EQ(layer_->getHandSprites().size(), 3u);
    EXPECT_TRUE(app_->getAudio().getEffects().empty());
}

// Every message the game sends the table, with a payload of its kind: each is handled in its frame and
// its value goes with it (LeakSanitizer checks that in the sanitizer build).
TEST_F(DispatchTest, EveryPayloadIsDisposedOfAsItsKindAsks) {
    dealToHand(parseCards("AS KS QS JS 10S"));
    const CardList two = parseCards("3H 4H");
    Card* held = layer_->getHandSprites().front()->getCard();
    for (int t = 0; t <= kLastCmdToUI; ++t) {
        const auto type = static_cast<CmdType>(t);
        if (type == CmdType::ExitGame) continue;  // leaves the table; tested on its own
        switch (messageKindOf(type)) {
            case MessageKind::Card:
                post(CmdMsg::card(type, held));
                break;
            case MessageKind::Cards:
                postCards(type, type == CmdType::PlayerPlayCards ? CardList{} : two);
                break;
            case MessageKind::None:
                post(CmdMsg::none(type));
                break;
            case MessageKind::Record:
                switch (type) {
                    case CmdType::CallMainShow:
                        post(CmdMsg(type, GamePlayerCallMainStruct()));
                        break;
                    case CmdType::CallMain:
                    case CmdType::CallMainOver:
                        post(CmdMsg(type, CallMainKind()));
                        break;
                    case CmdType::GameInfo:
                        post(CmdMsg(type, GameManagerMsg()));
                        break;
                    case CmdType::GameOver: {
                        auto over = std::make_unique<GameOverMsg>();
                        over->pressCards = CardIds(two);
                        post(CmdMsg(type, *over));
                        break;
                    }
                    case CmdType::PlayError:
                        post(CmdMsg(type, PlayErrorMsg{1, PlayRejectReason::None}));
                        break;
                    default:
                        post(CmdMsg::number(type, 40));
                        break;
                }
                break;
        }
        frames(1);
        EXPECT_EQ(queuedForTable(), 0) << "type " << t;
    }
    EXPECT_EQ(layer_->getHandledMessages(), 1 + 5 + kLastCmdToUI);
}

TEST_F(DispatchTest, TypesBeyondTheTablesAreDroppedWithoutTouchingThePayload) {
    postCards(CmdType::PlayerPlay, CardList{card("AS")});
    frames(1);
    EXPECT_EQ(queuedForTable(), 0);
    EXPECT_TRUE(layer_->getHandSprites().empty());
}

TEST_F(DispatchTest, PointsPopOnceForEachChange) {
    post(CmdMsg::number(CmdType::Score, 25));
    frames(1);
    EXPECT_EQ(layer_->getInfoBar()->getScore(), 25);
    EXPECT_EQ(effectCount("sound/scoreChange.mp3"), 1);
    EXPECT_GT(layer_->getInfoBar()->getScoreSprite()->getNumberOfRunningActions(), 0u);
    post(CmdMsg::number(CmdType::Score, 25));
    frames(1);
    EXPECT_EQ(effectCount("sound/scoreChange.mp3"), 1);
    // The pop settles back to the number's own scale.
    app_->advance(0.9f);
    EXPECT_NEAR(layer_->getInfoBar()->getScoreSprite()->getScale(), 0.4f, 1e-4);
}

// Every frame of the pop, the number's digits stay inside the bar (it grows about its middle), and it
// settles back where it was.
TEST_F(DispatchTest, ThePoppingPointsStayInsideTheBar) {
    for (int points : {5, 85, 105}) {
        post(CmdMsg::number(CmdType::Score, points));
        frames(1);
        BaseInfoSprite* bar = layer_->getInfoBar();
        engine::Node* score = bar->getScoreSprite();
        // Where the bar puts a new number.
        const engine::Vec2 at(640, bar->getContentSize().height / 2 - 2);
        const engine::Rect inside = bar->getWorldBoundingBox();
        bool saved = false;
        for (int frame = 0; frame < 60; ++frame) {
            for (engine::Node* digit : score->getChildren()) {
                const engine::Rect box = digit->getWorldBoundingBox();
                EXPECT_TRUE(inside.containsPoint(box.origin)) << points << " at frame " << frame;
                EXPECT_TRUE(inside.containsPoint({box.getMaxX(), box.getMaxY()}))
                    << points << " at frame " << frame << ": top " << box.getMaxY() << " of "
                    << inside.getMaxY();
            }
            if (!saved && points == 85 && frame == 22) {
                std::filesystem::create_directories(SHENGJI_ARTIFACT_DIR);
                EXPECT_TRUE(app_->savePng(std::string(SHENGJI_ARTIFACT_DIR) + "/score-pop.png"));
                saved = true;
            }
            app_->step();
        }
        EXPECT_NEAR(score->getPositionX(), at.x, 1e-3);
        EXPECT_NEAR(score->getPositionY(), at.y, 1e-3);
    }
}

// A play code and the sound file expected for it.
struct VoiceCase {
    int code;
    const char* file;
};

class VoiceTest : public DispatchTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(VoiceTest, PlayIsVoicedByItsCode) {
    post(CmdMsg::number(CmdType::PlaySound, GetParam().code));
    frames(1);
    ASSERT_EQ(app_->getAudio().getEffects().size(), 1u);
    EXPECT_EQ(app_->getAudio().getEffects()[0].file, GetParam().file);

    SoundManager::getInstance()->setGameMusicPlay(false);
    post(CmdMsg::number(CmdType::PlaySound, GetParam().code));
    frames(1);
    EXPECT_EQ(app_->getAudio().getEffects().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, VoiceTest,
    ::testing::Values(VoiceCase{33, "sound/music/bi.mp3"}, VoiceCase{35, "sound/music/zhu.mp3"},
                      VoiceCase{42, "sound/music/dianpai.mp3"}, VoiceCase{48, "sound/music/tuolaji.mp3"},
                      VoiceCase{49, "sound/music/shuaipai.mp3"}, VoiceCase{53, "sound/music/heitao.mp3"}));

TEST_F(DispatchTest, NoTrumpSettlingIsAnnouncedAndNobodyCallingToo) {
    for (CardType suit : {CardTypeJoker, CardTypeNone, CardTypeHeart}) {
        app_->getAudio().clearLog();
        auto call = std::make_unique<CallMainKind>();
        call->callSuit = suit;
        post(CmdMsg(CmdType::CallMainOver, *call));
        frames(1);
        EXPECT_EQ(effectCount("sound/music/wuzhu.mp3"), suit == CardTypeHeart ? 0 : 1) << suit;
        EXPECT_EQ(layer_->getSettledCall().callSuit, suit);
    }
}

TEST_F(DispatchTest, InterstitialIsLoadedOnceFifteenSecondsAfterTheTableOpens) {
    // The checks fall at 14.5 and 15.5 seconds, half a second either side of the due time, so a
    // frame more or less does not matter.
    app_->advance(14.5f);
    EXPECT_EQ(host_.count("loadInterAd(1)"), 0);
    app_->advance(1.0f);
    EXPECT_EQ(host_.count("loadInterAd(1)"), 1);
    // This reaches 45.5 seconds; a timer that repeated every fifteen would have asked again at 30
    // and 45.
    app_->advance(30.0f);
    EXPECT_EQ(host_.count("loadInterAd(1)"), 1);
}

// ---- leaving ----

TEST_F(DispatchTest, BackKeyDuringTheDealAsksTheGameToStopAndOtherKeysDoNothing) {
    // Keys without a meaning at the table (the play aids' keys have theirs, tested with the aids).
    for (engine::KeyCode key : {engine::KeyCode::Delete, engine::KeyCode::Tab, engine::KeyCode::Z,
                                engine::KeyCode::Num5, engine::KeyCode::Home}) {
        app_->keyTap(key);
    }
    EXPECT_TRUE(takeSentToGame().empty());
    // The back key first asks; Escape again goes back to the table, Enter gives the deal up.
    for (engine::KeyCode key : {engine::KeyCode::Escape, engine::KeyCode::Backspace}) {
        app_->keyTap(key);
        EXPECT_NE(layer_->getLeaveDialog(), nullptr);
        EXPECT_TRUE(takeSentToGame().empty());
        // Escape closes the question whichever key opened it, so the Backspace round goes back
        // with Escape too.
        app_->keyTap(engine::KeyCode::Escape);
        EXPECT_EQ(layer_->getLeaveDialog(), nullptr);
        EXPECT_TRUE(takeSentToGame().empty());
        app_->keyTap(key);
        app_->keyTap(engine::KeyCode::Return);
        // Taking the messages also empties the queue, which is why the later check for an empty
        // one proves that nothing new was sent.
        std::vector<CmdMsg> sent = takeSentToGame();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, CmdType::ExitRequest);
        // Once asked to stop, the game's answer takes the table away: no second question.
        app_->keyTap(key);
        EXPECT_EQ(layer_->getLeaveDialog(), nullptr);
        EXPECT_TRUE(takeSentToGame().empty());
        // The table just asked to stop takes no further question, so the next key needs a fresh
        // one, and layer_ must point to it.
        layer_ = openHeldTable();
    }
    // The start screen has a name of its own, so an empty name shows that asking the game to stop
    // has not yet changed the scene.
    EXPECT_EQ(runningScene()->getName(), "");
}

TEST_F(DispatchTest, QuitButtonClicksAndThenLeavesAsTheBackKey) {
    engine::Node* quit = engine::findNodeByName(layer_, "quitItem");
    ASSERT_NE(quit, nullptr);
    const engine::Rect box = quit->getWorldBoundingBox();
    // The tap goes through the real touch path, at the middle of the button in world coordinates.
    app_->tap({box.getMidX(), box.getMidY()});
    EXPECT_EQ(effectCount("sound/btn.mp3"), 1);
    // The deal is in progress: the question first, then "确定" gives it up.
    EXPECT_TRUE(takeSentToGame().empty());
    LeaveDialog* dialog = layer_->getLeaveDialog();
    ASSERT_NE(dialog, nullptr);
    const engine::Rect yes = dialog->getGiveUpItem()->getWorldBoundingBox();
    app_->tap({yes.getMidX(), yes.getMidY()});
    // The count runs on from the first click: one for the quit button, one for the dialog's.
    EXPECT_EQ(effectCount("sound/btn.mp3"), 2);
    std::vector<CmdMsg> sent = takeSentToGame();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, CmdType::ExitRequest);
}

TEST_F(DispatchTest, StoppedGameLeavesForTheStartScreenWithTheSoundsStopped) {
    SoundManager::getInstance()->playBgMusic();
    post(CmdMsg::none(CmdType::ExitGame));
    frames(1);
    EXPECT_FALSE(app_->getAudio().isMusicPlaying());
    EXPECT_EQ(app_->getAudio().getStopAllEffectsCount(), 1);
    EXPECT_TRUE(layer_->isGameFinished());
    // Sounds and the finished flag change in the frame that handles the message; the scene change
    // needs time, so the clock is moved on before looking.
    app_->advance(1.2f);
    ASSERT_NE(runningScene(), nullptr);
    EXPECT_EQ(runningScene()->getName(), "startScreen");
}

TEST_F(DispatchTest, BackKeyAfterTheResultLeavesAtOnceWithoutAsking) {
    int factoryCalls = 0;
    // An installed factory replaces the built-in start screen. The counter is captured by
    // reference, so it can be read once the scene has changed.
    setStartScreenFactory([&](int from) {
        ++factoryCalls;
        EXPECT_EQ(from, 1);
        engine::Scene* s = engine::Scene::create();
        s->setName("installedStart");
        return s;
    });
    SoundManager::getInstance()->playBgMusic();
    // With the deal over there is nothing to give up, and the key leaves without a dialog or a
    // message to the game.
    setStatus(GameStatusOver);
    app_->keyTap(engine::KeyCode::Escape);
    // A second press while the table is already leaving must neither stop the sounds again nor
    // build a second start screen; the counts of 1 below check both.
    app_->keyTap(engine::KeyCode::Escape);
    EXPECT_TRUE(takeSentToGame().empty());
    // The sounds stop at once, the music and the effects, and only once.
    EXPECT_FALSE(app_->getAudio().isMusicPlaying());
    EXPECT_EQ(app_->getAudio().getStopAllEffectsCount(), 1);
    app_->advance(1.2f);
    EXPECT_EQ(factoryCalls, 1);
    EXPECT_EQ(runningScene()->getName(), "installedStart");
}

}  // namespace
