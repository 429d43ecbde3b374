#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "merit/historyfigures.h"

namespace telk {

struct TRowSteps;

// The figures of many histories that share their times — the columns of a plot file's
// records — taken a batch of rows at a time. The same figures, to the last bit, as one
// THistoryStats per column: each figure's arithmetic is the same and in the same order,
// only the state is kept column by column in arrays and each row is worked through four
// columns at a time in vector registers; the time's share of the work (the step, the
// restart) is done once per row instead of once per value.
class TRowFigures {
 public:
  TRowFigures(size_t columns, std::vector<double> crossValues, double steadySeconds);

  // `count` rows, `stride` floats apart: each a time and then a value per column.
  void AddRows(const float* rows, size_t count, size_t stride);
  // The figures of each column; none before the first row.
  std::vector<std::optional<THistoryFigures>> Figures() const;

 private:
  struct TSteadyRow {
    double time;
    std::vector<float> values;
  };

  void StepRows(const TRowSteps& steps);
  void KeepSteadyRow(double time, const float* values);

  size_t columns_;
  std::vector<double> crossValues_;
  std::vector<float> crossAbove_, crossBelow_;  // the single-precision bounds of each value
  double steadySeconds_;
  int64_t records_ = 0;
  double firstTime_ = 0, lastTime_ = 0;
  double spanned_ = 0;  // the time the integrals cover
  // Per column: the values and times as they came (single precision), the sums in double.
  std::vector<float> first_, last_, minimum_, minimumTime_, maximum_, maximumTime_;
  std::vector<double> integral_, sum_;
  // Per crossing value and column (crossing * columns_ + column): the times found.
  std::vector<std::optional<double>> up_, down_;
  // The rows of the last steadySeconds_, and rows that left them, for reuse.
  std::deque<TSteadyRow> steady_;
  std::vector<std::vector<float>> spare_;
  std::vector<double> steps_;  // in time, of a batch's rows
};

}  // namespace telk
