// SPDX-License-Identifier: MIT
// Many seeded deals of four computer seats: every dump that reaches the trick stands against the other
// three hands (the check would cut none of them down), and every one the check cut down was played as
// its smallest part with the rest kept in the hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

#include "ai/AiDeal.h"
#include "common/CardFixture.h"
#include "rules/PlayRules.h"
#include "rules/Random.h"

namespace {

#ifdef SHENGJI_SANITIZED_BUILD
constexpr unsigned kDeals = 300;  // the sanitizer builds run the same walk, shorter
#else
constexpr unsigned kDeals = 10000;
#endif

std::mt19937 g_generator;
int dealRand() { return static_cast<int>(g_generator() & 0x7fffffffu); }
void dealSeed(unsigned /*seed*/) {}

struct Figures {
    int dumps = 0;  // multi-part leads the seats chose
    int cutDowns = 0;
};

bool isDump(const GameManager& gm, const CardList& cards) {
    CardList singles;
    PairList pairs;
    TractorList tractors;
    gm.analyzePlayCards(cards, singles, pairs, tractors);
    return singles.size() + pairs.size() + tractors.size() > 1;
}

void playOne(unsigned seed, Figures& figures) {
    g_generator.seed(seed);
    MemoryKeyValueStore store;
    store.setIntegerForKey("PlayerPointKey", 2 + static_cast<int>(seed % 13));
    store.setIntegerForKey("AIPOINTKEY", 2 + static_cast<int>(seed / 13 % 13));
    store.setIntegerForKey("MAINPLAYERKEY", static_cast<int>(seed % 5));
    GameManager gm(&store);
    gm.init();
    Player::setGameManager(&gm);
    std::array<AiPlayer, 4> seats;
    AiDeal::Seats ptrs{};
    SeatHands hands{};
    for (int s = 0; s < 4; ++s) {
        seats[s].setPlayerName(static_cast<PlayerName>(s));
        ptrs[s] = &seats[s];
        hands[s] = &seats[s];
    }

    AiDeal::Hooks hooks;
    hooks.afterPlay = [&](const AiDeal::Play& play) {
        if (!play.lead) return;
        const CardList& chosen = play.cutDown ? play.attempted : play.cards;
        if (isDump(gm, chosen)) ++figures.dumps;
        // The play is in the trick and out of the leader's hand; the other three hands are as they were
        // when the check ran.
        CardList again = play.cards;
        EXPECT_TRUE(checkDumpCards(gm, hands, play.seat, again))
            << "seed " << seed << " trick " << play.trickIndex << ": seat " << play.seat << " led "
            << toString(play.cards) << ", which another hand beats";
        if (!play.cutDown) return;
        ++figures.cutDowns;
        CardList whole = play.attempted;
        EXPECT_FALSE(checkDumpCards(gm, hands, play.seat, whole)) << "seed " << seed;
        EXPECT_EQ(toString(whole), toString(play.cards)) << "seed " << seed;
        // What was not played is still in the hand.
        for (const Card* c : play.attempted) {
            const bool played = std::find(play.cards.begin(), play.cards.end(), c) != play.cards.end();
            EXPECT_EQ(seats[play.seat].holdsCard(c), !played) << "seed " << seed << " " << cardName(c);
        }
    };
    const AiDeal::Result result = AiDeal::playDeal(gm, ptrs, true, hooks);
    EXPECT_TRUE(result.complete) << "seed " << seed << ": " << result.fault;
    Player::setGameManager(nullptr);
}

TEST(DumpRule, NoComputerDumpStandsThatTheCheckWouldCutDown) {
    Random::setGenerator(dealRand, dealSeed);
    Random::setFixedClock(1700000000);
    Figures figures;
    for (unsigned seed = 1; seed <= kDeals && !::testing::Test::HasFatalFailure(); ++seed)
        playOne(seed, figures);
    Random::reset();
    std::printf("%u deals: %d computer dumps, %d cut down\n", kDeals, figures.dumps, figures.cutDowns);
    // The deals do reach dumps. Cut-down ones are rare (a few in ten thousand dumps); the full run's seeds
    // are known to reach some, so the cut-down path is walked too.
    EXPECT_GT(figures.dumps, static_cast<int>(kDeals));
#ifndef SHENGJI_SANITIZED_BUILD
    EXPECT_GT(figures.cutDowns, 0);
#endif
}

}  // namespace
