// SPDX-License-Identifier: MIT
// The deal as a value: copying it, and playing recorded computer deals on it with the play check and the
// turn step alone. A counting allocator reports the heap allocations a deal takes while it is played.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "ai/AiDeal.h"
#include "rules/Deal.h"
#include "rules/PlayRules.h"
#include "rules/Random.h"

#include "CountingAllocator.h"

namespace {

struct RecordedDeal {
    Deal start;
    std::vector<std::pair<PlayerName, std::vector<CardId>>> plays;
};

std::vector<RecordedDeal> recordDeals(unsigned count) {
    std::vector<RecordedDeal> deals;
    Random::setFixedClock(1700000000);
    for (unsigned seed = 1; seed <= count; ++seed) {
        Random::srand(seed);
        MemoryKeyValueStore store;
        store.setIntegerForKey("PlayerPointKey", 2 + static_cast<int>(seed % 13));
        store.setIntegerForKey("AIPOINTKEY", 2 + static_cast<int>(seed / 13 % 13));
        store.setIntegerForKey("MAINPLAYERKEY", static_cast<int>(seed % 5));
        GameManager gm(&store);
        gm.init();
        RulesScope rules(&gm);
        std::array<AiPlayer, 4> seats;
        AiDeal::Seats ptrs{};
        for (int s = 0; s < 4; ++s) {
            seats[s].setPlayerName(static_cast<PlayerName>(s));
            ptrs[s] = &seats[s];
        }
        RecordedDeal deal;
        bool started = false;
        AiDeal::Hooks hooks;
        hooks.beforePlay = [&](PlayerName who, const CardList& chosen) {
            if (!started) {
                deal.start = dealOfGame(gm, {&seats[0], &seats[1], &seats[2], &seats[3]});
                started = true;
            }
            std::vector<CardId> ids;
            for (const Card* c : chosen) ids.push_back(cardIdOf(c));
            deal.plays.emplace_back(who, std::move(ids));
            return true;
        };
        if (AiDeal::playDeal(gm, ptrs, true, hooks).complete) deals.push_back(std::move(deal));
    }
    Random::reset();
    return deals;
}

const std::vector<RecordedDeal>& recorded() {
    static const std::vector<RecordedDeal> deals = recordDeals(200);
    return deals;
}

// Whole deals played on the value: every turn checked (the dump check against the other hands, the
// follow rule) and stepped (hand, trick, winner, points).
void BM_DealPlayedOnValue(benchmark::State& state) {
    const std::vector<RecordedDeal>& deals = recorded();
    std::size_t next = 0;
    long played = 0;
    long allocations = 0;
    for (auto _ : state) {
        const RecordedDeal& recordedDeal = deals[next];
        next = (next + 1) % deals.size();
        const long before = countedAllocations.load(std::memory_order_relaxed);
        Deal deal = recordedDeal.start;
        for (const auto& [seat, ids] : recordedDeal.plays) {
            const PlayCheck check = checkPlay(deal, seat, ids);
            play(deal, seat, check.cards.view());
        }
        allocations += countedAllocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(deal.score);
        ++played;
    }
    state.SetItemsProcessed(played);
    state.counters["allocs/deal"] = static_cast<double>(allocations) / static_cast<double>(played);
}
BENCHMARK(BM_DealPlayedOnValue);

// The same deals played on a rules object and four hands of lists, with the list-based checks and trick
// step the value replaces: the display order, the dump check or the follow rule, the hand's removal,
// recording and judging the play, moving the turn.
void BM_DealPlayedOnRulesObject(benchmark::State& state) {
    const std::vector<RecordedDeal>& deals = recorded();
    std::size_t next = 0;
    long played = 0;
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const RecordedDeal& recordedDeal = deals[next];
        next = (next + 1) % deals.size();
        const Deal& start = recordedDeal.start;
        auto store = std::make_unique<DealStartStore>(start.level02, start.level13, start.declarer);
        auto gm = std::make_unique<GameManager>(store.get());
        gm->init();
        if (start.hasCall) gm->setCallMainKind(start.call);
        gm->setMainName(start.declarer);
        CardList bottom;
        for (CardId id : start.bottom) bottom.push_back(cardOfId(id));
        gm->setPressCard(bottom);
        RulesScope rules(gm.get());
        auto seats = std::make_unique<std::array<AiPlayer, 4>>();
        SeatHands hands{};
        for (std::size_t s = 0; s < 4; ++s) {
            (*seats)[s].setPlayerName(static_cast<PlayerName>(s));
            hands[s] = &(*seats)[s];
            for (const DealHand::Block& block : start.hands[s].blocks) {
                for (const IdPair& p : block.pairs) {
                    (*seats)[s].insertCard(cardOfId(p.first));
                    (*seats)[s].insertCard(cardOfId(p.second));
                }
                for (CardId id : block.singles) (*seats)[s].insertCard(cardOfId(id));
            }
        }
        state.ResumeTiming();
        const long before = countedAllocations.load(std::memory_order_relaxed);
        for (const auto& [seat, ids] : recordedDeal.plays) {
            CardList chosen;
            for (CardId id : ids) chosen.push_back(cardOfId(id));
            AiPlayer& hand = (*seats)[static_cast<std::size_t>(seat)];
            CardList cards = AiDeal::displayOrder(*gm, chosen);
            if (gm->getPlayCardSession().kind == PlayKindNone) {
                checkDumpCards(*gm, hands, seat, cards);
            } else {
                benchmark::DoNotOptimize(checkFollowCards(*gm, hand, cards).accepted);
            }
            if (!hand.deletePlayCards(cards)) state.SkipWithError("a recorded play the hand does not hold");
            bool won = false;
            gm->insertPlayCardSession(seat, cards, won);
            gm->setNextPlayerCardName();
        }
        allocations += countedAllocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(gm->getScore());
        ++played;
        state.PauseTiming();
        seats.reset();
        gm.reset();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(played);
    state.counters["allocs/deal"] = static_cast<double>(allocations) / static_cast<double>(played);
}
BENCHMARK(BM_DealPlayedOnRulesObject);

// One copy of a deal in the middle of its play.
void BM_DealCopy(benchmark::State& state) {
    const RecordedDeal& recordedDeal = recorded().front();
    Deal deal = recordedDeal.start;
    for (std::size_t i = 0; i < recordedDeal.plays.size() / 2; ++i) {
        const auto& [seat, ids] = recordedDeal.plays[i];
        play(deal, seat, checkPlay(deal, seat, ids).cards.view());
    }
    for (auto _ : state) {
        Deal copy = deal;
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(sizeof(Deal));
}
BENCHMARK(BM_DealCopy);

}  // namespace
