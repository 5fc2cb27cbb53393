// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/Random.h"

// The expert's own draws for the computer seats' routines inside its thinking, so that thinking never
// takes a draw from the deal and the same seed thinks the same thoughts. The routines re-seed from the
// clock now and then: the re-seed is mixed with the decision's own seed. While one lives, the routines
// on this thread draw from it; the draws before it are put back when it ends.
class ThinkingDraws {
  public:
    explicit ThinkingDraws(std::uint64_t seed);
    ~ThinkingDraws();
    ThinkingDraws(const ThinkingDraws&) = delete;
    ThinkingDraws& operator=(const ThinkingDraws&) = delete;

    // Starts the draws again from `seed`: each option of a world meets the same draws.
    static void restart(std::uint64_t seed);

  private:
    std::uint64_t savedDraws_;
    std::uint64_t savedBase_;
    Random::ThreadScope scope_;
};

// The options of one decision weighed in the same worlds: option 0 is the computer seat's own choice,
// and each other option is judged by how much better it does than that choice world by world.
class GainTally {
  public:
    explicit GainTally(std::size_t options)
        : gain_(options, 0.0), squares_(options, 0.0), worlds_(options, 0) {}

    // The worth of `option` in a world, after option 0's in the same world.
    void add(std::size_t option, double value, double ownValue) {
        const double d = value - ownValue;
        gain_[option] += d;
        squares_[option] += d * d;
        ++worlds_[option];
    }
    double gain(std::size_t option) const { return gain_[option]; }

    // The option with the best mean gain among those whose mean gain stands more than `margin` standard
    // errors above zero; 0 (the seat's own) when none does. `live` (when not empty) leaves options out.
    std::size_t best(double margin, const std::vector<bool>& live = {}) const;

  private:
    std::vector<double> gain_;
    std::vector<double> squares_;
    std::vector<int> worlds_;
};
