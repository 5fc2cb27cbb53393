// SPDX-License-Identifier: MIT
#include "rules/Random.h"

#include <atomic>
#include <cstdlib>
#include <ctime>

namespace {

// Routes draws, seeding and clock reads through replaceable function pointers. A draw or seed goes
// to the calling thread's own pair if it has one, otherwise to the shared atomic pair, which
// starts as the C library's. Seeding from the clock follows the same route with the time cut to
// unsigned.
int cRand() { return std::rand(); }
void cSrand(unsigned seed) { std::srand(seed); }

std::atomic<Random::RandFn> gRand{&cRand};
std::atomic<Random::SeedFn> gSeed{&cSrand};
std::atomic<Random::ClockFn> gClock{nullptr};
std::atomic<bool> gClockFixed{false};
std::atomic<std::int64_t> gFixedSeconds{0};
// A thread's own pair while a ThreadScope lives on it.
thread_local Random::RandFn tRand = nullptr;
thread_local Random::SeedFn tSeed = nullptr;
thread_local Random::ClockFn tClock = nullptr;

}  // namespace

int Random::rand() { return tRand != nullptr ? tRand() : gRand.load()(); }

void Random::srand(unsigned seed) {
    if (tSeed != nullptr) {
        tSeed(seed);
        return;
    }
    gSeed.load()(seed);
}

Random::ThreadScope::ThreadScope(RandFn rand, SeedFn seed)
    : previousRand_(tRand), previousSeed_(tSeed), previousClock_(tClock) {
    tRand = rand;
    tSeed = seed;
}

Random::ThreadScope::ThreadScope(RandFn rand, SeedFn seed, ClockFn clock) : ThreadScope(rand, seed) {
    tClock = clock;
}

Random::ThreadScope::~ThreadScope() {
    tRand = previousRand_;
    tSeed = previousSeed_;
    tClock = previousClock_;
}

std::int64_t Random::time() {
    if (tClock != nullptr) return tClock();
    return processTime();
}

std::int64_t Random::processTime() {
    if (ClockFn clock = gClock.load()) return clock();
    if (gClockFixed.load()) return gFixedSeconds.load();
    return static_cast<std::int64_t>(std::time(nullptr));
}

void Random::seedFromClock() { Random::srand(static_cast<unsigned>(Random::time())); }

void Random::setGenerator(RandFn rand, SeedFn seed) {
    if (rand == nullptr || seed == nullptr) {
        rand = &cRand;
        seed = &cSrand;
    }
    gRand.store(rand);
    gSeed.store(seed);
}

void Random::setFixedClock(std::int64_t seconds) {
    // Stored before the flag, so a thread that sees the flag raised by this call does not read an
    // older second.
    gFixedSeconds.store(seconds);
    gClockFixed.store(true);
}

void Random::setClock(ClockFn clock) { gClock.store(clock); }

void Random::reset() {
    setGenerator(nullptr, nullptr);
    gClock.store(nullptr);
    gClockFixed.store(false);
}
