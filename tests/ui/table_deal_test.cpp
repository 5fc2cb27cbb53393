// SPDX-License-Identifier: MIT
// Real deals from the game onto the table: stepped from the frames (one seed, one deal), and on the
// game thread as the game runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "TableFixture.h"

namespace {

using tabletest::TableTest;

// Where a card stands in the hand while trump is not known: jokers, level cards by suit from spades
// down, then the suits from spades down, each from the ace down.
int dealRank(const Card* c, int level) {
    if (c->isJoker()) return c->point == CardPointBigJoker ? 0 : 1;
    if (c->point == level) return 2 + (3 - c->suit);
    return 6 + (3 - c->suit) * 13 + (14 - c->point);
}

// And once trump has settled in suit `trump`: jokers, the trump suit's level cards, the other level
// cards, the trump suit from the ace down, the side suits.
int trumpRank(const Card* c, int level, int trump) {
    if (c->isJoker()) return c->point == CardPointBigJoker ? 0 : 1;
    if (c->point == level) return c->suit == trump ? 2 : 3 + (3 - c->suit);
    if (c->suit == trump) return 7 + (14 - c->point);
    return 30 + (3 - c->suit) * 13 + (14 - c->point);
}

template <class Rank>
::testing::AssertionResult inOrder(const std::list<CardSprite*>& hand, Rank rank) {
    int last = -1;
    for (const CardSprite* s : hand) {
        const int r = rank(s->getCard());
        if (r < last)
            return ::testing::AssertionFailure() << "out of order: " << tabletest::spritesText(hand);
        last = r;
    }
    return ::testing::AssertionSuccess();
}

class DealTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        Random::setFixedClock(1700000000);
    }
    // Frames of a threaded table: the game runs on in real time, so the frames leave it room.
    bool threadedFramesUntil(const std::function<bool()>& done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            app_->step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
};

TEST_F(DealTest, RealDealReachesTheHandSortedAndIsReSortedWhenTrumpSettles) {
    int suitDeals = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        openApp({});
        Random::srand(seed);
        GameLayer* layer = openSteppedTable();
        ASSERT_NE(layer, nullptr);
        const int level = layer->getCardPlay().getGameManager().getMainPoint();

        // The hand is in the deal's order after every card dealt.
        std::size_t seen = 0;
        ASSERT_TRUE(framesUntil(
            [&] {
                const auto& hand = layer->getHandSprites();
                if (hand.size() != seen && !layer->isTrumpSettled()) {
                    seen = hand.size();
                    EXPECT_TRUE(inOrder(hand, [&](const Card* c) { return dealRank(c, level); }));
                }
                return layer->isTrumpSettled();
            },
            3000));
        ASSERT_EQ(layer->getHandSprites().size(), 25u);
        // The hand shows exactly what the game dealt the human.
        const std::vector<Card*>& dealt = layer->getCardPlay().getDealtCards(PlayerNameHuman);
        for (const CardSprite* s : layer->getHandSprites()) {
            EXPECT_NE(std::find(dealt.begin(), dealt.end(), s->getCard()), dealt.end());
        }

        const CallMainKind& call = layer->getSettledCall();
        const int trump = call.callSuit;
        if (trump >= CardTypeDiamond && trump <= CardTypeSpade) {
            ++suitDeals;
            EXPECT_TRUE(
                inOrder(layer->getHandSprites(), [&](const Card* c) { return trumpRank(c, level, trump); }));
        } else {
            EXPECT_TRUE(inOrder(layer->getHandSprites(), [&](const Card* c) { return dealRank(c, level); }));
        }
        if (layer->getCardPlay().getGameManager().getMainName() == PlayerNameHuman) {
            // A human declarer takes the bottom: 33 cards, still in order, nothing selected.
            ASSERT_TRUE(framesUntil([&] { return layer->getHandSprites().size() == 33; }, 200));
            EXPECT_EQ(layer->countRaisedCards(), 0);
            if (trump >= CardTypeDiamond && trump <= CardTypeSpade) {
                EXPECT_TRUE(inOrder(layer->getHandSprites(),
                                    [&](const Card* c) { return trumpRank(c, level, trump); }));
            }
        }
        EXPECT_EQ(effectCount("sound/sendcard.mp3"), 25);
    }
    EXPECT_GT(suitDeals, 0) << "no deal of these seeds settled trump in a suit";
}

TEST_F(DealTest, PictureOfTheTableAfterTheDeal) {
    Random::srand(3);
    GameLayer* layer = openSteppedTable();
    ASSERT_TRUE(framesUntil([&] { return layer->isTrumpSettled(); }, 3000));
    app_->advance(2.5f);
    std::filesystem::create_directories(SHENGJI_ARTIFACT_DIR);
    const std::string path = std::string(SHENGJI_ARTIFACT_DIR) + "/table-after-deal.png";
    ASSERT_TRUE(app_->savePng(path));
    // The table is drawn: the hand's cards cover the bottom edge, the background the middle.
    EXPECT_GT(app_->pixelAt({640, 100}).a, 0);
    EXPECT_GT(app_->pixelAt({640, 400}).a, 0);
}

TEST_F(DealTest, ThreadedTableDealsAndLeavesThroughTheGame) {
    Random::srand(5);
    GameLayer* layer = openThreadedTable();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(threadedFramesUntil([&] { return layer->isTrumpSettled(); }));
    EXPECT_GE(layer->getHandSprites().size(), 25u);
    const int level = layer->getCardPlay().getGameManager().getMainPoint();
    const int trump = layer->getSettledCall().callSuit;
    if (trump >= CardTypeDiamond && trump <= CardTypeSpade) {
        EXPECT_TRUE(
            inOrder(layer->getHandSprites(), [&](const Card* c) { return trumpRank(c, level, trump); }));
    }
    // Leaving: asked and confirmed, the game stops, answers, and the table leaves once the thread is
    // joined.
    app_->keyTap(engine::KeyCode::Escape);
    app_->keyTap(engine::KeyCode::Return);
    ASSERT_TRUE(threadedFramesUntil([&] { return layer->isGameFinished(); }));
    EXPECT_FALSE(layer->getCardPlay().isRunning());
    app_->advance(1.2f);
    EXPECT_EQ(runningScene()->getName(), "startScreen");
}

TEST_F(DealTest, ClosingTheWindowMidDealStopsAndJoinsTheGame) {
    const std::size_t before = engine::Ref::getLiveCount();
    app_.reset();
    const std::size_t withoutApp = engine::Ref::getLiveCount();
    openApp({});
    Random::srand(9);
    GameLayer* layer = openThreadedTable();
    ASSERT_TRUE(threadedFramesUntil([&] { return layer->getHandSprites().size() >= 5; }));
    // The director goes with the window; the table stops its game and waits for it on the way.
    app_.reset();
    EXPECT_EQ(engine::Ref::getLiveCount(), withoutApp);
    EXPECT_LE(withoutApp, before);
}

TEST_F(DealTest, TheNextDealIsAFreshTableWithAGameOfItsOwn) {
    Random::srand(4);
    GameLayer* first = openThreadedTable();
    ASSERT_TRUE(threadedFramesUntil([&] { return first->getHandSprites().size() >= 6; }));

    // The next deal replaces the scene; the new table's game is held at its start.
    TableOptions held;
    held.stepped = true;
    held.ticksPerFrame = 0;
    held.store = &levels_;
    GameLayer::setNextTableOptions(held);
    GameScene* next = GameScene::create(false);
    ASSERT_NE(next, nullptr);
    app_->getDirector()->replaceScene(engine::FadeTransition::create(1.0f, next));
    app_->advance(1.2f);
    ASSERT_EQ(runningScene(), next);
    // Nothing of the first table survives: one table in the scene, an empty hand, a deal just begun.
    EXPECT_EQ(engine::findNodesOfType<GameLayer>(runningScene()).size(), 1u);
    GameLayer* second = next->getGameLayer();
    EXPECT_TRUE(second->getHandSprites().empty());
    EXPECT_EQ(second->getGameStatus(), GameStatusDealing);
    EXPECT_FALSE(second->isTrumpSettled());
    EXPECT_EQ(second->getTrickWinnerSeat(), GameLayer::kNoSeat);
}

TEST_F(DealTest, ATableLeftMidTrickLeavesNothingBehind) {
    app_.reset();
    const std::size_t withoutApp = engine::Ref::getLiveCount();
    openApp({});
    openHeldTable();
    // The groups the table keeps a reference to: a shown call and a trick in progress.
    auto call = std::make_unique<CallMainKind>();
    call->callSuit = CardTypeSpade;
    call->callPoint = CardPoint2;
    call->caller = PlayerNameRight;
    call->count = 2;
    post(CmdMsg(CmdType::CallMain, *call));
    postCards(CmdType::Seat1PlayCards, parseCards("AS"));
    postCards(CmdType::Seat2PlayCards, parseCards("KS"));
    post(CmdMsg::number(CmdType::TrickWinner, PlayerNameRight));
    frames(4);
    ASSERT_NE(table().getTrickGroup(table().getTrickRow(), PlayerNameRight), nullptr);
    ASSERT_NE(table().getCallCardsGroup(), nullptr);
    app_.reset();
    EXPECT_EQ(engine::Ref::getLiveCount(), withoutApp);
}

}  // namespace
