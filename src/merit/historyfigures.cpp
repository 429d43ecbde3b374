/*
 * THistoryStats::Add folds each record into running figures: the first and last values, the
 * extremes, a trapezoid integral, the first crossings and, when asked, a deque of recent records.
 * Figures copies them, fills in the mean and passes the steady window to SteadyFigures for the
 * drift and range.
 */
#include "merit/historyfigures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace telk {

void SteadyFigures(const std::deque<TTimedValue>& points, double seconds,
                   THistoryFigures& figures) {
  if (points.empty()) return;
  double low = points.front().value, high = low;
  double meanTime = 0, meanValue = 0;
  for (const auto& p : points) {
    low = std::min(low, p.value);
    high = std::max(high, p.value);
    meanTime += p.time;
    meanValue += p.value;
  }
  const auto n = static_cast<double>(points.size());
  meanTime /= n;
  meanValue /= n;
  double covariance = 0, variance = 0;
  for (const auto& p : points) {
    covariance += (p.time - meanTime) * (p.value - meanValue);
    variance += (p.time - meanTime) * (p.time - meanTime);
  }
  // The least-squares slope times the seconds. For points (0,10) and (1,12) over 1 second, the
  // means are 0.5 and 11, covariance 1 and variance 0.5, so the change is 2 and the drift 2/11.
  // Points all at one time give a change of 0.
  const double change = variance > 0 ? covariance / variance * seconds : 0.0;
  figures.range = high - low;
  if (change == 0) {
    figures.drift = 0.0;
  } else if (meanValue == 0) {
    figures.drift = std::copysign(std::numeric_limits<double>::infinity(), change);
  } else {
    figures.drift = change / std::abs(meanValue);
  }
}

THistoryStats::THistoryStats(std::vector<double> crossValues, double steadySeconds)
    : steadySeconds_(steadySeconds) {
  for (const double value : crossValues) figures_.crossings.push_back({value, {}, {}});
}

void THistoryStats::Add(double time, double value) {
  THistoryFigures& f = figures_;
  if (f.records++ == 0) {
    f.firstTime = f.minimumTime = f.maximumTime = time;
    f.first = f.minimum = f.maximum = value;
  } else {
    // Strict comparisons keep the first time of a tied extreme.
    if (value < f.minimum) {
      f.minimum = value;
      f.minimumTime = time;
    }
    if (value > f.maximum) {
      f.maximum = value;
      f.maximumTime = time;
    }
    const double dt = time - f.lastTime;
    // A record at the same time adds nothing; a step back in time also skips the crossings.
    if (dt > 0) {
      f.integral += (f.last + value) / 2 * dt;
      spanned_ += dt;
    }
    if (dt >= 0) {
      for (TCrossing& crossing : f.crossings) {
        const double v = crossing.value;
        // Where the straight line between the records meets the value.
        const auto at = [&] { return f.lastTime + (v - f.last) / (value - f.last) * dt; };
        // Only the first crossing each way is kept. With v=5, last 4 and value 6 over dt 2, the
        // crossing is at lastTime+1; a history that starts exactly at v does not cross it.
        if (!crossing.up && f.last < v && value >= v) crossing.up = at();
        if (!crossing.down && f.last > v && value <= v) crossing.down = at();
      }
    }
  }
  f.lastTime = time;
  f.last = value;
  sum_ += value;
  if (steadySeconds_ > 0) {
    while (!steady_.empty() && steady_.back().time > time) steady_.pop_back();  // superseded
    steady_.push_back({time, value});
    while (steady_.front().time < time - steadySeconds_) steady_.pop_front();
  }
}

std::optional<THistoryFigures> THistoryStats::Figures() const {
  if (figures_.records == 0) return std::nullopt;
  THistoryFigures figures = figures_;
  figures.mean =
      spanned_ > 0 ? figures.integral / spanned_ : sum_ / static_cast<double>(figures.records);
  if (steadySeconds_ > 0) SteadyFigures(steady_, steadySeconds_, figures);
  return figures;
}

}  // namespace telk
