// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "rules/CallMainKind.h"
#include "rules/Card.h"

class AiPlayer;
class GameManager;

// How much the expert seat may think per play: the worlds drawn, and the most candidate plays weighed.
struct ExpertBudget {
    int worlds = 32;
    int candidates = 12;
    // How many standard errors a play's mean gain over the computer seat's own choice must stand above
    // zero before it replaces that choice: a few worlds say little.
    double margin = 1.0;
    // When above zero: after half the worlds only the seat's own choice and this many of the best go on,
    // in as many more worlds as the rest of the budget pays for. Zero weighs every candidate in every
    // world.
    int finalists = 3;
};

// The expert seat (高手): before each play it imagines the hidden cards many times over, plays the rest
// of the deal out in each imagined world with the computer seats' own routines for all four seats, and
// plays the candidate with the best mean result for its side.
//
// Calling and burying are the computer seats' own. The seat keeps, for the deal, the calls it has seen
// shown: their cards are in the callers' hands until played. It knows nothing hidden: the computer
// seat's routines it asks for its own choice and its candidates are asked on a rules object of the
// seat's own view, where no other hand is, nor (for a seat that is not the declarer) the bottom.
class ExpertPlayer {
  public:
    explicit ExpertPlayer(ExpertBudget budget = ExpertBudget()) : budget_(budget) {}

    // A call the seat saw shown in this deal.
    void noteCall(const CallMainKind& call) { calls_.push_back(call); }
    // A new deal begins: what was seen of the last one is forgotten.
    void newDeal() { calls_.clear(); }

    // The seat's turn on its rules object: the cards to play (a lead on an empty trick), each one held,
    // and a play the game's checks accept. The hand is not changed. `seed` fixes every draw the decision
    // makes; the game's own randomness is drawn from only by the computer seat's own choice, exactly as
    // that seat would draw it.
    CardList choosePlay(AiPlayer& seat, GameManager& gm, std::uint64_t seed) const;

    // The candidates weighed for the turn: distinct legal plays, the computer seat's own choice first.
    // (For the tests.) `ownChoice` is that choice.
    std::vector<CardList> candidates(AiPlayer& seat, GameManager& gm, const CardList& ownChoice) const;

    // The seed of a decision: the seat's seed for the deal, and the decision's place in it.
    static std::uint64_t decisionSeed(std::uint64_t dealSeed, int cardsPlayed, PlayerName seat);

    const ExpertBudget& budget() const { return budget_; }
    const std::vector<CallMainKind>& calls() const { return calls_; }

  private:
    ExpertBudget budget_;
    std::vector<CallMainKind> calls_;
};
