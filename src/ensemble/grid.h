#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace telk {

// The common times at which every run of an ensemble is sampled: a step from an origin
// (origin + k·step for every whole k), or the given times in ascending order (k their index).
struct TEnsembleGrid {
  double origin = 0;
  double step = 0;  // > 0 for a stepped grid
  std::vector<double> times;

  bool Stepped() const { return step > 0; }
  double Time(int64_t index) const;
  // The indices of the grid's times inside (after, upTo]: [first, last], empty when first > last.
  std::pair<int64_t, int64_t> Between(double after, double upTo) const;
  // The index of a time of the grid equal to t, if any.
  std::optional<int64_t> At(double t) const;
  bool operator==(const TEnsembleGrid&) const = default;
};

// A grid of the given times: ascending, each once, those that are not numbers left out.
TEnsembleGrid GridOfTimes(std::vector<double> times);

// The values of one run at the grid's times, sampled from its records as they come in file
// order: linear in time between two records. Where time steps back (a restart) the later
// records replace what the earlier ones gave at the times they cover again, and of records
// at the same time the later holds. Times the records do not span have no value (NaN); a
// record whose time is not a number is passed over.
class TGridSampler {
 public:
  // Throws Error when a run would need more than `maxValues` samples (a step far too small).
  TGridSampler(const TEnsembleGrid& grid, size_t columns, size_t maxValues = size_t{1} << 28);

  void Add(float time, const float* values);

  // The first index sampled and the samples: points × columns, row by row.
  int64_t FirstIndex() const { return first_; }
  size_t Points() const { return columns_ ? samples_.size() / columns_ : 0; }
  std::vector<float> TakeSamples() { return std::move(samples_); }

 private:
  float* Row(int64_t index);

  const TEnsembleGrid& grid_;
  size_t columns_;
  size_t maxValues_;
  int64_t first_ = 0;
  std::vector<float> samples_;
  bool started_ = false;
  double lastTime_ = 0;
  std::vector<float> last_;
};

}  // namespace telk
