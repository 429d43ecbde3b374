#include "accuracy/resample.h"

#include <algorithm>
#include <cmath>

namespace telk {

TCurve LatestHistory(const TCurve& asWritten) {
  TCurve history;
  for (size_t i = 0; i < asWritten.x.size(); ++i) {
    const double t = asWritten.x[i];
    const double v = asWritten.y[i];
    if (!std::isfinite(t) || !std::isfinite(v)) continue;
    // A restart: its record replaces what was kept from its time on.
    while (!history.x.empty() && history.x.back() >= t) {
      history.x.pop_back();
      history.y.pop_back();
    }
    history.x.push_back(t);
    history.y.push_back(v);
  }
  for (size_t i = 0; i < history.x.size(); ++i) {
    history.xMin = std::min(history.xMin, history.x[i]);
    history.xMax = std::max(history.xMax, history.x[i]);
    history.yMin = std::min(history.yMin, history.y[i]);
    history.yMax = std::max(history.yMax, history.y[i]);
  }
  return history;
}

bool Covers(const TCurve& history, double from, double to) {
  return !history.x.empty() && history.x.front() <= from && history.x.back() >= to;
}

std::vector<double> Resample(const TCurve& history, double t0, double span, size_t n) {
  std::vector<double> values(n);
  size_t at = 0;  // the point at or before the time, walking forward
  const size_t last = history.x.size() - 1;
  for (size_t k = 0; k < n; ++k) {
    const double t = t0 + static_cast<double>(k) * span / static_cast<double>(n);
    while (at < last && history.x[at + 1] <= t) ++at;
    if (at == last || history.x[at] >= t) {
      values[k] = history.y[at];
      continue;
    }
    const double share = (t - history.x[at]) / (history.x[at + 1] - history.x[at]);
    values[k] = history.y[at] + share * (history.y[at + 1] - history.y[at]);
  }
  return values;
}

std::vector<double> Mirrored(const std::vector<double>& signal) {
  std::vector<double> both(signal);
  both.insert(both.end(), signal.rbegin(), signal.rend());
  return both;
}

}  // namespace telk
