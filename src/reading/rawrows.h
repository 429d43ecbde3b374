#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace telk {

// Where the values of a run of a request's items lie in a row: items [item, item + count)
// side by side from `at` bytes after the row's first value (its time); or, for items the
// row's list does not hold, at `fixed`, the same place for every row (their absent values).
struct TRawColumns {
  size_t item = 0;
  size_t count = 0;
  size_t at = 0;
  const unsigned char* fixed = nullptr;
};
using TRawLayout = std::shared_ptr<const std::vector<TRawColumns>>;

// Rows one after another as they lie: `count` rows `stride` bytes apart from `first` (each
// row's first value, its time), their items placed as `columns` says, their times from
// `times` on in the piece's times.
struct TRawRun {
  const unsigned char* first = nullptr;
  size_t stride = 0;
  size_t count = 0;
  size_t times = 0;
  TRawLayout columns;
};

// The rows inside a request's window that a piece of a file holds as they lie, gathered
// into runs as a format's reading hands them one by one: a row that follows the last one at
// the run's stride, with the same columns, lengthens the run. A row that does not lie in
// the piece (a record longer than the room, a damaged one read value by value) is copied and
// kept with the piece.
class TRawRows {
 public:
  // For the next piece: no rows (the memory is kept).
  void Clear();
  // The order of the values' bytes, for every row (most significant first: XDR).
  bool bigEndian = false;
  // How the items lie in the rows added from now on.
  void SetColumns(TRawLayout columns) { columns_ = std::move(columns); }
  void Add(const unsigned char* row, float time);
  void AddCopy(const unsigned char* row, size_t bytes, float time);

  const std::vector<TRawRun>& Runs() const { return runs_; }
  const float* Times() const { return times_.data(); }

 private:
  TRawLayout columns_;
  std::vector<TRawRun> runs_;
  std::vector<float> times_;
  std::deque<std::vector<unsigned char>> copies_;
  size_t copiesUsed_ = 0;
  bool lastCopied_ = false;  // a copy's run is never lengthened
};

}  // namespace telk
