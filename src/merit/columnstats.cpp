#include "merit/columnstats.h"

#include <algorithm>

namespace telk {

TColumnStats::TColumnStats(size_t columns, const std::vector<double>& crossValues,
                           double steadySeconds)
    : width_(columns + 1),
      batchValues_((kBatchValues / width_ + 1) * width_),
      figures_(columns, crossValues, steadySeconds),
      worker_([this] { Run(); }) {}

TColumnStats::~TColumnStats() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void TColumnStats::Add(float time, const std::vector<float>& values) {
  std::copy(values.begin(), values.end(), Row(time));
}

float* TColumnStats::Row(float time) {
  if (current_.used == current_.values.size()) {  // full, or not yet made
    Hand();
    if (current_.values.empty()) current_.values.resize(batchValues_);
  }
  float* row = current_.values.data() + current_.used;
  current_.used += width_;
  row[0] = time;
  return row + 1;
}

void TColumnStats::Hand() {
  if (current_.used == 0) return;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.size() < kWaitingBatches; });
  waiting_.push_back(std::move(current_));
  if (!spare_.empty()) {
    current_ = std::move(spare_.back());
    spare_.pop_back();
  } else {
    current_ = {};  // made when the next row comes
  }
  changed_.notify_all();
}

std::vector<std::optional<THistoryFigures>> TColumnStats::Finish() {
  Hand();
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
  worker_.join();
  return figures_.Figures();
}

void TColumnStats::Run() {
  for (;;) {
    TBatch batch;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
      if (waiting_.empty()) return;
      batch = std::move(waiting_.front());
      waiting_.pop_front();
    }
    changed_.notify_all();
    figures_.AddRows(batch.values.data(), batch.used / width_, width_);
    batch.used = 0;
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(batch));
  }
}

}  // namespace telk
