// SPDX-License-Identifier: MIT
// The game's signature: a fixed number of seeded deals played in the simulator, and a hash of their log
// compared with the value recorded here. Any change to a rule or to a computer decision changes it. A
// change that alters the log on purpose records the new value here and says why in its commit.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Simulator.h"

namespace {

constexpr std::uint64_t kDeals = 300;
constexpr std::uint64_t kSeed = 2026;
constexpr std::uint64_t kRecordedSignature = 0x3632312c41add5efull;

// 64-bit FNV-1a: small, fixed, and the same on every platform.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

TEST(SimSignature, SeededDealsWriteTheRecordedLog) {
    SimOptions options;
    options.deals = kDeals;
    options.seed = kSeed;
    Simulator sim(options);
    SimRandomScope randomness;
    DealOutcome out;
    std::string log;
    for (std::uint64_t d = 1; d <= kDeals; ++d) {
        sim.playDeal(d, out);
        ASSERT_TRUE(out.failures.empty()) << "deal " << d << ": " << out.failures.front();
        appendDealJson(log, out.record);
    }
    char hex[19];
    std::snprintf(hex, sizeof hex, "0x%016" PRIx64, fnv1a(log));
    EXPECT_EQ(fnv1a(log), kRecordedSignature)
        << "the signature is now " << hex << " (" << log.size() << " bytes of log)";
}

}  // namespace
