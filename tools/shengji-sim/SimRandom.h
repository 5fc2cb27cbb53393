// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>

// The simulator's randomness. Every draw of the game and of the computer seats comes from one stream
// that each deal starts from its own seed, and the clock the seats re-seed from runs on the deal's own
// time (its ticks of 50 ms) instead of the wall clock. With both fixed, the seed reproduces the deal.
//
// The stream belongs to the thread that started the deal, so deals stepped on two threads at once are
// each what they are alone. A deal whose game runs on a thread of its own lends that thread its stream
// (useStream); draws are then safe from both threads, the stream being atomic words, but the order in
// which the threads draw is not fixed, and so neither is the deal.
namespace simrandom {

struct Stream {
    std::atomic<std::uint64_t> state{0};
    std::atomic<std::int64_t> clockBase{0};
    std::atomic<std::int64_t> clockNow{0};
};

// Puts the simulator's stream behind the game's randomness; uninstall() gives back the C library
// generator and the system clock. The calls pair up: the hooks stay until the last install is undone.
void install();
void uninstall();

// A deal begins on this thread: its stream starts from the seed, the clock at a second chosen by it.
void startDeal(std::uint32_t dealSeed);
// This thread's stream, and another thread made to draw from it (the game thread of a deal).
Stream* currentStream();
void useStream(Stream* stream);
// The deal has run this many ticks.
void setDealTicks(std::int64_t ticks);
std::int64_t clockSeconds();

// One splitmix64 step: the mixing every seed of the simulator goes through.
std::uint64_t mix64(std::uint64_t x);

}  // namespace simrandom
