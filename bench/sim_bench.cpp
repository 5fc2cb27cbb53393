// SPDX-License-Identifier: MIT
// The simulator's speed: whole deals of the stepped simulator (game loop, table side, seat 0's decisions
// and every check) per second on one core, and the cost of one computer decision (to play, to bury, to
// call), with its mean and its 99th percentile over the decisions of many deals. A counting allocator
// reports the heap allocations a deal takes, beside the list nodes it takes from the node pool; the
// arena's games are counted the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "ArenaGame.h"
#include "ArenaRandom.h"
#include "SimRandom.h"
#include "Simulator.h"
#include "Strategy.h"
#include "ai/AiDeal.h"
#include "ai/AiPlayer.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"
#include "rules/NodePool.h"

#include "CountingAllocator.h"

namespace {

void BM_SteppedSimulatorDeals(benchmark::State& state) {
    SimOptions options;
    options.seed = 1;
    Simulator sim(options);
    SimRandomScope randomness;
    DealOutcome out;
    std::uint64_t deal = 0;
    std::uint64_t failed = 0;
    const long heapBefore = countedAllocations.load(std::memory_order_relaxed);
    const std::size_t nodesBefore = nodepool::nodesTakenOnThread();
    for (auto _ : state) {
        sim.playDeal(++deal, out);
        failed += out.failures.empty() ? 0 : 1;
        benchmark::DoNotOptimize(out.record.score);
    }
    const auto deals = static_cast<double>(deal == 0 ? 1 : deal);
    state.counters["heap_allocs/deal"] =
        static_cast<double>(countedAllocations.load(std::memory_order_relaxed) - heapBefore) / deals;
    state.counters["pool_nodes/deal"] =
        static_cast<double>(nodepool::nodesTakenOnThread() - nodesBefore) / deals;
    state.SetItemsProcessed(static_cast<std::int64_t>(deal));
    state.counters["deals_per_second"] =
        benchmark::Counter(static_cast<double>(deal), benchmark::Counter::kIsRate);
    state.counters["failed_deals"] = static_cast<double>(failed);
}
BENCHMARK(BM_SteppedSimulatorDeals)->Unit(benchmark::kMicrosecond);

// The arena's games of the computer seats against themselves, one after another on one thread, with the
// heap allocations a game takes.
void BM_ArenaNormalGames(benchmark::State& state) {
    arena::GameRandomScope randomness;
    const StrategyKind* normal = findStrategy("normal");
    std::uint64_t game = 0;
    std::uint64_t failed = 0;
    const long heapBefore = countedAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        GameSetup setup;
        setup.seed = ++game;
        setup.team02 = normal;
        setup.team13 = normal;
        const GameResult result = playGame(setup);
        failed += result.ok ? 0 : 1;
        benchmark::DoNotOptimize(result.score);
    }
    const auto games = static_cast<double>(game == 0 ? 1 : game);
    state.counters["heap_allocs/deal"] =
        static_cast<double>(countedAllocations.load(std::memory_order_relaxed) - heapBefore) / games;
    state.counters["deals_per_second"] =
        benchmark::Counter(static_cast<double>(game), benchmark::Counter::kIsRate);
    state.counters["failed_deals"] = static_cast<double>(failed);
}
BENCHMARK(BM_ArenaNormalGames)->Unit(benchmark::kMicrosecond);

using Clock = std::chrono::steady_clock;

// Durations of single decisions, in nanoseconds.
class DecisionTimes {
  public:
    template <class F>
    void time(F&& decide) {
        const long heapBefore = countedAllocations.load(std::memory_order_relaxed);
        const auto start = Clock::now();
        decide();
        const auto end = Clock::now();
        heapAllocations_ += countedAllocations.load(std::memory_order_relaxed) - heapBefore;
        samples_.push_back(
            static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()));
    }

    void report(benchmark::State& state) {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        double sum = 0.0;
        for (double s : samples_) sum += s;
        const auto at = [&](double q) {
            return samples_[std::min(samples_.size() - 1,
                                     static_cast<std::size_t>(q * static_cast<double>(samples_.size())))];
        };
        state.counters["decisions"] = static_cast<double>(samples_.size());
        state.counters["mean_ns"] = sum / static_cast<double>(samples_.size());
        state.counters["p50_ns"] = at(0.50);
        state.counters["p99_ns"] = at(0.99);
        state.counters["max_ns"] = samples_.back();
        state.counters["heap_allocs/decision"] =
            static_cast<double>(heapAllocations_) / static_cast<double>(samples_.size());
    }

  private:
    std::vector<double> samples_;
    long heapAllocations_ = 0;
};

// One deal of four computer seats on a rules object of its own, the way the game thread plays it, with
// the chosen decision kind timed.
enum class Decision { Play, Bury, Call };

class TimedDeal {
  public:
    // The level runs from 2 to 14: seed 1 gives 3, seed 12 gives 14, seed 13 gives 2. The keys are
    // written and the store attached before init() runs.
    TimedDeal(std::uint32_t seed, DecisionTimes& times, Decision timed) : times_(times), timed_(timed) {
        simrandom::startDeal(seed);
        store_.setIntegerForKey(rules_.playerPointKey, 2 + static_cast<int>(seed % 13));
        store_.setIntegerForKey(rules_.aiPointKey, 2 + static_cast<int>(seed % 13));
        store_.setIntegerForKey(rules_.mainPlayerKey, static_cast<int>(seed % 5));
        rules_.setKeyValueStore(&store_);
        Player::setGameManager(&rules_);
        rules_.init();
        for (int s = 0; s < 4; ++s) {
            seats_[s].setPlayerName(static_cast<PlayerName>(s));
            ptrs_[s] = &seats_[s];
        }
    }
    // The manager pointer is shared by all players and points at a member here, so it is cleared
    // before that member dies. Two of these objects must not be alive at once.
    ~TimedDeal() { Player::setGameManager(nullptr); }

    void play() {
        deal();
        const PlayerName declarer = rules_.getMainName();
        AiPlayer& d = seats_[declarer];
        // Dealing has used 4 x 25 = 100 cards, so these eight draws must follow deal(); they bring
        // the declarer to 33 before burying.
        for (int i = 0; i < 8; ++i) d.insertCard(rules_.getRandCard());
        if (timed_ == Decision::Bury) {
            times_.time([&] { d.pressCard(); });
        } else {
            d.pressCard();
        }
        for (;;) {
            AiPlayer& seat = seats_[rules_.getCurPlayName()];
            CardList chosen;
            if (timed_ == Decision::Play) {
                times_.time([&] { seat.playCard(chosen); });
            } else {
                seat.playCard(chosen);
            }
            CardList cards = AiDeal::displayOrder(rules_, chosen);
            // A refused removal ends the deal early; samples taken so far stay in the figures.
            if (!seat.deletePlayCards(cards)) return;
            bool won = false;
            rules_.insertPlayCardSession(seat.getPlayerName(), cards, won);
            if (rules_.setNextPlayerCardName()) return;
        }
    }

  private:
    // Dealing with the computer seats' calls every third step and in the calling window.
    void deal() {
        // isCallMain puts a successful call in force itself, so `what` is not needed here. It
        // refuses below 13 cards, so the asks at steps 3 to 12 are timed as quick refusals.
        auto ask = [&](int s) {
            CallMainKindE what = CallMainKindEFirst;
            bool called = false;
            if (timed_ == Decision::Call) {
                times_.time([&] { called = seats_[s].isCallMain(what); });
            } else {
                called = seats_[s].isCallMain(what);
            }
            return called;
        };
        for (int step = 1; step <= 25; ++step) {
            for (AiPlayer& seat : seats_) seat.insertCard(rules_.getRandCard());
            if (step % 3 == 0) {
                // The answer is ignored, so a later seat can still overcall within the same step.
                for (int s : {1, 2, 3, 0}) ask(s);
            }
        }
        for (int round = 0; round < 2; ++round) {
            for (int s : {1, 3, 2, 0}) {
                // Leaves only the inner loop: after a call in the first round, the second still
                // lets the seats answer it.
                if (ask(s)) break;
            }
        }
        // Without a declarer yet, the standing call's caller takes the seat, or the human seat if
        // nobody called.
        if (rules_.getMainName() == PlayerNameNone) {
            CallMainKind call;
            rules_.setMainName(rules_.getCallMainKind(&call) ? call.caller : PlayerNameHuman);
        }
    }

    DecisionTimes& times_;
    Decision timed_;
    // Declared before rules_, so it is destroyed after the object that was given its address.
    MemoryKeyValueStore store_;
    GameManager rules_;
    std::array<AiPlayer, 4> seats_;
    AiDeal::Seats ptrs_{};
};

// One iteration is a whole deal but yields a varying number of samples: one for burying, 34 to 40
// for calling. The samples gather in `times` across deals and are reported after the loop, outside
// the measured time.
void decisionBenchmark(benchmark::State& state, Decision timed) {
    SimRandomScope randomness;
    DecisionTimes times;
    std::uint32_t seed = 0;
    for (auto _ : state) {
        TimedDeal deal(++seed, times, timed);
        deal.play();
    }
    times.report(state);
}

void BM_ComputerPlayDecision(benchmark::State& state) { decisionBenchmark(state, Decision::Play); }
void BM_ComputerBuryDecision(benchmark::State& state) { decisionBenchmark(state, Decision::Bury); }
void BM_ComputerCallDecision(benchmark::State& state) { decisionBenchmark(state, Decision::Call); }
// The microseconds apply to the whole deal; the per-decision counters are in nanoseconds.
BENCHMARK(BM_ComputerPlayDecision)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputerBuryDecision)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputerCallDecision)->Unit(benchmark::kMicrosecond);

}  // namespace
