// SPDX-License-Identifier: MIT
#include "flow/record/DealRandom.h"

#include <cstdlib>
#include <ctime>
#include <optional>

#include "rules/GameManager.h"
#include "rules/Random.h"

namespace {

constexpr std::uint64_t kStep = 0x9E3779B97F4A7C15ull;
constexpr std::int64_t kTickMs = 50;

std::uint64_t scramble(std::uint64_t x) {
    std::uint64_t z = x + kStep;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

thread_local DealRandom* tAttached = nullptr;
// While attached, the thread's draws, seeds and clock are the deal's (every other thread's stay as they
// were).
thread_local std::optional<Random::ThreadScope> tScope;

}  // namespace

DealRandom::DealRandom(std::uint32_t seed)
    : seed_(seed),
      state_(scramble(seed)),
      // A second somewhere in 2017..2033: a clock a player's device might show.
      clockBase_(1'500'000'000 + static_cast<std::int64_t>(scramble(seed ^ 0xC10Cull) % 500'000'000)) {
    clockNow_ = clockBase_;
}

void DealRandom::attach() {
    tAttached = this;
    if (!tScope) tScope.emplace(&DealRandom::draw, &DealRandom::reseed, &DealRandom::clock);
}

void DealRandom::onTick(int status) {
    attach();
    const bool acting = status == GameStatusDealing || status == GameStatusCallWindow ||
                        status == GameStatusPress || status == GameStatusPlaying;
    if (!acting) return;
    clockNow_ = clockBase_ + actingTicks_ * kTickMs / 1000;
    ++actingTicks_;
}

void DealRandom::detach() {
    tScope.reset();
    tAttached = nullptr;
}

std::uint32_t DealRandom::freshSeed() {
    const auto now = static_cast<std::uint64_t>(Random::time());
    return static_cast<std::uint32_t>(scramble(now ^ (static_cast<std::uint64_t>(Random::rand()) << 20)) >>
                                      32);
}

int DealRandom::draw() {
    DealRandom* deal = tAttached;
    if (deal == nullptr) return std::rand();
    deal->state_ += kStep;
    return static_cast<int>(scramble(deal->state_) >> 33);  // 31 bits, as the C library's range
}

void DealRandom::reseed(unsigned value) {
    DealRandom* deal = tAttached;
    if (deal == nullptr) {
        std::srand(value);
        return;
    }
    // Re-seeding starts the stream over from the seed alone, as the C library does.
    deal->state_ = scramble(static_cast<std::uint64_t>(value) ^ 0x5EEDull);
}

std::int64_t DealRandom::clock() {
    if (const DealRandom* deal = tAttached) return deal->clockNow_;
    return static_cast<std::int64_t>(std::time(nullptr));
}
