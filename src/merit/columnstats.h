#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "merit/rowfigures.h"
#include "shell/batchqueue.h"

namespace telk {

// The figures of many histories that share their times (the columns of a plot file's
// records), gathered on a thread of their own while the caller reads the next records: rows
// wait in batches, whose buffers go round (no fresh memory to fault in for each batch).
class TColumnStats {
 public:
  // Sees the rows too, after the figures, on the figures' thread: `count` rows `stride`
  // floats apart, each a time and then a value per column.
  using TRowsSeen = std::function<void(const float* rows, size_t count, size_t stride)>;

  TColumnStats(size_t columns, const std::vector<double>& crossValues, double steadySeconds,
               TRowsSeen seen = {});

  void Add(float time, const std::vector<float>& values);
  // The room for the values of the row at `time`, to be written before the next call (the
  // reader gathers straight into the batch); null once the rows' thread has failed.
  float* Row(float time);
  // Waits for every row; the figures of each column (none without a record). Throws what
  // the rows' thread threw.
  std::vector<std::optional<THistoryFigures>> Finish();

 private:
  // Half a megabyte: a batch's rows are stepped as that many streams at once, which the
  // processor's prefetching follows better when they are fewer (`stats --all` of a
  // restart-plot file 0.86 times the time of batches of a megabyte; a quarter of one was
  // no faster).
  static constexpr size_t kBatchValues = size_t{1} << 17;

  // Rows side by side, each the time and the columns; `used` values of `values` hold them
  // (the rest is room, not made anew for each batch).
  struct TBatch {
    std::vector<float> values;
    size_t used = 0;
  };

  bool Hand();

  size_t width_;  // the time and the columns
  size_t batchValues_;
  TRowFigures figures_;
  TRowsSeen seen_;
  TBatch current_;
  TBatchQueue<TBatch> queue_;
};

}  // namespace telk
