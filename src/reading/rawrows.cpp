/*
 * Gathers rows into runs of evenly spaced rows that share one layout; copied rows get reused
 * buffers and runs of their own.
 */
#include "reading/rawrows.h"

namespace telk {

void TRawRows::Clear() {
  runs_.clear();
  times_.clear();
  copiesUsed_ = 0;
  lastCopied_ = false;
}

void TRawRows::Add(const unsigned char* row, float time) {
  times_.push_back(time);
  const bool afterCopy = lastCopied_;
  lastCopied_ = false;
  if (!runs_.empty() && !afterCopy) {
    TRawRun& run = runs_.back();
    if (run.columns == columns_ && row > run.first) {
      const auto stride = static_cast<size_t>(row - run.first);
      // The second row fixes the stride, and a later row must lie count×stride past the first
      // (with stride 40, the third row is at 80).
      if (run.count == 1 || stride == run.count * run.stride) {
        if (run.count == 1) run.stride = stride;
        ++run.count;
        return;
      }
    }
  }
  runs_.push_back({row, 0, 1, times_.size() - 1, columns_});
}

void TRawRows::AddCopy(const unsigned char* row, size_t bytes, float time) {
  // A deque keeps earlier copies in place as it grows, so the pointers held by their runs stay
  // valid.
  if (copiesUsed_ == copies_.size()) copies_.emplace_back();
  std::vector<unsigned char>& copy = copies_[copiesUsed_++];
  copy.assign(row, row + bytes);
  times_.push_back(time);
  runs_.push_back({copy.data(), 0, 1, times_.size() - 1, columns_});
  lastCopied_ = true;
}

}  // namespace telk
