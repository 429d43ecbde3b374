#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace telk {

// The first times a history goes up and down through one value.
struct TCrossing {
  double value = 0;
  std::optional<double> up, down;
};

// A value at a time.
struct TTimedValue {
  double time = 0, value = 0;
};

// The figures of merit of one time history.
struct THistoryFigures {
  int64_t records = 0;
  double firstTime = 0, first = 0, lastTime = 0, last = 0;
  double minimum = 0, minimumTime = 0, maximum = 0, maximumTime = 0;  // first times they occur
  double mean = 0;      // time-weighted: the integral over the time spanned
  double integral = 0;  // over time, by trapezoids
  std::vector<TCrossing> crossings;
  // Over the last seconds asked for: the change of the least-squares line over them,
  // relative to the mean there, and the range of the values there.
  std::optional<double> drift, range;
};

// The drift and range of the points (in time order) into the figures: the least-squares
// line's change over `seconds`, relative to the points' mean (infinite for a change of a
// mean of zero), and the largest value less the smallest.
void SteadyFigures(const std::deque<TTimedValue>& points, double seconds, THistoryFigures& figures);

// Gathers the figures of one history record by record, in one pass and in memory that does
// not grow with the records (but for the records of the steady-state window). Between two
// records the value is taken as linear in time. Records come in file order; a step back in
// time (a restart) starts over from its time: it adds nothing to the integral, crossings
// are looked for from there on, and the records it supersedes leave the steady window.
class THistoryStats {
 public:
  // `crossValues`: the values whose crossings are wanted; `steadySeconds` > 0 for the drift
  // and range over the last seconds of the history.
  THistoryStats(std::vector<double> crossValues, double steadySeconds);

  void Add(double time, double value);
  // None before the first record.
  std::optional<THistoryFigures> Figures() const;

 private:
  THistoryFigures figures_;
  double spanned_ = 0;  // the time the integral covers
  double sum_ = 0;      // of the values, for a history that spans no time
  double steadySeconds_;
  std::deque<TTimedValue> steady_;  // the records of the last steadySeconds_
};

}  // namespace telk
