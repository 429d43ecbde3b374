#include "preview/curve.h"

#include <cmath>
#include <optional>

#include "shell/numbertext.h"

namespace telk {

bool HasColumn(const TTableRows& table, size_t column) {
  return !table.empty() && column < table[0].size();
}

TCurve ReadCurve(const TTableRows& table, size_t column, char sep) {
  TCurve curve;
  if (!HasColumn(table, column)) return curve;
  const size_t rows = table.size() > 2 ? table.size() - 2 : 0;
  curve.x.reserve(rows);
  curve.y.reserve(rows);
  for (size_t r = 2; r < table.size(); ++r) {
    const auto& row = table[r];
    const std::string& xText = row.empty() ? std::string() : row[0];
    static const std::string kEmpty;
    const std::string& yText = column < row.size() ? row[column] : kEmpty;
    const std::optional<double> x = ParseReal(xText, sep);
    const std::optional<double> y = x ? ParseReal(yText, sep) : std::nullopt;
    if (!x || !y) {
      curve.error = "'" + (x ? yText : xText) + "' is not a valid floating point value";
      break;
    }
    curve.x.push_back(*x);
    curve.y.push_back(*y);
  }
  return curve;
}

std::vector<size_t> ReduceToPixelColumns(const std::vector<double>& x, const std::vector<double>& y,
                                         double xFrom, double xTo, int columns) {
  std::vector<size_t> kept;
  const size_t n = std::min(x.size(), y.size());
  if (n == 0) return kept;
  const double scale = xTo > xFrom ? columns / (xTo - xFrom) : 0.0;
  // The pixel column of a point; points outside the range each make a run of their own.
  auto columnOf = [&](size_t i) -> long long {
    if (!(x[i] >= xFrom && x[i] <= xTo)) return -1 - static_cast<long long>(i);
    return static_cast<long long>(std::floor((x[i] - xFrom) * scale));
  };
  size_t first = 0;
  while (first < n) {
    const long long column = columnOf(first);
    size_t low = first, high = first, last = first;
    size_t i = first + 1;
    for (; i < n && columnOf(i) == column; ++i) {
      if (y[i] < y[low]) low = i;
      if (y[i] > y[high]) high = i;
      last = i;
    }
    for (const size_t index : {first, std::min(low, high), std::max(low, high), last}) {
      if (kept.empty() || kept.back() != index) kept.push_back(index);  // in order already
    }
    first = i;
  }
  return kept;
}

double ValueAtPixel(double pixel, double pixelA, double valueA, double pixelB, double valueB) {
  return valueA + (pixel - pixelA) * (valueB - valueA) / (pixelB - pixelA);
}

}  // namespace telk
