// SPDX-License-Identifier: MIT
// The tricks on the table: each seat's play in front of it, the flag on the seat winning the trick, the
// complete trick kept as the previous one, the previous-trick view and the bottom-card view.
#include <gtest/gtest.h>

#include <filesystem>

#include "TableFixture.h"
#include "engine/Label.h"
#include "engine/Query.h"

namespace {

using tabletest::TableTest;

using tabletest::centreOf;
using tabletest::groupCards;

// Turns a seat into the command that carries its play. PlayerNameLeft has no case of its own and
// takes the default, Seat3PlayCards, as would a value that is no seat at all.
CmdType playType(int seat) {
    switch (seat) {
        case PlayerNameHuman:
            return CmdType::PlayerPlayCards;
        case PlayerNameRight:
            return CmdType::Seat1PlayCards;
        case PlayerNameOpposite:
            return CmdType::Seat2PlayCards;
        default:
            return CmdType::Seat3PlayCards;
    }
}

class TrickTest : public TableTest {
  protected:
    // The base set-up has to run first, as it prepares what openHeldTable works with. If the table
    // does not open, the fatal assertion here also keeps googletest from running the test body.
    void SetUp() override {
        TableTest::SetUp();
        layer_ = openHeldTable();
        ASSERT_NE(layer_, nullptr);
        dealToHand(parseCards("AS KS QS 9H 8H 7C"));
        setStatus(GameStatusPlaying);
        // Throws away what opening and dealing have already sent, so that a later count of
        // messages starts from nothing. The audio log is cleared for the same reason.
        takeSentToGame();
        app_->getAudio().clearLog();
    }

    GameManager& rules() { return layer_->getCardPlay().getGameManager(); }
    void play(int seat, const std::string& cards) {
        postCards(playType(seat), parseCards(cards));
        frames(1);
    }
    void winner(int seat) {
        post(CmdMsg::number(CmdType::TrickWinner, seat));
        frames(1);
    }
    int scoreRequests() {
        int n = 0;
        for (CmdMsg& msg : takeSentToGame()) {
            n += msg.type == CmdType::ScoreRequest ? 1 : 0;
        }
        return n;
    }
    CardsSprite* current(int seat) { return layer_->getTrickGroup(layer_->getTrickRow(), seat); }
    CardsSprite* previous(int seat) { return layer_->getTrickGroup(1 - layer_->getTrickRow(), seat); }
    // The card groups on the table now (the hand's cards are not groups).
    std::vector<CardsSprite*> shownGroups() {
        std::vector<CardsSprite*> out;
        for (engine::Node* child : layer_->getChildren()) {
            if (auto* g = dynamic_cast<CardsSprite*>(child)) out.push_back(g);
        }
        return out;
    }
    // A complete first trick: seat 2 leads, the flag ends on seat 0.
    void firstTrick() {
        play(PlayerNameOpposite, "3D");
        winner(PlayerNameOpposite);
        play(PlayerNameLeft, "4D");
        winner(PlayerNameLeft);
        play(PlayerNameHuman, "AS");
        winner(PlayerNameHuman);
        play(PlayerNameRight, "5D");
        winner(PlayerNameHuman);
    }

    GameLayer* layer_ = nullptr;
};

TEST_F(TrickTest, EachPlayIsShownSmallInFrontOfItsSeat) {
    play(PlayerNameOpposite, "3D");
    play(PlayerNameLeft, "4D 4D");
    play(PlayerNameHuman, "AS KS QS");
    play(PlayerNameRight, "2C 3C 5C 6C");
    const float W = 1280;
    const float H = 720;
    struct Where {
        int seat;
        engine::Vec2 centre;
        int cards;
    };
    auto cw = [](int n) { return CardsSprite::contentWidth(n); };
    const Where where[] = {
        {PlayerNameOpposite, {W / 2, H - 125}, 1},
        {PlayerNameLeft, {200 + cw(2) / 4, H / 2 + 50}, 2},
        {PlayerNameHuman, {W / 2, 261}, 3},
        {PlayerNameRight, {W - 200 - cw(4) / 4, H / 2 + 50}, 4},
    };
    for (const Where& w : where) {
        CardsSprite* g = current(w.seat);
        ASSERT_NE(g, nullptr) << "seat " << w.seat;
        EXPECT_EQ(g->getParent(), layer_);
        EXPECT_EQ(g->getPosition(), w.centre) << "seat " << w.seat;
        EXPECT_FLOAT_EQ(g->getScale(), 0.6f);
        EXPECT_EQ(static_cast<int>(g->getCardSprites().size()), w.cards);
    }
    EXPECT_EQ(layer_->getTrickPlayCount(), 4);
}

TEST_F(TrickTest, TheFourthPlayAsksForThePointsOnceAndTheTrickStaysUntilTheNextPlay) {
    play(PlayerNameOpposite, "3D");
    play(PlayerNameLeft, "4D");
    play(PlayerNameHuman, "AS");
    EXPECT_EQ(scoreRequests(), 0);
    play(PlayerNameRight, "5D");
    EXPECT_EQ(scoreRequests(), 1);
    winner(PlayerNameRight);
    post(CmdMsg::number(CmdType::Score, 10));
    frames(3);
    EXPECT_EQ(scoreRequests(), 0);
    EXPECT_EQ(shownGroups().size(), 4u);
    const CardsSprite* firstOfSeat2 = current(PlayerNameOpposite);

    // The next trick's first play clears the table; the complete trick is kept, off screen.
    play(PlayerNameRight, "6D");
    EXPECT_EQ(layer_->getTrickPlayCount(), 1);
    ASSERT_EQ(shownGroups().size(), 1u);
    EXPECT_EQ(shownGroups()[0], current(PlayerNameRight));
    EXPECT_EQ(previous(PlayerNameOpposite), firstOfSeat2);
    for (int seat = 0; seat < 4; ++seat) {
        ASSERT_NE(previous(seat), nullptr);
        EXPECT_EQ(previous(seat)->getParent(), nullptr);
    }
    EXPECT_EQ(layer_->getTrickWinnerSeat(), GameLayer::kNoSeat);
    EXPECT_EQ(layer_->getTrickWinnerFlag()->getParent(), nullptr);
}

TEST_F(TrickTest, TheTrickBeforeThePreviousOneIsLetGo) {
    firstTrick();
    play(PlayerNameHuman, "KS");
    play(PlayerNameRight, "6D");
    play(PlayerNameOpposite, "7D");
    play(PlayerNameLeft, "8D");
    // Trick 2 is complete, yet trick 1 is still the previous one. Completing a trick swaps
    // nothing; the first play of the next one does.
    EXPECT_EQ(groupCards(previous(PlayerNameHuman)), parseCards("AS"));
    play(PlayerNameHuman, "QS");
    // Trick 2 is the previous trick now; trick 1 is gone from both rows.
    EXPECT_EQ(groupCards(previous(PlayerNameHuman)), parseCards("KS"));
    EXPECT_EQ(groupCards(current(PlayerNameHuman)), parseCards("QS"));
    // Trick 3 reuses the row that held trick 1. Seats 1 to 3 have not played yet, so a group found
    // here would be a leftover. Seat 0 is left out because it has just led the QS.
    for (int seat = 1; seat < 4; ++seat) EXPECT_EQ(current(seat), nullptr);
}

TEST_F(TrickTest, TheFlagFollowsTheWinnerAndIgnoresASeatWithoutAGroup) {
    play(PlayerNameOpposite, "3D");
    winner(PlayerNameOpposite);
    engine::Sprite* flag = layer_->getTrickWinnerFlag();
    ASSERT_EQ(flag->getParent(), current(PlayerNameOpposite));
    // Position and scale are relative to the group, as the flag is its child and moves and shrinks
    // with it.
    EXPECT_EQ(flag->getPosition(), engine::Vec2(25, 25));
    EXPECT_FLOAT_EQ(flag->getScale(), 0.2f);
    EXPECT_EQ(flag->getFile(), "images/big.png");

    // A late message naming a seat that has not played yet, or nobody, moves nothing.
    winner(PlayerNameRight);
    winner(GameLayer::kNoSeat);
    winner(-3);
    EXPECT_EQ(flag->getParent(), current(PlayerNameOpposite));
    EXPECT_EQ(layer_->getTrickWinnerSeat(), PlayerNameOpposite);

    play(PlayerNameLeft, "4D");
    winner(PlayerNameLeft);
    EXPECT_EQ(flag->getParent(), current(PlayerNameLeft));
    // The one child left is the 3D; a flag left behind would make it two.
    EXPECT_EQ(current(PlayerNameOpposite)->getChildrenCount(), 1u) << "the flag left seat 2's group";
    winner(PlayerNameLeft);
    EXPECT_EQ(flag->getParent(), current(PlayerNameLeft));
}

TEST_F(TrickTest, TheHumansTurnClearsACompleteTrick) {
    firstTrick();
    ASSERT_EQ(shownGroups().size(), 4u);
    EXPECT_EQ(layer_->getTrickWinnerFlag()->getParent(), current(PlayerNameHuman));
    setStatus(GameStatusHumanPlay);
    post(CmdMsg::none(CmdType::PlayerTurn));
    frames(1);
    // No card has been played since the trick ended: the turn message alone clears the table, so
    // the human leads onto an empty one.
    EXPECT_TRUE(shownGroups().empty());
    EXPECT_EQ(layer_->getTrickPlayCount(), 0);
    EXPECT_EQ(layer_->getTrickWinnerFlag()->getParent(), nullptr);
    EXPECT_EQ(layer_->getPlayMenu()->getOpacity(), 255);
}

TEST_F(TrickTest, ASecondPlayOfASeatInOneTrickReplacesItsFirst) {
    play(PlayerNameOpposite, "3D");
    winner(PlayerNameOpposite);
    play(PlayerNameOpposite, "4D");
    EXPECT_EQ(layer_->getTrickPlayCount(), 1) << "the seat is not counted twice";
    EXPECT_EQ(groupCards(current(PlayerNameOpposite)), parseCards("4D"));
    EXPECT_EQ(shownGroups().size(), 1u);
    EXPECT_EQ(layer_->getTrickWinnerFlag()->getParent(), nullptr) << "the flag went with the group it was on";
    EXPECT_EQ(layer_->getTrickWinnerSeat(), GameLayer::kNoSeat);
}

TEST_F(TrickTest, NoticesAreDrawnOverTheWidestPlays) {
    // A long dump at a side seat reaches under the error image; the image stays on top.
    play(PlayerNameRight, "3D 4D 5D 6D 7D 8D 9D 10D JD QD");
    post(CmdMsg(CmdType::PlayError, PlayErrorMsg{1, PlayRejectReason::None}));
    frames(1);
    engine::Node* image = engine::findNodeByName(layer_, "errorImage");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->getWorldBoundingBox().intersectsRect(current(PlayerNameRight)->getWorldBoundingBox()));
    EXPECT_GT(image->getLocalZOrder(), current(PlayerNameRight)->getLocalZOrder());
}

TEST_F(TrickTest, TheTableGoesWithGroupsOnAndOffScreen) {
    // Both rows and the flag are held by the layer; tearing the table down mid-trick frees them all
    // (LeakSanitizer checks it in the sanitizer build).
    firstTrick();
    play(PlayerNameHuman, "KS");
    winner(PlayerNameHuman);
    // At this point four groups are off the table, one is on it and the flag sits on that one. The
    // layer goes with the app, so layer_ must not be used after this line.
    app_.reset();
}

// ---- looking back ----

TEST_F(TrickTest, LookingBackDuringTheFirstTrickShowsNothingThenTheCurrentPlays) {
    play(PlayerNameOpposite, "3D");
    play(PlayerNameLeft, "4D");
    winner(PlayerNameLeft);
    setStatus(GameStatusLookBack);
    post(CmdMsg::none(CmdType::ShowPreCards));
    frames(1);
    // There is no previous trick yet, so the view is empty, and the two plays of the current trick
    // are hidden as well.
    EXPECT_TRUE(shownGroups().empty());
    EXPECT_EQ(layer_->getPlayMenu()->getOpacity(), 0);
    // The status set here decides about the buttons: with GameStatusPlaying they stay hidden once
    // the view closes, while GameStatusHumanPlay in the next test brings them back.
    setStatus(GameStatusPlaying);
    post(CmdMsg::none(CmdType::PreCardsOver));
    frames(1);
    EXPECT_EQ(shownGroups().size(), 2u);
    EXPECT_EQ(current(PlayerNameLeft)->getParent(), layer_);
    EXPECT_EQ(layer_->getTrickWinnerFlag()->getParent(), current(PlayerNameLeft));
    // Not the human's turn: the buttons stay hidden.
    EXPECT_EQ(layer_->getPlayMenu()->getOpacity(), 0);
}

TEST_F(TrickTest, LookingBackShowsThePreviousTrickAndOnTheHumansTurnTheButtonsReturn) {
    firstTrick();
    play(PlayerNameHuman, "KS");
    play(PlayerNameRight, "6D");
    setStatus(GameStatusHumanPlay);
    // Two of four plays are down, so this turn message must not clear the table as it does after a
    // complete trick. The same two groups are counted again at the end.
    post(CmdMsg::none(CmdType::PlayerTurn));
    frames(1);
    ASSERT_EQ(layer_->getPlayMenu()->getOpacity(), 255);

    setStatus(GameStatusLookBack);
    post(CmdMsg::none(CmdType::ShowPreCards));
    frames(1);
    EXPECT_EQ(layer_->getPlayMenu()->getOpacity(), 0);
    const auto shown = shownGroups();
    // Four, not six: the two plays of the current trick leave the table while the previous trick
    // is shown.
    ASSERT_EQ(shown.size(), 4u);
    for (int seat = 0; seat < 4; ++seat) {
        CardsSprite* g = previous(seat);
        EXPECT_EQ(g->getParent(), layer_);
        EXPECT_EQ(g->getPosition(), layer_->playedCardsPosition(seat, g->getContentSize().width));
    }
    EXPECT_EQ(groupCards(previous(PlayerNameHuman)), parseCards("AS"));
    EXPECT_EQ(current(PlayerNameHuman)->getParent(), nullptr);

    setStatus(GameStatusHumanPlay);
    post(CmdMsg::none(CmdType::PreCardsOver));
    frames(1);
    ASSERT_EQ(shownGroups().size(), 2u);
    EXPECT_EQ(current(PlayerNameHuman)->getParent(), layer_);
    EXPECT_EQ(current(PlayerNameRight)->getParent(), layer_);
    EXPECT_EQ(layer_->getPlayMenu()->getOpacity(), 255);
}

TEST_F(TrickTest, ThePreviousTrickOnViewHasItsCaptionAndTheCrownOnItsWinner) {
    firstTrick();
    play(PlayerNameHuman, "KS");
    winner(PlayerNameHuman);
    play(PlayerNameRight, "6D");
    winner(PlayerNameRight);
    setStatus(GameStatusLookBack);
    post(CmdMsg::none(CmdType::ShowPreCards));
    frames(1);
    auto* caption = dynamic_cast<engine::Label*>(engine::findNodeByName(layer_, "previousTrickCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), tabletest::word("439"));
    EXPECT_FALSE(tabletest::word("439").empty());
    // Between the four plays, over none of them.
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_FALSE(caption->getWorldBoundingBox().intersectsRect(previous(seat)->getWorldBoundingBox()))
            << seat;
    }
    // The crown on the play that won it (seat 0's ace), while the trick on the table keeps its own flag.
    engine::Node* crown = engine::findNodeByName(layer_, "previousTrickFlag");
    ASSERT_NE(crown, nullptr);
    EXPECT_EQ(crown->getParent(), previous(PlayerNameHuman));
    EXPECT_EQ(layer_->getTrickWinnerFlag()->getParent(), current(PlayerNameRight));
    std::filesystem::create_directories(SHENGJI_ARTIFACT_DIR);
    EXPECT_TRUE(app_->savePng(std::string(SHENGJI_ARTIFACT_DIR) + "/play-previous-trick-caption.png"));

    setStatus(GameStatusPlaying);
    post(CmdMsg::none(CmdType::PreCardsOver));
    frames(1);
    EXPECT_EQ(engine::findNodeByName(layer_, "previousTrickCaption"), nullptr);
    EXPECT_EQ(crown->getParent(), nullptr);
    EXPECT_EQ(layer_->getTrickWinnerFlag()->getParent(), current(PlayerNameRight));
}

struct LookBackButtonsCase {
    int declarer;
    engine::Vec2 menu;
    std::size_t items;
};

class LookBackButtonsTest : public TrickTest, public ::testing::WithParamInterface<LookBackButtonsCase> {};

// With the human declaring, previous trick and bottom cards side by side; otherwise the previous-trick
// button alone, 40 further right.
TEST_P(LookBackButtonsTest, ShownOnceBuryingIsDone) {
    // The declarer has to be known before burying is reported, since it decides which buttons the
    // menu gets.
    rules().setMainName(static_cast<PlayerName>(GetParam().declarer));
    post(CmdMsg::none(CmdType::PressOver));
    post(CmdMsg::none(CmdType::PressOver));
    frames(2);
    const auto menus = engine::findNodes(layer_, [](engine::Node* n) { return n->getTag() == 10001; });
    ASSERT_EQ(menus.size(), 1u) << "one menu however often burying is reported";
    engine::Node* menu = menus[0];
    EXPECT_EQ(menu->getPosition(), GetParam().menu);
    EXPECT_EQ(menu->getLocalZOrder(), 0);
    EXPECT_EQ(menu->getChildrenCount(), GetParam().items);
    engine::Node* pre = engine::findNodeByName(menu, "previousTrickItem");
    ASSERT_NE(pre, nullptr);
    if (GetParam().items == 2) {
        engine::Node* bottom = engine::findNodeByName(menu, "bottomCardItem");
        ASSERT_NE(bottom, nullptr);
        EXPECT_FLOAT_EQ(bottom->getWorldBoundingBox().getMinX() - pre->getWorldBoundingBox().getMaxX(), 30);
    }
    // Nothing on the right edge is cut off.
    for (engine::Node* item : menu->getChildren()) EXPECT_LE(item->getWorldBoundingBox().getMaxX(), 1280);

    // The press is judged by the single request it sends to the game. Showing the trick is a
    // separate step, started by ShowPreCards, which the tests above post themselves.
    app_->tap(centreOf(pre));
    int requests = 0;
    for (CmdMsg& msg : takeSentToGame()) requests += msg.type == CmdType::PreCardsRequest ? 1 : 0;
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(effectCount("sound/btn.mp3"), 1);
}

// The seat opposite the human gets one button as well, so the bottom-card button depends on the
// human being the declarer. The menu sits at x 1120 with two buttons and at 1160 with one.
INSTANTIATE_TEST_SUITE_P(Declarers, LookBackButtonsTest,
                         ::testing::Values(LookBackButtonsCase{PlayerNameHuman, {1280 - 160, 226}, 2},
                                           LookBackButtonsCase{PlayerNameRight, {1280 - 120, 226}, 1},
                                           LookBackButtonsCase{PlayerNameOpposite, {1280 - 120, 226}, 1}));

TEST_F(TrickTest, TheBottomIsShownForTwoSecondsOnceAtATime) {
    rules().setMainName(PlayerNameHuman);
    const CardList bottom = parseCards("2C 3C 4C 5C 6C 8C 9C 10C");
    // The buried cards are set before the button is pressed, because the view is filled from them.
    rules().setPressCard(bottom);
    post(CmdMsg::none(CmdType::PressOver));
    frames(1);
    engine::Node* item = engine::findNodeByName(layer_, "bottomCardItem");
    ASSERT_NE(item, nullptr);
    app_->tap(centreOf(item));
    auto* view = dynamic_cast<CardsSprite*>(engine::findNodeByName(layer_, "bottomView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(groupCards(view), bottom);
    EXPECT_EQ(view->getPosition(), engine::Vec2(640, 360 + 50));
    EXPECT_FLOAT_EQ(view->getScale(), 0.6f);
    EXPECT_EQ(effectCount("sound/btn.mp3"), 1);

    app_->tap(centreOf(item));
    EXPECT_EQ(engine::findNodes(layer_, [](engine::Node* n) { return n->getName() == "bottomView"; }).size(),
              1u);
    EXPECT_EQ(effectCount("sound/btn.mp3"), 1) << "a press while the bottom shows does nothing";

    // The two steps straddle the two seconds: the view is still there after 1.9 and gone after
    // 2.1. From then on the view pointer must not be used, so the checks look it up by name.
    app_->advance(1.9f);
    EXPECT_NE(engine::findNodeByName(layer_, "bottomView"), nullptr);
    app_->advance(0.2f);
    EXPECT_EQ(engine::findNodeByName(layer_, "bottomView"), nullptr);
    app_->tap(centreOf(item));
    EXPECT_NE(engine::findNodeByName(layer_, "bottomView"), nullptr) << "and it can be shown again";
}

}  // namespace
