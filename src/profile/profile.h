#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "schematic/series.h"
#include "shell/stringtable.h"
#include "table/datatable.h"

namespace telk {

// Where a profile stands its volumes: at the height of each volume's centre, or at its
// distance along the series.
enum class TProfileAxis { Height, Length };

// One volume of a series, where a profile puts it.
struct TProfilePoint {
  int32_t Component = 0;
  int32_t Volume = 0;
  std::string Code;  // of its variable, as the request made from the model names it
  // Where the variable's name says the place itself (an XTV channel, "tln-10A01", code 0):
  // what follows the parameter's name.
  std::string Channel;
  double Elevation = 0.0;  // of its centre above the reference start, metres
  double Distance = 0.0;   // of its centre along the series from its start, metres
};

// The volumes of a series in their order. Heights are taken above the start of the series it
// is attached to (a heat structure beside its channel stands at the channel's heights), else
// above its own start; the elevation changes and lengths are the volumes' own.
std::vector<TProfilePoint> ProfilePoints(const TSeries& series);

// The series a profile opens on: the one with the most volumes (the first of them); 0 for
// none. A one-volume series (a time-dependent volume) is a single point, no profile.
size_t LongestSeries(const std::vector<std::unique_ptr<TSeries>>& series);

// Height for a series that rises or falls anywhere, length for a level one.
TProfileAxis DefaultAxis(const TSeries& series);

// The data table's column of each point's variable `parameter` (names and codes in the
// first two header rows; names compare ignoring case); none for a point without one.
std::vector<std::optional<size_t>> ProfileColumns(const TTableRows& header,
                                                  const std::string& parameter,
                                                  const std::vector<TProfilePoint>& points);

// Between which two records a time lies: the value is the record `before`'s plus `weight`
// times the step to the next. At a restart, where the times go back and a time is covered
// twice, the later records (the restarted run's) hold.
struct TTimeBracket {
  size_t before = 0;
  double weight = 0.0;
};
// None when t is outside the records' times (or there are none).
std::optional<TTimeBracket> BracketTime(std::span<const float> times, double t);

// A column's value at the bracketed time, linearly between its two records; NaN where the
// column has no value for them.
double ValueAt(std::span<const float> values, const TTimeBracket& bracket);

// The profile at time t from the table's columns (NaN for a point without one); none when t
// is outside the table's times.
std::optional<std::vector<double>> ProfileAt(const TDataTable& table,
                                             const std::vector<std::optional<size_t>>& columns,
                                             double t);

// The largest value of a profile and where it stands (NaN values are passed over); none
// when every value is NaN.
struct TProfilePeak {
  size_t point = 0;
  double value = 0.0;
};
std::optional<TProfilePeak> ProfilePeak(std::span<const double> values);

}  // namespace telk
