#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "shell/textfile.h"
#include "table/datatable.h"

namespace telk {

// One time history of the data table: column 0 against another column, over the data rows.
struct TCurve {
  std::vector<double> x;
  std::vector<double> y;
  // The range of the finite points; empty (min > max) when there is none.
  double xMin = INFINITY, xMax = -INFINITY, yMin = INFINITY, yMax = -INFINITY;
  std::string error;  // set when a cell did not read; the points before it are kept
};

// Reads the curve of the column; empty when the table has no such column. Stops at the
// first cell that is not a number with the standard conversion message. The points are
// ordered by ascending time (rows of equal times keep their order; NaN times go last), so
// a table whose time goes back draws no zig-zag.
TCurve ReadCurve(const TDataTable& table, size_t column);

// The curve's values shown in another unit: y · factor + offset (factor > 0), its range too.
void ScaleCurve(TCurve& curve, double factor, double offset);

// Orders the points by ascending time, as ReadCurve does.
void SortByTime(TCurve& curve);

// Adds the point to the curve and its range.
void AddPoint(TCurve& curve, double x, double y);

// Whether the table has the column.
bool HasColumn(const TDataTable& table, size_t column);

// The indices of the points to hand to a chart that is `columns` pixels wide over x from
// xFrom to xTo: of each run of points that fall in one pixel column, the lowest and the
// highest, in their order. Every minimum and maximum that can show at that
// width stays. Of growing times outside the range only the point next to each end is kept
// (for the line that leaves the plot); in any other order they are kept as they are.
std::vector<size_t> ReduceToPixelColumns(const std::vector<double>& x, const std::vector<double>& y,
                                         double xFrom, double xTo, int columns);

// A curve whose times grow, per pixel column of a chart `columns` wide over x from xFrom to
// xTo: the middle of each column that holds points, with the least, the largest and the mean
// of its values (NaN values passed over). `points` counts the points in the range; empty when the
// times do not grow. Where there are many more points than columns (a noisy measurement) the
// band shows what a line through them all would, at a fraction of the cost of drawing it.
struct TPixelBand {
  std::vector<double> x, low, high, mean;
  size_t points = 0;
};
TPixelBand BandByPixelColumns(const std::vector<double>& x, const std::vector<double>& y,
                              double xFrom, double xTo, int columns);

// The distance between axis ticks for a span of values: 1, 2 or 5 times a power of ten,
// the smallest that gives at most `maxTicks` intervals. 0 when the span is not positive.
double NiceTickStep(double span, int maxTicks);

// The curves as CSV lines: a header of "time" and the titles, then one line per point of
// the first curve (its time, then each curve's value), with a point, fields quoted as
// RFC 4180 asks and numbers in the shortest text of their single-precision value.
TextLines CurvesCsvLines(const std::vector<TCurve>& curves, const std::vector<std::string>& titles);

// The axis value at a pixel, by the straight line through two pixels and their values;
// beyond them it extrapolates.
double ValueAtPixel(double pixel, double pixelA, double valueA, double pixelB, double valueB);

}  // namespace telk
