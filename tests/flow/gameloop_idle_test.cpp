// SPDX-License-Identifier: MIT
// A stepped deal that jumps over its idle ticks is the same deal, message for message and tick for tick,
// as one that runs every tick; it only takes far fewer steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameLoopTestSupport.h"

namespace {

struct IdleCase {
    std::string name;
    int storedPlayerPoint = 0;  // 0: a fresh match, the declarer open
    int storedAiPoint = 0;
    PlayerName storedDeclarer = PlayerNameNone;
    const char* human = kPairFreeHuman;
    const char* bottom = kAllTwos;
    bool callWhenOffered = false;
    std::set<int> lookBackTurns;  // the previous-trick pause, in the person's turn and while playing
    ComputerLevel level = ComputerLevel::Normal;
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

// What one stepped deal showed the table.
struct SteppedRun {
    std::vector<CmdType> types;
    std::vector<std::int64_t> ticks;
    std::vector<CardList> cards;
    std::int64_t tickCount = 0;
    int steps = 0;
    bool finished = false;
};

class SkippedIdleTicks : public testing::TestWithParam<IdleCase> {
  protected:
    // The clock fixed too: the expert's thinking re-seeds from it, so both runs of a deal must read the
    // same second however long they take.
    void SetUp() override {
        Random::setGenerator(&frontDraw, &ignoreSeed);
        Random::setFixedClock(1700000000);
    }
    void TearDown() override { Random::reset(); }

    SteppedRun play(bool skip) {
        const IdleCase& c = GetParam();
        MemoryKeyValueStore store;
        if (c.storedPlayerPoint != 0)
            storeLevels(store, c.storedPlayerPoint, c.storedAiPoint, c.storedDeclarer);
        const StackedDeck deck = makeStackedDeck(c.human, c.bottom);
        CardPlay cp(&store);
        cp.setTickInterval(std::chrono::milliseconds(0));
        ExpertBudget budget;
        budget.worlds = 2;
        budget.candidates = 2;
        cp.setComputerLevel(c.level, budget);
        cp.setSkipIdleTicks(skip);
        TableSide table(cp, LoopMode::Stepped);
        table.callWhenOffered = c.callWhenOffered;
        table.lookBackTurns = c.lookBackTurns;
        // A look back while the computer seats play too: asked for once the second trick is under way.
        bool askedWhilePlaying = false;
        table.onMessage = [&](TableSide& t, const Seen& s) {
            if (!askedWhilePlaying && !c.lookBackTurns.empty() && s.type == CmdType::Seat1PlayCards &&
                t.tricks().size() == 1) {
                askedWhilePlaying = true;
                t.sendLookBack();
            }
            return false;
        };

        SteppedRun run;
        cp.beginDeal();
        // Stacked before the first tick, which a jumping loop may not run.
        deck.stack(cp.getGameManager());
        table.pump();
        while (cp.stepTick()) {
            ++run.steps;
            table.pump();
            if (cp.getTickCount() > 20000) {
                ADD_FAILURE() << "the deal did not end within 20000 ticks";
                break;
            }
        }
        table.pump();
        cp.endDeal();
        for (const Seen& s : table.log()) {
            run.types.push_back(s.type);
            run.ticks.push_back(s.tick);
            run.cards.push_back(s.cards);
        }
        run.tickCount = cp.getTickCount();
        run.finished = table.finished() && cp.getGameManager().getGameStatus() == GameStatusOver;
        return run;
    }
};

TEST_P(SkippedIdleTicks, PlayTheSameDealTickForTickInFewerSteps) {
    const SteppedRun every = play(false);
    const SteppedRun jumping = play(true);
    ASSERT_TRUE(every.finished);
    ASSERT_TRUE(jumping.finished);
    EXPECT_EQ(jumping.types, every.types);
    EXPECT_EQ(jumping.ticks, every.ticks);
    EXPECT_EQ(jumping.cards, every.cards);
    EXPECT_EQ(jumping.tickCount, every.tickCount);
    // Every tick runs once without the jump; with it, most of a deal's ticks are jumped over.
    EXPECT_EQ(every.steps + 1, every.tickCount);
    EXPECT_LT(jumping.steps * 3, every.steps);
    if (!GetParam().lookBackTurns.empty()) {
        const auto pauses = std::count(every.types.begin(), every.types.end(), CmdType::PreCardsOver);
        EXPECT_GE(pauses, 2);
    }
}

const IdleCase kIdleCases[] = {
    {"FreshMatchThePersonDeclares",
     0,
     0,
     PlayerNameNone,
     kPairFreeHuman,
     kAllTwos,
     false,
     {},
     ComputerLevel::Normal},
    {"PausesToLookBack",
     0,
     0,
     PlayerNameNone,
     kPairFreeHuman,
     kAllTwos,
     false,
     {1, 3},
     ComputerLevel::Normal},
    {"AComputerDeclaresAndBuries",
     4,
     3,
     PlayerNameRight,
     "BJ SJ AS KS QS 10S 3S AH KH JH 9H 5H 2H AC QC 10C 8C 6C KD JD 9D 7D 5D 2D 3D",
     "4S 4S 4H 4H 4C 4C 4D 4D",
     true,
     {2},
     ComputerLevel::Normal},
    {"AtTheExpertLevel",
     4,
     3,
     PlayerNameRight,
     "BJ SJ AS KS QS 10S 3S AH KH JH 9H 5H 2H AC QC 10C 8C 6C KD JD 9D 7D 5D 2D 3D",
     "4S 4S 4H 4H 4C 4C 4D 4D",
     false,
     {2},
     ComputerLevel::Expert},
};

INSTANTIATE_TEST_SUITE_P(Loop, SkippedIdleTicks, testing::ValuesIn(kIdleCases),
                         [](const testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

// With a real pause the jump is off: every tick runs, as in the game's window.
TEST(SkippedIdleTicksPaced, EveryTickRunsWithARealPause) {
    Random::setGenerator(&frontDraw, &ignoreSeed);
    MemoryKeyValueStore store;
    CardPlay cp(&store);
    cp.setTickInterval(std::chrono::milliseconds(1));
    cp.setSkipIdleTicks(true);
    std::vector<std::int64_t> hooked;
    cp.setTickHook([&](CardPlay&, std::int64_t tick) { hooked.push_back(tick); });
    cp.beginDeal();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(cp.stepTick());
    cp.requestStop();
    cp.endDeal();
    Random::reset();
    EXPECT_EQ(cp.getTickCount(), 10);
    EXPECT_EQ(hooked, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
