#pragma once

#include <cstdint>

// The simulator's randomness. Every draw of the game and of the computer seats comes from one stream
// that each deal starts from its own seed, and the clock the seats re-seed from runs on the deal's own
// time (its ticks of 50 ms) instead of the wall clock. With both fixed, the seed reproduces the deal.
//
// Draws are safe from both threads: the stream is one atomic word. In the two-thread mode the order in
// which the threads draw is not fixed, and so neither is the deal.
namespace simrandom {

// Puts the simulator's stream behind the game's randomness; uninstall() gives back the C library
// generator and the system clock.
void install();
void uninstall();

// A deal begins: the stream starts from the seed, the clock at a second chosen by it.
void startDeal(std::uint32_t dealSeed);
// The deal has run this many ticks.
void setDealTicks(std::int64_t ticks);
std::int64_t clockSeconds();

// One splitmix64 step: the mixing every seed of the simulator goes through.
std::uint64_t mix64(std::uint64_t x);

}  // namespace simrandom
