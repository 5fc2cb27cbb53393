// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The randomness of one recorded deal: every draw of the deal comes from a stream that starts from the
// deal's seed, and the clock the computer seats re-seed from shows the deal's own time instead of the
// wall clock: its ticks of 50 ms, counting only those in which the game acts (dealing, calling,
// burying, playing), not those in which it waits for the person (to call at the countdown, to bury, to
// play, to look at the previous trick). With both fixed, the seed and the person's decisions replay the
// deal exactly, on whichever thread runs its loop; and the person's choices make the deal, not how long
// the person took over them (a play taken back and made again gives the same deal).
//
// Only the thread that runs the deal's loop draws from it, and only while attached (the loop's tick
// hook attaches it at every tick; Random::ThreadScope underneath). Any other thread, or this one once
// detached, draws and reads the clock as before: the table's own judgement never takes a draw from the
// deal, and nothing else of the process changes.
class DealRandom {
  public:
    explicit DealRandom(std::uint32_t seed);
    DealRandom(const DealRandom&) = delete;
    DealRandom& operator=(const DealRandom&) = delete;

    // The calling thread draws from this deal.
    void attach();
    // A tick of the deal's loop begins in `status`: the calling thread draws from this deal, and the
    // deal's clock moves when the game acts in that status.
    void onTick(int status);
    // Ticks counted by the deal's clock.
    std::int64_t actingTicks() const { return actingTicks_; }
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
    std::int64_t actingTicks_ = 0;
};
