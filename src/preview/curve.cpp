#include "preview/curve.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "shell/csv.h"
#include "shell/numbertext.h"

namespace telk {

void SortByTime(TCurve& curve) {
  const auto earlier = [](double a, double b) {
    return a < b || (!std::isnan(a) && std::isnan(b));
  };
  if (std::is_sorted(curve.x.begin(), curve.x.end(), earlier)) return;
  std::vector<size_t> order(curve.x.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return earlier(curve.x[a], curve.x[b]); });
  std::vector<double> x(order.size()), y(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    x[i] = curve.x[order[i]];
    y[i] = curve.y[order[i]];
  }
  curve.x = std::move(x);
  curve.y = std::move(y);
}

void AddPoint(TCurve& curve, double x, double y) {
  curve.x.push_back(x);
  curve.y.push_back(y);
  curve.xMin = std::min(curve.xMin, x);
  curve.xMax = std::max(curve.xMax, x);
  curve.yMin = std::min(curve.yMin, y);
  curve.yMax = std::max(curve.yMax, y);
}

bool HasColumn(const TDataTable& table, size_t column) { return column < table.ColumnCount(); }

void ScaleCurve(TCurve& curve, double factor, double offset) {
  if (factor == 1 && offset == 0) return;
  for (double& y : curve.y) y = y * factor + offset;
  if (curve.yMin <= curve.yMax) {
    curve.yMin = curve.yMin * factor + offset;
    curve.yMax = curve.yMax * factor + offset;
  }
}

TCurve ReadCurve(const TDataTable& table, size_t column) {
  TCurve curve;
  if (!HasColumn(table, column)) return curve;
  const size_t rows = table.DataRows();
  curve.x.reserve(rows);
  curve.y.reserve(rows);
  // Straight from the values while no cell of the table is edited.
  const std::span<const float> times = table.Values(0), values = table.Values(column);
  const bool plain = !table.HasEdits() && times.size() >= rows && values.size() >= rows;
  for (size_t r = 0; r < rows; ++r) {
    std::optional<double> x, y;
    if (plain && std::isfinite(times[r]) && std::isfinite(values[r])) {
      x = times[r];
      y = values[r];
    } else {
      x = table.Number(0, r);
      y = x ? table.Number(column, r) : std::nullopt;
    }
    if (!x || !y) {
      curve.error = NotANumberMessage(table.Cell(x ? column : 0, r + table.HeaderRows()));
      break;
    }
    AddPoint(curve, *x, *y);
  }
  SortByTime(curve);
  return curve;
}

namespace {

// Keeps, of the run of points from `first` to `last`, the lowest and the highest, in order.
void KeepRun(const std::vector<double>& y, size_t first, size_t last, std::vector<size_t>& kept) {
  size_t low = first, high = first;
  double lowest = y[first], highest = y[first];
  for (size_t i = first + 1; i <= last; ++i) {
    // Selections, not branches: noisy data would mispredict every other point.
    const double v = y[i];
    const bool lower = v<lowest, higher = v> highest;
    low = lower ? i : low;
    lowest = lower ? v : lowest;
    high = higher ? i : high;
    highest = higher ? v : highest;
  }
  kept.push_back(std::min(low, high));
  if (high != low) kept.push_back(std::max(low, high));
}

}  // namespace

namespace {

// The first point at or after xFrom and the first after xTo, of the first n points, whose
// times grow.
std::pair<size_t, size_t> PointsWithin(const std::vector<double>& x, size_t n, double xFrom,
                                       double xTo) {
  const auto begin = x.begin(), last = begin + static_cast<std::ptrdiff_t>(n);
  const auto from = std::lower_bound(begin, last, xFrom);
  return {static_cast<size_t>(from - begin),
          static_cast<size_t>(std::upper_bound(from, last, xTo) - begin)};
}

}  // namespace

TPixelBand BandByPixelColumns(const std::vector<double>& x, const std::vector<double>& y,
                              double xFrom, double xTo, int columns) {
  TPixelBand band;
  const size_t n = std::min(x.size(), y.size());
  if (n == 0 || !(xTo > xFrom) || columns <= 0 ||
      !std::is_sorted(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n))) {
    return band;
  }
  const double scale = columns / (xTo - xFrom);
  auto [i, end] = PointsWithin(x, n, xFrom, xTo);
  band.points = end - i;
  // Columns of growing times grow (the rounding of one product never goes back).
  const auto columnOf = [&](double at) { return static_cast<long long>((at - xFrom) * scale); };
  while (i < end) {
    const long long column = columnOf(x[i]);
    double low = INFINITY, high = -INFINITY, sum = 0;
    size_t count = 0;
    for (; i < end && columnOf(x[i]) == column; ++i) {
      if (std::isnan(y[i])) continue;
      low = std::min(low, y[i]);
      high = std::max(high, y[i]);
      sum += y[i];
      ++count;
    }
    if (count == 0) continue;  // only NaN values
    band.x.push_back(xFrom + (static_cast<double>(column) + 0.5) / scale);
    band.low.push_back(low);
    band.high.push_back(high);
    band.mean.push_back(std::clamp(sum / static_cast<double>(count), low, high));
  }
  return band;
}

std::vector<size_t> ReduceToPixelColumns(const std::vector<double>& x, const std::vector<double>& y,
                                         double xFrom, double xTo, int columns) {
  std::vector<size_t> kept;
  const size_t n = std::min(x.size(), y.size());
  if (n == 0) return kept;
  const double scale = xTo > xFrom ? columns / (xTo - xFrom) : 0.0;

  if (std::is_sorted(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n))) {
    // Times grow, as they do: outside the range only the neighbours of its ends matter, for
    // the lines that leave the plot; inside, runs end at pixel column boundaries.
    auto [i, end] = PointsWithin(x, n, xFrom, xTo);
    if (i > 0) kept.push_back(i - 1);
    while (i < end) {
      const auto column = static_cast<long long>((x[i] - xFrom) * scale);
      const double next = scale > 0 ? xFrom + static_cast<double>(column + 1) / scale : INFINITY;
      size_t last = i;
      while (last + 1 < end && x[last + 1] < next) ++last;
      KeepRun(y, i, last, kept);
      i = last + 1;
    }
    if (end < n) kept.push_back(end);
    return kept;
  }

  // In any other order, runs of neighbours in one pixel column; points outside the range
  // stay as they are.
  auto columnOf = [&](size_t i) -> long long {
    if (!(x[i] >= xFrom && x[i] <= xTo)) return -1 - static_cast<long long>(i);
    return static_cast<long long>((x[i] - xFrom) * scale);  // not negative: truncation floors
  };
  for (size_t first = 0; first < n;) {
    const long long column = columnOf(first);
    size_t last = first;
    while (last + 1 < n && columnOf(last + 1) == column) ++last;
    KeepRun(y, first, last, kept);
    first = last + 1;
  }
  return kept;
}

double NiceTickStep(double span, int maxTicks) {
  if (!(span > 0) || !std::isfinite(span) || maxTicks < 1) return 0;
  double step = std::pow(10.0, std::floor(std::log10(span / maxTicks)));
  for (;;) {
    for (const double factor : {1.0, 2.0, 5.0}) {
      if (span / (step * factor) <= maxTicks) return step * factor;
    }
    step *= 10;
  }
}

TextLines CurvesCsvLines(const std::vector<TCurve>& curves,
                         const std::vector<std::string>& titles) {
  // The table's values are single-precision ones; a value typed beyond that range keeps
  // its own shortest text.
  auto append = [](std::string& line, double value) {
    if (std::fabs(value) <= std::numeric_limits<float>::max() || !std::isfinite(value)) {
      AppendShortestReal32(line, static_cast<float>(value));
    } else {
      char buffer[32];
      line.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    }
  };
  TextLines lines;
  std::string header = "time";
  for (const std::string& title : titles) {
    header += ',';
    AppendCsvField(header, title);
  }
  lines.push_back(std::move(header));
  const size_t rows = curves.empty() ? 0 : curves.front().x.size();
  for (size_t r = 0; r < rows; ++r) {
    std::string line;
    append(line, curves.front().x[r]);
    for (const TCurve& curve : curves) {
      line += ',';
      if (r < curve.y.size()) append(line, curve.y[r]);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

double ValueAtPixel(double pixel, double pixelA, double valueA, double pixelB, double valueB) {
  return valueA + (pixel - pixelA) * (valueB - valueA) / (pixelB - pixelA);
}

}  // namespace telk
