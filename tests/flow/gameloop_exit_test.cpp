// SPDX-License-Identifier: MIT
// Leaving the deal: the exit request in every phase, nothing handled after the loop stops, nothing left
// behind, and an owner that destroys the controller while its thread waits.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "common/CasePrinter.h"
#include "flow/GameLoopTestSupport.h"

namespace {

// Where the table asks to leave, and what it sends before.
enum class ExitAt {
    BeforeTheFirstTick,    // queued before the loop starts: dealing
    CallWindow,            // while the computer seats may still call
    Countdown,             // instead of ending the countdown
    HumanBurying,          // with the bottom in the human's hand
    AfterComputerBurying,  // right after ending calling
    HumansTurn,            // instead of playing
    AfterHumansPlay,       // right after a play
    PreviousTrick,         // right after asking for the previous trick
};

struct ExitCase {
    const char* name;
    ExitAt at;
    PlayerName storedDeclarer;  // 4: a first deal (the human declares, nobody can call)
    GameStatus status;          // the phase the exit is taken in
    int ticksToAnswer;          // ticks from the request to the answer, stepped
    CmdType before;             // the last message before 20
};

const ExitCase kExitCases[] = {
    {"Dealing", ExitAt::BeforeTheFirstTick, PlayerNameNone, GameStatusDealing, 1, CmdType::GameInfo},
    {"CallWindow", ExitAt::CallWindow, PlayerNameNone, GameStatusCallWindow, 1, CmdType::CallMainShow},
    {"Countdown", ExitAt::Countdown, PlayerNameNone, GameStatusLastCall, 1, CmdType::CallMainCountdown},
    {"HumanBurying", ExitAt::HumanBurying, PlayerNameNone, GameStatusHumanPress, 1, CmdType::PressCards},
    {"ComputerBurying", ExitAt::AfterComputerBurying, PlayerNameRight, GameStatusPlaying, 2,
     CmdType::PressOver},
    {"HumansTurn", ExitAt::HumansTurn, PlayerNameNone, GameStatusHumanPlay, 1, CmdType::PlayerTurn},
    {"Playing", ExitAt::AfterHumansPlay, PlayerNameNone, GameStatusPlaying, 2, CmdType::TrickWinner},
    {"PreviousTrick", ExitAt::PreviousTrick, PlayerNameNone, GameStatusLookBack, 2, CmdType::ShowPreCards},
};

struct ExitParam {
    ExitCase c;
    LoopMode mode;
};
SHENGJI_CASE_PRINTER(ExitParam, c.name)

std::string exitName(const testing::TestParamInfo<ExitParam>& info) {
    return std::string(info.param.c.name) + (info.param.mode == LoopMode::Stepped ? "Stepped" : "Threads");
}

std::vector<ExitParam> exitParams() {
    std::vector<ExitParam> out;
    for (const ExitCase& c : kExitCases) {
        out.push_back({c, LoopMode::Stepped});
        out.push_back({c, LoopMode::Threads});
    }
    return out;
}

class ExitInEveryPhase : public testing::TestWithParam<ExitParam> {
  protected:
    void SetUp() override { Random::setGenerator(&frontDraw, &ignoreSeed); }
    void TearDown() override { Random::reset(); }
    MemoryKeyValueStore store;
};

TEST_P(ExitInEveryPhase, StopsWithinATickAndAnswers) {
    const ExitCase& c = GetParam().c;
    const LoopMode mode = GetParam().mode;
    StackedDeck deck;
    if (c.storedDeclarer == PlayerNameNone) {
        deck = makeStackedDeck(kPairFreeHuman, kAllTwos);
    } else {
        storeLevels(store, 4, 3, c.storedDeclarer);
        deck = makeStackedDeck("BJ SJ AS KS QS 10S 3S AH KH JH 9H 5H 2H AC QC 10C 8C 6C KD JD 9D 7D 5D 2D 3D",
                               "4S 4S 4H 4H 4C 4C 4D 4D");
    }
    CardPlay cp(&store);
    cp.setTickInterval(std::chrono::milliseconds(0));
    // The tick the first message of the exit's sequence is taken in (stepped).
    std::int64_t requestedAt = -1;
    cp.setTickHook([&](CardPlay& play, std::int64_t tick) {
        if (tick == 0) deck.stack(play.getGameManager());
        // The table's request lands while the window is open (sent here so that the phase is certain).
        if (c.at == ExitAt::CallWindow && requestedAt < 0 &&
            play.getGameManager().getGameStatus() == GameStatusCallWindow) {
            requestedAt = tick;
            play.getThreadCmdManager().pushCmdToBack(CmdMsg::none(CmdType::ExitRequest));
        }
    });
    TableSide table(cp, mode);
    auto nextTick = [&] { return cp.getTickCount(); };
    table.onMessage = [&](TableSide& t, const Seen& s) {
        if (t.exitSent()) return false;
        switch (c.at) {
            case ExitAt::Countdown:
                if (s.type != CmdType::CallMainCountdown) return false;
                break;
            case ExitAt::HumanBurying:
                if (s.type != CmdType::PressCards) return false;
                break;
            case ExitAt::AfterComputerBurying:
                if (s.type != CmdType::CallMainCountdown) return false;
                t.send(CmdMsg::none(CmdType::CallMainTimeOver));
                break;
            case ExitAt::HumansTurn:
                if (s.type != CmdType::PlayerTurn) return false;
                break;
            case ExitAt::AfterHumansPlay:
                if (s.type != CmdType::PlayerTurn) return false;
                t.sendPlay(t.plainPlay());
                break;
            case ExitAt::PreviousTrick:
                if (s.type != CmdType::PlayerTurn) return false;
                t.sendLookBack();
                break;
            default:
                return false;
        }
        requestedAt = nextTick();
        t.sendExit();
        return true;
    };
    if (c.at == ExitAt::BeforeTheFirstTick) {
        table.sendExit();
        requestedAt = 0;
    }
    runDeal(cp, table, mode);

    ASSERT_FALSE(table.log().empty());
    EXPECT_EQ(table.log().back().type, CmdType::ExitGame);
    EXPECT_EQ(table.count(CmdType::ExitGame), 1);
    ASSERT_GE(table.log().size(), 2u);
    EXPECT_FALSE(cp.isRunning());
    // Stepped, the exit lands in the tick after the message that prompted it; on its own thread the
    // game may have moved on by a few ticks when the exit arrives.
    if (mode == LoopMode::Stepped) {
        EXPECT_EQ(table.log()[table.log().size() - 2].type, c.before);
        EXPECT_EQ(cp.getGameManager().getGameStatus(), c.status);
    }
    // No step after the stop: the loop stays stopped and sends nothing more.
    EXPECT_FALSE(cp.stepTick());
    table.pump();
    EXPECT_EQ(table.log().back().type, CmdType::ExitGame);
    if (mode == LoopMode::Stepped) {
        const std::int64_t answeredIn = table.log().back().tick;
        EXPECT_EQ(answeredIn - requestedAt, c.ticksToAnswer - 1);
        EXPECT_EQ(cp.getTickCount(), answeredIn + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Loop, ExitInEveryPhase, testing::ValuesIn(exitParams()), exitName);

class LoopStop : public testing::TestWithParam<LoopMode> {
  protected:
    void SetUp() override { Random::setGenerator(&frontDraw, &ignoreSeed); }
    void TearDown() override { Random::reset(); }
    MemoryKeyValueStore store;
};

TEST_P(LoopStop, NoMessageIsHandledAfterTheExit) {
    auto cp = std::make_unique<CardPlay>(&store);
    cp->setTickInterval(std::chrono::milliseconds(0));
    TableSide table(*cp, GetParam());
    // Behind the exit: a call, a play with its card list and a previous-trick request.
    table.sendExit();
    table.sendCall(CardTypeHeart);
    ASSERT_TRUE(table.sendPlay(CardList{card("AS")}));
    table.sendLookBack();
    runDeal(*cp, table, GetParam());

    EXPECT_EQ(table.types(), (std::vector<CmdType>{CmdType::GameInfo, CmdType::ExitGame}));
    EXPECT_EQ(cp->getThreadCmdManager().cmdSizeUIToBack(), 3);
    // Going away destroys what is still queued (the leak checker watches the play's card list).
    cp.reset();
}

TEST_P(LoopStop, NoMessageIsHandledAfterTheResult) {
    auto cp = std::make_unique<CardPlay>(&store);
    cp->setTickInterval(std::chrono::milliseconds(0));
    const StackedDeck deck = makeStackedDeck(kPairFreeHuman, kAllTwos);
    // An exit request that lands in the very tick of the result, one paced turn after the last card.
    std::int64_t allPlayedAt = -1;
    cp->setTickHook([&](CardPlay& play, std::int64_t tick) {
        if (tick == 0) deck.stack(play.getGameManager());
        if (allPlayedAt < 0 && play.getGameManager().getPlayCardsSize() == kDealPlayCards) allPlayedAt = tick;
        if (allPlayedAt >= 0 && tick == allPlayedAt + kTurnTicks - 1) {
            play.getThreadCmdManager().pushCmdToBack(CmdMsg::none(CmdType::ExitRequest));
        }
    });
    TableSide table(*cp, GetParam());
    runDeal(*cp, table, GetParam());
    ASSERT_EQ(table.log().back().type, CmdType::GameOver);
    EXPECT_EQ(table.count(CmdType::ExitGame), 0);
    // On its own thread the loop may also have ended before the table asked for the last trick's points.
    if (GetParam() == LoopMode::Stepped) {
        EXPECT_EQ(cp->getThreadCmdManager().cmdSizeUIToBack(), 1);
    } else {
        EXPECT_GE(cp->getThreadCmdManager().cmdSizeUIToBack(), 1);
    }

    const int queued = cp->getThreadCmdManager().cmdSizeUIToBack();
    table.sendExit();
    EXPECT_FALSE(cp->stepTick());
    EXPECT_EQ(cp->getThreadCmdManager().cmdSizeUIToBack(), queued + 1);
    EXPECT_FALSE(table.pump());
}

INSTANTIATE_TEST_SUITE_P(Loop, LoopStop, testing::Values(LoopMode::Stepped, LoopMode::Threads), loopModeName);

// ---- the owner and the game thread ----

// Polls the table until `done` holds; false if the deal ended first.
template <class Done>
bool pumpUntil(CardPlay& cp, TableSide& table, Done done) {
    while (!done()) {
        if (table.finished() || !cp.isRunning()) return false;
        if (!table.pump()) std::this_thread::yield();
    }
    return true;
}

class OwnerStops : public testing::Test {
  protected:
    void SetUp() override { Random::setGenerator(&frontDraw, &ignoreSeed); }
    void TearDown() override { Random::reset(); }
    MemoryKeyValueStore store;
};

TEST_F(OwnerStops, DestroyingWhileTheHumanIsToPlay) {
    auto cp = std::make_unique<CardPlay>(&store);
    cp->setTickInterval(std::chrono::milliseconds(0));
    const StackedDeck deck = makeStackedDeck(kPairFreeHuman, kAllTwos);
    cp->setTickHook([&](CardPlay& play, std::int64_t tick) {
        if (tick == 0) deck.stack(play.getGameManager());
    });
    TableSide table(*cp, LoopMode::Threads);
    table.onMessage = [](TableSide&, const Seen& s) { return s.type == CmdType::PlayerTurn; };
    ASSERT_TRUE(cp->startGameThread());
    EXPECT_FALSE(cp->startGameThread());
    ASSERT_TRUE(pumpUntil(*cp, table, [&] { return table.count(CmdType::PlayerTurn) > 0; }));
    // The loop waits for the human; the controller stops and joins it on its way out.
    cp.reset();
}

TEST_F(OwnerStops, DestroyingDuringTheTicksPause) {
    // The real pause of 50 ms: the stop cuts it short.
    auto cp = std::make_unique<CardPlay>(&store);
    TableSide table(*cp, LoopMode::Threads);
    ASSERT_TRUE(cp->startGameThread());
    ASSERT_TRUE(pumpUntil(*cp, table, [&] { return table.count(CmdType::GameInfo) > 0; }));
    cp.reset();
}

// ---- the host's hooks for the game thread ----

std::atomic<int> gAttached{0};
std::atomic<int> gDetached{0};
std::atomic<bool> gNameRight{false};
std::thread::id gAttachThread;
std::thread::id gDetachThread;

void recordAttach(const char* name) {
    gNameRight = std::string(name) == "Resource Load";
    gAttachThread = std::this_thread::get_id();
    ++gAttached;
}

void recordDetach() {
    gDetachThread = std::this_thread::get_id();
    ++gDetached;
}

TEST_F(OwnerStops, HostHooksAttachAndDetachTheGameThreadOnce) {
    CardPlay::setHostThreadHooks(&recordAttach, &recordDetach);
    gAttached = 0;
    gDetached = 0;
    {
        CardPlay cp(&store);
        cp.setTickInterval(std::chrono::milliseconds(0));
        TableSide table(cp, LoopMode::Threads);
        table.sendExit();
        runDeal(cp, table, LoopMode::Threads);
        EXPECT_EQ(gAttached.load(), 1);
        EXPECT_EQ(gDetached.load(), 1);
        EXPECT_TRUE(gNameRight.load());
        EXPECT_NE(gAttachThread, std::this_thread::get_id());
        EXPECT_EQ(gAttachThread, gDetachThread);
    }
    EXPECT_EQ(gDetached.load(), 1);
    CardPlay::setHostThreadHooks(nullptr, nullptr);
}

}  // namespace
