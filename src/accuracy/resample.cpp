/*
 * Turns histories written with restarts into one function of time, and samples them evenly.
 * IsPlain lets columns that are already strictly increasing and finite be copied, or viewed in
 * place, as they stand. Otherwise KeptRows walks the rows once and drops, at each step back in
 * time, the kept rows at or after that time. Resample interpolates linearly at n equally spaced
 * times, and Mirrored appends the reversal for the mirrored figures.
 */
#include "accuracy/resample.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace telk {

namespace {

// Times must rise strictly: a repeated time counts as not plain, so it goes through KeptRows,
// which keeps the later row.
template <typename T>
bool IsPlain(std::span<const T> times, std::span<const T> values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!std::isfinite(times[i]) || !std::isfinite(values[i]) ||
        (i > 0 && !(times[i] > times[i - 1]))) {
      return false;
    }
  }
  return true;
}

// The rows of the first `count` kept when each restart's record replaces what was kept from
// its time on; rows `usable` rejects are left out.
template <typename T, typename Usable>
std::vector<size_t> KeptRows(std::span<const T> times, size_t count, Usable usable) {
  // The kept times stay strictly increasing. Times 0, 1, 2, 1.5, 3 keep rows 0, 1, 2, then 1.5
  // pops row 2, giving 0, 1, 3, 4. Each row is popped at most once, so the walk is linear.
  std::vector<size_t> rows;
  for (size_t i = 0; i < count; ++i) {
    if (!usable(i)) continue;
    while (!rows.empty() && times[rows.back()] >= times[i]) rows.pop_back();
    rows.push_back(i);
  }
  return rows;
}

template <typename T>
TCurve Latest(std::span<const T> times, std::span<const T> values) {
  TCurve history;
  // Only the shorter column's length is used; extra values are ignored.
  const size_t count = std::min(times.size(), values.size());
  // Nearly always the times only go forward and every value is finite: taken as they are.
  if (IsPlain(times, values, count)) {
    history.x.assign(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(count));
    history.y.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
  } else {
    const std::vector<size_t> rows = KeptRows(times, count, [&](size_t i) {
      return std::isfinite(times[i]) && std::isfinite(values[i]);
    });
    history.x.reserve(rows.size());
    history.y.reserve(rows.size());
    for (const size_t i : rows) {
      history.x.push_back(times[i]);
      history.y.push_back(values[i]);
    }
  }
  // An empty history keeps TCurve's default bounds; the y bounds cover only the kept points.
  if (!history.x.empty()) {
    history.xMin = history.x.front();
    history.xMax = history.x.back();
    const auto [low, high] = std::minmax_element(history.y.begin(), history.y.end());
    history.yMin = *low;
    history.yMax = *high;
  }
  return history;
}

}  // namespace

TCurve LatestHistory(const TCurve& asWritten) { return Latest<double>(asWritten.x, asWritten.y); }

TCurve LatestHistory(std::span<const float> times, std::span<const float> values) {
  return Latest<float>(times, values);
}

// The spans point into the caller's columns, so the view lives only as long as they do.
std::optional<THistoryView<float>> PlainHistory(std::span<const float> times,
                                                std::span<const float> values) {
  const size_t count = std::min(times.size(), values.size());
  if (!IsPlain(times, values, count)) return std::nullopt;
  return THistoryView<float>{times.first(count), values.first(count)};
}

// Only times decide which rows are kept, so one list serves every all-finite column; a column with
// a non-finite value must go through LatestHistory.
std::vector<size_t> LatestRows(std::span<const float> times) {
  return KeptRows(times, times.size(), [&](size_t i) { return std::isfinite(times[i]); });
}

bool AllFinite(std::span<const float> values) {
  // Without a branch a value, so that it is vectorised: nearly every column is all finite.
  bool finite = true;
  // &= does not stop at the first non-finite value, so every value is read.
  for (const float v : values) finite &= std::isfinite(v);
  return finite;
}

template <typename T>
std::vector<double> Resample(THistoryView<T> history, double t0, double span, size_t n) {
  // Needs a non-empty history, as Covers ensures: `last` is size − 1.
  std::vector<double> values(n);
  // The sample times only increase, so `at` only moves forward, and the whole pass is linear.
  size_t at = 0;  // the point at or before the time, walking forward
  const size_t last = history.x.size() - 1;
  for (size_t k = 0; k < n; ++k) {
    const double t = t0 + static_cast<double>(k) * span / static_cast<double>(n);
    while (at < last && history.x[at + 1] <= t) ++at;
    // Holds the last point's value past the end, or the point's own value at or before t.
    // Otherwise x1 > t > x0, so the division is never by zero. With points (0,0) and (2,4), t =
    // 0.5 gives 0 + 0.5/2·4 = 1.
    if (at == last || history.x[at] >= t) {
      values[k] = history.y[at];
      continue;
    }
    const double x0 = history.x[at], x1 = history.x[at + 1];
    const double y0 = history.y[at], y1 = history.y[at + 1];
    values[k] = y0 + (t - x0) / (x1 - x0) * (y1 - y0);
  }
  return values;
}

template std::vector<double> Resample(THistoryView<float>, double, double, size_t);
template std::vector<double> Resample(THistoryView<double>, double, double, size_t);

// {1, 2, 3} becomes {1, 2, 3, 3, 2, 1}.
std::vector<double> Mirrored(const std::vector<double>& signal) {
  std::vector<double> both(signal);
  both.insert(both.end(), signal.rbegin(), signal.rend());
  return both;
}

}  // namespace telk
