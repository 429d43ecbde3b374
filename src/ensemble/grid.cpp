#include "ensemble/grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shell/error.h"

namespace telk {

double TEnsembleGrid::Time(int64_t index) const {
  return Stepped() ? origin + static_cast<double>(index) * step : times[static_cast<size_t>(index)];
}

std::pair<int64_t, int64_t> TEnsembleGrid::Between(double after, double upTo) const {
  if (!Stepped()) {
    const auto first = std::upper_bound(times.begin(), times.end(), after);
    const auto end = std::upper_bound(times.begin(), times.end(), upTo);
    return {first - times.begin(), (end - times.begin()) - 1};
  }
  // From the division, then mended where rounding put it one off (a step or two at most: a
  // grid whose times do not grow with the index has no valid step, so no longer search).
  const auto index = [&](double t) {
    const double steps = std::floor((t - origin) / step);
    if (!(std::abs(steps) < 0x1p52)) {
      throw Error("Время " + std::to_string(t) + " слишком далеко от начала сетки для её шага");
    }
    return static_cast<int64_t>(steps);
  };
  int64_t first = index(after) + 1;
  for (int n = 0; n < 2 && Time(first - 1) > after; ++n) --first;
  for (int n = 0; n < 2 && Time(first) <= after; ++n) ++first;
  int64_t last = index(upTo);
  for (int n = 0; n < 2 && Time(last) > upTo; ++n) --last;
  for (int n = 0; n < 2 && Time(last + 1) <= upTo; ++n) ++last;
  return {first, last};
}

std::optional<int64_t> TEnsembleGrid::At(double t) const {
  const auto [first, last] = Between(std::nextafter(t, -INFINITY), t);
  if (first > last) return std::nullopt;
  return first;
}

TEnsembleGrid GridOfTimes(std::vector<double> times) {
  // A time that is not a number (a damaged record, an empty cell) is no point of the grid,
  // and would leave the order undefined.
  std::erase_if(times, [](double t) { return !std::isfinite(t); });
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  TEnsembleGrid grid;
  grid.times = std::move(times);
  return grid;
}

TGridSampler::TGridSampler(const TEnsembleGrid& grid, size_t columns, size_t maxValues)
    : grid_(grid), columns_(columns), maxValues_(maxValues), last_(columns) {}

float* TGridSampler::Row(int64_t index) {
  const size_t points = Points();
  if (points == 0 || index < first_ || index >= first_ + static_cast<int64_t>(points)) {
    const int64_t from = points == 0 ? index : std::min(first_, index);
    const int64_t to =
        points == 0 ? index : std::max(first_ + static_cast<int64_t>(points) - 1, index);
    const uint64_t wanted = static_cast<uint64_t>(to - from + 1) * std::max<size_t>(columns_, 1);
    if (wanted > maxValues_) {
      throw Error("Слишком мелкий шаг сетки: нужно " + std::to_string(to - from + 1) +
                  " точек на прогон");
    }
    if (points == 0 && !grid_.Stepped()) {
      // The run's points are at most the grid's: room for them once, no copies as it grows.
      samples_.reserve(std::min(maxValues_, grid_.times.size() * std::max<size_t>(columns_, 1)));
    }
    if (points && from == first_) {
      samples_.resize(static_cast<size_t>(wanted), NAN);  // at the end: grows by halves
      return samples_.data() + static_cast<size_t>(index - first_) * columns_;
    }
    std::vector<float> grown(static_cast<size_t>(wanted), NAN);
    if (points) {
      std::copy(samples_.begin(), samples_.end(),
                grown.begin() + static_cast<ptrdiff_t>((first_ - from) * columns_));
    }
    samples_ = std::move(grown);
    first_ = from;
  }
  return samples_.data() + static_cast<size_t>(index - first_) * columns_;
}

void TGridSampler::Add(float time, const float* values) {
  if (!std::isfinite(time)) return;  // a record without a time places nothing
  const double t = time;
  if (started_ && t > lastTime_) {
    const auto [first, last] = grid_.Between(lastTime_, t);
    const double span = t - lastTime_;
    for (int64_t k = first; k <= last; ++k) {
      const double share = (grid_.Time(k) - lastTime_) / span;
      float* row = Row(k);
      for (size_t c = 0; c < columns_; ++c) {
        row[c] = static_cast<float>(last_[c] + (static_cast<double>(values[c]) - last_[c]) * share);
      }
    }
  } else if (const auto k = grid_.At(t)) {
    // The first record, a step back or a record at the same time: it holds at its own time.
    std::copy(values, values + columns_, Row(*k));
  }
  started_ = true;
  lastTime_ = t;
  std::copy(values, values + columns_, last_.begin());
}

}  // namespace telk
