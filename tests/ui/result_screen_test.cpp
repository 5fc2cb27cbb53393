// SPDX-License-Identifier: MIT
// The deal's result over the table: the cleared table, the result panel and its three lines as the word
// keys and the record's numbers make them, the match's last word, the sounds, the interstitial, and the
// next-deal button that builds a fresh table once the finished one's game has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "TableFixture.h"
#include "engine/Label.h"
#include "ui/widgets/BaseInfoSprite.h"

namespace {

using tabletest::TableTest;

using tabletest::word;

GameOverMsg resultOf(bool taken, PlayerName declarer, PlayerName next, int nextLevel, int upLevel = 1,
                     int times = 2, int bottomScore = 20) {
    GameOverMsg result;
    GameOverMsg* over = &result;
    over->bottomTaken = taken;
    over->mainName = declarer;
    over->nextMainName = next;
    over->nextMainPoint = nextLevel;
    over->upLevel = upLevel;
    over->bottomTimes = taken ? times : 0;
    over->bottomScore = taken ? bottomScore : 0;
    over->score = 100;
    over->pressCards = CardIds(parseCards("5H 10H KS 3D 4D 6C 7C SJ"));
    return result;
}

class ResultTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        tabletest::storeLevels(levels_, 4, PlayerNameHuman);
        openSettledTable();
    }
    void openSettledTable() {
        layer_ = openHeldTable();
        ASSERT_NE(layer_, nullptr);
        // As in a deal: trump has settled long before the result (nobody called here).
        post(CmdMsg(CmdType::CallMainOver, CallMainKind()));
        frames(1);
        app_->getAudio().clearLog();
    }
    void reopenOn(tabletest::ScreenSize size) {
        openApp(size);
        openSettledTable();
    }
    void showResult(GameOverMsg over) {
        setStatus(GameStatusOver);
        post(CmdMsg(CmdType::GameOver, std::move(over)));
        frames(1);
    }
    std::string text(const std::string& name) {
        auto* label = dynamic_cast<engine::Label*>(engine::findNodeByName(layer_, name));
        return label != nullptr ? label->getString() : "<none>";
    }
    engine::Node* named(const std::string& name) { return engine::findNodeByName(layer_, name); }
    void savePicture(const std::string& file) {
        const std::filesystem::path dir = SHENGJI_ARTIFACT_DIR;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(app_->savePng((dir / file).string()));
    }

    GameLayer* layer_ = nullptr;
};

// ---- the three lines, by the declarer's side, the bottom and the next declarer

struct LinesCase {
    const char* name;
    bool taken;
    PlayerName declarer;
    PlayerName next;
    int nextLevel;
    const char* keptKey;
    const char* sideKey;
    const char* nameKey;
    const char* levelText;
};

class ResultLinesTest : public ResultTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(ResultLinesTest, LinesReadAsTheKeysAndNumbersSay) {
    const LinesCase& c = GetParam();
    showResult(resultOf(c.taken, c.declarer, c.next, c.nextLevel, 2, 4, 60));
    ASSERT_NE(named("resultPanel"), nullptr);
    EXPECT_EQ(text("resultTitle"), word("3"));
    EXPECT_EQ(text("resultBottomLabel"), word("70"));
    const std::string lineA =
        c.taken ? word(c.keptKey) + "  " + word("82") + " 4  " + word("83") + " 60" : word(c.keptKey);
    EXPECT_EQ(text("resultLineA"), lineA);
    EXPECT_EQ(text("resultLineB"), word("86") + " " + word(c.sideKey) + "  " + word("87") + " 2");
    EXPECT_EQ(text("resultLineC"),
              word("10") + " " + word(c.nameKey) + "  " + word("11") + " " + c.levelText);
    // A single word sits further left than the whole line.
    EXPECT_EQ(named("resultLineA")->getPosition(), c.taken ? engine::Vec2(201, 165) : engine::Vec2(93, 165));
    for (const char* key : {c.keptKey, c.sideKey, c.nameKey, "3", "10", "11", "70", "86", "87"}) {
        EXPECT_FALSE(word(key).empty()) << "the word table lacks " << key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, ResultLinesTest,
    ::testing::Values(
        LinesCase{"OursKept", false, PlayerNameHuman, PlayerNameOpposite, 7, "80", "2", "7", "7"},
        LinesCase{"TheirsKept", false, PlayerNameLeft, PlayerNameRight, 11, "81", "1", "6", "J"},
        LinesCase{"TheyTookOurs", true, PlayerNameOpposite, PlayerNameLeft, 12, "84", "1", "8", "Q"},
        LinesCase{"WeTookTheirs", true, PlayerNameRight, PlayerNameHuman, 14, "85", "2", "5", "A"},
        LinesCase{"Ten", false, PlayerNameHuman, PlayerNameHuman, 10, "80", "2", "5", "10"},
        LinesCase{"King", true, PlayerNameHuman, PlayerNameRight, 13, "84", "1", "6", "K"}),
    [](const ::testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

// ---- the panel's look and what goes with it

TEST_F(ResultTest, PanelShowsTheBottomAndAsksForTheInterstitialOnce) {
    showResult(resultOf(true, PlayerNameLeft, PlayerNameHuman, 6));
    engine::Node* panel = named("resultPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(640, 360));
    EXPECT_FLOAT_EQ(named("resultTitle")->getPositionX(), panel->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(named("resultTitle")->getPositionY(), 320);
    auto* bottom = dynamic_cast<CardsSprite*>(named("resultBottomCards"));
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->getParent(), panel);
    EXPECT_EQ(bottom->getCardSprites().size(), 8u);
    EXPECT_FLOAT_EQ(bottom->getScale(), 0.5f);
    EXPECT_EQ(bottom->getPosition(), engine::Vec2(220, 240));
    // The bottom's label and cards stand apart, and both inside the panel.
    const engine::Rect cards = bottom->getWorldBoundingBox();
    EXPECT_LT(named("resultBottomLabel")->getWorldBoundingBox().getMaxX(), cards.getMinX());
    for (const char* line :
         {"resultTitle", "resultBottomLabel", "resultLineA", "resultLineB", "resultLineC"}) {
        const engine::Rect box = named(line)->getWorldBoundingBox();
        EXPECT_TRUE(panel->getWorldBoundingBox().containsPoint(box.origin)) << line;
        EXPECT_TRUE(panel->getWorldBoundingBox().containsPoint({box.getMaxX(), box.getMaxY()})) << line;
        EXPECT_FALSE(box.intersectsRect(cards)) << line;
    }
    // The next-deal button below the panel, clear of it.
    engine::Node* next = named("nextDealMenu");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getPosition(), engine::Vec2(640, 130));
    EXPECT_LT(named("nextDealItem")->getWorldBoundingBox().getMaxY(), panel->getWorldBoundingBox().getMinY());

    EXPECT_EQ(effectCount("sound/shengji.mp3"), 1);
    EXPECT_EQ(app_->getAudio().getEffects().size(), 1u);
    EXPECT_EQ(host_.count("showInterAd()"), 1);
    frames(10);
    EXPECT_EQ(host_.count("showInterAd()"), 1);
    savePicture("result_panel.png");
}

TEST_F(ResultTest, TheTableIsClearedOfTricksAndThePreviousTrickButton) {
    auto* pre = engine::Menu::create();
    pre->setName("previousTrickMenu");
    layer_->addChild(pre, 0, GameLayer::kPreviousTrickMenuTag);
    // A complete trick on the table and one played card of the next, the flag on a group.
    setStatus(GameStatusPlaying);
    postCards(CmdType::Seat1PlayCards, parseCards("AS"));
    postCards(CmdType::Seat2PlayCards, parseCards("KS"));
    postCards(CmdType::Seat3PlayCards, parseCards("QS"));
    post(CmdMsg::number(CmdType::TrickWinner, PlayerNameRight));
    frames(4);
    // A human declarer looking at the bottom, and a refusal's notice, as the last trick ends.
    layer_->getCardPlay().getGameManager().setMainName(PlayerNameHuman);
    layer_->touchPressCardShowBtn(nullptr);
    layer_->showErrorMsg(1);
    ASSERT_NE(named("bottomView"), nullptr);
    ASSERT_NE(named("errorImage"), nullptr);
    showResult(resultOf(false, PlayerNameHuman, PlayerNameOpposite, 5));
    for (int row = 0; row < 2; ++row) {
        for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(layer_->getTrickGroup(row, seat), nullptr);
    }
    EXPECT_EQ(layer_->getTrickWinnerSeat(), GameLayer::kNoSeat);
    EXPECT_EQ(layer_->getTrickWinnerFlag()->getParent(), nullptr);
    EXPECT_EQ(named("previousTrickMenu"), nullptr);
    EXPECT_EQ(named("bottomView"), nullptr);
    EXPECT_EQ(named("errorImage"), nullptr);
    // The only cards left are the bottom on the panel.
    const auto groups = engine::findNodesOfType<CardsSprite>(layer_);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->getName(), "resultBottomCards");
    // Their timers were stopped with them.
    app_->advance(3.0f);
    EXPECT_NE(named("resultPanel"), nullptr);
}

struct MatchOverCase {
    const char* name;
    PlayerName next;
    const char* wordKey;
    const char* sound;
};

class MatchOverTest : public ResultTest, public ::testing::WithParamInterface<MatchOverCase> {};

TEST_P(MatchOverTest, PassingTheAceShowsOnlyTheBottomAndTheLastWord) {
    const MatchOverCase& c = GetParam();
    showResult(resultOf(false, PlayerNameHuman, c.next, 15));
    EXPECT_EQ(named("resultPanel"), nullptr);
    auto* last = dynamic_cast<engine::Label*>(named("matchOverWord"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getString(), word(c.wordKey));
    EXPECT_FALSE(last->getString().empty());
    EXPECT_EQ(last->getPosition(), engine::Vec2(640, 360));
    EXPECT_FLOAT_EQ(last->getFontSize(), 65);
    EXPECT_EQ(last->getColor(), engine::Color3B(255, 255, 0));
    auto* bottom = dynamic_cast<CardsSprite*>(named("resultBottomCards"));
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->getParent(), layer_);
    EXPECT_FLOAT_EQ(bottom->getScale(), 0.8f);
    EXPECT_EQ(bottom->getPosition(), engine::Vec2(640, 510));
    // The word, the bottom and the button stand apart.
    EXPECT_FALSE(last->getWorldBoundingBox().intersectsRect(bottom->getWorldBoundingBox()));
    EXPECT_FALSE(last->getWorldBoundingBox().intersectsRect(named("nextDealItem")->getWorldBoundingBox()));
    EXPECT_EQ(effectCount(c.sound), 1);
    EXPECT_EQ(effectCount("sound/shengji.mp3"), 0);
    EXPECT_EQ(host_.count("showInterAd()"), 1);
    savePicture(std::string("result_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Ends, MatchOverTest,
                         ::testing::Values(MatchOverCase{"won", PlayerNameOpposite, "40", "sound/win.mp3"},
                                           MatchOverCase{"lost", PlayerNameRight, "41", "sound/lose.mp3"}),
                         [](const ::testing::TestParamInfo<MatchOverCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ResultTest, ResultIsSilentWithEffectsOff) {
    SoundManager::getInstance()->setGameMusicPlay(false);
    showResult(resultOf(false, PlayerNameHuman, PlayerNameOpposite, 16));
    app_->tap(named("nextDealItem")->getWorldBoundingBox().origin + engine::Vec2(5, 5));
    EXPECT_TRUE(app_->getAudio().getEffects().empty());
}

// ---- a wide screen (20:9, 576 high): what the result puts on the table stays apart and on screen

TEST_F(ResultTest, OnAWideScreenTheResultStaysApartFromTheBarAndOnScreen) {
    reopenOn({1280, 576});
    const engine::Rect bar = layer_->getInfoBar()->getWorldBoundingBox();
    const engine::Rect screen(0, 0, 1280, 576);
    auto inside = [&](const engine::Rect& r) {
        return r.getMinX() >= screen.getMinX() && r.getMaxX() <= screen.getMaxX() && r.getMinY() >= 0 &&
               r.getMaxY() <= screen.getMaxY();
    };

    showResult(resultOf(false, PlayerNameHuman, PlayerNameOpposite, 5));
    const engine::Rect panel = named("resultPanel")->getWorldBoundingBox();
    const engine::Rect next = named("nextDealItem")->getWorldBoundingBox();
    EXPECT_TRUE(inside(panel));
    EXPECT_TRUE(inside(next));
    EXPECT_FALSE(panel.intersectsRect(bar));
    EXPECT_LE(next.getMaxY(), panel.getMinY());
    savePicture("result_panel_576.png");

    reopenOn({1280, 576});
    showResult(resultOf(false, PlayerNameHuman, PlayerNameOpposite, 15));
    const engine::Rect bottom = named("resultBottomCards")->getWorldBoundingBox();
    EXPECT_TRUE(inside(bottom));
    EXPECT_LE(bottom.getMaxY(), bar.getMinY()) << "the bottom runs into the info bar";
    EXPECT_FALSE(bottom.intersectsRect(named("matchOverWord")->getWorldBoundingBox()));
    savePicture("result_won_576.png");
}

// ---- the next deal

TEST_F(ResultTest, NextDealBuildsAFreshTableThatReadsTheStoredLevels) {
    engine::RefPtr<GameLayer> old(layer_);
    // The deal's result has stored the next deal's levels and declarer.
    tabletest::storeLevels(levels_, 9, PlayerNameRight);
    levels_.setIntegerForKey("AIPOINTKEY", 12);
    showResult(resultOf(true, PlayerNameHuman, PlayerNameRight, 12));
    EXPECT_TRUE(old->isGameFinished());
    app_->getAudio().clearLog();

    const engine::Rect button = named("nextDealItem")->getWorldBoundingBox();
    const engine::Vec2 centre{button.getMidX(), button.getMidY()};
    app_->tap(centre);
    app_->tap(centre);  // a second press during the fade builds nothing more
    EXPECT_EQ(effectCount("sound/btn.mp3"), 1);
    app_->advance(1.5f);

    auto* scene = dynamic_cast<GameScene*>(runningScene());
    ASSERT_NE(scene, nullptr);
    GameLayer* fresh = scene->getGameLayer();
    ASSERT_NE(fresh, old.get());
    EXPECT_FALSE(fresh->isGameFinished());
    // Nothing of the old table: no result, no markers but the new declarer's, a full panel.
    EXPECT_EQ(engine::findNodeByName(fresh, "resultPanel"), nullptr);
    EXPECT_EQ(engine::findNodeByName(fresh, "nextDealMenu"), nullptr);
    EXPECT_NE(fresh->getCallMainPanel(), nullptr);
    EXPECT_TRUE(fresh->getHandSprites().empty());
    EXPECT_EQ(fresh->getInfoBar()->getLevelA(), 9);
    EXPECT_EQ(fresh->getInfoBar()->getLevelB(), 12);
    engine::Node* declarer = engine::findNodeByName(fresh, "declarerMarker");
    ASSERT_NE(declarer, nullptr);
    EXPECT_FLOAT_EQ(declarer->getPositionX(), fresh->seatHeadPosition(PlayerNameRight).x - 45 + 0.4f * 50);
    EXPECT_EQ(engine::findNodeByName(fresh, "callerMarker"), nullptr);
    // The old table has left the scene; its game ended before the new one began.
    EXPECT_EQ(old->getParent(), nullptr);
}

// On its own thread the game of the finished table is joined before the new table starts its own; a
// press that finds the game still running (it cannot, after a result) stops it first.
class NextDealThreadTest : public TableTest {};

TEST_F(NextDealThreadTest, TheOldGameEndsBeforeTheNewOneStarts) {
    Random::setFixedClock(1700000000);
    Random::srand(4);
    engine::RefPtr<GameLayer> old(openThreadedTable());
    ASSERT_NE(old.get(), nullptr);
    auto threadedFramesUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            app_->step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    };
    ASSERT_TRUE(threadedFramesUntil([&] { return old->getHandSprites().size() >= 3; }));
    old->touchNexGameBtn(nullptr);
    EXPECT_TRUE(old->isGameFinished());
    EXPECT_FALSE(old->getCardPlay().isRunning());

    ASSERT_TRUE(threadedFramesUntil([&] {
        auto* scene = dynamic_cast<GameScene*>(runningScene());
        return scene != nullptr && scene->getGameLayer() != old.get() && old->getParent() == nullptr;
    }));
    GameLayer* fresh = dynamic_cast<GameScene*>(runningScene())->getGameLayer();
    EXPECT_FALSE(fresh->isGameFinished());
    ASSERT_TRUE(threadedFramesUntil([&] { return fresh->getHandSprites().size() >= 3; }));
    // The fixture's teardown closes the window, which stops and joins the new table's game.
}

}  // namespace
