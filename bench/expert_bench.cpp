// SPDX-License-Identifier: MIT
// The expert seat's thinking time: one decision to play, at every turn of seeded deals of four computer
// seats (each turn played as the expert chose), at each budget the arena offers. The mean and the 99th
// percentile are over all the decisions timed; the budget at the table is 100 ms at the 99th percentile
// on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ArenaGame.h"
#include "ExpertStrategy.h"
#include "ai/AiDeal.h"
#include "ai/AiPlayer.h"
#include "ai/expert/ExpertPlayer.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"
#include "rules/PlayRules.h"
#include "rules/Random.h"

namespace {

using Clock = std::chrono::steady_clock;

// The deals' own draws, so that every run times the same positions.
std::uint64_t g_state = 0;
int dealRand() {
    g_state += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = g_state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<int>((z ^ (z >> 31)) >> 33);
}
void dealSeed(unsigned seed) { g_state = seed; }

// One deal of four seats, every play chosen by the expert and timed; with `buries` the declarer's bury is
// the expert's too, and timed there.
void timeDeal(std::uint32_t seed, const ExpertPlayer& expert, std::vector<double>& samples,
              std::vector<double>* buries = nullptr) {
    g_state = seed;
    MemoryKeyValueStore store;
    GameManager rules(&store);
    store.setIntegerForKey(rules.playerPointKey, 2 + static_cast<int>(seed % 13));
    store.setIntegerForKey(rules.aiPointKey, 2 + static_cast<int>(seed % 13));
    store.setIntegerForKey(rules.mainPlayerKey, static_cast<int>(seed % 4));
    rules.init();
    Player::setGameManager(&rules);
    std::array<AiPlayer, 4> seats;
    AiDeal::Seats pointers{};
    for (int s = 0; s < 4; ++s) {
        seats[s].setPlayerName(static_cast<PlayerName>(s));
        pointers[s] = &seats[s];
    }
    AiDeal::dealHands(rules, pointers, true);
    bool buried = false;
    if (buries != nullptr) {
        AiPlayer& declarer = seats[rules.getMainName()];
        for (int i = 0; i < 8; ++i) {
            if (Card* card = rules.getRandCard()) declarer.insertCard(card);
        }
        const auto start = Clock::now();
        const CardList cards =
            expert.chooseBury(declarer, rules, ExpertPlayer::burySeed(seed, declarer.getPlayerName()));
        buries->push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        buried = declarer.deletePlayCards(cards);
        if (buried) rules.setPressCard(cards);
    } else {
        buried = AiDeal::buryBottom(rules, pointers);
    }
    if (buried) {
        const SeatHands hands = {&seats[0], &seats[1], &seats[2], &seats[3]};
        for (int turn = 0; turn < 100; ++turn) {
            const PlayerName who = rules.getCurPlayName();
            AiPlayer& seat = seats[who];
            const auto start = Clock::now();
            const CardList chosen = expert.choosePlay(
                seat, rules, ExpertPlayer::decisionSeed(seed, rules.getPlayCardsSize(), who));
            samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            CardList cards = AiDeal::displayOrder(rules, chosen);
            if (rules.getPlayCardSession().kind == PlayKindNone) checkDumpCards(rules, hands, who, cards);
            if (!seat.deletePlayCards(cards)) break;
            bool won = false;
            rules.insertPlayCardSession(who, cards, won);
            if (rules.setNextPlayerCardName()) break;
        }
    }
    Player::setGameManager(nullptr);
}

void report(benchmark::State& state, std::vector<double>& samples, const char* prefix) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    double sum = 0.0;
    for (double s : samples) sum += s;
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1,
                                static_cast<std::size_t>(q * static_cast<double>(samples.size())))];
    };
    const std::string p(prefix);
    state.counters[p + "decisions"] = static_cast<double>(samples.size());
    state.counters[p + "mean_ms"] = sum / static_cast<double>(samples.size());
    state.counters[p + "p50_ms"] = at(0.50);
    state.counters[p + "p99_ms"] = at(0.99);
    state.counters[p + "max_ms"] = samples.back();
}

// The weighed bury (128 worlds a candidate; the table buries as the computer seat does), timed once a
// deal.
void BM_ExpertBury(benchmark::State& state) {
    const ExpertPlayer expert(ExpertBudget{32, 12, 1.0, 3, 128, 0});
    Random::setGenerator(dealRand, dealSeed);
    Random::setFixedClock(1700000000);
    std::vector<double> plays;
    std::vector<double> buries;
    std::uint32_t seed = 1000;
    for (auto _ : state) timeDeal(++seed, expert, plays, &buries);
    Random::reset();
    report(state, buries, "bury_");
}
BENCHMARK(BM_ExpertBury)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_ExpertDecision(benchmark::State& state) {
    const ExpertBudget budget{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1.0, 3};
    const ExpertPlayer expert(budget);
    Random::setGenerator(dealRand, dealSeed);
    Random::setFixedClock(1700000000);
    std::vector<double> samples;
    std::uint32_t seed = 0;
    for (auto _ : state) timeDeal(++seed, expert, samples);
    Random::reset();
    report(state, samples, "");
}
// Every decision of the expert seat in arena games against the normal seat, timed by kind: each calling
// turn, the bury and each play, at the table's budget.
struct KindTimes {
    std::vector<double> call;
    std::vector<double> bury;
    std::vector<double> play;
};

class TimedExpert : public Strategy {
  public:
    TimedExpert(std::uint64_t seed, KindTimes& times) : inner_(seed, ExpertBudget()), times_(times) {}
    bool chooseCall(AiPlayer& seat, const CallMainKind* standing, CallMainKind& call) override {
        const auto start = Clock::now();
        const bool out = inner_.chooseCall(seat, standing, call);
        times_.call.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return out;
    }
    void bury(AiPlayer& seat, GameManager& gm) override {
        const auto start = Clock::now();
        inner_.bury(seat, gm);
        times_.bury.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    void choosePlay(AiPlayer& seat, GameManager& gm, CardList& out) override {
        const auto start = Clock::now();
        inner_.choosePlay(seat, gm, out);
        times_.play.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

  private:
    ExpertStrategy inner_;
    KindTimes& times_;
};

void BM_ExpertKinds(benchmark::State& state) {
    KindTimes times;
    const StrategyKind timed{"timed", "", [&times](std::uint64_t seed) {
                                 return std::unique_ptr<Strategy>(new TimedExpert(seed, times));
                             }};
    const StrategyKind* normal = findStrategy("normal");
    std::uint64_t seed = 500;
    for (auto _ : state) {
        GameSetup setup;
        setup.seed = ++seed;
        setup.team02 = seed % 2 == 0 ? &timed : normal;
        setup.team13 = seed % 2 == 0 ? normal : &timed;
        benchmark::DoNotOptimize(playGame(setup).ok);
    }
    report(state, times.call, "call_");
    report(state, times.bury, "bury_");
    report(state, times.play, "play_");
}
BENCHMARK(BM_ExpertKinds)->Iterations(40)->Unit(benchmark::kMillisecond);

// worlds, candidate plays. Each iteration is one whole deal.
BENCHMARK(BM_ExpertDecision)
    ->Args({8, 8})
    ->Args({32, 12})
    ->Args({64, 12})
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace
