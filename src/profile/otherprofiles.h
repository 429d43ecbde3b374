#pragma once

#include <optional>
#include <string>
#include <vector>

#include "preview/runs.h"
#include "profile/profile.h"
#include "shell/textfile.h"

namespace telk {

// The profile of another run at time t: each point's value from the run's column of
// `parameter` and the point's code, linearly between the run's records; NaN where the run
// has no such column or no record around t.
std::vector<double> RunProfileAt(const TRun& run, const std::string& parameter,
                                 const std::vector<TProfilePoint>& points, double t);

// Measurements along a channel from a CSV: a column of elevations (or distances), then one
// column of values, or one per time with the times in the header.
struct TMeasuredProfile {
  std::vector<double> positions;
  std::vector<std::optional<double>> times;  // per value column; none without a header time
  std::vector<std::vector<double>> values;   // per value column, per position (NaN: empty)
};
// Fields separated by commas, or by semicolons with a decimal comma; a first line that is not
// all numbers is the header. Throws Error with a message for the user.
TMeasuredProfile ReadMeasuredProfile(const TextLines& lines);
// The value column to show at time t: the one whose time is nearest, or the first.
size_t MeasuredColumnAt(const TMeasuredProfile& measured, double t);

// The profiles as CSV lines: a header of the axis' name and the curves' titles, then one line
// per point (its position, then each curve's value; empty where none), numbers in their
// shortest texts.
TextLines ProfileCsvLines(const std::string& axisName, const std::vector<double>& positions,
                          const std::vector<std::string>& titles,
                          const std::vector<std::vector<double>>& curves);

}  // namespace telk
