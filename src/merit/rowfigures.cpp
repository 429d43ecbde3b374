#include "merit/rowfigures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "merit/columnstep.h"

namespace telk {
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
  times_.resize(count);
  for (size_t r = 0; r < count; ++r) times_[r] = rows[r * stride];
  batch_.places = {
      {0, columns_, reinterpret_cast<const unsigned char*>(rows + 1), stride * sizeof(float)}};
  batch_.count = count;
  batch_.bigEndian = false;
  batch_.times = times_.data();
  AddBatch(batch_);
  if (steadySeconds_ > 0) {
    // The rows Begin took are those at the batch's end (the first row of all went first).
    const float* first = rows + (count - batch_.count) * stride;
    for (size_t r = 0; r < batch_.count; ++r) {
      KeepSteadyRow(batch_.times[r], first + r * stride + 1);
    }
  }
}

// The time's share of a batch, once for all the columns: the very first row taken for every
// column, then each row's step; the batch is left with the rows after the first.
void TRowFigures::BeginBatch(TRowBatch& batch) {
  if (batch.count == 0) return;
  if (records_ == 0) {
    firstTime_ = lastTime_ = batch.times[0];
    for (const TColumnPlace& place : batch.places) {
      for (size_t k = place.from; k < place.to; ++k) {
        const unsigned char* at = place.values + 4 * (k - place.from);
        const float value = ValueAt(at, batch.bigEndian);
        first_[k] = last_[k] = minimum_[k] = maximum_[k] = value;
        minimumTime_[k] = maximumTime_[k] = batch.times[0];
        sum_[k] = value;
      }
    }
    records_ = 1;
    if (steadySeconds_ > 0 && !batch.bigEndian && batch.places.size() == 1) {  // AddRows's
      KeepSteadyRow(firstTime_, reinterpret_cast<const float*>(batch.places[0].values));
    }
    for (TColumnPlace& place : batch.places) place.values += place.stride;
    ++batch.times;
    --batch.count;
  }
  batch.lastTime = lastTime_;
  batch.steps.resize(batch.count);
  batch.forward = true;
  double before = lastTime_;
  for (size_t r = 0; r < batch.count; ++r) {
    batch.steps[r] = batch.times[r] - before;
    before = batch.times[r];
    if (batch.steps[r] > 0) {
      spanned_ += batch.steps[r];
    } else {
      batch.forward = false;
    }
  }
  records_ += static_cast<int64_t>(batch.count);
  lastTime_ = before;
}

void TRowFigures::AddBatch(TRowBatch& batch) {
  BeginBatch(batch);
  StepBatch(batch, 0, columns_);
}

void TRowFigures::StepBatch(const TRowBatch& batch, size_t from, size_t to) {
  if (batch.count == 0 || from >= to) return;
  const TColumnState state{last_.data(),
                           minimum_.data(),
                           minimumTime_.data(),
                           maximum_.data(),
                           maximumTime_.data(),
                           integral_.data(),
                           sum_.data(),
                           {crossValues_.data(), crossAbove_.data(), crossBelow_.data(),
                            crossValues_.size(), columns_, up_.data(), down_.data()},
                           batch.lastTime};
  size_t places = 0;
  for (const TColumnPlace& place : batch.places) places += place.from < to && place.to > from;
  if (places * kShortestPlace <= to - from) {
    for (const TColumnPlace& place : batch.places) {
      const size_t low = std::max(from, place.from), high = std::min(to, place.to);
      if (low < high) {
        StepColumnsThrough(state, low, high, place.values + 4 * (low - place.from), place.stride,
                           batch);
      }
    }
    return;
  }
  // Columns in many short places (a list that drops a variable here and there): gathered
  // side by side first, by the thread that steps them, value by value in one tight loop, and
  // stepped as one place; a step through places of a few columns each is several times slower.
  // Each place but those of stride 0 (the same values in every row) lies in the same rows.
  struct TGather {
    std::vector<uint32_t> columns;   // a row's columns (from `from`) taken from the rows
    std::vector<ptrdiff_t> offsets;  // and each one's bytes from the first's row
    std::vector<uint32_t> fixedColumns;
    std::vector<const unsigned char*> fixedValues;
    std::vector<float> rows;
  };
  thread_local TGather gather;
  gather.columns.clear();
  gather.offsets.clear();
  gather.fixedColumns.clear();
  gather.fixedValues.clear();
  const unsigned char* base = nullptr;
  size_t stride = 0;
  for (const TColumnPlace& place : batch.places) {
    const size_t low = std::max(from, place.from), high = std::min(to, place.to);
    for (size_t k = low; k < high; ++k) {
      const unsigned char* at = place.values + 4 * (k - place.from);
      if (place.stride == 0) {
        gather.fixedColumns.push_back(static_cast<uint32_t>(k - from));
        gather.fixedValues.push_back(at);
        continue;
      }
      if (base == nullptr) {
        base = at;
        stride = place.stride;
      }
      gather.columns.push_back(static_cast<uint32_t>(k - from));
      gather.offsets.push_back(at - base);
    }
  }
  const size_t width = 4 * (to - from);
  gather.rows.resize(batch.count * (to - from));
  // At hand in locals: the compiler cannot know that the rows written are not the vectors.
  const size_t taken = gather.columns.size(), fixed = gather.fixedColumns.size();
  const uint32_t* columns = gather.columns.data();
  const ptrdiff_t* offsets = gather.offsets.data();
  const uint32_t* fixedColumns = gather.fixedColumns.data();
  const unsigned char* const* fixedValues = gather.fixedValues.data();
  auto* const rows = reinterpret_cast<float*>(gather.rows.data());
  const size_t floats = to - from;
  for (size_t r = 0; r < batch.count; ++r) {
    float* target = rows + r * floats;
    const unsigned char* row = base + r * stride;
    for (size_t j = 0; j < taken; ++j) std::memcpy(target + columns[j], row + offsets[j], 4);
    for (size_t j = 0; j < fixed; ++j) std::memcpy(target + fixedColumns[j], fixedValues[j], 4);
  }
  StepColumnsThrough(state, from, to, reinterpret_cast<const unsigned char*>(rows), width, batch);
}

void TRowFigures::AddColumns(size_t count, float value) {
  const size_t old = columns_;
  columns_ += count;
  // Before the first row every figure is set by it; after, each is what the same value in
  // every row makes of it: no crossing, an integral of 0 or NaN.
  const bool seen = records_ > 0;
  const auto firstTime = static_cast<float>(firstTime_);
  for (auto* values : {&first_, &last_, &minimum_, &maximum_}) values->resize(columns_, value);
  minimumTime_.resize(columns_, firstTime);
  maximumTime_.resize(columns_, firstTime);
  integral_.resize(columns_, seen && spanned_ > 0 ? static_cast<double>(value) * spanned_ : 0.0);
  sum_.resize(columns_, static_cast<double>(value) * static_cast<double>(records_));
  const auto widen = [&](std::vector<std::optional<double>>& times) {
    std::vector<std::optional<double>> wider(crossValues_.size() * columns_);
    for (size_t c = 0; c < crossValues_.size(); ++c) {
      std::copy_n(times.begin() + static_cast<ptrdiff_t>(c * old), old,
                  wider.begin() + static_cast<ptrdiff_t>(c * columns_));
    }
    times = std::move(wider);
  };
  widen(up_);
  widen(down_);
  for (TSteadyRow& row : steady_) row.values.resize(columns_, value);
}

void TRowFigures::Rearrange(const std::vector<size_t>& before) {
  const auto rearrange = [&](auto& values, size_t first) {
    std::vector<typename std::remove_reference_t<decltype(values)>::value_type> old(
        values.begin() + static_cast<ptrdiff_t>(first),
        values.begin() + static_cast<ptrdiff_t>(first + columns_));
    for (size_t k = 0; k < columns_; ++k) values[first + k] = std::move(old[before[k]]);
  };
  for (auto* values : {&first_, &last_, &minimum_, &minimumTime_, &maximum_, &maximumTime_}) {
    rearrange(*values, 0);
  }
  rearrange(integral_, 0);
  rearrange(sum_, 0);
  for (size_t c = 0; c < crossValues_.size(); ++c) {
    rearrange(up_, c * columns_);
    rearrange(down_, c * columns_);
  }
  for (TSteadyRow& row : steady_) rearrange(row.values, 0);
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
