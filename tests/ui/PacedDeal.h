// SPDX-License-Identifier: MIT
// A whole stepped deal played through the table, the person's seat played by the computer seats'
// judgement: shared by the table tests that follow a deal from its first card to its result.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "TableFixture.h"
#include "flow/seat/SeatZero.h"

namespace tabletest {

// One whole deal, stepped, seat 0 played by the computer seats' judgement on the game's own rules
// object (the stepped game runs on this thread and waits for the table on the player's turns).
class PacedDeal {
  public:
    explicit PacedDeal(engine::HeadlessApp& app) : app_(app) {}

    // Called after every frame of the deal.
    std::function<void()> onFrame;

    // The types of every message the table handled, in order; empty when the deal did not end.
    std::vector<int> play(GameLayer& t) {
        std::vector<int> seen;
        t.setMessageObserver([&seen](const CmdMsg& msg) { seen.push_back(static_cast<int>(msg.type)); });
        for (int frame = 0; frame < 200000; ++frame) {
            if (t.isGameFinished() && engine::findNodeByName(&t, "nextDealItem") != nullptr) return seen;
            act(t);
            if (::testing::Test::HasFatalFailure()) return {};
            app_.step();
            if (onFrame) onFrame();
        }
        ADD_FAILURE() << "the deal did not end";
        return {};
    }

  private:
    void act(GameLayer& t) {
        CardPlay& game = t.getCardPlay();
        if (t.getGameStatus() == GameStatusHumanPress && t.getHandSprites().size() == 33) {
            // Any eight may be buried: the first eight of the hand.
            CardVec eight;
            for (CardSprite* s : t.getHandSprites()) {
                if (eight.size() < 8) eight.push_back(s->getCard());
            }
            select(t, eight);
            engine::Node* bury = engine::findNodeByName(&t, "buryItem");
            ASSERT_NE(bury, nullptr);
            tap(bury);
            return;
        }
        if (t.getGameStatus() != GameStatusHumanPlay || !t.isHumanTurn() || !t.getCardPlay().isRunning())
            return;
        if (t.getHandSprites().empty() || awaitingSince_ == t.getHandledMessages()) return;
        AiPlayer me;
        me.setPlayerName(PlayerNameHuman);
        for (Card* c : handCards(game.getGamePlayer())) me.insertCard(c);
        CardList chosen;
        {
            RulesScope scope(&game.getGameManager());
            me.playCard(chosen);
        }
        ASSERT_FALSE(chosen.empty());
        select(t, CardVec(chosen.begin(), chosen.end()));
        ASSERT_TRUE(t.isPlayEnabled());
        tap(t.getPlayItem());
        awaitingSince_ = t.getHandledMessages();
    }

    void select(GameLayer& t, const CardVec& cards) {
        const std::multiset<const Card*> wanted(cards.begin(), cards.end());
        const std::list<CardSprite*>& hand = t.getHandSprites();
        const int n = static_cast<int>(hand.size());
        const float start = CardPosManager::getCardStartPos(n);
        const float interval = CardPosManager::getCardInterval(n);
        int i = 0;
        for (CardSprite* s : hand) {
            const bool want = wanted.count(s->getCard()) > 0;
            if (s->getBringOut() != want) app_.tap({start + interval * static_cast<float>(i) + 5, 100});
            ++i;
        }
        ASSERT_EQ(t.countRaisedCards(), static_cast<int>(cards.size()));
    }

    void tap(engine::Node* node) {
        const engine::Rect box = node->getWorldBoundingBox();
        app_.tap({box.getMidX(), box.getMidY()});
    }

    engine::HeadlessApp& app_;
    std::int64_t awaitingSince_ = -1;
};

}  // namespace tabletest
