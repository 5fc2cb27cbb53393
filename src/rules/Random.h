// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Every random draw of the game and the clock used to seed it go through here.
//
// By default this is the C library: rand(), srand() and time() in whole seconds. A test or a tool can
// install its own generator and fix the clock, so that a seed reproduces a whole deal including the
// computer seats' re-seeding from the clock. Install before the game thread starts; the hooks are read
// atomically, so reading them from the game thread is race-free.
class Random {
  public:
    using RandFn = int (*)();
    using SeedFn = void (*)(unsigned);
    using ClockFn = std::int64_t (*)();

    // A draw in 0..RAND_MAX (or the installed generator's range).
    static int rand();
    static void srand(unsigned seed);
    // The clock in whole seconds.
    static std::int64_t time();
    // The process's clock, never a deal's of this thread: when something happened, for a record kept
    // beyond the deal (a fixed clock or a tool's clock still stands in for the system's).
    static std::int64_t processTime();
    // srand(time()): what the game does at start-up and before some computer decisions.
    static void seedFromClock();

    // Replaces the generator; null for either restores the C library pair.
    static void setGenerator(RandFn rand, SeedFn seed);
    // Freezes the clock at the given second.
    static void setFixedClock(std::int64_t seconds);
    // Reads the clock from the given function instead (a tool whose deals each keep their own time);
    // null goes back to the fixed or the system clock.
    static void setClock(ClockFn clock);
    // Back to the C library generator and the system clock.
    static void reset();

    // While it lives, this thread's draws and seeds go to the given pair and every other thread's to
    // the generator in force: the table judges for the person without taking draws from the deal.
    class ThreadScope {
      public:
        ThreadScope(RandFn rand, SeedFn seed);
        // The same, with this thread's clock read from `clock` too (a recorded deal's own time).
        ThreadScope(RandFn rand, SeedFn seed, ClockFn clock);
        ~ThreadScope();
        ThreadScope(const ThreadScope&) = delete;
        ThreadScope& operator=(const ThreadScope&) = delete;

      private:
        RandFn previousRand_;
        SeedFn previousSeed_;
        ClockFn previousClock_;
    };
};
