// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "ArenaRandom.h"
#include "ai/AiPlayer.h"
#include "rules/CallMainKind.h"
#include "rules/GameManager.h"

// How a seat of the arena decides: calling, burying and playing. A new strategy is one class behind this
// interface plus its line in the list of strategyKinds().
//
// The arena asks for decisions on the seat's hand (an AiPlayer, whatever the strategy) and on the deal's
// rules object, which the seats of the calling thread also read (Player::getGameManager). A strategy
// proposes; the arena holds every proposal to the game's own rules before anything of it happens.
class Strategy {
  public:
    virtual ~Strategy() = default;

    // One of the seat's calling turns. `standing` is the call in force, null when there is none. True,
    // with the suit (0..3, 4 no-trump), the point shown and the number of cards (1 or 2) in `call`, when
    // the seat calls now; the arena sets the caller.
    virtual bool chooseCall(AiPlayer& seat, const CallMainKind* standing, CallMainKind& call) = 0;
    // The seat declares and holds the bottom (33 cards): it takes eight cards out of its hand and stores
    // them as the bottom with GameManager::setPressCard, as the game asks of a computer declarer.
    virtual void bury(AiPlayer& seat, GameManager& gm) = 0;
    // The seat's turn: fills the empty `out` with the cards it plays, a lead when the trick is empty. The
    // hand is not changed.
    virtual void choosePlay(AiPlayer& seat, GameManager& gm, CardList& out) = 0;
    // Puts the strategy in the state its kind's make(seed) gives, for the next game. False when it
    // cannot: the game then makes one anew.
    virtual bool restart(std::uint64_t /*seed*/) { return false; }
};

// A strategy by name, and how to make one for a seat of a game: `seed` is that seat's own.
struct StrategyKind {
    std::string name;
    std::string summary;
    std::function<std::unique_ptr<Strategy>(std::uint64_t seed)> make;
};

// Every strategy the command line knows.
const std::vector<StrategyKind>& strategyKinds();
// Null for a name that is not in the list.
const StrategyKind* findStrategy(const std::string& name);

// The computer seats as they are: their own calling, burying and play routines.
class NormalStrategy : public Strategy {
  public:
    bool chooseCall(AiPlayer& seat, const CallMainKind* standing, CallMainKind& call) override;
    void bury(AiPlayer& seat, GameManager& gm) override;
    void choosePlay(AiPlayer& seat, GameManager& gm, CardList& out) override;
    // It keeps nothing from game to game (a kind built on it keeps what it adds: it says so itself).
    bool restart(std::uint64_t /*seed*/) override { return typeid(*this) == typeid(NormalStrategy); }
};

// Random legal play, the floor every strategy must stand well above. A lead is a uniform choice among
// the distinct singles, pairs and tractors held (never a dump); a follow is a uniform choice among the
// distinct answers the person's follow check accepts; on a calling turn where some call is allowed it
// calls with probability 1/4, uniformly among the allowed calls; it buries eight cards chosen at random.
// "Distinct" counts the two copies of a card as one card.
class RandomStrategy : public Strategy {
  public:
    explicit RandomStrategy(std::uint64_t seed);
    bool chooseCall(AiPlayer& seat, const CallMainKind* standing, CallMainKind& call) override;
    void bury(AiPlayer& seat, GameManager& gm) override;
    void choosePlay(AiPlayer& seat, GameManager& gm, CardList& out) override;
    // Its draws start again from the seed (a kind built on it keeps what it adds: it says so itself).
    bool restart(std::uint64_t seed) override {
        if (typeid(*this) != typeid(RandomStrategy)) return false;
        rng_ = arena::Rng(seed);
        return true;
    }

    // The candidates the choices are drawn from, for the tests.
    static std::vector<CardList> leadChoices(const AiPlayer& seat, const GameManager& gm);
    // Every distinct answer to the trick's lead the follow check accepts. `limit` bounds the candidates
    // looked at (0: no bound); false when the bound was reached before all were seen.
    static bool followChoices(const AiPlayer& seat, const GameManager& gm, std::vector<CardList>& out,
                              std::uint64_t limit = 0);
    static std::vector<CallMainKind> callChoices(const AiPlayer& seat, const GameManager& gm,
                                                 const CallMainKind* standing);

  private:
    arena::Rng rng_;
};
