/*
 * Rows are written straight into a batch buffer, and full batches go to a queue. The queue's
 * callback adds each batch to the figures, then to `seen_`, then empties it for reuse. Finish
 * hands on the last partial batch and waits.
 */
#include "merit/columnstats.h"

#include <algorithm>

namespace telk {

// The batch holds whole rows, just over kBatchValues floats. With width 3, (131072 / 3 + 1) * 3 =
// 131073, so the batch is full exactly when `used` equals its size.
TColumnStats::TColumnStats(size_t columns, const std::vector<double>& crossValues,
                           double steadySeconds, TRowsSeen seen)
    : width_(columns + 1),
      batchValues_((kBatchValues / width_ + 1) * width_),
      figures_(columns, crossValues, steadySeconds),
      seen_(std::move(seen)),
      queue_(2, [this](TBatch& batch) {
        const size_t rows = batch.used / width_;
        figures_.AddRows(batch.values.data(), rows, width_);
        if (seen_) seen_(batch.values.data(), rows, width_);
        batch.used = 0;
      }) {}

void TColumnStats::Add(float time, const std::vector<float>& values) {
  if (float* row = Row(time)) std::copy(values.begin(), values.end(), row);
}

float* TColumnStats::Row(float time) {
  if (current_.used == current_.values.size()) {  // full, or not yet made
    if (!Hand()) return nullptr;
    if (current_.values.empty()) current_.values.resize(batchValues_);
  }
  float* row = current_.values.data() + current_.used;
  current_.used += width_;
  row[0] = time;
  return row + 1;
}

bool TColumnStats::Hand() {
  // An empty batch is not handed on; only whether the queue has failed is reported.
  if (current_.used == 0) return !queue_.Failed();
  if (!queue_.Hand(std::move(current_))) return false;
  current_ = queue_.Spare();  // its memory is made when the next row comes when there is none
  return true;
}

std::vector<std::optional<THistoryFigures>> TColumnStats::Finish() {
  Hand();
  queue_.Finish();
  return figures_.Figures();
}

}  // namespace telk
