// SPDX-License-Identifier: MIT
// A threaded table whose frames stop in the middle of a trick while the game plays on: once the frames
// resume, every late message is handled, in order, and the table ends up where the game is.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "TableFixture.h"
#include "flow/seat/SeatZero.h"

namespace {

using tabletest::TableTest;

// The human as the simulator plays seat 0: a picture of the deal built from the messages the table
// handles, and a computer seat's choice of play taken on it. It also checks that the plays reach the
// table in the game's order.
class Human {
  public:
    void observe(const CmdMsg& msg, GameLayer& table) {
        RulesScope scope(&seat_.picture());
        switch (msg.type) {
            case CmdType::GameInfo: {
                const auto* info = msg.get<GameManagerMsg>();
                seat_.begin(info->playerPoint, info->aiPoint, static_cast<PlayerName>(info->mainName));
                break;
            }
            case CmdType::DealCard:
                seat_.addCard(cardOfId(msg.get<DealtCard>()->card));
                break;
            case CmdType::CallMain:
                seat_.setCall(*msg.get<CallMainKind>());
                break;
            case CmdType::CallMainOver: {
                const auto* call = msg.get<CallMainKind>();
                if (call->callSuit != CardTypeNone) seat_.setCall(*call);
                seat_.setDeclarer(table.getCardPlay().getGameManager().getMainName());
                break;
            }
            case CmdType::PlayerPlayCards:
            case CmdType::Seat1PlayCards:
            case CmdType::Seat2PlayCards:
            case CmdType::Seat3PlayCards: {
                const auto seat = static_cast<PlayerName>(
                    msg.type == CmdType::PlayerPlayCards ? 0 : static_cast<int>(msg.type) - 8);
                if (next_ != PlayerNameNone && seat != next_) faults_.push_back("a play out of turn");
                CardList cards = msg.get<CardIds>()->cards();
                bool closed = false;
                PlayerName winner = PlayerNameNone;
                if (!seat_.applyPlay(seat, cards, closed, winner))
                    faults_.push_back("seat 0 played a card it lacks");
                next_ = closed ? winner : static_cast<PlayerName>((seat + 1) % 4);
                tricks_ += closed ? 1 : 0;
                break;
            }
            case CmdType::PlayerTurn:
                turn_ = true;
                break;
            case CmdType::PlayError:
                if (msg.get<PlayErrorMsg>()->code == 0) faults_.push_back("a play was refused");
                break;
            default:
                break;
        }
    }

    // The play for the human's turn, highest first.
    CardList choose(CardPlay& game) {
        turn_ = false;
        RulesScope scope(&seat_.picture());
        const CardVec play = seat_.choosePlay(game.getGameManager());
        return CardList(play.begin(), play.end());
    }

    std::multiset<const Card*> hand() {
        const CardVec cards = handCards(seat_.seat());
        return {cards.begin(), cards.end()};
    }
    std::string compareTrick(const CardPlay& game) const { return seat_.compareTrick(game.getGameManager()); }
    bool isTurn() const { return turn_; }
    int tricks() const { return tricks_; }
    const std::vector<std::string>& faults() const { return faults_; }

  private:
    SeatZero seat_;
    PlayerName next_ = PlayerNameNone;
    bool turn_ = false;
    int tricks_ = 0;
    std::vector<std::string> faults_;
};

std::multiset<const Card*> tableHand(const GameLayer& table) {
    std::multiset<const Card*> out;
    for (const CardSprite* s : table.getHandSprites()) out.insert(s->getCard());
    return out;
}

class LateMessagesTest : public TableTest {};

TEST_F(LateMessagesTest, FramesStoppedMidTrickCatchUpWithTheGame) {
    // A computer seat declares, so the human never buries.
    tabletest::storeLevels(levels_, 2, PlayerNameRight);
    // The seats re-seed from the clock: a clock that stands still makes the deal the same every time.
    Random::srand(11);
    Random::setFixedClock(1700000000);
    Human human;
    TableOptions options;
    options.tick = std::chrono::milliseconds(1);
    GameLayer* table = openTable(options, [&](GameLayer& t) {
        t.setMessageObserver([&human, &t](const CmdMsg& msg) { human.observe(msg, t); });
    });
    ASSERT_NE(table, nullptr);
    CardPlay& game = table->getCardPlay();
    ThreadCmdManager& channel = game.getThreadCmdManager();

    auto frame = [&] {
        app_->step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    };
    int humanPlays = 0;
    int pauses = 0;
    std::size_t mostLate = 0;
    for (int i = 0; i < 200000 && !table->isGameFinished(); ++i) {
        frame();
        if (!human.isTurn() || channel.cmdSizeBackToUI() != 0) continue;
        ASSERT_EQ(table->getGameStatus(), GameStatusHumanPlay);
        // Caught up at the human's turn: the table's picture is the game's.
        EXPECT_EQ(human.compareTrick(game), "") << "human play " << humanPlays;
        EXPECT_EQ(tableHand(*table), human.hand()) << "human play " << humanPlays;

        channel.pushCmdToBack(CmdMsg::cards(CmdType::PlayerPlay, human.choose(game)));
        ++humanPlays;
        if (humanPlays % 4 != 1) continue;

        // The frames stop while the game plays the rest of this trick and the next up to the human's
        // turn (or to the end of the deal); its messages wait for the table.
        ++pauses;
        bool ranOn = false;
        for (int wait = 0; wait < 20000 && !ranOn; ++wait) {
            const GameStatus status = table->getGameStatus();
            ranOn =
                status == GameStatusOver || (status == GameStatusHumanPlay && channel.cmdSizeBackToUI() >= 4);
            if (!ranOn) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ASSERT_TRUE(ranOn) << "the game did not play on while the frames stood still";
        mostLate = std::max(mostLate, static_cast<std::size_t>(channel.cmdSizeBackToUI()));
    }
    ASSERT_TRUE(table->isGameFinished()) << "the deal did not end";
    EXPECT_EQ(human.faults(), std::vector<std::string>{});
    // One play of the human in every trick, however many cards the tricks took.
    EXPECT_EQ(humanPlays, human.tricks());
    EXPECT_GE(human.tricks(), 13) << "a deal of few tricks leaves few to pause in";
    EXPECT_GE(pauses, 3);
    EXPECT_GE(mostLate, 6u) << "the pauses left few messages late";
    EXPECT_TRUE(table->getHandSprites().empty());
    EXPECT_EQ(channel.cmdSizeBackToUI(), 0);
}

}  // namespace
