// SPDX-License-Identifier: MIT
// The trump-call panel: its place and touch areas, the buttons the game lights, the calls shown at the
// caller's seat with their voices, the countdown after the calling window, trump settling with the
// seat markers, and calls the game still answers once trump has settled.
#include <gtest/gtest.h>

#include <filesystem>

#include "TableFixture.h"
#include "rules/GameManager.h"
#include "rules/Random.h"
#include "ui/call/CallMainSprite.h"
#include "ui/widgets/BaseInfoSprite.h"
#include "ui/widgets/ClockSprite.h"
#include "ui/widgets/HeadSprite.h"

namespace {

using tabletest::ScreenSize;
using tabletest::TableTest;

GamePlayerCallMainStruct lit(std::initializer_list<CallMainType> types) {
    GamePlayerCallMainStruct options;
    for (CallMainType t : types) options[t] = true;
    return options;
}

CallMainKind callOf(CardType suit, CardPoint point, PlayerName caller, int count,
                    CallMainKindE kind = CallMainKindEFirst) {
    CallMainKind call;
    call.callSuit = suit;
    call.callPoint = point;
    call.caller = caller;
    call.count = count;
    call.kindE = kind;
    return call;
}

class CallPanelTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        tabletest::storeLevels(levels_, 7, PlayerNameNone);
        layer_ = openHeldTable();
        ASSERT_NE(layer_, nullptr);
        app_->getAudio().clearLog();
    }
    CallMainSprite* panel() { return layer_->getCallMainPanel(); }
    void showOptions(std::initializer_list<CallMainType> types) {
        post(CmdMsg(CmdType::CallMainShow, GamePlayerCallMainStruct(lit(types))));
        frames(1);
    }
    void showCall(const CallMainKind& call) {
        post(CmdMsg(CmdType::CallMain, CallMainKind(call)));
        frames(1);
    }
    void settle(const CallMainKind& call) {
        post(CmdMsg(CmdType::CallMainOver, CallMainKind(call)));
        frames(1);
    }
    // The suits of the calls the table sent, in order.
    std::vector<int> sentCalls() {
        std::vector<int> suits;
        for (CmdMsg& msg : takeSentToGame()) {
            EXPECT_EQ(msg.type, CmdType::PlayerCallMain);
            if (msg.type == CmdType::PlayerCallMain) suits.push_back(msg.getNumber());
        }
        return suits;
    }
    engine::Vec2 buttonCentre(CallMainType type) {
        const engine::Rect box = panel()->getButtonSprite(type)->getWorldBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    std::vector<CardsSprite*> shownGroups() { return engine::findNodesOfType<CardsSprite>(layer_); }

    GameLayer* layer_ = nullptr;
};

// ---- the panel's place and its touch areas

class CallPanelPlaceTest : public TableTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(CallPanelPlaceTest, EveryButtonIsDrawnInsideItsTouchAreaAtEveryHeight) {
    openApp(GetParam());
    GameLayer* layer = openHeldTable();
    ASSERT_NE(layer, nullptr);
    CallMainSprite* panel = layer->getCallMainPanel();
    ASSERT_NE(panel, nullptr);
    // Placed by its drawn height: 80 high at 1.5, so its lower edge lies on the areas' lower edge and
    // it keeps its distance from the bottom on every screen.
    EXPECT_FLOAT_EQ(panel->getDrawnHeight(), 120);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 640);
    EXPECT_FLOAT_EQ(panel->getPositionY(), 266);
    EXPECT_FLOAT_EQ(panel->getWorldBoundingBox().getMinY(), 206);

    // The five areas run side by side from 396.25 to 883.75, centred on the panel.
    EXPECT_FLOAT_EQ(CallMainSprite::hitRect(CallMainTypeSpade).getMinX(), 396.25f);
    EXPECT_FLOAT_EQ(CallMainSprite::hitRect(CallMainTypeNoMain).getMaxX(), 883.75f);
    EXPECT_FLOAT_EQ((CallMainSprite::hitRect(CallMainTypeSpade).getMinX() +
                     CallMainSprite::hitRect(CallMainTypeNoMain).getMaxX()) /
                        2,
                    panel->getPositionX());
    for (int i = 1; i < kCallMainButtonCount; ++i) {
        EXPECT_FLOAT_EQ(CallMainSprite::hitRect(static_cast<CallMainType>(i)).getMinX(),
                        CallMainSprite::hitRect(static_cast<CallMainType>(i - 1)).getMaxX());
    }

    // Dimmed and lit, every button is drawn inside its own area.
    for (bool enabled : {false, true}) {
        for (int i = 0; i < kCallMainButtonCount; ++i) {
            const auto type = static_cast<CallMainType>(i);
            panel->setCallMainSpriteByCallMainType(type, enabled);
            const engine::Rect box = panel->getButtonSprite(type)->getWorldBoundingBox();
            const engine::Rect area = CallMainSprite::hitRect(type);
            EXPECT_GT(box.size.width, 0) << i;
            EXPECT_GE(box.getMinX(), area.getMinX()) << i << " lit " << enabled;
            EXPECT_LE(box.getMaxX(), area.getMaxX()) << i << " lit " << enabled;
            EXPECT_GE(box.getMinY(), area.getMinY()) << i << " lit " << enabled;
            EXPECT_LE(box.getMaxY(), area.getMaxY()) << i << " lit " << enabled;
            // And its area is the one the panel finds under the button's centre.
            EXPECT_EQ(CallMainSprite::buttonAt({box.getMidX(), box.getMidY()}), type);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CallPanelPlaceTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1280, 800},
                                           ScreenSize{1280, 576}));

TEST(CallPanelAreas, TheLineBetweenTwoButtonsBelongsToOneAndTheEdgesToNone) {
    EXPECT_EQ(CallMainSprite::buttonAt({493.75f, 250}), CallMainTypeHeart);
    EXPECT_EQ(CallMainSprite::buttonAt({493.7f, 250}), CallMainTypeSpade);
    EXPECT_EQ(CallMainSprite::buttonAt({396.25f, 206}), CallMainTypeSpade);
    EXPECT_EQ(CallMainSprite::buttonAt({883.75f, 250}), CallMainTypeNone);
    EXPECT_EQ(CallMainSprite::buttonAt({396.2f, 250}), CallMainTypeNone);
    EXPECT_EQ(CallMainSprite::buttonAt({600, 205.9f}), CallMainTypeNone);
    EXPECT_EQ(CallMainSprite::buttonAt({600, 326.1f}), CallMainTypeNone);
}

// ---- the buttons the game lights

TEST_F(CallPanelTest, ButtonsStartDimmedAndFollowTheGame) {
    for (int i = 0; i < kCallMainButtonCount; ++i) EXPECT_FALSE(panel()->isCallMainEnabled(CallMainType(i)));
    EXPECT_EQ(panel()->getButtonSprite(CallMainTypeClub)->getFile(), "images/c_f.png");

    showOptions({CallMainTypeHeart, CallMainTypeClub});
    const char* const expected[] = {"images/s_f.png", "images/h_a.png", "images/c.png", "images/d_f.png",
                                    "images/nt_f.png"};
    for (int i = 0; i < kCallMainButtonCount; ++i) {
        EXPECT_EQ(panel()->getButtonSprite(CallMainType(i))->getFile(), expected[i]) << i;
        EXPECT_EQ(panel()->isCallMainEnabled(CallMainType(i)), i == 1 || i == 2) << i;
    }
    // The same state again keeps the image; a change replaces it in the same place.
    engine::Sprite* hearts = panel()->getButtonSprite(CallMainTypeHeart);
    const engine::Vec2 at = hearts->getPosition();
    showOptions({CallMainTypeHeart});
    EXPECT_EQ(panel()->getButtonSprite(CallMainTypeHeart), hearts);
    EXPECT_EQ(panel()->getButtonSprite(CallMainTypeClub)->getFile(), "images/c_f.png");
    showOptions({});
    EXPECT_EQ(panel()->getButtonSprite(CallMainTypeHeart)->getFile(), "images/h_f.png");
    EXPECT_EQ(panel()->getButtonSprite(CallMainTypeHeart)->getPosition(), at);
    EXPECT_EQ(panel()->getButtonSprite(CallMainTypeNoMain)->getPosition(), engine::Vec2(310, 45));
}

// ---- touches on the panel

TEST_F(CallPanelTest, ALitButtonSendsItsSuitInEveryCallingStatus) {
    showOptions(
        {CallMainTypeSpade, CallMainTypeHeart, CallMainTypeClub, CallMainTypeDiamond, CallMainTypeNoMain});
    struct Case {
        CallMainType button;
        int suit;
    };
    const Case cases[] = {{CallMainTypeSpade, 3},
                          {CallMainTypeHeart, 2},
                          {CallMainTypeClub, 1},
                          {CallMainTypeDiamond, 0},
                          {CallMainTypeNoMain, 4}};
    for (GameStatus status : {GameStatusDealing, GameStatusCallWindow, GameStatusLastCall}) {
        setStatus(status);
        for (const Case& c : cases) {
            app_->tap(buttonCentre(c.button));
            EXPECT_EQ(sentCalls(), std::vector<int>{c.suit}) << "button " << c.button << " status " << status;
        }
    }
}

TEST_F(CallPanelTest, DimmedButtonsGapsAndOtherStatusesSendNothing) {
    showOptions({CallMainTypeHeart});
    setStatus(GameStatusDealing);
    app_->tap(buttonCentre(CallMainTypeSpade));
    app_->tap({640, 200});   // just below the panel
    app_->tap({390, 266});   // left of the first area
    app_->tap({1000, 266});  // right of the panel
    EXPECT_TRUE(sentCalls().empty());
    // A touch is released where it ends: a drag from a dimmed button onto a lit one calls.
    app_->drag(buttonCentre(CallMainTypeSpade), buttonCentre(CallMainTypeHeart));
    EXPECT_EQ(sentCalls(), std::vector<int>{2});

    for (GameStatus status : {GameStatusPress, GameStatusHumanPlay, GameStatusPlaying, GameStatusOver}) {
        setStatus(status);
        app_->tap(buttonCentre(CallMainTypeHeart));
        EXPECT_TRUE(sentCalls().empty()) << status;
    }
}

// ---- calls shown at the caller's seat

TEST_F(CallPanelTest, ACallIsShownAtItsSeatWithItsCardsAndVoice) {
    struct Case {
        CallMainKind call;
        const char* voice;
        const char* cards;
    };
    const Case cases[] = {
        {callOf(CardTypeHeart, CardPoint7, PlayerNameHuman, 1, CallMainKindEFirst),
         "sound/music/liangzhu.mp3", "7H"},
        {callOf(CardTypeHeart, CardPoint7, PlayerNameHuman, 2, CallMainKindEDouble), "sound/music/zhibao.mp3",
         "7H 7H"},
        {callOf(CardTypeSpade, CardPoint7, PlayerNameRight, 2, CallMainKindEOver), "sound/music/fanzhu.mp3",
         "7S 7S"},
        {callOf(CardTypeJoker, CardPointSmallJoker, PlayerNameOpposite, 2, CallMainKindEOver),
         "sound/music/fanzhu.mp3", "SJ SJ"},
        {callOf(CardTypeJoker, CardPointBigJoker, PlayerNameLeft, 2, CallMainKindENoMain),
         "sound/music/wuzhu.mp3", "BJ BJ"},
    };
    for (const Case& c : cases) {
        app_->getAudio().clearLog();
        showCall(c.call);
        CardsSprite* group = layer_->getCallCardsGroup();
        ASSERT_NE(group, nullptr);
        CardList shown;
        for (CardSprite* s : group->getCardSprites()) shown.push_back(s->getCard());
        EXPECT_EQ(toString(shown), c.cards);
        EXPECT_FLOAT_EQ(group->getScale(), 0.6f);
        EXPECT_EQ(group->getPosition(),
                  layer_->calledCardsPosition(c.call.caller, group->getContentSize().width));
        EXPECT_EQ(effectCount(c.voice), 1) << c.voice;
        EXPECT_EQ(app_->getAudio().getEffects().size(), 1u);
        // Only the latest call is on the table.
        EXPECT_EQ(shownGroups().size(), 1u);
    }
    // The human's called cards sit right of the human's portrait, clear of it and of the panel.
    showCall(callOf(CardTypeHeart, CardPoint7, PlayerNameHuman, 2));
    const engine::Rect called = layer_->getCallCardsGroup()->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(layer_->getCallCardsGroup()->getPositionY(), 251);
    EXPECT_GT(called.getMinX(), layer_->getSeatHead(PlayerNameHuman)->getWorldBoundingBox().getMaxX());
    EXPECT_LT(called.getMaxX(), panel()->getWorldBoundingBox().getMinX());
}

TEST_F(CallPanelTest, CallsAreSilentWithEffectsOff) {
    SoundManager::getInstance()->setGameMusicPlay(false);
    showCall(callOf(CardTypeClub, CardPoint7, PlayerNameLeft, 1));
    settle(callOf(CardTypeNone, CardPoint7, PlayerNameNone, 0));
    EXPECT_NE(layer_->getInfoBar(), nullptr);
    EXPECT_TRUE(app_->getAudio().getEffects().empty());
}

// ---- trump settles

TEST_F(CallPanelTest, SettlingRemovesThePanelAndTheCallAndMarksTheCaller) {
    dealToHand(parseCards("7H 7H AS 3D"));
    showCall(callOf(CardTypeHeart, CardPoint7, PlayerNameHuman, 2, CallMainKindEDouble));
    app_->getAudio().clearLog();
    CallMainKind settled = callOf(CardTypeHeart, CardPoint7, PlayerNameHuman, 2);
    settle(settled);

    EXPECT_EQ(layer_->getCallMainPanel(), nullptr);
    EXPECT_EQ(engine::findNodeByName(layer_, "callMainPanel"), nullptr);
    EXPECT_EQ(layer_->getCallCardsGroup(), nullptr);
    EXPECT_TRUE(shownGroups().empty());
    EXPECT_EQ(layer_->getSettledCall().callSuit, CardTypeHeart);
    // A pair called: two hearts icons in the info bar.
    const auto icons = engine::findNodes(layer_->getInfoBar(), [](engine::Node* n) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        return s != nullptr && s->getFile() == "images/h.png";
    });
    EXPECT_EQ(icons.size(), 2u);
    // The caller's marker on top of the human's portrait, right-aligned; no declarer decided here.
    engine::Node* marker = engine::findNodeByName(layer_, "callerMarker");
    ASSERT_NE(marker, nullptr);
    const engine::Vec2 head = layer_->seatHeadPosition(PlayerNameHuman);
    EXPECT_FLOAT_EQ(marker->getPositionX(), head.x + 45 - 0.4f * 50 + 3);
    EXPECT_FLOAT_EQ(marker->getPositionY(), head.y + 45 + 0.4f * 34);
    EXPECT_EQ(engine::findNodeByName(layer_, "declarerMarker"), nullptr);
    // A suit call says nothing more when it settles.
    EXPECT_TRUE(app_->getAudio().getEffects().empty());
}

TEST_F(CallPanelTest, NobodyCallingShowsNoTrumpAndNoCallerButSaysNoTrump) {
    dealToHand(parseCards("AS 3D 7H"));
    const std::string dealt = handText();
    CallMainKind none;  // suit 6, caller 4
    none.mainDecided = true;
    layer_->getCardPlay().getGameManager().setMainName(PlayerNameRight);
    settle(none);
    EXPECT_EQ(layer_->getCallMainPanel(), nullptr);
    EXPECT_TRUE(engine::findNodes(layer_->getInfoBar(), [](engine::Node* n) {
                    auto* s = dynamic_cast<engine::Sprite*>(n);
                    return s != nullptr &&
                           (s->getFile() == "images/nt.png" || s->getFile() == "images/s.png");
                }).empty());
    EXPECT_EQ(engine::findNodeByName(layer_, "callerMarker"), nullptr);
    // The bar says in a word that there is no trump suit.
    ASSERT_NE(layer_->getInfoBar()->getTrumpWord(), nullptr);
    EXPECT_EQ(layer_->getInfoBar()->getTrumpWord()->getString(), "无主");
    EXPECT_EQ(layer_->getInfoBar()->getTrumpWord()->getString(), tabletest::word("440"));
    EXPECT_EQ(effectCount("sound/music/wuzhu.mp3"), 1);
    EXPECT_EQ(handText(), dealt);
    // The declarer decided at the end of calling is marked.
    engine::Node* declarer = engine::findNodeByName(layer_, "declarerMarker");
    ASSERT_NE(declarer, nullptr);
    EXPECT_FLOAT_EQ(declarer->getPositionX(), layer_->seatHeadPosition(PlayerNameRight).x - 45 + 0.4f * 50);
}

// The trump slot of the bar: empty before any call, the call in force faded while calls are open, then
// the settled call solid, or 无主 when nobody called.
TEST_F(CallPanelTest, TheTrumpSlotPreviewsTheCallInForceAndAlwaysSaysTheTrump) {
    BaseInfoSprite* bar = layer_->getInfoBar();
    ASSERT_NE(bar, nullptr);
    auto icons = [bar](const char* file) {
        std::vector<int> opacities;
        for (engine::Node* n : engine::findNodes(bar, [file](engine::Node* n) {
                 auto* s = dynamic_cast<engine::Sprite*>(n);
                 return s != nullptr && s->getFile() == file;
             }))
            opacities.push_back(n->getOpacity());
        return opacities;
    };
    EXPECT_EQ(bar->getTrumpIconCount(), 0);
    EXPECT_EQ(bar->getTrumpWord(), nullptr);

    showCall(callOf(CardTypeHeart, CardPoint7, PlayerNameRight, 1));
    const std::vector<int> fadedHeart = icons("images/h.png");
    ASSERT_EQ(fadedHeart.size(), 1u);
    EXPECT_LT(fadedHeart[0], 255) << "a call that may still be outranked is shown faded";
    // An overcall replaces it.
    showCall(callOf(CardTypeClub, CardPoint7, PlayerNameHuman, 2, CallMainKindEOver));
    EXPECT_TRUE(icons("images/h.png").empty());
    ASSERT_EQ(icons("images/c.png").size(), 2u);
    EXPECT_LT(icons("images/c.png")[0], 255);
    // Settled: the same call, solid.
    settle(callOf(CardTypeClub, CardPoint7, PlayerNameHuman, 2));
    EXPECT_EQ(icons("images/c.png"), (std::vector<int>{255, 255}));
    EXPECT_EQ(bar->getTrumpIconCount(), 2);
    EXPECT_EQ(bar->getTrumpWord(), nullptr);
    // A call the game answers after trump settled changes nothing in the slot.
    showCall(callOf(CardTypeJoker, CardPointBigJoker, PlayerNameHuman, 2, CallMainKindEOver));
    EXPECT_TRUE(icons("images/nt.png").empty());
    EXPECT_EQ(icons("images/c.png"), (std::vector<int>{255, 255}));
}

TEST_F(CallPanelTest, PictureOfNoTrumpInTheBar) {
    post(CmdMsg(CmdType::GameInfo, GameManagerMsg{7, 7, PlayerNameRight}));
    frames(1);
    dealToHand(parseCards("BJ 8H AS KS QS 10H 9H 5C 4C 3D 2D"));
    CallMainKind none;
    settle(none);
    ASSERT_NE(layer_->getInfoBar()->getTrumpWord(), nullptr);
    const std::filesystem::path dir = SHENGJI_ARTIFACT_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(app_->savePng((dir / "info-bar-no-trump.png").string()));
}

TEST_F(CallPanelTest, CallsAnsweredAfterTrumpSettledChangeNothing) {
    showOptions({CallMainTypeHeart});
    settle(callOf(CardTypeHeart, CardPoint7, PlayerNameLeft, 1));
    const std::string before = engine::describeTree(layer_);
    app_->getAudio().clearLog();
    setStatus(GameStatusPlaying);

    // The game still answers a call made as the countdown ran out.
    showCall(callOf(CardTypeHeart, CardPoint7, PlayerNameHuman, 2, CallMainKindEOver));
    showOptions({CallMainTypeHeart, CallMainTypeNoMain});
    EXPECT_EQ(layer_->getCallCardsGroup(), nullptr);
    EXPECT_EQ(engine::describeTree(layer_), before);
    EXPECT_TRUE(app_->getAudio().getEffects().empty());
    EXPECT_EQ(queuedForTable(), 0);
    // A touch where the panel was is no call.
    setStatus(GameStatusLastCall);
    app_->tap({542.5f, 266});
    EXPECT_TRUE(sentCalls().empty());
}

// ---- the countdown

TEST_F(CallPanelTest, CountdownReadsThreeTwoOneZeroThenEndsTheCallingOnce) {
    setStatus(GameStatusLastCall);
    post(CmdMsg::none(CmdType::CallMainCountdown));
    frames(1);
    auto* clock = dynamic_cast<ClockSprite*>(engine::findNodeByName(layer_, "clockSprite"));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->getNumLabel()->getString(), "3");
    EXPECT_EQ(effectCount("sound/tick.mp3"), 1);
    // Just above the panel as drawn.
    EXPECT_FLOAT_EQ(clock->getPositionX(), 640);
    EXPECT_GE(clock->getWorldBoundingBox().getMinY(), panel()->getWorldBoundingBox().getMaxY());

    // The human may still call while it runs.
    showOptions({CallMainTypeNoMain});
    app_->tap(buttonCentre(CallMainTypeNoMain));
    EXPECT_EQ(sentCalls(), std::vector<int>{4});

    for (const char* shown : {"2", "1", "0"}) {
        app_->advance(1.0f);
        ASSERT_EQ(engine::findNodeByName(layer_, "clockSprite"), clock);
        EXPECT_EQ(clock->getNumLabel()->getString(), shown);
        EXPECT_TRUE(takeSentToGame().empty()) << shown;
    }
    EXPECT_EQ(effectCount("sound/tick.mp3"), 4);
    app_->advance(1.0f);
    EXPECT_EQ(engine::findNodeByName(layer_, "clockSprite"), nullptr);
    std::vector<CmdMsg> sent = takeSentToGame();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, CmdType::CallMainTimeOver);
    // Nothing more once it has ended.
    app_->advance(3.0f);
    EXPECT_TRUE(takeSentToGame().empty());
    EXPECT_EQ(effectCount("sound/tick.mp3"), 4);
}

TEST_F(CallPanelTest, CountdownIsSilentWithEffectsOff) {
    SoundManager::getInstance()->setGameMusicPlay(false);
    post(CmdMsg::none(CmdType::CallMainCountdown));
    frames(1);
    app_->advance(4.5f);
    EXPECT_EQ(effectCount("sound/tick.mp3"), 0);
    EXPECT_EQ(takeSentToGame().size(), 1u);
}

// ---- real deals, stepped: the game lights the buttons, the human calls by touch, the countdown ends
// the calling and trump settles on the screen as the game settled it

class CallDealTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        Random::setFixedClock(1700000000);
    }
};

TEST_F(CallDealTest, TheHumanCallsByTouchAndTheCountdownEndsTheCalling) {
    int humanCalls = 0;
    int humanSettles = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        openApp({});
        Random::srand(seed);
        GameLayer* layer = openSteppedTable();
        ASSERT_NE(layer, nullptr);
        GameManager& game = layer->getCardPlay().getGameManager();
        bool called = false;
        bool clockSeen = false;
        ASSERT_TRUE(framesUntil(
            [&] {
                CallMainSprite* panel = layer->getCallMainPanel();
                if (engine::findNodeByName(layer, "clockSprite") != nullptr) clockSeen = true;
                if (panel == nullptr || called) return layer->isTrumpSettled();
                // The first button the game lights is pressed, as a person would.
                for (int i = 0; i < kCallMainButtonCount; ++i) {
                    const auto type = static_cast<CallMainType>(i);
                    if (!panel->isCallMainEnabled(type)) continue;
                    const engine::Rect box = panel->getButtonSprite(type)->getWorldBoundingBox();
                    app_->tap({box.getMidX(), box.getMidY()});
                    called = true;
                    break;
                }
                return false;
            },
            4000));
        EXPECT_TRUE(clockSeen) << "the countdown is shown before trump settles";
        EXPECT_EQ(engine::findNodeByName(layer, "clockSprite"), nullptr);
        EXPECT_EQ(layer->getCallMainPanel(), nullptr);
        EXPECT_EQ(layer->getCallCardsGroup(), nullptr);
        EXPECT_EQ(effectCount("sound/tick.mp3"), 4);

        // The table shows the call the game settled on.
        CallMainKind inForce;
        const bool anyCall = game.getCallMainKind(&inForce);
        const CallMainKind& settled = layer->getSettledCall();
        EXPECT_EQ(settled.callSuit, anyCall ? inForce.callSuit : CardTypeNone);
        engine::Node* callerMarker = engine::findNodeByName(layer, "callerMarker");
        if (settled.callSuit == CardTypeNone) {
            EXPECT_EQ(callerMarker, nullptr);
        } else {
            ASSERT_NE(callerMarker, nullptr);
            EXPECT_FLOAT_EQ(callerMarker->getPositionX(),
                            layer->seatHeadPosition(settled.caller).x + 45 - 0.4f * 50 + 3);
        }
        if (called) ++humanCalls;
        if (called && settled.caller == PlayerNameHuman) {
            ++humanSettles;
            EXPECT_GE(effectCount("sound/music/liangzhu.mp3") + effectCount("sound/music/fanzhu.mp3") +
                          effectCount("sound/music/zhibao.mp3") + effectCount("sound/music/wuzhu.mp3"),
                      1);
        }
    }
    EXPECT_GT(humanCalls, 0) << "no seed let the human call";
    EXPECT_GT(humanSettles, 0) << "no seed kept the human's call";
}

// ---- a picture of the panel during the deal

TEST_F(CallPanelTest, PictureOfThePanelDuringTheDeal) {
    // Enough to show: a dealt hand, two lit buttons, a call at the right-hand seat and the clock.
    dealToHand(parseCards("BJ 7H 7S AS KS QS 10H 9H 5C 4C 3D 2D"));
    showOptions({CallMainTypeHeart, CallMainTypeSpade});
    showCall(callOf(CardTypeClub, CardPoint7, PlayerNameRight, 1));
    post(CmdMsg::none(CmdType::CallMainCountdown));
    frames(1);
    const std::filesystem::path dir = SHENGJI_ARTIFACT_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(app_->savePng((dir / "call_panel.png").string()));
}

}  // namespace
