// SPDX-License-Identifier: MIT
// Cost of the rules at the heart of every turn: splitting a play into its parts, and recording a whole
// trick (lead, follows, ruffs, over-ruffs) with the judgement of who takes it.
#include <benchmark/benchmark.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "rules/GameManager.h"
#include "rules/Player.h"

namespace {

// "AS KS 10H SJ BJ": rank then suit letter; repeated cards take the other deck's copy.
CardList cards(const std::string& text) {
    static const std::string ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    static const std::string suits = "DCHS";
    Card* all = GameManager::initcardlist();
    std::array<bool, kCardCount> used{};
    CardList out;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        int index = -1;
        if (token == "BJ") {
            index = 0;
        } else if (token == "SJ") {
            index = 2;
        } else {
            const int suit = static_cast<int>(suits.find(token.back()));
            for (int r = 0; r < 13; ++r) {
                if (ranks[r] == token.substr(0, token.size() - 1)) index = 4 + suit * 13 + r;
            }
        }
        const int step = index < 4 ? 1 : 52;
        if (used[index]) index += step;
        used[index] = true;
        out.push_back(&all[index]);
    }
    return out;
}

struct Deal {
    MemoryKeyValueStore store;
    GameManager gm{&store};

    explicit Deal(CardType call) {
        store.setIntegerForKey(gm.playerPointKey, CardPoint2);
        store.setIntegerForKey(gm.aiPointKey, CardPoint2);
        store.setIntegerForKey(gm.mainPlayerKey, PlayerNameHuman);
        gm.init();
        CallMainKind kind;
        kind.callSuit = call;
        kind.caller = PlayerNameHuman;
        kind.count = 1;
        gm.setCallMainKind(kind);
        gm.setMainName(PlayerNameHuman);
        Player::setGameManager(&gm);
    }
};

// A 25-card holding handed over highest first, as the computer seats analyse a whole hand.
void BM_AnalyzeHand(benchmark::State& state) {
    Deal deal(CardTypeHeart);
    const CardList hand = cards("BJ BJ SJ 2H 2H 2S AH AH KH QH QH 9H 9H 8H 8H AS KS KS QS QS 7S 5C 5C 4C 3D");
    for (auto _ : state) {
        CardList singles;
        PairList pairs;
        TractorList tractors;
        deal.gm.analyzePlayCards(hand, singles, pairs, tractors);
        benchmark::DoNotOptimize(tractors);
    }
}
BENCHMARK(BM_AnalyzeHand);

// A dump with a tractor, a pair and singles, as the human's play check analyses it.
void BM_AnalyzeDump(benchmark::State& state) {
    Deal deal(CardTypeHeart);
    const CardList dump = cards("AS AS KS KS QS QS 9S 9S 7S 4S");
    for (auto _ : state) {
        CardList singles;
        PairList pairs;
        TractorList tractors;
        deal.gm.analyzePlayCards(dump, singles, pairs, tractors);
        benchmark::DoNotOptimize(tractors);
    }
}
BENCHMARK(BM_AnalyzeDump);

// Four plays into one trick and closing it, for each lead shape; the dump is ruffed and over-ruffed,
// the most expensive judgement. Each round starts a fresh deal at level 2 (its construction is included:
// it is small next to the trick).
void runTrick(benchmark::State& state, CardType call, const std::array<const char*, 4>& plays) {
    std::vector<CardList> lists;
    for (const char* p : plays) lists.push_back(cards(p));
    MemoryKeyValueStore store;
    CallMainKind kind;
    kind.callSuit = call;
    kind.caller = PlayerNameHuman;
    kind.count = 1;
    for (auto _ : state) {
        GameManager gm(&store);
        gm.setCallMainKind(kind);
        gm.setMainName(PlayerNameHuman);
        for (int seat = 0; seat < 4; ++seat) {
            bool won = false;
            gm.insertPlayCardSession(static_cast<PlayerName>(seat), lists[seat], won);
            gm.setNextPlayerCardName();
        }
        benchmark::DoNotOptimize(gm.getPlayCardSession().winner);
    }
}

void BM_TrickSingles(benchmark::State& state) { runTrick(state, CardTypeHeart, {"10S", "QS", "3H", "SJ"}); }
BENCHMARK(BM_TrickSingles);

void BM_TrickTractors(benchmark::State& state) {
    runTrick(state, CardTypeHeart, {"8C 8C 7C 7C", "10C 10C 9C 9C", "4H 4H 3H 3H", "7H 7H 6H 6H"});
}
BENCHMARK(BM_TrickTractors);

void BM_TrickDumpRuffedAndOverRuffed(benchmark::State& state) {
    runTrick(state, CardTypeHeart,
             {"KS KS QS QS 9S 9S", "7H 7H 6H 6H 5H 5H", "10H 10H 9H 9H 8H 8H", "JH JH 4H 4H 3H 3H"});
}
BENCHMARK(BM_TrickDumpRuffedAndOverRuffed);

}  // namespace
