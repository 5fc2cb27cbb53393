// SPDX-License-Identifier: MIT
// The simulator's stream and clock behind the game's randomness.
#include "SimRandom.h"

#include "rules/Random.h"

namespace simrandom {

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
constexpr std::int64_t kTickMs = 50;

// The stream of a thread that has started no deal of its own.
Stream gShared;
// The stream this thread draws from: its own deal's, or the one it was lent.
thread_local Stream* tStream = nullptr;
std::atomic<int> gInstalled{0};

Stream& current() { return tStream != nullptr ? *tStream : gShared; }

int draw() {
    // A load and a store rather than one exchange: draws from the two threads of one deal may then repeat
    // a value, which costs nothing here, and a draw stays two plain moves on one thread.
    Stream& s = current();
    const std::uint64_t next = s.state.load(std::memory_order_relaxed) + kGolden;
    s.state.store(next, std::memory_order_relaxed);
    return static_cast<int>(mix64(next) >> 33);  // 31 bits, as the C library's range
}

// Re-seeding starts the stream over from the seed alone, as the C library does.
void seed(unsigned value) { current().state.store(mix64(static_cast<std::uint64_t>(value) ^ 0x5EEDull)); }

std::int64_t clock() { return current().clockNow.load(std::memory_order_relaxed); }

}  // namespace

std::uint64_t mix64(std::uint64_t x) {
    std::uint64_t z = x + kGolden;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void install() {
    // Simulators on several threads share the hooks: the first installs them, the last takes them away.
    if (gInstalled.fetch_add(1) > 0) return;
    Random::setGenerator(&draw, &seed);
    Random::setClock(&clock);
}

void uninstall() {
    if (gInstalled.fetch_sub(1) == 1) Random::reset();
}

void startDeal(std::uint32_t dealSeed) {
    // Each thread that starts a deal gets a stream of its own, so deals on two threads at once never
    // draw from each other's.
    thread_local Stream own;
    tStream = &own;
    own.state.store(mix64(dealSeed));
    // A second somewhere in 2017..2033: a clock a player's device might show.
    own.clockBase.store(1'500'000'000 + static_cast<std::int64_t>(mix64(dealSeed ^ 0xC10Cull) % 500'000'000));
    own.clockNow.store(-1);
    setDealTicks(0);
}

Stream* currentStream() { return &current(); }

void useStream(Stream* stream) { tStream = stream; }

void setDealTicks(std::int64_t ticks) {
    // Called every tick by the one thread that runs the loop; the clock moves once a second.
    Stream& s = current();
    const std::int64_t seconds = s.clockBase.load(std::memory_order_relaxed) + ticks * kTickMs / 1000;
    if (s.clockNow.load(std::memory_order_relaxed) == seconds) return;
    s.clockNow.store(seconds, std::memory_order_relaxed);
}

std::int64_t clockSeconds() { return Random::time(); }

}  // namespace simrandom
