#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "merit/rowfigures.h"

namespace telk {

// The figures of many histories that share their times (the columns of a plot file's
// records), gathered on a thread of its own while the caller reads the next records: rows
// wait in batches, whose buffers go round (no fresh memory to fault in for each batch).
class TColumnStats {
 public:
  TColumnStats(size_t columns, const std::vector<double>& crossValues, double steadySeconds);
  ~TColumnStats();
  TColumnStats(const TColumnStats&) = delete;
  TColumnStats& operator=(const TColumnStats&) = delete;

  void Add(float time, const std::vector<float>& values);
  // Waits for every row; the figures of each column (none without a record).
  std::vector<std::optional<THistoryFigures>> Finish();

 private:
  static constexpr size_t kBatchValues = size_t{1} << 18;
  static constexpr size_t kWaitingBatches = 2;

  void Hand();
  void Run();

  size_t width_;  // the time and the columns
  TRowFigures figures_;
  std::vector<float> current_;
  std::vector<std::vector<float>> spare_;  // batches done, for reuse
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<float>> waiting_;
  bool closed_ = false;
  std::thread worker_;
};

}  // namespace telk
