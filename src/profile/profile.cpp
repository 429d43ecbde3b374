/*
 * Puts a series on a profile and reads its values at a time. ProfilePoints places each volume's
 * centre by elevation and distance. ProfileColumns finds each point's column in a data table, once
 * per parameter. For each time, ProfileAt brackets t among the table's column 0 times with
 * BracketTime. It then interpolates every found column with ValueAt. ProfilePeak picks the largest
 * result.
 */
#include "profile/profile.h"

#include <algorithm>
#include <cmath>

#include "reading/plant.h"
#include "schematic/modelrequest.h"
#include "shell/lettercase.h"

namespace telk {

std::vector<TProfilePoint> ProfilePoints(const TSeries& series) {
  const TSeries& reference = series.AttachedTo != nullptr ? *series.AttachedTo : series;
  // For a reference starting at 2, a series starting at 5 with rises 1 and 2 gets elevations 3.5
  // and 5.
  double height = series.StartY - reference.StartY, distance = 0.0;
  std::vector<TProfilePoint> points;
  points.reserve(series.Volumes.size());
  for (const TVol& volume : series.Volumes) {
    TProfilePoint point;
    point.Component = volume.ComponentNumber;
    point.Volume = volume.VolumeNumber;
    if (series.XtvChannels) {
      // XTV channels are named by place with a zero-based volume and get no code. Otherwise the
      // point has a code and no channel.
      point.Channel = CellPlace(volume.ComponentNumber, volume.VolumeNumber - 1);
    } else {
      point.Code = VolumeCode(series, volume);
    }
    point.Elevation = height + Rise(volume) / 2;
    point.Distance = distance + volume.Length / 2;
    points.push_back(std::move(point));
    height += Rise(volume);
    distance += volume.Length;
  }
  return points;
}

TProfileAxis DefaultAxis(const TSeries& series) {
  for (const TVol& volume : series.Volumes) {
    // Any volume that rises or falls makes the axis height. An empty series gets length.
    if (Rise(volume) != 0.0) return TProfileAxis::Height;
  }
  return TProfileAxis::Length;
}

std::vector<std::optional<size_t>> ProfileColumns(const TTableRows& header,
                                                  const std::string& parameter,
                                                  const std::vector<TProfilePoint>& points) {
  std::vector<std::optional<size_t>> columns(points.size());
  // Without both name and code rows, every point stays without a column.
  if (header.size() < 2) return columns;
  for (size_t k = 0; k < points.size(); ++k) {
    const std::string name = AsciiLower(parameter + points[k].Channel);
    // Column 0 is skipped, since ProfileAt reads times from it. The first matching column wins.
    for (size_t c = 1; c < header[0].size() && c < header[1].size(); ++c) {
      // A channel has no code; a table filled by an older request gave it code 0.
      const bool sameCode =
          header[1][c] == points[k].Code || (points[k].Code.empty() && header[1][c] == "0");
      if (sameCode && AsciiLower(header[0][c]) == name) {
        columns[k] = c;
        break;
      }
    }
  }
  return columns;
}

std::optional<TTimeBracket> BracketTime(std::span<const float> times, double t) {
  if (times.empty() || !std::isfinite(t)) return std::nullopt;
  if (times.size() == 1) {
    // With one record, only its own time matches, with weight 0.
    if (t == times[0] || static_cast<float>(t) == times[0]) return TTimeBracket{0, 0.0};
    return std::nullopt;
  }
  // The last pair of records around t: a restarted run's records come after the ones they
  // replace.
  // A time given as the text of a record's time reads as a double beside it: it is that time.
  const double single = static_cast<float>(t);
  // Pairs are scanned from the end, so records written later win. For times {0, 1, 2, 1, 2} and t
  // = 1.5, the result is before = 3, weight = 0.5.
  for (size_t i = times.size() - 1; i-- > 0;) {
    const double a = times[i], b = times[i + 1];
    if (!((a <= t || a == single) && (t <= b || b == single))) continue;
    // Equality through the float rounding can put t just outside the pair. Clamping keeps the
    // weight within 0..1.
    const double at = std::clamp(t, std::min(a, b), std::max(a, b));
    // A pair whose later time is not above the earlier one gives weight 1, which is the later
    // record.
    return TTimeBracket{i, b > a ? (at - a) / (b - a) : 1.0};
  }
  return std::nullopt;
}

double ValueAt(std::span<const float> values, const TTimeBracket& bracket) {
  if (bracket.before >= values.size()) return NAN;
  const double a = values[bracket.before];
  // Weight 0 needs no next record, so a bracket at the last record still gives a value.
  if (bracket.weight == 0.0) return a;
  if (bracket.before + 1 >= values.size()) return NAN;
  const double b = values[bracket.before + 1];
  // Exact weights return the stored record unchanged, with no arithmetic.
  if (bracket.weight == 1.0) return b;
  return a + (b - a) * bracket.weight;
}

std::optional<std::vector<double>> ProfileAt(const TDataTable& table,
                                             const std::vector<std::optional<size_t>>& columns,
                                             double t) {
  const auto bracket = BracketTime(table.Values(0), t);
  // A t outside the table's times gives no profile at all, rather than a profile of NaN values.
  if (!bracket) return std::nullopt;
  std::vector<double> values(columns.size(), NAN);
  for (size_t k = 0; k < columns.size(); ++k) {
    if (columns[k]) values[k] = ValueAt(table.Values(*columns[k]), *bracket);
  }
  return values;
}

std::optional<TProfilePeak> ProfilePeak(std::span<const double> values) {
  std::optional<TProfilePeak> peak;
  for (size_t k = 0; k < values.size(); ++k) {
    if (std::isnan(values[k])) continue;
    // The comparison is strict, so an equal later value keeps the first point.
    if (!peak || values[k] > peak->value) peak = TProfilePeak{k, values[k]};
  }
  return peak;
}

size_t LongestSeries(const std::vector<std::unique_ptr<TSeries>>& series) {
  size_t longest = 0;
  // Ties keep the earliest series. An empty vector returns 0 without indexing.
  for (size_t k = 1; k < series.size(); ++k) {
    if (series[k]->Volumes.size() > series[longest]->Volumes.size()) longest = k;
  }
  return longest;
}

}  // namespace telk
