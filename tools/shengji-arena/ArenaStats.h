// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// A ratio measured over pairs: each pair adds what it counted (x) out of how many deals it counted in
// (n), and the figure is the sum of x over the sum of n. The standard error treats the pairs as the
// independent units they are (the two deals of a pair share their cards): the ratio estimator's
// sqrt(k / (k - 1) * sum (x - R n)^2) / sum n over k pairs. A pair that counted no deal (n = 0) adds
// nothing to the ratio but still counts as a pair, as it should for a share of pairs.
class PairRatio {
  public:
    void add(double x, double n);
    double value() const;
    double standardError() const;
    double total() const { return sumN_; }
    std::uint64_t pairs() const { return pairs_; }

  private:
    std::uint64_t pairs_ = 0;
    double sumX_ = 0.0;
    double sumN_ = 0.0;
    double sumXX_ = 0.0;
    double sumXN_ = 0.0;
    double sumNN_ = 0.0;
};

// The mean of a value and its standard error (sample deviation over the square root of the count).
class MeanOf {
  public:
    void add(double x);
    double value() const;
    double standardError() const;
    std::uint64_t count() const { return n_; }

  private:
    std::uint64_t n_ = 0;
    double sum_ = 0.0;
    double sumSq_ = 0.0;
};
