// SPDX-License-Identifier: MIT
// The arena's figures and their standard errors.
#include "ArenaStats.h"

#include <algorithm>
#include <cmath>

void PairRatio::add(double x, double n) {
    ++pairs_;
    sumX_ += x;
    sumN_ += n;
    sumXX_ += x * x;
    sumXN_ += x * n;
    sumNN_ += n * n;
}

double PairRatio::value() const { return sumN_ > 0.0 ? sumX_ / sumN_ : 0.0; }

double PairRatio::standardError() const {
    if (pairs_ < 2 || sumN_ <= 0.0) return 0.0;
    const double r = value();
    // Sum of (x - r n)^2 without a second pass; rounding can take a true zero just below it.
    const double squares = std::max(0.0, sumXX_ - 2.0 * r * sumXN_ + r * r * sumNN_);
    const double k = static_cast<double>(pairs_);
    return std::sqrt(k / (k - 1.0) * squares) / sumN_;
}

void MeanOf::add(double x) {
    ++n_;
    sum_ += x;
    sumSq_ += x * x;
}

double MeanOf::value() const { return n_ > 0 ? sum_ / static_cast<double>(n_) : 0.0; }

double MeanOf::standardError() const {
    if (n_ < 2) return 0.0;
    const double n = static_cast<double>(n_);
    const double mean = value();
    const double variance = std::max(0.0, (sumSq_ - n * mean * mean) / (n - 1.0));
    return std::sqrt(variance / n);
}
