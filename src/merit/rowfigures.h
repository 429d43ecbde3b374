#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "merit/historyfigures.h"

namespace telk {

// Where the values of the columns from `from` to `to` lie in a batch: column k's value of
// the first row at `values + 4 (k - from)`, each row `stride` bytes on (0: the same values in
// every row, as an item a list does not hold has).
struct TColumnPlace {
  size_t from = 0, to = 0;
  const unsigned char* values = nullptr;
  size_t stride = 0;
};

// Rows that every column steps through alike, with the time's share of the step (each row's
// time and step from the row before) worked out once for all the columns. The values lie
// where they were read: this machine's 4-byte reals, or an XDR file's big-endian ones turned
// around as they are taken (each as a reader takes a value as it is: `raw + 0.0f`).
struct TRowBatch {
  std::vector<TColumnPlace> places;  // every column in one of them
  size_t count = 0;
  bool bigEndian = false;
  const float* times = nullptr;  // each row's time
  // Filled by TRowFigures: each row's step in time (negative at a restart), the time
  // of the row before the first, whether time went forward at every row (then every row
  // integrates, and the sums, which give the mean only of a history that spans no time, are
  // needed no more).
  std::vector<double> steps;
  double lastTime = 0;
  bool forward = false;
};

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

  // The rows of a batch where they lie (no rows kept for steadiness); its memory for the
  // steps is kept from batch to batch.
  void AddBatch(TRowBatch& batch);
  // The same in two parts: the time's share of the batch, once, batch after batch in the
  // rows' order; then the columns from `from` to `to` stepped through it, in the same order
  // of batches for each column. Threads may step columns that none of the others steps at
  // once; beginning a batch needs every batch before it begun, not stepped.
  void BeginBatch(TRowBatch& batch);
  void StepBatch(const TRowBatch& batch, size_t from, size_t to);
  size_t Columns() const { return columns_; }
  // `count` columns more, whose value was `value` in every row so far (an item a later list
  // adds had the absent value): their figures those of a history of that value, which is 0
  // or NaN. Between batches (no thread stepping).
  void AddColumns(size_t count, float value);
  // Column k takes what column before[k] held, for every k: the columns in another order,
  // between batches (no thread stepping).
  void Rearrange(const std::vector<size_t>& before);
  // The figures of each column; none before the first row.
  std::vector<std::optional<THistoryFigures>> Figures() const;

 private:
  struct TSteadyRow {
    double time;
    std::vector<float> values;
  };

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
  TRowBatch batch_;  // AddRows's, its memory kept from batch to batch
  std::vector<float> times_;
};

// Fewer columns than this to a place on the whole, and the places lie scattered: a step through
// places of a few columns each is several times slower than through one, so they are gathered
// into one (TRowFigures::StepBatch) or the columns arranged as a list lays them.
inline constexpr size_t kShortestPlace = 8;

// The most columns a step takes at once: eight where the processor has AVX-512, else four;
// a test asks for four to see both copies of the step give the same figures.
void LimitColumnsAtOnce(size_t most);

}  // namespace telk
