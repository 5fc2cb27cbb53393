// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "ai/AiPlayer.h"
#include "ai/expert/ExpertPlayer.h"
#include "rules/CallMainKind.h"
#include "rules/GameManager.h"

// The expert seat's calling turns and bury where the game runs them: the table's computer seats, and the
// hint and auto-play for seat 0, take the same decisions as the arena's expert.

// The calls the order of calls allows the seat now (`standing` the call in force, null: none): for each
// suit its level pair when held, else its single level card, and each pair of jokers held.
std::vector<CallMainKind> allowedCalls(const Player& seat, const GameManager& gm,
                                       const CallMainKind* standing);

// The expert's choice at one calling turn on the rules object `gm`: true, with the call (its caller the
// seat), when it calls now. Nothing is recorded.
bool expertCallTurn(const ExpertPlayer& expert, AiPlayer& seat, GameManager& gm, std::uint64_t seed,
                    CallMainKind& call);

// What kind of call `call` is against the call in force: a first call, a caller's own pair, an overcall.
CallMainKindE callKindOf(const GameManager& gm, const CallMainKind& call);
