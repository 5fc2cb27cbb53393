// The simulator's stream and clock behind the game's randomness.
#include "SimRandom.h"

#include <atomic>

#include "rules/Random.h"

namespace simrandom {
namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
constexpr std::int64_t kTickMs = 50;

std::atomic<std::uint64_t> gState{0};
std::atomic<std::int64_t> gClockBase{0};
std::atomic<std::int64_t> gClockNow{-1};

int draw() {
    // A load and a store rather than one exchange: draws from the two threads may then repeat a value,
    // which costs nothing here, and a draw stays two plain moves on one thread.
    const std::uint64_t s = gState.load(std::memory_order_relaxed) + kGolden;
    gState.store(s, std::memory_order_relaxed);
    return static_cast<int>(mix64(s) >> 33);  // 31 bits, as the C library's range
}

// Re-seeding starts the stream over from the seed alone, as the C library does.
void seed(unsigned value) { gState.store(mix64(static_cast<std::uint64_t>(value) ^ 0x5EEDull)); }

}  // namespace

std::uint64_t mix64(std::uint64_t x) {
    std::uint64_t z = x + kGolden;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void install() { Random::setGenerator(&draw, &seed); }

void uninstall() { Random::reset(); }

void startDeal(std::uint32_t dealSeed) {
    gState.store(mix64(dealSeed));
    // A second somewhere in 2017..2033: a clock a player's device might show.
    gClockBase.store(1'500'000'000 + static_cast<std::int64_t>(mix64(dealSeed ^ 0xC10Cull) % 500'000'000));
    gClockNow.store(-1);
    setDealTicks(0);
}

void setDealTicks(std::int64_t ticks) {
    // Called every tick by the one thread that runs the loop; the clock moves once a second.
    const std::int64_t seconds = gClockBase.load(std::memory_order_relaxed) + ticks * kTickMs / 1000;
    if (gClockNow.load(std::memory_order_relaxed) == seconds) return;
    gClockNow.store(seconds, std::memory_order_relaxed);
    Random::setFixedClock(seconds);
}

std::int64_t clockSeconds() { return Random::time(); }

}  // namespace simrandom
