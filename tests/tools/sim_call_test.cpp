// SPDX-License-Identifier: MIT
// Seat 0 weighs a call exactly as a computer seat weighs its own: on random hands against every kind of
// call in force, the judgement names the suit AiPlayer::isCallMain calls, or nothing when it keeps quiet.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "SimRandom.h"
#include "Simulator.h"
#include "common/CardFixture.h"
#include "flow/seat/SeatZero.h"

namespace {

TEST(SimSeatZeroCall, JudgesAsTheComputerSeatsDo) {
    SimRandomScope randomness;
    std::mt19937 setup(2024);
    std::vector<Card*> deck;
    for (int i = 0; i < kCardCount; ++i) deck.push_back(&GameManager::initcardlist()[i]);

    int quiet = 0;
    int byKind[3] = {0, 0, 0};  // first calls, reinforcements, overcalls
    for (int round = 0; round < 6000; ++round) {
        MemoryKeyValueStore store;
        GameManager gm(&store);
        const auto level = static_cast<CardPoint>(2 + setup() % 13);
        setupDeal(gm, store, level, PlayerNameNone);
        const auto me = static_cast<PlayerName>(setup() % 4);
        // The call in force: none, a single or a pair of a suit by any seat (this one included), no-trump.
        const int standing = static_cast<int>(setup() % 4);
        if (standing > 0) {
            CallMainKind call;
            call.caller = static_cast<PlayerName>(setup() % 4);
            if (standing == 3) {
                call.callSuit = CardTypeJoker;
                call.callPoint = CardPointBigJoker;
                call.count = 2;
            } else {
                call.callSuit = static_cast<CardType>(setup() % 4);
                call.callPoint = level;
                call.count = standing;
            }
            gm.setCallMainKind(call);
        }
        AiPlayer seat;
        seat.setPlayerName(me);
        std::shuffle(deck.begin(), deck.end(), setup);
        const int handSize = 12 + static_cast<int>(setup() % 14);
        for (int i = 0; i < handSize; ++i) seat.insertCard(deck[static_cast<std::size_t>(i)]);

        // Both re-seed from the same clock, so both draw the same number.
        simrandom::startDeal(static_cast<std::uint32_t>(round));
        const CardType judged = judgeCall(seat, gm);
        simrandom::startDeal(static_cast<std::uint32_t>(round));
        CallMainKindE what = CallMainKindEFirst;
        const bool calls = seat.isCallMain(what);
        CallMainKind after;
        gm.getCallMainKind(&after);
        ASSERT_EQ(judged, calls ? after.callSuit : CardTypeNone)
            << "round " << round << " seat " << me << " level " << level << " standing " << standing;
        if (calls) {
            ++byKind[what];
        } else {
            ++quiet;
        }
    }
    // Every kind of answer was met often enough to mean something.
    EXPECT_GT(quiet, 1000);
    EXPECT_GT(byKind[CallMainKindEFirst], 20);
    EXPECT_GT(byKind[CallMainKindEDouble], 5);
    EXPECT_GT(byKind[CallMainKindEOver], 20);
    Player::setGameManager(nullptr);
}

}  // namespace
