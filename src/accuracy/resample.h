#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "preview/curve.h"

namespace telk {

// A history as the file holds it (times in the order written) made one function of time: a
// step back in time is a restart, whose records hold from their time on (the records before
// it at that time or later are dropped). Points without a finite time or value are left out.
TCurve LatestHistory(const TCurve& asWritten);
// The same of a column of single-precision values against the column of times.
TCurve LatestHistory(std::span<const float> times, std::span<const float> values);

// The history's values at n points t_k = t0 + k·span/n (k = 0 … n−1), linearly between its
// points. The history covers them (see Covers).
std::vector<double> Resample(const TCurve& history, double t0, double span, size_t n);

// Whether the history's times reach from `from` to `to`.
bool Covers(const TCurve& history, double from, double to);

// The signal followed by its reversal: 2n values.
std::vector<double> Mirrored(const std::vector<double>& signal);

}  // namespace telk
