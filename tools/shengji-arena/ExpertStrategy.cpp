// SPDX-License-Identifier: MIT
// The arena's expert strategy: the expert seat behind the arena's strategy interface.
#include "ExpertStrategy.h"

#include <string>

// Calling and burying go to the seat's own routines, while each play comes from player_, which
// also gathers the calls seen on calling turns. expertStrategyKinds wraps the class in one factory
// per budget.
ExpertStrategy::ExpertStrategy(std::uint64_t seed, ExpertBudget budget) : seed_(seed), player_(budget) {}

bool ExpertStrategy::chooseCall(AiPlayer& seat, const CallMainKind* standing, CallMainKind& call) {
    if (standing != nullptr) player_.noteCall(*standing);
    GameManager& gm = *Player::getGameManager();
    const std::vector<CallMainKind> allowed = RandomStrategy::callChoices(seat, gm, standing);
    const std::uint64_t seed = ExpertPlayer::callSeed(seed_, callTurns_++, seat.getPlayerName());
    return player_.chooseCall(seat, gm, standing, allowed, seed, call);
}

void ExpertStrategy::bury(AiPlayer& seat, GameManager& gm) {
    const CardList cards = player_.chooseBury(seat, gm, ExpertPlayer::burySeed(seed_, seat.getPlayerName()));
    if (seat.deletePlayCards(cards)) gm.setPressCard(cards);
}

void ExpertStrategy::choosePlay(AiPlayer& seat, GameManager& gm, CardList& out) {
    // Computed afresh for each decision instead of drawn from a running generator, so no random
    // state carries over between turns.
    const std::uint64_t seed = ExpertPlayer::decisionSeed(seed_, gm.getPlayCardsSize(), seat.getPlayerName());
    out = player_.choosePlay(seat, gm, seed);
}

std::vector<StrategyKind> expertStrategyKinds() {
    struct Level {
        const char* name;
        ExpertBudget budget;
    };
    const Level levels[] = {
        {"expert", ExpertBudget()},
        {"expert-lite", ExpertBudget{8, 8, 1.0, 3, 0, 12}},
        {"expert-deep", ExpertBudget{128, 12, 1.0, 3, 0, 96}},
    };
    std::vector<StrategyKind> kinds;
    for (const Level& level : levels) {
        const ExpertBudget budget = level.budget;
        kinds.push_back({level.name,
                         "the expert seat: " + std::to_string(budget.worlds) + " worlds, up to " +
                             std::to_string(budget.candidates) + " candidate plays, " +
                             std::to_string(budget.callWorlds) + " worlds a call",
                         [budget](std::uint64_t seed) {
                             return std::unique_ptr<Strategy>(new ExpertStrategy(seed, budget));
                         }});
    }
    return kinds;
}
