// SPDX-License-Identifier: MIT
// The arena's generators, and the per-thread stream behind the game's own randomness.
#include "ArenaRandom.h"

#include <atomic>
#include <mutex>

#include "rules/Random.h"

namespace arena {

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
constexpr std::int64_t kTickMs = 50;

struct GameStream {
    std::uint64_t state = 0;
    std::int64_t clockBase = 0;
    std::int64_t clockNow = 0;
};

// Every thread that plays games has its own; a thread that has started none draws from its own too, so
// no two threads ever share a generator.
thread_local GameStream tStream;

int draw() {
    tStream.state += kGolden;
    return static_cast<int>(mix64(tStream.state) >> 33);  // 31 bits, the C library's range
}

// Re-seeding starts the stream over from the seed alone, as the C library does: two re-seeds in the
// same second of the game's clock give the same draws, as they do in the game.
void seed(unsigned value) { tStream.state = mix64(static_cast<std::uint64_t>(value) ^ 0xA7E4Aull); }

std::int64_t clock() { return tStream.clockNow; }

std::mutex gInstallLock;
int gInstalled = 0;

}  // namespace

std::uint64_t mix64(std::uint64_t x) {
    std::uint64_t z = x + kGolden;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rng::next() {
    state_ += kGolden;
    return mix64(state_);
}

std::uint64_t Rng::below(std::uint64_t n) {
    if (n == 0) return 0;
    // Rejects the top sliver of the range that does not divide evenly by n.
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % n);
    std::uint64_t x = next();
    while (x >= limit) x = next();
    return x % n;
}

std::uint64_t pairSeed(std::uint64_t runSeed, std::uint64_t pair) { return mix64(mix64(runSeed) + pair); }

std::uint64_t subSeed(std::uint64_t seed, std::uint64_t purpose) {
    return mix64(seed ^ mix64(purpose + 0x5EEDull));
}

GameRandomScope::GameRandomScope() {
    std::lock_guard<std::mutex> guard(gInstallLock);
    if (gInstalled++ > 0) return;
    Random::setGenerator(&draw, &seed);
    Random::setClock(&clock);
}

GameRandomScope::~GameRandomScope() {
    std::lock_guard<std::mutex> guard(gInstallLock);
    if (--gInstalled == 0) Random::reset();
}

void GameRandomScope::startGame(std::uint64_t seed) {
    tStream.state = mix64(seed);
    // A second somewhere in 2017..2033: a clock a player's device might show.
    tStream.clockBase = 1'500'000'000 + static_cast<std::int64_t>(mix64(seed ^ 0xC10Cull) % 500'000'000);
    tStream.clockNow = tStream.clockBase;
}

void GameRandomScope::setTicks(std::int64_t ticks) {
    tStream.clockNow = tStream.clockBase + ticks * kTickMs / 1000;
}

}  // namespace arena
