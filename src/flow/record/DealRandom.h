// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The randomness of one recorded deal: every draw of the deal comes from a stream that starts from the
// deal's seed, and the clock the computer seats re-seed from shows the deal's own time (its ticks of
// 50 ms) instead of the wall clock. With both fixed, the seed and the person's decisions at their ticks
// replay the deal exactly, on whichever thread runs its loop.
//
// Only the thread that runs the deal's loop draws from it, and only while attached (the loop's tick
// hook attaches it at every tick). Any other thread, or this one once detached, draws from the C library
// and reads the system clock as before: the table's own judgement never takes a draw from the deal.
class DealRandom {
  public:
    explicit DealRandom(std::uint32_t seed);
    DealRandom(const DealRandom&) = delete;
    DealRandom& operator=(const DealRandom&) = delete;

    // Puts the hooks behind the game's randomness (harmless again); uninstall gives back the C library
    // pair and the system clock.
    static void install();
    static void uninstall();
    // The calling thread draws from this deal, its clock at the deal's tick.
    void attach(std::int64_t tick);
    // The calling thread draws from the C library again.
    static void detach();

    std::uint32_t seed() const { return seed_; }
    // A fresh seed for a new deal, from the C library and the clock.
    static std::uint32_t freshSeed();

    static int draw();
    static void reseed(unsigned value);
    static std::int64_t clock();

  private:
    std::uint32_t seed_;
    std::uint64_t state_;
    std::int64_t clockBase_;
    std::int64_t clockNow_ = 0;
};
