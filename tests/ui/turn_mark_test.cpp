// SPDX-License-Identifier: MIT
// Whose turn it is: the glow on the portrait of the seat to play follows the game through whole deals,
// the line beside the person's portrait shows on the person's turn only, and nothing is marked before
// the play or after the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PacedDeal.h"
#include "TableFixture.h"
#include "engine/Query.h"

namespace {

using tabletest::TableTest;

class TurnMarkTest : public TableTest {
  protected:
    void picture(const char* name) {
        const std::filesystem::path dir = SHENGJI_ARTIFACT_DIR;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(app_->savePng((dir / name).string()));
    }
};

TEST_F(TurnMarkTest, TheGlowFollowsTheSeatToPlayThroughWholeDeals) {
    struct Case {
        unsigned seed;
        int declarer;
    };
    for (const Case& c : {Case{7, PlayerNameHuman}, Case{21, PlayerNameRight}, Case{33, PlayerNameLeft}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        tabletest::storeLevels(levels_, 2, c.declarer);
        Random::setFixedClock(1700000000);
        Random::srand(c.seed);
        GameLayer* layer = openSteppedTable();
        ASSERT_NE(layer, nullptr);
        const TurnView& mark = layer->getTurnMark();
        ASSERT_NE(mark.ring(), nullptr);
        ASSERT_NE(mark.line(), nullptr);
        GameManager& game = layer->getCardPlay().getGameManager();
        int moves = 0, humanTurns = 0, checks = 0;
        int lastMarked = TableModel::kNoSeat;
        bool computerPictured = false, humanPictured = false;
        tabletest::PacedDeal deal(*app_);
        deal.onFrame = [&] {
            const TableModel& model = layer->getModel();
            // Checked once the table has taken in all the game sent (the stepped game waits for it).
            if (queuedForTable() > 0) return;
            const GameStatus status = layer->getGameStatus();
            const bool playing = model.buryOver() && !model.result().has_value() &&
                                 (status == GameStatusPlaying || status == GameStatusHumanPlay ||
                                  status == GameStatusLookBack);
            ++checks;
            if (!playing) {
                EXPECT_FALSE(mark.ring()->isVisible())
                    << "a seat is marked outside the play, status " << status;
                EXPECT_FALSE(mark.line()->isVisible());
                return;
            }
            // The mark is on the seat the game will ask next, which the model read from the messages.
            const int seat = game.getCurPlayName();
            ASSERT_EQ(model.seatToPlay(), seat) << "after " << model.handled() << " messages";
            ASSERT_EQ(mark.markedSeat(), seat);
            ASSERT_TRUE(mark.ring()->isVisible());
            EXPECT_EQ(mark.ring()->getPosition(), layer->seatHeadPosition(seat));
            EXPECT_EQ(mark.line()->isVisible(), seat == PlayerNameHuman && layer->isHumanTurn());
            if (seat != lastMarked) ++moves;
            lastMarked = seat;
            if (mark.line()->isVisible()) ++humanTurns;
            if (!computerPictured && seat != PlayerNameHuman && model.currentTrick().count == 2) {
                picture("turn-mark-computer.png");
                computerPictured = true;
            }
            if (!humanPictured && mark.line()->isVisible() && model.currentTrick().count == 3) {
                picture("turn-mark-person.png");
                humanPictured = true;
            }
        };
        const std::vector<int> seen = deal.play(*layer);
        ASSERT_FALSE(seen.empty());
        // The mark moved on through the 25 tricks: at least twice a trick between two checks (plays
        // that follow each other within a frame of the table are not told apart here).
        EXPECT_GE(moves, 50);
        EXPECT_GT(humanTurns, 0);
        EXPECT_GT(checks, 100);
        EXPECT_FALSE(mark.ring()->isVisible()) << "the result is up and a seat is still marked";
        EXPECT_FALSE(mark.line()->isVisible());
        EXPECT_TRUE(computerPictured);
        EXPECT_TRUE(humanPictured);
    }
}

}  // namespace
