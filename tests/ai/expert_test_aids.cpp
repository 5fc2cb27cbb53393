// SPDX-License-Identifier: MIT
// The table's aids at 高手: the hint and auto-play of seat 0 call and bury as the expert does, and at
// 普通 as the computer seat does.
#include <gtest/gtest.h>

#include <random>

#include "ai/expert/ExpertLevel.h"
#include "expert_test.h"
#include "flow/seat/ExpertTurns.h"
#include "flow/seat/SeatZero.h"

namespace {

const ExpertBudget kAidsBudget{2, 4, 1.0, 3, 24, 8};

std::uint64_t foldCards(const std::vector<Card*>& cards) {
    std::uint64_t seed = 0;
    for (const Card* card : cards)
        seed = seed * 131 + static_cast<std::uint64_t>(card->suit * 15 + card->point);
    return seed;
}

// Seat 0's picture with `count` cards of a shuffled deck, the call in force and the declarer as given.
struct AidsDeal {
    AidsDeal(unsigned seed, int count, ComputerLevel level) {
        std::mt19937 rng(seed);
        Card* all = GameManager::initcardlist();
        std::vector<Card*> deck;
        for (int i = 0; i < kCardCount; ++i) deck.push_back(&all[i]);
        std::shuffle(deck.begin(), deck.end(), rng);
        cards.assign(deck.begin(), deck.begin() + count);
        seat.setComputerLevel(level, kAidsBudget);
        seat.begin(2 + static_cast<int>(seed % 5), 2 + static_cast<int>(seed % 5), PlayerNameNone);
        // The hand sorts its cards by the picture's level.
        RulesScope scope(&seat.picture());
        for (Card* card : cards) seat.addCard(card);
    }
    std::vector<Card*> cards;
    SeatZero seat;
};

TEST(ExpertAids, TheBuryHintAndAutoPlayAreTheExpertsAtTheExpertLevel) {
    experttest::DealGenerator draws(5);
    int notNormal = 0;
    for (unsigned deal = 1; deal <= 12; ++deal) {
        AidsDeal hint(deal, 33, ComputerLevel::Expert);
        AidsDeal autoPlay(deal, 33, ComputerLevel::Expert);
        AidsDeal normal(deal, 33, ComputerLevel::Normal);
        for (AidsDeal* d : {&hint, &autoPlay, &normal}) d->seat.setDeclarer(PlayerNameHuman);

        CardList expected;
        {
            RulesScope scope(&hint.seat.picture());
            const ExpertPlayer expert(kAidsBudget);
            expected = expert.chooseBury(hint.seat.seat(), hint.seat.picture(),
                                         ExpertPlayer::burySeed(foldCards(hint.cards), PlayerNameHuman));
        }
        const CardVec hinted = hint.seat.judgeBury();
        EXPECT_EQ(CardList(hinted.begin(), hinted.end()), expected) << "deal " << deal;
        EXPECT_EQ(hint.seat.seat().getCardSize(), 33) << "the hint leaves the hand as it is";
        const CardVec buried = autoPlay.seat.chooseBury();
        EXPECT_EQ(buried, hinted) << "deal " << deal;
        EXPECT_EQ(autoPlay.seat.seat().getCardSize(), 25);
        EXPECT_EQ(autoPlay.seat.picture().getPressCard().size(), 8u);
        // The table judges its hint with the picture's rules in force.
        RulesScope scope(&normal.seat.picture());
        if (normal.seat.judgeBury() != hinted) ++notNormal;
    }
    // The levels differ somewhere, or the test would not tell them apart.
    EXPECT_GT(notNormal, 0);
}

// With no worlds for the bury (the table's budget) the expert buries the computer seat's own eight, as
// pressCard takes them out of the hand.
TEST(ExpertAids, WithNoBuryWorldsTheExpertBuriesAsTheComputerSeat) {
    experttest::DealGenerator draws(7);
    ExpertBudget budget = kAidsBudget;
    budget.buryWorlds = 0;
    for (unsigned deal = 1; deal <= 12; ++deal) {
        AidsDeal expert(deal, 33, ComputerLevel::Normal);
        expert.seat.setDeclarer(PlayerNameHuman);
        RulesScope scope(&expert.seat.picture());
        const CardList chosen =
            ExpertPlayer(budget).chooseBury(expert.seat.seat(), expert.seat.picture(), deal);
        EXPECT_EQ(expert.seat.seat().getCardSize(), 33);
        const CardVec own = expert.seat.chooseBury();
        EXPECT_EQ(chosen, CardList(own.begin(), own.end())) << "deal " << deal;
    }
}

TEST(ExpertAids, TheCallHintIsTheExpertsAtTheExpertLevel) {
    experttest::DealGenerator draws(6);
    int asked = 0;
    for (unsigned deal = 1; deal <= 40; ++deal) {
        AidsDeal aids(deal, 18, ComputerLevel::Expert);
        const std::vector<CallMainKind> allowed =
            allowedCalls(aids.seat.seat(), aids.seat.picture(), nullptr);
        if (allowed.empty()) continue;
        ++asked;
        CallMainKind call;
        bool calls = false;
        {
            RulesScope scope(&aids.seat.picture());
            const ExpertPlayer expert(kAidsBudget);
            const std::mt19937 before = experttest::generator();
            calls =
                expertCallTurn(expert, aids.seat.seat(), aids.seat.picture(),
                               ExpertPlayer::callSeed(foldCards(aids.cards), 18 * 4, PlayerNameHuman), call);
            experttest::generator() = before;
        }
        EXPECT_EQ(aids.seat.chooseCall(), calls ? call.callSuit : CardTypeNone) << "deal " << deal;
    }
    EXPECT_GT(asked, 0);
}

}  // namespace
