#include "merit/columnstats.h"

namespace telk {

TColumnStats::TColumnStats(size_t columns, const std::vector<double>& crossValues,
                           double steadySeconds)
    : width_(columns + 1),
      stats_(columns, THistoryStats(crossValues, steadySeconds)),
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
  current_.push_back(time);
  current_.insert(current_.end(), values.begin(), values.end());
  if (current_.size() >= kBatchValues) Hand();
}

void TColumnStats::Hand() {
  if (current_.empty()) return;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.size() < kWaitingBatches; });
  waiting_.push_back(std::move(current_));
  current_ = {};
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
  std::vector<std::optional<THistoryFigures>> figures;
  for (const THistoryStats& stats : stats_) figures.push_back(stats.Figures());
  return figures;
}

void TColumnStats::Run() {
  for (;;) {
    std::vector<float> batch;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
      if (waiting_.empty()) return;
      batch = std::move(waiting_.front());
      waiting_.pop_front();
    }
    changed_.notify_all();
    const size_t half = stats_.size() / 2;
    std::thread helper;
    if (half > 0) helper = std::thread([&] { AddColumns(batch, half, stats_.size()); });
    AddColumns(batch, 0, half > 0 ? half : stats_.size());
    if (helper.joinable()) helper.join();
  }
}

void TColumnStats::AddColumns(const std::vector<float>& batch, size_t from, size_t to) {
  const size_t rows = batch.size() / width_;
  for (size_t k = from; k < to; ++k) {
    THistoryStats& stats = stats_[k];
    for (size_t r = 0; r < rows; ++r) {
      stats.Add(batch[r * width_], batch[r * width_ + 1 + k]);
    }
  }
}

}  // namespace telk
