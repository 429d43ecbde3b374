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
  // The room for the values of the row at `time`, to be written before the next call (the
  // reader gathers straight into the batch).
  float* Row(float time);
  // Waits for every row; the figures of each column (none without a record).
  std::vector<std::optional<THistoryFigures>> Finish();

 private:
  static constexpr size_t kBatchValues = size_t{1} << 18;
  static constexpr size_t kWaitingBatches = 2;

  void Hand();
  void Run();

  // Rows side by side, each the time and the columns; `used` values of `values` hold them
  // (the rest is room, not made anew for each batch).
  struct TBatch {
    std::vector<float> values;
    size_t used = 0;
  };

  size_t width_;  // the time and the columns
  size_t batchValues_;
  TRowFigures figures_;
  TBatch current_;
  std::vector<TBatch> spare_;  // batches done, for reuse
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TBatch> waiting_;
  bool closed_ = false;
  std::thread worker_;
};

}  // namespace telk
