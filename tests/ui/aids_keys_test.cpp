// SPDX-License-Identifier: MIT
// The keyboard at the table: a whole deal played with keys alone, keys that act only where their
// button would, the hint's pulse during calling, and auto-play's toggle, badge and stop at a touch.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "AidsFixture.h"
#include "engine/Label.h"
#include "ui/call/CallMainSprite.h"

namespace {

using aidstest::AidsTest;

class AidsKeysTest : public AidsTest {
  protected:
    void key(engine::KeyCode code) { app_->keyTap(code); }

    // Moves the focus to card `index` with Left and Right alone.
    void focusOn(int index) {
        TableAids& a = aids();
        if (a.getFocus() < 0) key(engine::KeyCode::Right);
        while (a.getFocus() < index) key(engine::KeyCode::Right);
        while (a.getFocus() > index) key(engine::KeyCode::Left);
        ASSERT_EQ(a.getFocus(), index);
    }

    // Raises exactly `cards` with the focus and Space.
    void selectByKeys(const CardVec& cards) {
        const std::set<const Card*> wanted(cards.begin(), cards.end());
        int i = 0;
        std::vector<int> flips;
        for (const CardSprite* s : table().getHandSprites()) {
            if (s->getBringOut() != (wanted.count(s->getCard()) > 0)) flips.push_back(i);
            ++i;
        }
        for (int index : flips) {
            focusOn(index);
            if (HasFatalFailure()) return;
            key(engine::KeyCode::Space);
        }
        ASSERT_EQ(table().countRaisedCards(), static_cast<int>(cards.size()));
    }

    void savePicture(const std::string& name) {
        std::filesystem::create_directories(SHENGJI_ARTIFACT_DIR);
        EXPECT_TRUE(app_->savePng(std::string(SHENGJI_ARTIFACT_DIR) + "/" + name));
    }
};

TEST_F(AidsKeysTest, AWholeDealPlayedWithKeysAlone) {
    installSimRandom();
    // The person declares from the start, so the deal has a bury and a bottom to look at.
    tabletest::storeLevels(levels_, CardPoint2, PlayerNameHuman);
    ASSERT_NE(replaceTable(3), nullptr);
    int turns = 0;
    int refusals = 0;
    bool buried = false;
    bool lookedBack = false;
    bool bottomSeen = false;
    bool reset = false;
    bool counterSeen = false;
    std::string lastError;
    table().setMessageObserver([&refusals](const CmdMsg& msg) {
        if (msg.type == CmdType::PlayError && msg.get<PlayErrorMsg>()->code == 0) ++refusals;
    });
    for (int frame = 0; frame < 20000 && !resultShown(); ++frame) {
        GameLayer& t = table();
        TableAids& a = aids();
        const GameStatus status = t.getGameStatus();
        if (status == GameStatusHumanPress && !buried && t.getHandSprites().size() == 33 &&
            t.getBuryItem() != nullptr) {
            selectByKeys(a.picture().judgeBury());
            if (HasFatalFailure()) return;
            ASSERT_TRUE(t.getBuryItem()->isEnabled());
            savePicture("aids-keys-bury-focus.png");
            key(engine::KeyCode::Return);
            EXPECT_EQ(t.getHandSprites().size(), 25u);
            buried = true;
        } else if (status == GameStatusHumanPlay && t.isHumanTurn() && !t.isPlayPending() &&
                   t.getPlayMenu()->getOpacity() == 255) {
            ++turns;
            if (!reset) {
                // Think again: the reset key lowers everything the keys raised.
                selectByKeys({t.getHandSprites().back()->getCard()});
                key(engine::KeyCode::R);
                EXPECT_EQ(t.countRaisedCards(), 0);
                reset = true;
            }
            if (!bottomSeen && buried) {
                key(engine::KeyCode::B);
                EXPECT_NE(engine::findNodeByName(&t, "bottomView"), nullptr) << "B shows the bottom";
                bottomSeen = true;
            }
            if (!lookedBack && turns == 3) {
                key(engine::KeyCode::P);
                lookedBack = true;
                frames(2);
                EXPECT_EQ(t.getGameStatus(), GameStatusLookBack);
                continue;
            }
            if (!counterSeen && turns == 5) {
                key(engine::KeyCode::C);
                EXPECT_TRUE(a.isCounterOpen());
                savePicture("aids-counter-open.png");
                key(engine::KeyCode::C);
                EXPECT_FALSE(a.isCounterOpen());
                counterSeen = true;
            }
            if (turns % 4 == 0) {
                // Every fourth turn the hint chooses, and Enter plays what it raised.
                ASSERT_TRUE(a.hint());
            } else {
                const CardVec chosen = a.picture().choosePlay();
                selectByKeys(chosen);
                if (HasFatalFailure()) return;
            }
            ASSERT_TRUE(t.isPlayEnabled());
            key(turns % 2 == 0 ? engine::KeyCode::Return : engine::KeyCode::SecondaryClick);
            EXPECT_TRUE(t.isPlayPending());
        }
        app_->step();
    }
    ASSERT_TRUE(resultShown()) << "the deal did not end";
    EXPECT_EQ(refusals, 0);
    EXPECT_TRUE(buried);
    EXPECT_TRUE(lookedBack);
    EXPECT_TRUE(bottomSeen);
    EXPECT_TRUE(counterSeen);
    EXPECT_GT(turns, 0);
    EXPECT_EQ(table().getCardPlay().getGameManager().getPlayCardsSize(), kDealPlayCards);
    EXPECT_EQ(aids().getAutoDecisions(), 0);
}

// Every aid's key at a held table while the cards are dealt: none of them sends the game anything (no
// button of theirs acts then), and the back key's path is untouched.
TEST_F(AidsKeysTest, KeysActOnlyWhereTheirButtonWould) {
    ASSERT_NE(openHeldTable(), nullptr);
    takeSentToGame();
    for (engine::KeyCode code :
         {engine::KeyCode::Return, engine::KeyCode::SecondaryClick, engine::KeyCode::R, engine::KeyCode::P,
          engine::KeyCode::B, engine::KeyCode::H, engine::KeyCode::Up, engine::KeyCode::Down,
          engine::KeyCode::Space, engine::KeyCode::Left, engine::KeyCode::Right}) {
        key(code);
        frames(1);
        EXPECT_TRUE(takeSentToGame().empty()) << "key " << static_cast<int>(code);
    }
    EXPECT_EQ(table().countRaisedCards(), 0);
    // While the game plays a computer seat's turn, Enter and a right click play nothing either.
    setStatus(GameStatusPlaying);
    key(engine::KeyCode::Return);
    key(engine::KeyCode::SecondaryClick);
    EXPECT_TRUE(takeSentToGame().empty());
}

// The leave question and the help page take the keys while they are up: the aids' keys wait under
// them, and so does auto-play.
TEST_F(AidsKeysTest, UnderTheLeaveQuestionAndTheHelpPageTheAidsKeysDoNothing) {
    ASSERT_NE(openHeldTable(), nullptr);
    frames(2);
    key(engine::KeyCode::Escape);
    ASSERT_NE(table().getLeaveDialog(), nullptr);
    key(engine::KeyCode::A);
    key(engine::KeyCode::C);
    EXPECT_FALSE(aids().isAutoPlay());
    EXPECT_FALSE(aids().isCounterOpen());
    key(engine::KeyCode::Escape);
    ASSERT_EQ(table().getLeaveDialog(), nullptr);
    key(engine::KeyCode::F1);
    ASSERT_NE(engine::findNodeByName(runningScene(), "helpPage"), nullptr) << "F1 opens the help page";
    key(engine::KeyCode::A);
    EXPECT_FALSE(aids().isAutoPlay());
    key(engine::KeyCode::Escape);
    key(engine::KeyCode::A);
    EXPECT_TRUE(aids().isAutoPlay()) << "back at the table, the key acts again";
    EXPECT_TRUE(takeSentToGame().empty());
}

TEST_F(AidsKeysTest, AutoPlayShowsItsBadgeAndStopsAtATouchOnACard) {
    ASSERT_NE(openHeldTable(), nullptr);
    dealToHand(parseCards("AS KS QS 7H 3D"));
    TableAids& a = aids();
    engine::Node* badge = engine::findNodeByName(&a, "autoPlayBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    key(engine::KeyCode::A);
    EXPECT_TRUE(a.isAutoPlay());
    EXPECT_TRUE(badge->isVisible());
    savePicture("aids-auto-play-badge.png");
    // A touch on a card turns it off at once; so does one away from the cards (the person taking over).
    app_->tap(onCard(2));
    EXPECT_FALSE(a.isAutoPlay());
    key(engine::KeyCode::A);
    EXPECT_TRUE(a.isAutoPlay());
    app_->tap({640, 600});
    EXPECT_FALSE(a.isAutoPlay());
    EXPECT_FALSE(badge->isVisible());
    // The toggle's own button turns it on and off.
    auto* item = dynamic_cast<engine::MenuItem*>(engine::findNodeByName(&a, "autoPlayItem"));
    ASSERT_NE(item, nullptr);
    const engine::Rect box = item->getWorldBoundingBox();
    app_->tap({box.getMidX(), box.getMidY()});
    EXPECT_TRUE(a.isAutoPlay());
    app_->tap({box.getMidX(), box.getMidY()});
    EXPECT_FALSE(a.isAutoPlay());
}

TEST_F(AidsKeysTest, TheCountersOpenStateIsRemembered) {
    ASSERT_NE(openHeldTable(), nullptr);
    EXPECT_FALSE(aids().isCounterOpen());
    key(engine::KeyCode::C);
    EXPECT_TRUE(aids().isCounterOpen());
    EXPECT_EQ(appSettings().getInteger(TableAids::kCounterOpenKey, 0), 1);
    // The next table opens with it.
    ASSERT_NE(openHeldTable(), nullptr);
    EXPECT_TRUE(aids().isCounterOpen());
    engine::Node* panel = engine::findNodeByName(&aids(), "counterPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    key(engine::KeyCode::C);
    EXPECT_EQ(appSettings().getInteger(TableAids::kCounterOpenKey, 0), 0);
}

TEST_F(AidsKeysTest, TheHintDuringCallingPulsesTheButtonTheSeatsWouldPress) {
    // Level 2, fifteen cards long in spades with both level spades and three jokers: the seats'
    // judgement calls spades.
    tabletest::storeLevels(levels_, CardPoint2, PlayerNameNone);
    ASSERT_NE(openHeldTable(), nullptr);
    frames(2);
    dealToHand(parseCards("2S 2S AS AS KS QS JS 10S 9S 8S 7S BJ BJ SJ 3D"));
    auto options = std::make_unique<GamePlayerCallMainStruct>();
    (*options)[CallMainTypeSpade] = true;
    post(CmdMsg(CmdType::CallMainShow, *options));
    frames(2);
    TableAids& a = aids();
    ASSERT_TRUE(a.hint()) << "no call shown";
    EXPECT_EQ(a.getPulsedButton(), CallMainTypeSpade);
    engine::Sprite* button = table().getCallMainPanel()->getButtonSprite(CallMainTypeSpade);
    ASSERT_NE(button, nullptr);
    EXPECT_GT(button->getNumberOfRunningActions(), 0u);
    frames(8);
    savePicture("aids-hint-call-pulse.png");
    EXPECT_TRUE(takeSentToGame().empty()) << "a hint shows; it does not call";
}

}  // namespace

TEST_F(AidsKeysTest, TheAidsStepAsideWhileTheSoundPanelIsOpen) {
    ASSERT_NE(openHeldTable(), nullptr);
    key(engine::KeyCode::C);
    engine::Node* menu = engine::findNodeByName(&aids(), "aidsMenu");
    engine::Node* panel = engine::findNodeByName(&aids(), "counterPanel");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(panel, nullptr);
    app_->step();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(panel->isVisible());
    // The sound panel lies below the aids' layer: its right edge was drawn over by their buttons.
    table().toolBtnCallBack();
    app_->step();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(panel->isVisible());
    table().soundSetSpriteExitCallBack();
    app_->step();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(panel->isVisible());
    key(engine::KeyCode::C);
}

// Auto-play playing a real deal is taken back at once by its key or by a touch anywhere off the aids'
// buttons: the person's next turn comes and no play goes to the game.
struct TakeBackCase {
    const char* name;
    bool byKey;
    engine::Vec2 touch;
};

class AutoPlayTakeBackTest : public AidsKeysTest, public ::testing::WithParamInterface<TakeBackCase> {};

TEST_P(AutoPlayTakeBackTest, TheSeatIsTakenBackBeforeItsNextPlay) {
    const TakeBackCase& c = GetParam();
    installSimRandom();
    tabletest::storeLevels(levels_, 4, PlayerNameNone);
    GameLayer* t = openDeal(5);
    ASSERT_NE(t, nullptr);
    aids().setAutoPlay(true);
    // Auto-play has played a few of the person's cards; a computer seat is to play.
    ASSERT_TRUE(framesUntil(
        [&] { return model().buryOver() && model().hand().size() <= 20 && !model().humanTurn(); }, 200000));
    const std::size_t held = model().hand().size();
    if (c.byKey) {
        key(engine::KeyCode::A);
    } else {
        app_->tap(c.touch);
    }
    EXPECT_FALSE(aids().isAutoPlay());
    ASSERT_TRUE(framesUntil([&] { return model().humanTurn(); }, 200000));
    frames(120);
    EXPECT_TRUE(model().humanTurn()) << "the person's turn stays the person's";
    EXPECT_EQ(model().hand().size(), held);
    EXPECT_FALSE(t->isPlayPending());
}

INSTANTIATE_TEST_SUITE_P(Ways, AutoPlayTakeBackTest,
                         ::testing::Values(TakeBackCase{"TheKey", true, {}},
                                           TakeBackCase{"ATouchOnTheTable", false, {640, 400}},
                                           TakeBackCase{"ATouchOnTheBar", false, {150, 700}}),
                         [](const ::testing::TestParamInfo<TakeBackCase>& info) {
                             return std::string(info.param.name);
                         });
