#include "merit/rowfigures.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace telk {

// The rows of a batch after the first record, and each row's step in time from the row
// before (negative at a restart).
struct TRowSteps {
  const float* rows;  // each a time and then a value per column
  size_t stride, count;
  const double* dt;
};

namespace {

// Vectors of the width every x86-64 has (16 bytes), written with the compiler's vector types
// because its vectoriser does not turn a choice of two values under one condition into a
// blend. The step's helpers are always inlined, so that the copy of the step made for
// processors with AVX2 (below) is all of it compiled for them.
using TFourFloats = float __attribute__((vector_size(16)));
using TFourMasks = int __attribute__((vector_size(16)));
using TTwoDoubles = double __attribute__((vector_size(16)));
using TTwoFloats = float __attribute__((vector_size(8)));
using TTwoMasks = long __attribute__((vector_size(16)));

template <typename T>
[[gnu::always_inline]] inline T Load(const void* from) {
  T value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

template <typename T>
[[gnu::always_inline]] inline void Store(void* to, const T& value) {
  std::memcpy(to, &value, sizeof value);
}

// `yes` where the mask is set, `no` elsewhere.
[[gnu::always_inline]] inline TFourFloats Choose(TFourMasks mask, TFourFloats yes, TFourFloats no) {
  return reinterpret_cast<TFourFloats>((reinterpret_cast<TFourMasks>(yes) & mask) |
                                       (reinterpret_cast<TFourMasks>(no) & ~mask));
}

[[gnu::always_inline]] inline TTwoDoubles Widen(const float* from) {
  return __builtin_convertvector(Load<TTwoFloats>(from), TTwoDoubles);
}

// The crossings looked for: the values, and per value and column the times found.
struct TCrossingState {
  const double* levels;
  const float *above, *below;  // the single-precision bounds of each value
  size_t count, columns;
  std::optional<double>*up, *down;

  // Column k from `last` at `lastTime` to `value` a step `dt` later (time going forward or
  // standing), as one history would be looked at.
  void Cross(size_t k, double last, double value, double lastTime, double dt) const {
    for (size_t c = 0; c < count; ++c) {
      const double v = levels[c];
      std::optional<double>& upHere = up[c * columns + k];
      std::optional<double>& downHere = down[c * columns + k];
      // Where the straight line between the rows meets the value.
      if (!upHere && last < v && value >= v) {
        upHere = lastTime + (v - last) / (value - last) * dt;
      }
      if (!downHere && last > v && value <= v) {
        downHere = lastTime + (v - last) / (value - last) * dt;
      }
    }
  }

  // Columns k to k + 3: looked at one by one only where any goes through a value. Between
  // single-precision values, going through the value v is going through the single bounds
  // next to it: x < v exactly when x < above (the least single not below v) and x > v
  // exactly when x > below (the largest single not above v).
  [[gnu::always_inline]] void CrossFour(size_t k, TFourFloats last, TFourFloats value,
                                        double lastTime, double dt) const {
    for (size_t c = 0; c < count; ++c) {
      const TFourFloats up = {above[c], above[c], above[c], above[c]};
      const TFourFloats down = {below[c], below[c], below[c], below[c]};
      const TFourMasks through = ((last < up) & (value >= up)) | ((last > down) & (value <= down));
      if ((through[0] | through[1] | through[2] | through[3]) != 0) {
        for (size_t j = 0; j < 4; ++j) Cross(k + j, last[j], value[j], lastTime, dt);
        return;
      }
    }
  }
};

// The columns' state, as the step of a row changes it.
struct TColumnState {
  float *last, *minimum, *minimumTime, *maximum, *maximumTime;
  double *integral, *sum;
  TCrossingState crossings;
  double lastTime;  // of the row before the rows of a step
};

// The step of one column of a row after the first: the least and largest values with the
// first times they occur, with `integrate` the trapezoid since the last row, the last value
// and the sum. Values and times are single precision, so their least and largest are exact
// in it; the integral and the sum are kept in double precision.
template <bool integrate, bool crossing>
[[gnu::always_inline]] inline void StepOne(const TColumnState& s, size_t k, double lastTime,
                                           float time, double dt, float value) {
  if constexpr (crossing) {
    if (dt >= 0) s.crossings.Cross(k, s.last[k], value, lastTime, dt);
  }
  if (value < s.minimum[k]) {
    s.minimum[k] = value;
    s.minimumTime[k] = time;
  }
  if (value > s.maximum[k]) {
    s.maximum[k] = value;
    s.maximumTime[k] = time;
  }
  if constexpr (integrate) {
    s.integral[k] += (static_cast<double>(s.last[k]) + static_cast<double>(value)) / 2 * dt;
  }
  s.last[k] = value;
  s.sum[k] += value;
}

// The same step over every column, four at a time, for `rows` rows one after the other (each
// `stride` floats on): the same operations in the same order on each column, so the figures
// do not depend on which columns went together; the state is read and written once for all
// the rows (its traffic, not the arithmetic, is what bounds this loop).
template <bool integrate, bool keepSum, bool crossing, size_t rows>
[[gnu::always_inline]] inline void Step(const TColumnState& s, size_t columns, const float* row,
                                        size_t stride, const double* dt) {
  // The time of the row before each row.
  double before[rows];
  for (size_t r = 0; r < rows; ++r) before[r] = r == 0 ? s.lastTime : row[(r - 1) * stride];
  TFourFloats times[rows];
  for (size_t r = 0; r < rows; ++r) {
    const float time = row[r * stride];
    times[r] = TFourFloats{time, time, time, time};
  }
  const float* values = row + 1;
  size_t k = 0;
  for (; k + 4 <= columns; k += 4) {
    TFourFloats low = Load<TFourFloats>(s.minimum + k);
    TFourFloats lowTime = Load<TFourFloats>(s.minimumTime + k);
    TFourFloats high = Load<TFourFloats>(s.maximum + k);
    TFourFloats highTime = Load<TFourFloats>(s.maximumTime + k);
    TTwoDoubles integral[2] = {Load<TTwoDoubles>(s.integral + k),
                               Load<TTwoDoubles>(s.integral + k + 2)};
    TTwoDoubles sum[2] = {Load<TTwoDoubles>(s.sum + k), Load<TTwoDoubles>(s.sum + k + 2)};
    TTwoDoubles last[2] = {Widen(s.last + k), Widen(s.last + k + 2)};
    TFourFloats lastFour = Load<TFourFloats>(s.last + k);
    for (size_t r = 0; r < rows; ++r) {
      const float* at = values + r * stride + k;
      // The rows were written on the reading thread's processor: asking for them 256 bytes
      // ahead keeps the four rows' streams coming (stats --all 0.82 times the time).
      __builtin_prefetch(at + 64);
      const TFourFloats value = Load<TFourFloats>(at);
      if constexpr (crossing) {
        if (dt[r] >= 0) s.crossings.CrossFour(k, lastFour, value, before[r], dt[r]);
        lastFour = value;
      }
      const TFourMasks less = value<low, greater = value> high;
      low = Choose(less, value, low);
      lowTime = Choose(less, times[r], lowTime);
      high = Choose(greater, value, high);
      highTime = Choose(greater, times[r], highTime);
      for (size_t half = 0; half < 2; ++half) {
        const TTwoDoubles wide = Widen(at + 2 * half);
        if constexpr (integrate) integral[half] += (last[half] + wide) / 2 * dt[r];
        if constexpr (keepSum) sum[half] += wide;
        last[half] = wide;
      }
    }
    Store(s.minimum + k, low);
    Store(s.minimumTime + k, lowTime);
    Store(s.maximum + k, high);
    Store(s.maximumTime + k, highTime);
    for (size_t half = 0; half < 2; ++half) {
      Store(s.integral + k + 2 * half, integral[half]);
      if constexpr (keepSum) Store(s.sum + k + 2 * half, sum[half]);
    }
    std::memcpy(s.last + k, values + (rows - 1) * stride + k, 4 * sizeof(float));
  }
  for (; k < columns; ++k) {
    for (size_t r = 0; r < rows; ++r) {
      StepOne<integrate, crossing>(s, k, before[r], row[r * stride], dt[r], values[r * stride + k]);
    }
  }
}

}  // namespace

// A processor with AVX2 takes a copy of the step compiled for it (blends in one instruction,
// three-operand forms): `stats --all` 0.74 times the time. Not FMA: a fused multiply-add
// rounds once where the step rounds twice, and the figures are bit for bit those of one
// history at a time.
#if defined(__x86_64__) && defined(__GNUC__)
#define TELK_WITH_AVX2_COPY __attribute__((target_clones("avx2", "default")))
#else
#define TELK_WITH_AVX2_COPY
#endif

TELK_WITH_AVX2_COPY void TRowFigures::StepRows(const TRowSteps& steps) {
  TColumnState state{last_.data(),
                     minimum_.data(),
                     minimumTime_.data(),
                     maximum_.data(),
                     maximumTime_.data(),
                     integral_.data(),
                     sum_.data(),
                     {crossValues_.data(), crossAbove_.data(), crossBelow_.data(),
                      crossValues_.size(), columns_, up_.data(), down_.data()},
                     lastTime_};
  const bool crossing = !crossValues_.empty();
  // Rows four at a time where time went forward through all of them (nearly always).
  constexpr size_t kRows = 4;
  size_t r = 0;
  while (r < steps.count) {
    const float* row = steps.rows + r * steps.stride;
    const double* dt = steps.dt + r;
    size_t rows = 1;
    if (r + kRows <= steps.count && dt[0] > 0 && dt[1] > 0 && dt[2] > 0 && dt[3] > 0) {
      // The sum gives the mean only of a history that spans no time: once time has gone
      // forward it is needed no more.
      if (spanned_ > 0) {
        crossing ? Step<true, false, true, kRows>(state, columns_, row, steps.stride, dt)
                 : Step<true, false, false, kRows>(state, columns_, row, steps.stride, dt);
      } else {
        crossing ? Step<true, true, true, kRows>(state, columns_, row, steps.stride, dt)
                 : Step<true, true, false, kRows>(state, columns_, row, steps.stride, dt);
      }
      rows = kRows;
    } else if (dt[0] > 0) {
      crossing ? Step<true, true, true, 1>(state, columns_, row, steps.stride, dt)
               : Step<true, true, false, 1>(state, columns_, row, steps.stride, dt);
    } else {
      crossing ? Step<false, true, true, 1>(state, columns_, row, steps.stride, dt)
               : Step<false, true, false, 1>(state, columns_, row, steps.stride, dt);
    }
    r += rows;
    state.lastTime = steps.rows[(r - 1) * steps.stride];
  }
}

TRowFigures::TRowFigures(size_t columns, std::vector<double> crossValues, double steadySeconds)
    : columns_(columns),
      crossValues_(std::move(crossValues)),
      steadySeconds_(steadySeconds),
      first_(columns),
      last_(columns),
      minimum_(columns),
      minimumTime_(columns),
      maximum_(columns),
      maximumTime_(columns),
      integral_(columns),
      sum_(columns),
      up_(crossValues_.size() * columns),
      down_(crossValues_.size() * columns) {
  for (const double v : crossValues_) {
    // The single next to v on either side (v itself when it is one).
    const float nearest = static_cast<float>(v);
    const double back = nearest;
    crossAbove_.push_back(back >= v || std::isnan(v) ? nearest : std::nextafter(nearest, INFINITY));
    crossBelow_.push_back(back <= v || std::isnan(v) ? nearest
                                                     : std::nextafter(nearest, -INFINITY));
  }
}

void TRowFigures::AddRows(const float* rows, size_t count, size_t stride) {
  if (count == 0) return;
  if (records_ == 0) {
    const float* values = rows + 1;
    const double firstTime = rows[0];
    firstTime_ = lastTime_ = firstTime;
    for (size_t k = 0; k < columns_; ++k) {
      first_[k] = last_[k] = minimum_[k] = maximum_[k] = values[k];
      minimumTime_[k] = maximumTime_[k] = rows[0];
      sum_[k] = values[k];
    }
    records_ = 1;
    if (steadySeconds_ > 0) KeepSteadyRow(firstTime, values);
    rows += stride;
    --count;
  }
  steps_.resize(count);
  double before = lastTime_;
  for (size_t r = 0; r < count; ++r) {
    steps_[r] = rows[r * stride] - before;
    before = rows[r * stride];
  }
  StepRows({rows, stride, count, steps_.data()});
  for (size_t r = 0; r < count; ++r) {
    if (steps_[r] > 0) spanned_ += steps_[r];
    if (steadySeconds_ > 0) KeepSteadyRow(rows[r * stride], rows + r * stride + 1);
  }
  records_ += static_cast<int64_t>(count);
  lastTime_ = before;
}

void TRowFigures::KeepSteadyRow(double time, const float* values) {
  const auto retire = [this] {
    spare_.push_back(std::move(steady_.back().values));
    steady_.pop_back();
  };
  while (!steady_.empty() && steady_.back().time > time) retire();  // superseded by a restart
  std::vector<float> row;
  if (!spare_.empty()) {
    row = std::move(spare_.back());
    spare_.pop_back();
  }
  row.assign(values, values + columns_);
  steady_.push_back({time, std::move(row)});
  while (steady_.front().time < time - steadySeconds_) {
    spare_.push_back(std::move(steady_.front().values));
    steady_.pop_front();
  }
}

std::vector<std::optional<THistoryFigures>> TRowFigures::Figures() const {
  std::vector<std::optional<THistoryFigures>> all(columns_);
  if (records_ == 0) return all;
  std::deque<TTimedValue> points;
  for (size_t k = 0; k < columns_; ++k) {
    THistoryFigures f;
    f.records = records_;
    f.firstTime = firstTime_;
    f.first = first_[k];
    f.lastTime = lastTime_;
    f.last = last_[k];
    f.minimum = minimum_[k];
    f.minimumTime = minimumTime_[k];
    f.maximum = maximum_[k];
    f.maximumTime = maximumTime_[k];
    f.integral = integral_[k];
    f.mean = spanned_ > 0 ? integral_[k] / spanned_ : sum_[k] / static_cast<double>(records_);
    for (size_t c = 0; c < crossValues_.size(); ++c) {
      f.crossings.push_back({crossValues_[c], up_[c * columns_ + k], down_[c * columns_ + k]});
    }
    if (steadySeconds_ > 0) {
      points.clear();
      for (const TSteadyRow& row : steady_) points.push_back({row.time, row.values[k]});
      SteadyFigures(points, steadySeconds_, f);
    }
    all[k] = std::move(f);
  }
  return all;
}

}  // namespace telk
