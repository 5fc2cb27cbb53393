// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The arena's randomness. Nothing here touches the C library generator: every draw of a run comes from a
// generator seeded from the run's seed, so a run gives the same figures on any number of threads.
namespace arena {

// One splitmix64 step: the mixing every seed of the arena goes through.
std::uint64_t mix64(std::uint64_t x);

// A small seeded generator (splitmix64). Each strategy of each seat owns one.
class Rng {
  public:
    explicit Rng(std::uint64_t seed = 0) : state_(seed) {}
    std::uint64_t next();
    // Uniform in 0 .. n-1 (0 when n is 0), without the bias of a plain modulo.
    std::uint64_t below(std::uint64_t n);

  private:
    std::uint64_t state_;
};

// The seed of pair `pair` (from 1) of a run: a pair can be played alone from it (--replay).
std::uint64_t pairSeed(std::uint64_t runSeed, std::uint64_t pair);
// A seed derived from another for one purpose (the deck, a seat's strategy, the game's own stream).
std::uint64_t subSeed(std::uint64_t seed, std::uint64_t purpose);

// The game's own randomness (the rules' Random: the computer seats' draws and their re-seeding from the
// clock) on the calling thread, for the lifetime of the scope: each thread draws from a stream of its
// own and reads a clock of its own, both set per game. Scopes on several threads pair up: the hooks go
// in with the first and come out with the last.
class GameRandomScope {
  public:
    GameRandomScope();
    ~GameRandomScope();
    GameRandomScope(const GameRandomScope&) = delete;
    GameRandomScope& operator=(const GameRandomScope&) = delete;

    // A game begins on this thread: its stream starts from `seed`, its clock at a second chosen by it.
    static void startGame(std::uint64_t seed);
    // The game has run this many ticks of 50 ms: the clock the seats re-seed from follows them.
    static void setTicks(std::int64_t ticks);
};

}  // namespace arena
