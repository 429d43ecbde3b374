#pragma once

#include <cstddef>
#include <optional>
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

// The points of a history that is one function of time (its times only go forward, every
// point finite), held elsewhere: a curve's, or a table's columns as they stand.
template <typename T>
struct THistoryView {
  std::span<const T> x, y;
};

inline THistoryView<double> ViewOf(const TCurve& history) { return {history.x, history.y}; }

// The columns themselves when they are already one function of time (no restart, every
// point finite: as LatestHistory would make them); nothing when it must make them so.
std::optional<THistoryView<float>> PlainHistory(std::span<const float> times,
                                                std::span<const float> values);

// The rows of a table that LatestHistory keeps of any of its columns whose values are all
// finite, found from the column of times alone: once for every column of the table.
std::vector<size_t> LatestRows(std::span<const float> times);

// Whether every value is finite.
bool AllFinite(std::span<const float> values);

// The history's values at n points t_k = t0 + k·span/n (k = 0 … n−1), linearly between its
// points. The history covers them (see Covers).
template <typename T>
std::vector<double> Resample(THistoryView<T> history, double t0, double span, size_t n);
inline std::vector<double> Resample(const TCurve& history, double t0, double span, size_t n) {
  return Resample(ViewOf(history), t0, span, n);
}

// Whether the history's times reach from `from` to `to`.
template <typename T>
bool Covers(THistoryView<T> history, double from, double to) {
  return !history.x.empty() && history.x.front() <= from && history.x.back() >= to;
}

// The signal followed by its reversal: 2n values.
std::vector<double> Mirrored(const std::vector<double>& signal);

}  // namespace telk
