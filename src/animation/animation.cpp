/*
 * Plays back an animation table whose column 0 holds times and each later column one volume's
 * value. Play resets the state and sets up the first interval. SearchInterval moves the interval
 * K…K+1 forward or back until it holds T, then gives each volume the line v = slope·t + intercept
 * between those rows. ExtendPlayback refits the track bar when the table grows. The remaining
 * functions give the track bar position and the texts for time and rate. A cell that is not a
 * number throws Error.
 */
#include "animation/animation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "shell/error.h"
#include "shell/numbertext.h"

namespace telk {

double AnimationNumber(const TAnimationTable& table, size_t column, size_t row) {
  if (const auto value = table.Number(column, row)) return *value;
  // Cell counts header rows and Number does not, so the message quotes the very cell that was
  // read.
  throw Error(NotANumberMessage(table.Cell(column, row + table.HeaderRows())));
}

void ComputeValueLines(TSchematicModel& model, const TAnimationTable& table, size_t k, double t1,
                       double t2) {
  // Columns go to volumes in series order after the time column: two series of 2 and 1 volumes
  // read columns 1, 2 and 3.
  size_t column = 1;
  for (const auto& series : model.Series) {
    for (TVol& volume : series->Volumes) {
      const double v1 = AnimationNumber(table, column, k);
      // The last row alone (a table of one row) holds its value.
      const double v2 = k + 1 < table.DataRows() ? AnimationNumber(table, column, k + 1) : v1;
      // The line through (t1,v1) and (t2,v2): t1 = 0, t2 = 2, v1 = 1, v2 = 5 give slope 2 and
      // intercept 5 − 4·2/2 = 1. The intercept is worked in long double to limit cancellation;
      // equal times give the constant v2.
      if (t2 != t1) {
        volume.ValueSlope = (v2 - v1) / (t2 - t1);
        const long double rise = static_cast<long double>(v2) - v1;
        volume.ValueIntercept =
            static_cast<double>(v2 - rise * t2 / (static_cast<long double>(t2) - t1));
      } else {
        volume.ValueSlope = 0.0;
        volume.ValueIntercept = v2;
      }
      ++column;
    }
  }
}

namespace {

// Equal first and last times leave the track bar at 0.
void SetTrackRange(TPlaybackState& state, double first, double last) {
  // Maps the first time to 0 and the last to 1000: times 10…20 give scale 100 and offset −1000, so
  // T = 15 is at 500.
  state.TrackScale = last != first ? 1000.0 / (last - first) : 0.0;
  state.TrackOffset = 1000.0 - state.TrackScale * last;
}

}  // namespace

bool Play(TPlaybackState& state, TSchematicModel& model, const TAnimationTable& table) {
  state.T = 0.0;
  state.S = 0.01;
  // Fewer than two rows leave only the reset T and S and report failure.
  if (table.DataRows() < 2) return false;
  const double first = AnimationNumber(table, 0, 0);
  const double last = AnimationNumber(table, 0, table.DataRows() - 1);
  const double t1 = first;
  const double t2 = AnimationNumber(table, 0, 1);
  ComputeValueLines(model, table, 0, t1, t2);
  state.K = 0;
  state.T1 = t1;
  state.T2 = t2;
  state.T = t1;
  SetTrackRange(state, first, last);
  state.TimerEnabled = true;
  state.Prepared = true;
  return true;
}

void ExtendPlayback(TPlaybackState& state, const TAnimationTable& table) {
  // Only after Play has prepared; the current interval and values are left as they are.
  if (!state.Prepared || table.DataRows() < 2) return;
  SetTrackRange(state, AnimationNumber(table, 0, 0),
                AnimationNumber(table, 0, table.DataRows() - 1));
}

void SearchInterval(TPlaybackState& state, TSchematicModel& model, const TAnimationTable& table) {
  const int m = static_cast<int>(table.DataRows());
  // K is clamped in case the table has changed since it was set.
  state.K = std::clamp(state.K, 0, std::max(m - 1, 0));
  while (state.T > state.T2) {
    state.T1 = state.T2;
    ++state.K;
    // Stepping past the last interval stops the timer and leaves the value lines unchanged.
    if (state.K + 1 >= m) {
      state.TimerEnabled = false;
      return;
    }
    state.T2 = AnimationNumber(table, 0, static_cast<size_t>(state.K + 1));
  }
  while (state.T < state.T1) {
    // A time before the first row stops the timer as well.
    if (state.K == 0) {
      state.TimerEnabled = false;
      return;
    }
    state.T2 = state.T1;
    --state.K;
    state.T1 = AnimationNumber(table, 0, static_cast<size_t>(state.K));
  }
  ComputeValueLines(model, table, static_cast<size_t>(state.K), state.T1, state.T2);
}

int TrackBarPosition(const TPlaybackState& state) {
  const double position = std::trunc(state.TrackScale * state.T + state.TrackOffset);
  // The negated test turns NaN, as well as a negative position, into 0; anything past 1000 is
  // capped.
  if (!(position >= 0)) return 0;
  return static_cast<int>(std::min(position, 1000.0));
}

void SetSpeed(TPlaybackState& state, int speed) {
  // speed must be 0…3. As RateText shows it with these tables, the rates are 0.2, 1, 10 and 20.
  static constexpr double kSteps[] = {0.01, 0.01, 0.1, 0.2};
  static constexpr int kIntervals[] = {50, 10, 10, 10};
  state.S = kSteps[speed];
  state.TimerInterval = kIntervals[speed];
}

std::string TimeText(double t, char sep) {
  if (!std::isfinite(t)) return FormatReal(t, sep);
  // Six significant digits first, then three decimals of what is left.
  char buffer[64];
  // 1234567.8 becomes "1.23457e+06", exponent 6, and with ',' as sep it is written "1,23457E6".
  auto r = std::to_chars(buffer, buffer + sizeof buffer, t, std::chars_format::scientific, 5);
  const std::string scientific(buffer, r.ptr);
  const size_t e = scientific.find('e');
  const int exponent = std::stoi(scientific.substr(e + 1));
  if (exponent >= 6) {
    // More than six digits before the separator: the six significant ones as 1.23457E6.
    std::string mantissa = scientific.substr(0, e);
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
    std::replace(mantissa.begin(), mantissa.end(), '.', sep);
    return mantissa + 'E' + std::to_string(exponent);
  }
  // Read back without exceptions: std::stod throws for a subnormal result such as 1E-310.
  double rounded = 0.0;
  // 12.3456789 reads back as 12.3457 and is written with three decimals as 12.346; a negative zero
  // is written as 0.000.
  std::from_chars(scientific.data(), scientific.data() + scientific.size(), rounded);
  r = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded,
                    std::chars_format::fixed, 3);
  std::string text(buffer, r.ptr);
  std::replace(text.begin(), text.end(), '.', sep);
  return text;
}

std::string RateText(const TPlaybackState& state, char sep) {
  // The step S multiplied by 1000/TimerInterval: S = 0.01 at interval 50 gives 0.2.
  return FormatReal(state.S * 1000.0 / state.TimerInterval, sep);
}

}  // namespace telk
