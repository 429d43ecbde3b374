/*
 * Computes derivative, moving average and running integral over time for derived channels.
 * ForEachStretch cuts the records into runs where time strictly increases, and the derivative and
 * average work inside each run. For example, times 0, 1, 2, 1, 2 give the stretches 0..2 and 3..4.
 */
#include "derived/timefunctions.h"

#include <cmath>

namespace telk {
namespace {

// Calls visit(first, last) for each stretch of records whose time goes forward.
template <typename Visit>
void ForEachStretch(const std::vector<double>& times, Visit visit) {
  size_t first = 0;
  for (size_t k = 1; k <= times.size(); ++k) {
    // The negated comparison also ends a stretch at a NaN time; k == size closes the last stretch.
    if (k == times.size() || !(times[k] > times[k - 1])) {
      if (first < k) visit(first, k - 1);
      first = k;
    }
  }
}

}  // namespace

std::vector<double> TimeDerivative(const std::vector<double>& times,
                                   const std::vector<double>& values) {
  std::vector<double> result(values.size(), NAN);
  ForEachStretch(times, [&](size_t first, size_t last) {
    if (first == last) return;
    for (size_t k = first; k <= last; ++k) {
      // At a stretch's ends one neighbour is the record itself: for times 0, 1, 2 and values 0, 2,
      // 6, the results are 2, 3, 4.
      const size_t before = k == first ? k : k - 1;
      const size_t after = k == last ? k : k + 1;
      result[k] = (values[after] - values[before]) / (times[after] - times[before]);
    }
  });
  return result;
}

std::vector<double> MovingAverage(const std::vector<double>& times,
                                  const std::vector<double>& values, size_t count) {
  std::vector<double> result(values.size(), NAN);
  if (count == 0) return result;
  // A count of 4 gives 1 before and 2 after; 3 gives 1 and 1.
  const size_t before = (count - 1) / 2;
  const size_t after = count / 2;
  ForEachStretch(times, [&](size_t first, size_t last) {
    for (size_t k = first; k <= last; ++k) {
      // Written as differences from first and last so the size_t index never goes below first or
      // past last.
      const size_t from = k - first >= before ? k - before : first;
      const size_t to = last - k >= after ? k + after : last;
      double sum = 0;
      for (size_t j = from; j <= to; ++j) sum += values[j];
      result[k] = sum / static_cast<double>(to - from + 1);
    }
  });
  return result;
}

std::vector<double> RunningIntegral(const std::vector<double>& times,
                                    const std::vector<double>& values) {
  // The first record is always 0, and after a step back in time the sum carries on rather than
  // restarting: times 0, 1, 2 with values 2, 4, 4 give 0, 3, 7.
  std::vector<double> result(values.size(), 0.0);
  double sum = 0;
  for (size_t k = 1; k < values.size(); ++k) {
    if (times[k] > times[k - 1])
      sum += 0.5 * (values[k] + values[k - 1]) * (times[k] - times[k - 1]);
    result[k] = sum;
  }
  return result;
}

}  // namespace telk
