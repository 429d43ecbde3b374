#include "merit/columnstats.h"

namespace telk {

TColumnStats::TColumnStats(size_t columns, const std::vector<double>& crossValues,
                           double steadySeconds)
    : width_(columns + 1),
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
  current_.push_back(time);
  current_.insert(current_.end(), values.begin(), values.end());
  if (current_.size() >= kBatchValues) Hand();
}

void TColumnStats::Hand() {
  if (current_.empty()) return;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.size() < kWaitingBatches; });
  waiting_.push_back(std::move(current_));
  current_.clear();
  if (!spare_.empty()) {
    current_ = std::move(spare_.back());
    spare_.pop_back();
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
    std::vector<float> batch;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
      if (waiting_.empty()) return;
      batch = std::move(waiting_.front());
      waiting_.pop_front();
    }
    changed_.notify_all();
    figures_.AddRows(batch.data(), batch.size() / width_, width_);
    batch.clear();
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(batch));
  }
}

}  // namespace telk
