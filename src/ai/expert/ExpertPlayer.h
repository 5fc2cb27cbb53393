// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "rules/CallMainKind.h"
#include "rules/Card.h"

class AiPlayer;
class GameManager;

// How much the expert seat may think per decision: the worlds drawn for a play, the most candidate plays
// weighed, and the worlds for a bury and for a call.
struct ExpertBudget {
    int worlds = 64;
    int candidates = 12;
    // How many standard errors a play's mean gain over the computer seat's own choice must stand above
    // zero before it replaces that choice: a few worlds say little.
    double margin = 1.0;
    // When above zero: after half the worlds only the seat's own choice and this many of the best go on,
    // in as many more worlds as the rest of the budget pays for. Zero weighs every candidate in every
    // world.
    int finalists = 3;
    // The worlds each bury candidate is played out in (the whole deal, from the first lead); zero buries
    // as the computer seat does. Zero at the table: in the arena the weighed bury won no more deals than
    // the computer seat's own.
    int buryWorlds = 0;
    // The worlds each call option is played out in (the rest of the dealing, the bury and the whole
    // play); zero calls as the computer seat does.
    int callWorlds = 48;
};

// The expert seat (高手): before each play it imagines the hidden cards many times over, plays the rest
// of the deal out in each imagined world with the computer seats' own routines for all four seats, and
// plays the candidate with the best mean result for its side.
//
// Its calls and its bury are the computer seat's own unless playouts show another clearly better: at a
// calling turn each call allowed, and not calling, is played out through the rest of the deal. Its bury
// weighs the computer seat's own eight against a few variants (trumps kept, a suit voided, points kept or
// buried), each played out in worlds of the other hands; another bury replaces the seat's own only when its
// mean gain stands clear of the noise. The seat keeps, for the deal, the calls it has seen shown: their cards
// are in the callers' hands until played. It knows nothing hidden: the computer seat's routines it asks for
// its own choice and its candidates are asked on a rules object of the seat's own view, where no other hand
// is, nor (for a seat that is not the declarer) the bottom.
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

    // One calling turn: true, with the suit, point and count in `call` (its caller the seat), when the seat
    // calls now. `standing` is the call in force (null: none), `allowed` every call the order of calls
    // allows the seat now. The computer seat's own judgement is drawn from the game's randomness as that
    // seat draws it; each option, not calling among them, is then played out in worlds of the cards the
    // seat has not seen (the other hands, the cards still to come, the bottom), through the rest of the
    // calling, the bury and the play. The hand and the rules object are not changed.
    bool chooseCall(AiPlayer& seat, GameManager& gm, const CallMainKind* standing,
                    const std::vector<CallMainKind>& allowed, std::uint64_t seed, CallMainKind& call) const;

    // The declarer's bury from its hand of 33: the eight cards to bury, highest first in display order.
    // The hand and the rules object are not changed. Burying them (Player::deletePlayCards, then
    // GameManager::setPressCard) is what the computer seat's pressCard does with its own eight.
    CardList chooseBury(AiPlayer& seat, GameManager& gm, std::uint64_t seed) const;
    // The buries weighed (for the tests): the computer seat's own first.
    std::vector<CardList> buryCandidates(AiPlayer& seat, GameManager& gm) const;

    // The candidates weighed for the turn: distinct legal plays, the computer seat's own choice first.
    // (For the tests.) `ownChoice` is that choice.
    std::vector<CardList> candidates(AiPlayer& seat, GameManager& gm, const CardList& ownChoice) const;

    // The seed of a decision: the seat's seed for the deal, and the decision's place in it.
    static std::uint64_t decisionSeed(std::uint64_t dealSeed, int cardsPlayed, PlayerName seat);
    // The seed of a calling turn: the seat's seed for the deal, and the turn's count in the deal.
    static std::uint64_t callSeed(std::uint64_t dealSeed, int turn, PlayerName seat);
    // The seed of the bury (no card has been played then, and the declarer buries once).
    static std::uint64_t burySeed(std::uint64_t dealSeed, PlayerName seat);

    const ExpertBudget& budget() const { return budget_; }
    const std::vector<CallMainKind>& calls() const { return calls_; }

    // A flag that, once false, ends any thinking at the next world: the deal is being given up (the
    // game stops), so the seat's own choice is taken at once. Null (the default): always thinks on.
    void setKeepThinking(const std::atomic<bool>* keepThinking) { keepThinking_ = keepThinking; }

  private:
    bool stopped() const { return keepThinking_ != nullptr && !keepThinking_->load(); }

    ExpertBudget budget_;
    const std::atomic<bool>* keepThinking_ = nullptr;
    std::vector<CallMainKind> calls_;
};
