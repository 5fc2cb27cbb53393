// SPDX-License-Identifier: MIT
// ./build/bench/record-bench: a deal rebuilt from its record at its last trick, at both computer levels
// (the time 继续上局 spends before the table is shown, on one core).
#include <benchmark/benchmark.h>

#include "flow/RecordDriver.h"
#include "rules/GameManager.h"

namespace {

using namespace recordtest;

// One deal played and recorded once per level, the computer seats at their full budget.
const LiveDeal& recorded(ComputerLevel level) {
    static const LiveDeal normal = [] {
        GameManager::initcardlist();
        PersonScript script;
        return playLive(4242, 5, 7, 1, script, ExpertBudget());
    }();
    static const LiveDeal expert = [] {
        GameManager::initcardlist();
        PersonScript script;
        script.level = ComputerLevel::Expert;
        return playLive(4242, 5, 7, 1, script, ExpertBudget());
    }();
    return level == ComputerLevel::Expert ? expert : normal;
}

void rebuildAtLastTrick(benchmark::State& state) {
    const auto level = static_cast<ComputerLevel>(state.range(0));
    const LiveDeal& live = recorded(level);
    const std::size_t count = static_cast<std::size_t>(live.journal.lastPlayIndex() + 1);
    for (auto _ : state) {
        DealStartStore store(5, 7, 1);
        CardPlay game(&store);
        game.setComputerLevel(level);
        DealRandom random(live.journal.header.seed);
        const DealReplay::Outcome outcome =
            DealReplay::rebuild(game, random, live.journal, count, DealReplay::Stop::AfterLast, {});
        if (!outcome.ok) state.SkipWithError(outcome.error.c_str());
        benchmark::DoNotOptimize(outcome.ticks);
    }
}
BENCHMARK(rebuildAtLastTrick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->ArgNames({"expert"});

}  // namespace
