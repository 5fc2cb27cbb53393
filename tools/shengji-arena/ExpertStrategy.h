// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "Strategy.h"
#include "ai/expert/ExpertPlayer.h"

// The expert seat (高手): its calls, its bury and each play chosen by playing the deal out in worlds drawn
// from what the seat knows. It notes the calls it is shown at its calling turns, whose cards stay in the
// callers' hands until played.
class ExpertStrategy : public Strategy {
  public:
    ExpertStrategy(std::uint64_t seed, ExpertBudget budget);
    bool chooseCall(AiPlayer& seat, const CallMainKind* standing, CallMainKind& call) override;
    void bury(AiPlayer& seat, GameManager& gm) override;
    void choosePlay(AiPlayer& seat, GameManager& gm, CardList& out) override;

  private:
    std::uint64_t seed_;
    ExpertPlayer player_;
    int callTurns_ = 0;
};

// The expert at each budget the command line offers: "expert" and its lighter and deeper siblings.
std::vector<StrategyKind> expertStrategyKinds();
